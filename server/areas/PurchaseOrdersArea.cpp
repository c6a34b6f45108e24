// The purchase orders of a company as the order list and the order detail read them ("GetPurchaseDocumentsNew"
// 3, 4, 5, 8, 14 and "GetPaymentOnline" 31), over the order tables the checkout writes.
//
// Decisions this area makes:
// - The company is always the caller's. Every id a request names is looked up within it; an id of another
//   company gives no row, as an unknown one does.
// - The list's order is the newest first (creation time, then id), so pages never overlap or skip. TopNum and
//   MaxNum must describe a page inside the list (1 <= TopNum <= MaxNum, at most kMaxPageSize orders).
// - "My orders" (DocKind 0) are the orders that are not voided; the voided list (DocKind 1) has the orders voided
//   as a whole ("PchStats=0") and the live orders with at least one voided line ("PchStats=1"). A status of my
//   orders is a processing-state id.
// - Search texts are bound and matched as plain text (LIKE with its wildcards escaped, without letter case); a
//   part name matches an order with a line holding any of its words; dates come as yyyy-MM-dd. Logistics and
//   settlement match the order's item exactly. Anything malformed is refused with the key that was wrong.
// - The vehicles of an order are the vehicles of the enquiries its lines were quoted from, as each enquiry
//   recorded them (name, plate, car model); a line belongs to the vehicle of its enquiry.
// - A voided line is out of its order: the details of the voided list show it, my orders and the order by its id
//   do not (nor its amount, which voiding took off the order).
// - A line carries its own processing state once the platform has set one; until then it is in the order's.
//   What a line shows of its price (quality remark, price remark, ordering time, supplier and clerk) is the
//   quotation's it was bought at. "IsAbnormal" of a line is its order's (the platform marks whole orders).
// - An order is paid ("PayStats" 1) once the platform says so, or when the balance deduction covered it all.
// - The conversation topic of an order or a line is made at its first request and kept.

#include "server/areas/PurchaseOrdersArea.h"

#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/SqlLike.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

