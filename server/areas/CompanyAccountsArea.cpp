// The company's own account data: its receiving bank accounts ("GetCompanyBank", table BCPL2), its delivery
// addresses ("GetCompanyDlvAddress", table BCPL4) and its invoice data with the history of invoice titles
// ("GetCompanyInfo" 2, the session area's company row BCPL and table BCPL5).
//
// Decisions this area makes:
// - Every read, write and delete is scoped to the caller's company; the company id the client sends
//   ("CorpGUID=") is not trusted, and an account or address of another company reads as missing.
// - Bank accounts and delivery addresses need the bank-and-address right to be written or deleted; reading
//   the addresses serves any user of the company (the checkout shows them).
// - One default address per company: making one the default clears the others' flag in the same transaction.
// - The company row is only edited, never inserted or deleted, and only in the columns the company itself
//   maintains (address, contacts, bank, invoice data); its registration data stays read-only.
// - The invoice-history id of the company row is the server's: a new history row becomes the current one in
//   the same save, so it always names a history row of the company.

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/RightCheck.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/CompanyCommon.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/VehiclesCommon.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::company;
using server::vehicles::bound;

using namespace server::fields;

const QString kBanks = u"BCPL2"_s;
const QString kAddresses = u"BCPL4"_s;
const QString kHistory = u"BCPL5"_s;

// The row id a list sends: "DatarowID=", or "DocEntry=" as the shared list core names the current row.
QString rowIdParam(CallContext& c)
{
    const QString id = c.params.value(u"DatarowID").trimmed();
    return id.isEmpty() ? c.params.value(u"DocEntry").trimmed() : id;
}

// The creation time of a new bank account or address is the moment its save is applied: the client sends no time
// of its own (the column is one it shows, not one it writes).
RowCheck stampCreated(const QString& table)
{
    return [table](const RowCheckContext& r) {
        if (r.action == rpc::Delta::Insert)
            exec(r.db, u"UPDATE "_s + table + u" SET Credate = ? WHERE DatarowID = ? AND CorpID = ?"_s,
                 {nowText(), cell(r.row, u"DatarowID"_s), r.session.corpGuid});
        return QString();
    };
}

// ---- bank accounts -------------------------------------------------------------------------------------------------

const QString kBankColumns =
    u"DatarowID, DocEntry, AcctBank, AcctSub, AcctNum, AcctName, Remark, Credate, CorpID, Status, creMan"_s;

rpc::Record bankTemplate(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kBankColumns + u" FROM BCPL2 WHERE 1 = 0"_s);
    return okReply({tableFromQuery(q, c.registry, kBanks)});
}

rpc::Record bankRecord(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kBankColumns + u" FROM BCPL2 WHERE DatarowID = ? AND CorpID = ?"_s,
                       {bound(rowIdParam(c)), c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kBanks)});
}

rpc::Record bankList(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT "_s + kBankColumns + u" FROM BCPL2 WHERE CorpID = ? ORDER BY Credate, DatarowID"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kBanks)});
}

rpc::Record deleteOwnRow(CallContext& c, const QString& table)
{
    const QString id = rowIdParam(c);
    WriteTransaction tx(c.db);
    // The row count says whether the row was the company's (and still there).
    QSqlQuery deleted = exec(c.db, u"DELETE FROM "_s + table + u" WHERE DatarowID = ? AND CorpID = ?"_s,
                             {bound(id), c.session.corpGuid});
    if (deleted.numRowsAffected() != 1)
        return failReply(text::badInput);
    tx.commit();
    return okReply();
}

// The rows of the bank accounts and addresses: the company's own, created by the caller, deleted through the
// list; the server stamps the creation time of a new row.
QString checkAccountRow(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return text::deleteThroughList;
    if (QString why = ownCompanyProblem(r); !why.isEmpty())
        return why;
    return creatorProblem(r);
}

// ---- delivery addresses --------------------------------------------------------------------------------------------

const QString kAddressColumns =
    u"a.DatarowID, a.DocEntry, a.District2, a.District3, a.District4, a.StrAddr, a.Linkman, a.AreaCode, a.LinkTel, "
    u"a.ExtsNum, a.LinkPhone, a.isdef, a.Credate, a.CorpID, a.Status, a.creMan"_s;

