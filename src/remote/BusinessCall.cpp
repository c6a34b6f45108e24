/*
 * Turns the raw answer of a business call into a classified reply, reads its Dataset tables and
 * the MsgID/Msg row, and applies one failure policy: the status and detail go to the debug log,
 * then a notice or a rights refusal is shown through the UI services. The form helpers run the
 * call behind a QPointer guard, so a form destroyed during the wait gets an empty answer and
 * nothing is shown. Rights refusals are also noted in every RightRefusals watch alive on the
 * calling thread. Each watch joins a thread-local list when constructed and leaves it when
 * destroyed.
 */
#include "remote/BusinessCall.h"

#include "platform/core/Vocabulary.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QPointer>
#include <QWidget>

namespace remote {

namespace {

// Short status words used only in the debug log; BadArguments logs as "not sent" because nothing
// reached the server. The trailing empty return covers a value outside the enum.
QString statusName(BusinessReply::Status status)
{
    switch (status) {
    case BusinessReply::Status::Accepted: return QStringLiteral("accepted");
    case BusinessReply::Status::Refused: return QStringLiteral("refused");
    case BusinessReply::Status::ErrorAnswer: return QStringLiteral("error answer");
    case BusinessReply::Status::NoAnswer: return QStringLiteral("no answer");
    case BusinessReply::Status::BadArguments: return QStringLiteral("not sent");
    }
    return {};
}

}  // namespace

// The order of the checks matters. Acceptance wins, then an error value, then any record (a Result
// False record, whose Message becomes the detail). Anything else, such as a null value, is
// NoAnswer. For example, accepted false with a record that has an empty Message gives Refused with
// an empty detail.
BusinessReply answered(bool accepted, rpc::Value value)
{
    BusinessReply reply;
    reply.value = std::move(value);
    if (accepted) {
        reply.status = BusinessReply::Status::Accepted;
    } else if (reply.value.isError()) {
        reply.status = BusinessReply::Status::ErrorAnswer;
        reply.detail = reply.value.errorText();
    } else if (reply.value.isRecord()) {
        reply.status = BusinessReply::Status::Refused;
        reply.detail = reply.value.record().text(u"Message");
    } else {
        reply.status = BusinessReply::Status::NoAnswer;
    }
    return reply;
}

// The value stays null, so dataset(), datasetCount() and the message readers all answer empty for
// such a reply.
BusinessReply notSent(BusinessReply::Status status, QString text)
{
    BusinessReply reply;
    reply.status = status;
    reply.detail = std::move(text);
    return reply;
}

// The key is "Dataset" plus the number, so n = 2 looks up "Dataset2". A reply that is not a
// record, a missing key or a value that is not a table all give an empty table.
rpc::Table BusinessReply::dataset(int n) const
{
    if (!value.isRecord())
        return {};
    const rpc::Value* v = value.record().find(QString(QStringLiteral("Dataset") + QString::number(n)));
    return v && v->isTable() ? v->table() : rpc::Table{};
}

int BusinessReply::datasetCount() const
{
    if (!value.isRecord())
        return 0;
    int n = 0;
    // Counts Dataset0, Dataset1 and so on up to the first gap: with Dataset0 and Dataset2 but no
    // Dataset1, the count is 1.
    while (value.record().contains(QString(QStringLiteral("Dataset") + QString::number(n))))
        ++n;
    return n;
}

bool BusinessReply::hasMessage() const
{
    const rpc::Table t = dataset(0);
    // Needs a first row and either column in Dataset0; it does not check that the row holds a
    // value for that column.
    return !t.rows.isEmpty() && (t.fieldIndex(u"MsgID") >= 0 || t.fieldIndex(u"Msg") >= 0);
}

std::optional<qint64> BusinessReply::msgId() const
{
    const rpc::Table t = dataset(0);
    const qsizetype i = t.fieldIndex(u"MsgID");
    // The size check guards against a first row shorter than the field list.
    if (t.rows.isEmpty() || i < 0 || i >= t.rows.first().size())
        return std::nullopt;
    bool ok = false;
    // A MsgID that does not convert to an integer is treated like a missing one.
    const qint64 id = t.rows.first()[i].toInteger(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString BusinessReply::msg() const
{
    const rpc::Table t = dataset(0);
    const qsizetype i = t.fieldIndex(u"Msg");
    if (t.rows.isEmpty() || i < 0 || i >= t.rows.first().size())
        return {};
    return t.rows.first()[i].toText();
}

QString queryErrorText()
{
    return QStringLiteral("查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。");
}

bool BusinessReply::isRightsRefusal(const rpc::Value& reply)
{
    // Only a record whose Result is false and whose Message equals the no-right refusal text
    // exactly counts; any other message is an ordinary refusal.
    return reply.isRecord() && !reply.record().boolean(u"Result")
        && reply.record().text(u"Message") == domain::refusals::noRight;
}

QString failureText(const BusinessReply& reply, const QString& text)
{
    // A rights refusal overrides the caller's text.
    if (reply.refusedForRight())
        return domain::refusals::featureDenied;
    return text.isEmpty() ? queryErrorText() : text;
}

BusinessReply callBusiness(TdmRemoteAccess& remote, const QString& business, const ParamText& params)
{
    // Goes over the session's own route, so the session's policy for expired sessions and lost
    // connections applies to the call.
    return callBusiness(remote, remote.ownRoute(), business, params);
}

BusinessReply updateBusiness(TdmRemoteAccess& remote, const QString& business, ParamText params)
{
    // params is taken by value, so marking it for a call without result tables leaves the caller's
    // text unchanged.
    params.prepareForUpdateTable();
    return callBusiness(remote, business, params);
}

void logFailure(const QString& business, const BusinessReply& reply)
{
    // The parameter text is not logged: it may hold a password or a customer's data. DebugLog drops any line that
    // mentions a password all the same.
    DebugLog(QStringLiteral("business %1: %2%3")
                 .arg(business, statusName(reply.status),
                      reply.detail.isEmpty() ? QString() : QStringLiteral(" (") + reply.detail + QStringLiteral(")")));
}

void reportFailure(const QString& business, const BusinessReply& reply, ui::UiServices& services, QWidget* parent,
                   const FailureNotice& notice)
{
    logFailure(business, reply);
    // Under the MessageBox and InfoBox styles, a rights refusal is shown as a warning in the
    // message dialog instead of the caller's notice; under Silent, it falls through to the silent
    // return below.
    if (reply.refusedForRight() && notice.style != FailureNotice::Style::Silent) {
        services.messageDlg(failureText(reply), ui::Icon::Warning, ui::Ok, parent);
        return;
    }
    const QString text = failureText(reply, notice.text);
    switch (notice.style) {
    case FailureNotice::Style::MessageBox:
        services.messageDlg(text, ui::Icon::Information, ui::Ok, parent);
        return;
    case FailureNotice::Style::InfoBox:
        services.showInfoBox(text, parent);
        return;
    case FailureNotice::Style::Silent:
        return;
    }
}

namespace {

template <typename Call>
FormAnswer guarded(QObject* owner, AppContext& context, const QString& business, const FailureNotice& notice,
                   Call&& call)
{
    // The call waits in a local event loop, so the owner may be destroyed meanwhile; the QPointer
    // then reads null. hadOwner keeps a call made without an owner from being taken for one whose
    // owner vanished.
    QPointer<QObject> guard(owner);
    const bool hadOwner = owner != nullptr;
    const BusinessReply reply = call(context.remote());
    if (hadOwner && !guard)
        return {};  // the form went away while the call waited: nobody is left to tell
    if (!reply.ok()) {
        // note() ignores a null owner, so a call without an owner is never counted as refused.
        if (reply.refusedForRight())
            RightRefusals::note(guard.data());
        // qobject_cast gives null for an owner that is not a widget, so the notice then has no
        // parent.
        reportFailure(business, reply, context.services(), qobject_cast<QWidget*>(guard.data()), notice);
        // A failed call answers no reply but still says whether it was a rights refusal, which
        // answerForForm passes on.
        return {std::nullopt, reply.refusedForRight()};
    }
    return {reply, false};
}

// The watches of this thread, the innermost last.
thread_local QList<RightRefusals*> t_refusalWatches;

}  // namespace

RightRefusals::RightRefusals()
{
    // note() appends to every watch in the list, so while watches are nested, all of them see a
    // refusal made while the inner one lives.
    t_refusalWatches.append(this);
}

RightRefusals::~RightRefusals()
{
    t_refusalWatches.removeOne(this);
}

void RightRefusals::note(QObject* owner)
{
    if (!owner)
        return;
    // The same owner may be appended several times; refused() only asks whether any entry matches.
    for (RightRefusals* watch : std::as_const(t_refusalWatches))
        watch->m_owners.append(owner);
}

bool RightRefusals::refused(const QObject* form) const
{
    // Without this check, a null form would match any noted owner that has since been destroyed,
    // because such an owner's QPointer reads null.
    if (!form)
        return false;
    const auto* formWidget = qobject_cast<const QWidget*>(form);
    for (const QPointer<QObject>& owner : m_owners) {
        if (owner.data() == form)
            return true;
        const auto* control = qobject_cast<const QWidget*>(owner.data());
        // Also matches a control noted as the owner whose widget ancestors include the form. A
        // form that is not a widget matches only itself.
        if (formWidget && control && formWidget->isAncestorOf(control))
            return true;
    }
    return false;
}

FormAnswer answerForForm(QObject* owner, AppContext& context, const QString& business, const ParamText& params,
                         const FailureNotice& notice)
{
    return guarded(owner, context, business, notice,
                   [&](TdmRemoteAccess& remote) { return callBusiness(remote, business, params); });
}

std::optional<BusinessReply> callForForm(QObject* owner, AppContext& context, const QString& business,
                                         const ParamText& params, const FailureNotice& notice)
{
    // Drops the refusedForRight flag; callers that need it use answerForForm.
    return answerForForm(owner, context, business, params, notice).reply;
}

std::optional<BusinessReply> updateForForm(QObject* owner, AppContext& context, const QString& business,
                                           ParamText params, const FailureNotice& notice)
{
    // params is moved into updateBusiness inside the lambda, which guarded calls exactly once.
    return guarded(owner, context, business, notice,
                   [&](TdmRemoteAccess& remote) { return updateBusiness(remote, business, std::move(params)); })
        .reply;
}

}  // namespace remote
