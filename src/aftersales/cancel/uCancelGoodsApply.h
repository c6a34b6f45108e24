#pragma once
// TfrmCancelGoodsApply ("取消采购申请"): the company's purchase-cancellation applications as cards, ten a page from
// the server, by approval state (the ribbon group "申请数据": "等待审批", "已审批通过", "审批不通过"). The head
// searches by part name, plate and vehicle and, under "更多筛选条件", by order number and application dates; each
// card shows one application: its order and vehicle, the part with its quantity, price and quality, the part's
// state when applied for and now, the reason, and who applied and who decided.
//
// Paging is PagedListController's: the head's conditions are read when a search counts, and every page of that
// count is asked with exactly them. A change of state drops the conditions and starts at page 1.

#include "aftersales/StateListForm.h"

class QAction;

namespace kq {
class TkqBand;
class TkqDBLable;
class TkqImage;
}  // namespace kq

class TfrmCancelGoodsApply : public aftersales::StateListForm {
    Q_OBJECT
public:
    explicit TfrmCancelGoodsApply(AppContext& context, QWidget* parent = nullptr);
    ~TfrmCancelGoodsApply() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return QStringLiteral("取消采购申请"); }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;

    // The list's state: FDocKind "1" waiting, "2" approved, "3" rejected; ten a page.
    // The page: the applications (Dataset0, kbmtblOrder) and the users they name (Dataset1, kbmtblUser).
    // The head's period is "申请时间：".

    QAction* actWaiting = nullptr;   // "等待审批"
    QAction* actApproved = nullptr;  // "已审批通过"
    QAction* actRejected = nullptr;  // "审批不通过"

public slots:
    void lblMoreSClick() { toggleMore(); }
    // Empties the head; the next count goes without the old conditions, the pages already counted keep theirs.
    void btnClearClick() override;
    void btnCarOwnerClick() { pickOwner(); }
    // A state button: "1", "2" or "3".
    void showState(const QString& docKind);

protected:
    // paging::CardListForm
    void describeCards() override { setUpCards(); }
    // The first showing lists the waiting applications.
    void initialLoad() override;

private:
    // Cards (uCancelGoodsApply.Cards.cpp).
    void setUpCards();
    void onBandLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onBandImage(kq::TkqImage* image);
    void openCarType(kq::TkqDBLable* label);
};
