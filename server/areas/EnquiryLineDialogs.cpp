// What the dialogs of one enquiry or purchase line ask of the server: the line's remark log ("GetPartDesLog" 1
// enquiry lines, 2 purchase lines, 5 the configuration an enquiry line was raised with) and the confirmation of a
// quoted line's configuration ("GetCofirmPartConfig" 7 and 11, "GetInquiryDocumentsPT" 12 to 14).
//
// Decisions this area makes:
// - Every line a call names must belong to the caller's company; a line of another company answers as an unknown
//   one does, so nobody learns which ids exist elsewhere.
// - A line's log starts with the description the line was raised with (its own Remark, by its creator), followed
//   by the remarks added later, oldest first. A remark keeps the writer's shown name of the day it was written.
// - A remark may be added to an enquiry line only while the line waits for quotations and its enquiry is neither
//   voided nor deleted (what the enquiry list offers "添加(&A)" for); to a purchase line by a holder of the
//   purchasing right while the part waits, is confirmed, stands ready or has a cancellation applied for (what
//   the order views offer it for). Blank remarks are refused; line breaks arrive as character 11 and are stored
//   as line breaks.
// - Reading an enquiry line's log and configuration is open to whoever works with enquiries or purchases, as the
//   purchase views show the enquiry line a purchase was quoted from.
// - The confirmation is stored per element: the quality and the quantity of a line, and each chosen configuration
//   value. A line is confirmed (CfgCnfrm, read back by "GetDesginInfo" 18) only when every element has a stored
//   answer, so a confirmation whose save failed halfway is never recorded.
// - Prices of the line's quotations are sent only to holders of the right to see enquiry prices.

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSet>
#include <QSqlQuery>

namespace server {

void seedEnquiryLineDialogsDemo(QSqlDatabase& db, const ServerOptions& options);

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;
using guid::isGuidText;
using users::holdsRightNow;

using namespace server::fields;

const QString kLogBusiness = u"GetPartDesLog"_s;
const QString kConfirmBusiness = u"GetCofirmPartConfig"_s;
const QString kStepsBusiness = u"GetInquiryDocumentsPT"_s;

const QString kRemarks = u"LineRemarks"_s;
const QString kBaseConfirms = u"LineBaseConfirms"_s;
const QString kItemConfirms = u"LineItemConfirms"_s;

const QString kQuality = u"品质"_s;
const QString kQuantity = u"数量"_s;

const QString& kDialogsNoRight = domain::refusals::noRight;
const QString kUnknownLine = u"配件不存在或不属于您的企业。"_s;
const QString kNoAdding = u"此配件当前不能添加备注。"_s;
const QString kBlankRemark = u"备注内容不能为空。"_s;
const QString kIncomplete = u"配置尚未全部确认，不能完成确认。"_s;

enum LogKind { EnquiryLog = 1, PurchaseLog = 2 };

QString dialogsBadParam(const QString& key)
{
    return u"参数格式错误："_s + key;
}

// Enquiry lines are read with either enquiry right, and with the purchasing right (the line a part was bought from).
QStringList enquiryLineReaders()
{
    return enquiryRights + QStringList{rights::purchase};
}

// ---- the lines ---------------------------------------------------------------------------------------------------

struct LineDoc {
    bool found = false;
    QString docId;   // the enquiry or the purchase order
    QString docNum;
    QString remark;  // the description the line was raised with
    QString creator;
    QVariant created;
    bool mayAdd = false;
};

// The first five columns of both line queries: the document's id and number, the line's description, who
// raised it and when.
LineDoc lineFrom(QSqlQuery& q)
{
    LineDoc line;
    if (!q.next())
        return line;
    line.found = true;
    line.docId = q.value(0).toString();
    line.docNum = q.value(1).toString();
    line.remark = q.value(2).toString();
    line.creator = q.value(3).toString();
    line.created = q.value(4);
    return line;
}

LineDoc enquiryLine(CallContext& c, const QString& lineId)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT l.InquiryID, d.DocNum, l.Remark, l.CreMan, l.Credate, l.InqStats, d.Status "
                       u"FROM OIPD l JOIN OIDD d ON d.DocEntry = l.InquiryID AND d.CorpGUID = l.CorpGUID "
                       u"WHERE l.DocEntry = ? AND l.CorpGUID = ? AND l.Status <> ?"_s,
                       {lineId, c.session.corpGuid, codes::recDeleted});
    LineDoc line = lineFrom(q);
    if (!line.found)
        return line;
    const QString docStatus = q.value(6).toString();
    line.mayAdd = q.value(5).toString() == codes::pstPending && docStatus != codes::recVoided
                  && docStatus != codes::recDeleted;
    return line;
}

