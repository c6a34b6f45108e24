// The company's own organisation: its department tree ("GetCompanyDepartMent", table BCRL) and its staff
// ("GetCompanyStaffKH", table BCFL). The login users name a staff member, the enquiry wizard takes its contact
// person from here and the delivery-address dialog picks its receiving person from the staff.
//
// Decisions this area makes:
// - Every read, write and delete is scoped to the caller's company; an id of another company reads as missing.
// - A department's parent is empty (a top department) or another department of the company that is not below
//   it: the server refuses a cycle whatever the client checked. Department names are unique per company; the
//   save itself refuses a taken name, so two users checking at once cannot both store it.
// - Deleting a department deletes its staff with it; a department that still has sub-departments is refused,
//   so no department is ever left under a parent that is gone.
// - Writing departments and staff needs the department-and-staff right; reading them (the pickers of the login
//   users, the wizard and the address dialog) serves any user of the company.
// - Department codes are "BM" and staff codes "YG" with six digits, the company's next free number; a code the
//   user gave (CDocNum) is kept beside it.

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/CompanyCommon.h"
#include "server/areas/VehiclesCommon.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"

#include <QSet>

#include <algorithm>
#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::company;
using server::vehicles::bound;
using server::likeContains;
using server::likeMatch;

using namespace server::fields;

const QString kDepartments = u"BCRL"_s;
const QString kStaff = u"BCFL"_s;
const QString kStaffColumns =
    u"s.DocEntry, s.DocNum, s.CDocNum, s.Name, s.Sex, s.AreaCode, s.Telephone, s.ExtsNum, s.Mobile1, s.QQ, s.Email, "
    u"s.Address, s.Mobile2, s.Mobile3, s.PostCode, s.DepID, s.Credate, s.CorpID, s.Status, s.creMan"_s;
const QString kDepartmentColumns = u"DocEntry, DocNum, CDocNum, Name, ParentID, Remark, Credate, CorpID, Status, creMan"_s;
constexpr int kMaxDepartmentsAsked = 2000;

// `locked`: for a write that decides on the row, which then stays until the write commits.
bool ownRow(CallContext& c, const QString& table, const QString& id, bool locked = false)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT 1 FROM "_s + table + u" WHERE DocEntry = ? AND CorpID = ?"_s
                           + (locked ? forUpdate(c.db) : QString()),
                       {bound(id), c.session.corpGuid});
    return q.next();
}

// ---- departments ---------------------------------------------------------------------------------------------------

rpc::Record departmentTemplate(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kDepartmentColumns + u" FROM BCRL WHERE 1 = 0"_s);
    return okReply({tableFromQuery(q, c.registry, kDepartments)});
}

rpc::Record departmentRecord(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT "_s + kDepartmentColumns + u" FROM BCRL WHERE DocEntry = ? AND CorpID = ?"_s,
                       {bound(c.params.value(u"DocEntry").trimmed()), c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kDepartments)});
}

// DataAction 3 (the tree) and 4 (the picker): every department of the company.
rpc::Record departmentList(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DocEntry, ParentID, Name, DocNum, CDocNum, Remark FROM BCRL WHERE CorpID = ? "
                       u"ORDER BY Name, DocEntry"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kDepartments)});
}

// DataAction 6: departments named so; 7: other departments named so.
rpc::Record departmentsNamed(CallContext& c, bool others)
{
    QString sql = u"SELECT DocEntry, Name FROM BCRL WHERE CorpID = ? AND Name = ?"_s;
    QVariantList values{c.session.corpGuid, bound(c.params.value(u"Name").trimmed())};
    if (others) {
        sql += u" AND DocEntry <> ?"_s;
        values << bound(c.params.value(u"DocEntry").trimmed());
    }
    QSqlQuery q = exec(c.db, sql, values);
    return okReply({tableFromQuery(q, c.registry, kDepartments)});
}

