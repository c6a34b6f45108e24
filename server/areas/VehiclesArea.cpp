// The customer vehicles of a workshop as the vehicle lookup needs them ("GetCarOwner" 4, 6, 7, 13, 14 and
// "GetCarType" 8, 9): the vehicle register's table, its model history, the platform's model corrections and the
// log of every VIN decoding. The vehicle register's own forms extend this area with the other actions.
//
// Decisions this area makes:
// - Every vehicle, correction and log row belongs to the caller's company; ids the client names are looked up
//   within that company only, so another company's vehicle reads as missing.
// - A correction is kept after it was accepted (with the model it replaced), so an enquiry made before the
//   acceptance still shows what the vehicle had; accepting replaces the vehicle's model, keeps the old one in the
//   model history and clears the vehicle's mark, all in one transaction.
// - The VIN history of a VIN is what this company's decodings of it found, newest first; its CarTypeID is the
//   first external id of the decoding.

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/CarModels.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/VehiclesCommon.h"
#include "server/ListQueries.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"
#include "server/areas/DemoIds.h"

#include <QSet>
#include <QSqlQuery>

#include <utility>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::vehicles;

using namespace server::fields;

const QString kVehicles = u"MCOI"_s;
const QString kOwnerCompanies = u"MCOC"_s;
const QString kEnquiries = u"OIDD"_s;
const QString kNoCorrection = u"该车辆没有校正信息。"_s;
constexpr int kMaxPage = 100;

// The short name of a vehicle's model, from the library or from the company's custom models.
QString modelNameSql(const QString& idColumn, const QString& originColumn, const QString& corpColumn)
{
    return u"CASE WHEN "_s + originColumn + u" = 0 THEN (SELECT lm.Name FROM CarModels lm WHERE lm.DocEntry = "_s +
           idColumn + u") ELSE (SELECT cm.Name FROM CarModelCustom cm WHERE cm.DocEntry = "_s + idColumn +
           u" AND cm.CorpID = "_s + corpColumn + u") END"_s;
}

// `locked`: for a write that decides on the vehicle, which then stays until the write commits.
bool ownVehicle(CallContext& c, const QString& id, bool locked = false)
{
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s + (locked ? forUpdate(c.db) : QString()),
                       {bound(id), c.session.corpGuid});
    return q.next();
}

// ---- the vehicle list of the picker and the existence check ----------------------------------------------------

struct VehicleFilter {
    QString where;
    QVariantList values;
};

VehicleFilter vehicleFilter(CallContext& c)
{
    VehicleFilter f{u"v.CorpID = ?"_s, {c.session.corpGuid}};
    const QString id = c.params.value(u"DocEntry").trimmed();
    if (!id.isEmpty()) {
        f.where += u" AND v.DocEntry = ?"_s;
        f.values << id;
        return f;
    }
    const QString keyword = c.params.value(u"Name").trimmed();
    if (!keyword.isEmpty()) {
        f.where += u" AND "_s
                   + likeAnyOf(c.db, {u"v.Name"_s, u"v.PlateNum"_s, u"v.VIN"_s}, likeContains(keyword), f.values);
    }
    return f;
}

// A page's vehicles name their owner company's short name in a column of their own, read with each row (the page
// is found first, so only its own rows look it up); the reply carries the names beside the vehicles in a table of
// the owner companies, once each, and not in the vehicles' table. Empty when no owner company is registered.
const QString kOwnerName = u"OwnerShortNam"_s;

QString ownerNameSql(const Registry& registry)
{
    const TableDef* t = registry.table(kOwnerCompanies);
    if (!t || !t->column(u"DocEntry") || !t->column(u"ShortNam") || t->companyColumn.isEmpty())
        return {};
    return u", (SELECT o.ShortNam FROM MCOC o WHERE o.DocEntry = v.CompnyID AND o."_s + t->companyColumn +
           u" = v.CorpID) AS "_s + kOwnerName;
}

