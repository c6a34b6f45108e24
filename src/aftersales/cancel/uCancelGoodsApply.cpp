#include "aftersales/cancel/uCancelGoodsApply.h"

#include "aftersales/cancel/CancelGoodsRules.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/ContractTable.h"
#include "forms/FormRegistry.h"
#include "forms/PagerBar.h"
#include "forms/SearchHead.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGridWidth = 977;  // cards of 967 pixels and the grid's margins
constexpr int kHeadRow = 40;
constexpr int kMoreRow = 38;
const QColor kPage(244, 246, 249);

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(formFont(12));
    return l;
}

QLineEdit* edit(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

QDateEdit* dateEdit(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

}  // namespace

TfrmCancelGoodsApply::TfrmCancelGoodsApply(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("frmCancelGoodsApply"));
    setWindowTitle(cancelgoods::kCaption);
    resize(1040, 720);
    FDocKind = cancelgoods::approvalStates().first().docKind;

    kbmtblOrder = new MemTable(this);
    kbmtblUser = new MemTable(this);

    pager = new paging::PagedListController(cancelgoods::kPageSize, this);
    pager->setDataActions(cancelgoods::kCountAction, cancelgoods::kPageAction, cancelgoods::kDetailsAction);
    pager->setCall(paging::businessCall(this, context, cancelgoods::kBusiness));
    pager->setDetailKeys(&cancelgoods::detailKeys);
    connect(pager, &paging::PagedListController::pagesChanged, this, &TfrmCancelGoodsApply::onPagesChanged);
    connect(pager, &paging::PagedListController::pageLoaded, this, [this] { showPageTables(pager->details()); });
    connect(pager, &paging::PagedListController::pageEmptied, this, [this] { kbmtblOrder->close(); });

    const ui::Glyph glyphs[] = {ui::Glyph::Document, ui::Glyph::Save, ui::Glyph::Cancel};
    QAction** actions[] = {&actWaiting, &actApproved, &actRejected};
    const QList<cancelgoods::ApprovalState> states = cancelgoods::approvalStates();
    for (int i = 0; i < states.size(); ++i) {
        auto* a = new QAction(ui::glyphIcon(glyphs[i]), states[i].caption, this);
        a->setObjectName(QStringLiteral("actState") + states[i].docKind);
        connect(a, &QAction::triggered, this, [this, kind = states[i].docKind] { showState(kind); });
        *actions[i] = a;
    }

    frame = new paging::CardListFrame(*this, *pager, services(), {kGridWidth, kPage, cancelgoods::kProgressTitle});
    scrollBox = frame->scrollBox();
    grid = frame->grid();
    pagerBar = frame->pagerBar();
    grid->setMasterDataSource(kbmtblOrder);
    setUpCards();
    buildHead();
    frame->setHead(pnlHead);
    frame->bindHeadButtons(btnLast, btnNext);
    layoutHead();
    FormCreate();
}

TfrmCancelGoodsApply::~TfrmCancelGoodsApply()
{
    if (pager->isLoading())
        services().hideProgress();
}

QList<ui::RibbonTabSpec> TfrmCancelGoodsApply::ribbonTabs() const
{
    return {{QStringLiteral("取消采购"),
             {{QStringLiteral("申请数据"), {{actWaiting, true}, {actApproved, true}, {actRejected, true}}}}}};
}

// ---- head ----------------------------------------------------------------------------------------------------

