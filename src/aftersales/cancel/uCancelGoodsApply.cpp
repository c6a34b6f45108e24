/*
 * Sets up the purchase-cancellation list on top of StateListForm. The paging spec sets the
 * business, the page size of 10 and the count, page and details actions. The head look is built
 * from the approval states' labels. There is one ribbon action per state, and the first state is
 * shown at start. Its clear override also drops the kept conditions.
 */
#include "aftersales/cancel/uCancelGoodsApply.h"

#include "aftersales/cancel/CancelGoodsRules.h"
#include "platform/widgets/GlyphIcons.h"

#include <QAction>

namespace {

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

aftersales::StateListForm::HeadLook headLook()
{
    QStringList labels;
    for (const cancelgoods::ApprovalState& s : cancelgoods::approvalStates())
        labels << s.label;
    // The widths are for the part name, plate and vehicle fields, in that order; 38 is the further
    // row's height.
    return {labels, {90, 76, 110}, 38, QStringLiteral("申请时间：")};
}

}  // namespace

TfrmCancelGoodsApply::TfrmCancelGoodsApply(AppContext& context, QWidget* parent)
    : aftersales::StateListForm(context, listSpec(), headLook(), parent)
{
    setObjectName(QStringLiteral("frmCancelGoodsApply"));
    setWindowTitle(cancelgoods::kCaption);
    resize(1040, 720);
    // FDocKind holds a state from construction on, so listLines never sends an unset state before
    // initialLoad runs.
    FDocKind = cancelgoods::approvalStates().first().docKind;

    // glyphs and actions are matched to approvalStates() by index and must be at least as long as
    // it.
    const ui::Glyph glyphs[] = {ui::Glyph::Document, ui::Glyph::Save, ui::Glyph::Cancel};
    QAction** actions[] = {&actWaiting, &actApproved, &actRejected};
    const QList<cancelgoods::ApprovalState> states = cancelgoods::approvalStates();
    for (int i = 0; i < states.size(); ++i) {
        QAction* a = listAction(states[i].caption, glyphs[i], "");
        a->setObjectName(QStringLiteral("actState") + states[i].docKind);
        // The docKind is captured by value, so each action keeps its own state.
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

void TfrmCancelGoodsApply::initialLoad()
{
    // The list opens on the first approval state, "等待审批".
    showState(cancelgoods::approvalStates().first().docKind);
}

void TfrmCancelGoodsApply::showState(const QString& docKind)
{
    // A docKind that matches no state does nothing.
    for (const cancelgoods::ApprovalState& s : cancelgoods::approvalStates())
        if (s.docKind == docKind)
            enterState(s.docKind, s.label);
}

void TfrmCancelGoodsApply::btnClearClick()
{
    // The kept conditions are dropped along with the fields, so the next request does not use
    // conditions the head no longer shows.
    StateListForm::btnClearClick();
    FSearchPaxParem.clear();
}