// Takes the owner companies' names out of `vehicles` into a table of their own (DocEntry, ShortNam).
rpc::Table takeOwnerCompanies(const Registry& registry, rpc::Table& vehicles)
{
    rpc::Table companies;
    const auto field = [&](const QString& name, FieldType type, int size) {
        const std::optional<Column> col = registry.columnType(name, kOwnerCompanies);
        return col ? rpc::Field{name, col->type, col->size} : rpc::Field{name, type, size};
    };
    companies.fields = {field(u"DocEntry"_s, G, 36), field(u"ShortNam"_s, S, 50)};
    const qsizetype named = vehicles.fieldIndex(kOwnerName);
    if (named < 0)
        return companies;
    const qsizetype owner = vehicles.fieldIndex(u"CompnyID");
    QSet<QString> seen;
    for (QList<rpc::Value>& row : vehicles.rows) {
        rpc::Value name = row.takeAt(named);
        if (owner < 0 || name.isNull())
            continue;
        const rpc::Value& id = row[owner < named ? owner : owner - 1];
        if (const QString key = id.toText(); !seen.contains(key)) {
            seen.insert(key);
            companies.rows.append({id, std::move(name)});
        }
    }
    vehicles.fields.removeAt(named);
    return companies;
}

// DataAction 4: one vehicle by id (no page keys), or one page of the vehicles matching a keyword: TopNum rows
// ending with row MaxNum.
rpc::Record vehiclePage(CallContext& c)
{
    const VehicleFilter f = vehicleFilter(c);
    const QString order = u"ORDER BY v.Credate DESC, v.DocEntry"_s;
    // A page is found in the register's index first and only its own rows are read whole: a far page passes over
    // the rows before it without reading them or looking up their model's name.
    QString rows = u"MCOI v WHERE "_s + f.where;
    QVariantList values = f.values;
    if (c.params.value(u"DocEntry").trimmed().isEmpty()) {
        const std::optional<qint64> top = c.params.integer(u"TopNum");
        const std::optional<qint64> max = c.params.integer(u"MaxNum");
        if (!top || !max || *top < 1 || *top > kMaxPage || *max < *top)
            return failReply(kBadInput);
        rows = lists::pageOfRows(kVehicles, u"v"_s, u"DocEntry"_s, f.where, order);
        values << *top << (*max - *top);
    }
    QSqlQuery q = exec(c.db,
                       u"SELECT v.DocEntry, v.DocNum, v.CDocNum, v.Name, v.PlateNum, "_s +
                           modelNameSql(u"v.CarTypeID"_s, u"v.CarTpOrg"_s, u"v.CorpID"_s) +
                           u" AS CarTypeName, v.CarTypeID, v.CarTpOrg, v.VIN, v.VINOrg, v.Sex, "
                           u"CASE WHEN v.Telephone = '' THEN '' ELSE v.AreaCode || '-' || v.Telephone END AS phone, "
                           u"v.Mobile1, v.CompnyID, v.Address, v.HasChk, v.Credate"_s + ownerNameSql(c.registry) +
                           u" FROM "_s + rows + u' ' + order,
                       values);
    rpc::Table vehicles = tableFromQuery(q, c.registry, kVehicles, {{u"CarTypeName"_s, S, 210}, {u"phone"_s, S, 20}});
    rpc::Table companies = takeOwnerCompanies(c.registry, vehicles);
    return okReply({std::move(vehicles), std::move(companies)});
}

// DataAction 7: the number of vehicles DataAction 4 pages through.
rpc::Record vehicleCount(CallContext& c)
{
    const VehicleFilter f = vehicleFilter(c);
    QSqlQuery q = exec(c.db, u"SELECT COUNT(*) AS CountNum FROM MCOI v WHERE "_s + f.where, f.values);
    return okReply({tableFromQuery(q, c.registry, kVehicles, {{u"CountNum"_s, I, 0}})});
}

// ---- VIN decoding log and history -------------------------------------------------------------------------------

// DataAction 6: one VIN decoding, as the client saw it.
rpc::Record logDecoding(CallContext& c)
{
    const QString vinOld = c.params.value(u"VINOld");
    const QString vinNew = c.params.value(u"VINNew");
    const QString result = c.params.value(u"liyangResult");
    const QString shown = c.params.value(u"SResult");
    const QString codes = c.params.value(u"CarTypeID");
    if (vinOld.size() > 50 || vinNew.size() > 50 || result.size() > 4000 || shown.size() > 200 || !modelCodes(codes))
        return failReply(kBadInput);
    WriteTransaction tx(c.db);
    exec(c.db,
         u"INSERT INTO VINSearchLog (RowID, CorpID, UserGUID, VINOld, VINNew, LiyangResult, SResult, CarTypeID, "
         u"CreDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {newGuid(), c.session.corpGuid, c.session.userGuid, bound(vinOld), bound(vinNew), bound(result), bound(shown),
          bound(codes), nowText()});
    tx.commit();
    return okReply();
}

