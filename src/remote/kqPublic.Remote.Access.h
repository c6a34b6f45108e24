#pragma once
// TdmRemoteAccess: the single session object through which every server call of the business forms goes. It
// holds the session key and the logged-in user and company, runs every call made after login through one
// executor (session key added, at most three sends, the server's "E0001"/"E9999"/"E0002" answers and a lost
// connection handed to the caller's policy) and offers the remote functions themselves. The main session's own
// policy is the default: a silent re-login, then the reconnect dialog; for a session the server ended (logged in
// elsewhere, password changed) the reason and a login with the password, after which the interrupted call goes on.
// The chat's connections send the same calls over their own route (connection and policy, see CallPolicy.h).
//
// The session fields are read by the chat worker threads: `UserLogin` is atomic and the texts are handed out
// as copies taken under a lock. The calls over a route of a worker thread run on that thread and touch nothing
// else of this object; everything else (the main session's calls, the dialog) runs on the main thread. A worker
// thread that needs the reconnect dialog calls `Reconnect`, which hands itself over to the main thread.
//
// Calls wait for their answer in a local event loop, so the window stays live: a timer or a click may start
// another call meanwhile, and the form that made a call may be closed before it returns. Callers guard their
// form with QPointer after every call.

#include "platform/core/RpcValue.h"
#include "remote/CallPolicy.h"
#include "remote/ConnectivityProbe.h"
#include "remote/RemoteError.h"
#include "remote/Relogin.h"
#include "remote/RemoteSettings.h"
#include "remote/RpcTransport.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class IChatFacade;
class MemTable;
class ParamText;

class TdmRemoteAccess : public QObject {
    Q_OBJECT
public:
    // At most this many sends of one call made after login.
    static constexpr int kMaxAttempts = 3;
    // Largest file accepted for an upload: 5 MiB (exactly 5 MiB passes).
    static constexpr qint64 kMaxUploadBytes = 5 * 1024 * 1024;

    // The real HTTP transport and connection probe, from the program's settings.
    explicit TdmRemoteAccess(AppContext& context, QObject* parent = nullptr);
    // With a transport and probe of the caller's choosing (tests script the server's answers this way).
    TdmRemoteAccess(AppContext& context, std::unique_ptr<remote::IRpcTransport> transport,
                    std::unique_ptr<remote::IConnectivityProbe> probe, remote::RemoteSettings settings,
                    QObject* parent = nullptr);
    ~TdmRemoteAccess() override;

    // ---- Session (any thread) ------------------------------------------------------------------------------
    struct Session {
        QString SessionKey;
        QString UserGUID;
        QString UserAccount;
        QString UserPw;  // kept for the re-logins; never logged, never shown
        QString UserName;
        QString UserShowName;
        QString CorpGUID;
        QString CorpAccount;
        QString CorpName;
        QString CorpShortName;
        QString DefImeName;
    };
    // A consistent copy of all session fields.
    Session session() const;

    bool UserLogin() const { return m_userLogin.load(); }
    void setUserLogin(bool value) { m_userLogin.store(value); }
    QString SessionKey() const;
    QString UserGUID() const;
    QString UserAccount() const;
    QString UserPw() const;
    QString UserName() const;
    QString UserShowName() const;
    QString CorpGUID() const;
    QString CorpAccount() const;
    QString CorpName() const;
    QString CorpShortName() const;
    QString DefImeName() const;
    // The login form sets the company account before it rewrites the remembered logins.
    void setCorpAccount(const QString& account);
    // The own password after the server accepted a change, so the re-logins use the new one.
    void setUserPw(const QString& password);
    // The default input method after the user saved a new choice.
    void setDefImeName(const QString& name);

    const remote::RemoteSettings& settings() const { return m_settings; }

