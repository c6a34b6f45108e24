/*
 * Manages the main server session and runs every remote call made after login. Calls go through
 * callAfterLogin, which rebuilds the parameters and hands each send to ExecuteCall. ExecuteCall
 * adds the current session key and reads the answer. It tells the route's policy about an expired
 * session, a session the server ended, or a lost connection, then says whether to send again. The
 * main session's OwnPolicy first tries a silent re-login; failing that, it opens one modal dialog,
 * run on the object's thread by recoverOnMainThread. The session fields are shared with other
 * threads under m_sessionLock, while the logged-in flag is a separate atomic.
 */
#include "remote/kqPublic.Remote.Access.h"

#include "platform/core/Vocabulary.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/ProcessState.h"
#include "remote/SessionRelogin.h"
#include "remote/kqPublic.Remote.Reconnect.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

// Logging category used by the executor and the attempt loop for unanswered, unusable and failed
// calls.
Q_LOGGING_CATEGORY(lcRemote, "orvane.remote")

namespace {

// Text and caption of the notice from showForcedOffline, which recoverOnMainThread opens before
// the re-login dialog when the session was taken over.
const QString kForcedOfflineText = QStringLiteral(
    "您的帐号在另一地点登录，您被迫下线。\r\r如果这不是您本人的操作，那么您的密码很可能已经泄露。\r建议您联系管理员修改密码。");
const QString kForcedOfflineCaption = QStringLiteral("下线通知");

}  // namespace

// Maps a server error text to the reason the server ended the session. An empty optional means the
// text is none of the three ending texts, so ExecuteCall handles it as an expired session or a
// plain error answer.
std::optional<remote::SessionEnd> remote::sessionEndOf(const QString& errorText)
{
    if (errorText == domain::session::displaced)
        return SessionEnd::TakenOver;
    if (errorText == domain::session::passwordChanged)
        return SessionEnd::PasswordChanged;
    if (errorText == domain::session::disabled)
        return SessionEnd::Disabled;
    return std::nullopt;
}

// The main session's rule: an expired session is logged in again silently, and only when that fails is the
// reconnect dialog shown; a lost connection shows the dialog; a session the server ended (logged in elsewhere,
// password changed, user disabled) is told to the user, who logs in again with the password or ends the program.
class TdmRemoteAccess::OwnPolicy final : public remote::CallPolicy {
public:
    // Holds a reference to the owning TdmRemoteAccess, which creates it in its constructor and
    // owns it through m_ownPolicy, so the policy never outlives the session it calls into.
    explicit OwnPolicy(TdmRemoteAccess& session)
        : m_session(session)
    {
    }

    // A failed silent re-login leaves UserLogin false, which is the signal to fall back to the
    // dialog. A successful one sets it true and skips the dialog.
    void sessionExpired() override
    {
        m_session.SilentRelogin();
        if (!m_session.UserLogin())
            m_session.Reconnect();
    }

    void connectionLost() override { m_session.Reconnect(); }

    void sessionEnded(remote::SessionEnd why) override { m_session.SessionEnded(why); }

    // Error answers that are neither expiry nor an ended session are shown only in a development
    // run; otherwise the caller just gets false.
    void errorAnswer(const QString& text) override
    {
        if (m_session.m_debugRun)
            m_session.showPlain(text);
    }

private:
    TdmRemoteAccess& m_session;
};

TdmRemoteAccess::TdmRemoteAccess(AppContext& context, QObject* parent)
    : TdmRemoteAccess(context, nullptr, nullptr, remote::RemoteSettings::load(), parent)
{
}