// GetCarType DataAction 8: the company's decodings of a VIN that found external ids, newest first.
rpc::Record vinHistory(CallContext& c)
{
    const QString vin = c.params.value(u"VIN").trimmed();
    QSqlQuery q = exec(c.db,
                       u"SELECT VINNew, CarTypeID, CreDate FROM VINSearchLog WHERE CorpID = ? AND VINNew = ? "
                       u"AND CarTypeID <> '' ORDER BY CreDate DESC, RowID"_s,
                       {c.session.corpGuid, bound(vin)});
    rpc::Table t;
    t.fields = {{u"VIN"_s, S, 50}, {u"CarTypeID"_s, S, 50}, {u"CreDate"_s, D, 0}};
    while (q.next()) {
        const std::optional<QStringList> codes = modelCodes(q.value(1).toString());
        if (!codes || codes->isEmpty())
            continue;
        t.rows.append({rpc::Value(q.value(0).toString()), rpc::Value(codes->first()),
                       fromSqlValue(q.value(2), D)});
    }
    return okReply({t});
}

// GetCarType DataAction 9: the company's vehicle records that carry a VIN.
rpc::Record vehiclesOfVin(CallContext& c)
{
    const QString vin = c.params.value(u"VIN").trimmed();
    QSqlQuery q = exec(c.db,
                       u"SELECT DocEntry, Name, PlateNum, CarTypeID, CarTpOrg, VIN FROM MCOI "
                       u"WHERE CorpID = ? AND VIN = ? AND VIN <> '' ORDER BY Credate DESC, DocEntry"_s,
                       {c.session.corpGuid, bound(vin)});
    return okReply({tableFromQuery(q, c.registry, kVehicles)});
}

// ---- model corrections ------------------------------------------------------------------------------------------

// The vehicle of an enquiry of the caller's company, where this server keeps enquiries.
QString vehicleOfEnquiry(CallContext& c, const QString& enquiryId)
{
    const TableDef* t = c.registry.table(kEnquiries);
    if (!t || !t->column(u"KQOwnID") || t->companyColumn.isEmpty() || enquiryId.isEmpty())
        return {};
    QSqlQuery q = exec(c.db, u"SELECT KQOwnID FROM OIDD WHERE DocEntry = ? AND "_s + t->companyColumn + u" = ?"_s,
                       {enquiryId, c.session.corpGuid});
    return q.next() ? q.value(0).toString() : QString();
}

// DataAction 13: Kind 1 the corrected model waiting for the vehicle's acceptance; Kind 0 the model the vehicle of
// an enquiry had before its latest correction.
rpc::Record correction(CallContext& c)
{
    const QString kind = c.params.value(u"Kind");
    QString vehicle;
    QString sql;
    if (kind == u"1") {
        vehicle = c.params.value(u"KQOwnID").trimmed();
        sql = u"SELECT k.CarTypeID, k.CarTpOrg, k.VIN, "_s + modelNameSql(u"k.CarTypeID"_s, u"k.CarTpOrg"_s, u"k.CorpID"_s) +
              u" AS CarTypeName FROM CarModelCorrections k WHERE k.KQOwnID = ? AND k.CorpID = ? AND k.Accepted = 0"_s;
    } else if (kind == u"0") {
        vehicle = vehicleOfEnquiry(c, c.params.value(u"InquiryID").trimmed());
        sql = u"SELECT k.OldCarTypeID AS CarTypeID, k.OldCarTpOrg AS CarTpOrg, k.OldVIN AS VIN, "_s +
              modelNameSql(u"k.OldCarTypeID"_s, u"k.OldCarTpOrg"_s, u"k.CorpID"_s) +
              u" AS CarTypeName FROM CarModelCorrections k WHERE k.KQOwnID = ? AND k.CorpID = ?"_s;
    } else {
        return failReply(kBadInput);
    }
    QSqlQuery q = exec(c.db, sql + u" ORDER BY k.CreDate DESC, k.RowID LIMIT 1"_s, {bound(vehicle), c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, u"CarModelCorrections",
                                   {{u"CarTypeID"_s, S, 36}, {u"CarTpOrg"_s, I, 0}, {u"VIN"_s, S, 50},
                                    {u"CarTypeName"_s, S, 210}})});
}

