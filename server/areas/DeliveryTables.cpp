// The delivery-note table and the tables a set of notes is read with.
//
// Decisions made here:
// - A note's parts are the live lines of the company's orders that name it; a voided line is out of its note.
// - A note's vehicles are the vehicles of its parts' enquiries, with the same vehicle ids as the order views give
//   them (one per order, vehicle owner and car), so a vehicle band finds its parts as it does there.
// - A part carries its own processing state once the platform has set one; until then it is in its order's.
// - A received part may be returned up to its bought quantity less what its applications claim (a rejected one
//   gives its quantity back); any other part has nothing to return.

#include "server/areas/DeliveryTables.h"

#include "platform/core/FileGroups.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/ReturnsArea.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server::delivery {

using namespace Qt::StringLiterals;

namespace {

using namespace server::fields;

using lists::columnTexts;

}  // namespace

// Each read finds its rows by their keys, so planned once. Where the reads go to the database together, each keeps
// to the company's notes by itself and all are sent at once; elsewhere each read takes the ids the reads before it
// found.
rpc::Record noteTables(CallContext& c, const QStringList& ids)
{
    ReadBatch batch(c.db, kept::Plan::Once);
    const lists::PictureCounts notePictures(batch, c.registry, u"n.DocEntry"_s, filegroups::fgDeliveryNote,
                                            u"CarImgNum"_s);
    const lists::PictureCounts partPictures(batch, c.registry, u"l.DatarowID"_s, filegroups::fgPurchasePart,
                                            u"PartImgNum"_s);

    // The notes, put in the order of `ids` below.
    const lists::Subquery ownNotes = lists::ownKeys(u"n"_s, u"DocEntry"_s, c.session.corpGuid, ids);
    batch.add(
        u"SELECT n.DocEntry, n.Status, COALESCE(n.RcvMan, '') AS RcvMan, "
        u"COALESCE((SELECT COALESCE(NULLIF(u.UserShowName, ''), u.UserName) FROM Users u WHERE u.UserGUID = n.RcvMan), "
        u"'') AS RcvManName, n.RcvDate, n.FrDocNum, n.FrDpNtNm, n.TrStyle, n.DocNum, COALESCE(n.IsAbnormal, 0) AS "
        u"IsAbnormal, n.FrDpNtID, n.RcvDpNtID, n.FrDpNtAd, n.DlvDate, n.DlvNum, n.NlBxNum, n.Remark, n.TtlCltn, "
        u"n.Freight, n.NlBxFee, n.FreightPt, n.NlBxPt, n.Insured, n.OtherPay, n.CltnPay, n.WholePay, n.FtRcvName, "
        u"n.FtRcvPhn, n.RcvDpNtNm, n.RcvDpNtAd, n.DlvAddr, n.FDArvTo"_s
            + notePictures.column() + u" FROM ODLN n WHERE "_s + ownNotes.sql,
        notePictures.columnValues() + ownNotes.values);

    // The live lines of the company's notes `own` (the list of an "IN (…)"): the notes' parts.
    const auto liveLinesOf = [&](const lists::Subquery& own) {
        QVariantList lineValues{c.session.corpGuid};
        lineValues += own.values;
        lineValues << enquiry::codes::recVoided;
        return lists::Subquery{lists::ownRows(u"l"_s) + u" AND l.DlvCfmID IN ("_s + own.sql
                                   + u") AND (l.Status IS NULL OR l.Status <> ?)"_s,
                               lineValues};
    };
    // The vehicles of the parts `lines`, the parts themselves and their picture counts.
    const auto addLineReads = [&](const lists::Subquery& lines) {
        batch.add(
            u"SELECT v.DlvCfmID, v.PurchaseID, v.KQOwnID, v.CarID, COALESCE(d.CarType, 0) AS CarType, "
            u"COALESCE(d.VIN, '') AS VIN, COALESCE(d.CarTypeName, '') AS CarTypeName, "
            u"COALESCE(d.KQOwnName, '') AS KQOwnName, COALESCE(d.PlateNum, '') AS PlateNum FROM (SELECT l.DlvCfmID, "
            u"l.DocEntry AS PurchaseID, l.KQOwnID, l.CarID, MIN(l.SerialNo) AS FirstLine, MIN(l.InquiryID) AS "
            u"InquiryID FROM POR1 l WHERE "_s
                + lines.sql
                + u" GROUP BY l.DlvCfmID, l.DocEntry, l.KQOwnID, l.CarID) v LEFT JOIN OIDD d ON d.DocEntry = "
                  u"v.InquiryID ORDER BY v.DlvCfmID, v.PurchaseID, v.FirstLine"_s,
            lines.values);
        QVariantList partValues{purchaseorders::codes::pstReceived, int(returns::Rejected)};
        partValues += partPictures.columnValues();
        partValues += lines.values;
        batch.add(
            u"SELECT l.DatarowID AS DocEntry, l.DlvCfmID, l.DocEntry AS PurchaseID, l.KQOwnID, l.CarID, l.InqPartID, "
            u"l.InqPrcID, l.LineTotal AS MoneyT, l.PartName, COALESCE(p.PartType, 0) AS PartType, l.SerialNo, l.Num, "
            u"l.Price, l.Quality, COALESCE(q.QltBak, '') AS QltBak, o.BillType, COALESCE(q.PriceBak, '') AS PriceBak, "
            u"COALESCE(q.OdStat, 0) AS OdStat, COALESCE(q.ODDay, 0) AS ODDay, COALESCE(l.LastKind, -1) AS LastKind, "
            u"COALESCE(l.NextKind, -1) AS NextKind, COALESCE(l.PchStats, o.PchStats) AS PchStats, "
            u"CASE WHEN COALESCE(l.PchStats, o.PchStats) = ? THEN l.Num - COALESCE((SELECT SUM(a.Num) FROM ORTA a "
            u"WHERE a.PartID = l.DatarowID AND "_s
                + lists::sameCompany(u"a"_s, u"l"_s)
                + u" AND a.Status <> ?), 0) ELSE 0 END AS CanRtnNum, "
                  u"COALESCE(o.IsAbnormal, 0) AS IsAbnormal, l.SupplyID, COALESCE(q.SupplyName, '') AS SupplyName, "
                  u"COALESCE(q.CreManName, '') AS CreManName, COALESCE(q.CreMan, '') AS PrcCreMan, "
                  u"COALESCE(l.Remark, '') AS Remark"_s
                + partPictures.column()
                + u" FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry "
                  u"LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID AND "_s
                + lists::sameCompany(u"q"_s, u"l"_s) + u" LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID AND "_s
                + lists::sameCompany(u"p"_s, u"l"_s) + u" WHERE "_s + lines.sql
                + u" ORDER BY l.DlvCfmID, l.DocEntry, l.SerialNo"_s,
            partValues);
        partPictures.addRead(batch, u"SELECT l.DatarowID FROM POR1 l WHERE "_s + lines.sql, lines.values);
    };
    // The configuration and the remarks of the enquiry lines `enquiryLines` behind the parts.
    const auto addEnquiryLineReads = [&](const lists::Subquery& enquiryLines) {
        QVariantList enquiryValues{c.session.corpGuid};
        enquiryValues += enquiryLines.values;
        batch.add(u"SELECT g.DocEntry, g.Name, g.CfgValue FROM OIPD3 g WHERE "_s + lists::ownRows(u"g"_s)
                      + u" AND g.DocEntry IN ("_s + enquiryLines.sql
                      + u") ORDER BY g.DocEntry, g.ShowOrder, g.DatarowID"_s,
                  enquiryValues);
        batch.add(u"SELECT p.DocEntry, p.Remark FROM OIPD p WHERE "_s + lists::ownRows(u"p"_s)
                      + u" AND p.DocEntry IN ("_s + enquiryLines.sql + u") AND p.Remark <> '' ORDER BY p.DocEntry"_s,
                  enquiryValues);
    };
    if (batch.together()) {
        const lists::Subquery own = lists::ownIds(kNotes, u"DocEntry"_s, c.session.corpGuid, ids);
        notePictures.addRead(batch, own.sql, own.values);
        const lists::Subquery lines = liveLinesOf(own);
        addLineReads(lines);
        addEnquiryLineReads({u"SELECT l.InqPartID FROM POR1 l WHERE "_s + lines.sql, lines.values});
    }

    QSqlQuery heads = batch.next();
    rpc::Table notes = tableFromQuery(heads, c.registry, kNotes,
                                      {{u"RcvMan"_s, G, 36},
                                       {u"RcvManName"_s, S, 50},
                                       {u"IsAbnormal"_s, I, 0},
                                       {u"CarImgNum"_s, I, 0}});
    lists::sortByIds(notes, ids);
    const rpc::Table notePictureCounts = notePictures.take(notes, u"DocEntry", batch);
    if (!batch.together())
        addLineReads(liveLinesOf(lists::idList(columnTexts(notes, u"DocEntry"))));

    QSqlQuery cars = batch.next();
    rpc::Table vehicles = tableFromQuery(cars, c.registry, enquiry::kHeaders,
                                         {{u"DlvCfmID"_s, G, 36}, {u"PurchaseID"_s, G, 36}, {u"CarType"_s, I, 0}});
    purchaseorders::addVehicleIds(vehicles);

    QSqlQuery partRows = batch.next();
    rpc::Table parts = tableFromQuery(partRows, c.registry, purchasing::kOrderLines,
                                      {{u"DocEntry"_s, G, 36},   {u"PurchaseID"_s, G, 36}, {u"MoneyT"_s, C, 0},
                                       {u"PartType"_s, I, 0},    {u"QltBak"_s, S, 200},    {u"BillType"_s, G, 36},
                                       {u"PriceBak"_s, S, 200},  {u"OdStat"_s, I, 0},      {u"ODDay"_s, I, 0},
                                       {u"LastKind"_s, I, 0},    {u"NextKind"_s, I, 0},    {u"PchStats"_s, G, 36},
                                       {u"CanRtnNum"_s, I, 0},   {u"IsAbnormal"_s, I, 0},  {u"SupplyName"_s, S, 100},
                                       {u"CreManName"_s, S, 50}, {u"PrcCreMan"_s, G, 36},  {u"Remark"_s, M, 0},
                                       {u"PartImgNum"_s, I, 0}});
    const rpc::Table partPictureCounts = partPictures.take(parts, u"DocEntry", batch);
    purchaseorders::addVehicleIds(parts);

    if (!batch.together())
        addEnquiryLineReads(lists::idList(columnTexts(parts, u"InqPartID")));
    QSqlQuery config = batch.next();
    const rpc::Table configTable = tableFromQuery(config, c.registry, enquiry::kConfig);
    QSqlQuery remarks = batch.next();
    const rpc::Table remarkTable = tableFromQuery(remarks, c.registry, enquiry::kLines);

    return okReply({notes, vehicles, parts, configTable, notePictureCounts, partPictureCounts, remarkTable});
}

