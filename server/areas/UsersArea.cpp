// The company's login users ("GetUserInfoKH"): list, add, edit, delete, password reset, the own password and
// input method, and the name checks. Users are managed by the company's administrator account or a holder of
// the user-management right, always within the caller's own company; the administrator account keeps its name,
// stays enabled, cannot be deleted, and only it may set its own password. Passwords are stored as salted hashes.

#include "platform/core/AccountRules.h"
#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/Passwords.h"
#include "server/ReplyTables.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::users;

using namespace server::fields;

const QString& kUsersRefused = domain::refusals::noRight;
const QString kUsersBadInput = u"传入参数不正确。"_s;
constexpr int kUsersNameMax = accounts::kMaxNameLength;
constexpr int kRemarkMax = 500;

// A staff table of the company administration, when that area is part of this server.
const QString kStaffTable = u"BCFL"_s;

bool hasStaffTable(CallContext& c)
{
    const TableDef* t = c.registry.table(kStaffTable);
    return t && t->column(u"DocEntry") && t->column(u"Name") && t->companyColumn == u"CorpID";
}

// A staff id must name a staff member of the caller's company, where this server keeps staff.
bool staffAcceptable(CallContext& c, const QString& staffId)
{
    if (staffId.isEmpty() || !hasStaffTable(c))
        return true;
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM BCFL WHERE DocEntry = ? AND CorpID = ?"_s, {staffId, c.session.corpGuid});
    return q.next();
}

QString staffNameOf(CallContext& c, const QString& staffId)
{
    if (staffId.isEmpty() || !hasStaffTable(c))
        return {};
    QSqlQuery q = exec(c.db, u"SELECT Name FROM BCFL WHERE DocEntry = ? AND CorpID = ?"_s, {staffId, c.session.corpGuid});
    return q.next() ? q.value(0).toString() : QString();
}

