// The vehicle register's own actions of "GetCarOwner": the record template and one vehicle with its model labels
// and model history (1, 2), the searched list (3), deleting (5), the system number (8) and the checks whether a
// plate, VIN or nickname is free (9, 10, 11); and the generic saves of the vehicle dialog (MCOI, MCOI1 and the
// company's default plate prefix in BCPL).
//
// Decisions this file makes:
// - The vehicle dialog is also the new-vehicle entry of the main window and of the enquiry wizard, which any
//   user of the company may use; so loading and saving a vehicle needs no right. Listing the whole register and
//   deleting a vehicle need the vehicles right, as the list form does.
// - Nickname, plate and VIN are unique within the company. The client asks before it saves, but two users may
//   save at once: the saves check again and refuse with the texts the client shows for its own check.
// - A plate counts only with a number after its two-character prefix (a prefix alone is no plate).
// - A vehicle's owner company and custom car model must be the company's own; the creator of a new row is the
//   caller; a vehicle is deleted only through action 5 (with its model history), never by a change log.
// - The system number is "CL" and six digits, the company's next free one; the creation time is set with it.

#include "platform/core/RightIds.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/CarModels.h"
#include "server/areas/VehiclesCommon.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::vehicles;

const QString kRecordVehicles = u"MCOI"_s;
const QString kRecordHistory = u"MCOI1"_s;
const QString kCompany = u"BCPL"_s;
using namespace server::fields;

QString modelNameSql()
{
    return u"CASE WHEN v.CarTpOrg = 0 THEN (SELECT lm.Name FROM CarModels lm WHERE lm.DocEntry = v.CarTypeID) "
           u"ELSE (SELECT cm.Name FROM CarModelCustom cm WHERE cm.DocEntry = v.CarTypeID AND cm.CorpID = v.CorpID) END"_s;
}

const QString kListColumns =
    u"v.DocEntry, v.DocNum, v.CDocNum, v.Name, v.PlateNum, v.AreaCode, v.Telephone, v.ExtsNum, v.Sex, v.Mobile1, "
    u"v.Mobile2, v.Mobile3, v.QQ, v.Email, v.CompnyID, v.District2, v.District3, v.District4, v.Address, v.CarTypeID, "
    u"v.CarTpOrg, v.VIN, v.VINOrg, v.HasChk, v.Credate"_s;

QString phoneSql()
{
    return u"CASE WHEN COALESCE(v.Telephone, '') = '' THEN '' WHEN COALESCE(v.AreaCode, '') = '' THEN v.Telephone "
           u"ELSE v.AreaCode || '-' || v.Telephone END"_s;
}

// DataAction 1: the vehicle table's columns without a row, and the own company's row with its default prefix.
rpc::Record vehicleTemplate(CallContext& c)
{
    QSqlQuery v = exec(c.db, u"SELECT * FROM MCOI WHERE 1 = 0"_s);
    QSqlQuery b = exec(c.db, u"SELECT DocEntry, COALESCE(DefPlatePrf, '') AS DefPlatePrf FROM BCPL WHERE DocEntry = ?"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(v, c.registry, kRecordVehicles), tableFromQuery(b, c.registry, kCompany)});
}