rpc::Record deleteDepartment(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    // Locked: a department saved under this one waits for the delete (its parent is read locked) or came first.
    WriteTransaction t(c.db);
    if (!ownRow(c, kDepartments, id, true))
        return failReply(text::badInput);
    QSqlQuery children = exec(c.db, u"SELECT 1 FROM BCRL WHERE ParentID = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    if (children.next())
        return failReply(text::departmentHasChildren);
    children.finish();
    exec(c.db, u"DELETE FROM BCFL WHERE DepID = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    exec(c.db, u"DELETE FROM BCRL WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    t.commit();
    return okReply();
}

// The code of a new department or staff member (kept when it has one) and its creation time.
rpc::Record makeNumber(CallContext& c, const QString& table, const QString& prefix)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    WriteTransaction t(c.db);
    if (!ownRow(c, table, id))
        return failReply(text::badInput);
    assignCompanyCode(c.db, table, c.session.corpGuid, id, prefix);
    t.commit();
    return okReply();
}

// The parent chain above a department: true when `candidate` is `self` or lies below it.
bool isSelfOrBelow(QSqlDatabase db, const QString& corp, const QString& self, const QString& candidate)
{
    QSet<QString> seen;
    QString at = candidate;
    while (!at.isEmpty() && !seen.contains(at)) {
        if (at == self)
            return true;
        seen.insert(at);
        QSqlQuery q = exec(db, u"SELECT ParentID FROM BCRL WHERE DocEntry = ? AND CorpID = ?"_s, {at, corp});
        at = q.next() ? q.value(0).toString() : QString();
    }
    return false;
}

QString checkDepartmentRow(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return text::deleteThroughList;
    if (QString why = creatorProblem(r); !why.isEmpty())
        return why;
    const QString id = cell(r.row, u"DocEntry"_s);
    if (r.action == rpc::Delta::Insert || r.row.contains(u"Name"_s)) {
        const QString name = cell(r.row, u"Name"_s);
        if (name.isEmpty())
            return text::departmentNameMissing;
        // No row to lock says that a name is free: the saves that name departments wait for each other here.
        lockName(r.db, u"BCRL.Name/"_s + r.session.corpGuid);
        QSqlQuery q = exec(r.db, u"SELECT 1 FROM BCRL WHERE CorpID = ? AND Name = ? AND DocEntry <> ?"_s,
                           {r.session.corpGuid, name, id});
        if (q.next())
            return text::departmentNameTaken;
    }
    const QString parent = cell(r.row, u"ParentID"_s);
    if (!parent.isEmpty()) {
        QSqlQuery q = exec(r.db, u"SELECT 1 FROM BCRL WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(r.db),
                           {parent, r.session.corpGuid});
        if (!q.next())
            return text::parentMissing;
        if (isSelfOrBelow(r.db, r.session.corpGuid, id, parent))
            return text::parentCycle;
    }
    return {};
}

// ---- staff ---------------------------------------------------------------------------------------------------------

rpc::Record staffTemplate(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kStaffColumns + u" FROM BCFL s WHERE 1 = 0"_s);
    return okReply({tableFromQuery(q, c.registry, kStaff)});
}

// DataAction 2: the staff member (Dataset0) and the department it belongs to, or the one a new member starts in
// (Dataset1).
rpc::Record staffRecord(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kStaffColumns + u" FROM BCFL s WHERE s.DocEntry = ? AND s.CorpID = ?"_s,
                       {bound(c.params.value(u"DocEntry").trimmed()), c.session.corpGuid});
    rpc::Table staff = tableFromQuery(q, c.registry, kStaff);
    QString department = c.params.value(u"DepID").trimmed();
    if (!staff.rows.isEmpty()) {
        const int at = int(std::find_if(staff.fields.begin(), staff.fields.end(),
                                        [](const rpc::Field& f) { return f.name == u"DepID"; }) -
                           staff.fields.begin());
        department = staff.rows.first().value(at).toText();
    }
    QSqlQuery d = exec(c.db, u"SELECT DocEntry, Name FROM BCRL WHERE DocEntry = ? AND CorpID = ?"_s,
                       {bound(department), c.session.corpGuid});
    return okReply({staff, tableFromQuery(d, c.registry, kDepartments)});
}

