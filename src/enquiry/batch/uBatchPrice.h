#pragma once
// TFrmBatchPrice ("请选择需要采购的价格品质"): the quotations of one part of the batch purchase, of which the buyer
// picks one. The caller fills kbmtblTempPrice, extends the caption with the part's name and runs it modally;
// result 1 with BPriceID (the quotation's DatarowID) when one was picked.

#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class QAbstractTableModel;
class QPushButton;
class QTableView;

class TFrmBatchPrice : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmBatchPrice(AppContext& context, QWidget* parent = nullptr);
    ~TFrmBatchPrice() override;

    QString BPriceID;
    // Run by forms::runModalWith: the quotation picked (its DatarowID, trimmed).
    using Result = QString;
    QString output() const { return BPriceID.trimmed(); }
    MemTable kbmtblTempPrice;

    QTableView* grid() const { return grdPrice; }

private:
    void pick();

    QAbstractTableModel* m_model = nullptr;
    QTableView* grdPrice = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
