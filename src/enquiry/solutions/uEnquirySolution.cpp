/*
 * Builds the solution form on the shared base: it loads the pending solution, then lets the buyer
 * accept it, void the enquiry or leave it for later, and opens a chat with the platform about the
 * whole enquiry. A load fills the tables, counts the solution lines and decides whether "接受方案" is
 * shown. The count guards the accept. Accept and cancel each confirm first, keep their button
 * disabled while the update runs, and close with Ok only on success; a failure shows its notice
 * and leaves the form open.
 */
#include "enquiry/solutions/uEnquirySolution.h"

#include "enquiry/solutions/SolutionRules.h"
#include "forms/Dialogs.h"
#include "forms/SolutionDialogParts.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace enquirysolution;

TFrmEnquirySolution::TFrmEnquirySolution(AppContext& context, QWidget* parent)
    : TFrmEnquirySolutionBase(Kind::Solution, context, parent)
{
    setObjectName(QStringLiteral("FrmEnquirySolution"));
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // The count label stays hidden, though its text is still set on every load.
    lblCount->hide();
    btnAccept = solutiongrids::dialogButton(this, "btnAccept", QStringLiteral("接受方案"));
    btnCancelEnquiry = solutiongrids::dialogButton(this, "btnCancelEnquiry", QStringLiteral("取消询价"));
    btnLater = solutiongrids::dialogButton(this, "btnLater", QStringLiteral("暂不处理"));
    btnAccept->setStyleSheet(QStringLiteral("QPushButton { font-weight:bold; }"));
    buttonRow()->insertWidget(0, lblCount);
    buttonRow()->addWidget(btnAccept);
    buttonRow()->addWidget(btnCancelEnquiry);
    buttonRow()->addWidget(btnLater);

    connect(btnAccept, &QPushButton::clicked, this, &TFrmEnquirySolution::btnAcceptClick);
    connect(btnCancelEnquiry, &QPushButton::clicked, this, &TFrmEnquirySolution::btnCancelClick);
    connect(btnLater, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    connect(btnChat, &QToolButton::clicked, this, &TFrmEnquirySolution::btnChatClick);
    // FormCreate runs only after every button is created and placed in the button row.
    FormCreate();
}

TFrmEnquirySolution::~TFrmEnquirySolution() = default;

void TFrmEnquirySolution::GetInquirySL()
{
    // No reply for a form closed while the call waited.
    const auto reply = request(solutionParams(EOrderID));
    if (!reply)
        return;
    // Without old lines there is nothing to decide on: the old lines are emptied and the rest stays as it was.
    if (reply->dataset(1).rows.isEmpty()) {
        clearOldLines();
        return;
    }
    fill(*reply, 4);
    // The count is the number of solution rows; for 3 rows the label reads "选中 3 个配件".
    FNowSelCount = kbmtblPartSL.recordCount();
    lblCount->setText(QStringLiteral("选中 ") + QString::number(FNowSelCount) + QStringLiteral(" 个配件"));
    QList<int> kinds;
    for (int row = 0; row < kbmtblPartSL.recordCount(); ++row)
        kinds << kbmtblPartSL.value(row, u"LastKind").toInt();
    // mayAccept sees the LastKind of every solution row, in row order.
    btnAccept->setVisible(mayAccept(kinds));
}

void TFrmEnquirySolution::btnAcceptClick()
{
    // FNowSelCount is still 0 when no load has filled the solution table, so the accept stops here
    // with a notice.
    if (FNowSelCount == 0) {
        services().messageDlg(kNothingToAccept, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (!services().askYesNo(kAskAccept, kQuestionCaption, this))
        return;
    // New ids for each attempt; the server accepts a solution once, whatever ids a repeat brings.
    const auto accepted = [&] {
        // btnAccept stays disabled until the lambda returns, covering only the update call.
        const auto busy = forms::disabledWhile(btnAccept);
        // The two fresh GUIDs become the new enquiry's id and the link id; a failure shows
        // kAcceptFailed and leaves the form open.
        return remote::updateForForm(this, context(), kSolutionBusiness,
                                     acceptParams(EOrderID, NewGuidString(), NewGuidString()),
                                     remote::FailureNotice::infoBox(kAcceptFailed));
    }();
    if (accepted)
        this->done(ui::modal::Ok);
}

void TFrmEnquirySolution::btnCancelClick()
{
    if (!services().askYesNo(kAskCancel, kQuestionCaption, this))
        return;
    const auto cancelled = [&] {
        const auto busy = forms::disabledWhile(btnCancelEnquiry);
        return remote::updateForForm(this, context(), kEnquiryBusiness, cancelParams(EOrderID),
                                     remote::FailureNotice::infoBox(kCancelFailed));
    }();
    // After a successful cancel the notice is shown, and the form closes with Ok only when
    // forms::survives reports that it still exists after the message box.
    if (cancelled
        && forms::survives(this, [&] { services().messageDlg(kCancelled, ui::Icon::Information, ui::Ok, this); }))
        done(ui::modal::Ok);
}

// The conversation about the whole enquiry with the platform.
void TFrmEnquirySolution::btnChatClick()
{
    // Without an order row there is no ChatGUID or DocNum to open a chat with, so the click does
    // nothing.
    if (kbmtblOrder.recordCount() == 0)
        return;
    // The chat is keyed by the order's ChatGUID, with the platform's company as counterpart and
    // the order's DocNum passed as the last argument.
    context().chat().Chat(kbmtblOrder.value(0, u"ChatGUID").toString(), corpPlatform, QString(), QString(), 2, 2,
                         QString(), kbmtblOrder.value(0, u"DocNum").toString());
}