// The landline as one text: area code, number and extension joined by "-", empty without a number.
const QString kTelPhoneSql =
    u"CASE WHEN COALESCE(a.LinkTel, '') = '' THEN '' ELSE COALESCE(a.AreaCode, '') || CASE WHEN COALESCE(a.AreaCode, '') "
    u"= '' THEN '' ELSE '-' END || a.LinkTel || CASE WHEN COALESCE(a.ExtsNum, '') = '' THEN '' ELSE '-' || a.ExtsNum "
    u"END END AS TelPhone"_s;
const QString kShowAddressSql =
    u"COALESCE((SELECT d.name FROM District d WHERE d.DocEntry = a.District2), '') || "
    u"COALESCE((SELECT d.name FROM District d WHERE d.DocEntry = a.District3), '') || "
    u"COALESCE((SELECT d.name FROM District d WHERE d.DocEntry = a.District4), '') || COALESCE(a.StrAddr, '') "
    u"AS ShowAddress"_s;

// DataAction 1: the empty address table and the districts a new address starts with (the company's own).
rpc::Record addressTemplate(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kAddressColumns + u" FROM BCPL4 a WHERE 1 = 0"_s);
    QSqlQuery p = exec(c.db, u"SELECT District2, District3, District4 FROM BCPL WHERE DocEntry = ?"_s,
                       {c.session.corpGuid});
    rpc::Table presets = tableFromQuery(p, c.registry, u"BCPL");
    if (presets.rows.isEmpty())
        presets.rows.append({rpc::Value(QString()), rpc::Value(QString()), rpc::Value(QString())});
    return okReply({tableFromQuery(q, c.registry, kAddresses), presets});
}

rpc::Record addressRecord(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kAddressColumns + u" FROM BCPL4 a WHERE a.DatarowID = ? AND a.CorpID = ?"_s,
                       {bound(rowIdParam(c)), c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kAddresses)});
}

// DataAction 31 (the address list) and 6 (the checkout's choice, with the parts of the phone and the districts).
rpc::Record addressList(CallContext& c, bool forCheckout)
{
    const QString columns =
        forCheckout ? QString(u"a.DatarowID, a.isdef AS IsDef, a.Linkman, a.LinkPhone, "_s + kTelPhoneSql +
                                  u", a.AreaCode, a.LinkTel, a.ExtsNum, "_s + kShowAddressSql +
                                  u", a.District2, a.District3, a.District4, '' AS FDArvTo"_s)
                    : QString(u"a.DatarowID, a.isdef AS IsDef, a.Linkman, a.LinkPhone, "_s + kTelPhoneSql + u", "_s +
                              kShowAddressSql);
    QSqlQuery q = exec(c.db,
                       u"SELECT "_s + columns +
                           u" FROM BCPL4 a WHERE a.CorpID = ? ORDER BY a.isdef DESC, a.Credate, a.DatarowID"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, kAddresses,
                                   {{u"IsDef"_s, B, 0},
                                    {u"TelPhone"_s, S, 40},
                                    {u"ShowAddress"_s, S, 400},
                                    {u"FDArvTo"_s, S, 100}})});
}

// DataAction 7: an address becomes the default (the company's others stop being it) or stops being it.
rpc::Record setDefaultAddress(CallContext& c)
{
    const QString id = c.params.value(u"DefID").trimmed();
    const QString flag = c.params.value(u"IsDef").trimmed();
    if (flag != u"0" && flag != u"1")
        return failReply(text::badInput);
    // One default at a time: two addresses made the default at once would each clear the other's flag first.
    WriteTransaction t(c.db);
    lockName(c.db, u"BCPL4.isdef/"_s + c.session.corpGuid);
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM BCPL4 WHERE DatarowID = ? AND CorpID = ?"_s + forUpdate(c.db),
                       {bound(id), c.session.corpGuid});
    if (!q.next())
        return failReply(text::badInput);
    q.finish();
    if (flag == u"1")
        exec(c.db, u"UPDATE BCPL4 SET isdef = 0 WHERE CorpID = ? AND DatarowID <> ?"_s, {c.session.corpGuid, id});
    exec(c.db, u"UPDATE BCPL4 SET isdef = ? WHERE DatarowID = ? AND CorpID = ?"_s,
         {flag.toInt(), id, c.session.corpGuid});
    t.commit();
    return okReply();
}

// ---- company invoice data ------------------------------------------------------------------------------------------