// DataAction 2: one vehicle, the labels of the model it is shown with, and its model history.
rpc::Record vehicleRecord(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    QSqlQuery v = exec(c.db, u"SELECT * FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s, {bound(id), c.session.corpGuid});
    rpc::Table vehicle = tableFromQuery(v, c.registry, kRecordVehicles);
    // The labels of the model the caller shows; a caller that knows only the vehicle gets its stored model's.
    QString model = c.params.value(u"CarTypeID").trimmed();
    bool library = c.params.integer(u"CarTpOrg").value_or(kLibraryModel) == kLibraryModel;
    if (model.isEmpty() && !vehicle.rows.isEmpty()) {
        model = vehicle.rows[0][vehicle.fieldIndex(u"CarTypeID")].toText();
        library = vehicle.rows[0][vehicle.fieldIndex(u"CarTpOrg")].toInteger() == kLibraryModel;
    }
    QSqlQuery m = library
                      ? exec(c.db,
                             u"SELECT Name, CarType, OutpVolu, GboxTyp, ModlYear, Brand FROM CarModels WHERE DocEntry = ?"_s,
                             {bound(model)})
                      : exec(c.db,
                             u"SELECT Name, CarType, OutpVolu, GboxTyp, ModlYear, Brand FROM CarModelCustom "
                             u"WHERE DocEntry = ? AND CorpID = ?"_s,
                             {bound(model), c.session.corpGuid});
    rpc::Table labels = tableFromQuery(m, c.registry, library ? carmodels::kLibraryTable : carmodels::kCustomTable);
    QSqlQuery h = exec(c.db,
                       u"SELECT DatarowID, DocEntry, CorpID, CarTypeID, CarTpOrg, CreDate FROM MCOI1 "
                       u"WHERE DocEntry = ? AND CorpID = ? ORDER BY CreDate, DatarowID"_s,
                       {bound(id), c.session.corpGuid});
    return okReply({vehicle, labels, tableFromQuery(h, c.registry, kRecordHistory)});
}

// DataAction 3: the vehicles whose nickname, plate, VIN, own number or phones contain the search text (all for an
// empty one), newest first, and the owner companies they name.
rpc::Record vehicleList(CallContext& c)
{
    const QString search = c.params.value(u"SearchStr").trimmed();
    QString where = u"v.CorpID = ?"_s;
    QVariantList values{c.session.corpGuid};
    if (!search.isEmpty())
        where += u" AND "_s
                 + likeAnyOf(c.db, {u"v.Name"_s, u"v.PlateNum"_s, u"v.VIN"_s, u"v.CDocNum"_s, u"v.Telephone"_s,
                                    u"v.Mobile1"_s},
                             likeContains(search), values);
    QSqlQuery q = exec(c.db,
                       u"SELECT "_s + kListColumns + u", "_s + modelNameSql() + u" AS CarTypeName, "_s + phoneSql() +
                           u" AS phone FROM MCOI v WHERE "_s + where + u" ORDER BY v.Credate DESC, v.DocEntry"_s,
                       values);
    rpc::Table vehicles = tableFromQuery(q, c.registry, kRecordVehicles, {{u"CarTypeName"_s, S, 210}, {u"phone"_s, S, 20}});
    QVariantList companyValues{c.session.corpGuid};
    companyValues << values;
    QSqlQuery o = exec(c.db,
                       u"SELECT o.DocEntry, o.ShortNam FROM MCOC o WHERE o.CorpID = ? AND o.DocEntry IN "
                       u"(SELECT v.CompnyID FROM MCOI v WHERE "_s + where + u')',
                       companyValues);
    return okReply({vehicles, tableFromQuery(o, c.registry, u"MCOC")});
}

// `locked`: for a write that decides on the vehicle, which then stays until the write commits.
bool ownsRecordVehicle(CallContext& c, const QString& id, bool locked = false)
{
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s + (locked ? forUpdate(c.db) : QString()),
                       {bound(id), c.session.corpGuid});
    return q.next();
}