// m_settings is declared before the transport and probe, so it is already moved in when the body
// builds the default transport and probe from it.
TdmRemoteAccess::TdmRemoteAccess(AppContext& context, std::unique_ptr<remote::IRpcTransport> transport,
                                 std::unique_ptr<remote::IConnectivityProbe> probe, remote::RemoteSettings settings,
                                 QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_settings(std::move(settings))
    , m_transport(std::move(transport))
    , m_probe(std::move(probe))
    , m_ownPolicy(std::make_unique<OwnPolicy>(*this))
{
    // A null transport or probe is replaced with the HTTP transport and the TCP probe for the
    // configured host and port, which is how the first constructor reaches the real network.
    if (!m_transport)
        m_transport = std::make_unique<remote::HttpRpcTransport>(m_settings);
    if (!m_probe)
        m_probe = std::make_unique<remote::TcpConnectivityProbe>(m_settings.host, m_settings.port);
    m_debugRun = DebugLogEnabled();
}

TdmRemoteAccess::~TdmRemoteAccess() = default;

// ---- Session ---------------------------------------------------------------------------------------------------

TdmRemoteAccess::Session TdmRemoteAccess::session() const
{
    // The whole struct is copied under the lock, so a thread gets key, user and company from one
    // login rather than a mix of two.
    QMutexLocker lock(&m_sessionLock);
    return m_session;
}

// Each getter copies one field under m_sessionLock. Two successive getter calls can still see
// different logins; session() is the way to get them together.
#define SESSION_GETTER(Name)                  \
    QString TdmRemoteAccess::Name() const     \
    {                                         \
        QMutexLocker lock(&m_sessionLock);    \
        return m_session.Name;                \
    }
SESSION_GETTER(SessionKey)
SESSION_GETTER(UserGUID)
SESSION_GETTER(UserAccount)
SESSION_GETTER(UserPw)
SESSION_GETTER(UserName)
SESSION_GETTER(UserShowName)
SESSION_GETTER(CorpGUID)
SESSION_GETTER(CorpAccount)
SESSION_GETTER(CorpName)
SESSION_GETTER(CorpShortName)
SESSION_GETTER(DefImeName)
#undef SESSION_GETTER

void TdmRemoteAccess::setCorpAccount(const QString& account)
{
    QMutexLocker lock(&m_sessionLock);
    m_session.CorpAccount = account;
}

void TdmRemoteAccess::setUserPw(const QString& password)
{
    QMutexLocker lock(&m_sessionLock);
    m_session.UserPw = password;
}

void TdmRemoteAccess::setDefImeName(const QString& name)
{
    QMutexLocker lock(&m_sessionLock);
    m_session.DefImeName = name;
}

IChatFacade& TdmRemoteAccess::chat() const
{
    return m_context.chat();
}

// A modal box with no parent window, no caption and only an OK button; used for server messages
// and development-run error texts.
void TdmRemoteAccess::showPlain(const QString& text)
{
    m_context.services().showMessage(nullptr, ui::Message{text, QString(), ui::Icon::None, ui::Ok, ui::NoButton});
}

void TdmRemoteAccess::showForcedOffline()
{
    m_context.services().showMessage(nullptr,
                               ui::Message{kForcedOfflineText, kForcedOfflineCaption, ui::Icon::None, ui::Ok, ui::Ok});
}

// ---- Executor and attempt loop -------------------------------------------------------------------------------

remote::CallRoute TdmRemoteAccess::ownRoute()
{
    // The route holds references to members owned by this object, so it is valid only while this
    // object lives.
    return remote::CallRoute{*m_transport, *m_probe, *m_ownPolicy};
}

// One send. It returns true only for a reply that is not an error; every other path returns false
// and sets retry when sending again may succeed. Any reply received, error answers included, is
// written to reply so the caller sees the server's text.
bool TdmRemoteAccess::ExecuteCall(const remote::CallRoute& route, remote::RpcCall& call, rpc::Value& reply,
                                  bool& retry)
{
    // retry starts false, so every early return means give up.
    retry = false;
    // When the user is not logged in (for instance after the dialog was left or a re-login
    // failed), nothing is sent and retry stays false, which ends the attempt loop.
    if (!UserLogin())
        return false;

    // The key actually sent is kept so an error answer can be compared with the key current after
    // the wait, since another call may have logged in again meanwhile.
    const QString keySent = SessionKey();
    call.params.set(QStringLiteral("SessionKey"), keySent);
    const remote::RpcOutcome outcome = route.transport.execute(call);
    // Read before the answer is handled, so a stop requested during the wait suppresses the
    // re-login and dialog below.
    const bool stopping = route.policy.stopping();

    if (outcome.isReply()) {
        reply = outcome.reply;
        if (!reply.isError())
            return true;
        const QString code = reply.errorText();
        const bool expired = code == domain::session::expired;
        const std::optional<remote::SessionEnd> ended = remote::sessionEndOf(code);
        // Example: this call went out with key A, another call's silent re-login installed key B,
        // and then this answer says expired. The call is retried with key B without a second
        // re-login.
        if ((expired || ended) && keySent != SessionKey()) {
            // The answer is about a session that a re-login replaced while this call waited: the call goes on with
            // the new one (or ends, when there is none).
            retry = !stopping;
            return false;
        }
        // The session is marked logged out before the policy runs, so calls that start meanwhile
        // stop at the UserLogin check instead of sending the dead key.
        if (expired) {
            setUserLogin(false);
            if (stopping)
                return false;
            route.policy.sessionExpired();
            // Retried even when the re-login failed; the next attempt then stops at the UserLogin
            // check with retry false.
            retry = !route.policy.stopping();
            return false;
        }
        if (ended) {
            setUserLogin(false);
            if (stopping)
                return false;
            route.policy.sessionEnded(*ended);
            // Sent again only with a session the user got back.
            retry = UserLogin() && !route.policy.stopping();
            return false;
        }
        qCDebug(lcRemote) << call.method << "answered with an error text";
        route.policy.errorAnswer(code);
        return false;
    }

    // An outcome that is neither a reply nor a transport failure is not retried, and nothing is
    // shown.
    if (!outcome.isTransportFailure()) {
        qCWarning(lcRemote) << call.method << "ended: unusable answer" << outcome.detail;
        return false;
    }
    qCInfo(lcRemote) << call.method << "got no answer:" << outcome.detail;
    if (stopping)
        return false;
    // The probe decides whether the failure was passing. A reachable host keeps the session logged
    // in and the call is simply sent again; an unreachable one marks it logged out and the policy
    // takes the reconnect path.
    setUserLogin(route.probe.isReachable());
    if (!UserLogin())
        route.policy.connectionLost();
    // After connectionLost, the next attempt sends only if the dialog restored the login.
    retry = !route.policy.stopping();
    return false;
}

// Returns true only when an attempt got a record whose Result is true. QuickValue keeps the last
// non-null reply, so after three failed attempts it holds the third answer, or an earlier one if
// the third returned none.
bool TdmRemoteAccess::callAfterLogin(const remote::CallRoute& route, const QString& modulePath, const QString& method,
                                     const std::function<rpc::Record()>& params, rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    // One request id serves all attempts of this call; the parameters are filled per attempt
    // below.
    remote::RpcCall call{modulePath, method, {}, remote::newRequestId()};
    bool result = false;
    try {
        for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
            // Rebuilt for each attempt, so a retry carries the parameters as they stand at that
            // moment; ExecuteCall then adds the SessionKey to this fresh set.
            call.params = params();
            rpc::Value reply;
            bool retry = false;
            const bool answered = ExecuteCall(route, call, reply, retry);
            if (!reply.isNull())
                QuickValue = reply;
            // Trace: attempt 1 answers expired, the silent re-login succeeds and retry is true.
            // Attempt 2 returns a record with Result true, so result becomes true and retry false
            // ends the loop.
            result = answered && reply.isRecord() && reply.record().boolean(u"Result");
            if (!retry)
                break;
        }
    } catch (const std::exception& e) {
        // An exception from the builder, transport or policy ends all attempts with false;
        // QuickValue keeps whatever reply came before it.
        qCWarning(lcRemote) << method << "ended:" << e.what();
        result = false;
    }
    return result;
}

