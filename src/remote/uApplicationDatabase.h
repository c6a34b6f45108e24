#pragma once
// TdmApplicationDatabase: what the client loads once per session and shares across forms (the own company, the
// user's rights and the rights check, the first-level districts and the own service area, the dashboard figures
// and the news with the server's date), and the store of remembered logins.
//
// Readers of these tables never fail: a missing column or row reads as an empty value (MemTable), a reply
// without a table counts as an empty one, and a failed load leaves the table as it was.

#include "remote/uConst.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct AppContext;
class LoginStore;
class MemTable;
class ParamText;
class SecretStore;

namespace remote {
class IRpcTransport;
class SideCall;
struct FailureNotice;
}

class TdmApplicationDatabase : public QObject {
    Q_OBJECT
public:
    explicit TdmApplicationDatabase(AppContext& context, QObject* parent = nullptr);
    ~TdmApplicationDatabase() override;

    // The text shown once when a load fails.
    static QString queryErrorText();

    // ---- Session tables (owned by the module) ---------------------------------------------------------------
    MemTable* const kbmtblDistrict2;  // DocEntry, name
    MemTable* const kbmtblCompany;    // Name, ShortName, DocNum, CorpKind, District2-4, ..., BlHisID
    MemTable* const kbmtblSelfArea;   // AreaID
    MemTable* const mtCustomRight;    // RightID, Enabled
    MemTable* const kbmtblValues;     // the dashboard figures
    MemTable* const kbmtblNews;       // Title, Content, StartDate, CreDate, StartDate2, EndDate2, AutoShowW

    QDateTime LastEnterDate;  // the user's previous entry date (GetMainUINews)
    QDateTime ServerDate;     // the server's date of the last news query

    // ---- Loads (one GetData each; false after showing queryErrorText()) ------------------------------------
    bool GetCompany();
    bool GetCurrentUserRights();
    bool GetDistrict2();
    bool GetSelfArea();
    bool GetMainUIValues();
    bool GetMainUINews();

    // The session's first load of the dashboard figures, started as soon as the login is accepted on a connection
    // of its own (remote::SideCall), so it goes on while the main window is made and the calls after the login
    // run. `mainUIValuesLoaded` comes when its answer is in kbmtblValues, or when it failed (the query error was
    // shown; the dashboard's refresh picture loads them again). Without a connection to make it does nothing:
    // the dashboard loads the figures itself, as after a login made without the login form.
    void startMainUIValues();
    enum class FirstValues { NotStarted, Loading, Loaded, Failed };
    // How a new connection to the session's server is made for such a load; none is made until one is set (the
    // program sets the HTTP one; a test its own).
    using ConnectionMaker = std::function<std::unique_ptr<remote::IRpcTransport>()>;
    void setConnectionMaker(ConnectionMaker maker) { m_connectionMaker = std::move(maker); }
    FirstValues firstValues() const { return m_firstValues; }
    // Ends a load still under way on its own thread (and waits for the thread): before the session goes.
    void stopLoads();

signals:
    void mainUIValuesLoaded(bool ok);

public:

    // The rights check of every guarded feature: the administrator account "keepr" (any letter case) holds every
    // right; otherwise a blank id is refused and the id must match a row's RightID exactly, whose Enabled counts.
    bool CheckOperateRights(const QString& RightsName) const;
    // The check of a feature the user asks for, before it is refused: whether any of the rights is held, by the
    // rights loaded or, when they hold none of them, by the user's rights on the server now (loaded again without a
    // word on failure). A right the administrator granted since the login counts at once, as the server counts it.
    bool CheckOperateRightsNow(const QStringList& RightsNames);

    // ---- Remembered logins ------------------------------------------------------------------------------------
    static QString VersionCode2App();
    // Throws remote::RemoteError("企业账户长度必须为10位，当前内容不符合。") unless the account has 10 characters.
    void LoadUserList(const QString& FCorpAccount);
    void GetUserPw(const QString& FUserAccount, QString& FPw, bool& FSaveState) const;
    // The list belongs to the logged-in company account (TdmRemoteAccess::CorpAccount), whatever is passed.
    void AddUser(const QString& FCorpAccount, const QString& FUserAccount, const QString& FUserPw, bool FSavePw);
    // Writes the list of TdmRemoteAccess::CorpAccount; -1 leaves the stored position alone.
    void SaveRegistry(int Lastindex);
    QDateTime GetRegistryEnterDate(const QDateTime& curdate);

    int& LastUserIndex();
    QString& LastCorpAccount();
    TLoginAccountList& LoginAccountList();

    // False when no secret store answers: "保存密码" keeps nothing, so the login form disables it and says why.
    bool canKeepPasswords() const;

    LoginStore& loginStore() { return *m_logins; }
    // Replaces the store of remembered logins (another settings file, another secret store) and runs its start
    // again. `secrets` may be null; it is kept alive with the store.
    void useLoginStore(const QString& filePath, std::unique_ptr<SecretStore> secrets);

private:
    void firstValuesCame();
    // The user's rights from the server into mtCustomRight; a failure is told as `notice` says.
    bool loadUserRights(const remote::FailureNotice& notice);

    // Calls `business` and fills `table` from the reply's first dataset; false after the query error was shown.
    bool loadFirstDataset(const QString& business, const ParamText& params, MemTable& table);
    QString sessionCorpAccount(const QString& fallback = {}) const;
    QString sessionUserAccount() const;
    QString sessionUserGuid() const;

    AppContext& m_context;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<LoginStore> m_logins;
    ConnectionMaker m_connectionMaker;
    FirstValues m_firstValues = FirstValues::NotStarted;
    std::unique_ptr<remote::SideCall> m_firstValuesCall;
};