namespace server {

namespace purchaseorders {

using namespace Qt::StringLiterals;

QString vehicleLineId(const QString& orderId, const QString& ownerId, const QString& carId)
{
    return fixedGuid(u"PurchaseVehicle/"_s + orderId + u"/"_s + ownerId + u"/"_s + carId);
}

void addVehicleIds(rpc::Table& t)
{
    QHash<QString, rpc::Value> made;
    addVehicleIds(t, made);
}

void addVehicleIds(rpc::Table& t, QHash<QString, rpc::Value>& made)
{
    const qsizetype order = t.fieldIndex(u"PurchaseID");
    const qsizetype owner = t.fieldIndex(u"KQOwnID");
    const qsizetype car = t.fieldIndex(u"CarID");
    t.fields.append({u"PSCVID"_s, FieldType::Guid, 36});
    // The lines of one vehicle share its id: each is made once (a name-based id is a hash of its name). The ids of the
    // vehicles of the orders a worker showed lately are kept too: the same page is asked for again and again.
    constexpr qsizetype kKeptIds = 4096;
    thread_local QHash<QString, rpc::Value> t_kept;
    for (QList<rpc::Value>& row : t.rows) {
        const QString orderId = row.at(order).toText(), ownerId = row.at(owner).toText(), carId = row.at(car).toText();
        const QString key = orderId + u'\x1f' + ownerId + u'\x1f' + carId;
        auto it = made.find(key);
        if (it == made.end()) {
            auto kept = t_kept.constFind(key);
            if (kept == t_kept.cend()) {
                if (t_kept.size() >= kKeptIds)
                    t_kept.clear();
                kept = t_kept.insert(key, rpc::Value(vehicleLineId(orderId, ownerId, carId)));
            }
            it = made.insert(key, *kept);
        }
        row.append(*it);
    }
}

namespace {

using guid::isGuidText;
using users::holdsRightNow;
namespace ecodes = enquiry::codes;

using namespace server::fields;

// Conversations about orders and their parts are held at the document level.
constexpr int kTopicLever = 2;

using lists::BadParam;
using lists::badParamText;
using lists::placeholders;


// ---- the list's conditions -------------------------------------------------------------------------------------

struct ListFilter {
    QString where;  // over the order alias "o"
    QVariantList values;
};

// The condition "a line of the order … ", over the line alias "l" and its enquiry "d".
QString anyLine(const QString& condition)
{
    return u"EXISTS (SELECT 1 FROM POR1 l LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID AND d.CorpGUID = l.CorpGUID "
           u"WHERE l.DocEntry = o.DocEntry AND l.CorpGUID = o.CorpGUID AND ("_s
           + condition + u"))"_s;
}

ListFilter listFilter(CallContext& c)
{
    const ParamText& p = c.params;
    ListFilter f;
    QStringList conds{u"o.CorpGUID = ?"_s};
    f.values << c.session.corpGuid;

    const QString kind = p.value(u"DocKind");
    const QString status = p.value(u"PchStats").trimmed();
    if (kind == u"0") {
        conds << u"o.Status <> ? AND o.Status <> ?"_s;
        f.values << ecodes::recVoided << ecodes::recDeleted;
        if (!status.isEmpty()) {
            if (!isGuidText(status))
                throw BadParam{u"PchStats"_s};
            conds << u"o.PchStats = ?"_s;
            f.values << status;
        }
    } else if (kind == u"1") {
        const QString wholeOrder = u"o.Status = ?"_s;
        const QString partly = u"o.Status <> ? AND o.Status <> ? AND "_s + anyLine(u"l.Status = ?"_s);
        if (status == u"0") {
            conds << wholeOrder;
            f.values << ecodes::recVoided;
        } else if (status == u"1") {
            conds << partly;
            f.values << ecodes::recVoided << ecodes::recDeleted << ecodes::recVoided;
        } else if (status.isEmpty()) {
            conds << u"(("_s + wholeOrder + u") OR ("_s + partly + u"))"_s;
            f.values << ecodes::recVoided << ecodes::recVoided << ecodes::recDeleted << ecodes::recVoided;
        } else {
            throw BadParam{u"PchStats"_s};
        }
    } else {
        throw BadParam{u"DocKind"_s};
    }

    // An order with a line that meets the condition; among my orders a line still in its order.
    auto addLineCondition = [&](const QString& condition, const QVariantList& values) {
        if (kind == u"0") {
            conds << anyLine(u"(l.Status IS NULL OR l.Status <> ?) AND ("_s + condition + u")"_s);
            f.values << ecodes::recVoided;
        } else {
            conds << anyLine(condition);
        }
        f.values += values;
    };

    const QStringList words = lists::searchWords(p.value(u"PartName"));
    if (!words.isEmpty()) {
        QStringList any;
        QVariantList patterns;
        for (const QString& w : words) {
            any << likeMatch(c.db, u"l.PartName"_s);
            patterns << likeContains(w);
        }
        addLineCondition(any.join(u" OR "_s), patterns);
    }

    const QString plate = p.value(u"PlateNum").trimmed();
    if (!plate.isEmpty())
        addLineCondition(likeMatch(c.db, u"d.PlateNum"_s), {likeContains(plate)});

    const QString owner = p.value(u"KQOwnID").trimmed();
    if (!owner.isEmpty()) {
        if (!isGuidText(owner))
            throw BadParam{u"KQOwnID"_s};
        addLineCondition(u"l.KQOwnID = ?"_s, {owner});
    }

    const QString docNum = p.value(u"DocNum").trimmed();
    if (!docNum.isEmpty()) {
        conds << likeMatch(c.db, u"o.DocNum"_s);
        f.values << likeContains(docNum);
    }

    lists::addDayRange(p, u"o.Credate"_s, conds, f.values);

    for (const QString& key : {u"Logistics"_s, u"Settlment"_s}) {
        const QString item = p.value(key).trimmed();
        if (!item.isEmpty()) {
            conds << u"o."_s + key + u" = ?"_s;
            f.values << item;
        }
    }

    lists::checkFilterCount(p);

    f.where = conds.join(u" AND "_s);
    return f;
}

const QString kListOrder = u" ORDER BY o.Credate DESC, o.DocEntry DESC"_s;

rpc::Record countOrders(CallContext& c)
{
    try {
        const ListFilter f = listFilter(c);
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) AS count FROM OPOR o WHERE "_s + f.where, f.values);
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
        f.values << page.limit << page.offset;
        QSqlQuery q = exec(c.db, u"SELECT o.DocEntry FROM OPOR o WHERE "_s + f.where + kListOrder + u" LIMIT ? OFFSET ?"_s,
                           f.values);
        return okReply({tableFromQuery(q, c.registry, purchasing::kOrders)});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

// ---- the tables of a set of orders -----------------------------------------------------------------------------


// The vehicles of the orders from their lines (`parts`, in the order of their order and serial number, with the
// enquiry of each line's vehicle in the columns Veh*, taken out here): one per enquiry vehicle of an order's lines,
// in the order of their first line, each as the first of its enquiries (by id) recorded it.
rpc::Table vehiclesOfLines(rpc::Table& parts, const Registry& registry, QHash<QString, rpc::Value>& vehicleIds)
{
    const QStringList shown{u"CarType"_s, u"VIN"_s, u"CarTypeName"_s, u"KQOwnName"_s, u"PlateNum"_s};
    QList<QList<rpc::Value>> enquiryColumns;
    for (const QString& name : shown)
        enquiryColumns.append(lists::takeColumn(parts, QString(u"Veh"_s + name)));
    const QList<rpc::Value> enquiries = lists::takeColumn(parts, u"VehInquiryID");

    rpc::Table vehicles;
    vehicles.fields.append({u"PurchaseID"_s, G, 36});
    for (const QString& name : {u"KQOwnID"_s, u"CarID"_s}) {
        const std::optional<Column> col = registry.columnType(name, enquiry::kHeaders);
        vehicles.fields.append({name, col ? col->type : S, col ? col->size : 0});
    }
    for (const QString& name : shown) {
        const std::optional<Column> col = registry.columnType(name, enquiry::kHeaders);
        vehicles.fields.append({name, name == u"CarType" ? I : (col ? col->type : S), col ? col->size : 0});
    }
    const qsizetype order = parts.fieldIndex(u"PurchaseID");
    const qsizetype owner = parts.fieldIndex(u"KQOwnID");
    const qsizetype car = parts.fieldIndex(u"CarID");
    // A vehicle's key as SQL groups it: a missing owner or car is a value of its own, apart from an empty one.
    auto keyPart = [](const rpc::Value& v) { return v.isNull() ? u"\x01"_s : u"\x02"_s + v.toText(); };
    QHash<QString, qsizetype> index;   // key → row of `vehicles`
    QList<QString> enquiryOf;          // per vehicle: the smallest enquiry id of its lines
    for (qsizetype r = 0; r < parts.rows.size(); ++r) {
        const QList<rpc::Value>& line = parts.rows[r];
        const QString key = line.at(order).toText() + u'|' + keyPart(line.at(owner)) + u'|' + keyPart(line.at(car));
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, vehicles.rows.size());
            vehicles.rows.append({line.at(order), line.at(owner), line.at(car)});
            enquiryOf.append(QString());
            for (qsizetype i = 0; i < shown.size(); ++i)
                vehicles.rows.last().append(shown[i] == u"CarType" ? rpc::Value(qint64(0)) : rpc::Value(QString()));
        }
        const QString enquiry = enquiries.at(r).toText();
        if (enquiries.at(r).isNull() || (!enquiryOf[*it].isEmpty() && enquiryOf[*it] <= enquiry))
            continue;
        enquiryOf[*it] = enquiry;
        for (qsizetype i = 0; i < shown.size(); ++i)
            vehicles.rows[*it][3 + i] = enquiryColumns[i].at(r);
    }
    addVehicleIds(vehicles, vehicleIds);
    return vehicles;
}

// Dataset0 … Dataset7 of the orders `ids` of the caller's company, the orders in the given order. A voided line is
// out of its order: it shows only in the voided list (`withVoidedLines`). The orders, their lines with what the
// vehicles, remarks and pictures take from them, the lines' configuration and the payments, each read finding its
// rows by their keys, so planned once. Where the reads go to the database together, each keeps to the company's
// orders by itself and all are sent at once; elsewhere each read takes the ids the reads before it found.
rpc::Record orderTables(CallContext& c, const QStringList& ids, bool withVoidedLines)
{
    ReadBatch batch(c.db, kept::Plan::Once);
    const lists::PictureCounts orderPictures(batch, c.registry, u"o.DocEntry"_s, filegroups::fgPurchaseOrder,
                                             u"CarImgNum"_s);
    const lists::PictureCounts partPictures(batch, c.registry, u"l.DatarowID"_s, filegroups::fgPurchasePart,
                                            u"PartImgNum"_s);

    // Orders, put in the order of `ids` below.
    const lists::Subquery ownOrders = lists::ownKeys(u"o"_s, u"DocEntry"_s, c.session.corpGuid, ids);
    batch.add(
        u"SELECT o.DocEntry, o.DocNum, o.Status, o.PchStats, o.BillType, COALESCE(o.IsAbnormal, 0) AS IsAbnormal, "
        u"COALESCE(o.PayStats, CASE WHEN o.PayMoney = 0 THEN 1 ELSE 0 END) AS PayStats, "
        u"COALESCE(o.LastLkID, '') AS LastLkID, o.StmtType, "
        u"COALESCE(NULLIF(u.UserShowName, ''), u.UserName, '') AS CreManName, o.Credate, o.Settlment, COALESCE(o.InputKind, 0) AS InputKind, "
        u"COALESCE(o.Priority, 0) AS Priority, COALESCE(o.PCRemark, '') AS PCRemark, o.DdtnPay, "
        u"COALESCE(o.OthrPay, 0) AS OthrPay, o.Linkman, o.LinkPhone, o.AreaCode, o.LinkTel, o.ExtsNum, o.DlvAddr, "
        u"o.Remark, o.OrderAmount AS PchAmnt, o.Logistics"_s
            + orderPictures.column()
            + u" FROM OPOR o LEFT JOIN Users u ON u.UserGUID = o.CreMan AND u.CorpGUID = o.CorpGUID WHERE "_s
            + ownOrders.sql,
        orderPictures.columnValues() + ownOrders.values);
    // The lines shown of the orders `own` (the list of an "IN (…)"), each with its enquiry line (remark), its
    // vehicle's enquiry and its picture count; what they show of their order is taken from the orders.
    const auto shownLines = [&](const lists::Subquery& own) {
        lists::Subquery shown{u"l.DocEntry IN ("_s + own.sql + u")"_s, own.values};
        if (!withVoidedLines) {
            shown.sql += u" AND (l.Status IS NULL OR l.Status <> ?)"_s;
            shown.values << ecodes::recVoided;
        }
        return shown;
    };
    const auto addLineReads = [&](const lists::Subquery& own) {
        const lists::Subquery shown = shownLines(own);
        QVariantList lineValues{ecodes::recLive};
        lineValues += partPictures.columnValues();
        lineValues += shown.values;
        batch.add(
            u"SELECT l.DatarowID AS DocEntry, l.DocEntry AS PurchaseID, l.KQOwnID, l.CarID, l.SerialNo, l.PartName, "
            u"COALESCE(p.PartType, 0) AS PartType, l.Num, l.Price, l.LineTotal AS MoneyT, "
            u"l.PchStats, COALESCE(l.IsRtApply, 0) AS IsRtApply, "
            u"COALESCE(l.LastKind, -1) AS LastKind, COALESCE(l.NextKind, -1) AS NextKind, l.Quality, "
            u"COALESCE(q.QltBak, '') AS QltBak, NULL AS BillType, COALESCE(q.PriceBak, '') AS PriceBak, "
            u"COALESCE(q.OdStat, 0) AS OdStat, COALESCE(q.ODDay, 0) AS ODDay, l.InqPrcID, l.InqPartID, "
            u"COALESCE(l.DlvCfmID, '') AS DlvCfmID, NULL AS IsAbnormal, "
            u"COALESCE(q.SupplyName, '') AS SupplyName, COALESCE(q.CreManName, '') AS CreManName, "
            u"COALESCE(l.Remark, '') AS Remark, l.SupplyID, COALESCE(q.CreMan, '') AS PrcCreMan, "
            u"COALESCE(l.Status, ?) AS Status, "
            u"l.InquiryID AS VehInquiryID, COALESCE(d.CarType, 0) AS VehCarType, COALESCE(d.VIN, '') AS VehVIN, "
            u"COALESCE(d.CarTypeName, '') AS VehCarTypeName, COALESCE(d.KQOwnName, '') AS VehKQOwnName, "
            u"COALESCE(d.PlateNum, '') AS VehPlateNum, p.Remark AS InqRemark"_s
                + partPictures.column()
                + u" FROM POR1 l "
                  u"LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID AND q.CorpGUID = l.CorpGUID "
                  u"LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID AND p.CorpGUID = l.CorpGUID "
                  u"LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID "
                  u"WHERE "_s
                + shown.sql + u" ORDER BY l.DocEntry, l.SerialNo"_s,
            lineValues);
        partPictures.addRead(batch, u"SELECT l.DatarowID FROM POR1 l WHERE "_s + shown.sql, shown.values);
    };
    // The configuration of the enquiry lines `enquiryLines` behind the lines shown, and the online payments made for
    // the orders `own`, failed ones included.
    const auto addConfigAndPayments = [&](const lists::Subquery& enquiryLines, const lists::Subquery& own) {
        QVariantList configValues{c.session.corpGuid};
        configValues += enquiryLines.values;
        batch.add(u"SELECT g.DocEntry, g.Name, g.CfgValue FROM OIPD3 g WHERE "_s + lists::ownRows(u"g"_s)
                      + u" AND g.DocEntry IN ("_s + enquiryLines.sql
                      + u") ORDER BY g.DocEntry, g.ShowOrder, g.DatarowID"_s,
                  configValues);
        QVariantList paymentValues{c.session.corpGuid};
        paymentValues += own.values;
        batch.add(u"SELECT p.DatarowID, p.PurchaseID, p.OrderAmount, p.Kind, p.SubKind, p.PayStat, p.CreMan, "
                  u"p.BankID, p.PayAmount, p.DealID, p.DealTime, p.Credate FROM "_s
                      + kPayments + u" p WHERE p.CorpGUID = ? AND p.PurchaseID IN ("_s + own.sql
                      + u") ORDER BY p.PurchaseID, p.Credate, p.DatarowID"_s,
                  paymentValues);
    };
    if (batch.together()) {
        const lists::Subquery own = lists::ownIds(purchasing::kOrders, u"DocEntry"_s, c.session.corpGuid, ids);
        orderPictures.addRead(batch, own.sql, own.values);
        addLineReads(own);
        const lists::Subquery shown = shownLines(own);
        addConfigAndPayments({u"SELECT l.InqPartID FROM POR1 l WHERE "_s + shown.sql, shown.values}, own);
    }

    QSqlQuery heads = batch.next();
    rpc::Table orders = tableFromQuery(heads, c.registry, purchasing::kOrders,
                                       {{u"CreManName"_s, S, 50}, {u"PchAmnt"_s, C, 0}, {u"IsAbnormal"_s, I, 0},
                                        {u"PayStats"_s, I, 0}, {u"InputKind"_s, I, 0}, {u"Priority"_s, I, 0},
                                        {u"OthrPay"_s, C, 0}, {u"PCRemark"_s, S, 200}, {u"LastLkID"_s, G, 36},
                                        {u"CarImgNum"_s, I, 0}});
    lists::sortByIds(orders, ids);
    const rpc::Table orderPictureCounts = orderPictures.take(orders, u"DocEntry", batch);
    const lists::Subquery own = lists::idList(lists::columnTexts(orders, u"DocEntry"));
    if (!batch.together())
        addLineReads(own);

    // The vehicles' texts and the enquiry lines' remarks are taken out of the lines below, into tables of their own;
    // given a type here, no column of the lines is left to be typed by its rows.
    QSqlQuery partRows = batch.next();
    rpc::Table parts = tableFromQuery(partRows, c.registry, purchasing::kOrderLines,
                                      {{u"VehVIN"_s, S, 0},       {u"VehCarTypeName"_s, S, 0}, {u"VehKQOwnName"_s, S, 0},
                                       {u"VehPlateNum"_s, S, 0},  {u"InqRemark"_s, S, 0},
                                       {u"DocEntry"_s, G, 36},    {u"PurchaseID"_s, G, 36}, {u"PartType"_s, I, 0},
                                       {u"MoneyT"_s, C, 0},       {u"PchStats"_s, G, 36},   {u"IsRtApply"_s, I, 0},
                                       {u"LastKind"_s, I, 0},     {u"NextKind"_s, I, 0},    {u"QltBak"_s, S, 200},
                                       {u"BillType"_s, G, 36},    {u"PriceBak"_s, S, 200},  {u"OdStat"_s, I, 0},
                                       {u"ODDay"_s, I, 0},        {u"DlvCfmID"_s, G, 36},   {u"IsAbnormal"_s, I, 0},
                                       {u"SupplyName"_s, S, 100}, {u"CreManName"_s, S, 50}, {u"PrcCreMan"_s, G, 36},
                                       {u"Status"_s, G, 36},      {u"VehInquiryID"_s, G, 36}, {u"VehCarType"_s, I, 0},
                                       {u"PartImgNum"_s, I, 0}});
    const rpc::Table partPictureCounts = partPictures.take(parts, u"DocEntry", batch);
    {
        QHash<QString, qsizetype> orderRow;
        const qsizetype id = orders.fieldIndex(u"DocEntry");
        for (qsizetype r = 0; r < orders.rows.size(); ++r)
            orderRow.insert(orders.rows[r].at(id).toText(), r);
        const qsizetype order = parts.fieldIndex(u"PurchaseID");
        for (QList<rpc::Value>& line : parts.rows) {
            const QList<rpc::Value>& head = orders.rows.at(orderRow.value(line.at(order).toText()));
            for (const QStringView name : {u"PchStats", u"BillType", u"IsAbnormal"}) {
                // A line's purchase state is its own when it has one, else its order's.
                rpc::Value& cell = line[parts.fieldIndex(name)];
                if (name != u"PchStats" || cell.isNull())
                    cell = head.at(orders.fieldIndex(name));
            }
        }
    }
    QHash<QString, rpc::Value> vehicleIds;
    rpc::Table vehicles = vehiclesOfLines(parts, c.registry, vehicleIds);

    // The remarks of the enquiry lines behind the parts, by enquiry line.
    rpc::Table remarkTable;
    for (const QString& name : {u"DocEntry"_s, u"Remark"_s}) {
        const std::optional<Column> col = c.registry.columnType(name, enquiry::kLines);
        remarkTable.fields.append({name, col ? col->type : S, col ? col->size : 0});
    }
    {
        const QList<rpc::Value> remarks = lists::takeColumn(parts, u"InqRemark");
        const qsizetype enquiryLine = parts.fieldIndex(u"InqPartID");
        QMap<QString, rpc::Value> byLine;
        for (qsizetype r = 0; r < parts.rows.size(); ++r)
            if (!remarks[r].isNull() && !remarks[r].toText().isEmpty())
                byLine.insert(parts.rows[r].at(enquiryLine).toText(), remarks[r]);
        for (auto it = byLine.cbegin(); it != byLine.cend(); ++it)
            remarkTable.rows.append({rpc::Value(it.key()), it.value()});
    }
    addVehicleIds(parts, vehicleIds);

    if (!batch.together())
        addConfigAndPayments(lists::idList(lists::columnTexts(parts, u"InqPartID")), own);
    QSqlQuery config = batch.next();
    const rpc::Table configTable = tableFromQuery(config, c.registry, enquiry::kConfig);
    QSqlQuery paid = batch.next();
    const rpc::Table payments = tableFromQuery(paid, c.registry, kPayments);

    return okReply({orders, vehicles, parts, configTable, orderPictureCounts, partPictureCounts, payments,
                    remarkTable});
}

rpc::Record pageDetails(CallContext& c)
{
    try {
        return orderTables(c, lists::numberedIds(c.params, u"PurchaseID"_s, kMaxPageSize),
                           c.params.value(u"DocKind") == u"1");
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

// "GetPaymentOnline" 31: one order by its id.
rpc::Record orderById(CallContext& c)
{
    const QString id = c.params.value(u"PurchaseID").trimmed();
    if (!isGuidText(id))
        return failReply(badParamText(u"PurchaseID"_s));
    return orderTables(c, {id}, false);
}

}  // namespace

// ---- lookups of one part ---------------------------------------------------------------------------------------

// DataAction 8: the enquiry line a part was bought from.
rpc::Record enquiryLine(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    if (!isGuidText(id))
        return failReply(badParamText(u"DocEntry"_s));
    QSqlQuery q = exec(c.db,
                       u"SELECT p.CstQlt, p.Num, p.Remark, p.InquiryID, p.KQPartID FROM OIPD p "
                       u"WHERE p.DocEntry = ? AND p.CorpGUID = ?"_s,
                       {id, c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, enquiry::kLines)});
}

// DataAction 14: the conversation topic of an order ("Kind=0") or of one of its parts ("Kind=1").
rpc::Record chatTopic(CallContext& c)
{
    const QString kind = c.params.value(u"Kind").trimmed();
    if (kind != u"0" && kind != u"1")
        return failReply(badParamText(u"Kind"_s));
    const QString id = c.params.value(u"DocEntry").trimmed();
    if (!isGuidText(id))
        return failReply(badParamText(u"DocEntry"_s));
    const QString table = kind == u"0" ? purchasing::kOrders : purchasing::kOrderLines;
    const QString key = kind == u"0" ? u"DocEntry"_s : u"DatarowID"_s;
    const QString select =
        u"SELECT ChatGUID, COALESCE(Lever, ?) AS Lever FROM "_s + table + u" WHERE "_s + key + u" = ? AND CorpGUID = ?"_s;

    bool unset = false;
    {
        QSqlQuery first = exec(c.db, select, {kTopicLever, id, c.session.corpGuid});
        unset = first.next() && first.value(0).toString().isEmpty();
    }
    if (unset) {
        // Two first requests at once both try; the one that finds the topic still empty sets it.
        WriteTransaction tx(c.db);
        exec(c.db,
             u"UPDATE "_s + table + u" SET ChatGUID = ?, Lever = ? WHERE "_s + key
                 + u" = ? AND CorpGUID = ? AND (ChatGUID IS NULL OR ChatGUID = '')"_s,
             {newGuid(), kTopicLever, id, c.session.corpGuid});
        tx.commit();
    }
    QSqlQuery q = exec(c.db, select, {kTopicLever, id, c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, table, {{u"ChatGUID"_s, G, 36}, {u"Lever"_s, I, 0}})});
}

}  // namespace purchaseorders

void registerPurchaseOrdersArea(Registry& r)
{
    using namespace purchaseorders;
    r.addBusiness(purchaseorders::kBusiness, 3, &countOrders, rights::purchase);
    r.addBusiness(purchaseorders::kBusiness, 4, &pageIds, rights::purchase);
    r.addBusiness(purchaseorders::kBusiness, 5, &pageDetails, rights::purchase);
    r.addBusiness(purchaseorders::kBusiness, 8, &purchaseorders::enquiryLine, orderReaders);
    r.addBusiness(purchaseorders::kBusiness, 14, &chatTopic, orderReaders);
    r.addBusiness(kPaymentBusiness, 31, &orderById, orderReaders);
    // The online payment records (OPAY) are the payment area's table; the order tables read them.
    r.addDemoSeed(&seedPurchaseOrdersDemo);
}

}  // namespace server
