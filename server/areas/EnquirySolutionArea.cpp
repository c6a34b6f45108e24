// The platform's solutions of enquiries: a pending solution beside the enquiry it solves
// ("GetInquiryDocumentsNew" 16), an enquiry made from an accepted solution beside the enquiry behind it (17), and
// the buyer's acceptance ("GetEnquirySolutionPost" 1), which makes the new enquiry from the proposed lines.
//
// Decisions this area makes:
// - The company is always the caller's: an enquiry of another company reads as missing, and nothing is written
//   for it. Reading and accepting need the right to work with the enquiry list.
// - A solution can be accepted while it awaits the buyer (the enquiry is live, being quoted and marked as having
//   a solution) and while it proposes at least one line that can be quoted.
// - Accepting is done once per enquiry. The client makes new ids for each attempt, so a resent or repeated
//   accept (a double click, a retry after a lost answer) finds the solution accepted and answers success without
//   making a second enquiry.
// - The new enquiry takes the old one's vehicle, car model, invoice kind and contact, is live and being quoted at
//   once, and names the old enquiry in LastLkID. Its lines are the proposed lines in their order with their
//   configuration; a line that cannot be quoted keeps its reason and stands as not quotable. The old enquiry is
//   voided: the new one replaces it, and it stays readable behind the new one.

#include "server/areas/EnquirySolution.h"

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/EnquiryWizard.h"
#include "server/areas/VehiclesCommon.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;
using namespace server::solution;
using server::vehicles::bound;

using namespace server::fields;

const QString kNoSolution = u"此单没有待确认的解决方案。"_s;
const QString kNothingToQuote = u"此方案没有可以询价的配件，无法继续询价。"_s;

// A line's name: its own (user-defined parts) or else its catalogue part's, over the alias given.
QString lineName(const QString& alias)
{
    return u"COALESCE(NULLIF("_s + alias + u".PartName, ''), (SELECT c.Name FROM PartCatalogue c WHERE c.DocEntry = "_s
           + alias + u".KQPartID), '')"_s;
}

struct Header {
    QString status;
    QString inqStats;
    QString subEqSt;
    QString lastLkId;
};

// `locked`: for a write that decides on the header, which then stays as read until the write commits.
std::optional<Header> headerOf(CallContext& c, const QString& id, bool locked = false)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT Status, InqStats, SubEqSt, LastLkID FROM OIDD WHERE DocEntry = ? AND CorpGUID = ?"_s
                           + (locked ? forUpdate(c.db) : QString()),
                       {bound(id), c.session.corpGuid});
    if (!q.next())
        return std::nullopt;
    return Header{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

// Dataset0: what the solution forms show of an enquiry.
rpc::Table headerTable(CallContext& c, const QString& id)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DocEntry, DocNum, CmplDate, VIN, InputKind, BillType, ChatGUID FROM OIDD "
                       u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
                       {id, c.session.corpGuid});
    return tableFromQuery(q, c.registry, kHeaders);
}

// An enquiry's lines as the old side of a solution: the link kind and link of each.
rpc::Table oldLines(CallContext& c, const QString& id)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT l.NextKind, l.DocEntry, COALESCE(k.NextLkID, '') AS NextLkID, l.SerialNo, "_s
                           + lineName(u"l"_s)
                           + u" AS PartName, l.CstPartNO, l.CstQlt, l.Remark FROM OIPD l "
                             u"LEFT JOIN OIPL k ON k.DocEntry = l.DocEntry AND k.CorpGUID = l.CorpGUID "
                             u"WHERE l.InquiryID = ? AND l.CorpGUID = ? AND l.Status <> ? ORDER BY l.SerialNo, l.DocEntry"_s,
                       {id, c.session.corpGuid, codes::recDeleted});
    return tableFromQuery(q, c.registry, kLines, {{u"NextLkID"_s, G, 36}, {u"PartName"_s, S, 100}});
}

// The configuration values of an enquiry's lines (keyed by the line), as one part of a union.
QString lineConfigSql()
{
    return u"SELECT g.DocEntry, g.Name, g.CfgValue, g.ShowOrder, g.DatarowID FROM OIPD3 g JOIN OIPD l ON "
           u"l.DocEntry = g.DocEntry WHERE l.InquiryID = ? AND l.CorpGUID = ? AND g.CorpGUID = ? AND l.Status <> ?"_s;
}

// Dataset2: the configuration values of the union's parts, each line's in its order.
rpc::Table configTable(CallContext& c, const QString& unionSql, const QVariantList& values)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT u.DocEntry, u.Name, u.CfgValue FROM ("_s + unionSql
                           + u") u ORDER BY u.DocEntry, u.ShowOrder, u.DatarowID"_s,
                       values);
    return tableFromQuery(q, c.registry, kConfig);
}