LineDoc purchaseLine(CallContext& c, const QString& lineId)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT l.DocEntry, o.DocNum, l.Remark, o.CreMan, l.Credate, COALESCE(l.PchStats, o.PchStats) "
                       u"FROM POR1 l "
                       u"JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID "
                       u"WHERE l.DatarowID = ? AND l.CorpGUID = ?"_s,
                       {lineId, c.session.corpGuid});
    LineDoc line = lineFrom(q);
    if (!line.found)
        return line;
    const QString state = q.value(5).toString();
    line.mayAdd = state == codes::pstPending || state == codes::pstConfirmed
                  || state == purchaseorders::codes::pstStockReady || state == purchaseorders::codes::rsCancelApplied;
    return line;
}

// ---- the remark log ----------------------------------------------------------------------------------------------

const QList<rpc::Field> kLogFields{{u"CreDate"_s, D, 0}, {u"Name"_s, S, 50}, {u"Remark"_s, M, 0}};

rpc::Table logTable(CallContext& c, int kind, const QString& lineId, const LineDoc& line)
{
    rpc::Table log;
    log.fields = kLogFields;
    if (!line.remark.trimmed().isEmpty()) {
        QSqlQuery who = exec(c.db, u"SELECT UserShowName FROM Users WHERE UserGUID = ? AND CorpGUID = ?"_s,
                             {line.creator, c.session.corpGuid});
        const QString name = who.next() ? who.value(0).toString() : QString();
        log.rows.append({fromSqlValue(line.created, D), rpc::Value(name), rpc::Value(line.remark)});
    }
    QSqlQuery q = exec(c.db,
                       u"SELECT Credate AS CreDate, Name, Remark FROM LineRemarks "
                       u"WHERE LineID = ? AND LogKind = ? AND CorpGUID = ? ORDER BY SerialNo"_s,
                       {lineId, kind, c.session.corpGuid});
    log.rows += tableFromQuery(q, c.registry, kRemarks, kLogFields).rows;
    return log;
}

rpc::Record remarkLog(CallContext& c, int kind)
{
    const bool enquiryKind = kind == EnquiryLog;
    const bool adding = c.params.value(u"IsEdit") == u"1";
    const QString lineId = c.params.value(u"DocEntry");
    if (!isGuidText(lineId))
        return failReply(dialogsBadParam(u"DocEntry"_s));
    const LineDoc line = enquiryKind ? enquiryLine(c, lineId) : purchaseLine(c, lineId);
    if (!line.found)
        return failReply(kUnknownLine);
    if (!adding)
        return okReply({logTable(c, kind, lineId, line)});

    if (enquiryKind && !mayUseEnquiries(c))
        return failReply(kDialogsNoRight);
    if (!line.mayAdd)
        return failReply(kNoAdding);
    const QString remark = c.params.text(u"Remark").trimmed();
    if (remark.isEmpty())
        return failReply(kBlankRemark);
    {
        // The next serial number is read after the line's remarks are locked, so two remarks never share one.
        WriteTransaction t(c.db);
        lockName(c.db, u"LineRemarks/"_s + lineId);
        QSqlQuery who = exec(c.db, u"SELECT UserShowName FROM Users WHERE UserGUID = ? AND CorpGUID = ?"_s,
                             {c.session.userGuid, c.session.corpGuid});
        const QString name = who.next() ? who.value(0).toString() : QString();
        who.finish();
        QSqlQuery last = exec(c.db, u"SELECT COALESCE(MAX(SerialNo), 0) FROM LineRemarks WHERE LineID = ?"_s, {lineId});
        const qint64 serial = (last.next() ? last.value(0).toLongLong() : 0) + 1;
        last.finish();
        exec(c.db,
             u"INSERT INTO LineRemarks (LogID, CorpGUID, LogKind, LineID, DocID, SerialNo, Remark, CreMan, Name, "
             u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {newGuid(), c.session.corpGuid, kind, lineId, line.docId, serial, remark, c.session.userGuid, name,
              nowText()});
        t.commit();
    }
    rpc::Table doc;
    doc.fields = {{u"DocEntry"_s, G, 36}, {u"DocNum"_s, S, 20}};
    doc.rows.append({rpc::Value(line.docId), rpc::Value(line.docNum)});
    return okReply({logTable(c, kind, lineId, line), doc});
}