    // ---- Calls made before login (one attempt, no session key; module "/$System") -----------------------------
    // "Login" with the typed credentials. On success the session is set up; a refusal or an error answer is shown
    // in a plain box, a lost connection as "当前未能成功连接到青枫鹿平台，请检查网络或稍后再试。".
    // Raises RemoteError("传入参数不能为空。") for a blank argument, before anything is sent.
    bool UserLoginOperate(const QString& MyCorpAccount, const QString& MyUserAccount, const QString& MyUserPw);
    // The same call for the re-logins: nothing is shown and no session field changes; the reply (if any) is
    // handed back. True only for a record with Result True.
    bool UserLoginOperate(const QString& MyCorpAccount, const QString& MyUserAccount, const QString& MyUserPw,
                          rpc::Value& QuickValue);
    // The login of another connection of this session, over its route: "binding"="1" first, so the server shares
    // the main session with it instead of displacing it. Sent once; nothing is shown and no session field changes.
    // True only for a record with Result True.
    bool BindingLogin(const remote::CallRoute& route, const QString& MyCorpAccount, const QString& MyUserAccount,
                      const QString& MyUserPw, rpc::Value& QuickValue);
    // "Logout" with the session key, once, when the user leaves the program: the server ends the session at once
    // instead of keeping it until it runs out. The session counts as logged out here whatever the answer; nothing is
    // shown, and a server that does not answer within a few seconds does not hold the program's end.
    void Logout();
    // "CheckUpdate": copies Version, Credate and Info; the result is the reply's Result. An error answer or a lost
    // connection runs the service-status check (see setServiceStatusCheck) and gives false.
    bool CheckVersion(double& Version, QDateTime& CreateDate, QString& UpdateInfo);
    // "SubmitText". True as soon as an answer came (the caller reads Result/Message). A lost connection raises
    // RemoteError("连接服务器失败，请检查网络环境是否正常。").
    bool DirectPostContent(const QString& ParamName, const QString& ParamTypeID, const QString& ParamContent,
                           rpc::Value& QuickValue);
    // "Upload" with the application key, for the company registration. Same answer rules as DirectPostContent.
    bool DirectUpdateFile(const QString& ParamKind, const QString& ParamTitle, const QString& ParamFullName,
                          const QString& ParamContent, rpc::Value& QuickValue);

    // ---- Calls made after login (session key, at most 3 attempts; True only for a record with Result True) ----
    // The main session's own connection and policy, the route of every call below that names none.
    remote::CallRoute ownRoute();
    // One text parameter per name of ParamName (split at ";"), paired by position with ParamValue; as a rule
    // "BusinessName;Params".
    bool GetData(const QString& ParamName, const QStringList& ParamValue, rpc::Value& QuickValue);
    bool GetData(const remote::CallRoute& route, const QString& ParamName, const QStringList& ParamValue,
                 rpc::Value& QuickValue);
    // GetData("BusinessName;Params") with "ResultDataset=0" set in the caller's list; only Result counts.
    // Failures inside are not passed on (false); a blank business raises RemoteError.
    bool UpdateTable(ParamText& ParamPax, const QString& ParamBusiness);
    // "UpdateData" with one change log per table: TableName{i}, KeyField{i}, Delta{i}, then UpdateCount.
    bool UpdateData(const QString& ParamTable, const QString& ParamKeyField, const QList<rpc::Value>& ParamValue,
                    rpc::Value& QuickValue);
    // The same with the tables' own pending changes. They stay pending until the server accepted them, so a
    // failed save sends them again; edits made while the call waited stay pending too. A null table is a nil
    // change log.
    bool UpdateData(const QString& ParamTable, const QString& ParamKeyField, const QList<MemTable*>& ParamTables,
                    rpc::Value& QuickValue);
    bool UpdateFile(const QString& ParamKind, const QString& ParamTitle, const QString& ParamFullName,
                    const QString& ParamContent, rpc::Value& QuickValue);
    bool UpdateFile(const remote::CallRoute& route, const QString& ParamKind, const QString& ParamTitle,
                    const QString& ParamFullName, const QString& ParamContent, rpc::Value& QuickValue);
    bool DownloadFile(const QString& ParamFileGUID, rpc::Value& QuickValue);
    bool DownloadFile(const remote::CallRoute& route, const QString& ParamFileGUID, rpc::Value& QuickValue);
    bool VINSearch(const QString& ParamVINCode, rpc::Value& QuickValue);
    // No form calls it and the server refuses it; kept for completeness of the remote functions.
    bool UpdateBlob(const QString& ParamTable, const QString& ParamKeyFieldName, const QString& ParamKeyFieldValue,
                    const QString& ParamUpdateField, const std::optional<QByteArray>& ParamBlob,
                    const QString& ParamText, rpc::Value& QuickValue);
    // No form calls it and the server refuses it.
    bool SendSMS(const QString& ParamMobile, const QString& ParamContent, rpc::Value& ReturnValue);