void registerDeliveryTables(Registry& r)
{
    r.addTable({kNotes,
                {{u"DocEntry"_s, G, 36},  {u"CorpGUID"_s, G, 36},  {u"DocNum"_s, S, 20},    {u"Status"_s, G, 36},
                 {u"FrDocNum"_s, S, 30},  {u"FrDpNtID"_s, G, 36},  {u"FrDpNtNm"_s, S, 50},  {u"FrDpNtAd"_s, S, 200},
                 {u"TrStyle"_s, S, 20},   {u"DlvDate"_s, D, 0},    {u"DlvNum"_s, I, 0},     {u"NlBxNum"_s, I, 0},
                 {u"Remark"_s, M, 0},     {u"TtlCltn"_s, C, 0},    {u"Freight"_s, C, 0},    {u"NlBxFee"_s, C, 0},
                 {u"FreightPt"_s, S, 20}, {u"NlBxPt"_s, S, 20},    {u"Insured"_s, C, 0},    {u"OtherPay"_s, C, 0},
                 {u"CltnPay"_s, C, 0},    {u"WholePay"_s, C, 0},   {u"FtRcvName"_s, S, 50}, {u"FtRcvPhn"_s, S, 30},
                 {u"RcvDpNtID"_s, G, 36}, {u"RcvDpNtNm"_s, S, 50}, {u"RcvDpNtAd"_s, S, 200}, {u"DlvAddr"_s, S, 200},
                 {u"FDArvTo"_s, S, 50},   {u"RcvMan"_s, G, 36},    {u"RcvDate"_s, D, 0},    {u"IsAbnormal"_s, I, 0},
                 {u"Credate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                // The list's filter and its whole order (a page never sorts the company's rows).
                {u"DROP INDEX IF EXISTS IX_ODLN_List"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_ODLN_Page ON ODLN (CorpGUID, DlvDate, DocEntry)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_POR1_Note ON POR1 (DlvCfmID)"_s}});
}

}  // namespace server::delivery