remote::RpcOutcome TdmRemoteAccess::callBeforeLogin(const QString& method, rpc::Record params)
{
    // Sent once, with no session key, no policy and no retry; the caller reads the outcome itself.
    return m_transport->execute(remote::RpcCall{remote::kSystemModule, method, std::move(params), remote::newRequestId()});
}

// ---- Re-logins -------------------------------------------------------------------------------------------------

std::optional<bool> TdmRemoteAccess::loginAgain(const Session& stored, rpc::Value& reply)
{
    try {
        // UserLoginOperate raises RemoteError for a blank argument before sending, so empty stored
        // credentials come back as nullopt rather than as a refusal.
        return UserLoginOperate(stored.CorpAccount, stored.UserAccount, stored.UserPw, reply);
    } catch (const remote::RemoteError&) {
        return std::nullopt;  // no stored credentials: nothing to log in with
    }
}

bool TdmRemoteAccess::SilentRelogin()
{
    const Session stored = session();
    rpc::Value reply;
    // Both nullopt (nothing stored) and a refusal count as failure here.
    if (loginAgain(stored, reply).value_or(false)) {
        applyLoginReply(reply.record(), stored.CorpAccount, stored.UserAccount, stored.UserPw);
        chat().ChatThreadRelogin();
        return true;
    }
    setUserLogin(false);
    // A refusal shows the server's message. Without a record (no answer, or nothing stored)
    // nothing is shown, and the caller goes on to the dialog.
    if (reply.isRecord())
        showPlain(reply.record().text(u"Message"));
    return false;
}