rpc::Record enquiryLineLog(CallContext& c)
{
    return remarkLog(c, EnquiryLog);
}

rpc::Record purchaseLineLog(CallContext& c)
{
    return remarkLog(c, PurchaseLog);
}

// DataAction 5: the items of the line's part, the values they offer and the values chosen for the line. A chosen
// value whose item the catalogue no longer has still shows, as a single choice offering that value alone: the line
// keeps the caption and value text it was raised with.
rpc::Record lineConfiguration(CallContext& c)
{
    const QString lineId = c.params.value(u"DocEntry");
    if (!isGuidText(lineId))
        return failReply(dialogsBadParam(u"DocEntry"_s));
    rpc::Table items;
    items.fields = {{u"ConfigID"_s, G, 36}, {u"name"_s, S, 50}, {u"Required"_s, B, 0}, {u"SelModel"_s, I, 0}};
    rpc::Table values;
    values.fields = {{u"DocEntry"_s, G, 36}, {u"value"_s, S, 200}, {u"DatarowID"_s, G, 36}};
    rpc::Table chosen;
    chosen.fields = {{u"ConfigID"_s, G, 36}, {u"CfgValueID"_s, G, 36}, {u"ShowOrder"_s, I, 0}};
    if (c.params.value(u"SearchKind") != u"1")
        return okReply({items, values, chosen});
    if (!enquiryLine(c, lineId).found)
        return failReply(kUnknownLine);

    QSqlQuery part = exec(c.db, u"SELECT KQPartID FROM OIPD WHERE DocEntry = ? AND CorpGUID = ?"_s,
                          {lineId, c.session.corpGuid});
    const QString partId = part.next() ? part.value(0).toString() : QString();
    part.finish();

    QSqlQuery qi = exec(c.db,
                        u"SELECT DatarowID AS ConfigID, Name AS name, Required, SelModel FROM PartConfigItems "
                        u"WHERE PartID = ? ORDER BY SortOrder, DatarowID"_s,
                        {partId});
    items.rows = tableFromQuery(qi, c.registry, {}, items.fields).rows;
    QSqlQuery qv = exec(c.db,
                        u"SELECT v.ConfigID AS DocEntry, v.Value AS value, v.DatarowID FROM PartConfigValues v "
                        u"JOIN PartConfigItems i ON i.DatarowID = v.ConfigID WHERE i.PartID = ? "
                        u"ORDER BY i.SortOrder, v.ConfigID, v.SortOrder, v.DatarowID"_s,
                        {partId});
    values.rows = tableFromQuery(qv, c.registry, {}, values.fields).rows;

    QSet<QString> known;
    for (const auto& row : items.rows)
        known.insert(row.at(0).toText());
    QSqlQuery qc = exec(c.db,
                        u"SELECT ConfigID, CfgValueID, ShowOrder, Name, CfgValue FROM OIPD3 "
                        u"WHERE DocEntry = ? AND CorpGUID = ? ORDER BY ShowOrder, DatarowID"_s,
                        {lineId, c.session.corpGuid});
    while (qc.next()) {
        const QString item = qc.value(0).toString();
        const QString value = qc.value(1).toString();
        qint64 order = qc.value(2).toLongLong();
        if (!known.contains(item)) {
            known.insert(item);
            items.rows.append({rpc::Value(item), rpc::Value(qc.value(3).toString()), rpc::Value(false),
                               rpc::Value(qint64(0))});
            values.rows.append({rpc::Value(item), rpc::Value(qc.value(4).toString()), rpc::Value(value)});
            order = 0;
        }
        chosen.rows.append({rpc::Value(item), rpc::Value(value), rpc::Value(order)});
    }
    return okReply({items, values, chosen});
}

