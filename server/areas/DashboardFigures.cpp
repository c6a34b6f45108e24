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
#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace enquiry::codes;
using purchaseorders::codes::pstShipped;
using purchaseorders::codes::pstStockReady;

// Purchased parts of one kind: the vehicles they are for, their number and their amount.
struct PartGroup {
    qint64 vehicles = 0;
    qint64 parts = 0;
    Money amount;
};

bool hasTables(const CallContext& c, const QStringList& tables)
{
    for (const QString& t : tables)
        if (!c.registry.table(t))
            return false;
    return true;
}

// The rows of the purchased-parts statement: one per kind below, each with three numbers.
enum PurchasedRow { Other = 0, Preparing, Ready, Transit, Today, Owners, QuotedParts };

struct Purchased {
    PartGroup preparing, ready, transit, todays, all;
    qint64 owners = 0;
    qint64 quoted = 0; // enquiry parts with a quotation
    qint64 dealt = 0;  // of them, those purchased
};

// Every figure of the purchased parts in one statement that reads the company's order lines once: they are
// grouped by kind and vehicle in SQL, and the other figures are counted from the same rows.
Purchased purchased(CallContext& c, const QString& from, const QString& to)
{
    Purchased out;
    if (!hasTables(c, {purchasing::kOrders, purchasing::kOrderLines}))
        return out;
    const bool enquiries = hasTables(c, {enquiry::kLines, enquiry::kQuotes});
    // A line's state is its own where the platform set one, otherwise its order's; cancelled lines are out.
    QString sql =
        u"WITH pl AS (SELECT x.doc, x.owner, x.car, x.part, x.amount, x.made, "
        u"CASE WHEN x.st IN (?, ?) THEN 1 WHEN x.st = ? THEN 2 WHEN x.st = ? THEN 3 ELSE 0 END AS kind FROM ("
        u"SELECT l.DocEntry AS doc, COALESCE(l.KQOwnID, '') AS owner, COALESCE(l.CarID, '') AS car, "
        u"l.InqPartID AS part, l.LineTotal AS amount, o.Credate AS made, "
        u"COALESCE(NULLIF(l.PchStats, ''), o.PchStats) AS st FROM POR1 l "
        u"JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID "
        u"WHERE l.CorpGUID = ? AND (o.Status IS NULL OR o.Status <> ?) AND (l.Status IS NULL OR l.Status <> ?)) x "
        u"WHERE x.st IS NULL OR x.st <> ?) "
        u"SELECT v.kind, COUNT(*), SUM(v.parts), CAST(SUM(v.amount) AS BIGINT) FROM (SELECT kind, COUNT(*) AS parts, "
        u"SUM(amount) AS amount FROM pl GROUP BY kind, doc, owner, car) v GROUP BY v.kind "
        u"UNION ALL SELECT 4, COUNT(*), SUM(t.parts), CAST(SUM(t.amount) AS BIGINT) FROM (SELECT COUNT(*) AS parts, "
        u"SUM(amount) AS amount FROM pl WHERE made >= ? AND made < ? GROUP BY doc, owner, car) t "
        u"UNION ALL SELECT 5, COUNT(DISTINCT owner), 0, 0 FROM pl WHERE owner <> ''"_s;
    QVariantList values{pstPending, pstConfirmed, pstStockReady, pstShipped, c.session.corpGuid, recVoided, recVoided,
                        pstCancelled, from, to};
    if (enquiries) {
        // The enquiry parts that received a quotation, and of them the purchased ones: a join, never a scan of
        // the quotations per part.
        sql += u" UNION ALL SELECT 6, COUNT(*), COUNT(b.part), 0 FROM OIPD p "
               u"LEFT JOIN (SELECT DISTINCT part FROM pl) b ON b.part = p.DocEntry "
               u"WHERE p.CorpGUID = ? AND (p.Status IS NULL OR p.Status NOT IN (?, ?)) "
               u"AND p.DocEntry IN (SELECT q.DocEntry FROM OIPQ q WHERE q.CorpGUID = ?)"_s;
        values << c.session.corpGuid << recVoided << recDeleted << c.session.corpGuid;
    }
    QSqlQuery q = exec(c.db, sql, values);
    while (q.next()) {
        const qint64 a = q.value(1).toLongLong();
        const qint64 b = q.value(2).toLongLong();
        const PartGroup g{a, b, moneyFromSql(q.value(3)).value_or(Money())};
        switch (q.value(0).toInt()) {
        case Preparing: out.preparing = g; break;
        case Ready: out.ready = g; break;
        case Transit: out.transit = g; break;
        case Today: out.todays = g; break;
        case Owners: out.owners = a; break;
        case QuotedParts:
            out.quoted = a;
            out.dealt = b;
            break;
        default: break;
        }
        if (q.value(0).toInt() <= Transit)
            out.all.amount += g.amount;
    }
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

    const Purchased p = purchased(c, from, to);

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
    const auto vehiclesOf = [](const PartGroup& g) { return rpc::Value(g.vehicles); };
    const Figure figures[] = {
        {u"TotalEnqCarNum", count(enquiriesToday)},
        {u"TotalEnqCarComNum", count(enquiryPartsToday)},
        {u"TotalPrePurMoney", rpc::Value(p.preparing.amount)},
        {u"TotalPrePurCarNum", vehiclesOf(p.preparing)},
        {u"TotalPrePurCarComNum", count(p.preparing.parts)},
        {u"TotalPurMoney", rpc::Value(p.todays.amount)},
        {u"TotalPurCarNum", vehiclesOf(p.todays)},
        {u"TotalPurCarComNum", count(p.todays.parts)},
        {u"TotalStockPurMoney", rpc::Value(p.ready.amount)},
        {u"TotalStockPurCarNum", vehiclesOf(p.ready)},
        {u"TotalStockPurCarComNum", count(p.ready.parts)},
        {u"TotalDlvrPurMoney", rpc::Value(p.transit.amount)},
        {u"TotalDlvrPurCarNum", vehiclesOf(p.transit)},
        {u"TotalDlvrPurCarComNum", count(p.transit.parts)},
        {u"TotalMoney", rpc::Value(p.all.amount)},
        {u"TotalPri", count(p.quoted)},
        {u"TotalPart", count(p.dealt)},
        {u"InputCar", count(vehicles)},
        {u"InCarCom", count(p.owners)},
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