// ---- 16: a pending solution ----------------------------------------------------------------------------------------

rpc::Record pendingSolution(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    if (!headerOf(c, id))
        return failReply(badParam(u"DocEntry"_s));
    const QString corp = c.session.corpGuid;

    const rpc::Table config =
        configTable(c,
                    lineConfigSql()
                        + u" UNION ALL SELECT g.DocEntry, g.Name, g.CfgValue, g.ShowOrder, g.DatarowID FROM OISL3 g "
                          u"JOIN OISL s ON s.DatarowID = g.DocEntry WHERE s.InquiryID = ? AND s.CorpGUID = ? "
                          u"AND g.CorpGUID = ?"_s,
                    {id, corp, corp, codes::recDeleted, id, corp, corp});

    // The proposed lines have no enquiry line yet: their own id stands as the line and as its key.
    QSqlQuery proposed = exec(c.db,
                              u"SELECT s.LastKind, s.DatarowID AS DocEntry, s.LastLkID, s.SerialNo, "_s + lineName(u"s"_s)
                                  + u" AS PartName, s.CstPartNO, s.CstQlt, s.Remark, s.DatarowID AS datarowid, s.BrkReson "
                                    u"FROM OISL s WHERE s.InquiryID = ? AND s.CorpGUID = ? ORDER BY s.SerialNo, s.DatarowID"_s,
                              {id, corp});
    const rpc::Table proposedTable = tableFromQuery(
        proposed, c.registry, kProposedLines,
        {{u"DocEntry"_s, G, 36}, {u"PartName"_s, S, 100}, {u"datarowid"_s, G, 36}});

    // Dataset3 keeps its place so that the proposed lines stand in Dataset4, where the form reads them.
    rpc::Table unused;
    unused.fields = {{u"DocEntry"_s, G, 36}};
    return okReply({headerTable(c, id), oldLines(c, id), config, unused, proposedTable});
}

// ---- 17: the enquiry behind an enquiry made from a solution --------------------------------------------------------

rpc::Record solutionSource(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    const QString oldId = c.params.value(u"LastLkID").trimmed();
    const std::optional<Header> made = headerOf(c, id);
    if (!made)
        return failReply(badParam(u"DocEntry"_s));
    // Only the enquiry this one names as its source, and only one of the company's own.
    if (oldId.isEmpty() || made->lastLkId != oldId || !headerOf(c, oldId))
        return failReply(badParam(u"LastLkID"_s));
    const QString corp = c.session.corpGuid;

    const rpc::Table config = configTable(c, lineConfigSql() + u" UNION ALL "_s + lineConfigSql(),
                                          {oldId, corp, corp, codes::recDeleted, id, corp, corp, codes::recDeleted});
    QSqlQuery lines = exec(c.db,
                           u"SELECT l.LastKind, l.DocEntry, COALESCE(k.LastLkID, '') AS LastLkID, l.SerialNo, "_s
                               + lineName(u"l"_s)
                               + u" AS PartName, l.CstPartNO, l.CstQlt, l.Remark, l.BrkReson FROM OIPD l "
                                 u"LEFT JOIN OIPL k ON k.DocEntry = l.DocEntry AND k.CorpGUID = l.CorpGUID "
                                 u"WHERE l.InquiryID = ? AND l.CorpGUID = ? AND l.Status <> ? ORDER BY l.SerialNo, l.DocEntry"_s,
                           {id, corp, codes::recDeleted});
    const rpc::Table lineTable =
        tableFromQuery(lines, c.registry, kLines, {{u"LastLkID"_s, G, 36}, {u"PartName"_s, S, 100}});
    return okReply({headerTable(c, oldId), oldLines(c, oldId), config, lineTable});
}

// ---- GetEnquirySolutionPost 1: accept ------------------------------------------------------------------------------

struct Proposed {
    QString id;
    int kind = 0;
    QString lastLkId;
    QString brkReson;
};

QList<Proposed> proposedLines(CallContext& c, const QString& enquiryId)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DatarowID, LastKind, LastLkID, BrkReson FROM OISL WHERE InquiryID = ? AND CorpGUID = ? "
                       u"ORDER BY SerialNo, DatarowID"_s,
                       {enquiryId, c.session.corpGuid});
    QList<Proposed> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

bool quotable(int kind)
{
    return kind >= lkNormal && kind <= lkReplaced;
}