// DataAction 14: the vehicle takes its corrected model.
rpc::Record acceptCorrection(CallContext& c)
{
    const QString vehicle = c.params.value(u"KQOwnID").trimmed();
    // The vehicle is locked before its correction is read: a second acceptance waits and then finds none open.
    WriteTransaction t(c.db);
    if (!ownVehicle(c, vehicle, true))
        return failReply(kBadInput);
    QSqlQuery k = exec(c.db,
                       u"SELECT RowID, CarTypeID, CarTpOrg, VIN FROM CarModelCorrections WHERE KQOwnID = ? AND "
                       u"CorpID = ? AND Accepted = 0 ORDER BY CreDate DESC, RowID LIMIT 1"_s,
                       {vehicle, c.session.corpGuid});
    if (!k.next())
        return failReply(kNoCorrection);
    const QString rowId = k.value(0).toString();
    const QString model = k.value(1).toString();
    const int origin = k.value(2).toInt();
    const QString vin = k.value(3).toString();
    QSqlQuery v = exec(c.db, u"SELECT CarTypeID, CarTpOrg, VIN FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s,
                       {vehicle, c.session.corpGuid});
    v.next();
    exec(c.db,
         u"INSERT INTO MCOI1 (DatarowID, DocEntry, CorpID, CarTypeID, CarTpOrg, CreDate) VALUES (?, ?, ?, ?, ?, ?)"_s,
         {newGuid(), vehicle, c.session.corpGuid, v.value(0).toString(), v.value(1).toInt(), nowText()});
    exec(c.db,
         u"UPDATE CarModelCorrections SET OldCarTypeID = ?, OldCarTpOrg = ?, OldVIN = ?, Accepted = 1, AcceptDate = ? "
         u"WHERE RowID = ?"_s,
         {v.value(0).toString(), v.value(1).toInt(), v.value(2).toString(), nowText(), rowId});
    exec(c.db,
         u"UPDATE MCOI SET CarTypeID = ?, CarTpOrg = ?, VIN = CASE WHEN ? = '' THEN VIN ELSE ? END, HasChk = 0 "
         u"WHERE DocEntry = ? AND CorpID = ?"_s,
         {model, origin, vin, vin, vehicle, c.session.corpGuid});
    t.commit();
    return okReply();
}

// ---- demo vehicles ----------------------------------------------------------------------------------------------

// The demo vehicles' addresses lie in 广州市天河区: their region is stored with them, so that "修改车辆信息" shows
// it. Also mends an older demo database, whose vehicles had the address alone; a region chosen since stays.
void placeDemoVehicles(QSqlDatabase& db)
{
    const QString province = districtId(db, u"广东省"_s, 1);
    const QString city = districtId(db, u"广州市"_s, 2, province);
    const QString district = districtId(db, u"天河区"_s, 3, city);
    if (district.isEmpty())
        return;
    exec(db,
         u"UPDATE MCOI SET District2 = ?, District3 = ?, District4 = ? WHERE CorpID = ? AND DocEntry LIKE "
         u"'CD000000-0000-4000-8000-%' AND COALESCE(District2, '') = '' AND Address LIKE '广州市天河区%'"_s,
         {province, city, district, server::demo::kWorkshop});
}

