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
// - TotalMoney: the amount of every purchased part; InCarCom: the owners parts were purchased for.
// - TotalPri: the enquiry parts that were quoted; TotalPart: those of them that were purchased (never more than
//   the quoted ones, so the deal rate stays within 100 %). These four are running totals the database keeps
//   (DashboardTotals.cpp): counted over every line a company ever had, they cost seconds on a cold database.
// - InputCar: the company's vehicle records; Car1/Car2/Car3: countries, brands and models of the platform's
//   car-model library; Balance: the company balance.
// Amounts add up in the fixed-point money type; a table whose business area is not part of this server counts 0.

#include "server/areas/DashboardFigures.h"

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/DashboardTotals.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchasingArea.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <optional>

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

qint64 scalar(CallContext& c, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = exec(c.db, sql, values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

struct Purchased {
    PartGroup preparing, ready, transit, todays;
};

// The groups of the parts being worked on and of today's orders. Years of orders are mostly received or closed;
// only the lines in a state still being worked on and those of the orders placed today are read, in four parts
// that no line is in twice:
// - lines whose own state is one being worked on (of orders not placed today), found by their state;
// - lines without a state of their own (empty or none) of orders in such a state (not placed today), found by the
//   order's state and then by the order among the lines without a state;
// - every line of the orders placed today.
// Each part tells a line's state (its own where it has one, otherwise its order's); its vehicle (order, owner,
// vehicle) then tells what its lines hold of each kind, and the vehicles are added up per kind.
void readLive(CallContext& c, const QString& from, const QString& to, Purchased& out)
{
    const QVariantList working{pstPending, pstConfirmed, pstStockReady, pstShipped};
    const QString inWorking = u"(?, ?, ?, ?)"_s;
    const QString corp = c.session.corpGuid;
    // Both live, the order not of today (a missing date is not today's). The date is no way in: as a range it would
    // lead SQLite to every earlier order rather than to those of a state.
    const QString live = u" AND (o.Status IS NULL OR o.Status <> ?) AND (l.Status IS NULL OR l.Status <> ?)"_s;
    const QString earlier = u" AND NOT (COALESCE(o.Credate, '') >= ? AND COALESCE(o.Credate, '') < ?)"_s;
    const QString columns = u"SELECT l.DocEntry AS doc, l.KQOwnID AS owner, l.CarID AS car, l.LineTotal AS amount, "_s;
    QStringList parts;
    QVariantList values;
    // The statement names the table read first: the lines or the orders of a state, or the orders of today.
    parts << columns + u"l.PchStats AS st, 0 AS today FROM POR1 l CROSS JOIN OPOR o WHERE l.CorpGUID = ? "
                       u"AND l.PchStats IN "_s
                 + inWorking + u" AND o.CorpGUID = ? AND o.DocEntry = l.DocEntry"_s + live + earlier;
    values << corp << working << corp << recVoided << recVoided << from << to;
    for (const QString& none : {u"= ''"_s, u"IS NULL"_s}) {
        parts << columns + u"o.PchStats AS st, 0 AS today FROM OPOR o CROSS JOIN POR1 l WHERE o.CorpGUID = ? "
                           u"AND o.PchStats IN "_s
                     + inWorking + u" AND l.CorpGUID = ? AND l.PchStats "_s + none + u" AND l.DocEntry = o.DocEntry"_s
                     + live + earlier;
        values << corp << working << corp << recVoided << recVoided << from << to;
    }
    const QString st = u"COALESCE(NULLIF(l.PchStats, ''), o.PchStats, '')"_s;
    parts << columns + st
                 + u" AS st, 1 AS today FROM OPOR o CROSS JOIN POR1 l WHERE o.CorpGUID = ? AND o.Credate >= ? "
                   u"AND o.Credate < ? AND l.CorpGUID = ? AND l.DocEntry = o.DocEntry"_s
                 + live + u" AND "_s + st + u" <> ?"_s;
    values << corp << from << to << corp << recVoided << recVoided << pstCancelled;

    QStringList perVehicle, overAll;
    QVariantList kindValues;
    const auto kind = [&](const QString& name, const QString& when, const QVariantList& whenValues) {
        const QString n = u"n"_s + name, m = u"m"_s + name;
        perVehicle << u"SUM(CASE WHEN "_s + when + u" THEN 1 ELSE 0 END) AS "_s + n
                   << u"SUM(CASE WHEN "_s + when + u" THEN x.amount ELSE 0 END) AS "_s + m;
        kindValues << whenValues << whenValues;
        overAll << u"SUM(CASE WHEN v."_s + n + u" > 0 THEN 1 ELSE 0 END)"_s << u"SUM(v."_s + n + u")"_s
                << u"CAST(SUM(v."_s + m + u") AS BIGINT)"_s;
    };
    kind(u"p"_s, u"x.st IN (?, ?)"_s, {pstPending, pstConfirmed});
    kind(u"r"_s, u"x.st = ?"_s, {pstStockReady});
    kind(u"t"_s, u"x.st = ?"_s, {pstShipped});
    kind(u"d"_s, u"x.today = 1"_s, {});
    const QString sql = u"SELECT "_s + overAll.join(u", "_s) + u" FROM (SELECT "_s + perVehicle.join(u", "_s)
                        + u" FROM ("_s + parts.join(u" UNION ALL "_s) + u") x GROUP BY x.doc, x.owner, x.car) v"_s;
    QSqlQuery q = exec(c.db, sql, kindValues + values);
    if (!q.next())
        return;
    const auto group = [&](int first) {
        return PartGroup{q.value(first).toLongLong(), q.value(first + 1).toLongLong(),
                         moneyFromSql(q.value(first + 2)).value_or(Money())};
    };
    out.preparing = group(0);
    out.ready = group(3);
    out.transit = group(6);
    out.todays = group(9);
}

// PostgreSQL plans a statement over all of a company's lines for a hash or a sort wherever it finds that cheaper than
// following an index, and at scale those outgrow the working memory a statement has and go to disk. The dashboard's
// statements are written to be read in the order of their indexes; while this lives PostgreSQL plans them so (a
// transaction of their own, which ends with it and writes nothing).
class InIndexOrder {
public:
    explicit InIndexOrder(QSqlDatabase db)
    {
        if (db.driverName() != u"QPSQL"_s)
            return;
        m_reads.emplace(db);
        for (const QString& setting : dashboardPlanSettings())
            exec(db, setting);
    }

private:
    std::optional<Transaction> m_reads;
};

// The groups of the parts being worked on and of today's orders.
Purchased purchased(CallContext& c, const QString& from, const QString& to)
{
    Purchased out;
    if (!hasTables(c, {purchasing::kOrders, purchasing::kOrderLines}))
        return out;
    const InIndexOrder inIndexOrder(c.db);
    readLive(c, from, to, out);
    return out;
}

}  // namespace

QStringList dashboardPlanSettings()
{
    // A hash of a few groups (the owners) stays. The penalties that keep the joins and groups to the indexes make
    // the plans look dear enough to be compiled and shared among workers, which costs more than it saves: each
    // worker would read the whole side of a join that it does not divide.
    return {u"SET LOCAL enable_hashjoin = off"_s, u"SET LOCAL enable_sort = off"_s, u"SET LOCAL jit = off"_s,
            u"SET LOCAL max_parallel_workers_per_gather = 0"_s};
}

rpc::Record dashboardFigures(CallContext& c)
{
    const QString corp = c.session.corpGuid;
    const QDate today = QDate::currentDate();
    const QString from = today.toString(Qt::ISODate);
    const QString to = today.addDays(1).toString(Qt::ISODate);

    const Purchased p = purchased(c, from, to);
    const DashboardTotals totals =
        hasTables(c, {purchasing::kOrders, purchasing::kOrderLines, enquiry::kLines, enquiry::kQuotes})
            ? dashboardTotals(c.db, corp)
            : DashboardTotals();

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
        {u"TotalMoney", rpc::Value(totals.amount)},
        {u"TotalPri", count(totals.quoted)},
        {u"TotalPart", count(totals.dealt)},
        {u"InputCar", count(vehicles)},
        {u"InCarCom", count(totals.owners)},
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