// ---- the configuration confirmation ------------------------------------------------------------------------------

struct OwnLine {
    bool found = false;
    QString inquiryId;
};

// `lock`: the line's row stays locked for the rest of the write (the confirmation's steps of one line take turns).
OwnLine ownEnquiryLine(CallContext& c, const QString& lineId, bool lock = false)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT InquiryID FROM OIPD WHERE DocEntry = ? AND CorpGUID = ? AND Status <> ?"_s
                           + (lock ? forUpdate(c.db) : QString()),
                       {lineId, c.session.corpGuid, codes::recDeleted});
    OwnLine line;
    if (q.next()) {
        line.found = true;
        line.inquiryId = q.value(0).toString();
    }
    return line;
}

// DataAction 7: Dataset0 the chosen values with their confirmation, Dataset1 the line's quotations, Dataset4 the
// quality and quantity confirmations (Dataset2 and 3 are empty and kept so the tables stand where clients read them).
rpc::Record confirmationOfLine(CallContext& c)
{
    const QString inquiryId = c.params.value(u"InquiryID");
    const QString lineId = c.params.value(u"DocEntry");
    if (!isGuidText(inquiryId))
        return failReply(dialogsBadParam(u"InquiryID"_s));
    if (!isGuidText(lineId))
        return failReply(dialogsBadParam(u"DocEntry"_s));
    const OwnLine line = ownEnquiryLine(c, lineId);
    if (!line.found || line.inquiryId != inquiryId)
        return failReply(kUnknownLine);

    QSqlQuery qi = exec(c.db,
                        u"SELECT g.Name, g.CfgValue, CASE WHEN k.Confirmed = 1 THEN 1 ELSE 0 END AS sfqr, g.DatarowID "
                        u"FROM OIPD3 g LEFT JOIN LineItemConfirms k ON k.DatarowID = g.DatarowID AND k.CorpGUID = g.CorpGUID "
                        u"LEFT JOIN PartConfigItems i ON i.DatarowID = g.ConfigID "
                        u"WHERE g.DocEntry = ? AND g.CorpGUID = ? "
                        u"ORDER BY COALESCE(i.SortOrder, 0), g.ConfigID, g.ShowOrder, g.DatarowID"_s,
                        {lineId, c.session.corpGuid});
    const rpc::Table items = tableFromQuery(qi, c.registry, kConfig, {{u"sfqr"_s, B, 0}});

    const bool prices = holdsRightNow(c, rights::enquiryPrices);
    QSqlQuery qp = exec(c.db,
                        u"SELECT DatarowID, SupplyName, "_s + (prices ? u"Price"_s : u"NULL AS Price"_s)
                            + u", Quality, QltBak, PriceBak, IsEftv FROM OIPQ WHERE DocEntry = ? AND CorpGUID = ? "
                              u"ORDER BY Credate, DatarowID"_s,
                        {lineId, c.session.corpGuid});
    const rpc::Table quotes = tableFromQuery(qp, c.registry, kQuotes, {{u"Price"_s, FieldType::Currency, 0}});

    QSqlQuery qb = exec(c.db,
                        u"SELECT CHName AS chname, Status AS status FROM LineBaseConfirms "
                        u"WHERE DocEntry = ? AND CorpGUID = ? ORDER BY CHName"_s,
                        {lineId, c.session.corpGuid});
    const rpc::Table base = tableFromQuery(qb, c.registry, {}, {{u"chname"_s, S, 10}, {u"status"_s, S, 1}});

    rpc::Table unused;
    unused.fields = {{u"DatarowID"_s, G, 36}};
    return okReply({items, quotes, unused, unused, base});
}

