// What the enquiry wizard looks up beside the enquiry itself, and the single actions of the enquiry list on one
// enquiry: the vehicle and car model of the overview ("GetPreviewDocuments" 1), whether lines have pictures
// ("GetInquiryDocumentsNew" 23), voiding an enquiry (6), removing a line (7), changing the vehicle (8), the parts
// and quotations of the batch purchase (9) and the print template (21).
//
// Decisions this area makes:
// - The company is always the caller's: a vehicle, enquiry or line of another company reads as missing and a
//   write naming one is refused.
// - The id lists of 23 are parsed strictly (each item a GUID, quoted or bare) and bound; CorpKind 0 (the
//   customer's own pictures, those of the caller's company) is the only kind asked for.
// - Voiding takes a draft, or an enquiry waiting for the user's answer to the platform's solution (declining the
//   solution cancels the enquiry the same way); what suppliers are quoting or have quoted is not voided behind
//   their backs. A line is removed only while its enquiry is a draft and the line itself was not submitted
//   (suppliers quote what was sent); it stays as a removed line, as the wizard removes saved lines. The vehicle
//   is changed only on a draft: it names one of the company's vehicles and writes the vehicle's name, plate and
//   car-model name into the enquiry with it, so the enquiry keeps showing what it was made for.
// - Voiding, removing a line and changing the vehicle decide on the enquiry's state: each reads it locked in its
//   write transaction and writes only the state it read, so a submission of the same draft (through the generic
//   save, from another server process) comes either before, and the action is refused, or after.
// - Writes need the right to work with the enquiry list, as reading the list does; quoted prices go out only
//   with the right to see them.
// - This server keeps no print template: 21 answers the template table without a row and the client prints
//   with its own layout.

#include "server/areas/EnquiryWizard.h"

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/VehiclesCommon.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>