    // ---- Lost connection, ended session ----------------------------------------------------------------------
    // Shows the reconnect dialog unless the session is valid again. Only one dialog (this one or the re-login
    // below) is ever open: a caller that comes while it is shown waits until it has closed and then looks at
    // UserLogin again. From another thread the call is handed to the main thread and waits for it there.
    void Reconnect();
    // The server ended the session: unless it is valid again, tells the user why (for a login elsewhere the
    // forced-offline notice "下线通知" first) and asks for the password of the same account, or the end of the
    // program. The same single dialog and hand-over as Reconnect.
    void SessionEnded(remote::SessionEnd why);
    bool reconnectShowing() const { return m_reconnectShowing; }
    int reconnectWaiters() const { return m_reconnectWaiters; }

    // The re-login of the reconnect dialog with the stored credentials: the chat's connections are logged in and
    // the session fields taken from the reply on success.
    using ReloginResult = remote::ReloginResult;
    ReloginResult ReloginDialog();
    // The re-login after an ended session, with the stored accounts and the password the user typed: on success
    // as ReloginDialog, with the new password kept for later re-logins and the user's rights read again (they may
    // have changed with the password). A refusal carries the server's message.
    remote::ReloginAnswer ReloginWithPassword(const QString& password);

    // The notice that the account was logged in elsewhere ("下线通知").
    void showForcedOffline();

    // ---- Hooks ------------------------------------------------------------------------------------------------
    // Whether an input method of that name is installed (the login clears DefImeName otherwise). Default: none is.
    void setInputMethodCheck(std::function<bool(const QString&)> check) { m_imeInstalled = std::move(check); }
    // Run when the version check failed (the service status file is examined there).
    void setServiceStatusCheck(std::function<void()> check) { m_serviceStatusCheck = std::move(check); }
    // In a development run the texts of unexpected error answers are shown (default: ORVANE_DEBUG=1 in the
    // environment, the program's debug switch).
    void setDebugRun(bool on) { m_debugRun = on; }

signals:
    // The reconnect dialog was closed (re-login accepted, or the program is ending).
    void reconnectFinished();

private:
    class OwnPolicy;

    // The executor of calls made after login: one send over the route, the answer read under its policy.
    bool ExecuteCall(const remote::CallRoute& route, remote::RpcCall& call, rpc::Value& reply, bool& retry);
    bool SilentRelogin();
    // Reconnect and SessionEnded on the main thread: what went wrong, as an int for the hand-over by name.
    enum class Recovery { ConnectionLost, TakenOver, PasswordChanged, Disabled };
    void recover(Recovery why);
    Q_INVOKABLE void recoverOnMainThread(int why);
    // The attempt loop: builds the parameters afresh for every attempt, at most kMaxAttempts sends.
    bool callAfterLogin(const remote::CallRoute& route, const QString& modulePath, const QString& method,
                        const std::function<rpc::Record()>& params, rpc::Value& QuickValue);
    remote::RpcOutcome callBeforeLogin(const QString& method, rpc::Record params);
    // Takes the session from an accepted login's reply (the one place for the login and both re-logins) and marks
    // the user logged in. A default input method that is not installed here is dropped.
    // Logs the stored credentials in again: whether the server accepted them, nullopt when none are stored.
    std::optional<bool> loginAgain(const Session& stored, rpc::Value& reply);
    void applyLoginReply(const rpc::Record& reply, const QString& corpAccount, const QString& userAccount,
                         const QString& password);
    void showPlain(const QString& text);
    IChatFacade& chat() const;

    AppContext& m_context;
    remote::RemoteSettings m_settings;
    std::unique_ptr<remote::IRpcTransport> m_transport;
    std::unique_ptr<remote::IConnectivityProbe> m_probe;
    std::unique_ptr<OwnPolicy> m_ownPolicy;

    mutable QMutex m_sessionLock;
    Session m_session;
    std::atomic<bool> m_userLogin{false};

    bool m_reconnectShowing = false;
    int m_reconnectWaiters = 0;
    bool m_programEnding = false;  // the reconnect dialog was left without a re-login
    bool m_debugRun = false;

    std::function<bool(const QString&)> m_imeInstalled;
    std::function<void()> m_serviceStatusCheck;
};
