#include "aftersales/cancel/uCancelGoodsApply.h"

#include "aftersales/cancel/CancelGoodsRules.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/FormWidgets.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHeadRow = 40;
constexpr int kMoreRow = 38;

paging::CardListSpec listSpec()
{
    paging::CardListSpec spec;
    spec.business = cancelgoods::kBusiness;
    spec.pageSize = cancelgoods::kPageSize;
    spec.dataActions = {cancelgoods::kCountAction, cancelgoods::kPageAction, cancelgoods::kDetailsAction};
    spec.detailKeys = &cancelgoods::detailKeys;
    // The details request ends with the state of the count whose pages are shown.
    spec.tailOfCount = {QStringLiteral("DocKind")};
    spec.progressTitle = cancelgoods::kProgressTitle;
    return spec;
}

}  // namespace

TfrmCancelGoodsApply::TfrmCancelGoodsApply(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), paging::CardListForm(*this, context, services(), listSpec())
{
    setObjectName(QStringLiteral("frmCancelGoodsApply"));
    setWindowTitle(cancelgoods::kCaption);
    resize(1040, 720);
    FDocKind = cancelgoods::approvalStates().first().docKind;

    kbmtblUser = new MemTable(this);

    const ui::Glyph glyphs[] = {ui::Glyph::Document, ui::Glyph::Save, ui::Glyph::Cancel};
    QAction** actions[] = {&actWaiting, &actApproved, &actRejected};
    const QList<cancelgoods::ApprovalState> states = cancelgoods::approvalStates();
    for (int i = 0; i < states.size(); ++i) {
        QAction* a = listAction(states[i].caption, glyphs[i], "");
        a->setObjectName(QStringLiteral("actState") + states[i].docKind);
        connect(a, &QAction::triggered, this, [this, kind = states[i].docKind] { showState(kind); });
        *actions[i] = a;
    }

    // The users first: the cards look up the applicants and approvers as they are built from the applications.
    assemble({{1, kbmtblUser}});
    FormCreate();
}

TfrmCancelGoodsApply::~TfrmCancelGoodsApply() = default;

QList<ui::RibbonTabSpec> TfrmCancelGoodsApply::ribbonTabs() const
{
    return {{QStringLiteral("取消采购"),
             {{QStringLiteral("申请数据"), {{actWaiting, true}, {actApproved, true}, {actRejected, true}}}}}};
}

// ---- head ----------------------------------------------------------------------------------------------------

paging::CardListHead TfrmCancelGoodsApply::buildHead()
{
    auto [panel, rows] = headPanel(6);
    pnlHead = panel;

    auto [first, row] = headRow(panel, kHeadRow, 4);
    const QList<cancelgoods::ApprovalState> states = cancelgoods::approvalStates();
    lblSel1 = paging::headTitle(first, states.first().label, states.at(1).label, headFont(13));
    lblSel1->setObjectName(QStringLiteral("lblSel1"));
    row->addWidget(lblSel1);
    const VehicleFields vehicle = headVehicleFields(row, first, {90, 76, 110});
    std::tie(edtPartName, edtPlateNum, btndtCarOwner, actCarOwner) =
        std::tie(vehicle.partName, vehicle.plate, vehicle.owner, vehicle.pick);
    btnSearch = forms::button(first, QStringLiteral("搜索"), "btnSearch", 48);
    row->addWidget(btnSearch);
    btn1 = forms::button(first, QStringLiteral("刷新"), "btn1", 48);
    row->addWidget(btn1);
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

    connect(actCarOwner, &QAction::triggered, this, &TfrmCancelGoodsApply::btnCarOwnerClick);
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);

    return {.panel = panel, .fixedHeight = kHeadRow, .further = pnlMoreS, .moreLink = lblMoreS,
            .searchButtons = {btnSearch}, .refreshButtons = {btn1}, .prior = btnLast, .next = btnNext,
            .owner = btndtCarOwner};
}

void TfrmCancelGoodsApply::buildMore()
{
    pnlMoreS = furtherPanel(pnlHead, "pnlMoreS", kMoreRow);
    auto* row = new QHBoxLayout(pnlMoreS);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(6);
    edtDocNum = headField(row, pnlMoreS, QStringLiteral("所属采购单号："), "edtDocNum", 150);
    row->addSpacing(12);
    const DateRange applied =
        headDateRange(row, pnlMoreS, QStringLiteral("申请时间："), {"chkF", "dtpF", "chkE", "dtpE"});
    std::tie(chkF, dtpF, chkE, dtpE) = std::tie(applied.fromOn, applied.from, applied.toOn, applied.to);
    row->addSpacing(12);
    btnClear = forms::button(pnlMoreS, QStringLiteral("清空查询条件"), "btnClear");
    row->addWidget(btnClear);
    row->addStretch(1);

    connect(btnClear, &QPushButton::clicked, this, &TfrmCancelGoodsApply::btnClearClick);
    for (QWidget* w : std::initializer_list<QWidget*>{edtDocNum, dtpF, dtpE})
        bindEnterAsTab(w);
}

void TfrmCancelGoodsApply::initialLoad()
{
    showState(cancelgoods::approvalStates().first().docKind);
}

// ---- search and states ---------------------------------------------------------------------------------------------

void TfrmCancelGoodsApply::readSearch()
{
    cancelgoods::SearchInput in;
    readCommonConditions(in, edtPartName, edtPlateNum, {chkF, dtpF, chkE, dtpE});
    in.docNum = edtDocNum->text();
    FSearchPaxParem = cancelgoods::searchLines(in);
}

ParamText TfrmCancelGoodsApply::listLines() const
{
    return cancelgoods::listLines(FDocKind);
}

QString TfrmCancelGoodsApply::nothingFoundText() const
{
    return cancelgoods::kNothingFound;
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

QString TfrmCancelGoodsApply::userName(const QString& userId) const
{
    if (userId.isEmpty() || !kbmtblUser->active())
        return {};
    for (int r = 0; r < kbmtblUser->recordCount(); ++r)
        if (kbmtblUser->value(r, u"DocEntry").toString() == userId)
            return kbmtblUser->value(r, u"ShowName").toString();
    return {};
}