namespace server {

using namespace Qt::StringLiterals;

std::optional<QStringList> enquiry::idList(const QString& text)
{
    QStringList ids;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return ids;
    const QStringList items = trimmed.split(u',');
    if (items.size() > kMaxListedIds)
        return std::nullopt;
    for (QString item : items) {
        item = item.trimmed();
        if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
            item = item.mid(1, item.size() - 2).trimmed();
        if (!guid::isGuidText(item))
            return std::nullopt;
        if (!ids.contains(item))
            ids << item;
    }
    return ids;
}

QString enquiry::marks(qsizetype n)
{
    return QStringList(n, u"?"_s).join(u", "_s);
}

namespace {

QStringList ownOf(QSqlDatabase db, const QString& table, const QString& corp, const QStringList& ids)
{
    if (ids.isEmpty())
        return {};
    const lists::Subquery own = lists::ownKeys(table, u"DocEntry"_s, corp, ids);
    QSqlQuery q = exec(db, u"SELECT DocEntry FROM "_s + table + u" WHERE "_s + own.sql, own.values);
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    QStringList ordered;
    for (const QString& id : ids)
        if (found.contains(id))
            ordered << id;
    return ordered;
}

}  // namespace

QStringList enquiry::ownEnquiries(QSqlDatabase db, const QString& corp, const QStringList& ids)
{
    return ownOf(db, kHeaders, corp, ids);
}

QStringList enquiry::ownLines(QSqlDatabase db, const QString& corp, const QStringList& ids)
{
    return ownOf(db, kLines, corp, ids);
}

namespace {

using namespace server::enquiry;
using server::users::holdsRightNow;
using server::vehicles::bound;

using namespace server::fields;

const QString kLocked = u"数据递交后，此单不能修改或者取消配件"_s;


// ---- the overview ------------------------------------------------------------------------------------------------

// The short name and the data of a car model: the library's, or the company's own model (origin not 0).
rpc::Table carModel(CallContext& c, const QString& carId, qint64 origin)
{
    const QList<rpc::Field> fields{{u"Name"_s, S, 210},    {u"CarType"_s, S, 50},  {u"BrandVed"_s, S, 100},
                                   {u"ModlYear"_s, S, 50}, {u"ProdYear"_s, S, 50}, {u"OutpVolu"_s, S, 50},
                                   {u"EnginTyp"_s, S, 50}, {u"GboxTyp"_s, S, 50},  {u"CarColor"_s, S, 50}};
    QSqlQuery q = origin == vehicles::kLibraryModel
                      ? exec(c.db,
                             u"SELECT Name, CarType, BrandVed, ModlYear, ProdYear, OutpVolu, EnginTyp, GboxTyp, CarColor "
                             u"FROM CarModels WHERE DocEntry = ?"_s,
                             {carId})
                      : exec(c.db,
                             u"SELECT Name, CarType, Brand AS BrandVed, ModlYear, ProdYear, OutpVolu, EnginTyp, GboxTyp, "
                             u"CarColor FROM CarModelCustom WHERE DocEntry = ? AND CorpID = ?"_s,
                             {carId, c.session.corpGuid});
    return tableFromQuery(q, c.registry, {}, fields);
}

// GetPreviewDocuments 1: the vehicle with its owner's data, and the car model the enquiry names.
rpc::Record preview(CallContext& c)
{
    const QString owner = c.params.value(u"KQOwnID").trimmed();
    const QString carId = c.params.value(u"CarID").trimmed();
    const std::optional<qint64> origin = c.params.integer(u"CarTpOrg");
    if (!guid::isGuidText(owner))
        return failReply(badParam(u"KQOwnID"_s));
    if (!origin)
        return failReply(badParam(u"CarTpOrg"_s));
    if (carId.size() > 50)
        return failReply(badParam(u"CarID"_s));
    QSqlQuery v = exec(c.db,
                       u"SELECT v.CDocNum, v.Name, v.PlateNum, v.Sex, "
                       u"CASE WHEN v.Telephone = '' THEN '' ELSE v.AreaCode || '-' || v.Telephone END AS phone, "
                       u"v.Mobile1 AS Mobile, v.CarTpOrg FROM MCOI v WHERE v.DocEntry = ? AND v.CorpID = ?"_s,
                       {owner, c.session.corpGuid});
    const rpc::Table vehicle =
        tableFromQuery(v, c.registry, u"MCOI", {{u"phone"_s, S, 20}, {u"Mobile"_s, S, 11}, {u"CarTpOrg"_s, I, 0}});
    return okReply({vehicle, carModel(c, bound(carId), *origin)});
}

// ---- GetInquiryDocumentsNew 23: lines with pictures ---------------------------------------------------------------

rpc::Record linesWithPictures(CallContext& c)
{
    const std::optional<QStringList> ids = idList(c.params.value(u"DocID"));
    if (!ids)
        return failReply(badParam(u"DocID"_s));
    if (c.params.value(u"CorpKind").trimmed() != u"0")
        return failReply(badParam(u"CorpKind"_s));
    const QStringList lines = ownLines(c.db, c.session.corpGuid, *ids);
    rpc::Table t;
    t.fields = {{u"DocID"_s, G, 36}, {u"ImgNum"_s, I, 0}};
    if (lines.isEmpty())
        return okReply({t});
    QVariantList values{codes::fgEnquiryPart, c.session.corpGuid};
    values += QVariantList(lines.begin(), lines.end());
    QSqlQuery q = exec(c.db,
                       u"SELECT DocID, COUNT(*) AS ImgNum FROM ImagePairs WHERE FilGrpID = ? AND CorpGUID = ? "
                       u"AND DocID IN ("_s
                           + marks(lines.size()) + u") GROUP BY DocID ORDER BY DocID"_s,
                       values);
    return okReply({tableFromQuery(q, c.registry, {}, t.fields)});
}

// ---- the list's actions ------------------------------------------------------------------------------------------

struct Head {
    bool found = false;
    QString status;
    QString inqStats;
    QString subState;

