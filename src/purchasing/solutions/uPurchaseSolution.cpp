/*
 * The dialog for a pending purchase solution: the constructor adds the three decision buttons to
 * the base's button row, wires them and then runs FormCreate. GetPurchaseSL loads through the
 * base's load and then shows "accept" only when the solution lines' kinds allow it. Accept and
 * cancel each ask for a yes first, then send one business request with their button disabled for
 * the call. They close the dialog with Ok only once the server has acted.
 */
#include "purchasing/solutions/uPurchaseSolution.h"

#include "forms/Dialogs.h"
#include "forms/SolutionDialogParts.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace purchasesolution;

TFrmPurchaseSolution::TFrmPurchaseSolution(AppContext& context, QWidget* parent)
    : TFrmPurchaseSolutionBase(Kind::Solution, context, parent)
{
    setObjectName(QStringLiteral("FrmPurchaseSolution"));
    btnCancelPurchase = solutiongrids::dialogButton(this, "btnCancelPurchase", QStringLiteral("取消采购"));
    btnLater = solutiongrids::dialogButton(this, "btnLater", QStringLiteral("暂不处理"));
    btnAccept = solutiongrids::dialogButton(this, "btnAccept", QStringLiteral("接受方案"));
    btnAccept->setStyleSheet(QStringLiteral("QPushButton { font-weight:bold; }"));
    buttonRow()->addWidget(btnCancelPurchase);
    buttonRow()->addWidget(btnLater);
    buttonRow()->addWidget(btnAccept);

    connect(btnAccept, &QPushButton::clicked, this, &TFrmPurchaseSolution::btnAcceptClick);
    connect(btnCancelPurchase, &QPushButton::clicked, this, &TFrmPurchaseSolution::btnCancelClick);
    // "Later" sends nothing and closes with Cancel, so the caller has no reason to search again.
    connect(btnLater, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    FormCreate();
}

TFrmPurchaseSolution::~TFrmPurchaseSolution() = default;

void TFrmPurchaseSolution::GetPurchaseSL()
{
    // When the load fails, the accept button keeps whatever visibility it had before.
    if (!load(solutionParams(EOrderID)))
        return;
    QList<int> kinds;
    bool ok = false;
    // One kind per solution line, in row order; mayAccept judges the whole list at once, so a
    // single unacceptable line can hide the button.
    for (int row = 0; row < kbmtblPartSL.recordCount(); ++row) {
        // An empty or unreadable kind is no kind the solution can be accepted by.
        const int kind = kbmtblPartSL.value(row, u"LastKind").toString().trimmed().toInt(&ok);
        // For example, a blank cell or "x" fails toInt, so that line counts as cancelled.
        kinds << (ok ? kind : lkCancelled);
    }
    btnAccept->setVisible(solutiongrids::mayAccept(kinds));
}

void TFrmPurchaseSolution::btnAcceptClick()
{
    if (!services().askYesNo(kAskAccept, kQuestionCaption, this))
        return;
    // New ids for each attempt; the server accepts a solution once, whatever ids a repeat brings.
    const auto reply = [&] {
        // The guard lives only inside this lambda, so it has ended before the reply is examined or
        // any message is shown.
        const auto busy = forms::disabledWhile(btnAccept);
        return remote::callForForm(this, context(), kBusiness,
                                   acceptParams(EOrderID, NewGuidString(), NewGuidString()));
    }();
    // With no reply the dialog stays open, so the buyer can decide again.
    if (!reply)
        return;
    // Whatever the server says is shown, and the list reloads to show the order as it now stands.
    const QString msg = reply->msg();
    const auto show = [&] { services().messageDlg(msg, ui::Icon::Information, ui::Ok, this); };
    // An empty message closes at once; otherwise the dialog closes only if this form still exists
    // after the modal message returns.
    if (msg.isEmpty() || forms::survives(this, show))
        done(ui::modal::Ok);
}

void TFrmPurchaseSolution::btnCancelClick()
{
    if (!services().askYesNo(kAskCancel, kQuestionCaption, this))
        return;
    const auto reply = [&] {
        const auto busy = forms::disabledWhile(btnCancelPurchase);
        return remote::callForForm(this, context(), kBusiness, cancelParams(EOrderID));
    }();
    if (!reply)
        return;
    // A msgId of 1 is taken as a done cancel: the fixed cancelled text is shown, then the dialog
    // closes with Ok.
    if (reply->msgId() == 1) {
        if (forms::survives(this, [&] { services().messageDlg(kCancelled, ui::Icon::Information, ui::Ok, this); }))
            done(ui::modal::Ok);
        return;
    }
    // A refusal without a reason still must not look like nothing happened.
    const QString msg = reply->msg();
    // Any other msgId leaves the dialog open after the message.
    services().messageDlg(msg.isEmpty() ? remote::queryErrorText() : msg, ui::Icon::Information, ui::Ok, this);
}