// A text bound as a value is never SQL NULL (which no comparison matches).
QString usersBound(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Another user of the company with this account name (any letter case); `except` is left out.
bool nameTaken(CallContext& c, const QString& name, const QString& except = {})
{
    QSqlQuery q = exec(c.db,
                       u"SELECT 1 FROM Users WHERE CorpGUID = ? AND LOWER(UserAccount) = LOWER(?) AND UserGUID <> ?"_s,
                       {c.session.corpGuid, usersBound(name.trimmed()), usersBound(except)});
    return q.next();
}

// The fields of an add or an edit, checked alike.
struct UserFields {
    QString name, showName, staffId, remark;
    bool enabled = true;
};
std::optional<UserFields> readUserFields(CallContext& c)
{
    UserFields f;
    f.name = c.params.value(u"Name").trimmed();
    f.showName = c.params.value(u"ShowName").trimmed();
    f.staffId = c.params.value(u"StaffID").trimmed();
    // A line break counts as one character, as in the client's remark field.
    f.remark = c.params.text(u"Remark").trimmed();
    const QString enabled = c.params.value(u"Enabled");
    if (accounts::checkAccountName(f.name) != accounts::NameVerdict::Ok || f.showName.isEmpty() ||
        f.showName.size() > kUsersNameMax || f.remark.size() > kRemarkMax || (enabled != u"0" && enabled != u"1"))
        return std::nullopt;
    f.enabled = enabled == u"1";
    return f;
}

// ---- Handlers -----------------------------------------------------------------------------------------------------

rpc::Record addUser(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    const std::optional<UserFields> f = readUserFields(c);
    const QString password = c.params.value(u"Password");
    if (!guid::isGuidText(id) || !f || !accounts::isPasswordAcceptable(password) || !staffAcceptable(c, f->staffId))
        return failReply(kUsersBadInput);
    if (rights::isAdministratorAccount(f->name))
        return failReply(u"用户名不能为“keepr”"_s);
    // Whether a name is free is told by rows that are not there: the saves of the company's users wait here.
    WriteTransaction t(c.db);
    lockName(c.db, accountNamesLock(c.session.corpGuid));
    if (nameTaken(c, f->name))
        return failReply(u"名称不能重复，请重新输入！"_s);
    QSqlQuery exists = exec(c.db, u"SELECT 1 FROM Users WHERE UserGUID = ?"_s, {id});
    if (exists.next())
        return failReply(kUsersBadInput);
    exists.finish();
    const QString staffName = staffNameOf(c, f->staffId);
    exec(c.db,
         u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, UserShowName, DefImeName, "
         u"Enabled, Credate) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?)"_s,
         {id, c.session.corpGuid, f->name, hashPassword(password, c.options.passwordIterations),
          staffName.isEmpty() ? f->showName : staffName, f->showName, f->enabled ? 1 : 0, nowText()});
    exec(c.db, u"INSERT INTO UserDetails (UserGUID, CorpGUID, DocNum, StaffID, Remark) VALUES (?, ?, ?, ?, ?)"_s,
         {id, c.session.corpGuid, nextUserDocNum(c.db, c.session.corpGuid), f->staffId, f->remark});
    t.commit();
    return okReply();
}

rpc::Record editUser(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    WriteTransaction t(c.db);
    lockName(c.db, accountNamesLock(c.session.corpGuid));
    const QString stored = accountOf(c, id, true);
    const std::optional<UserFields> f = readUserFields(c);
    if (stored.isEmpty() || !f || !staffAcceptable(c, f->staffId))
        return failReply(kUsersBadInput);
    // The administrator account keeps its name and stays enabled; no other account may take its name.
    if (rights::isAdministratorAccount(stored) && (!rights::isAdministratorAccount(f->name) || !f->enabled))
        return failReply(kUsersRefused);
    if (!rights::isAdministratorAccount(stored) && rights::isAdministratorAccount(f->name))
        return failReply(u"用户名不能为“keepr”"_s);
    if (nameTaken(c, f->name, id))
        return failReply(u"名称不能重复，请重新输入！"_s);
    exec(c.db, u"UPDATE Users SET UserAccount = ?, UserShowName = ?, Enabled = ? WHERE UserGUID = ? AND CorpGUID = ?"_s,
         {rights::isAdministratorAccount(stored) ? stored : f->name, f->showName, f->enabled ? 1 : 0, id, c.session.corpGuid});
    QSqlQuery has = exec(c.db, u"SELECT 1 FROM UserDetails WHERE UserGUID = ?"_s, {id});
    if (has.next())
        exec(c.db, u"UPDATE UserDetails SET StaffID = ?, Remark = ? WHERE UserGUID = ? AND CorpGUID = ?"_s,
             {f->staffId, f->remark, id, c.session.corpGuid});
    else
        exec(c.db, u"INSERT INTO UserDetails (UserGUID, CorpGUID, DocNum, StaffID, Remark) VALUES (?, ?, ?, ?, ?)"_s,
             {id, c.session.corpGuid, nextUserDocNum(c.db, c.session.corpGuid), f->staffId, f->remark});
    // A disabled user's sessions end now, not when they time out, and their clients are told why.
    if (!f->enabled)
        endSessionsOf(c.db, id, {}, SessionEnd::Disabled);
    t.commit();
    return okReply();
}

rpc::Record listCompanyUsers(CallContext& c)
{
    // The company is the caller's own, whatever "CorpGUID=" says. The staff name comes from the staff table
    // where this server keeps one, else it is the name the user was created with.
    const QString staffName =
        hasStaffTable(c) ? u"NULLIF((SELECT s.Name FROM BCFL s WHERE s.DocEntry = d.StaffID AND s.CorpID = u.CorpGUID), '')"_s
                         : u"NULL"_s;
    QSqlQuery q = exec(c.db,
                       u"SELECT u.UserGUID AS DocEntry, COALESCE(d.DocNum, '') AS DocNum, u.UserAccount AS Name, "
                       u"u.UserShowName AS ShowName, COALESCE("_s + staffName + u", u.UserName, '') AS StaffName, "
                       u"COALESCE(d.StaffID, '') AS StaffID, u.Enabled, COALESCE(d.Remark, '') AS Remark, u.Credate "
                       u"FROM Users u LEFT JOIN UserDetails d ON d.UserGUID = u.UserGUID WHERE u.CorpGUID = ? "
                       u"ORDER BY u.Credate, u.UserAccount"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, u"Users",
                                   {{u"DocEntry"_s, G, 36},
                                    {u"DocNum"_s, S, 20},
                                    {u"Name"_s, S, 50},
                                    {u"ShowName"_s, S, 50},
                                    {u"StaffName"_s, S, 50},
                                    {u"StaffID"_s, S, 36},
                                    {u"Enabled"_s, FieldType::Boolean, 0},
                                    {u"Remark"_s, FieldType::Memo, 0},
                                    {u"Credate"_s, FieldType::DateTime, 0}})});
}

rpc::Record deleteUser(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    // The user's row is locked before the rows that hang on it, in the order a save of the user's rights takes
    // them: a save of its rights waits and finds no user, or was first and its rights go with the user.
    WriteTransaction t(c.db);
    const QString stored = accountOf(c, id, true);
    if (stored.isEmpty())
        return failReply(kUsersBadInput);
    if (rights::isAdministratorAccount(stored))
        return failReply(u"不能删除管理员帐号！"_s);
    exec(c.db, u"DELETE FROM UserRights WHERE UserGUID = ? AND CorpGUID = ?"_s, {id, c.session.corpGuid});
    exec(c.db, u"DELETE FROM UserDetails WHERE UserGUID = ? AND CorpGUID = ?"_s, {id, c.session.corpGuid});
    exec(c.db, u"DELETE FROM Users WHERE UserGUID = ? AND CorpGUID = ?"_s, {id, c.session.corpGuid});
    endSessionsOf(c.db, id);
    t.commit();
    return okReply();
}

