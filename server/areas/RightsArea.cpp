// The rights administration ("GetRightKH"): the company's users, the catalogue of right groups and rights with
// what one user holds, and the save of a user's rights. Behind the same right as the client's entry (return
// management, which also guards the rights administration), checked at every call; users and their rights are
// always the caller's company's. Only rights of the client's rights root are stored; other ids are ignored.
//
// A save gives another user only rights the saving user holds (the administrator account holds them all): the
// form sends every right the user is to hold, so a right the user holds already is kept whoever saves, and one
// more is refused unless the saver holds it. Nobody saves their own rights, so a holder of the right to manage
// rights cannot raise them.

#include "server/ReplyTables.h"
#include "server/Registry.h"
#include "server/RightCheck.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::users;

using namespace server::fields;

const QString kBadInput = u"传入参数不正确。"_s;
const QString kOwnRights = u"不能修改自己的权限！"_s;
const QString kRightNotHeld = u"不能授予自己没有的权限："_s;
const QString kRootGroup = u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA"_s;
const QString kTopParent = u"103B6F2D-BC60-4CDD-93C5-01A73340CBC1"_s;

// The catalogue is reference data every server needs; it is written by a migration step, not by the demo seed.
QStringList catalogueSql()
{
    struct Group {
        const char16_t* id;
        const char16_t* name;
        const char16_t* parent;
        int order;
    };
    const Group groups[] = {
        {u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", u"青枫鹿客户端", u"103B6F2D-BC60-4CDD-93C5-01A73340CBC1", 1},
        {u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D01", u"询价管理", u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", 2},
        {u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D02", u"采购管理", u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", 3},
        {u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D03", u"售后管理", u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", 4},
        {u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D04", u"财务管理", u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", 5},
        {u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D05", u"车辆管理", u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", 6},
        {u"4C0E2B71-93A5-4D8F-8B16-2F7A0C5E9D06", u"企业管理", u"61786C95-6AEC-4286-A9FB-75D2B12F9EBA", 7},
    };
    struct Right {
        const QString& id;
        const char16_t* name;
        int group;  // index into groups
    };
    const Right list[] = {
        {rights::priceManage, u"价格管理", 1},      {rights::enquiryPrices, u"查看询价报价", 1},
        {rights::purchase, u"采购订单与购物车", 2},  {rights::delivery, u"发货单与收货", 2},
        {rights::cancelApply, u"取消采购申请", 3},   {rights::returnApply, u"退货申请", 3},
        {rights::returnManage, u"退货管理与权限管理", 3},
        {rights::payment, u"充值支付与付款记录", 4}, {rights::accountBook, u"企业账目", 4},
        {rights::withdrawal, u"提现申请", 4},        {rights::vehicles, u"车辆信息管理", 5},
        {rights::ownerCompany, u"车辆单位管理", 5},  {rights::departStaff, u"部门与员工", 6},
        {rights::userManage, u"登录用户管理", 6},    {rights::companyInfo, u"企业信息与开票信息", 6},
        {rights::bankAddress, u"银行账户与收货地址", 6},
    };
    // Literal texts of the program itself, quoted for SQL; no outside value is ever part of these statements.
    const auto q = [](const QString& s) -> QString { return u"'"_s + QString(s).replace(u"'"_s, u"''"_s) + u"'"_s; };
    QStringList sql;
    for (const Group& g : groups)
        sql << u"INSERT INTO RightGroups (DocEntry, Name, ParentID, SortOrder) VALUES (%1, %2, %3, %4) ON CONFLICT DO NOTHING"_s.arg(
                   q(QString::fromUtf16(g.id)), q(QString::fromUtf16(g.name)), q(QString::fromUtf16(g.parent)),
                   QString::number(g.order));
    int order = 0;
    for (const Right& r : list)
        sql << u"INSERT INTO RightDefs (DocEntry, Name, DaGupID, SortOrder) VALUES (%1, %2, %3, %4) ON CONFLICT DO NOTHING"_s.arg(
                   q(r.id), q(QString::fromUtf16(r.name)), q(QString::fromUtf16(groups[r.group].id)),
                   QString::number(++order));
    return sql;
}

// The right ids whose group chain reaches the rights root.
QSet<QString> rootRights(QSqlDatabase db)
{
    QHash<QString, QString> parentOf;
    QSqlQuery g = exec(db, u"SELECT DocEntry, ParentID FROM RightGroups"_s);
    while (g.next())
        parentOf.insert(g.value(0).toString(), g.value(1).toString());
    QSet<QString> out;
    QSqlQuery r = exec(db, u"SELECT DocEntry, DaGupID FROM RightDefs"_s);
    while (r.next()) {
        QString group = r.value(1).toString();
        QSet<QString> seen;
        while (!group.isEmpty() && group != kRootGroup && !seen.contains(group) && parentOf.contains(group)) {
            seen.insert(group);
            group = parentOf.value(group);
        }
        if (group == kRootGroup)
            out.insert(r.value(0).toString());
    }
    return out;
}

rpc::Record listUsers(CallContext& c)
{
    // The administrator account holds every right whatever is stored, so it is not offered.
    QSqlQuery q = exec(c.db,
                       u"SELECT UserGUID AS DocEntry, UserShowName AS showname, UserName AS StaffName FROM Users "
                       u"WHERE CorpGUID = ? AND LOWER(UserAccount) <> LOWER(?) ORDER BY Credate, UserAccount"_s,
                       {c.session.corpGuid, rights::administratorAccount});
    return okReply({tableFromQuery(q, c.registry, u"Users",
                                   {{u"DocEntry"_s, G, 36}, {u"showname"_s, S, 50}, {u"StaffName"_s, S, 50}})});
}

rpc::Record userRights(CallContext& c)
{
    const QString user = c.params.value(u"LinkerID").trimmed();
    if (!isCompanyUser(c, user))
        return failReply(kBadInput);
    QSqlQuery g = exec(c.db, u"SELECT DocEntry, Name, ParentID FROM RightGroups ORDER BY SortOrder"_s);
    QSqlQuery r = exec(c.db,
                       u"SELECT d.DocEntry, d.Name, d.DaGupID, "
                       u"CASE WHEN EXISTS (SELECT 1 FROM UserRights u WHERE u.UserGUID = ? AND u.CorpGUID = ? "
                       u"AND u.RightID = d.DocEntry AND u.Enabled = 1) THEN 1 ELSE 0 END AS sele "
                       u"FROM RightDefs d ORDER BY d.SortOrder"_s,
                       {user, c.session.corpGuid});
    return okReply({tableFromQuery(g, c.registry, u"RightGroups",
                                   {{u"DocEntry"_s, G, 36}, {u"Name"_s, S, 50}, {u"ParentID"_s, G, 36}}),
                    tableFromQuery(r, c.registry, u"RightDefs",
                                   {{u"DocEntry"_s, G, 36}, {u"Name"_s, S, 50}, {u"DaGupID"_s, G, 36},
                                    {u"sele"_s, I, 0}})});
}

// The name of the first right of `granted` that `user` does not hold yet and the caller does not hold either; a
// nullopt when there is none.
std::optional<QString> grantNotHeld(CallContext& c, const QString& user, const QStringList& granted)
{
    if (c.session.isAdmin || granted.isEmpty())
        return std::nullopt;
    QSet<QString> had;
    QSqlQuery q = exec(c.db, u"SELECT RightID FROM UserRights WHERE UserGUID = ? AND CorpGUID = ? AND Enabled = 1"_s,
                       {user, c.session.corpGuid});
    while (q.next())
        had.insert(q.value(0).toString());
    q.finish();
    QStringList added;
    for (const QString& id : granted)
        if (!had.contains(id))
            added << id;
    const QSet<QString> held = heldRightsNow(c.db, c.session, added);
    for (const QString& id : std::as_const(added)) {
        if (held.contains(id))
            continue;
        QSqlQuery name = exec(c.db, u"SELECT Name FROM RightDefs WHERE DocEntry = ?"_s, {id});
        return name.next() ? name.value(0).toString() : id;
    }
    return std::nullopt;
}

rpc::Record saveRights(CallContext& c)
{
    const QString user = c.params.value(u"LinkerID").trimmed();
    const std::optional<qint64> count = c.params.integer(u"Count");
    // The user's row is locked: two saves of the user's rights replace them one after the other, and a user
    // deleted meanwhile gets none.
    WriteTransaction t(c.db);
    if (!isCompanyUser(c, user, true) || !count || *count < 0 || *count > 1000)
        return failReply(kBadInput);
    if (user == c.session.userGuid)
        return failReply(kOwnRights);
    const QSet<QString> known = rootRights(c.db);
    QStringList granted;
    for (qint64 i = 1; i <= *count; ++i) {
        const QString key = u"RightID"_s + QString::number(i);
        if (!c.params.has(key))
            return failReply(kBadInput);
        const QString id = c.params.value(key).trimmed();
        if (known.contains(id) && !granted.contains(id))
            granted << id;
    }
    if (const std::optional<QString> name = grantNotHeld(c, user, granted))
        return failReply(kRightNotHeld + *name);
    exec(c.db, u"DELETE FROM UserRights WHERE UserGUID = ? AND CorpGUID = ?"_s, {user, c.session.corpGuid});
    for (const QString& id : std::as_const(granted))
        exec(c.db, u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
             {newGuid(), c.session.corpGuid, user, id});
    t.commit();
    return okReply();
}

}  // namespace

void registerRightsArea(Registry& r)
{
    r.addTable({u"RightGroups"_s,
                {{u"DocEntry"_s, G, 36}, {u"Name"_s, S, 50}, {u"ParentID"_s, G, 36}, {u"SortOrder"_s, I, 0}},
                u"DocEntry"_s,
                {},
                {}});
    r.addTable({u"RightDefs"_s,
                {{u"DocEntry"_s, G, 36}, {u"Name"_s, S, 50}, {u"DaGupID"_s, G, 36}, {u"SortOrder"_s, I, 0}},
                u"DocEntry"_s,
                {},
                {}});
    r.addMigration({u"rights"_s, 1, catalogueSql(), {}});
    const QString business = u"GetRightKH"_s;
    r.addBusiness(business, 1, &userRights, rights::returnManage);
    r.addBusiness(business, 2, &saveRights, rights::returnManage);
    r.addBusiness(business, 3, &listUsers, rights::returnManage);
}

}  // namespace server