    bool draft() const { return status == codes::recDraft; }
    // Submitted, and the platform's solution waits for the user's answer.
    bool solutionPending() const
    {
        return status == codes::recLive && inqStats == codes::pstPending && subState == codes::ssHasSolution;
    }
};

// `locked`: for a write that decides on the state, which then stays as read until the write commits (a
// submission of the same draft through the generic save waits, or was first and is seen).
Head headOf(CallContext& c, const QString& id, bool locked = false)
{
    Head h;
    QSqlQuery q = exec(c.db,
                       u"SELECT Status, InqStats, SubEqSt FROM OIDD WHERE DocEntry = ? AND CorpGUID = ?"_s
                           + (locked ? forUpdate(c.db) : QString()),
                       {bound(id), c.session.corpGuid});
    if (q.next())
        h = {true, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return h;
}

const QString kNotVoidable = u"此单已提交报价，不能作废。"_s;
const QString kVehicleFixed = u"此单已提交，不能更换车辆。"_s;

// 6: voids an enquiry.
rpc::Record voidEnquiry(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    WriteTransaction tx(c.db);
    const Head h = headOf(c, id, true);
    if (!h.found)
        return failReply(badParam(u"DocEntry"_s));
    if (h.status == codes::recVoided)
        return failReply(u"此单已作废。"_s);
    if (!h.draft() && !h.solutionPending())
        return failReply(kNotVoidable);
    // Only the state that was read is voided.
    QSqlQuery voided = exec(c.db,
                            u"UPDATE OIDD SET Status = ?, BrkDate = ? WHERE DocEntry = ? AND CorpGUID = ? AND Status = ? "
                            u"AND COALESCE(InqStats, '') = ?"_s,
                            {codes::recVoided, nowText(), id, c.session.corpGuid, h.status, h.inqStats});
    if (voided.numRowsAffected() != 1)
        return failReply(kNotVoidable);
    voided.finish();
    tx.commit();
    return okReply();
}

// 7: removes a line of an enquiry that was not submitted yet.
rpc::Record removeLine(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    // The line, then its enquiry, locked in the order the generic save of a line takes them.
    WriteTransaction tx(c.db);
    QSqlQuery q = exec(c.db,
                       u"SELECT InquiryID, Status, InqStats FROM OIPD WHERE DocEntry = ? AND CorpGUID = ?"_s
                           + forUpdate(c.db),
                       {bound(id), c.session.corpGuid});
    if (!q.next() || q.value(1).toString() == codes::recDeleted)
        return failReply(badParam(u"DocEntry"_s));
    const QString lineStats = q.value(2).toString();
    const QString enquiryId = q.value(0).toString();
    q.finish();
    const Head h = headOf(c, enquiryId, true);
    if (!h.found || h.status == codes::recVoided)
        return failReply(badParam(u"DocEntry"_s));
    if (!h.draft() || h.inqStats != codes::pstNotSubmitted || lineStats != codes::pstNotSubmitted)
        return failReply(kLocked);
    QSqlQuery removed = exec(c.db,
                             u"UPDATE OIPD SET Status = ?, InqStats = ? WHERE DocEntry = ? AND CorpGUID = ? "
                             u"AND Status <> ? AND InqStats = ?"_s,
                             {codes::recDeleted, codes::pstNotSubmitted, id, c.session.corpGuid, codes::recDeleted,
                              codes::pstNotSubmitted});
    if (removed.numRowsAffected() != 1)
        return failReply(kLocked);
    removed.finish();
    tx.commit();
    return okReply();
}

// 8: the enquiry's vehicle and car model.
rpc::Record changeVehicle(CallContext& c)
{
    const ParamText& p = c.params;
    const QString id = p.value(u"DocEntry").trimmed();
    const QString owner = p.value(u"KQOwnID").trimmed();
    const QString carId = p.value(u"CarID").trimmed();
    const QString vin = p.value(u"VIN").trimmed().toUpper();
    const std::optional<qint64> origin = p.integer(u"CarType");
    WriteTransaction tx(c.db);
    const Head h = headOf(c, id, true);
    if (!h.found || h.status == codes::recVoided)
        return failReply(badParam(u"DocEntry"_s));
    if (!h.draft())
        return failReply(kVehicleFixed);
    if (!origin || *origin < 0)
        return failReply(badParam(u"CarType"_s));
    if (carId.isEmpty() || carId.size() > 50)
        return failReply(badParam(u"CarID"_s));
    if (vin.size() > 17)
        return failReply(badParam(u"VIN"_s));
    // The vehicle stays the company's until the enquiry names it (as the generic save's check holds it).
    QSqlQuery v = exec(c.db, u"SELECT Name, PlateNum FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(c.db),
                       {bound(owner), c.session.corpGuid});
    if (!v.next())
        return failReply(badParam(u"KQOwnID"_s));
    const QString vehicleName = v.value(0).toString();
    const QString plate = v.value(1).toString();
    v.finish();
    const rpc::Table model = carModel(c, carId, *origin);
    if (model.rows.isEmpty())
        return failReply(badParam(u"CarID"_s));
    QSqlQuery changed = exec(c.db,
                             u"UPDATE OIDD SET KQOwnID = ?, KQOwnName = ?, PlateNum = ?, CarID = ?, CarType = ?, "
                             u"CarTypeName = ?, VIN = ? WHERE DocEntry = ? AND CorpGUID = ? AND Status = ?"_s,
                             {owner, vehicleName, plate, carId, *origin, model.rows.first().first().toText(), vin, id,
                              c.session.corpGuid, codes::recDraft});
    if (changed.numRowsAffected() != 1)
        return failReply(kVehicleFixed);
    changed.finish();
    tx.commit();
    return okReply();
}

// 9: the live lines of an enquiry with what the batch purchase needs, their quotations still in force, and their
// configuration. A line can be bought when it has a quotation in force; a single one is its default.
rpc::Record batchPurchase(CallContext& c)
{
    const QString id = c.params.value(u"InquiryID").trimmed();
    if (!headOf(c, id).found)
        return failReply(badParam(u"InquiryID"_s));
    const bool prices = holdsRightNow(c, rights::enquiryPrices);
    const QString price = prices ? u"q.Price"_s : u"NULL"_s;
    const QVariantList values{codes::recDeleted, id, c.session.corpGuid};
    QSqlQuery parts = exec(
        c.db,
        u"SELECT l.DocEntry, l.SerialNo, COALESCE(NULLIF(l.PartName, ''), (SELECT k.Name FROM PartCatalogue k "
        u"WHERE k.DocEntry = l.KQPartID), '') AS PartName, l.PartNO, l.CstQlt, l.Remark, 0 AS Sele, "
        u"CASE WHEN EXISTS (SELECT 1 FROM OIPQ q WHERE q.InquiryID = l.InquiryID AND q.DocEntry = l.DocEntry "
        u"AND q.IsEftv = 1) THEN '1' ELSE '0' END AS CanPch, '' AS DefPrcID, (SELECT COUNT(*) FROM OIPQ q "
        u"WHERE q.InquiryID = l.InquiryID AND q.DocEntry = l.DocEntry AND q.IsEftv = 1) "
        u"AS PrcNum, 0 AS OdStat, 0 AS ODDay, NULL AS Price, '' AS OfferQty, '' AS QltBak, '' AS PriceBak, l.Num, "
        u"'' AS PurBak FROM OIPD l WHERE l.Status <> ? AND l.InquiryID = ? AND l.CorpGUID = ? ORDER BY l.SerialNo"_s,
        values);
    const rpc::Table partTable = tableFromQuery(
        parts, c.registry, kLines,
        {{u"PartName"_s, S, 100}, {u"Sele"_s, FieldType::Boolean, 0}, {u"CanPch"_s, S, 1}, {u"DefPrcID"_s, G, 36},
         {u"PrcNum"_s, I, 0}, {u"OdStat"_s, I, 0}, {u"ODDay"_s, I, 0}, {u"Price"_s, FieldType::Currency, 0},
         {u"OfferQty"_s, G, 36}, {u"QltBak"_s, S, 200}, {u"PriceBak"_s, S, 200}, {u"PurBak"_s, S, 200}});
    QSqlQuery quotes = exec(c.db,
                            u"SELECT q.DatarowID, q.DocEntry, "_s + price
                                + u" AS Price, q.Quality, q.QltBak, q.PriceBak, q.OdStat, q.ODDay FROM OIPQ q "
                                  u"JOIN OIPD l ON l.DocEntry = q.DocEntry WHERE l.Status <> ? AND q.InquiryID = ? "
                                  u"AND q.CorpGUID = ? AND q.IsEftv = 1 ORDER BY l.SerialNo, q.Credate, q.DatarowID"_s,
                            values);
    const rpc::Table quoteTable = tableFromQuery(quotes, c.registry, kQuotes, {{u"Price"_s, FieldType::Currency, 0}});
    QSqlQuery config = exec(c.db,
                            u"SELECT g.DocEntry, g.Name, g.CfgValue FROM OIPD3 g JOIN OIPD l ON l.DocEntry = g.DocEntry "
                            u"WHERE l.Status <> ? AND l.InquiryID = ? AND g.CorpGUID = ? "
                            u"ORDER BY l.SerialNo, g.ShowOrder, g.DatarowID"_s,
                            values);
    return okReply({partTable, quoteTable, tableFromQuery(config, c.registry, kConfig)});
}

// 21: the print template.
rpc::Record printTemplate(CallContext& c)
{
    Q_UNUSED(c);
    rpc::Table t;
    t.fields = {{u"FileCont"_s, FieldType::Blob, 0}};
    return okReply({t});
}

}  // namespace

void registerEnquiryWizardLookups(Registry& r)
{
    r.addBusiness(u"GetPreviewDocuments"_s, 1, &preview);
    r.addBusiness(enquiry::kBusiness, 6, &voidEnquiry, enquiry::enquiryRights);
    r.addBusiness(enquiry::kBusiness, 7, &removeLine, enquiry::enquiryRights);
    r.addBusiness(enquiry::kBusiness, 8, &changeVehicle, enquiry::enquiryRights);
    r.addBusiness(enquiry::kBusiness, 9, &batchPurchase, enquiry::enquiryRights);
    r.addBusiness(enquiry::kBusiness, 21, &printTemplate);
    r.addBusiness(enquiry::kBusiness, 23, &linesWithPictures);
}

}  // namespace server
