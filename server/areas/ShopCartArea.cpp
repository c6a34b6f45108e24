// The shopping cart ("GetShopCart"): load (2), the line of a quoted price (3), add or change a line (1), add a
// batch of quoted prices (6), delete one line (4), the ticked lines (7) or every line whose quotation expired (9).
// Every action needs the purchasing right; the checkout's actions 8 and 51 are in CheckoutArea.cpp.
//
// - A quoted price enters the cart only when it is a quotation of the caller's company that is still valid; the
//   same price twice is one line (adding it again changes that line's quantity and remark).
// - Quantities are whole numbers from 1 to 99999; a remark is stored as sent, its line breaks restored.
// - A line amount is the quotation's price times the quantity, in fixed-point money, computed at each load.
// - A delete names lines of the caller's company only; a list naming any other line deletes nothing.

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchasingArea.h"

#include <QSqlQuery>

namespace server::purchasing {

namespace {

using namespace Qt::StringLiterals;
using guid::isGuidText;

constexpr int kMaxBatch = 500;

// A refusal carried out of the helpers.
struct Refusal {
    QString text;
};

QString lineName()
{
    return u"COALESCE(NULLIF(p.PartName, ''), (SELECT c.Name FROM PartCatalogue c WHERE c.DocEntry = p.KQPartID), '')"_s;
}

int quantity(const ParamText& params, const QString& key)
{
    const std::optional<qint64> n = params.integer(key);
    if (!n || *n < 1 || *n > 99999)
        throw Refusal{text::badQuantity};
    return int(*n);
}

QString guidParam(const ParamText& params, const QString& key)
{
    const QString id = params.value(key).trimmed();
    if (!isGuidText(id))
        throw Refusal{text::badInput};
    return id;
}

// The cart vehicle of an enquiry's vehicle, made on first use.
QString cartVehicle(CallContext& c, const QString& inquiryId)
{
    QSqlQuery h = exec(c.db,
                       u"SELECT KQOwnID, CarID, CarType, VIN, CarTypeName, KQOwnName, PlateNum FROM OIDD "
                       u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
                       {inquiryId, c.session.corpGuid});
    if (!h.next())
        throw Refusal{text::lineMissing};
    QVariantList key{c.session.corpGuid, h.value(0).toString(), h.value(1).toString(), h.value(2).toInt(),
                     h.value(3).toString()};
    QSqlQuery v = exec(c.db,
                       u"SELECT SCVID FROM OSCV WHERE CorpGUID = ? AND COALESCE(KQOwnID, '') = ? AND "
                       u"COALESCE(CarID, '') = ? AND COALESCE(CarType, 0) = ? AND COALESCE(VIN, '') = ?"_s,
                       key);
    if (v.next())
        return v.value(0).toString();
    const QString id = newGuid();
    exec(c.db,
         u"INSERT INTO OSCV (SCVID, CorpGUID, KQOwnID, CarID, CarType, VIN, CarTypeName, KQOwnName, PlateNum, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {id, c.session.corpGuid, key.at(1), key.at(2), key.at(3), key.at(4), h.value(4).toString(),
          h.value(5).toString(), h.value(6).toString(), nowText()});
    return id;
}

// Puts a quoted price into the cart or changes its line: `lineId` empty finds the price's line, if any.
void addQuotedPrice(CallContext& c, const QString& priceId, const QString& lineId, int num, const QString& remark)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT q.DocEntry, q.InquiryID, q.IsEftv FROM OIPQ q JOIN OIPD p ON p.DocEntry = q.DocEntry "
                       u"WHERE q.DatarowID = ? AND q.CorpGUID = ? AND p.CorpGUID = ? AND p.Status <> ?"_s,
                       {priceId, c.session.corpGuid, c.session.corpGuid, enquiry::codes::recDeleted});
    if (!q.next())
        throw Refusal{text::lineMissing};
    if (q.value(2).toInt() != 1)
        throw Refusal{text::priceExpired};
    const QString partId = q.value(0).toString();
    const QString inquiryId = q.value(1).toString();
    q.finish();

    QSqlQuery existing = exec(c.db, u"SELECT DocEntry FROM OSCL WHERE CorpGUID = ? AND InqPrcID = ?"_s,
                              {c.session.corpGuid, priceId});
    const QString current = existing.next() ? existing.value(0).toString() : QString();
    existing.finish();
    if (!lineId.isEmpty() && lineId != current)
        throw Refusal{text::lineMissing};
    if (!current.isEmpty()) {
        exec(c.db, u"UPDATE OSCL SET Num = ?, Remark = ? WHERE DocEntry = ? AND CorpGUID = ?"_s,
             {num, remark, current, c.session.corpGuid});
        return;
    }
    const QString vehicle = cartVehicle(c, inquiryId);
    exec(c.db,
         u"INSERT INTO OSCL (DocEntry, CorpGUID, SCVID, InqPrcID, InqPartID, InquiryID, Num, Remark, CreMan, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {newGuid(), c.session.corpGuid, vehicle, priceId, partId, inquiryId, num, remark, c.session.userGuid,
          nowText()});
}