// DataAction 5: the vehicle and its model history.
rpc::Record deleteVehicle(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    // Locked: a model change saved for the vehicle waits for the delete (its parent is read locked) or came first.
    WriteTransaction t(c.db);
    if (!ownsRecordVehicle(c, id, true))
        return failReply(kBadInput);
    exec(c.db, u"DELETE FROM MCOI1 WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    exec(c.db, u"DELETE FROM MCOI WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    t.commit();
    return okReply();
}

// DataAction 8: the system number of a new vehicle (kept when it has one) and its creation time.
rpc::Record numberVehicle(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    WriteTransaction t(c.db);
    if (!ownsRecordVehicle(c, id))
        return failReply(kBadInput);
    assignCompanyCode(c.db, u"MCOI"_s, c.session.corpGuid, id, u"CL"_s);
    t.commit();
    return okReply();
}

// The columns a uniqueness check compares, by DataAction.
QString uniqueColumn(int dataAction)
{
    switch (dataAction) {
    case 9: return u"PlateNum"_s;
    case 10: return u"VIN"_s;
    case 11: return u"Name"_s;
    }
    return {};
}

// DataActions 9, 10, 11: the other vehicles of the company that already carry the plate, VIN or nickname.
rpc::Record takenBy(CallContext& c, int dataAction)
{
    const QString value = c.params.value(u"SearchText").trimmed();
    const QString own = c.params.value(u"DocEntry").trimmed();
    QSqlQuery q = exec(c.db,
                       u"SELECT DocEntry, Name, PlateNum, VIN FROM MCOI WHERE CorpID = ? AND "_s +
                           uniqueColumn(dataAction) + u" = ? AND DocEntry <> ?"_s,
                       {c.session.corpGuid, bound(value), bound(own)});
    return okReply({tableFromQuery(q, c.registry, kRecordVehicles)});
}

// ---- checks of the generic saves ------------------------------------------------------------------------------

QString recordText(const QHash<QString, rpc::Value>& row, const QString& column)
{
    const rpc::Value v = row.value(column);
    return v.isNull() ? QString() : v.toText().trimmed();
}

// The value a row has after the change: the new image's, or the stored one when the log does not carry it.
QString after(const RowCheckContext& r, const QString& column, const QString& stored)
{
    return r.row.contains(column) ? recordText(r.row, column) : stored;
}

bool taken(const RowCheckContext& r, const QString& column, const QString& value, const QString& self)
{
    QSqlQuery q = exec(r.db, u"SELECT 1 FROM MCOI WHERE CorpID = ? AND "_s + column + u" = ? AND DocEntry <> ?"_s,
                       {r.session.corpGuid, value, self});
    return q.next();
}

QString checkVehicleRow(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return u"车辆信息只能在车辆列表中删除。"_s;
    const QString creator = recordText(r.row, u"creMan"_s);
    if (r.action == rpc::Delta::Insert ? (!creator.isEmpty() && creator != r.session.userGuid)
                                       : (r.row.contains(u"creMan"_s) && r.oldRow &&
                                          recordText(r.row, u"creMan"_s) != recordText(*r.oldRow, u"creMan"_s)))
        return u"不能修改创建人。"_s;
    const QString self = recordText(r.row, u"DocEntry"_s);
    // Whether a name, plate or VIN is free is told by rows that are not there: the saves of the company's vehicles
    // wait for each other here.
    lockName(r.db, u"MCOI.Names/"_s + r.session.corpGuid);
    QString storedName, storedPlate, storedVin;
    if (r.action == rpc::Delta::Update) {
        QSqlQuery s = exec(r.db, u"SELECT Name, PlateNum, VIN FROM MCOI WHERE DocEntry = ?"_s, {self});
        if (s.next()) {
            storedName = s.value(0).toString();
            storedPlate = s.value(1).toString();
            storedVin = s.value(2).toString();
        }
    }
    const QString name = after(r, u"Name"_s, storedName);
    if (name.isEmpty())
        return u"为方便您快速查找车辆，请输入车辆称呼"_s;
    if (taken(r, u"Name"_s, name, self))
        return u"车辆称呼："_s + name + u"已存在，请录入其它车辆称呼"_s;
    const QString plate = after(r, u"PlateNum"_s, storedPlate);
    if (plate.size() > 2 && taken(r, u"PlateNum"_s, plate, self))
        return u"车牌号码："_s + plate + u"已存在，请录入其它车牌号码"_s;
    const QString vin = after(r, u"VIN"_s, storedVin);
    if (!vin.isEmpty() && taken(r, u"VIN"_s, vin, self))
        return u"车架号码："_s + vin + u"已存在，请录入其它车架号码"_s;
    const QString company = recordText(r.row, u"CompnyID"_s);
    if (!company.isEmpty() && r.row.contains(u"CompnyID"_s)) {
        QSqlQuery o = exec(r.db, u"SELECT 1 FROM MCOC WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(r.db),
                           {company, r.session.corpGuid});
        if (!o.next())
            return u"车辆单位不存在或不属于当前企业。"_s;
    }
    if (r.row.contains(u"CarTypeID"_s) || r.row.contains(u"CarTpOrg"_s)) {
        const QString model = recordText(r.row, u"CarTypeID"_s);
        const bool custom = r.row.value(u"CarTpOrg"_s).toInteger() != kLibraryModel;
        if (custom && !model.isEmpty()) {
            QSqlQuery m = exec(r.db, u"SELECT 1 FROM CarModelCustom WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(r.db),
                               {model, r.session.corpGuid});
            if (!m.next())
                return u"车型不存在或不属于当前企业。"_s;
        }
    }
    return {};
}

QString checkHistoryRow(const RowCheckContext& r)
{
    return r.action == rpc::Delta::Insert ? QString() : u"车型变更记录不能修改。"_s;
}

}  // namespace

namespace vehicles {

void registerVehicleRecords(Registry& r)
{
    const QString owner = u"GetCarOwner"_s;
    r.addBusiness(owner, 1, &vehicleTemplate);
    r.addBusiness(owner, 2, &vehicleRecord);
    r.addBusiness(owner, 3, &vehicleList, ::rights::vehicles);
    r.addBusiness(owner, 5, &deleteVehicle, ::rights::vehicles);
    r.addBusiness(owner, 8, &numberVehicle);
    for (int action : {9, 10, 11})
        r.addBusiness(owner, action, [action](CallContext& c) { return takenBy(c, action); });

    r.allowUpdate(UpdateRule{kRecordVehicles,
                             u"DocEntry"_s,
                             {u"CDocNum"_s, u"Name"_s, u"PlateNum"_s, u"AreaCode"_s, u"Telephone"_s, u"ExtsNum"_s,
                              u"Sex"_s, u"Mobile1"_s, u"Mobile2"_s, u"Mobile3"_s, u"QQ"_s, u"Email"_s, u"CompnyID"_s,
                              u"District2"_s, u"District3"_s, u"District4"_s, u"Address"_s, u"CarTypeID"_s,
                              u"CarTpOrg"_s, u"VIN"_s, u"VINOrg"_s, u"Status"_s, u"creMan"_s},
                             // Shown by the dialog, written by the server only.
                             {u"DocNum"_s, u"Credate"_s, u"HasChk"_s, u"CarTypeName"_s, u"phone"_s},
                             {},
                             {},
                             &checkVehicleRow});
    r.allowUpdate(UpdateRule{kRecordHistory,
                             u"DatarowID"_s,
                             {u"DocEntry"_s, u"CarTypeID"_s, u"CarTpOrg"_s},
                             {u"CreDate"_s},
                             {},
                             {ParentLink{u"DocEntry"_s, kRecordVehicles}},
                             &checkHistoryRow});
    // The company row's default plate prefix is saved under the company row's rule (CompanyAccountsArea.cpp).
}

}  // namespace vehicles

}  // namespace server
