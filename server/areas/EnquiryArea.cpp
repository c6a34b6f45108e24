// Car-model enquiries ("GetInquiryDocumentsNew"): the paged list of a company's enquiries (count, the ids of one
// page, the page's details) over the header, line, configuration and quotation tables.
//
// Decisions this area makes:
// - The company is always the caller's. Every enquiry id a details request names is looked up within it; an id
//   of another company gives no row, as an unknown one does.
// - Whether quoted prices are sent is decided from the caller's rights at each call (the right to see enquiry
//   prices), never from the "IsCanLookPrice" line of the request. Without the right the quotation rows come with
//   an empty Price.
// - An enquiry keeps the vehicle's name, plate and car-model name it was raised for (KQOwnName, PlateNum,
//   CarTypeName): a document shows what it was made for. Whoever changes the vehicle or the car model of an
//   enquiry writes them again. A configuration row keeps the caption and the value text chosen (Name,
//   CfgValue) beside their ids for the same reason.
// - A line's name is its own (user-defined parts) or else the name of its catalogue part.
// - Search texts are bound and matched as plain text (LIKE with its wildcards escaped); dates come as
//   yyyy-MM-dd; TopNum and MaxNum must describe a page inside the list (1 <= TopNum <= MaxNum, at most
//   kMaxPageSize documents). Anything else is refused with the key that was wrong.
// - The list's order is the newest first (creation time, then id), so pages never overlap or skip.

#include "server/areas/EnquiryArea.h"

#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/RightCheck.h"
#include "server/ReplyTables.h"
#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/UsersAccess.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace server {

void seedEnquiryDemo(QSqlDatabase& db, const ServerOptions& options);

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;
using guid::isGuidText;

using namespace server::fields;


using lists::BadParam;
using lists::badParamText;
using lists::placeholders;


// The catalogue or own name of a line, as SQL over the line alias "l".
const QString kLineName =
    u"COALESCE(NULLIF(l.PartName, ''), (SELECT c.Name FROM PartCatalogue c WHERE c.DocEntry = l.KQPartID), '')"_s;

// ---- the list's conditions -------------------------------------------------------------------------------------

struct ListFilter {
    QString where;  // over the header alias "d"
    QVariantList values;
};

ListFilter listFilter(CallContext& c)
{
    const ParamText& p = c.params;
    ListFilter f;
    QStringList conds{u"d.CorpGUID = ?"_s};
    f.values << c.session.corpGuid;

    const QString kind = p.value(u"DocKind");
    if (kind == u"1") {
        conds << u"d.Status = ?"_s;
        f.values << codes::recVoided;
    } else if (kind == u"0") {
        conds << u"d.Status <> ? AND d.Status <> ?"_s;
        f.values << codes::recVoided << codes::recDeleted;
    } else {
        throw BadParam{u"DocKind"_s};
    }

    const QString status = p.value(u"InqStats").trimmed();
    if (!status.isEmpty()) {
        if (!isGuidText(status))
            throw BadParam{u"InqStats"_s};
        conds << u"d.InqStats = ?"_s;
        f.values << status;
    }

    // A part name matches an enquiry that has a line holding any of its words.
    const QStringList words = lists::searchWords(p.value(u"PartName"));
    if (!words.isEmpty()) {
        f.values << codes::recDeleted;
        QStringList any;
        for (const QString& w : words) {
            any << likeMatch(c.db, kLineName);
            f.values << likeContains(w);
        }
        conds << u"EXISTS (SELECT 1 FROM OIPD l WHERE l.InquiryID = d.DocEntry AND l.Status <> ? AND ("_s
                     + any.join(u" OR "_s) + u"))"_s;
    }

    const QString plate = p.value(u"PlateNum").trimmed();
    if (!plate.isEmpty()) {
        conds << likeMatch(c.db, u"d.PlateNum"_s);
        f.values << likeContains(plate);
    }

    // "Only purchasable": an enquiry with at least one quotation still in force.
    if (p.has(u"PchCheck")) {
        if (p.value(u"PchCheck") != u"1")
            throw BadParam{u"PchCheck"_s};
        conds << u"EXISTS (SELECT 1 FROM OIPQ q WHERE q.InquiryID = d.DocEntry AND q.IsEftv = 1)"_s;
    }

    const QString owner = p.value(u"KQOwnID").trimmed();
    if (!owner.isEmpty()) {
        if (!isGuidText(owner))
            throw BadParam{u"KQOwnID"_s};
        conds << u"d.KQOwnID = ?"_s;
        f.values << owner;
    }

    const QString docNum = p.value(u"DocNum").trimmed();
    if (!docNum.isEmpty()) {
        conds << likeMatch(c.db, u"d.DocNum"_s);
        f.values << likeContains(docNum);
    }

    lists::addDayRange(p, u"d.Credate"_s, conds, f.values);
    lists::checkFilterCount(p);

    f.where = conds.join(u" AND "_s);
    return f;
}

