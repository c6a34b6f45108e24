// The figures of the dashboard, counted at each call from the caller's company documents.
//
// What each figure counts:
// - A purchased part is a live line of a live purchase order whose state is not "cancelled"; its state is its own
//   where the platform set one, otherwise its order's. A vehicle of an order is one vehicle and car model of that
//   order, as the order views group them, so "N 辆车" counts the vehicles of the orders in a state.
// - Stock being prepared (TotalPrePur…): parts awaiting or under confirmation (确认中, 已确认); stock ready
//   (TotalStockPur…): 完成备货; goods in transit (TotalDlvrPur…): shipped and not yet received.
// - Today's purchases (TotalPur…): purchased parts of the orders placed today; today's enquiries (TotalEnq…): the
//   enquiries entered today, drafts too (neither voided nor deleted), and their parts.
// - TotalMoney: the amount of every purchased part; InCarCom: the vehicles parts were purchased for.
// - TotalPri: the enquiry parts that were quoted; TotalPart: those of them that were purchased (never more than
//   the quoted ones, so the deal rate stays within 100 %).
// - InputCar: the company's vehicle records; Car1/Car2/Car3: countries, brands and models of the platform's
//   car-model library; Balance: the company balance.
// Amounts add up in the fixed-point money type; a table whose business area is not part of this server counts 0.

#include "server/areas/DashboardFigures.h"

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchasingArea.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace enquiry::codes;
using purchaseorders::codes::pstShipped;
using purchaseorders::codes::pstStockReady;

// Purchased parts of one kind: the vehicles they are for, their number and their amount.
struct PartGroup {
    QSet<QString> vehicles;
    qint64 parts = 0;
    Money amount;
};

struct PurchasedLine {
    QString vehicle;   // order, vehicle record and car model
    QString owner;     // the vehicle record
    QString enquiryLine;
    QString state;
    Money amount;
};

bool hasTables(const CallContext& c, const QStringList& tables)
{
    for (const QString& t : tables)
        if (!c.registry.table(t))
            return false;
    return true;
}

// The purchased parts of the company, of every order or of the orders placed in [from, to).
QList<PurchasedLine> purchasedLines(CallContext& c, const QString& from = {}, const QString& to = {})
{
    QList<PurchasedLine> out;
    if (!hasTables(c, {purchasing::kOrders, purchasing::kOrderLines}))
        return out;
    QString sql = u"SELECT l.DocEntry, l.KQOwnID, l.CarID, l.InqPartID, l.LineTotal, "
                  u"COALESCE(NULLIF(l.PchStats, ''), o.PchStats) FROM POR1 l "
                  u"JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID "
                  u"WHERE l.CorpGUID = ? AND (o.Status IS NULL OR o.Status <> ?) "
                  u"AND (l.Status IS NULL OR l.Status <> ?)"_s;
    QVariantList values{c.session.corpGuid, recVoided, recVoided};
    if (!from.isEmpty()) {
        sql += u" AND o.Credate >= ? AND o.Credate < ?"_s;
        values << from << to;
    }
    QSqlQuery q = exec(c.db, sql, values);
    while (q.next()) {
        PurchasedLine l;
        l.owner = q.value(1).toString();
        l.vehicle = q.value(0).toString() + u'|' + l.owner + u'|' + q.value(2).toString();
        l.enquiryLine = q.value(3).toString();
        l.amount = moneyFromSql(q.value(4)).value_or(Money());
        l.state = q.value(5).toString();
        if (l.state != pstCancelled)
            out.append(l);
    }
    return out;
}

void addTo(PartGroup& g, const PurchasedLine& l)
{
    g.vehicles.insert(l.vehicle);
    ++g.parts;
    g.amount += l.amount;
}