void TfrmCancelGoodsApply::buildHead()
{
    pnlHead = new kq::TBasePanel;
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    pnlHead->setColor(QColor(255, 255, 255));
    auto* rows = new QVBoxLayout(pnlHead);
    rows->setContentsMargins(6, 0, 6, 0);
    rows->setSpacing(0);

    auto* first = new QWidget(pnlHead);
    first->setFixedHeight(kHeadRow);
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QList<cancelgoods::ApprovalState> states = cancelgoods::approvalStates();
    lblSel1 = paging::headTitle(first, states.first().label, states.at(1).label, formFont(13));
    lblSel1->setObjectName(QStringLiteral("lblSel1"));
    row->addWidget(lblSel1);
    row->addWidget(caption(QStringLiteral("配件名称："), first));
    edtPartName = edit("edtPartName", 90, first);
    row->addWidget(edtPartName);
    row->addWidget(caption(QStringLiteral("车牌号码："), first));
    edtPlateNum = edit("edtPlateNum", 76, first);
    row->addWidget(edtPlateNum);
    row->addWidget(caption(QStringLiteral("车辆称呼："), first));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    std::tie(btndtCarOwner, actCarOwner) = paging::headOwnerEdit(
        first, 110, context().forms().contracts.has<contracts::VehiclePicker>());
    btndtCarOwner->setObjectName(QStringLiteral("btndtCarOwner"));
    actCarOwner->setObjectName(QStringLiteral("actCarOwner"));
    row->addWidget(btndtCarOwner);
    btnSearch = new QPushButton(QStringLiteral("搜索"), first);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btn1 = new QPushButton(QStringLiteral("刷新"), first);
    btn1->setObjectName(QStringLiteral("btn1"));
    for (QPushButton* b : {btnSearch, btn1}) {
        b->setFixedWidth(48);
        row->addWidget(b);
    }
    lblMoreS = paging::moreLink(first);
    lblMoreS->setObjectName(QStringLiteral("lblMoreS"));
    row->addWidget(lblMoreS);
    row->addStretch(1);
    std::tie(btnLast, btnNext) = paging::headPageButtons(first);
    btnLast->setObjectName(QStringLiteral("btnLast"));
    row->addWidget(btnLast);
    row->addWidget(btnNext);
    rows->addWidget(first);

    buildMore();
    rows->addWidget(pnlMoreS);
    pnlMoreS->hide();

    head = new paging::SearchHead(this, {[this] { btnSearchClick(); }, [this] { btnCarOwnerClick(); },
                                         [this] { layoutHead(); }});
    head->setSearchButtons({btnSearch});
    head->setMore(lblMoreS, pnlMoreS);
    head->pickOnRight(btndtCarOwner);
    head->searchOnEnter(btndtCarOwner);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmCancelGoodsApply::btnSearchClick);
    connect(btn1, &QPushButton::clicked, this, &TfrmCancelGoodsApply::btnSearchClick);
    connect(actCarOwner, &QAction::triggered, this, &TfrmCancelGoodsApply::btnCarOwnerClick);
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);
}

void TfrmCancelGoodsApply::buildMore()
{
    pnlMoreS = new QWidget(pnlHead);
    pnlMoreS->setObjectName(QStringLiteral("pnlMoreS"));
    pnlMoreS->setFixedHeight(kMoreRow);
    auto* row = new QHBoxLayout(pnlMoreS);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(6);
    row->addWidget(caption(QStringLiteral("所属采购单号："), pnlMoreS));
    edtDocNum = edit("edtDocNum", 150, pnlMoreS);
    row->addWidget(edtDocNum);
    row->addSpacing(12);
    row->addWidget(caption(QStringLiteral("申请时间："), pnlMoreS));
    chkF = new QCheckBox(pnlMoreS);
    chkF->setObjectName(QStringLiteral("chkF"));
    dtpF = dateEdit("dtpF", pnlMoreS);
    row->addWidget(chkF);
    row->addWidget(dtpF);
    row->addWidget(caption(QStringLiteral("至"), pnlMoreS));
    chkE = new QCheckBox(pnlMoreS);
    chkE->setObjectName(QStringLiteral("chkE"));
    dtpE = dateEdit("dtpE", pnlMoreS);
    row->addWidget(chkE);
    row->addWidget(dtpE);
    row->addSpacing(12);
    btnClear = new QPushButton(QStringLiteral("清空查询条件"), pnlMoreS);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    row->addWidget(btnClear);
    row->addStretch(1);

    connect(btnClear, &QPushButton::clicked, this, &TfrmCancelGoodsApply::btnClearClick);
    for (QWidget* w : std::initializer_list<QWidget*>{edtDocNum, dtpF, dtpE})
        bindEnterAsTab(w);
}

void TfrmCancelGoodsApply::layoutHead()
{
    frame->placeBelowHead(kHeadRow + (moreShown() ? pnlMoreS->height() : 0));
}

bool TfrmCancelGoodsApply::moreShown() const
{
    return head && head->moreShown();
}

