#pragma once
// The one way a form or data module calls a business of the platform: GetData with "BusinessName;Params", the
// business name and a parameter text, answered by a typed reply (its result tables, and the MsgID/Msg row some
// businesses answer with). One error policy for every caller: a failure is shown to the user as the query-error
// text (or the caller's own text) through the UI services, its detail goes to the debug log, and neither the
// parameter text nor a password is ever logged.
//
// Calls wait in a local event loop (the window stays live), so a form may be closed while its call waits:
// `callForForm` guards it and answers nothing for a form that went away.

#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

struct AppContext;
class MemTable;
class QWidget;
class TdmRemoteAccess;

namespace ui {
class UiServices;
}

namespace remote {

struct CallRoute;

struct BusinessReply {
    enum class Status {
        Accepted,      // a record with Result True
        Refused,       // a record with Result False (the server's Message, if any, is in `detail`)
        ErrorAnswer,   // an error value (the server's error text is in `detail`)
        NoAnswer,      // no answer came, also after the reconnect (transport failure)
        BadArguments,  // refused before anything was sent (blank business name)
    };
    Status status = Status::NoAnswer;
    rpc::Value value;  // the reply as it came (null without an answer)
    // The server's error text or Message, or the text of the check that kept the call from being sent (the text
    // the user is shown for it). The business-call policy logs it and shows its own notice instead.
    QString detail;

    bool ok() const { return status == Status::Accepted; }
    // The server refused the call because the user does not hold the right it needs (a right withdrawn while the
    // user is logged in): the user is told so, not that the query failed, since trying again cannot help.
    bool refusedForRight() const { return status == Status::Refused && isRightsRefusal(value); }
    static bool isRightsRefusal(const rpc::Value& reply);
    // Dataset<n> of the reply; an empty table when the reply has none.
    rpc::Table dataset(int n) const;
    int datasetCount() const;
    // The MsgID/Msg row that some businesses answer in Dataset0 (checkout, cancellations, returns).
    bool hasMessage() const;
    std::optional<qint64> msgId() const;  // nullopt when Dataset0 has no MsgID
    QString msg() const;                  // empty when Dataset0 has no Msg
};

// The query-error text every failed call shows unless the caller names its own.
QString queryErrorText();
// What a failed call shows: the refusal of a feature the user holds no right for when the server refused it for
// that, otherwise `text` (the query-error text when empty).
QString failureText(const BusinessReply& reply, const QString& text = {});

// The status of an answer: Accepted when `accepted`, otherwise read from the value as it came.
BusinessReply answered(bool accepted, rpc::Value value);
// A call that was not sent (BadArguments) or that got no answer (NoAnswer), with the text that says why.
BusinessReply notSent(BusinessReply::Status status, QString text);

// The session's other remote functions, answering the same way instead of raising: an argument check that kept
// the call from being sent is BadArguments with the check's text in `detail`; for the calls made before login, a
// lost connection is NoAnswer with "连接服务器失败，请检查网络环境是否正常。". The direct calls count as accepted
// only for a record with Result True. UpdateData confirms the tables' changes only when accepted.
BusinessReply vinSearch(TdmRemoteAccess& remote, const QString& vin);
BusinessReply updateData(TdmRemoteAccess& remote, const QString& tables, const QString& keyFields,
                         const QList<MemTable*>& changes);
BusinessReply directUpdateFile(TdmRemoteAccess& remote, const QString& kind, const QString& title,
                               const QString& fullName, const QString& content);
BusinessReply directPostContent(TdmRemoteAccess& remote, const QString& name, const QString& typeId,
                                const QString& content);

// Sends one business call and classifies its answer; shows nothing.
BusinessReply callBusiness(TdmRemoteAccess& remote, const QString& business, const ParamText& params);
// The calls of a caller with a connection and a policy of its own (the chat's connections, each on its thread),
// through the same executor. A blank business, blank argument or file id, a file that is missing or larger than
// 5 MiB is BadArguments with the check's text, and nothing is sent.
BusinessReply callBusiness(TdmRemoteAccess& remote, const CallRoute& route, const QString& business,
                           const ParamText& params);
BusinessReply uploadFile(TdmRemoteAccess& remote, const CallRoute& route, const QString& kind, const QString& title,
                         const QString& fileName, const QString& content);
BusinessReply downloadFile(TdmRemoteAccess& remote, const CallRoute& route, const QString& fileId);
// The same with "ResultDataset=0" set (only Result counts): a save or an action without result tables.
BusinessReply updateBusiness(TdmRemoteAccess& remote, const QString& business, ParamText params);

// How a failed call is shown.
struct FailureNotice {
    enum class Style {
        MessageBox,  // the standard message box with the application's title
        InfoBox,     // the information box captioned "提示"
        Silent,      // logged only (the caller tells the user in its own way)
    };
    Style style = Style::MessageBox;
    QString text;  // empty: queryErrorText()

    static FailureNotice queryError() { return {}; }
    static FailureNotice message(QString text) { return {Style::MessageBox, std::move(text)}; }
    static FailureNotice infoBox(QString text) { return {Style::InfoBox, std::move(text)}; }
    static FailureNotice silent() { return {Style::Silent, {}}; }
};

// The detail of a failed call to the debug log (what a caller that tells the user nothing still does).
void logFailure(const QString& business, const BusinessReply& reply);
// The error policy: the detail to the debug log, the notice to the user through the UI services. A refusal for a
// missing right shows the rights refusal in the standard message dialog instead of the caller's notice (unless
// the caller tells the user itself).
void reportFailure(const QString& business, const BusinessReply& reply, ui::UiServices& services, QWidget* parent,
                   const FailureNotice& notice = {});

// The guarded call of a form or data module: calls the business through the context's session, then checks that
// `owner` still exists. Nullopt when the owner went away during the wait (nothing is shown then) or when the
// call failed (the failure was reported by the policy above, over `owner` when it is a widget). A reply comes
// back only when it was accepted and its owner is still there.
std::optional<BusinessReply> callForForm(QObject* owner, AppContext& context, const QString& business,
                                         const ParamText& params, const FailureNotice& notice = {});
// The same call with what its own answer tells besides: whether the server refused this call for a right the user
// does not hold. A form whose first load is refused so does not open (nothing else the program calls meanwhile
// counts).
struct FormAnswer {
    std::optional<BusinessReply> reply;  // as callForForm answers
    bool refusedForRight = false;
};
FormAnswer answerForForm(QObject* owner, AppContext& context, const QString& business, const ParamText& params,
                         const FailureNotice& notice = {});
// The same for a call without result tables ("ResultDataset=0").
std::optional<BusinessReply> updateForForm(QObject* owner, AppContext& context, const QString& business,
                                           ParamText params, const FailureNotice& notice = {});

// Keeps, while it lives, the owners of the calls above that the server refused for a right the user does not hold
// (made on this thread): what opens a form watches its loads with it, and opens nothing whose own load was refused.
class RightRefusals {
public:
    RightRefusals();
    ~RightRefusals();
    RightRefusals(const RightRefusals&) = delete;
    RightRefusals& operator=(const RightRefusals&) = delete;

    // True when a call owned by `form` (or by a control on it) was refused so meanwhile.
    bool refused(const QObject* form) const;
    // Notes a refused call of `owner` in every watch on this thread.
    static void note(QObject* owner);

private:
    QList<QPointer<QObject>> m_owners;
};

}  // namespace remote
