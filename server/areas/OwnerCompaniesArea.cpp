// Owner companies of customer vehicles ("GetCarOwnCompanyKH"): fleets and employers with their invoice data and
// their responsible persons. Tables MCOC (the companies) and MCOC1 (the persons); the vehicle register names a
// company in its CompnyID.
//
// Decisions this area makes:
// - The company list and deleting a company need the owner-company right, as the list form does; the picker of
//   the vehicle dialog, its quick add and edit and the number request serve any user of the company.
// - A responsible person is deleted by setting its Status to deleted (the dialog keeps it hidden); loads answer the
//   live persons only. Deleting a company removes its persons with it.
// - The invoice type is 0 ("增票") or 1 ("普票"); a company has a name; persons belong to a company of the
//   caller's; the creator of a new row is the caller.
// - The company code is "DW" and six digits, the company's next free one; the creation time is set with it.

#include "platform/core/RightIds.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/VehiclesCommon.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"
#include "server/areas/DemoIds.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::vehicles;

using namespace server::fields;

const QString kCompanies = u"MCOC"_s;
const QString kPersons = u"MCOC1"_s;

const QString kPersonColumns =
    u"DatarowID, DocEntry, DirtName, DirtJob, IDCard, Birthday, DirtPhn1, DirtPhn2, DirtPhn3, DirtTel1, DirtTel2, "
    u"DirtTel3, DirtQQ, DirtEmal, Address, PostCode, AreaCode, Status, creMan"_s;

// `locked`: for a write that decides on the company, which then stays until the write commits.
bool ownCompany(CallContext& c, const QString& id, bool locked = false)
{
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM MCOC WHERE DocEntry = ? AND CorpID = ?"_s + (locked ? forUpdate(c.db) : QString()),
                       {bound(id), c.session.corpGuid});
    return q.next();
}

// DataAction 1: the company table's columns without a row.
rpc::Record companyTemplate(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT * FROM MCOC WHERE 1 = 0"_s);
    QSqlQuery p = exec(c.db, u"SELECT "_s + kPersonColumns + u" FROM MCOC1 WHERE 1 = 0"_s);
    return okReply({tableFromQuery(q, c.registry, kCompanies), tableFromQuery(p, c.registry, kPersons)});
}

// DataAction 2: one company and its live responsible persons.
rpc::Record ownerCompanyRecord(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    QSqlQuery q = exec(c.db, u"SELECT * FROM MCOC WHERE DocEntry = ? AND CorpID = ?"_s, {bound(id), c.session.corpGuid});
    QSqlQuery p = exec(c.db,
                       u"SELECT "_s + kPersonColumns + u" FROM MCOC1 WHERE DocEntry = ? AND CorpID = ? AND "
                       u"COALESCE(Status, '') <> ? ORDER BY DirtName, DatarowID"_s,
                       {bound(id), c.session.corpGuid, enquiry::codes::recDeleted});
    return okReply({tableFromQuery(q, c.registry, kCompanies), tableFromQuery(p, c.registry, kPersons)});
}

// DataAction 3: every owner company of the caller, by name.
rpc::Record companyList(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DocEntry, DocNum, CDocNum, Name, ShortNam, AcctName, AcctType, AcctBank, CprtAcct, "
                       u"DtPrgrph, AcctPhon, PostCode, Address FROM MCOC WHERE CorpID = ? ORDER BY Name, DocEntry"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kCompanies)});
}

// DataAction 4: the picker's kinds: 1 all, 2 by name or short name, 3 one company.
rpc::Record companyChoice(CallContext& c)
{
    const QString kind = c.params.value(u"SelKind").trimmed();
    QString where = u"CorpID = ?"_s;
    QVariantList values{c.session.corpGuid};
    if (kind == u"2") {
        where += u" AND "_s + likeAnyOf(c.db, {u"Name"_s, u"ShortNam"_s},
                                        likeContains(c.params.value(u"SearchText").trimmed()), values);
    } else if (kind == u"3") {
        where += u" AND DocEntry = ?"_s;
        values << bound(c.params.value(u"DocEntry").trimmed());
    } else if (kind != u"1") {
        return failReply(kBadInput);
    }
    QSqlQuery q = exec(c.db,
                       u"SELECT DocEntry, CDocNum, Name, ShortNam, Address FROM MCOC WHERE "_s + where +
                           u" ORDER BY Name, DocEntry"_s,
                       values);
    return okReply({tableFromQuery(q, c.registry, kCompanies)});
}

