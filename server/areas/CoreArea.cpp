// The platform's own tables: companies, login users and their rights, uploaded files, submitted texts and the
// VIN decode table; with the demo company.

#include "platform/core/RightIds.h"
#include "server/Passwords.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/DemoIds.h"

namespace server {

namespace {

using namespace Qt::StringLiterals;

void seedDemo(QSqlDatabase& db, const ServerOptions& o)
{
    struct Corp {
        const QString& guid;
        const char16_t* account;
        const char16_t* name;
        const char16_t* shortName;
    };
    const Corp corps[] = {
        {demo::kWorkshop, u"3100000001", u"青枫示范汽车维修有限公司", u"青枫示范汽修"},
        {demo::kDealer, u"3100000002", u"澄湖汽配商行", u"澄湖汽配"},
        // The platform itself: the counterpart of the service chats, of the reminders and of the enquiries. Not
        // under the account the client keeps for the platform (it refuses that one at login), so that its staff
        // can log in with this client.
        {demo::kPlatform, u"3100000000", u"澄岚商联网络科技有限公司", u"澄岚平台"},
    };
    for (const Corp& c : corps)
        exec(db, u"INSERT INTO Corps (CorpGUID, CorpAccount, CorpName, CorpShortName, Enabled, Credate) "
                 u"VALUES (?, ?, ?, ?, 1, ?) ON CONFLICT DO NOTHING"_s,
             {c.guid, QString::fromUtf16(c.account), QString::fromUtf16(c.name),
              QString::fromUtf16(c.shortName), nowText()});

    // Demo passwords follow the program's password rule and hold only letters and digits, so a demo user can type
    // them again in every password field (the fields take nothing else). `retiredPassword` is the one an older
    // demo database was seeded with: a user who still has it gets the current one; a changed password stays.
    // UserName is the staff member's name, which the rights administration lists under "员工姓名".
    struct User {
        const QString& guid;
        const QString& corp;
        const char16_t* account;
        const char16_t* password;
        const char16_t* retiredPassword;
        const char16_t* name;
        const char16_t* showName;
    };
    const User users[] = {
        {demo::kWorkshopKeepr, corps[0].guid, u"keepr", u"Keepr2026", u"Demo#Keepr1", u"陈志明",
         u"管理员"},
        {demo::kLihua, corps[0].guid, u"lihua", u"Lihua2026", u"Demo#Lihua1", u"李华",
         u"李华"},
        {demo::kDealerKeepr, corps[1].guid, u"keepr", u"Chenghu2026", u"Demo#Keepr2", u"周澄",
         u"管理员"},
        // The platform's service user, the one a service chat goes to when no staff member is named for it; a
        // person answers the service chats and reads the reminders under it.
        {demo::kServiceUser, corps[2].guid, u"kefu", u"Kefu2026", u"", u"林晓", u"平台客服"},
    };
    for (const User& u : users) {
        const QString& guid = u.guid;
        const QString account = QString::fromUtf16(u.account);
        const QString password = QString::fromUtf16(u.password);
        exec(db, u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, "
                 u"UserShowName, DefImeName, Enabled, Credate) VALUES (?, ?, ?, ?, ?, ?, '', 1, ?) ON CONFLICT DO NOTHING"_s,
             {guid, u.corp, account, hashPassword(password, o.passwordIterations),
              QString::fromUtf16(u.name), QString::fromUtf16(u.showName), nowText()});
        QSqlQuery stored = exec(db, u"SELECT PasswordHash FROM Users WHERE UserGUID = ?"_s, {guid});
        if (stored.next() && *u.retiredPassword
            && verifyPassword(QString::fromUtf16(u.retiredPassword), stored.value(0).toString()))
            exec(db, u"UPDATE Users SET PasswordHash = ? WHERE UserGUID = ?"_s,
                 {hashPassword(password, o.passwordIterations), guid});
        exec(db, u"UPDATE Users SET UserName = ? WHERE UserGUID = ? AND UserName = ?"_s,
             {QString::fromUtf16(u.name), guid, account});
    }
    // The normal user may enquire and buy, but not administer.
    for (const QString& right : {rights::enquiryPrices, rights::purchase, rights::delivery, rights::vehicles})
        exec(db, u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) "
                 u"VALUES (?, ?, ?, ?, 1) ON CONFLICT DO NOTHING"_s,
             {fixedGuid(u"UserRights/" + users[1].guid + u'/' + right),
              corps[0].guid, users[1].guid, right});

    struct Vin {
        const char16_t* vin;
        const char16_t* models;
        const char16_t* maker;
    };
    const Vin vins[] = {
        {u"LSVAM4187C2184750", u"LY0100001", u"申城澄驰"},
        {u"LFV2A21K8E3052817", u"LY0200001;LY0200002", u"北岭青驰"},
        {u"LGBH52E05DY123456", u"LY0300001;LY0300002;LY0300003", u"江汉星途"},
        {u"WDDGF4HB8CA612345", u"LY0400001", u"燕京岚驰"},
    };
    for (const Vin& v : vins)
        exec(db, u"INSERT INTO VINDecode (VIN, ModelIDs, Maker) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {QString::fromUtf16(v.vin), QString::fromUtf16(v.models), QString::fromUtf16(v.maker)});
}

} // namespace

void registerCoreArea(Registry& r)
{
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    r.addTable({u"Corps"_s,
                {{u"CorpGUID"_s, G, 36},
                 {u"CorpAccount"_s, S, 10},
                 {u"CorpName"_s, S, 100},
                 {u"CorpShortName"_s, S, 50},
                 {u"Enabled"_s, FieldType::Boolean, 0},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"CorpGUID"_s,
                {},
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_Corps_Account ON Corps (CorpAccount)"_s}});
    r.addTable({u"Users"_s,
                {{u"UserGUID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserAccount"_s, S, 30},
                 {u"PasswordHash"_s, S, 200},
                 {u"UserName"_s, S, 50},
                 {u"UserShowName"_s, S, 50},
                 {u"DefImeName"_s, S, 100},
                 {u"Enabled"_s, FieldType::Boolean, 0},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"UserGUID"_s,
                u"CorpGUID"_s,
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_Users_Account ON Users (CorpGUID, LOWER(UserAccount))"_s}});
    r.addTable({u"UserRights"_s,
                {{u"RowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"RightID"_s, G, 36},
                 {u"Enabled"_s, FieldType::Boolean, 0}},
                u"RowID"_s,
                u"CorpGUID"_s,
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_UserRights ON UserRights (UserGUID, RightID)"_s}});
    r.addTable({u"Files"_s,
                {{u"FileID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"KindID"_s, S, 50},
                 {u"Title"_s, S, 200},
                 {u"FileName"_s, S, 200},
                 {u"PostContent"_s, FieldType::Memo, 0},
                 {u"FileSize"_s, FieldType::LargeInt, 0},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"FileID"_s,
                u"CorpGUID"_s,
                {}});
    r.addTable({u"VINDecode"_s,
                {{u"VIN"_s, S, 17}, {u"ModelIDs"_s, FieldType::Memo, 0}, {u"Maker"_s, S, 50}},
                u"VIN"_s,
                {},
                {}});
    r.addDemoSeed(&seedDemo);
}

} // namespace server