void seedVehicles(QSqlDatabase& db, const ServerOptions&)
{
    const QString& corp = server::demo::kWorkshop;
    const QString& creator = server::demo::kWorkshopKeepr;
    const QString custom = u"CB000000-0000-4000-8000-000000000001"_s;
    const QString corrected = u"CC000000-0000-4000-8000-000000000001"_s;
    const QString wrongModel = u"CA000000-0000-4000-8000-000001000040"_s;
    struct Vehicle {
        int n;
        QString name, plate, vin, model;
        int origin, vinOrg, hasChk;
    };
    const QList<Vehicle> vehicles = {
        {1, u"王先生的车"_s, u"粤A12345"_s, u"LFV2A21K8E3052817"_s, carmodels::kDemoModelTwinA, 0, 1, 0},
        {2, u"李女士的车"_s, u"粤B88888"_s, u"LGBH52E05DY123456"_s, custom, 1, 0, 0},
        {3, u"张师傅的车"_s, u"粤A66K88"_s, u"LSVAM4187C2184750"_s, wrongModel, 0, 0, 1},
        {4, u"陈总的车"_s, u"粤C20688"_s, {}, carmodels::kDemoModelTrioC, 0, 0, 0},
        {5, u"刘先生的车"_s, u"粤A3T567"_s, {}, carmodels::kDemoModelSingle, 0, 0, 0},
        {6, u"赵女士的车"_s, u"粤E55120"_s, {}, carmodels::kDemoModelTwinB, 0, 0, 0},
        {7, u"周师傅的车"_s, u"粤A9Q806"_s, {}, carmodels::kDemoModelSingle, 0, 0, 0},
        {8, u"吴先生的车"_s, u"粤S70311"_s, {}, carmodels::kDemoModelTwinA, 0, 0, 0},
        {9, u"郑女士的车"_s, u"粤A08E19"_s, {}, carmodels::kDemoModelTrioC, 0, 0, 0},
        {10, u"孙先生的车"_s, u"粤B6M552"_s, {}, carmodels::kDemoModelTwinB, 0, 0, 0},
        {11, u"黄师傅的车"_s, u"粤A2R417"_s, {}, carmodels::kDemoModelSingle, 0, 0, 0},
    };
    // The car type already starts with the brand: the model's name holds the brand once (an older demo database
    // has it twice).
    exec(db, u"UPDATE CarModelCustom SET Name = ? WHERE DocEntry = ? AND Name = ?"_s,
         {u"星途 T3 2013 2.0L 自动档"_s, custom, u"星途 星途 T3 2013 2.0L 自动档"_s});
    QSqlQuery seeded = exec(db, u"SELECT 1 FROM MCOI WHERE DocEntry = ?"_s, {u"CD000000-0000-4000-8000-000000000001"_s});
    if (seeded.next()) {
        placeDemoVehicles(db);
        return;
    }
    exec(db,
         u"INSERT INTO CarModelCustom (DocEntry, CorpID, CarType, ProdYear, OutpVolu, GboxTyp, EnginTyp, ModlYear, "
         u"Origin, Brand, VIN, CarColor, Name, CreMan, CreDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {custom, corp, u"星途 T3"_s, u"2013"_s, u"2.0L"_s, u"自动档"_s, u"CL20"_s, u"2013款"_s, u"中国"_s, u"星途"_s,
          u"LGBH52E05DY123456"_s, u"香槟金"_s, u"星途 T3 2013 2.0L 自动档"_s, creator, nowText()});
    for (const Vehicle& v : vehicles) {
        const QString id = u"CD000000-0000-4000-8000-%1"_s.arg(v.n, 12, 10, QChar(u'0'));
        exec(db,
             u"INSERT INTO MCOI (DocEntry, DocNum, CDocNum, Name, PlateNum, AreaCode, Telephone, ExtsNum, Sex, Mobile1, "
             u"Mobile2, Mobile3, QQ, Email, CompnyID, District2, District3, District4, Address, CarTypeID, CarTpOrg, "
             u"VIN, VINOrg, HasChk, Credate, CorpID, Status, creMan) VALUES (?, ?, '', ?, ?, '020', ?, '', ?, ?, '', '', "
             u"'', '', '', '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {id, u"CL%1"_s.arg(v.n, 6, 10, QChar(u'0')), v.name, v.plate, u"8%1"_s.arg(6600000 + v.n * 137),
              v.n % 2 ? u"男"_s : u"女"_s, u"1380000%1"_s.arg(1000 + v.n), u"广州市天河区示范路%1号"_s.arg(v.n),
              v.model, v.origin, v.vin, v.vinOrg, v.hasChk,
              rpc::dateTimeToWire(QDateTime::currentDateTime().addDays(-v.n)), corp, enquiry::codes::recLive, creator});
    }
    // The platform found that vehicle 3's VIN belongs to another model.
    exec(db,
         u"INSERT INTO CarModelCorrections (RowID, KQOwnID, CorpID, CarTypeID, CarTpOrg, VIN, OldCarTypeID, "
         u"OldCarTpOrg, OldVIN, Accepted, CreDate) VALUES (?, ?, ?, ?, 0, ?, ?, 0, ?, 0, ?)"_s,
         {corrected, u"CD000000-0000-4000-8000-000000000003"_s, corp, carmodels::kDemoModelSingle,
          u"LSVAM4187C2184750"_s, wrongModel, u"LSVAM4187C2184750"_s, nowText()});
    placeDemoVehicles(db);
}

}  // namespace