const QStringList kCompanyEditable{u"Address"_s,  u"PostCode"_s, u"Legalper"_s, u"Website"_s, u"Email"_s,
                                   u"AcctBank"_s, u"AcctSub"_s,  u"AcctName"_s, u"AcctNum"_s, u"Remark"_s,
                                   u"DefBlTp"_s,  u"BillType"_s, u"BlName"_s,   u"BlAddr"_s,  u"BlPhone"_s,
                                   u"BlTpNum"_s,  u"BlBank"_s,   u"BlBkNum"_s};
const QString kHistoryColumns =
    u"DatarowID, DocEntry, CreMan, BillType, BlName, BlAddr, BlPhone, BlBank, BlTpNum, BlBkNum, CreDate"_s;

rpc::Record companyInvoiceData(CallContext& c)
{
    QStringList columns{u"DocEntry"_s};
    columns << kCompanyEditable << u"BlHisID"_s;
    if (c.registry.table(u"BCPL")->column(u"DefPlatePrf"))
        columns << u"DefPlatePrf"_s;
    QSqlQuery q = exec(c.db, u"SELECT "_s + columns.join(u", "_s) + u" FROM BCPL WHERE DocEntry = ?"_s,
                       {c.session.corpGuid});
    QSqlQuery h = exec(c.db,
                       u"SELECT "_s + kHistoryColumns + u" FROM BCPL5 WHERE CorpID = ? ORDER BY CreDate, DatarowID"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, u"BCPL"), tableFromQuery(h, c.registry, kHistory)});
}

// An invoice type is one of the three the client knows, or none (a company that never chose one).
bool knownInvoiceType(const QString& type)
{
    using namespace enquiry::codes;
    return type.isEmpty() || type == invNone || type == invOrdinary || type == invVat;
}

// The vehicle dialog saves the default plate prefix of any user; every other column of the company row needs
// the company-information right.
QString checkCompanyRow(const RowCheckContext& r)
{
    if (r.action != rpc::Delta::Update)
        return text::companyRowOnly;
    if (cell(r.row, u"DefPlatePrf"_s).size() > 2)
        return u"车牌前缀最多2个字符。"_s;
    bool beyondPrefix = false;
    for (auto it = r.row.constBegin(); it != r.row.constEnd() && !beyondPrefix; ++it)
        if (it.key() != u"DefPlatePrf" && it.key() != u"DocEntry" && r.oldRow && cell(*r.oldRow, it.key()) != cell(r.row, it.key()))
            beyondPrefix = true;
    if (beyondPrefix && !holdsRightNow(r.db, r.session, rights::companyInfo))
        return text::noRight;
    if (r.row.contains(u"DefBlTp"_s)) {
        const rpc::Value v = r.row.value(u"DefBlTp"_s);
        if (!v.isNull() && (v.toInteger() < 0 || v.toInteger() > 2))
            return text::badInput;
    }
    if (!knownInvoiceType(cell(r.row, u"BillType"_s)))
        return text::badInput;
    return {};
}

// A new history row becomes the company's current invoice title in the same save.
QString checkHistoryRow(const RowCheckContext& r)
{
    if (r.action != rpc::Delta::Insert)
        return text::insertOnly;
    if (QString why = ownCompanyProblem(r); !why.isEmpty())
        return why;
    if (QString why = creatorProblem(r, u"CreMan"_s); !why.isEmpty())
        return why;
    if (!knownInvoiceType(cell(r.row, u"BillType"_s)))
        return text::badInput;
    exec(r.db, u"UPDATE BCPL SET BlHisID = ? WHERE DocEntry = ?"_s,
         {cell(r.row, u"DatarowID"_s), r.session.corpGuid});
    return {};
}

QList<Column> accountColumns(QList<Column> own)
{
    QList<Column> columns{{u"DatarowID"_s, G, 36}, {u"DocEntry"_s, G, 36}, {u"CorpID"_s, G, 36}};
    columns << own;
    columns << Column{u"Status"_s, S, 36} << Column{u"creMan"_s, S, 36} << Column{u"Credate"_s, D, 0};
    return columns;
}

} // namespace