// DataAction 5: the company and its persons.
rpc::Record deleteCompany(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    // Locked: a person saved under the company waits for the delete (its parent is read locked) or came first.
    WriteTransaction t(c.db);
    if (!ownCompany(c, id, true))
        return failReply(kBadInput);
    exec(c.db, u"DELETE FROM MCOC1 WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    exec(c.db, u"DELETE FROM MCOC WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    t.commit();
    return okReply();
}

// DataAction 6: the company code of a new company (kept when it has one) and its creation time.
rpc::Record numberCompany(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    WriteTransaction t(c.db);
    if (!ownCompany(c, id))
        return failReply(kBadInput);
    assignCompanyCode(c.db, u"MCOC"_s, c.session.corpGuid, id, u"DW"_s);
    t.commit();
    return okReply();
}

// ---- checks of the generic saves ------------------------------------------------------------------------------

QString ownerText(const QHash<QString, rpc::Value>& row, const QString& column)
{
    const rpc::Value v = row.value(column);
    return v.isNull() ? QString() : v.toText().trimmed();
}

QString ownerCreatorProblem(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Insert) {
        const QString creator = ownerText(r.row, u"creMan"_s);
        return !creator.isEmpty() && creator != r.session.userGuid ? u"不能修改创建人。"_s : QString();
    }
    if (r.oldRow && r.row.contains(u"creMan"_s) && ownerText(r.row, u"creMan"_s) != ownerText(*r.oldRow, u"creMan"_s))
        return u"不能修改创建人。"_s;
    return {};
}

QString checkOwnerCompanyRow(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return u"车辆单位只能在单位列表中删除。"_s;
    if (QString why = ownerCreatorProblem(r); !why.isEmpty())
        return why;
    if (r.row.contains(u"Name"_s) && ownerText(r.row, u"Name"_s).isEmpty())
        return u"请输入车辆单位名称"_s;
    if (r.row.contains(u"AcctType"_s)) {
        const rpc::Value type = r.row.value(u"AcctType"_s);
        if (!type.isNull() && type.toInteger() != 0 && type.toInteger() != 1)
            return u"开票类型不正确。"_s;
    }
    return {};
}

QString checkPersonRow(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return u"负责人信息不能直接删除。"_s;
    if (QString why = ownerCreatorProblem(r); !why.isEmpty())
        return why;
    if (r.row.contains(u"DirtName"_s) && ownerText(r.row, u"DirtName"_s).isEmpty())
        return u"请输入负责人姓名"_s;
    return {};
}

// ---- demo owner companies -----------------------------------------------------------------------------------------

void seedOwnerCompanies(QSqlDatabase& db, const ServerOptions&)
{
    const QString& corp = server::demo::kWorkshop;
    const QString& creator = server::demo::kWorkshopKeepr;
    const QString fleet = u"CE000000-0000-4000-8000-000000000001"_s;
    QSqlQuery seeded = exec(db, u"SELECT 1 FROM MCOC WHERE DocEntry = ?"_s, {fleet});
    if (seeded.next())
        return;
    // The fleet takes VAT invoices, so it carries its bank, account and tax number; the taxi team takes plain ones.
    struct Company {
        QString id, num, name, shortName, address;
        int acctType;
        QString bank, account, taxNumber, phone;
    };
    const QList<Company> companies = {
        {fleet, u"DW000001"_s, u"广州运通物流有限公司"_s, u"运通物流"_s, u"广州市白云区机场路88号"_s, 0,
         u"中国建设银行广州白云支行"_s, u"44050146010100001234"_s, u"91440111MA5CX2KQ8T"_s, u"020-86612345"_s},
        {u"CE000000-0000-4000-8000-000000000002"_s, u"DW000002"_s, u"广州市天河区安达出租车队"_s, u"安达车队"_s,
         u"广州市天河区中山大道120号"_s, 1, u""_s, u""_s, u""_s, u""_s},
    };
    for (const Company& o : companies)
        exec(db,
             u"INSERT INTO MCOC (DocEntry, DocNum, CDocNum, Name, ShortNam, PostCode, District2, District3, District4, "
             u"Address, AcctType, AcctName, AcctBank, CprtAcct, DtPrgrph, AcctPhon, Remark, Credate, CorpID, Status, "
             u"creMan) VALUES (?, ?, '', ?, ?, '510000', '', '', '', ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"_s,
             {o.id, o.num, o.name, o.shortName, o.address, o.acctType, o.name, o.bank, o.account, o.taxNumber, o.phone,
              nowText(), corp, enquiry::codes::recLive, creator});
    exec(db,
         u"INSERT INTO MCOC1 (DatarowID, DocEntry, CorpID, DirtName, DirtJob, IDCard, DirtPhn1, DirtTel1, Status, creMan) "
         u"VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?)"_s,
         {u"CE100000-0000-4000-8000-000000000001"_s, fleet, corp, u"何经理"_s, u"车队经理"_s, u"86612345"_s,
          u"13900001234"_s, enquiry::codes::recLive, creator});
    // Two demo vehicles belong to the fleet.
    exec(db, u"UPDATE MCOI SET CompnyID = ? WHERE DocEntry IN (?, ?) AND CorpID = ?"_s,
         {fleet, u"CD000000-0000-4000-8000-000000000001"_s, u"CD000000-0000-4000-8000-000000000004"_s, corp});
}

}  // namespace