// The line a save step names, checked to be the caller's and locked for the rest of the step's transaction (the
// caller has begun it); empty (with the refusal set) otherwise.
QString stepLine(CallContext& c, QString& refusal)
{
    const QString lineId = c.params.value(u"DocEntry");
    if (!isGuidText(lineId)) {
        refusal = dialogsBadParam(u"DocEntry"_s);
        return {};
    }
    if (!ownEnquiryLine(c, lineId, true).found) {
        refusal = kUnknownLine;
        return {};
    }
    return lineId;
}

// DataAction 13: clears the line's quality and quantity confirmations ("Status=Delete").
rpc::Record clearBaseConfirms(CallContext& c)
{
    WriteTransaction t(c.db);
    QString refusal;
    const QString lineId = stepLine(c, refusal);
    if (lineId.isEmpty())
        return failReply(refusal);
    if (c.params.value(u"Status") != u"Delete")
        return failReply(dialogsBadParam(u"Status"_s));
    exec(c.db, u"DELETE FROM LineBaseConfirms WHERE DocEntry = ? AND CorpGUID = ?"_s, {lineId, c.session.corpGuid});
    t.commit();
    return okReply();
}

// DataAction 14: stores the quality's or the quantity's confirmation; storing it again replaces it.
rpc::Record storeBaseConfirm(CallContext& c)
{
    WriteTransaction t(c.db);
    QString refusal;
    const QString lineId = stepLine(c, refusal);
    if (lineId.isEmpty())
        return failReply(refusal);
    const QString status = c.params.value(u"Status");
    const QString name = c.params.value(u"CHName");
    if (status != u"1" && status != u"0")
        return failReply(dialogsBadParam(u"Status"_s));
    if (name != kQuality && name != kQuantity)
        return failReply(dialogsBadParam(u"CHName"_s));
    exec(c.db, u"DELETE FROM LineBaseConfirms WHERE DocEntry = ? AND CorpGUID = ? AND CHName = ?"_s,
         {lineId, c.session.corpGuid, name});
    exec(c.db,
         u"INSERT INTO LineBaseConfirms (DatarowID, CorpGUID, DocEntry, CHName, Status, CreMan, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
         {newGuid(), c.session.corpGuid, lineId, name, status, c.session.userGuid, nowText()});
    t.commit();
    return okReply();
}

// DataAction 12: stores one chosen value's confirmation.
rpc::Record storeItemConfirm(CallContext& c)
{
    const QString rowId = c.params.value(u"DatarowID");
    const QString confirmed = c.params.value(u"Confirmed");
    if (!isGuidText(rowId))
        return failReply(dialogsBadParam(u"DatarowID"_s));
    if (confirmed != u"1" && confirmed != u"0")
        return failReply(dialogsBadParam(u"Confirmed"_s));
    // The value's line is locked, as every step of the line's confirmation locks it.
    WriteTransaction t(c.db);
    QSqlQuery q = exec(c.db,
                       u"SELECT g.DocEntry FROM OIPD3 g JOIN OIPD l ON l.DocEntry = g.DocEntry AND l.CorpGUID = g.CorpGUID "
                       u"WHERE g.DatarowID = ? AND g.CorpGUID = ? AND l.Status <> ?"_s
                           + forUpdate(c.db, u"l"_s),
                       {rowId, c.session.corpGuid, codes::recDeleted});
    if (!q.next())
        return failReply(kUnknownLine);
    const QString lineId = q.value(0).toString();
    q.finish();
    exec(c.db, u"DELETE FROM LineItemConfirms WHERE DatarowID = ? AND CorpGUID = ?"_s, {rowId, c.session.corpGuid});
    exec(c.db,
         u"INSERT INTO LineItemConfirms (DatarowID, CorpGUID, DocEntry, Confirmed, CreMan, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?)"_s,
         {rowId, c.session.corpGuid, lineId, confirmed.toInt(), c.session.userGuid, nowText()});
    t.commit();
    return okReply();
}