TdmRemoteAccess::ReloginResult TdmRemoteAccess::ReloginDialog()
{
    const Session stored = session();
    rpc::Value reply;
    const std::optional<bool> accepted = loginAgain(stored, reply);
    if (!accepted)
        return ReloginResult::Refused;
    // A record that is not accepted is the server refusing the credentials. No record means no
    // usable answer, which the dialog reports as a failed connection.
    if (!*accepted)
        return reply.isRecord() ? ReloginResult::Refused : ReloginResult::Failed;

    chat().ThreadLogin(stored.CorpAccount, stored.UserAccount, stored.UserPw);
    chat().ChatLogin(stored.CorpAccount, stored.UserAccount, stored.UserPw);
    applyLoginReply(reply.record(), stored.CorpAccount, stored.UserAccount, stored.UserPw);
    return ReloginResult::Accepted;
}

remote::ReloginAnswer TdmRemoteAccess::ReloginWithPassword(const QString& password)
{
    Session stored = session();
    // The typed password replaces the stored one only in this copy; the session keeps it only
    // after an accepted login, through applyLoginReply.
    stored.UserPw = password;
    rpc::Value reply;
    const std::optional<bool> accepted = loginAgain(stored, reply);
    if (!accepted)
        return {remote::ReloginResult::Refused, QStringLiteral("传入参数不能为空。")};
    if (!*accepted) {
        if (reply.isRecord())
            return {remote::ReloginResult::Refused, reply.record().text(u"Message")};
        return {remote::ReloginResult::Failed, QString()};
    }
    chat().ThreadLogin(stored.CorpAccount, stored.UserAccount, stored.UserPw);
    chat().ChatLogin(stored.CorpAccount, stored.UserAccount, stored.UserPw);
    applyLoginReply(reply.record(), stored.CorpAccount, stored.UserAccount, stored.UserPw);
    // Whoever changed the password may have changed the rights too; the guarded features follow the new ones.
    if (m_context.hasDatabase())
        m_context.database().GetCurrentUserRights();
    return {remote::ReloginResult::Accepted, QString()};
}

void TdmRemoteAccess::applyLoginReply(const rpc::Record& r, const QString& corpAccount, const QString& userAccount,
                                      const QString& password)
{
    // Checked before the lock is taken, so the hook never runs under m_sessionLock. Without a
    // hook, any non-empty name is dropped: a reply naming an input method leaves DefImeName empty.
    QString ime = r.text(u"DefImeName");
    if (!ime.isEmpty() && !(m_imeInstalled && m_imeInstalled(ime)))
        ime.clear();
    {
        // All fields are written in one locked block, so session() never returns a mix of the old
        // and the new login.
        QMutexLocker lock(&m_sessionLock);
        m_session.SessionKey = r.text(u"SessionKey");
        m_session.CorpAccount = corpAccount;
        m_session.UserAccount = userAccount;
        m_session.UserPw = password;
        m_session.CorpGUID = r.text(u"CorpGUID");
        m_session.CorpName = r.text(u"CorpName");
        m_session.CorpShortName = r.text(u"CorpShortName");
        m_session.UserGUID = r.text(u"UserGUID");
        m_session.UserName = r.text(u"UserName");
        m_session.UserShowName = r.text(u"UserShowName");
        m_session.DefImeName = ime;
    }
    // The flag is set only after the fields are in place, so a thread that sees the login as true
    // and then reads the key finds the new one.
    setUserLogin(true);
}