// The new enquiry: the old one's vehicle, model, invoice kind and contact; live, being quoted, numbered.
void insertEnquiry(CallContext& c, const QString& oldId, const QString& newId, int lineCount)
{
    const QString now = nowText();
    exec(c.db,
         u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, ChatGUID, Lever, Status, InqStats, SubEqSt, LastLkID, BillType, "
         u"InputKind, MaxSrlNo, CarType, KQOwnID, KQOwnName, PlateNum, CarID, CarTypeName, OldCarID, VIN, Remark, "
         u"Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, CreMan, SalesMan, IsSendMsg, BlHisID, Credate, CmplDate, "
         u"ExpEdDat) "
         u"SELECT ?, CorpGUID, ?, ?, Lever, ?, ?, '', DocEntry, BillType, InputKind, ?, CarType, KQOwnID, KQOwnName, "
         u"PlateNum, CarID, CarTypeName, OldCarID, VIN, Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, ?, "
         u"SalesMan, IsSendMsg, '', ?, ?, ExpEdDat FROM OIDD WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {newId, nextDocNum(c.db, c.session.corpGuid), newGuid(), codes::recLive, codes::pstPending, lineCount,
          c.session.userGuid, now, now, oldId, c.session.corpGuid});
}

// One new line from a proposed line, with its configuration and its link to the old lines.
void insertLine(CallContext& c, const QString& newId, const Proposed& p)
{
    const QString corp = c.session.corpGuid;
    const QString lineId = newGuid();
    exec(c.db,
         u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, ChatGUID, Lever, KQPartID, PartName, SerialNo, PartType, "
         u"CstQlt, Num, CstPartNO, PartNO, Remark, Status, InqStats, BrkReson, LastKind, NextKind, CfgCnfrm, CreMan, "
         u"Credate) SELECT ?, CorpGUID, ?, ?, 2, KQPartID, PartName, SerialNo, PartType, CstQlt, Num, CstPartNO, '', "
         u"Remark, ?, ?, BrkReson, LastKind, -1, 0, ?, ? FROM OISL WHERE DatarowID = ? AND CorpGUID = ?"_s,
         {lineId, newId, newGuid(), codes::recLive, quotable(p.kind) ? codes::pstPending : codes::pstCancelled,
          c.session.userGuid, nowText(), p.id, corp});

    QSqlQuery config = exec(c.db,
                            u"SELECT ConfigID, CfgValueID, ShowOrder, Name, CfgValue FROM OISL3 WHERE DocEntry = ? "
                            u"AND CorpGUID = ? ORDER BY ShowOrder, DatarowID"_s,
                            {p.id, corp});
    QList<QVariantList> rows;
    while (config.next())
        rows.append({config.value(0), config.value(1), config.value(2), config.value(3), config.value(4)});
    config.finish();
    for (const QVariantList& r : rows)
        exec(c.db,
             u"INSERT INTO OIPD3 (DatarowID, CorpGUID, DocEntry, InquiryID, ConfigID, CfgValueID, ShowOrder, Name, "
             u"CfgValue, CreMan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {newGuid(), corp, lineId, newId, r.at(0), r.at(1), r.at(2), r.at(3), r.at(4), c.session.userGuid});

    exec(c.db, u"INSERT INTO OIPL (DocEntry, CorpGUID, InquiryID, NextLkID, LastLkID) VALUES (?, ?, ?, '', ?)"_s,
         {lineId, corp, newId, p.lastLkId});
    exec(c.db, u"UPDATE OISL SET NewLineID = ? WHERE DatarowID = ? AND CorpGUID = ?"_s, {lineId, p.id, corp});
}

// The enquiry made from the accepted solution of an enquiry; nullopt while none was accepted.
std::optional<QString> acceptedEnquiry(CallContext& c, const QString& oldId)
{
    QSqlQuery q = exec(c.db, u"SELECT NewOrderID FROM OISK WHERE OldOrderID = ? AND CorpGUID = ?"_s,
                       {oldId, c.session.corpGuid});
    if (q.next())
        return q.value(0).toString();
    return std::nullopt;
}

rpc::Record acceptOnce(CallContext& c, const QString& oldId, const QString& newId, const QString& linkId)
{
    // The old enquiry is locked before anything is read: a second accept waits here and then finds it accepted.
    WriteTransaction t(c.db);
    const std::optional<Header> old = headerOf(c, oldId, true);
    if (!old)
        return failReply(badParam(u"OldOrderID"_s));
    if (acceptedEnquiry(c, oldId))
        return okReply();
    if (old->status != codes::recLive || old->inqStats != codes::pstPending || old->subEqSt != codes::ssHasSolution)
        return failReply(kNoSolution);
    const QList<Proposed> lines = proposedLines(c, oldId);
    if (std::none_of(lines.begin(), lines.end(), [](const Proposed& l) { return quotable(l.kind); }))
        return failReply(kNothingToQuote);
    // Ids the client made: never one that exists already, whoever's it is.
    QSqlQuery taken = exec(c.db,
                           u"SELECT (SELECT COUNT(*) FROM OIDD WHERE DocEntry = ?) + (SELECT COUNT(*) FROM OISK "
                           u"WHERE LinkID = ?)"_s,
                           {newId, linkId});
    if (taken.next() && taken.value(0).toInt() > 0)
        return failReply(badParam(u"NewOrderID"_s));
    taken.finish();

    insertEnquiry(c, oldId, newId, int(lines.size()));
    for (const Proposed& line : lines)
        insertLine(c, newId, line);
    exec(c.db,
         u"INSERT INTO OISK (LinkID, CorpGUID, OldOrderID, NewOrderID, CreMan, Credate) VALUES (?, ?, ?, ?, ?, ?)"_s,
         {linkId, c.session.corpGuid, oldId, newId, c.session.userGuid, nowText()});
    exec(c.db, u"UPDATE OIDD SET Status = ?, SubEqSt = '', BrkDate = ? WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {codes::recVoided, nowText(), oldId, c.session.corpGuid});
    t.commit();
    return okReply();
}

rpc::Record acceptSolution(CallContext& c)
{
    const ParamText& p = c.params;
    const QString oldId = p.value(u"OldOrderID").trimmed();
    const QString newId = p.value(u"NewOrderID").trimmed();
    const QString linkId = p.value(u"LinkID").trimmed();
    if (!guid::isGuidText(oldId))
        return failReply(badParam(u"OldOrderID"_s));
    if (!guid::isGuidText(newId))
        return failReply(badParam(u"NewOrderID"_s));
    if (!guid::isGuidText(linkId) || linkId == newId)
        return failReply(badParam(u"LinkID"_s));
    if (p.value(u"SesAprDst").trimmed() != sesAccept)
        return failReply(badParam(u"SesAprDst"_s));

    try {
        return acceptOnce(c, oldId, newId, linkId);
    } catch (const DbError&) {
        // Another server process accepted the same solution at the same moment (the one accepted solution per
        // enquiry is a unique index): its enquiry stands, and this request has done what it asked for.
        if (acceptedEnquiry(c, oldId))
            return okReply();
        throw;
    }
}

}  // namespace

void registerEnquirySolutionArea(Registry& r)
{
    r.addTable({kLineLinks,
                {{u"DocEntry"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"InquiryID"_s, G, 36},
                 {u"NextLkID"_s, G, 36},
                 {u"LastLkID"_s, G, 36}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OIPL_Inquiry ON OIPL (InquiryID)"_s}});
    r.addTable({kProposedLines,
                {{u"DatarowID"_s, G, 36},  {u"CorpGUID"_s, G, 36},   {u"InquiryID"_s, G, 36}, {u"LastLkID"_s, G, 36},
                 {u"LastKind"_s, I, 0},    {u"SerialNo"_s, I, 0},    {u"KQPartID"_s, G, 36},  {u"PartName"_s, S, 100},
                 {u"PartType"_s, I, 0},    {u"CstQlt"_s, G, 36},     {u"Num"_s, I, 0},        {u"CstPartNO"_s, S, 50},
                 {u"Remark"_s, M, 0},      {u"BrkReson"_s, S, 200},  {u"NewLineID"_s, G, 36}, {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OISL_Inquiry ON OISL (InquiryID, SerialNo)"_s}});
    r.addTable({kProposedConfig,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"ConfigID"_s, G, 36},
                 {u"CfgValueID"_s, G, 36},
                 {u"ShowOrder"_s, I, 0},
                 {u"Name"_s, S, 100},
                 {u"CfgValue"_s, S, 200}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OISL3_Line ON OISL3 (DocEntry, ShowOrder)"_s}});
    r.addTable({kAccepted,
                {{u"LinkID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"OldOrderID"_s, G, 36},
                 {u"NewOrderID"_s, G, 36},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"LinkID"_s,
                u"CorpGUID"_s,
                // One accepted solution per enquiry, also when two servers take the same accept at once.
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_OISK_Old ON OISK (OldOrderID)"_s}});

    r.addBusiness(enquiry::kBusiness, 16, &pendingSolution, enquiry::enquiryRights);
    r.addBusiness(enquiry::kBusiness, 17, &solutionSource, enquiry::enquiryRights);
    r.addBusiness(solution::kBusiness, 1, &acceptSolution, enquiry::enquiryRights);
    r.addDemoSeed(&seedEnquirySolutionDemo);
}

}  // namespace server