// The enquiry parts that received a quotation.
QSet<QString> quotedLines(CallContext& c)
{
    QSet<QString> out;
    if (!hasTables(c, {enquiry::kLines, enquiry::kQuotes}))
        return out;
    QSqlQuery q = exec(c.db,
                       u"SELECT p.DocEntry FROM OIPD p WHERE p.CorpGUID = ? "
                       u"AND (p.Status IS NULL OR p.Status NOT IN (?, ?)) "
                       u"AND EXISTS (SELECT 1 FROM OIPQ q WHERE q.DocEntry = p.DocEntry AND q.CorpGUID = p.CorpGUID)"_s,
                       {c.session.corpGuid, recVoided, recDeleted});
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

qint64 scalar(CallContext& c, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = exec(c.db, sql, values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace

rpc::Record dashboardFigures(CallContext& c)
{
    const QString corp = c.session.corpGuid;
    const QDate today = QDate::currentDate();
    const QString from = today.toString(Qt::ISODate);
    const QString to = today.addDays(1).toString(Qt::ISODate);

    PartGroup preparing, ready, transit, todays, purchased;
    QSet<QString> purchasedOwners, purchasedEnquiryLines;
    for (const PurchasedLine& l : purchasedLines(c)) {
        addTo(purchased, l);
        if (!l.owner.isEmpty())
            purchasedOwners.insert(l.owner);
        purchasedEnquiryLines.insert(l.enquiryLine);
        if (l.state == pstPending || l.state == pstConfirmed)
            addTo(preparing, l);
        else if (l.state == pstStockReady)
            addTo(ready, l);
        else if (l.state == pstShipped)
            addTo(transit, l);
    }
    for (const PurchasedLine& l : purchasedLines(c, from, to))
        addTo(todays, l);

    const QSet<QString> quoted = quotedLines(c);
    qint64 dealt = 0;
    for (const QString& line : purchasedEnquiryLines)
        dealt += quoted.contains(line) ? 1 : 0;

    qint64 enquiriesToday = 0, enquiryPartsToday = 0;
    if (hasTables(c, {enquiry::kHeaders, enquiry::kLines})) {
        enquiriesToday = scalar(c,
                                u"SELECT COUNT(*) FROM OIDD WHERE CorpGUID = ? AND Credate >= ? AND Credate < ? "
                                u"AND (Status IS NULL OR Status NOT IN (?, ?))"_s,
                                {corp, from, to, recVoided, recDeleted});
        enquiryPartsToday = scalar(c,
                                   u"SELECT COUNT(*) FROM OIPD p JOIN OIDD d ON d.DocEntry = p.InquiryID "
                                   u"AND d.CorpGUID = p.CorpGUID WHERE d.CorpGUID = ? AND d.Credate >= ? "
                                   u"AND d.Credate < ? AND (d.Status IS NULL OR d.Status NOT IN (?, ?)) "
                                   u"AND (p.Status IS NULL OR p.Status NOT IN (?, ?))"_s,
                                   {corp, from, to, recVoided, recDeleted, recVoided, recDeleted});
    }
    const qint64 vehicles =
        c.registry.table(u"MCOI"_s) ? scalar(c, u"SELECT COUNT(*) FROM MCOI WHERE CorpID = ?"_s, {corp}) : 0;
    qint64 countries = 0, brands = 0, models = 0;
    if (c.registry.table(u"CarModels"_s)) {
        countries = scalar(c, u"SELECT COUNT(DISTINCT Origin) FROM CarModels WHERE Origin <> ''"_s, {});
        brands = scalar(c, u"SELECT COUNT(DISTINCT Brand) FROM CarModels WHERE Brand <> ''"_s, {});
        models = scalar(c, u"SELECT COUNT(*) FROM CarModels"_s, {});
    }
    const Money balance =
        c.registry.table(purchasing::kBalances) ? purchasing::accountOf(c.db, corp).balance : Money();

    struct Figure {
        const char16_t* name;
        rpc::Value value;
    };
    const auto count = [](qint64 n) { return rpc::Value(n); };
    const auto vehiclesOf = [](const PartGroup& g) { return rpc::Value(qint64(g.vehicles.size())); };
    const Figure figures[] = {
        {u"TotalEnqCarNum", count(enquiriesToday)},
        {u"TotalEnqCarComNum", count(enquiryPartsToday)},
        {u"TotalPrePurMoney", rpc::Value(preparing.amount)},
        {u"TotalPrePurCarNum", vehiclesOf(preparing)},
        {u"TotalPrePurCarComNum", count(preparing.parts)},
        {u"TotalPurMoney", rpc::Value(todays.amount)},
        {u"TotalPurCarNum", vehiclesOf(todays)},
        {u"TotalPurCarComNum", count(todays.parts)},
        {u"TotalStockPurMoney", rpc::Value(ready.amount)},
        {u"TotalStockPurCarNum", vehiclesOf(ready)},
        {u"TotalStockPurCarComNum", count(ready.parts)},
        {u"TotalDlvrPurMoney", rpc::Value(transit.amount)},
        {u"TotalDlvrPurCarNum", vehiclesOf(transit)},
        {u"TotalDlvrPurCarComNum", count(transit.parts)},
        {u"TotalMoney", rpc::Value(purchased.amount)},
        {u"TotalPri", count(quoted.size())},
        {u"TotalPart", count(dealt)},
        {u"InputCar", count(vehicles)},
        {u"InCarCom", count(purchasedOwners.size())},
        {u"Car1", count(countries)},
        {u"Car2", count(brands)},
        {u"Car3", count(models)},
        {u"Balance", rpc::Value(balance)},
    };
    rpc::Table t;
    QList<rpc::Value> row;
    for (const Figure& f : figures) {
        const FieldType type = f.value.isCurrency() ? FieldType::Currency : FieldType::Integer;
        t.fields.append({QString::fromUtf16(f.name), type, 0});
        row.append(f.value);
    }
    t.rows.append(row);
    return okReply({t});
}

}  // namespace server