// ---- Reconnect -------------------------------------------------------------------------------------------------

void TdmRemoteAccess::Reconnect()
{
    recover(Recovery::ConnectionLost);
}

void TdmRemoteAccess::SessionEnded(remote::SessionEnd why)
{
    switch (why) {
    case remote::SessionEnd::TakenOver: recover(Recovery::TakenOver); return;
    case remote::SessionEnd::PasswordChanged: recover(Recovery::PasswordChanged); return;
    case remote::SessionEnd::Disabled: recover(Recovery::Disabled); return;
    }
}

void TdmRemoteAccess::recover(Recovery why)
{
    // Only the object's own thread shows dialogs. A worker thread blocks in the queued call until
    // the dialog there has closed, then returns.
    if (QThread::currentThread() != thread()) {
        // By name: a member pointer would travel in an object made on this thread and read on the main one, which
        // ThreadSanitizer cannot see ordered (the queue's lock is inside Qt).
        QMetaObject::invokeMethod(this, "recoverOnMainThread", Qt::BlockingQueuedConnection, Q_ARG(int, int(why)));
        return;
    }
    recoverOnMainThread(int(why));
}

void TdmRemoteAccess::recoverOnMainThread(int why)
{
    // The dialog runs a modal loop; a second failure (a timer's call, a worker thread's request) arrives inside
    // it. It must not open a second dialog: it waits here until the first one has closed.
    while (m_reconnectShowing) {
        QEventLoop wait;
        connect(this, &TdmRemoteAccess::reconnectFinished, &wait, &QEventLoop::quit);
        ++m_reconnectWaiters;
        wait.exec();
        --m_reconnectWaiters;
    }
    // Re-checked after any wait: a dialog that just succeeded, or a program that is ending, means
    // no new dialog.
    if (UserLogin() || m_programEnding || TerminateRequested())
        return;

    m_reconnectShowing = true;
    QPointer<QDialog> dialog;
    // why is the int passed by recover; it is converted back to Recovery to choose the dialog.
    if (Recovery(why) == Recovery::ConnectionLost) {
        dialog = new TFrmReconnect([this] { return ReloginDialog(); }, &chat(), m_context.services());
    } else {
        // TakenOver and Disabled map directly; any other value becomes PasswordChanged.
        const remote::SessionEnd end = Recovery(why) == Recovery::TakenOver ? remote::SessionEnd::TakenOver
                                       : Recovery(why) == Recovery::Disabled ? remote::SessionEnd::Disabled
                                                                             : remote::SessionEnd::PasswordChanged;
        if (end == remote::SessionEnd::TakenOver)
            showForcedOffline();
        const Session s = session();
        dialog = new TFrmSessionRelogin(
            end, s.CorpAccount, s.UserAccount, [this](const QString& password) { return ReloginWithPassword(password); },
            &chat(), m_context.services());
    }
    // Clearing m_reconnectShowing and emitting reconnectFinished here releases the event loops
    // waiting above, even before execDialog returns.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // The dialog is only left by an accepted re-login or by ending the program.
        if (result != QDialog::Accepted)
            m_programEnding = true;
        m_reconnectShowing = false;
        emit reconnectFinished();
    });
    // Blocks in the dialog's modal loop. Further failures reach recoverOnMainThread from inside it
    // and wait in the loop above.
    const int result = m_context.services().execDialog(dialog);
    if (m_reconnectShowing) {
        // Ended without its own buttons (the program is ending): let the waiters go all the same.
        if (result != QDialog::Accepted || !UserLogin())
            m_programEnding = true;
        m_reconnectShowing = false;
        emit reconnectFinished();
    }
    // The QPointer is null if the dialog was already destroyed, and deleting null does nothing.
    delete dialog;
}