void registerCompanyAccountsArea(Registry& r)
{
    r.addTable({kBanks,
                accountColumns({{u"AcctBank"_s, S, 100},
                                {u"AcctSub"_s, S, 100},
                                {u"AcctNum"_s, S, 50},
                                {u"AcctName"_s, S, 100},
                                {u"Remark"_s, S, 200}}),
                u"DatarowID"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCPL2_Corp ON BCPL2 (CorpID)"_s}});
    r.addTable({kAddresses,
                accountColumns({{u"District2"_s, S, 50},
                                {u"District3"_s, S, 50},
                                {u"District4"_s, S, 50},
                                {u"StrAddr"_s, S, 200},
                                {u"Linkman"_s, S, 20},
                                {u"AreaCode"_s, S, 10},
                                {u"LinkTel"_s, S, 20},
                                {u"ExtsNum"_s, S, 10},
                                {u"LinkPhone"_s, S, 20},
                                {u"isdef"_s, I, 0}}),
                u"DatarowID"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCPL4_Corp ON BCPL4 (CorpID)"_s}});
    r.addTable({kHistory,
                {{u"DatarowID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"CorpID"_s, G, 36},
                 {u"CreMan"_s, S, 36},
                 {u"BillType"_s, S, 36},
                 {u"BlName"_s, S, 100},
                 {u"BlAddr"_s, S, 200},
                 {u"BlPhone"_s, S, 40},
                 {u"BlBank"_s, S, 100},
                 {u"BlTpNum"_s, S, 50},
                 {u"BlBkNum"_s, S, 50},
                 {u"CreDate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCPL5_Corp ON BCPL5 (CorpID)"_s}});

    // The server stamps the creation time of new rows (the default of the column cannot differ per engine).
    const QStringList shown{u"Credate"_s, u"IsDef"_s, u"TelPhone"_s, u"ShowAddress"_s};
    r.allowUpdate(UpdateRule{kBanks, u"DatarowID"_s,
                             {u"DocEntry"_s, u"Status"_s, u"creMan"_s, u"AcctBank"_s, u"AcctSub"_s, u"AcctNum"_s,
                              u"AcctName"_s, u"Remark"_s},
                             shown, rights::bankAddress, {}, &checkAccountRow, {}, stampCreated(kBanks)});
    r.allowUpdate(UpdateRule{kAddresses, u"DatarowID"_s,
                             {u"DocEntry"_s, u"Status"_s, u"creMan"_s, u"District2"_s, u"District3"_s, u"District4"_s,
                              u"StrAddr"_s, u"Linkman"_s, u"AreaCode"_s, u"LinkTel"_s, u"ExtsNum"_s, u"LinkPhone"_s},
                             shown + QStringList{u"isdef"_s}, rights::bankAddress, {}, &checkAccountRow, {},
                             stampCreated(kAddresses)});
    QStringList companyColumns = kCompanyEditable;
    if (r.table(u"BCPL")->column(u"DefPlatePrf"))
        companyColumns << u"DefPlatePrf"_s;
    r.allowUpdate(UpdateRule{u"BCPL"_s, u"DocEntry"_s, companyColumns, {u"BlHisID"_s}, {}, {}, &checkCompanyRow});
    r.allowUpdate(UpdateRule{kHistory, u"DatarowID"_s,
                             {u"DocEntry"_s, u"CreMan"_s, u"BillType"_s, u"BlName"_s, u"BlAddr"_s, u"BlPhone"_s,
                              u"BlBank"_s, u"BlTpNum"_s, u"BlBkNum"_s},
                             {u"CreDate"_s}, rights::companyInfo, {}, &checkHistoryRow});

    const QString bank = u"GetCompanyBank"_s;
    r.addBusiness(bank, 1, &bankTemplate);
    r.addBusiness(bank, 2, &bankRecord);
    r.addBusiness(bank, 3, &bankList);
    r.addBusiness(bank, 5, [](CallContext& c) { return deleteOwnRow(c, kBanks); }, rights::bankAddress);

    const QString address = u"GetCompanyDlvAddress"_s;
    r.addBusiness(address, 1, &addressTemplate);
    r.addBusiness(address, 2, &addressRecord);
    r.addBusiness(address, 31, [](CallContext& c) { return addressList(c, false); });
    r.addBusiness(address, 6, [](CallContext& c) { return addressList(c, true); });
    r.addBusiness(address, 5, [](CallContext& c) { return deleteOwnRow(c, kAddresses); }, rights::bankAddress);
    r.addBusiness(address, 7, &setDefaultAddress, rights::bankAddress);
    // DataActions 8, 9 and 10 (the checkout's logistics options) belong to the purchasing area.

    r.addBusiness(u"GetCompanyInfo"_s, 2, &companyInvoiceData, rights::companyInfo);
}

} // namespace server