// DataAction 3: the staff of the departments DepID1..DepID<DepCount>.
rpc::Record staffOfDepartments(CallContext& c)
{
    const std::optional<qint64> count = c.params.integer(u"DepCount");
    if (!count || *count < 0 || *count > kMaxDepartmentsAsked)
        return failReply(text::badInput);
    QStringList marks;
    QVariantList values{c.session.corpGuid};
    for (qint64 i = 1; i <= *count; ++i) {
        marks << u"?"_s;
        values << bound(c.params.value(QString(u"DepID"_s + QString::number(i))).trimmed());
    }
    if (marks.isEmpty())
        return staffTemplate(c);
    QSqlQuery q = exec(c.db,
                       u"SELECT "_s + kStaffColumns + u" FROM BCFL s WHERE s.CorpID = ? AND s.DepID IN ("_s +
                           marks.join(u", "_s) + u") ORDER BY s.Name, s.DocEntry"_s,
                       values);
    return okReply({tableFromQuery(q, c.registry, kStaff)});
}

// DataAction 4: the picker. SelKind 1 all; 2 by staff number or name; 3 one member; 4 the caller's own staff
// member first (the login user's), then the others, for the wizard's contact person, with the company's invoice
// data in Dataset1 (the current invoice title BlHisID, the invoice kind and the default choice of the wizard).
rpc::Record staffChoice(CallContext& c)
{
    const QString kind = c.params.value(u"SelKind").trimmed();
    QString where = u"s.CorpID = ?"_s;
    QVariantList values{c.session.corpGuid};
    QString order = u"s.Name, s.DocEntry"_s;
    if (kind == u"2") {
        where += u" AND "_s + likeAnyOf(c.db, {u"s.DocNum"_s, u"s.CDocNum"_s, u"s.Name"_s},
                                        likeContains(c.params.value(u"SearchText").trimmed()), values);
    } else if (kind == u"3") {
        where += u" AND s.DocEntry = ?"_s;
        values << bound(c.params.value(u"DocEntry").trimmed());
    } else if (kind == u"4") {
        order = u"CASE WHEN s.DocEntry = (SELECT d.StaffID FROM UserDetails d WHERE d.UserGUID = ? AND "
                u"d.CorpGUID = s.CorpID) THEN 0 ELSE 1 END, "_s + order;
        values << c.session.userGuid;
    } else if (kind != u"1") {
        return failReply(text::badInput);
    }
    QSqlQuery q = exec(c.db,
                       u"SELECT s.DocEntry, s.DocNum, s.CDocNum, s.Name, s.Sex, s.AreaCode, s.Telephone, s.ExtsNum, "
                       u"s.Mobile1, s.DepID, (SELECT d.Name FROM BCRL d WHERE d.DocEntry = s.DepID AND d.CorpID = s.CorpID) "
                       u"AS DepName FROM BCFL s WHERE "_s +
                           where + u" ORDER BY "_s + order,
                       values);
    const rpc::Table staff = tableFromQuery(q, c.registry, kStaff, {{u"DepName"_s, S, 50}});
    if (kind != u"4")
        return okReply({staff});
    // A company without a current invoice title has no invoice data: the wizard then offers none. The row is
    // answered for every company, also one whose company record was never filled in.
    QSqlQuery invoice = exec(c.db,
                             u"SELECT COALESCE(b.BlHisID, '') AS BlHisID, CASE WHEN COALESCE(b.BlHisID, '') = '' THEN '' "
                             u"ELSE COALESCE(b.BillType, '') END AS BillType, COALESCE(b.DefBlTp, 0) AS DefBlTp "
                             u"FROM Corps c LEFT JOIN BCPL b ON b.DocEntry = c.CorpGUID WHERE c.CorpGUID = ?"_s,
                             {c.session.corpGuid});
    return okReply({staff, tableFromQuery(invoice, c.registry, u"BCPL",
                                          {{u"BlHisID"_s, S, 36}, {u"BillType"_s, S, 36}, {u"DefBlTp"_s, FieldType::Integer, 0}})});
}

rpc::Record deleteStaff(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    WriteTransaction tx(c.db);
    if (!ownRow(c, kStaff, id))
        return failReply(text::badInput);
    exec(c.db, u"DELETE FROM BCFL WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    tx.commit();
    return okReply();
}

QString checkStaffRow(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return text::deleteThroughList;
    if (QString why = creatorProblem(r); !why.isEmpty())
        return why;
    if (r.action == rpc::Delta::Insert || r.row.contains(u"Name"_s)) {
        const QString name = cell(r.row, u"Name"_s);
        if (name.isEmpty() || name.size() > 20)
            return text::staffNameMissing;
    }
    if (r.row.contains(u"Sex"_s)) {
        const QString sex = cell(r.row, u"Sex"_s);
        if (!sex.isEmpty() && sex != u"男" && sex != u"女")
            return text::badInput;
    }
    return {};
}

} // namespace