// DataAction 1: a cart line's quantity and remark, or (with "InqPrcID=") a quoted price added or changed.
rpc::Record changeLine(CallContext& c)
{
    try {
        const int num = quantity(c.params, u"Num"_s);
        const QString remark = c.params.text(u"Remark").trimmed();
        WriteTransaction t(c.db);
        if (c.params.has(u"InqPrcID")) {
            const QString line = c.params.value(u"DocEntry").trimmed();
            if (!line.isEmpty() && !isGuidText(line))
                throw Refusal{text::badInput};
            addQuotedPrice(c, guidParam(c.params, u"InqPrcID"_s), line, num, remark);
        } else {
            const QString line = guidParam(c.params, u"DocEntry"_s);
            QSqlQuery u = exec(c.db, u"UPDATE OSCL SET Num = ?, Remark = ? WHERE DocEntry = ? AND CorpGUID = ?"_s,
                               {num, remark, line, c.session.corpGuid});
            if (u.numRowsAffected() < 1)
                throw Refusal{text::lineMissing};
        }
        t.commit();
        return okReply();
    } catch (const Refusal& r) {
        return failReply(r.text);
    }
}

// DataAction 2: the cart's vehicles, lines, their enquiry parts' configuration and the company's IsMustPay.
rpc::Record loadCart(CallContext& c)
{
    const QString view = c.params.value(u"IsEftv").trimmed();
    if (view != u"1" && view != u"0")
        return failReply(text::badInput);
    const QString validity = view == u"1" ? u"q.IsEftv = 1"_s : u"COALESCE(q.IsEftv, 0) <> 1"_s;
    const QString from = u" FROM OSCL l JOIN OIPQ q ON q.DatarowID = l.InqPrcID AND q.CorpGUID = l.CorpGUID "
                         u"JOIN OIPD p ON p.DocEntry = l.InqPartID JOIN OIDD d ON d.DocEntry = l.InquiryID "
                         u"WHERE l.CorpGUID = ? AND "_s
                         + validity;

    QSqlQuery lines = exec(c.db,
                           u"SELECT l.DocEntry, l.SCVID, l.InqPrcID, l.InqPartID, "_s + lineName()
                               + u" AS PartName, p.PartType, q.Quality, q.QltBak, COALESCE(NULLIF(d.BillType, ''), ?) "
                                 u"AS BillType, q.Price, l.Num, l.Remark, q.PriceBak, q.IsEftv, q.OdStat, q.ODDay"_s
                               + from + u" ORDER BY l.Credate, l.DocEntry"_s,
                           {enquiry::codes::invNone, c.session.corpGuid});
    rpc::Table lineTable = tableFromQuery(lines, c.registry, kCartLines,
                                          {{u"PartName"_s, FieldType::String, 100},
                                           {u"BillType"_s, FieldType::Guid, 36},
                                           {u"Price"_s, FieldType::Currency, 0},
                                           {u"IsEftv"_s, FieldType::Integer, 0}});
    const qsizetype price = lineTable.fieldIndex(u"Price");
    const qsizetype num = lineTable.fieldIndex(u"Num");
    lineTable.fields.insert(num + 1, {u"MoneyC"_s, FieldType::Currency, 0});
    lineTable.fields.append({u"sele"_s, FieldType::Boolean, 0});
    for (QList<rpc::Value>& row : lineTable.rows) {
        const Money amount = row.at(price).currency() * row.at(num).integer();
        row.insert(num + 1, rpc::Value(amount));
        row.append(rpc::Value(false));
    }

    QSqlQuery vehicles = exec(c.db,
                              u"SELECT v.SCVID, v.CarID, v.CarType, v.VIN, v.CarTypeName, v.KQOwnName, v.PlateNum "
                              u"FROM OSCV v WHERE v.CorpGUID = ? AND EXISTS (SELECT 1"_s
                                  + from + u" AND l.SCVID = v.SCVID) ORDER BY (SELECT MIN(o.Credate) FROM OSCL o WHERE o.SCVID = v.SCVID "
                                    u"AND o.CorpGUID = v.CorpGUID), v.SCVID"_s,
                              {c.session.corpGuid, c.session.corpGuid});
    rpc::Table vehicleTable = tableFromQuery(vehicles, c.registry, kCartVehicles);
    vehicleTable.fields.append({u"sele"_s, FieldType::Boolean, 0});
    for (QList<rpc::Value>& row : vehicleTable.rows)
        row.append(rpc::Value(false));

    QSqlQuery config = exec(c.db,
                            u"SELECT g.DocEntry, g.Name, g.CfgValue FROM OIPD3 g WHERE g.CorpGUID = ? AND g.DocEntry IN "
                            u"(SELECT l.InqPartID"_s
                                + from + u") ORDER BY g.DocEntry, g.ShowOrder, g.DatarowID"_s,
                            {c.session.corpGuid, c.session.corpGuid});
    const rpc::Table configTable = tableFromQuery(config, c.registry, enquiry::kConfig);

    rpc::Table mustPay;
    mustPay.fields = {{u"IsMustPay"_s, FieldType::Integer, 0}};
    mustPay.rows.append({rpc::Value(qint64(accountOf(c.db, c.session.corpGuid).isMustPay))});
    return okReply({vehicleTable, lineTable, configTable, mustPay});
}