// DataAction 11: the line's configuration is confirmed, once every element has a stored answer.
rpc::Record confirmLine(CallContext& c)
{
    WriteTransaction t(c.db);
    QString refusal;
    const QString lineId = stepLine(c, refusal);
    if (lineId.isEmpty())
        return failReply(refusal);
    QSqlQuery base = exec(c.db,
                          u"SELECT COUNT(DISTINCT CHName) FROM LineBaseConfirms WHERE DocEntry = ? AND CorpGUID = ?"_s,
                          {lineId, c.session.corpGuid});
    const int answered = base.next() ? base.value(0).toInt() : 0;
    base.finish();
    QSqlQuery open = exec(c.db,
                          u"SELECT COUNT(*) FROM OIPD3 g LEFT JOIN LineItemConfirms k ON k.DatarowID = g.DatarowID "
                          u"AND k.CorpGUID = g.CorpGUID WHERE g.DocEntry = ? AND g.CorpGUID = ? AND k.DatarowID IS NULL"_s,
                          {lineId, c.session.corpGuid});
    const int unanswered = open.next() ? open.value(0).toInt() : 1;
    open.finish();
    if (answered < 2 || unanswered > 0)
        return failReply(kIncomplete);
    QSqlQuery confirmed = exec(c.db, u"UPDATE OIPD SET CfgCnfrm = 1 WHERE DocEntry = ? AND CorpGUID = ?"_s,
                               {lineId, c.session.corpGuid});
    if (confirmed.numRowsAffected() != 1)
        return failReply(kUnknownLine);
    t.commit();
    return okReply();
}

}  // namespace

void registerEnquiryLineDialogs(Registry& r)
{
    r.addTable({kRemarks,
                {{u"LogID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"LogKind"_s, I, 0},
                 {u"LineID"_s, G, 36},
                 {u"DocID"_s, G, 36},
                 {u"SerialNo"_s, I, 0},
                 {u"Remark"_s, M, 0},
                 {u"CreMan"_s, G, 36},
                 {u"Name"_s, S, 50},
                 {u"Credate"_s, D, 0}},
                u"LogID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_LineRemarks_Line ON LineRemarks (LineID, LogKind, SerialNo)"_s}});
    r.addTable({kBaseConfirms,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"CHName"_s, S, 10},
                 {u"Status"_s, S, 1},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_LineBaseConfirms_Line ON LineBaseConfirms (DocEntry, CHName)"_s}});
    // Keyed by the chosen value's row (OIPD3.DatarowID): one answer per value.
    r.addTable({kItemConfirms,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"Confirmed"_s, I, 0},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_LineItemConfirms_Line ON LineItemConfirms (DocEntry)"_s}});

    r.addBusiness(kLogBusiness, EnquiryLog, &enquiryLineLog, enquiryLineReaders());
    r.addBusiness(kLogBusiness, PurchaseLog, &purchaseLineLog, rights::purchase);
    r.addBusiness(kLogBusiness, 5, &lineConfiguration, enquiryLineReaders());
    r.addBusiness(kConfirmBusiness, 7, &confirmationOfLine, enquiryLineReaders());
    r.addBusiness(kConfirmBusiness, 11, &confirmLine, enquiryRights);
    r.addBusiness(kStepsBusiness, 12, &storeItemConfirm, enquiryRights);
    r.addBusiness(kStepsBusiness, 13, &clearBaseConfirms, enquiryRights);
    r.addBusiness(kStepsBusiness, 14, &storeBaseConfirm, enquiryRights);
    r.addDemoSeed(&seedEnquiryLineDialogsDemo);
}

}  // namespace server