void registerVehiclesArea(Registry& r)
{
    r.addTable({kVehicles,
                {{u"DocEntry"_s, G, 36},  {u"DocNum"_s, S, 20},    {u"CDocNum"_s, S, 100},  {u"Name"_s, S, 20},
                 {u"PlateNum"_s, S, 12},  {u"AreaCode"_s, S, 4},   {u"Telephone"_s, S, 8},  {u"ExtsNum"_s, S, 4},
                 {u"Sex"_s, S, 2},        {u"Mobile1"_s, S, 11},   {u"Mobile2"_s, S, 11},   {u"Mobile3"_s, S, 11},
                 {u"QQ"_s, S, 20},        {u"Email"_s, S, 100},    {u"CompnyID"_s, S, 36},  {u"District2"_s, S, 36},
                 {u"District3"_s, S, 36}, {u"District4"_s, S, 36}, {u"Address"_s, S, 100},  {u"CarTypeID"_s, S, 36},
                 {u"CarTpOrg"_s, I, 0},   {u"VIN"_s, S, 50},       {u"VINOrg"_s, I, 0},     {u"HasChk"_s, I, 0},
                 {u"Credate"_s, D, 0},    {u"CorpID"_s, G, 36},    {u"Status"_s, G, 36},    {u"creMan"_s, S, 36}},
                u"DocEntry"_s,
                u"CorpID"_s,
                // The list's filter and its whole order, newest first and then by id (a page never sorts the company's rows).
                {u"DROP INDEX IF EXISTS IX_MCOI_Corp"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_MCOI_Page ON MCOI (CorpID, Credate DESC, DocEntry)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_MCOI_VIN ON MCOI (CorpID, VIN)"_s,
                 // A plate and a nickname are the company's own once: each save checks them.
                 u"CREATE INDEX IF NOT EXISTS IX_MCOI_Plate ON MCOI (CorpID, PlateNum)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_MCOI_Name ON MCOI (CorpID, Name)"_s}});
    r.addTable({u"MCOI1"_s,
                {{u"DatarowID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"CorpID"_s, G, 36},
                 {u"CarTypeID"_s, S, 36},
                 {u"CarTpOrg"_s, I, 0},
                 {u"CreDate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpID"_s,
                // A vehicle's models before its current one, in the order they were replaced.
                {u"CREATE INDEX IF NOT EXISTS IX_MCOI1_Vehicle ON MCOI1 (DocEntry, CreDate, DatarowID)"_s}});
    r.addTable({u"CarModelCorrections"_s,
                {{u"RowID"_s, G, 36},
                 {u"KQOwnID"_s, G, 36},
                 {u"CorpID"_s, G, 36},
                 {u"CarTypeID"_s, S, 36},
                 {u"CarTpOrg"_s, I, 0},
                 {u"VIN"_s, S, 50},
                 {u"OldCarTypeID"_s, S, 36},
                 {u"OldCarTpOrg"_s, I, 0},
                 {u"OldVIN"_s, S, 50},
                 {u"Accepted"_s, I, 0},
                 {u"CreDate"_s, D, 0},
                 {u"AcceptDate"_s, D, 0}},
                u"RowID"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_CarModelCorrections_Vehicle ON CarModelCorrections (KQOwnID)"_s}});
    r.addTable({u"VINSearchLog"_s,
                {{u"RowID"_s, G, 36},
                 {u"CorpID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"VINOld"_s, S, 50},
                 {u"VINNew"_s, S, 50},
                 {u"LiyangResult"_s, FieldType::Memo, 0},
                 {u"SResult"_s, S, 200},
                 {u"CarTypeID"_s, FieldType::Memo, 0},
                 {u"CreDate"_s, D, 0}},
                u"RowID"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_VINSearchLog_VIN ON VINSearchLog (CorpID, VINNew)"_s}});

    const QString owner = u"GetCarOwner"_s;
    r.addBusiness(owner, 4, &vehiclePage);
    r.addBusiness(owner, 6, &logDecoding);
    r.addBusiness(owner, 7, &vehicleCount);
    r.addBusiness(owner, 13, &correction);
    r.addBusiness(owner, 14, &acceptCorrection);
    r.addBusiness(u"GetCarType"_s, 8, &vinHistory);
    r.addBusiness(u"GetCarType"_s, 9, &vehiclesOfVin);
    registerVehicleRecords(r);
    r.addDemoSeed(&seedVehicles);
}

}  // namespace server