void registerCompanyStaffDemo(Registry& r);

void registerCompanyStaffArea(Registry& r)
{
    r.addTable({kDepartments,
                {{u"DocEntry"_s, G, 36},
                 {u"DocNum"_s, S, 20},
                 {u"CDocNum"_s, S, 20},
                 {u"Name"_s, S, 50},
                 {u"ParentID"_s, S, 36},
                 {u"Remark"_s, S, 200},
                 {u"CorpID"_s, G, 36},
                 {u"Status"_s, S, 36},
                 {u"creMan"_s, S, 36},
                 {u"Credate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCRL_Corp ON BCRL (CorpID, Name)"_s}});
    r.addTable({kStaff,
                {{u"DocEntry"_s, G, 36},
                 {u"DocNum"_s, S, 20},
                 {u"CDocNum"_s, S, 20},
                 {u"Name"_s, S, 20},
                 {u"Sex"_s, S, 4},
                 {u"DepID"_s, S, 36},
                 {u"AreaCode"_s, S, 10},
                 {u"Telephone"_s, S, 20},
                 {u"ExtsNum"_s, S, 10},
                 {u"Mobile1"_s, S, 20},
                 {u"Mobile2"_s, S, 20},
                 {u"Mobile3"_s, S, 20},
                 {u"QQ"_s, S, 20},
                 {u"Email"_s, S, 50},
                 {u"PostCode"_s, S, 10},
                 {u"Address"_s, S, 200},
                 {u"CorpID"_s, G, 36},
                 {u"Status"_s, S, 36},
                 {u"creMan"_s, S, 36},
                 {u"Credate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCFL_Dep ON BCFL (CorpID, DepID)"_s}});

    r.allowUpdate(UpdateRule{kDepartments, u"DocEntry"_s,
                             {u"Name"_s, u"CDocNum"_s, u"ParentID"_s, u"Remark"_s, u"Status"_s, u"creMan"_s},
                             {u"DocNum"_s, u"Credate"_s},
                             rights::departStaff,
                             {},
                             &checkDepartmentRow});
    r.allowUpdate(UpdateRule{kStaff, u"DocEntry"_s,
                             {u"CDocNum"_s, u"Name"_s, u"Sex"_s, u"DepID"_s, u"AreaCode"_s, u"Telephone"_s,
                              u"ExtsNum"_s, u"Mobile1"_s, u"Mobile2"_s, u"Mobile3"_s, u"QQ"_s, u"Email"_s,
                              u"PostCode"_s, u"Address"_s, u"Status"_s, u"creMan"_s},
                             {u"DocNum"_s, u"Credate"_s, u"DepName"_s},
                             rights::departStaff,
                             {{u"DepID"_s, kDepartments}},
                             &checkStaffRow});

    const QString departments = u"GetCompanyDepartMent"_s;
    r.addBusiness(departments, 1, &departmentTemplate);
    r.addBusiness(departments, 2, &departmentRecord);
    r.addBusiness(departments, 3, &departmentList);
    r.addBusiness(departments, 4, &departmentList);
    r.addBusiness(departments, 5, &deleteDepartment, rights::departStaff);
    r.addBusiness(departments, 6, [](CallContext& c) { return departmentsNamed(c, false); });
    r.addBusiness(departments, 7, [](CallContext& c) { return departmentsNamed(c, true); });
    r.addBusiness(departments, 8, [](CallContext& c) { return makeNumber(c, kDepartments, u"BM"_s); },
                  rights::departStaff);

    const QString staff = u"GetCompanyStaffKH"_s;
    r.addBusiness(staff, 1, &staffTemplate);
    r.addBusiness(staff, 2, &staffRecord);
    r.addBusiness(staff, 3, &staffOfDepartments);
    r.addBusiness(staff, 4, &staffChoice);
    r.addBusiness(staff, 5, &deleteStaff, rights::departStaff);
    r.addBusiness(staff, 6, [](CallContext& c) { return makeNumber(c, kStaff, u"YG"_s); }, rights::departStaff);
    registerCompanyStaffDemo(r);
}

} // namespace server