// The own password needs the current one; another user's is reset by a user manager, and nobody but the
// administrator account itself sets that account's password.
rpc::Record setPassword(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    const QString password = c.params.value(u"Password");
    if (!accounts::isPasswordAcceptable(password))
        return failReply(kUsersBadInput);
    if (id == c.session.userGuid) {
        // The old password is checked under the login's throttle: this check must not be a way around its lockout.
        const QString account = LoginThrottle::accountKey(c.session.corpAccount, c.session.userAccount);
        if (c.throttle && c.throttle->isLocked(account))
            return failReply(u"登录失败次数过多，请稍后再试。"_s);
        QSqlQuery q = exec(c.db, u"SELECT PasswordHash FROM Users WHERE UserGUID = ? AND CorpGUID = ?"_s,
                           {id, c.session.corpGuid});
        const QString stored = q.next() ? q.value(0).toString() : QString();
        q.finish();
        if (stored.isEmpty() || !c.params.has(u"OldPassword") || !verifyPassword(c.params.value(u"OldPassword"), stored)) {
            if (c.throttle)
                c.throttle->failed(account);
            return failReply(u"原密码输入错误。"_s);
        }
        if (c.throttle)
            c.throttle->succeeded(account);
    } else {
        if (!holdsRightNow(c, rights::userManage))
            return failReply(kUsersRefused);
        const QString stored = accountOf(c, id);
        if (stored.isEmpty())
            return failReply(kUsersBadInput);
        if (rights::isAdministratorAccount(stored))
            return failReply(kUsersRefused);
    }
    WriteTransaction t(c.db);
    exec(c.db, u"UPDATE Users SET PasswordHash = ? WHERE UserGUID = ? AND CorpGUID = ?"_s,
         {hashPassword(password, c.options.passwordIterations), id, c.session.corpGuid});
    // Whoever held the old password is logged out at once; the caller changing the own password stays.
    endSessionsOf(c.db, id, c.session.key, SessionEnd::PasswordChanged);
    t.commit();
    return okReply();
}

rpc::Record setInputMethod(CallContext& c)
{
    const QString name = c.params.value(u"DefImeName").trimmed();
    if (name.size() > 100)
        return failReply(kUsersBadInput);
    WriteTransaction t(c.db);
    exec(c.db, u"UPDATE Users SET DefImeName = ? WHERE UserGUID = ? AND CorpGUID = ?"_s,
         {name, c.session.userGuid, c.session.corpGuid});
    t.commit();
    return okReply();
}

rpc::Record nameCheck(CallContext& c, bool edited)
{
    const QString except = edited ? c.params.value(u"DocEntry").trimmed() : QString();
    QSqlQuery q = exec(c.db,
                       u"SELECT UserGUID AS DocEntry FROM Users WHERE CorpGUID = ? AND LOWER(UserAccount) = LOWER(?) "
                       u"AND UserGUID <> ?"_s,
                       {c.session.corpGuid, usersBound(c.params.value(u"Name").trimmed()), usersBound(except)});
    return okReply({tableFromQuery(q, c.registry, u"Users", {{u"DocEntry"_s, G, 36}})});
}

}  // namespace

void registerUsersArea(Registry& r)
{
    r.addTable({u"UserDetails"_s,
                {{u"UserGUID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"DocNum"_s, S, 20},
                 {u"StaffID"_s, S, 36},
                 {u"Remark"_s, FieldType::Memo, 0}},
                u"UserGUID"_s,
                u"CorpGUID"_s,
                {}});
    const QString business = u"GetUserInfoKH"_s;
    r.addBusiness(business, 1, &addUser, rights::userManage);
    r.addBusiness(business, 2, &editUser, rights::userManage);
    r.addBusiness(business, 3, &listCompanyUsers, rights::userManage);
    r.addBusiness(business, 5, &deleteUser, rights::userManage);
    r.addBusiness(business, 6, &setPassword);
    r.addBusiness(business, 8, &setInputMethod);
    r.addBusiness(business, 9, [](CallContext& c) { return nameCheck(c, false); }, rights::userManage);
    r.addBusiness(business, 10, [](CallContext& c) { return nameCheck(c, true); }, rights::userManage);
}

}  // namespace server