void TfrmCancelGoodsApply::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The first showing lists the waiting applications; from the event loop, so the window is up while it loads.
    QTimer::singleShot(0, this, [this] { showState(cancelgoods::approvalStates().first().docKind); });
}

void TfrmCancelGoodsApply::lblMoreSClick()
{
    head->toggleMore();
}

// ---- search and states ---------------------------------------------------------------------------------------------

void TfrmCancelGoodsApply::btnSearchClick()
{
    const bool searched = head->run([this] {
        cancelgoods::SearchInput in;
        in.partName = edtPartName->text();
        in.plate = edtPlateNum->text();
        in.ownerId = FSelOwnID;
        in.moreShown = moreShown();
        in.docNum = edtDocNum->text();
        if (chkF->isChecked())
            in.from = dtpF->date();
        if (chkE->isChecked())
            in.to = dtpE->date();
        FSearchPaxParem = cancelgoods::searchLines(in);
        QueryPageCount();
    });
    if (searched && (!kbmtblOrder->active() || kbmtblOrder->isEmpty()))
        services().messageDlg(cancelgoods::kNothingFound, ui::Icon::Information, ui::Ok, this);
}

void TfrmCancelGoodsApply::QueryPageCount()
{
    QPointer<TfrmCancelGoodsApply> self(this);
    pager->queryPageCount(cancelgoods::listLines(FDocKind), FSearchPaxParem);
    if (!self)
        return;
    scrollBox->setFocus();
}

void TfrmCancelGoodsApply::onPagesChanged(int pages)
{
    // The details request ends with the state of the count whose pages are shown.
    ParamText tail;
    tail.add(QStringLiteral("DocKind"), pager->listLines().value(u"DocKind"));
    pager->setDetailTail(tail);
    if (pages == 0) {
        kbmtblOrder->close();
        grid->hide();
    }
}

void TfrmCancelGoodsApply::showState(const QString& docKind)
{
    for (const cancelgoods::ApprovalState& s : cancelgoods::approvalStates())
        if (s.docKind == docKind) {
            FDocKind = s.docKind;
            lblSel1->setText(s.label);
        }
    btnClearClick();
    FSearchPaxParem.clear();
    QueryPageCount();
}

void TfrmCancelGoodsApply::btnClearClick()
{
    edtPartName->clear();
    edtPlateNum->clear();
    btndtCarOwner->clear();
    edtDocNum->clear();
    dtpF->setDate(QDate::currentDate());
    dtpE->setDate(QDate::currentDate());
    chkF->setChecked(false);
    chkE->setChecked(false);
    FSelOwnID.clear();
    // The next count goes without the old conditions; the pages already counted keep theirs.
    FSearchPaxParem.clear();
}

void TfrmCancelGoodsApply::btnCarOwnerClick()
{
    paging::pickOwner(context(), this, btndtCarOwner, FSelOwnID);
}

// ---- the page ----------------------------------------------------------------------------------------------------

void TfrmCancelGoodsApply::showPageTables(const QList<rpc::Table>& d)
{
    if (d.isEmpty())
        return;
    kbmtblOrder->close();
    // The users first: the cards look up the applicants and approvers as they are built from the applications.
    if (d.size() > 1)
        rpc::tableToMemTable(d.at(1), *kbmtblUser);
    else
        kbmtblUser->close();
    services().updateProgress(90);
    grid->show();
    rpc::tableToMemTable(d.at(0), *kbmtblOrder);
    if (!grid->firstBand())
        grid->open();
    // A part name in the search also hides, on the page, the cards none of whose texts holds it (the condition
    // the page was asked with, not what the field shows since).
    const QString partName = paging::partNameCondition(pager->filterLines());
    if (!partName.isEmpty())
        grid->DoFilter(partName, 1);
    scrollBox->relayout();
}

QString TfrmCancelGoodsApply::userName(const QString& userId) const
{
    if (userId.isEmpty() || !kbmtblUser->active())
        return {};
    for (int r = 0; r < kbmtblUser->recordCount(); ++r)
        if (kbmtblUser->value(r, u"DocEntry").toString() == userId)
            return kbmtblUser->value(r, u"ShowName").toString();
    return {};
}
