// The enquiry wizard's document ("GetInquiryDocumentsNew" 1, 2, 10 and 15) and what UpdateData may write to an
// enquiry's header (OIDD), lines (OIPD) and configuration rows (OIPD3).
//
// Decisions this area makes:
// - A new enquiry's load (1) answers the five tables with their columns and no rows, so the client can append to
//   them; a saved enquiry's load (2) answers the same columns with its rows. Removed lines are not loaded.
// - The company, the creator and the salesman of every row come from the session, never from the change log.
// - An enquiry is editable while it is a draft (Status recNew or recDraft). Once submitted, its header and its
//   lines are refused with "数据递交后，此单不能修改或者取消配件"; the one exception is the submission itself,
//   whose header change moves a draft to recLive in the same call as its lines.
// - While another user holds the enquiry's edit lock, no change of it is written.
// - Numbers are "XJ", the day (yyMMdd) and four digits, counted per company and day through the shared counter,
//   so several server processes never hand out one number twice. Numbering and release are repeatable: a
//   retried request finds the work done and succeeds without doing it again.

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/RightCheck.h"
#include "server/Store.h"
#include "server/areas/CarModels.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/EnquiryLocks.h"
#include "server/areas/EnquiryWizard.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QDate>
#include <QSqlQuery>

namespace server {

using namespace Qt::StringLiterals;

QString enquiry::nextDocNum(QSqlDatabase db, const QString& corp)
{
    const QString prefix = u"XJ"_s + QDate::currentDate().toString(u"yyMMdd"_s);
    const qint64 n = nextNumber(db, u"OIDD/"_s + corp + u'/' + prefix, [&] {
        QSqlQuery last = exec(db,
                              u"SELECT DocNum FROM OIDD WHERE CorpGUID = ? AND DocNum LIKE ? ORDER BY DocNum DESC LIMIT 1"_s,
                              {corp, QString(prefix + u'%')});
        return last.next() ? last.value(0).toString().mid(prefix.size()).toLongLong() : 0;
    });
    return prefix + u"%1"_s.arg(n, 4, 10, QChar(u'0'));
}

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;

using namespace server::fields;

const QString& kDocumentNoRight = domain::refusals::noRight;
const QString kNotEditable = u"数据递交后，此单不能修改或者取消配件"_s;
const QString kNoEnquiry = u"询价单不存在或不属于当前企业。"_s;

bool mayEditEnquiries(QSqlDatabase db, const Session& s)
{
    return holdsRightNow(db, s, rights::priceManage) || holdsRightNow(db, s, rights::enquiryPrices);
}

bool mayEditEnquiries(CallContext& c)
{
    return mayEditEnquiries(c.db, c.session);
}

bool isDraft(const QString& status)
{
    return status == codes::recNew || status == codes::recDraft;
}

// Status and processing status of an enquiry of the company; nullopt when there is none.
struct EnquiryState {
    QString status;
    QString inqStats;
    QString docNum;
};
// `locked`: for a write that decides on the state, which then stays as read until the write commits.
std::optional<EnquiryState> enquiryState(QSqlDatabase db, const QString& id, const QString& corp, bool locked = false)
{
    QSqlQuery q = exec(db,
                       u"SELECT Status, InqStats, DocNum FROM OIDD WHERE DocEntry = ? AND CorpGUID = ?"_s
                           + (locked ? forUpdate(db) : QString()),
                       {id, corp});
    if (!q.next())
        return std::nullopt;
    return EnquiryState{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// ---- loading ----------------------------------------------------------------------------------------------------

rpc::Record loadDocument(CallContext& c, const QString& id)
{
    // A new enquiry gets the same statements with no row, so the columns are the same in both answers.
    const QVariantList key{id, c.session.corpGuid};
    const QString lineWhere = u" WHERE l.InquiryID = ? AND l.CorpGUID = ? AND COALESCE(l.Status, '') <> ?"_s;
    const QVariantList lineKey{id, c.session.corpGuid, codes::recDeleted};

    QSqlQuery header = exec(
        c.db,
        u"SELECT d.DocEntry, d.ChatGUID, d.Lever AS lever, d.InqStats, d.MaxSrlNo, d.CarType, d.KQOwnID, d.CarID, "
        u"d.VIN, d.Remark, d.Linkman, d.AreaCode, d.LinkTel, d.ExtsNum, d.LinkPhone, d.CorpGUID AS CorpID, d.Status, "
        u"d.CreMan AS creMan, d.SalesMan, d.IsSendMsg, d.BlHisID, d.BillType FROM OIDD d "
        u"WHERE d.DocEntry = ? AND d.CorpGUID = ?"_s,
        key);
    const rpc::Table headerTable =
        tableFromQuery(header, c.registry, kHeaders, {{u"lever"_s, I, 0}, {u"CorpID"_s, G, 36}, {u"creMan"_s, G, 36}});

    QSqlQuery lines = exec(c.db,
                           u"SELECT l.InquiryID, l.DocEntry, l.ChatGUID, l.Lever AS lever, l.KQPartID, l.SerialNo, "
                           u"l.CstQlt, l.Num, l.CstPartNO, l.Remark, l.Status, l.InqStats, l.PartType, l.CreMan "
                           u"FROM OIPD l"_s + lineWhere + u" ORDER BY l.SerialNo, l.DocEntry"_s,
                           lineKey);
    const rpc::Table lineTable = tableFromQuery(lines, c.registry, kLines, {{u"lever"_s, I, 0}});

    const QString configFrom = u" FROM OIPD3 g JOIN OIPD l ON l.DocEntry = g.DocEntry"_s + lineWhere
                               + u" ORDER BY l.SerialNo, g.ShowOrder, g.DatarowID"_s;
    QSqlQuery config = exec(c.db,
                            u"SELECT g.DatarowID, g.DocEntry, g.InquiryID, g.ConfigID, g.CfgValueID, g.ShowOrder, "
                            u"g.CreMan AS creMan"_s + configFrom,
                            lineKey);
    const rpc::Table configTable = tableFromQuery(config, c.registry, kConfig, {{u"creMan"_s, G, 36}});

    QSqlQuery shown = exec(
        c.db,
        u"SELECT l.DocEntry, l.SerialNo, l.KQPartID, COALESCE(NULLIF(l.PartName, ''), (SELECT p.Name FROM "
        u"PartCatalogue p WHERE p.DocEntry = l.KQPartID), '') AS Name, l.Num, l.CstPartNO, l.Remark, l.CstQlt, "
        u"l.PartType, l.Status, (SELECT d.DocNum FROM OIDD d WHERE d.DocEntry = l.InquiryID) AS DocNum, "
        u"l.DocEntry AS ObjectID FROM OIPD l"_s + lineWhere + u" ORDER BY l.SerialNo, l.DocEntry"_s,
        lineKey);
    const rpc::Table shownTable = tableFromQuery(shown, c.registry, kLines,
                                                 {{u"Name"_s, S, 100}, {u"DocNum"_s, S, 20}, {u"ObjectID"_s, G, 36}});

    QSqlQuery shownConfig = exec(c.db,
                                 u"SELECT g.DocEntry, g.DatarowID, g.Name AS name, g.CfgValue AS value, g.ConfigID, "
                                 u"g.CfgValueID, g.ShowOrder"_s + configFrom,
                                 lineKey);
    const rpc::Table shownConfigTable =
        tableFromQuery(shownConfig, c.registry, kConfig, {{u"name"_s, S, 100}, {u"value"_s, S, 200}});

    return okReply({headerTable, lineTable, configTable, shownTable, shownConfigTable});
}

rpc::Record newDocument(CallContext& c)
{
    if (!mayEditEnquiries(c))
        return failReply(kDocumentNoRight);
    // No enquiry has the nil id: the statements answer their columns and no row.
    return loadDocument(c, u"00000000-0000-0000-0000-000000000000"_s);
}

rpc::Record savedDocument(CallContext& c)
{
    if (!mayEditEnquiries(c))
        return failReply(kDocumentNoRight);
    const QString id = c.params.value(u"DocEntry").trimmed();
    if (!guid::isGuidText(id))
        return failReply(u"参数格式错误：DocEntry"_s);
    if (!enquiryState(c.db, id, c.session.corpGuid))
        return failReply(kNoEnquiry);
    return loadDocument(c, id);
}

// ---- numbering and release --------------------------------------------------------------------------------------

rpc::Record numberDocument(CallContext& c)
{
    if (!mayEditEnquiries(c))
        return failReply(kDocumentNoRight);
    const QString id = c.params.value(u"InquiryDocEntry").trimmed();
    const QString status = c.params.value(u"InquiryStatus").trimmed();
    if (!guid::isGuidText(id))
        return failReply(u"参数格式错误：InquiryDocEntry"_s);
    if (status != codes::recDraft && status != codes::recLive)
        return failReply(u"参数格式错误：InquiryStatus"_s);
    WriteTransaction tx(c.db);
    const std::optional<EnquiryState> state = enquiryState(c.db, id, c.session.corpGuid, true);
    if (!state)
        return failReply(kNoEnquiry);
    // A retried request finds its work done; any other state is not one this request may leave.
    if (state->status != codes::recNew && state->status != status)
        return failReply(u"询价单状态不正确。"_s);
    if (status == codes::recLive && state->inqStats != codes::pstPending)
        return failReply(u"询价单尚未递交。"_s);
    const QString docNum = state->docNum.isEmpty() ? nextDocNum(c.db, c.session.corpGuid) : state->docNum;
    exec(c.db,
         u"UPDATE OIDD SET Status = ?, DocNum = ?, Credate = COALESCE(Credate, ?) WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {status, docNum, rpc::dateTimeToWire(QDateTime::currentDateTime()), id, c.session.corpGuid});
    tx.commit();
    return okReply();
}

rpc::Record releaseDocument(CallContext& c)
{
    if (!mayEditEnquiries(c))
        return failReply(kDocumentNoRight);
    const QString id = c.params.value(u"InquiryID").trimmed();
    if (!guid::isGuidText(id))
        return failReply(u"参数格式错误：InquiryID"_s);
    WriteTransaction tx(c.db);
    const std::optional<EnquiryState> state = enquiryState(c.db, id, c.session.corpGuid, true);
    if (!state)
        return failReply(kNoEnquiry);
    if (state->status != codes::recLive || state->inqStats != codes::pstPending)
        return failReply(u"询价单尚未递交。"_s);
    // The submission time opens the enquiry to the suppliers' quotations.
    exec(c.db, u"UPDATE OIDD SET CmplDate = COALESCE(CmplDate, ?) WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {rpc::dateTimeToWire(QDateTime::currentDateTime()), id, c.session.corpGuid});
    tx.commit();
    return okReply();
}

// ---- UpdateData -------------------------------------------------------------------------------------------------

QString textOf(const QHash<QString, rpc::Value>& row, const QString& column)
{
    const rpc::Value v = row.value(column);
    return v.isNull() ? QString() : v.toText();
}

bool changed(const RowCheckContext& c, const QString& column)
{
    return c.row.contains(column) && (!c.oldRow || c.row.value(column) != c.oldRow->value(column));
}

QString submittedKey(const QString& id)
{
    return u"submitted:"_s + id;
}

// Whether the lines of an enquiry may change in this call: a draft, or one this call's header change submits.
QString linesEditable(const RowCheckContext& c, const QString& enquiryId)
{
    const std::optional<EnquiryState> state = enquiryState(c.db, enquiryId, c.session.corpGuid, true);
    if (!state)
        return kNoEnquiry;
    if (!isDraft(state->status) && !(c.callState && c.callState->contains(submittedKey(enquiryId))))
        return kNotEditable;
    if (!enquirylocks::otherHolder(c.db, enquiryId, c.session).isEmpty())
        return enquirylocks::lockedByOtherText();
    return {};
}

QString checkVehicle(const RowCheckContext& c)
{
    const QString vehicle = textOf(c.row, u"KQOwnID"_s);
    if (vehicle.isEmpty() || !changed(c, u"KQOwnID"_s))
        return {};
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(c.db),
                       {vehicle, c.session.corpGuid});
    return q.next() ? QString() : u"车辆不存在或不属于当前企业。"_s;
}

QString checkHeader(const RowCheckContext& c)
{
    if (!mayEditEnquiries(c.db, c.session))
        return kDocumentNoRight;
    const QString id = textOf(c.row, u"DocEntry"_s);
    const QString status = textOf(c.row, u"Status"_s);
    const QString inqStats = textOf(c.row, u"InqStats"_s);
    if (c.action == rpc::Delta::Delete)
        return u"不允许删除询价单。"_s;
    if (changed(c, u"InqStats"_s) && inqStats != codes::pstNotSubmitted && inqStats != codes::pstPending)
        return u"询价单状态不正确。"_s;
    if (c.action == rpc::Delta::Insert) {
        // A new enquiry starts as recNew; the numbering request gives it its status.
        if (status != codes::recNew)
            return u"询价单状态不正确。"_s;
        return checkVehicle(c);
    }
    const std::optional<EnquiryState> state = enquiryState(c.db, id, c.session.corpGuid, true);
    if (!state)
        return kNoEnquiry;
    if (!isDraft(state->status))
        return kNotEditable;
    if (!enquirylocks::otherHolder(c.db, id, c.session).isEmpty())
        return enquirylocks::lockedByOtherText();
    if (changed(c, u"Status"_s)) {
        if (status == codes::recLive) {
            if (inqStats != codes::pstPending && state->inqStats != codes::pstPending)
                return u"询价单状态不正确。"_s;
            if (c.callState)
                c.callState->insert(submittedKey(id), true);
        } else if (!isDraft(status)) {
            return u"询价单状态不正确。"_s;
        }
    }
    return checkVehicle(c);
}

// An enquiry keeps the names of its vehicle and car model as they were when it was raised or last changed.
QString afterHeader(const RowCheckContext& c)
{
    if (c.action != rpc::Delta::Insert && !changed(c, u"KQOwnID"_s) && !changed(c, u"CarID"_s)
        && !changed(c, u"CarType"_s))
        return {};
    exec(c.db,
         u"UPDATE OIDD SET KQOwnName = COALESCE((SELECT v.Name FROM MCOI v WHERE v.DocEntry = OIDD.KQOwnID AND "
         u"v.CorpID = OIDD.CorpGUID), KQOwnName), PlateNum = COALESCE((SELECT v.PlateNum FROM MCOI v WHERE "
         u"v.DocEntry = OIDD.KQOwnID AND v.CorpID = OIDD.CorpGUID), PlateNum), CarTypeName = COALESCE(CASE WHEN "
         u"COALESCE(CarType, 0) = 0 THEN (SELECT m.Name FROM "_s
             + carmodels::kLibraryTable + u" m WHERE m.DocEntry = OIDD.CarID) ELSE (SELECT m.CarType FROM "_s
             + carmodels::kCustomTable
             + u" m WHERE m.DocEntry = OIDD.CarID AND m.CorpID = OIDD.CorpGUID) END, CarTypeName) "
               u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {textOf(c.row, u"DocEntry"_s), c.session.corpGuid});
    return {};
}

// A line's number is its name in the enquiry's conversations and quotations: no two lines of an enquiry share one,
// whatever number a client that read a stale counter proposes. The header row is locked first, so two saves of
// one enquiry's lines check one after the other.
QString serialNumberTaken(const RowCheckContext& c, const QString& lineId, const QString& enquiryId)
{
    if (!c.row.contains(u"SerialNo"_s) || (c.action != rpc::Delta::Insert && !changed(c, u"SerialNo"_s)))
        return {};
    exec(c.db, u"SELECT 1 FROM OIDD WHERE DocEntry = ? AND CorpGUID = ?"_s + forUpdate(c.db),
         {enquiryId, c.session.corpGuid})
        .finish();
    const QString number = textOf(c.row, u"SerialNo"_s);
    QSqlQuery taken = exec(c.db,
                           u"SELECT 1 FROM OIPD WHERE InquiryID = ? AND CorpGUID = ? AND SerialNo = ? AND DocEntry <> ?"_s,
                           {enquiryId, c.session.corpGuid, number.toLongLong(), lineId});
    if (!taken.next())
        return {};
    return u"询价单中已有序号为%1的配件，请关闭后重新打开此询价单再添加配件。"_s.arg(number);
}

QString checkLine(const RowCheckContext& c)
{
    if (!mayEditEnquiries(c.db, c.session))
        return kDocumentNoRight;
    const QString id = textOf(c.row, u"DocEntry"_s);
    QString enquiryId = textOf(c.row, u"InquiryID"_s);
    if (c.action != rpc::Delta::Insert) {
        // The stored line says which enquiry it belongs to; a change log cannot move it to another.
        QSqlQuery q = exec(c.db, u"SELECT InquiryID FROM OIPD WHERE DocEntry = ? AND CorpGUID = ?"_s + forUpdate(c.db),
                           {id, c.session.corpGuid});
        const QString stored = q.next() ? q.value(0).toString() : QString();
        if (c.row.contains(u"InquiryID"_s) && enquiryId != stored)
            return u"配件不能移到其他询价单。"_s;
        enquiryId = stored;
    }
    if (QString why = linesEditable(c, enquiryId); !why.isEmpty())
        return why;
    return serialNumberTaken(c, id, enquiryId);
}

QString checkConfig(const RowCheckContext& c)
{
    if (!mayEditEnquiries(c.db, c.session))
        return kDocumentNoRight;
    const QString id = textOf(c.row, u"DatarowID"_s);
    QString lineId = textOf(c.row, u"DocEntry"_s);
    QString enquiryId = textOf(c.row, u"InquiryID"_s);
    if (c.action != rpc::Delta::Insert) {
        QSqlQuery q = exec(c.db,
                           u"SELECT DocEntry, InquiryID FROM OIPD3 WHERE DatarowID = ? AND CorpGUID = ?"_s + forUpdate(c.db),
                           {id, c.session.corpGuid});
        const QString storedLine = q.next() ? q.value(0).toString() : QString();
        const QString storedEnquiry = q.isValid() ? q.value(1).toString() : QString();
        if ((c.row.contains(u"DocEntry"_s) && lineId != storedLine)
            || (c.row.contains(u"InquiryID"_s) && enquiryId != storedEnquiry))
            return u"配置不能移到其他配件。"_s;
        lineId = storedLine;
        enquiryId = storedEnquiry;
    }
    // The line must be one of the enquiry the row names (it may have been added earlier in this same call).
    QSqlQuery line = exec(c.db, u"SELECT InquiryID FROM OIPD WHERE DocEntry = ? AND CorpGUID = ?"_s + forUpdate(c.db),
                          {lineId, c.session.corpGuid});
    if (!line.next() || line.value(0).toString() != enquiryId)
        return u"上级单据不存在或不属于当前企业："_s + lineId;
    return linesEditable(c, enquiryId);
}

// A configuration row keeps the caption and the value text chosen beside their ids, for the lists that show it.
QString afterConfig(const RowCheckContext& c)
{
    if (c.action == rpc::Delta::Delete)
        return {};
    exec(c.db,
         u"UPDATE OIPD3 SET Name = COALESCE((SELECT i.Name FROM PartConfigItems i WHERE i.DatarowID = OIPD3.ConfigID), "
         u"Name), CfgValue = COALESCE((SELECT v.Value FROM PartConfigValues v WHERE v.DatarowID = OIPD3.CfgValueID), "
         u"CfgValue) WHERE DatarowID = ? AND CorpGUID = ?"_s,
         {textOf(c.row, u"DatarowID"_s), c.session.corpGuid});
    return {};
}

QString afterLine(const RowCheckContext& c)
{
    // A new line is linked to no solution yet (negative link kinds), so the list shows no solution label on it.
    if (c.action == rpc::Delta::Insert)
        exec(c.db,
             u"UPDATE OIPD SET Credate = COALESCE(Credate, ?), LastKind = COALESCE(LastKind, -1), "
             u"NextKind = COALESCE(NextKind, -1) WHERE DocEntry = ? AND CorpGUID = ?"_s,
             {rpc::dateTimeToWire(QDateTime::currentDateTime()), textOf(c.row, u"DocEntry"_s), c.session.corpGuid});
    return {};
}

}  // namespace

void registerEnquiryDocumentArea(Registry& r)
{
    enquirylocks::registerEnquiryLocks(r);

    r.addBusiness(enquiry::kBusiness, 1, &newDocument);
    r.addBusiness(enquiry::kBusiness, 2, &savedDocument);
    r.addBusiness(enquiry::kBusiness, 10, &numberDocument);
    r.addBusiness(enquiry::kBusiness, 15, &releaseDocument);

    r.allowUpdate(UpdateRule{
        .table = kHeaders,
        .keyField = u"DocEntry"_s,
        .columns = {u"ChatGUID"_s, u"Lever"_s, u"InqStats"_s, u"MaxSrlNo"_s, u"CarType"_s, u"KQOwnID"_s, u"CarID"_s,
                    u"VIN"_s, u"Remark"_s, u"Linkman"_s, u"AreaCode"_s, u"LinkTel"_s, u"ExtsNum"_s, u"LinkPhone"_s,
                    u"Status"_s, u"CreMan"_s, u"SalesMan"_s, u"IsSendMsg"_s, u"BlHisID"_s, u"BillType"_s},
        // The company comes from the session; the header's copy of it is not stored.
        .ignoredColumns = {u"CorpID"_s},
        .rowCheck = &checkHeader,
        .userColumns = {u"CreMan"_s, u"SalesMan"_s},
        .afterWrite = &afterHeader,
    });
    r.allowUpdate(UpdateRule{
        .table = kLines,
        .keyField = u"DocEntry"_s,
        .columns = {u"InquiryID"_s, u"ChatGUID"_s, u"Lever"_s, u"KQPartID"_s, u"SerialNo"_s, u"CstQlt"_s, u"Num"_s,
                    u"CstPartNO"_s, u"Remark"_s, u"Status"_s, u"InqStats"_s, u"PartType"_s, u"CreMan"_s},
        .parents = {{u"InquiryID"_s, kHeaders}},
        .rowCheck = &checkLine,
        .userColumns = {u"CreMan"_s},
        .afterWrite = &afterLine,
    });
    r.allowUpdate(UpdateRule{
        .table = kConfig,
        .keyField = u"DatarowID"_s,
        .columns = {u"DocEntry"_s, u"InquiryID"_s, u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder"_s, u"CreMan"_s},
        .parents = {{u"DocEntry"_s, kLines}, {u"InquiryID"_s, kHeaders}},
        .rowCheck = &checkConfig,
        .userColumns = {u"CreMan"_s},
        .afterWrite = &afterConfig,
    });
}

}  // namespace server