const QString kOrder = u" ORDER BY d.Credate DESC, d.DocEntry DESC"_s;

rpc::Record countDocuments(CallContext& c)
{
    try {
        const ListFilter f = listFilter(c);
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) AS count FROM OIDD d WHERE "_s + f.where, f.values);
        return okReply({tableFromQuery(q, c.registry, {}, {{u"count"_s, I, 0}})});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

rpc::Record pageIds(CallContext& c)
{
    try {
        const lists::PageWindow page = lists::pageWindow(c.params, kMaxPageSize);
        ListFilter f = listFilter(c);
        const QString columns = u"SELECT d.DocEntry, d.KQOwnID, d.CarType, d.CarID FROM OIDD d WHERE "_s;
        // The first page reads its own rows as it finds them. A later page is found in the list's index alone, and
        // only its own rows are read for their vehicle columns, not those of the pages before it.
        QString sql;
        if (page.offset == 0) {
            f.values << page.limit;
            sql = columns + f.where + kOrder + u" LIMIT ?"_s;
        } else {
            f.values << page.limit << page.offset;
            sql = columns + u"d.DocEntry IN (SELECT d.DocEntry FROM OIDD d WHERE "_s + f.where + kOrder
                  + u" LIMIT ? OFFSET ?)"_s + kOrder;
        }
        QSqlQuery q = exec(c.db, sql, f.values);
        return okReply({tableFromQuery(q, c.registry, kHeaders)});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

// ---- details of one page ---------------------------------------------------------------------------------------

rpc::Record pageDetails(CallContext& c)
{
    // Either right opens the list (declared at registration, read at the gate); the prices right also shows the
    // quoted prices.
    const QSet<QString> held = heldRightsNow(c, enquiryRights);
    QStringList requested;
    try {
        requested = lists::numberedIds(c.params, u"IqryDocEntry"_s, kMaxPageSize);
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
    const bool prices = held.contains(rights::enquiryPrices);

    // Only the caller's own enquiries; their order is the list's. Each read finds its rows by their keys, so planned
    // once. Where the reads go to the database together, each keeps to the caller's enquiries by itself and all are
    // sent at once; elsewhere the reads after the enquiries take the ids the enquiries' read found.
    ReadBatch batch(c.db, kept::Plan::Once);
    const lists::PictureCounts carPictures(batch, c.registry, u"d.DocEntry"_s, codes::fgCarModel, u"CarImgNum"_s);
    const lists::PictureCounts partPictures(batch, c.registry, u"l.DocEntry"_s, codes::fgEnquiryPart,
                                            u"PartImgNum"_s);
    const lists::Subquery ownEnquiries = lists::ownKeys(u"d"_s, u"DocEntry"_s, c.session.corpGuid, requested);
    batch.add(u"SELECT d.DocEntry, d.DocNum, d.Status, d.InqStats, d.SubEqSt, d.LastLkID, d.BillType, d.InputKind, "
              u"d.KQOwnID, d.KQOwnName, d.PlateNum, d.VIN, d.CarID, d.CarType AS CarTpOrg, d.CarTypeName, d.OldCarID, "
              u"COALESCE(u.UserShowName, '') AS CreManName, d.Credate, d.CmplDate, d.ExpEdDat, d.EndDate, d.BrkDate, "
              u"d.BrkReson, d.ChatGUID"_s
                  + carPictures.column()
                  + u" FROM OIDD d LEFT JOIN Users u ON u.UserGUID = d.CreMan AND u.CorpGUID = d.CorpGUID WHERE "_s
                  + ownEnquiries.sql + kOrder,
              carPictures.columnValues() + ownEnquiries.values);
    // The reads of the enquiries `own` (the list of an "IN (…)"): their lines still in them, the lines' pictures,
    // the quotations (those of a removed line are left out below rather than by joining the lines again) and the
    // lines' configuration.
    const auto addEnquiryReads = [&](const lists::Subquery& own) {
        const QString shownLines = u"l.Status <> ? AND l.InquiryID IN ("_s + own.sql + u")"_s;
        QVariantList lineValues{codes::recDeleted};
        lineValues += own.values;
        batch.add(u"SELECT l.DocEntry, l.InquiryID, l.SerialNo, COALESCE(NULLIF(l.PartName, ''), c.Name, '') "
                  u"AS PartName, l.PartType, l.CstQlt, l.CstPartNO, l.PartNO, l.Num, l.Remark, l.InqStats, "
                  u"l.BrkReson, l.LastKind, l.NextKind, NULL AS DocNum, l.KQPartID, l.ChatGUID, l.Lever"_s
                      + partPictures.column()
                      + u" FROM OIPD l LEFT JOIN PartCatalogue c ON c.DocEntry = l.KQPartID WHERE "_s + shownLines
                      + u" ORDER BY l.InquiryID, l.SerialNo"_s,
                  partPictures.columnValues() + lineValues);
        partPictures.addRead(batch, u"SELECT l.DocEntry FROM OIPD l WHERE "_s + shownLines, lineValues);
        batch.add(u"SELECT q.DatarowID, q.DocEntry, q.InquiryID, q.SupplyID, q.SupplyName, q.CreMan, q.CreManName, "_s
                      + (prices ? u"q.Price"_s : u"NULL AS Price"_s)
                      + u", q.Quality, q.QltBak, q.PriceBak, q.BillType, q.SDocNum, q.OdStat, q.ODDay, q.IsEftv "
                        u"FROM OIPQ q WHERE q.InquiryID IN ("_s
                      + own.sql + u") ORDER BY q.InquiryID, q.DocEntry, q.Credate, q.DatarowID"_s,
                  own.values);
        batch.add(u"SELECT g.DocEntry, g.Name, g.CfgValue FROM OIPD3 g JOIN OIPD l ON l.DocEntry = g.DocEntry WHERE "_s
                      + shownLines + u" ORDER BY g.DocEntry, g.ShowOrder, g.DatarowID"_s,
                  lineValues);
    };
    if (batch.together()) {
        const lists::Subquery own = lists::ownIds(kHeaders, u"DocEntry"_s, c.session.corpGuid, requested);
        carPictures.addRead(batch, own.sql, own.values);
        addEnquiryReads(own);
    }

    QSqlQuery heads = batch.next();
    rpc::Table headTable = tableFromQuery(heads, c.registry, kHeaders,
                                          {{u"CarTpOrg"_s, I, 0}, {u"CreManName"_s, S, 50}, {u"CarImgNum"_s, I, 0}});
    const rpc::Table carPictureCounts = carPictures.take(headTable, u"DocEntry", batch);
    if (!batch.together())
        addEnquiryReads(lists::idList(lists::columnTexts(headTable, u"DocEntry")));

    QSqlQuery lines = batch.next();
    rpc::Table lineTable = tableFromQuery(lines, c.registry, kLines,
                                          {{u"PartName"_s, S, 100}, {u"DocNum"_s, S, 20}, {u"PartImgNum"_s, I, 0}});
    const rpc::Table partPictureCounts = partPictures.take(lineTable, u"DocEntry", batch);
    // A line's enquiry number is its enquiry's, which the page's enquiries hold already.
    {
        QHash<QString, rpc::Value> docNums;
        const qsizetype headId = headTable.fieldIndex(u"DocEntry"), headNum = headTable.fieldIndex(u"DocNum");
        for (const auto& row : std::as_const(headTable.rows))
            docNums.insert(row.at(headId).toText(), row.at(headNum));
        const qsizetype enquiry = lineTable.fieldIndex(u"InquiryID"), num = lineTable.fieldIndex(u"DocNum");
        for (auto& row : lineTable.rows)
            row[num] = docNums.value(row.at(enquiry).toText());
    }

    QSqlQuery quotes = batch.next();
    rpc::Table quoteTable = tableFromQuery(quotes, c.registry, kQuotes, {{u"Price"_s, FieldType::Currency, 0}});
    {
        QSet<std::pair<QString, QString>> shown;
        const qsizetype line = lineTable.fieldIndex(u"DocEntry"), enquiry = lineTable.fieldIndex(u"InquiryID");
        for (const auto& row : std::as_const(lineTable.rows))
            shown.insert({row.at(line).toText(), row.at(enquiry).toText()});
        const qsizetype quoted = quoteTable.fieldIndex(u"DocEntry"), of = quoteTable.fieldIndex(u"InquiryID");
        quoteTable.rows.removeIf([&](const QList<rpc::Value>& row) {
            return !shown.contains({row.at(quoted).toText(), row.at(of).toText()});
        });
    }

    QSqlQuery config = batch.next();
    const rpc::Table configTable = tableFromQuery(config, c.registry, kConfig);

    return okReply({headTable, lineTable, quoteTable, configTable, carPictureCounts, partPictureCounts});
}

}  // namespace

bool enquiry::mayUseEnquiries(CallContext& c)
{
    return !heldRightsNow(c, enquiryRights).isEmpty();
}

void registerEnquiryArea(Registry& r)
{
    r.addTable({kHeaders,
                {{u"DocEntry"_s, G, 36},     {u"CorpGUID"_s, G, 36},       {u"DocNum"_s, S, 20},
                 {u"ChatGUID"_s, G, 36},     {u"Lever"_s, I, 0},         {u"Status"_s, G, 36},
                 {u"InqStats"_s, G, 36},     {u"SubEqSt"_s, G, 36},      {u"LastLkID"_s, G, 36},
                 {u"BillType"_s, G, 36},     {u"InputKind"_s, I, 0},     {u"MaxSrlNo"_s, I, 0},
                 {u"CarType"_s, I, 0},       {u"KQOwnID"_s, G, 36},      {u"KQOwnName"_s, S, 50},
                 {u"PlateNum"_s, S, 20},     {u"CarID"_s, S, 36},        {u"CarTypeName"_s, S, 200},
                 {u"OldCarID"_s, S, 36},     {u"VIN"_s, S, 17},          {u"Remark"_s, M, 0},
                 {u"Linkman"_s, S, 50},      {u"AreaCode"_s, S, 10},     {u"LinkTel"_s, S, 30},
                 {u"ExtsNum"_s, S, 10},      {u"LinkPhone"_s, S, 30},    {u"CreMan"_s, G, 36},
                 {u"SalesMan"_s, G, 36},     {u"IsSendMsg"_s, FieldType::Boolean, 0},
                 {u"BlHisID"_s, S, 36},      {u"Credate"_s, D, 0},       {u"CmplDate"_s, D, 0},
                 {u"ExpEdDat"_s, D, 0},      {u"EndDate"_s, D, 0},       {u"BrkDate"_s, D, 0},
                 {u"BrkReson"_s, S, 200}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                // The list's filter and order, with the state it filters on: counts and pages read the index alone.
                {u"DROP INDEX IF EXISTS IX_OIDD_List"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OIDD_Page ON OIDD (CorpGUID, Credate, DocEntry, Status)"_s,
                 // A conversation finds the documents and lines it is about by their topic.
                 u"CREATE INDEX IF NOT EXISTS IX_OIDD_Chat ON OIDD (ChatGUID)"_s}});
    r.addTable({kLines,
                {{u"DocEntry"_s, G, 36},    {u"CorpGUID"_s, G, 36},     {u"InquiryID"_s, G, 36},
                 {u"ChatGUID"_s, G, 36},    {u"Lever"_s, I, 0},       {u"KQPartID"_s, G, 36},
                 {u"PartName"_s, S, 100},   {u"SerialNo"_s, I, 0},    {u"PartType"_s, I, 0},
                 {u"CstQlt"_s, G, 36},      {u"Num"_s, I, 0},         {u"CstPartNO"_s, S, 50},
                 {u"PartNO"_s, S, 50},      {u"Remark"_s, M, 0},      {u"Status"_s, G, 36},
                 {u"InqStats"_s, G, 36},    {u"BrkReson"_s, S, 200},  {u"LastKind"_s, I, 0},
                 {u"NextKind"_s, I, 0},     {u"CfgCnfrm"_s, FieldType::Boolean, 0},
                 {u"CreMan"_s, G, 36},      {u"Credate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OIPD_Inquiry ON OIPD (InquiryID, SerialNo)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OIPD_Chat ON OIPD (ChatGUID)"_s,
                 // The dashboard's quoted parts: a company's parts in the order of its quotations' index.
                 u"CREATE INDEX IF NOT EXISTS IX_OIPD_Corp ON OIPD (CorpGUID, DocEntry, Status)"_s}});
    r.addTable({kConfig,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"InquiryID"_s, G, 36},
                 {u"ConfigID"_s, G, 36},
                 {u"CfgValueID"_s, G, 36},
                 {u"ShowOrder"_s, I, 0},
                 {u"Name"_s, S, 100},
                 {u"CfgValue"_s, S, 200},
                 {u"CreMan"_s, G, 36}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OIPD3_Line ON OIPD3 (DocEntry, ShowOrder)"_s}});
    // Quotations belong to the enquiring company (CorpGUID) and name the supplier that made them.
    r.addTable({kQuotes,
                {{u"DatarowID"_s, G, 36},  {u"CorpGUID"_s, G, 36},     {u"DocEntry"_s, G, 36},
                 {u"InquiryID"_s, G, 36},  {u"SupplyID"_s, G, 36},   {u"SupplyName"_s, S, 100},
                 {u"CreMan"_s, G, 36},     {u"CreManName"_s, S, 50}, {u"Price"_s, FieldType::Currency, 0},
                 {u"Quality"_s, G, 36},    {u"QltBak"_s, S, 200},    {u"PriceBak"_s, S, 200},
                 {u"BillType"_s, G, 36},   {u"SDocNum"_s, S, 20},    {u"OdStat"_s, I, 0},
                 {u"ODDay"_s, I, 0},       {u"IsEftv"_s, I, 0},      {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                // A page's quotations by their enquiries, in the order they are sent.
                {u"DROP INDEX IF EXISTS IX_OIPQ_Line"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OIPQ_LineOrder ON OIPQ (InquiryID, DocEntry, Credate, DatarowID)"_s,
                 // The dashboard's quoted parts: the quoted lines of a company from the index alone.
                 u"CREATE INDEX IF NOT EXISTS IX_OIPQ_Corp ON OIPQ (CorpGUID, DocEntry)"_s}});

    r.addBusiness(enquiry::kBusiness, 3, &countDocuments, enquiryRights);
    r.addBusiness(enquiry::kBusiness, 4, &pageIds, enquiryRights);
    r.addBusiness(enquiry::kBusiness, 5, &pageDetails, enquiryRights);
    r.addDemoSeed(&seedEnquiryDemo);
}

}  // namespace server