void registerOwnerCompaniesArea(Registry& r)
{
    r.addTable({kCompanies,
                {{u"DocEntry"_s, G, 36},  {u"DocNum"_s, S, 20},     {u"CDocNum"_s, S, 10},   {u"Name"_s, S, 100},
                 {u"ShortNam"_s, S, 100}, {u"PostCode"_s, S, 6},    {u"District2"_s, S, 36}, {u"District3"_s, S, 36},
                 {u"District4"_s, S, 36}, {u"Address"_s, S, 100},   {u"AcctType"_s, I, 0},   {u"AcctName"_s, S, 100},
                 {u"AcctBank"_s, S, 100}, {u"CprtAcct"_s, S, 100},  {u"DtPrgrph"_s, S, 100}, {u"AcctPhon"_s, S, 100},
                 {u"Remark"_s, S, 500},   {u"Credate"_s, D, 0},     {u"CorpID"_s, G, 36},    {u"Status"_s, G, 36},
                 {u"creMan"_s, S, 36}},
                u"DocEntry"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_MCOC_Corp ON MCOC (CorpID, Name)"_s}});
    r.addTable({kPersons,
                {{u"DatarowID"_s, G, 36}, {u"DocEntry"_s, G, 36},  {u"CorpID"_s, G, 36},   {u"DirtName"_s, S, 10},
                 {u"DirtJob"_s, S, 20},   {u"IDCard"_s, S, 20},    {u"Birthday"_s, D, 0},  {u"DirtPhn1"_s, S, 12},
                 {u"DirtPhn2"_s, S, 12},  {u"DirtPhn3"_s, S, 12},  {u"DirtTel1"_s, S, 11}, {u"DirtTel2"_s, S, 11},
                 {u"DirtTel3"_s, S, 11},  {u"DirtQQ"_s, S, 20},    {u"DirtEmal"_s, S, 100}, {u"Address"_s, S, 100},
                 {u"PostCode"_s, S, 6},   {u"AreaCode"_s, S, 4},   {u"Status"_s, G, 36},   {u"creMan"_s, S, 36}},
                u"DatarowID"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_MCOC1_Company ON MCOC1 (DocEntry)"_s}});

    const QString business = u"GetCarOwnCompanyKH"_s;
    r.addBusiness(business, 1, &companyTemplate);
    r.addBusiness(business, 2, &ownerCompanyRecord);
    r.addBusiness(business, 3, &companyList, ::rights::ownerCompany);
    r.addBusiness(business, 4, &companyChoice);
    r.addBusiness(business, 5, &deleteCompany, ::rights::ownerCompany);
    r.addBusiness(business, 6, &numberCompany);

    r.allowUpdate(UpdateRule{kCompanies,
                             u"DocEntry"_s,
                             {u"CDocNum"_s, u"Name"_s, u"ShortNam"_s, u"PostCode"_s, u"District2"_s, u"District3"_s,
                              u"District4"_s, u"Address"_s, u"AcctType"_s, u"AcctName"_s, u"AcctBank"_s, u"CprtAcct"_s,
                              u"DtPrgrph"_s, u"AcctPhon"_s, u"Remark"_s, u"Status"_s, u"creMan"_s},
                             {u"DocNum"_s, u"Credate"_s},
                             {},
                             {},
                             &checkOwnerCompanyRow});
    r.allowUpdate(UpdateRule{kPersons,
                             u"DatarowID"_s,
                             {u"DocEntry"_s, u"DirtName"_s, u"DirtJob"_s, u"IDCard"_s, u"Birthday"_s, u"DirtPhn1"_s,
                              u"DirtPhn2"_s, u"DirtPhn3"_s, u"DirtTel1"_s, u"DirtTel2"_s, u"DirtTel3"_s, u"DirtQQ"_s,
                              u"DirtEmal"_s, u"Address"_s, u"PostCode"_s, u"AreaCode"_s, u"Status"_s, u"creMan"_s},
                             {},
                             {},
                             {ParentLink{u"DocEntry"_s, kCompanies}},
                             &checkPersonRow});
    r.addDemoSeed(&seedOwnerCompanies);
}

}  // namespace server
