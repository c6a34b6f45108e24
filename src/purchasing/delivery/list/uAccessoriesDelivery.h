#pragma once
// TFrmAccessoriesDelivery ("发货单管理"): the delivery notes the suppliers ship against the company's purchase orders,
// ten a page from the server. An MDI child whose ribbon tab "发货单管理" offers the notes awaiting receipt and the
// received ones. The head searches by part name, plate, note status and vehicle and, under "更多筛选条件", by
// waybill, entry dates, transport and depot; each card shows one note with a band per vehicle and, under each
// vehicle, a band per shipped part (the order bands' presenters draw those). From a card the user receives the
// whole note or one part, applies for the return of a received part, and manages the note's pictures.
//
// Paging is PagedListController's: the head's conditions are read when a count is made, and every page of that
// count is asked with exactly them ("清空查询条件" empties the fields for the next search only). Every change made
// from a card ends in a new count with the kept conditions, page 1, never in a local edit of the tables.

#include "forms/CardListForm.h"
#include "forms/FormRegistry.h"
#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"
#include "purchasing/orders/ViewTables.h"

class QComboBox;
class QToolButton;

namespace kq {
class TkqBand;
}  // namespace kq

class TFrmAccessoriesDelivery : public TFrmBase,
                                public paging::CardListForm,
                                public ui::IRibbonProvider,
                                public forms::IDeliveryListForm,
                                public orderbands::ViewTables {
    Q_OBJECT
public:
    explicit TFrmAccessoriesDelivery(AppContext& context, QWidget* parent = nullptr);
    ~TFrmAccessoriesDelivery() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return QStringLiteral("发货单管理"); }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;
    // forms::IDeliveryListForm: the ribbon's "待收货".
    void showPending() override { showKind(QStringLiteral("0")); }

    // The list's state: FDocKind is the "DocStatus" ("" every note, "0" awaiting receipt, "1" received), ten notes
    // a page.

    // The page's tables are filled from the details reply: the notes (Dataset0) in kbmtblOrder, the others
    // (ViewTables) to Dataset6.

    // The search head.
    QLabel* lblTitle = nullptr;           // "我的发货单", after a search with the status
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPlateNum = nullptr;
    QComboBox* cbbPchStats = nullptr;     // "发货单状态："
    QLineEdit* btndtCarOwner = nullptr;   // "车辆称呼：", read-only
    QToolButton* btnCarOwner = nullptr;   // its picker, beside it
    QPushButton* btnSearch = nullptr;     // "搜索"
    QPushButton* btnRefresh = nullptr;    // "刷新"
    QPushButton* btnClear = nullptr;      // "清空查询条件"
    QLabel* lnkMore = nullptr;            // "更多筛选条件" / "精简筛选条件"
    QPushButton* btnPrior = nullptr;      // "<<"
    QPushButton* btnNext = nullptr;       // "下一页>>"
    QWidget* pnlMore = nullptr;           // the further conditions
    QLineEdit* edtDocNum = nullptr;       // "货运单号："
    QCheckBox* chkF = nullptr;
    QDateEdit* dtpF = nullptr;
    QCheckBox* chkE = nullptr;
    QDateEdit* dtpE = nullptr;
    QComboBox* cbbLogistics = nullptr;    // "发货方式："
    QLineEdit* edtFrDpNtNm = nullptr;     // "货运网点："

    orderbands::OrderBands* bands = nullptr;  // fills the vehicle and part bands
    QTimer* tmr1 = nullptr;               // the reload after an action on a card (100 ms, once)

    QAction* actPending = nullptr;        // "待收货"
    QAction* actReceived = nullptr;       // "已收货"

public slots:
    void btnSearchClick() { search(); }
    void lnkMoreClick() { toggleMore(); }
    void btnClearClick();
    void btnCarOwnerClick() { pickOwner(); }
    void showReceived() { showKind(QStringLiteral("1")); }
    // The count with the kept conditions: page 1 of the result.
    void CountOrders() { countDocuments(); }

    // The commands of a note card and of its part bands (uAccessoriesDelivery.Cards.cpp).
    void noteDetails(kq::TkqBand* noteBand);
    void notePictures(kq::TkqBand* noteBand, bool fromIcon);
    void receiveNote(kq::TkqBand* noteBand);
    // The part band's receipt link: "确认收货" receives the part, "申请退货" applies for its return.
    void partReceiptLink(kq::TkqBand* partBand);

protected:
    // paging::CardListForm
    paging::CardListHead buildHead() override;
    void describeCards() override { setUpCards(); }
    void readSearch() override;
    ParamText listLines() const override;
    QString nothingFoundText() const override;
    // The first showing lists the notes awaiting receipt, without a search's "nothing found".
    void initialLoad() override;

private:
    void buildMore();
    void showKind(const QString& docKind);
    QString corpShortName() const;
    void sendReminder(const QString& content, const QString& orderId);

    // Cards (uAccessoriesDelivery.Cards.cpp).
    void setUpCards();
    void onNoteBand(kq::TkqBand* band);
    // Runs under the receipt link's command guard.
    void applyForReturn(const QString& partId);

    bool m_busy = false;  // a card command waits for its call or its dialog
};
