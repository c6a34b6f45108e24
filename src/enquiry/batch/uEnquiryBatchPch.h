#pragma once
// TFrmEnquiryBatchPch ("批量采购"): the parts of one enquiry with the quotation chosen for each, of which the buyer
// ticks those to buy, sets quantity and purchase remark, and sends them into the cart in one call. A part with one
// quotation has it at once; one with several gets it through TFrmBatchPrice. The caller sets the header labels,
// calls GetDetail, runs the form modally and opens the cart on result 1 (8: sent, the cart is not wanted).

#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace batchpurchase {
class BatchPartsModel;
class BatchPartsDelegate;
}

class TFrmEnquiryBatchPch : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmEnquiryBatchPch(AppContext& context, QWidget* parent = nullptr);
    ~TFrmEnquiryBatchPch() override;

    QLabel* lblCarType = nullptr;
    QLabel* lblKQOwnName = nullptr;
    QLabel* lblVIN = nullptr;
    QLabel* lblBillType = nullptr;
    QCheckBox* chkOnlyPch = nullptr;  // "只显示可采购配件"

    // Loads the enquiry's parts, quotations and configuration; a part with a single quotation takes it.
    void GetDetail(const QString& InquiryID);

    // The DocEntry of the focused part row; empty when there is none.
    QString FNowPartID;

    MemTable kbmtblPart;
    MemTable kbmtblPrice;
    MemTable kbmtblConfig;

    QTableView* grid() const { return grdPart; }
    QPushButton* addCartButton() const { return btnAddCart; }

    // The price button of a part row (what a click on it does).
    void choosePrice(int row);

private:
    void applyFilter();
    void btnAddCartClick();
    void gridDoubleClick(const QModelIndex& index);
    void focusRow(int row);

    batchpurchase::BatchPartsModel* m_model = nullptr;
    batchpurchase::BatchPartsDelegate* m_delegate = nullptr;
    QTableView* grdPart = nullptr;
    QPushButton* btnAddCart = nullptr;
    QPushButton* btnReturn = nullptr;
};
