#pragma once
// TfrmCancelGoodsApply ("取消采购申请"): the company's purchase-cancellation applications as cards, ten a page from
// the server, by approval state (the ribbon group "申请数据": "等待审批", "已审批通过", "审批不通过"). The head
// searches by part name, plate and vehicle and, under "更多筛选条件", by order number and application dates; each
// card shows one application: its order and vehicle, the part with its quantity, price and quality, the part's
// state when applied for and now, the reason, and who applied and who decided.
//
// Paging is PagedListController's: the head's conditions are read when a search counts, and every page of that
// count is asked with exactly them. A change of state drops the conditions and starts at page 1.

#include "forms/CardListForm.h"
#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"

class MemTable;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq {
class TkqBand;
class TkqDBLable;
class TkqImage;
class TkqPanelGrid;
class TkqScrollBox;
class TBasePanel;
}  // namespace kq
namespace paging {
class CardListFrame;
class SearchHead;
class PagerBar;
}  // namespace paging

class TfrmCancelGoodsApply : public TFrmBase, public paging::CardListForm, public ui::IRibbonProvider {
    Q_OBJECT
public:
    explicit TfrmCancelGoodsApply(AppContext& context, QWidget* parent = nullptr);
    ~TfrmCancelGoodsApply() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return QStringLiteral("取消采购申请"); }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;

    // The list's state: FDocKind "1" waiting, "2" approved, "3" rejected; ten a page.

    // The page: the applications (Dataset0, kbmtblOrder) and the users they name (Dataset1).
    MemTable* kbmtblUser = nullptr;

    // The search head.
    QLabel* lblSel1 = nullptr;          // " 当前状态：…"
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPlateNum = nullptr;
    QLineEdit* btndtCarOwner = nullptr; // "车辆称呼：", read-only, filled by the vehicle picker
    QAction* actCarOwner = nullptr;     // its picker icon
    QPushButton* btnSearch = nullptr;   // "搜索"
    QPushButton* btn1 = nullptr;        // "刷新"
    QPushButton* btnLast = nullptr;     // "<<": the previous page
    QPushButton* btnNext = nullptr;     // "下一页>>"
    QLabel* lblMoreS = nullptr;         // "更多筛选条件" / "精简筛选条件"
    QWidget* pnlMoreS = nullptr;
    QLineEdit* edtDocNum = nullptr;     // "所属采购单号："
    QCheckBox* chkF = nullptr;
    QDateEdit* dtpF = nullptr;          // "申请时间：" from
    QCheckBox* chkE = nullptr;
    QDateEdit* dtpE = nullptr;          // "至"
    QPushButton* btnClear = nullptr;    // "清空查询条件"

    QAction* actWaiting = nullptr;   // "等待审批"
    QAction* actApproved = nullptr;  // "已审批通过"
    QAction* actRejected = nullptr;  // "审批不通过"

    // The show name of a user of the page ("" when the page names none).
    QString userName(const QString& userId) const;

public slots:
    void btnSearchClick() { search(); }
    void lblMoreSClick() { toggleMore(); }
    void btnClearClick();
    void btnCarOwnerClick() { pickOwner(); }
    // A state button: "1", "2" or "3".
    void showState(const QString& docKind);
    // The count with the kept conditions: page 1 of the result.
    void QueryPageCount() { countDocuments(); }

protected:
    // paging::CardListForm
    paging::CardListHead buildHead() override;
    void describeCards() override { setUpCards(); }
    void readSearch() override;
    ParamText listLines() const override;
    QString nothingFoundText() const override;
    // The first showing lists the waiting applications.
    void initialLoad() override;

private:
    void buildMore();

    // Cards (uCancelGoodsApply.Cards.cpp).
    void setUpCards();
    void onBandLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onBandImage(kq::TkqImage* image);
    void openOrder(kq::TkqBand* band);
    void openCarType(kq::TkqDBLable* label);
};
