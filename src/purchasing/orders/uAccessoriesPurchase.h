#pragma once
// TFrmAccessoriesPurchase ("采购订单"): the company's purchase orders as cards, ten a page from the server. An MDI
// child whose ribbon tab "采购" merges into the main ribbon with the two list kinds ("我的采购单", "已作废采购单")
// and the shopping cart. The head searches by part name, plate and status and, under "更多筛选条件", by order
// number, entry dates, settlement, logistics and vehicle; each card shows one order with a band per vehicle and,
// under each vehicle, a band per ordered part (the order bands' presenters draw them).
//
// Paging is PagedListController's: the head's conditions are read when a count is made, and every page of that
// count is asked with exactly them ("清空查询条件" empties the fields for the next search only). Choosing the page
// already shown loads it again, since orders change state while the list is open.

#include "forms/CardListForm.h"
#include "forms/FormRegistry.h"
#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"
#include "purchasing/orders/ViewTables.h"

#include <functional>

class QComboBox;
class QToolButton;

namespace kq {
class TkqBand;
}  // namespace kq

class TFrmAccessoriesPurchase : public TFrmBase,
                                public paging::CardListForm,
                                public ui::IRibbonProvider,
                                public forms::IPurchaseListForm,
                                public orderbands::ViewTables {
    Q_OBJECT
public:
    explicit TFrmAccessoriesPurchase(AppContext& context, QWidget* parent = nullptr);
    ~TFrmAccessoriesPurchase() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return QStringLiteral("配件采购单管理"); }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;
    // forms::IPurchaseListForm: an opener that finds the list open runs "我的采购单".
    void reloadList() override { showOwnList(); }

    // The list's state (FDocKind: "0" my orders, "1" voided orders; ten a page).
    QString FDocStatus;               // "PchStats" of the last search: a status id, "0"/"1" when voided, or empty

    // The page's tables are filled from the details reply: the orders (Dataset0) in kbmtblOrder, the others
    // (ViewTables) to Dataset7.

    // The search head.
    QLabel* lblTitle = nullptr;        // "我的采购单" / "已作废采购单"
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPlateNum = nullptr;
    QComboBox* cbbStatus = nullptr;    // "采购状态："
    QPushButton* btnSearch = nullptr;  // "搜索"
    QPushButton* btnRefresh = nullptr; // "刷新"
    QLabel* lnkMore = nullptr;         // "更多筛选条件" / "精简筛选条件"
    QPushButton* btnPrior = nullptr;   // "<<"
    QPushButton* btnNext = nullptr;    // "下一页>>"
    QWidget* pnlMore = nullptr;        // the further conditions
    QLineEdit* edtDocNum = nullptr;
    QCheckBox* chkFrom = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    QDateEdit* dtpTo = nullptr;
    QComboBox* cbbSettlment = nullptr; // "结算方式："
    QComboBox* cbbLogistics = nullptr; // "物流方式："
    QLineEdit* edtOwner = nullptr;     // "车辆称呼：", read-only
    QToolButton* btnOwner = nullptr;   // its picker, beside it
    QPushButton* btnClear = nullptr;   // "清空查询条件"

    orderbands::OrderBands* bands = nullptr;  // fills the cards from the page's tables
    QTimer* tmr1 = nullptr;            // the search again after an action on a card (100 ms, once)

    QAction* actOwnList = nullptr;     // "我的采购单"
    QAction* actVoidedList = nullptr;  // "已作废采购单"
    QAction* actShopCart = nullptr;    // "购物车"

public slots:
    void btnSearchClick() { search(); }
    void lnkMoreClick() { toggleMore(); }
    void btnClearClick();
    void btnOwnerClick() { pickOwner(); }
    void btnShopCartClick();
    void showOwnList();
    void showVoidedList();
    // The count step with the kept conditions: page 1 of the result.
    void CountOrders() { countDocuments(); }
    // Searches again once control is back in the event loop (after an action on a card).
    void researchLater() { reloadLater(); }
    // The count step once control is back in the event loop.
    void countLater();

    // The card commands of the list (uAccessoriesPurchase.Commands.cpp), by the key the bands forward.
    void cardCommand(const QString& key, kq::TkqBand* band);
    void solutionClick(kq::TkqBand* orderBand);     // "解决方案" / "查看原单"
    void wholeCancelClick(kq::TkqBand* orderBand);  // "整单取消采购"
    void payClick(kq::TkqBand* orderBand);
    void cancelOrderClick(kq::TkqBand* orderBand);  // "取消订单"
    void partLinkClick(kq::TkqBand* partBand);      // "取消采购" / "发货详情"

public:
    static const QString kOrderCancelled;  // "取消采购已经处理完成!"
    static QString cancelOrderQuestion(const QString& docNum);

protected:
    // paging::CardListForm
    paging::CardListHead buildHead() override;
    void describeCards() override { setUpCards(); }
    void readSearch() override;
    ParamText listLines() const override;
    QString nothingFoundText() const override;
    void initialLoad() override { switchList(false); }
    void reloadNow() override { search(); }
    void showCards() override { buildCards(); }

private:
    void buildMore();
    void switchList(bool voided);

    // Cards (uAccessoriesPurchase.Cards.cpp).
    void setUpCards();
    void buildCards();
    // Reads the record with this DocEntry (`read` sees the table on it); false when there is none.
    bool readRecord(MemTable* table, const QString& id, const std::function<void(MemTable&)>& read);

    bool m_cardBusy = false;  // a card command waits for its dialog or its call
};