// DataAction 3: the cart line of a quoted price (no row when the price is not in the cart).
rpc::Record lineOfPrice(CallContext& c)
{
    const QString price = c.params.value(u"InqPrcID").trimmed();
    if (!isGuidText(price))
        return failReply(text::badInput);
    QSqlQuery q = exec(c.db, u"SELECT DocEntry, Num, Remark FROM OSCL WHERE CorpGUID = ? AND InqPrcID = ?"_s,
                       {c.session.corpGuid, price});
    return okReply({tableFromQuery(q, c.registry, kCartLines)});
}

// DataAction 4: one line.
rpc::Record deleteLine(CallContext& c)
{
    const QString line = c.params.value(u"DocEntry").trimmed();
    if (!isGuidText(line))
        return failReply(text::badInput);
    WriteTransaction t(c.db);
    QSqlQuery d = exec(c.db, u"DELETE FROM OSCL WHERE DocEntry = ? AND CorpGUID = ?"_s, {line, c.session.corpGuid});
    if (d.numRowsAffected() < 1)
        return failReply(text::lineMissing);
    t.commit();
    return okReply();
}

// The numbered keys "<key>1" … "<key>n" of a list, n given by `countKey` (1 … kMaxBatch).
int listCount(const ParamText& params, const QString& countKey)
{
    const std::optional<qint64> n = params.integer(countKey);
    if (!n || *n < 1 || *n > kMaxBatch)
        throw Refusal{text::badInput};
    return int(*n);
}

// DataAction 6: quoted prices of the enquiry list's batch purchase, all or none.
rpc::Record addBatch(CallContext& c)
{
    try {
        const int n = listCount(c.params, u"PriceCount"_s);
        WriteTransaction t(c.db);
        for (int i = 1; i <= n; ++i) {
            const QString k = QString::number(i);
            addQuotedPrice(c, guidParam(c.params, u"InqPrcID"_s + k), {}, quantity(c.params, u"Num"_s + k),
                           c.params.text(QString(u"PurBak" + k)).trimmed());
        }
        t.commit();
        return okReply();
    } catch (const Refusal& r) {
        return failReply(r.text);
    }
}

// DataAction 7: the ticked lines, all of them the caller's or none deleted.
rpc::Record deleteTicked(CallContext& c)
{
    try {
        const int n = listCount(c.params, u"PartIDCount"_s);
        QStringList ids;
        for (int i = 1; i <= n; ++i) {
            const QString id = guidParam(c.params, u"PartID"_s + QString::number(i));
            if (!ids.contains(id))
                ids << id;
        }
        WriteTransaction t(c.db);
        for (const QString& id : ids) {
            QSqlQuery d = exec(c.db, u"DELETE FROM OSCL WHERE DocEntry = ? AND CorpGUID = ?"_s, {id, c.session.corpGuid});
            if (d.numRowsAffected() < 1)
                throw Refusal{text::lineMissing};
        }
        t.commit();
        return okReply();
    } catch (const Refusal& r) {
        return failReply(r.text);
    }
}

// DataAction 9: every line whose quotation is no longer valid.
rpc::Record deleteExpired(CallContext& c)
{
    WriteTransaction t(c.db);
    exec(c.db,
         u"DELETE FROM OSCL WHERE CorpGUID = ? AND NOT EXISTS (SELECT 1 FROM OIPQ q WHERE q.DatarowID = OSCL.InqPrcID "
         u"AND q.CorpGUID = OSCL.CorpGUID AND q.IsEftv = 1)"_s,
         {c.session.corpGuid});
    t.commit();
    return okReply();
}

}  // namespace

void registerShopCart(Registry& r)
{
    const QString cart = u"GetShopCart"_s;
    r.addBusiness(cart, 1, &changeLine, rights::purchase);
    r.addBusiness(cart, 2, &loadCart, rights::purchase);
    r.addBusiness(cart, 3, &lineOfPrice, rights::purchase);
    r.addBusiness(cart, 4, &deleteLine, rights::purchase);
    r.addBusiness(cart, 6, &addBatch, rights::purchase);
    r.addBusiness(cart, 7, &deleteTicked, rights::purchase);
    r.addBusiness(cart, 9, &deleteExpired, rights::purchase);
}

}  // namespace server::purchasing
