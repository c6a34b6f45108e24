// The server as one company's documents grow: the demo workshop's enquiries and purchase orders (with what follows
// an order: delivery notes, cancellation and return applications, returns, payment records) cloned to 1k, 10k and
// 100k each as years of whole documents leave them (kYears: several parts, quotations and lines a document, the
// same part numbers again and again, thousands of vehicles, all but the last month settled; and a few hundred
// other companies beside it, with their own copies), its chat grown alike (as many
// messages in one conversation of its user, as many notices received, a conversation more per hundred) and its
// vehicle register (as many vehicles), then every call the client's lists make (count, ids of the first and the last
// page, details of a page; the payment records', the chat's and the vehicles' pages answer their rows whole; the
// register's list form reads it whole) and the dashboard, timed over HTTP through the client's own transport
// (the request in one write, the answer compressed and read back as the client reads it) against the real server,
// each against the plainest SQL for the same rows run on the same database in the same run (statements prepared
// once, every row fetched); and the login as a user meets it, the client and server programs on an X server of the
// bench's own (ScaleLogin.h). Prints,
// per database and size, the median (min-max) of ours, of the floor and their ratio, and beside them the fixed cost
// of a call of the list (a call refused before the list is read) and the ratio of ours to the floor and that fixed
// cost together.
//
//     bench_scale [--smoke] [--sqlite-only|--postgres-only] [--runs N] [--sizes 1000,10000,100000] [--explain]
//                 [--only CALL]
//
// --only times only the calls whose title holds CALL ("details of the first page", "dashboard", "login"; several
// parts apart by '|': "history|conversation page"), e.g. to profile one kind of call alone.
//
// --explain prints, after each size, the statements some of the calls run, with their times and plans
// (ScaleExplain.h).
//
// The seeding is bulk SQL (INSERT … SELECT from the demo documents, ids, dates and states rewritten, in a
// transaction a step), not the business calls. After each step the server is started again, as an operator's server would be after an import; its
// start brings the planner's statistics up to date (PostgreSQL: the tables are vacuumed first, as autovacuum
// would do soon after an import).

#include "bench/scale/ScaleExplain.h"
#include "bench/support/BenchDatabases.h"
#include "bench/scale/ScaleLogin.h"
#include "bench/scale/ScaleTools.h"
#include "platform/core/FileGroups.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "server/Store.h"
#include "server/areas/CancellationArea.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/ReturnsArea.h"
#include "tests/support/ChatClones.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DocumentClones.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/VehicleClones.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::Database;
using testsupport::ServerFixture;

namespace {

using namespace scalebench;

const QString kCorp = testsupport::demo::kCorpGuid;
using namespace server::enquiry::codes;

constexpr int kOtherCompanies = 300;
// The copies are whole documents of years: four parts an enquiry for every part of the demo's, three quotations
// each, three lines an order for each of the demo's, the same catalogue parts asked for again and again (each in
// forty makes), the documents spread over the register's vehicles (one for every ten documents, up to ten
// thousand), and everything older than a month settled.
constexpr testsupport::DocumentClones::Years kYears{
    .parts = 4, .quotes = 3, .lines = 3, .partNumbers = 40, .vehicles = 0, .liveDays = 30};
constexpr server::kept::Plan kOnce = server::kept::Plan::Once;

struct Row {
    QString call;
    Spread ours, floor;
    double fixed = 0; // the fixed cost of a call of this server: the round trip of a call refused before any query
};

void print(const QString& title, const std::vector<Row>& rows)
{
    std::printf("\n%s\n%-44s %24s %24s %8s %8s %8s\n", qPrintable(title), "call (ms)", "ours median (min-max)",
                "floor median (min-max)", "ratio", "fixed", "ratio2");
    for (const Row& r : rows)
        std::printf("%-44s %9.2f (%6.2f-%7.2f) %9.2f (%6.2f-%7.2f) %7.2fx %8.2f %7.2fx\n", qPrintable(r.call),
                    r.ours.median, r.ours.min, r.ours.max, r.floor.median, r.floor.min, r.floor.max,
                    r.floor.median > 0 ? r.ours.median / r.floor.median : 0.0, r.fixed,
                    r.floor.median + r.fixed > 0 ? r.ours.median / (r.floor.median + r.fixed) : 0.0);
    std::printf("(fixed: the median round trip of a call of the same list that the server refuses before any query "
                "of the list: the session and right check, HTTP, the reply's encoding, and the look-up of an earlier "
                "send's answer that a refusal makes and an answered call does not; ratio2: ours / (floor + fixed))\n");
    std::fflush(stdout);
}

// One of the client's paged lists: its calls and the plainest SQL for the rows of each.
struct ListSpec {
    QString title;
    testsupport::ListCalls calls;
    QString rows;             // "FROM … WHERE …": the list's rows, plainly
    QVariantList values;      // the values of `rows`
    QString order = {};       // "ORDER BY …" of a page
    QString idColumns = {};   // what a page answers (neither needed where `pageSql` is given)
    QString idColumn = u"DocEntry"_s;  // the answer's column of a page's ids
    QString countColumn = u"count"_s;  // the answer's column of the count
    // The whole SELECT of a page ("LIMIT ? OFFSET ?" last, after `values`) where a page answers more than
    // `idColumns` of `rows` (columns of other tables beside them); empty: SELECT idColumns rows order.
    QString pageSql = {};
    // The details of a page's documents; none where a page answers its rows whole (with `pageAlso` beside them).
    std::function<void(Floor&, const QStringList&)> detailFloor = nullptr;
    std::function<void(Floor&)> pageAlso = nullptr;
};
// --only: the calls timed (a part of their title); empty: all.
QString g_only;

bool wanted(const QString& call)
{
    if (g_only.isEmpty())
        return true;
    const QStringList parts = g_only.split(u'|');
    return std::any_of(parts.begin(), parts.end(), [&](const QString& part) { return call.contains(part); });
}

// The median round trip of a call of `business` with `lines`, which the server refuses before it reads anything of
// the call's own (by default an action the business does not have, refused once the session was checked).
double refusedRoundTrip(Client& client, const QString& business, int runs,
                        const QStringList& lines = {u"DataAction=9999"_s, u"ResultDataset=1"_s})
{
    return timeRuns(
               runs,
               [&] {
                   if (client.post(business, lines).boolean(u"Result"))
                       fail(u"a call that should be refused was answered: "_s + business + u' ' + lines.join(u' '));
               },
               kWarm)
        .median;
}

void measureList(Client& client, Floor& floor, int runs, const ListSpec& list, std::vector<Row>& rows)
{
    const testsupport::ListCalls& calls = list.calls;
    const QString& business = calls.business;
    const qint64 count =
        columnOf(client.getData(business, calls.count()), list.countColumn).value(0).toLongLong();
    const qint64 lastTop = calls.lastTopOf(count);
    const qint64 size = calls.pageSize;
    const QString idsSql = !list.pageSql.isEmpty() ? list.pageSql
                                                   : u"SELECT "_s + list.idColumns + u" "_s + list.rows + u" "_s
                                                         + list.order + u" LIMIT ? OFFSET ?"_s;
    const QStringList first = columnOf(client.getData(business, calls.page(size, size)), list.idColumn);
    const QStringList last = columnOf(client.getData(business, calls.page(lastTop, count)), list.idColumn);
    // A page of no documents is refused after the session and the right were checked, before the list is read.
    const double fixed = refusedRoundTrip(client, business, runs, calls.page(0, size));
    const auto add = [&](const QString& call, const std::function<void()>& ours, const std::function<void()>& plain) {
        if (wanted(call)) {
            const auto [o, f] = timeInTurn(runs, ours, plain, kWarm);
            rows.push_back({call, o, f, fixed});
        }
    };
    const auto page = [&](qint64 limit, qint64 offset) {
        floor(idsSql, list.values + QVariantList{limit, offset});
        if (list.pageAlso)
            list.pageAlso(floor);
    };
    const QString pageOf = list.detailFloor ? u"ids of the "_s : u"the "_s;
    add(list.title + u": count (%1)"_s.arg(count), [&] { client.getData(business, calls.count()); },
        [&] { floor(u"SELECT COUNT(*) "_s + list.rows, list.values); });
    add(list.title + u": "_s + pageOf + u"first page"_s, [&] { client.getData(business, calls.page(size, size)); },
        [&] { page(size, 0); });
    add(list.title + u": "_s + pageOf + u"last page"_s, [&] { client.getData(business, calls.page(lastTop, count)); },
        [&] { page(lastTop, count - lastTop); });
    if (!list.detailFloor)
        return;
    add(list.title + u": details of the first page"_s, [&] { client.getData(business, calls.details(first)); },
        [&] { list.detailFloor(floor, first); });
    add(list.title + u": details of the last page"_s, [&] { client.getData(business, calls.details(last)); },
        [&] { list.detailFloor(floor, last); });
}

// The enquiry and purchase-order lists (the open documents).
void measureDocumentLists(Client& client, Floor& floor, int runs, std::vector<Row>& rows)
{
    // The details' floors read what the call answers, column for column (the header with its clerk's name, the
    // lines with what they show of their enquiry, quotation and configuration, the picture counts, the payments),
    // each table by the index a plain query of it would use.
    const QString liveDocuments = u"WHERE CorpGUID = ? AND Status <> ? AND Status <> ?"_s;
    const QVariantList live{kCorp, recVoided, recDeleted};
    const QString newestFirst = u"ORDER BY Credate DESC, DocEntry DESC"_s;
    measureList(client, floor, runs,
                {.title = u"enquiry list"_s,
                 .calls = testsupport::enquiryList(),
                 .rows = u"FROM OIDD "_s + liveDocuments,
                 .values = live,
                 .order = newestFirst,
                 .idColumns = u"DocEntry, KQOwnID, CarType, CarID"_s,
                 .detailFloor = [](Floor& floor, const QStringList& ids) {
                     const QVariantList v(ids.begin(), ids.end());
                     const QString in = u" IN ("_s + marks(ids.size()) + u")"_s;
                     floor(u"SELECT d.DocEntry, d.DocNum, d.Status, d.InqStats, d.SubEqSt, d.LastLkID, d.BillType, "
                           u"d.InputKind, d.KQOwnID, d.KQOwnName, d.PlateNum, d.VIN, d.CarID, d.CarType, d.CarTypeName, "
                           u"d.OldCarID, u.UserShowName, d.Credate, d.CmplDate, d.ExpEdDat, d.EndDate, d.BrkDate, "
                           u"d.BrkReson, d.ChatGUID FROM OIDD d LEFT JOIN Users u ON u.UserGUID = d.CreMan "
                           u"WHERE d.DocEntry"_s + in,
                           v, kOnce);
                     floor(u"SELECT l.DocEntry, l.InquiryID, l.SerialNo, l.PartName, c.Name, l.PartType, l.CstQlt, "
                           u"l.CstPartNO, l.PartNO, l.Num, l.Remark, l.InqStats, l.BrkReson, l.LastKind, l.NextKind, "
                           u"d.DocNum, l.KQPartID, l.ChatGUID, l.Lever FROM OIPD l JOIN OIDD d ON d.DocEntry = "
                           u"l.InquiryID LEFT JOIN PartCatalogue c ON c.DocEntry = l.KQPartID WHERE l.InquiryID"_s + in,
                           v, kOnce);
                     floor(u"SELECT q.DatarowID, q.DocEntry, q.InquiryID, q.SupplyID, q.SupplyName, q.CreMan, "
                           u"q.CreManName, q.Price, q.Quality, q.QltBak, q.PriceBak, q.BillType, q.SDocNum, q.OdStat, "
                           u"q.ODDay, q.IsEftv FROM OIPQ q WHERE q.InquiryID"_s + in,
                           v, kOnce);
                     floor(u"SELECT g.DocEntry, g.Name, g.CfgValue FROM OIPD l JOIN OIPD3 g ON g.DocEntry = l.DocEntry "
                           u"WHERE l.InquiryID"_s + in,
                           v, kOnce);
                     floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM ImagePairs i WHERE i.FilGrpID = ? "
                           u"AND i.DocID"_s + in + u" GROUP BY i.DocID"_s,
                           QVariantList{fgCarModel} + v, kOnce);
                     floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM OIPD l JOIN ImagePairs i ON i.DocID = "
                           u"l.DocEntry AND i.FilGrpID = ? WHERE l.InquiryID"_s + in + u" GROUP BY i.DocID"_s,
                           QVariantList{fgEnquiryPart} + v, kOnce);
                 }},
                rows);
    measureList(client, floor, runs,
                {.title = u"order list"_s,
                 .calls = testsupport::orderList(),
                 .rows = u"FROM OPOR "_s + liveDocuments,
                 .values = live,
                 .order = newestFirst,
                 .idColumns = u"DocEntry"_s,
                 .detailFloor = [](Floor& floor, const QStringList& ids) {
                     const QVariantList v(ids.begin(), ids.end());
                     const QString in = u" IN ("_s + marks(ids.size()) + u")"_s;
                     floor(u"SELECT o.DocEntry, o.DocNum, o.Status, o.PchStats, o.BillType, o.IsAbnormal, o.PayStats, "
                           u"o.PayMoney, o.LastLkID, o.StmtType, u.UserShowName, u.UserName, o.Credate, o.Settlment, "
                           u"o.InputKind, o.Priority, o.PCRemark, o.DdtnPay, o.OthrPay, o.Linkman, o.LinkPhone, "
                           u"o.AreaCode, o.LinkTel, o.ExtsNum, o.DlvAddr, o.Remark, o.OrderAmount, o.Logistics "
                           u"FROM OPOR o LEFT JOIN Users u ON u.UserGUID = o.CreMan WHERE o.DocEntry"_s + in,
                           v, kOnce);
                     // The lines, with what the order's vehicles, parts and remarks take from their enquiry.
                     floor(u"SELECT l.DatarowID, l.DocEntry, l.KQOwnID, l.CarID, l.SerialNo, l.PartName, p.PartType, "
                           u"p.Remark, l.Num, l.Price, l.LineTotal, l.PchStats, o.PchStats, l.IsRtApply, l.LastKind, "
                           u"l.NextKind, l.Quality, q.QltBak, o.BillType, q.PriceBak, q.OdStat, q.ODDay, l.InqPrcID, "
                           u"l.InqPartID, l.DlvCfmID, o.IsAbnormal, q.SupplyName, q.CreManName, l.Remark, l.SupplyID, "
                           u"q.CreMan, l.Status, l.InquiryID, d.CarType, d.VIN, d.CarTypeName, d.KQOwnName, d.PlateNum "
                           u"FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry "
                           u"LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID "
                           u"LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID WHERE l.DocEntry"_s + in,
                           v, kOnce);
                     floor(u"SELECT g.DocEntry, g.Name, g.CfgValue FROM POR1 l JOIN OIPD3 g ON g.DocEntry = l.InqPartID "
                           u"WHERE l.DocEntry"_s + in,
                           v, kOnce);
                     floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM ImagePairs i WHERE i.FilGrpID = ? "
                           u"AND i.DocID"_s + in + u" GROUP BY i.DocID"_s,
                           QVariantList{filegroups::fgPurchaseOrder} + v, kOnce);
                     floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM POR1 l JOIN ImagePairs i ON i.DocID = "
                           u"l.DatarowID AND i.FilGrpID = ? WHERE l.DocEntry"_s + in + u" GROUP BY i.DocID"_s,
                           QVariantList{filegroups::fgPurchasePart} + v, kOnce);
                     floor(u"SELECT p.DatarowID, p.PurchaseID, p.OrderAmount, p.Kind, p.SubKind, p.PayStat, p.CreMan, "
                           u"p.BankID, p.PayAmount, p.DealID, p.DealTime, p.Credate FROM OPAY p WHERE p.CorpGUID = ? "
                           u"AND p.PurchaseID"_s + in,
                           QVariantList{kCorp} + v, kOnce);
                 }},
                rows);
}

// What follows an order: its delivery notes, cancellation and return applications, returns and payments, listed as
// the workshop's administrator (who holds the rights of those lists).
void measureFollowingLists(Client& admin, Floor& floor, int runs, std::vector<Row>& rows)
{
    // A part as the after-sales lists show it: its order, enquiry line, quotation and vehicle.
    const QString partJoins =
        u" JOIN POR1 l ON l.DatarowID = a.PartID JOIN OPOR o ON o.DocEntry = l.DocEntry "
        u"LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID "
        u"LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID"_s;
    const QString partColumns = u"a.PurchaseID, o.DocNum, l.CarID, d.CarType, d.CarTypeName, d.VIN, d.PlateNum, "
                                u"d.KQOwnName, l.PartName, p.PartType, l.Quality, q.QltBak, "_s;
    // The picture counts of the documents `in` (" IN (…)" of the values `v`).
    const auto pictureCounts = [](Floor& floor, const QString& group, const QString& in, const QVariantList& v) {
        floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM ImagePairs i WHERE i.FilGrpID = ? AND i.DocID"_s + in
                  + u" GROUP BY i.DocID"_s,
              QVariantList{group} + v, kOnce);
    };
    measureList(
        admin, floor, runs,
        {.title = u"delivery list"_s,
         .calls = testsupport::deliveryList(),
         .rows = u"FROM ODLN WHERE CorpGUID = ?"_s,
         .values = {kCorp},
         .order = u"ORDER BY DlvDate DESC, DocEntry DESC"_s,
         .idColumns = u"DocEntry"_s,
         .detailFloor = [&](Floor& floor, const QStringList& ids) {
             const QVariantList v(ids.begin(), ids.end());
             const QString in = u" IN ("_s + marks(ids.size()) + u")"_s;
             floor(u"SELECT n.DocEntry, n.Status, n.RcvMan, u.UserShowName, u.UserName, n.RcvDate, n.FrDocNum, "
                   u"n.FrDpNtNm, n.TrStyle, n.DocNum, n.IsAbnormal, n.FrDpNtID, n.RcvDpNtID, n.FrDpNtAd, n.DlvDate, "
                   u"n.DlvNum, n.NlBxNum, n.Remark, n.TtlCltn, n.Freight, n.NlBxFee, n.FreightPt, n.NlBxPt, "
                   u"n.Insured, n.OtherPay, n.CltnPay, n.WholePay, n.FtRcvName, n.FtRcvPhn, n.RcvDpNtNm, "
                   u"n.RcvDpNtAd, n.DlvAddr, n.FDArvTo FROM ODLN n LEFT JOIN Users u ON u.UserGUID = n.RcvMan "
                   u"WHERE n.DocEntry"_s + in,
                   v, kOnce);
             // The notes' parts with their order, quotation, enquiry line and vehicle.
             floor(u"SELECT l.DatarowID, l.DlvCfmID, l.DocEntry, l.KQOwnID, l.CarID, l.InqPartID, l.InqPrcID, "
                   u"l.LineTotal, l.PartName, p.PartType, l.SerialNo, l.Num, l.Price, l.Quality, q.QltBak, "
                   u"o.BillType, q.PriceBak, q.OdStat, q.ODDay, l.LastKind, l.NextKind, l.PchStats, o.PchStats, "
                   u"o.IsAbnormal, l.SupplyID, q.SupplyName, q.CreManName, q.CreMan, l.Remark, l.Status, "
                   u"l.InquiryID, d.CarType, d.VIN, d.CarTypeName, d.KQOwnName, d.PlateNum, p.Remark "
                   u"FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID "
                   u"LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID "
                   u"WHERE l.DlvCfmID"_s + in,
                   v, kOnce);
             // What the parts' return applications claim.
             floor(u"SELECT a.PartID, SUM(a.Num) FROM POR1 l JOIN ORTA a ON a.PartID = l.DatarowID "
                   u"WHERE l.DlvCfmID"_s + in + u" AND a.Status <> ? GROUP BY a.PartID"_s,
                   v + QVariantList{int(server::returns::Rejected)}, kOnce);
             floor(u"SELECT g.DocEntry, g.Name, g.CfgValue FROM POR1 l JOIN OIPD3 g ON g.DocEntry = l.InqPartID "
                   u"WHERE l.DlvCfmID"_s + in,
                   v, kOnce);
             pictureCounts(floor, filegroups::fgDeliveryNote, in, v);
             floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM POR1 l JOIN ImagePairs i ON i.DocID = "
                   u"l.DatarowID AND i.FilGrpID = ? WHERE l.DlvCfmID"_s + in + u" GROUP BY i.DocID"_s,
                   QVariantList{filegroups::fgPurchasePart} + v, kOnce);
         }},
        rows);
    // An after-sales list: the rows of one state of the company's `table`, newest first by `dateColumn`, named by
    // their DatarowID; their details read by `details` (with the page's ids as values and " IN (…)" of them).
    using Details = std::function<void(Floor&, const QVariantList&, const QString&)>;
    const auto afterSales = [](const QString& title, const testsupport::ListCalls& calls, const QString& table,
                               const QString& stateColumn, int state, const QString& dateColumn, Details details) {
        return ListSpec{.title = title,
                        .calls = calls,
                        .rows = u"FROM "_s + table + u" WHERE CorpGUID = ? AND "_s + stateColumn + u" = ?"_s,
                        .values = {kCorp, state},
                        .order = u"ORDER BY "_s + dateColumn + u" DESC, DatarowID DESC"_s,
                        .idColumns = u"DatarowID"_s,
                        .idColumn = u"DatarowID"_s,
                        .detailFloor = [details](Floor& floor, const QStringList& ids) {
                            details(floor, QVariantList(ids.begin(), ids.end()),
                                    u" IN ("_s + marks(ids.size()) + u")"_s);
                        }};
    };
    // The users named by the rows `in` (alias "a") of `table`, in the columns `named`.
    const auto users = [](Floor& floor, const QString& table, const QString& named, const QVariantList& v,
                          const QString& in) {
        floor(u"SELECT u.UserGUID, u.UserShowName, u.UserName FROM "_s + table + u" a JOIN Users u ON u.UserGUID IN ("_s
                  + named + u") WHERE a.DatarowID"_s + in,
              v, kOnce);
    };
    measureList(admin, floor, runs,
                afterSales(u"cancellation list"_s, testsupport::cancellationList(), u"OCGA"_s, u"ApplyState"_s,
                           server::cancellation::Waiting, u"Credate"_s,
                           [&](Floor& floor, const QVariantList& v, const QString& in) {
                               floor(u"SELECT a.DatarowID, "_s + partColumns
                                         + u"l.Num, l.Price, l.LineTotal, a.AplPchStats, l.PchStats, o.PchStats, "
                                           u"a.ProblemDes, a.AprRemark, a.CreMan, a.Credate, a.AprMan, a.AprManName, "
                                           u"a.AprDate FROM OCGA a"_s
                                         + partJoins + u" WHERE a.DatarowID"_s + in,
                                     v, kOnce);
                               users(floor, u"OCGA"_s, u"a.CreMan"_s, v, in);
                           }),
                rows);
    measureList(admin, floor, runs,
                afterSales(u"return application list"_s, testsupport::returnApplicationList(), u"ORTA"_s, u"Status"_s,
                           server::returns::WaitingApproval, u"Credate"_s,
                           [&](Floor& floor, const QVariantList& v, const QString& in) {
                               floor(u"SELECT a.DatarowID, "_s + partColumns
                                         + u"a.Price, a.ProblemDes, a.Num, a.Amount, a.AplPchStats, l.PchStats, "
                                           u"o.PchStats, a.AprRemark, a.CreMan, a.Credate, a.AprMan, a.AprDate "
                                           u"FROM ORTA a"_s
                                         + partJoins + u" WHERE a.DatarowID"_s + in,
                                     v, kOnce);
                               users(floor, u"ORTA"_s, u"a.CreMan, a.AprMan"_s, v, in);
                               pictureCounts(floor, filegroups::fgReturnPart, in, v);
                           }),
                rows);
    // A return (alias "r") with its application ("a").
    measureList(admin, floor, runs,
                afterSales(u"return list"_s, testsupport::returnList(), u"ORTR"_s, u"Finished"_s, 0, u"RecDate"_s,
                           [&](Floor& floor, const QVariantList& v, const QString& in) {
                               floor(u"SELECT r.DatarowID, "_s + partColumns
                                         + u"a.Price, a.ProblemDes, r.Num, r.Amount, r.ARtPartID, r.RecBak, "
                                           u"r.RtnPrice, r.RtnAmount, r.RtnProblemDes, r.RtnResult, r.AprRemark, "
                                           u"r.RecMan, r.RecDate, r.AprMan, r.AprDate FROM ORTR r JOIN ORTA a ON "
                                           u"a.DatarowID = r.ApplyID"_s
                                         + partJoins + u" WHERE r.DatarowID"_s + in,
                                     v, kOnce);
                               users(floor, u"ORTR"_s, u"a.RecMan, a.AprMan"_s, v, in);
                               floor(u"SELECT i.DocID, COUNT(DISTINCT i.LinkNum) FROM ORTR r JOIN ImagePairs i ON "
                                     u"i.DocID = r.ARtPartID AND i.FilGrpID = ? WHERE r.DatarowID"_s
                                         + in + u" GROUP BY i.DocID"_s,
                                     QVariantList{filegroups::fgReturnPart} + v, kOnce);
                           }),
                rows);
    // The payment records of all time: a page answers its records whole, with the company's users.
    const QString tomorrowOn = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QStringList allTime{u"Fromdate=2000-01-01"_s, u"Todate="_s + tomorrowOn};
    measureList(admin, floor, runs,
                {.title = u"payment records"_s,
                 .calls = {u"GetPaymentOnline"_s, allTime + QStringList{u"ResultDataset=1"_s}, {}, {}, {1, 2, 0}},
                 .rows = u"FROM OPAY r WHERE r.CorpGUID = ? AND r.Credate >= ? AND r.Credate < ?"_s,
                 .values = {kCorp, u"2000-01-01"_s, tomorrowOn},
                 .order = u"ORDER BY r.Credate DESC, r.DatarowID DESC"_s,
                 .idColumns = u"r.DatarowID, r.PurchaseID, (SELECT o.DocNum FROM OPOR o WHERE o.DocEntry = "
                              u"r.PurchaseID), r.OrderAmount, r.Kind, r.SubKind, r.PayStat, r.CreMan, r.BankID, "
                              u"r.PayAmount, r.DealID, r.DealTime, r.Credate"_s,
                 .idColumn = u"DatarowID"_s,
                 .countColumn = u"CountNum"_s,
                 .pageAlso = [](Floor& floor) {
                     floor(u"SELECT UserGUID, UserShowName FROM Users WHERE CorpGUID = ?"_s, {kCorp});
                 }},
                rows);
}

// The chat's paged lists of the workshop's user: a long conversation's messages in the history window and on the
// conversation's own page, and the notices of one kind received over all time; each count and page against the
// plain statement for the same rows and columns. And the history window's searches over all time: the kinds of
// notices and the conversations.
void measureChat(Client& client, Floor& floor, int runs, std::vector<Row>& rows)
{
    const QString chat = testsupport::ChatClones::longConversation();
    const QString messages = u"FROM HWXMessages WHERE ChatCropGUID = ?"_s;
    // A page of messages with their sender's name and company; `optional` wraps the columns the call answers as ''
    // when NULL.
    const auto messagePage = [](const std::function<QString(const QString&)>& optional,
                                const QString& company) -> QString {
        return u"SELECT msg.SendManGUID, COALESCE(NULLIF(u.UserShowName, ''), u.UserName, ''), msg.ChatCropGUID, "
               u"msg.Content, msg.credate, "_s
               + optional(u"msg.picguid"_s) + u", "_s + optional(u"msg.GTfileguid"_s) + u", "_s
               + optional(u"msg.GTfileName"_s) + u", COALESCE(co.CorpShortName, '') AS "_s + company
               + u" FROM HWXMessages msg LEFT JOIN Users u ON u.UserGUID = msg.SendManGUID "
                 u"LEFT JOIN Corps co ON co.CorpGUID = msg.CorpGUID WHERE msg.ChatCropGUID = ? "
                 u"ORDER BY msg.DatarowID LIMIT ? OFFSET ?"_s;
    };
    // The history window answers a message's missing file as '', the conversation page as it is stored.
    const auto coalesced = [](const QString& c) -> QString { return u"COALESCE("_s + c + u", '')"_s; };
    const auto stored = [](const QString& c) { return c; };
    const struct {
        QString title;
        testsupport::ListCalls calls;
        QString page;
    } messageLists[] = {
        {u"history: messages"_s, testsupport::historyMessages(chat), messagePage(coalesced, u"ShortName"_s)},
        {u"conversation page: messages"_s, testsupport::conversationMessages(chat),
         messagePage(stored, u"CropShortName"_s)}};
    for (const auto& list : messageLists)
        measureList(client, floor, runs,
                    {.title = list.title,
                     .calls = list.calls,
                     .rows = messages,
                     .values = {chat},
                     .idColumn = u"Content"_s,
                     .countColumn = u"CountNum"_s,
                     .pageSql = list.page},
                    rows);
    // All time: from long before the first notice to tomorrow, as the window sends the day after the last one.
    const QString from = u"2000-01-01"_s;
    const QString to = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QString kind = testsupport::ChatClones::noticeKinds().value(1);
    const QString me = testsupport::demo::kUserGuid;
    const QString received = u"FROM HWXHintInbox i JOIN HWXHints h ON h.DataRowID = i.DataRowID WHERE i.UserGUID = ? "
                             u"AND i.Credate >= ? AND i.Credate < ?"_s;
    const QVariantList allTime{me, QString(from + u"T00:00:00.000"_s), QString(to + u"T00:00:00.000"_s)};
    measureList(client, floor, runs,
                {.title = u"history: notices of a kind"_s,
                 .calls = testsupport::historyNotices(kind, from, to),
                 .rows = received + u" AND h.HintCaption = ?"_s,
                 .values = allTime + QVariantList{kind},
                 .order = u"ORDER BY i.Credate, i.GID"_s,
                 .idColumns = u"CASE WHEN i.DatarowState = 1 THEN '1' ELSE '0' END, h.Content, i.Credate"_s,
                 .idColumn = u"Content"_s,
                 .countColumn = u"CountNum"_s},
                rows);
    // Each client's poll of its user's unread notices and order reminders (a few among all those received).
    const double pollFixed = wanted(u"poll"_s) ? refusedRoundTrip(client, u"HWX_MsgHint"_s, runs) : 0;
    for (const auto& [title, action, kindOfHint, columns] :
         {std::tuple{u"poll: unread notices"_s, 1, 1,
                     u"h.DataRowID, h.HintCaption, h.Content, i.DatarowState, i.GID"_s},
          std::tuple{u"poll: unread order reminders"_s, 3, 3, u"h.Content, h.ordertype, i.GID, h.HintCaption"_s}}) {
        if (!wanted(title))
            continue;
        const QStringList poll{u"DataAction=%1"_s.arg(action), u"MyUserGUID="_s + me, u"ResultDataset=1"_s};
        const auto [o, f] = timeInTurn(
            runs, [&] { client.getData(u"HWX_MsgHint"_s, poll); },
            [&, &columns = columns, &kindOfHint = kindOfHint] {
                floor(u"SELECT "_s + columns + u" FROM HWXHintInbox i JOIN HWXHints h ON h.DataRowID = i.DataRowID "
                                       u"WHERE i.UserGUID = ? AND i.Kind = ? AND i.DatarowState = 0 "
                                       u"ORDER BY i.Credate, i.GID"_s,
                      {me, kindOfHint});
            },
            kWarm);
        rows.push_back({title, o, f, pollFixed});
    }
    const QString kinds = u"history: kinds of notices"_s;
    if (wanted(kinds)) {
        const auto [o, f] = timeInTurn(
            runs, [&] { client.getData(u"HWX_MsgListNew"_s, testsupport::noticeKindsSearch(from, to)); },
            [&] { floor(u"SELECT DISTINCT h.HintCaption "_s + received + u" ORDER BY h.HintCaption"_s, allTime); },
            kWarm);
        rows.push_back({kinds, o, f});
    }
    // The caller's conversations with messages of all time, newest activity first, each under the other side's name
    // (every grown conversation has one, so no members' names are read).
    const QString conversations = u"history: conversations of all time"_s;
    if (wanted(conversations)) {
        const auto [o, f] = timeInTurn(
            runs, [&] { client.getData(u"HWX_MsgListNew"_s, testsupport::conversationSearch(from, to)); },
            [&] {
                floor(u"SELECT ch.ChatCropGUID, ch.ChatGUID, ch.Chattype, ch.Lever, ch.OrderID, ch.Caption, "
                      u"MAX(msg.DatarowID) AS LastRow FROM HWXChatMembers m JOIN HWXMessages msg ON msg.ChatCropGUID = "
                      u"m.ChatCropGUID JOIN HWXChats ch ON ch.ChatCropGUID = m.ChatCropGUID WHERE m.UserGUID = ? AND "
                      u"msg.credate >= ? AND msg.credate < ? GROUP BY ch.ChatCropGUID, ch.ChatGUID, ch.Chattype, "
                      u"ch.Lever, ch.OrderID, ch.Caption ORDER BY LastRow DESC"_s,
                      allTime);
                floor(u"SELECT s.ChatCropGUID, s.CropGUID, c.CorpShortName FROM HWXChatMembers m JOIN HWXChatSides s "
                      u"ON s.ChatCropGUID = m.ChatCropGUID LEFT JOIN Corps c ON c.CorpGUID = s.CropGUID "
                      u"WHERE m.UserGUID = ? AND s.CropGUID <> ?"_s,
                      {me, kCorp});
            },
            kWarm);
        rows.push_back({conversations, o, f});
    }
}

// The vehicle register as the enquiry wizard and the vehicle list page it (count and pages of nine), all of it and
// a search that finds one vehicle in ten; a page answers its vehicles whole with their model's name, and beside them
// the owner companies they belong to. And the register's list form, which reads the whole register at once.
void measureVehicles(Client& client, Floor& floor, int runs, std::vector<Row>& rows)
{
    // The model's name and the owner company's are looked up for the rows a statement answers (joined, they would
    // be for every row an OFFSET passes over too).
    const QString columns =
        u"SELECT v.DocEntry, v.DocNum, v.CDocNum, v.Name, v.PlateNum, CASE WHEN v.CarTpOrg = 0 THEN (SELECT lm.Name "
        u"FROM CarModels lm WHERE lm.DocEntry = v.CarTypeID) ELSE (SELECT cm.Name FROM CarModelCustom cm WHERE "
        u"cm.DocEntry = v.CarTypeID AND cm.CorpID = v.CorpID) END, v.CarTypeID, v.CarTpOrg, v.VIN, v.VINOrg, v.Sex, "
        u"v.AreaCode, v.Telephone, v.Mobile1, v.CompnyID, v.Address, v.HasChk, v.Credate, (SELECT o.ShortNam FROM "
        u"MCOC o WHERE o.DocEntry = v.CompnyID AND o.CorpID = v.CorpID) FROM MCOI v WHERE v.CorpID = ?"_s;
    const QString order = u" ORDER BY v.Credate DESC, v.DocEntry"_s;
    const QString keyword = testsupport::VehicleClones::searchOneInTen();
    const QString search = u" AND (v.Name LIKE ? OR v.PlateNum LIKE ? OR v.VIN LIKE ?)"_s;
    const QString pattern = u'%' + keyword + u'%';
    for (const auto& [title, words, where, values] :
         {std::tuple{u"vehicles"_s, QString(), QString(), QVariantList{kCorp}},
          std::tuple{u"vehicles found by a search"_s, keyword, search, QVariantList{kCorp, pattern, pattern, pattern}}})
        measureList(client, floor, runs,
                    {.title = title,
                     .calls = testsupport::vehicleList(words),
                     .rows = u"FROM MCOI v WHERE v.CorpID = ?"_s + where,
                     .values = values,
                     .idColumn = u"Name"_s,
                     .countColumn = u"CountNum"_s,
                     .pageSql = columns + where + order + u" LIMIT ? OFFSET ?"_s},
                    rows);
    const QString whole = u"vehicle register: all vehicles at once"_s;
    if (wanted(whole)) {
        const auto [o, f] = timeInTurn(
            runs,
            [&] {
                client.getData(u"GetCarOwner"_s, {u"DataAction=3"_s, u"SearchStr="_s, u"ResultDataset=1"_s});
            },
            [&] { floor(columns + order, {kCorp}); }, 1);
        rows.push_back({whole, o, f, refusedRoundTrip(client, u"GetCarOwner"_s, runs)});
    }
}

// The plainest SQL for the dashboard's figures.
std::function<void()> dashboardFloorOf(Floor& floor)
{
    return [&floor] {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        const QString purchased =
            u"FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID WHERE l.CorpGUID = ? "
            u"AND (o.Status IS NULL OR o.Status <> ?) AND (l.Status IS NULL OR l.Status <> ?) "
            u"AND COALESCE(NULLIF(l.PchStats, ''), o.PchStats, '') <> ?"_s;
        const QVariantList pv{kCorp, recVoided, recVoided, pstCancelled};
        const QString vehicle = u"l.DocEntry || '|' || COALESCE(l.KQOwnID, '') || '|' || COALESCE(l.CarID, '')"_s;
        floor(u"SELECT COALESCE(NULLIF(l.PchStats, ''), o.PchStats), COUNT(DISTINCT "_s + vehicle
                  + u"), COUNT(*), SUM(l.LineTotal) "_s + purchased
                  + u" GROUP BY COALESCE(NULLIF(l.PchStats, ''), o.PchStats)"_s,
              pv);
        floor(u"SELECT COUNT(DISTINCT "_s + vehicle + u"), COUNT(*), SUM(l.LineTotal) "_s + purchased
                  + u" AND o.Credate >= ? AND o.Credate < ?"_s,
              pv + QVariantList{today, tomorrow});
        floor(u"SELECT COUNT(DISTINCT l.KQOwnID) "_s + purchased + u" AND l.KQOwnID <> ''"_s, pv);
        floor(u"SELECT COUNT(*) FROM OIPD p WHERE p.CorpGUID = ? AND (p.Status IS NULL OR p.Status NOT IN (?, ?)) "
              u"AND p.DocEntry IN (SELECT DocEntry FROM OIPQ WHERE CorpGUID = ?)"_s,
              {kCorp, recVoided, recDeleted, kCorp});
        floor(u"SELECT COUNT(DISTINCT l.InqPartID) "_s + purchased
                  + u" AND l.InqPartID IN (SELECT p.DocEntry FROM OIPD p WHERE p.CorpGUID = ? AND (p.Status IS NULL "
                    u"OR p.Status NOT IN (?, ?)) AND p.DocEntry IN (SELECT DocEntry FROM OIPQ WHERE CorpGUID = ?))"_s,
              pv + QVariantList{kCorp, recVoided, recDeleted, kCorp});
        floor(u"SELECT COUNT(*) FROM OIDD WHERE CorpGUID = ? AND Credate >= ? AND Credate < ? "
              u"AND (Status IS NULL OR Status NOT IN (?, ?))"_s,
              {kCorp, today, tomorrow, recVoided, recDeleted});
        floor(u"SELECT COUNT(*) FROM OIPD p JOIN OIDD d ON d.DocEntry = p.InquiryID WHERE d.CorpGUID = ? "
              u"AND d.Credate >= ? AND d.Credate < ? AND (d.Status IS NULL OR d.Status NOT IN (?, ?)) "
              u"AND (p.Status IS NULL OR p.Status NOT IN (?, ?))"_s,
              {kCorp, today, tomorrow, recVoided, recDeleted, recVoided, recDeleted});
        floor(u"SELECT COUNT(*) FROM MCOI WHERE CorpID = ?"_s, {kCorp});
        floor(u"SELECT COUNT(DISTINCT Origin), COUNT(DISTINCT Brand), COUNT(*) FROM CarModels WHERE ? = ?"_s, {1, 1});
    };
}

// The dashboard, against plain set-based SQL for the same figures.
void measureDashboard(Client& client, Floor& floor, int runs, std::vector<Row>& rows)
{
    const auto dashboardFloor = dashboardFloorOf(floor);
    const QStringList dashboard{u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s};
    if (wanted(u"dashboard"_s)) {
        const auto [o, f] = timeInTurn(runs, [&] { client.getData(u"GetDataForMainUI"_s, dashboard); }, dashboardFloor);
        rows.push_back({u"dashboard \"GetDataForMainUI\" 0"_s, o, f});
    }
}

// One pass over the workshop's live order lines joined to their orders, every row read: the least the dashboard's
// figures of its purchases take on the database.
void liveOrderLines(QSqlDatabase db)
{
    QSqlQuery q = run(db,
                      u"SELECT l.DatarowID, l.PchStats, o.PchStats, l.Num, l.LineTotal, l.KQOwnID, l.CarID, "
                      u"l.InqPartID, o.Credate FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry WHERE "
                      u"l.CorpGUID = ? AND (o.Status IS NULL OR o.Status <> ?) AND (l.Status IS NULL OR "
                      u"l.Status <> ?)"_s,
                      {kCorp, recVoided, recVoided});
    qint64 sink = 0;
    while (q.next())
        for (int c = 0; c < 9; ++c)
            sink += q.value(c).toString().size();
    if (sink < 0)
        fail(u"a negative length"_s);
}

void measureLoginRows(ServerFixture& srv, int runs, std::vector<Row>& rows)
{
    QString why;
    const std::optional<LoginTimes> login = measureLogin(srv, runs, [&srv] { liveOrderLines(srv.db()); }, &why);
    if (!login) {
        std::printf("\nthe login was not timed: %s\n", qPrintable(why));
        return;
    }
    rows.push_back({u"login, first after a start: to the main window"_s, login->mainFirst, login->mainFloor});
    rows.push_back({u"login, first after a start: to the figures"_s, login->figuresFirst, login->figuresFloor});
    rows.push_back({u"login, warm: to the main window"_s, login->mainWarm, login->mainFloor});
    rows.push_back({u"login, warm: to the figures"_s, login->figuresWarm, login->figuresFloor});
}

std::vector<Row> measure(ServerFixture& srv, int runs)
{
    std::vector<Row> rows;
    {
        Client client(srv.port(), srv.loginDemoUser());
        Client admin(srv.port(), srv.login({kCorp, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                                            testsupport::demo::kAdminPassword}));
        Floor floor(srv.db());
        measureDocumentLists(client, floor, runs, rows);
        measureFollowingLists(admin, floor, runs, rows);
        measureChat(client, floor, runs, rows);
        measureVehicles(admin, floor, runs, rows);
        measureDashboard(client, floor, runs, rows);
    }
    // The login stops the fixture's server for the server program on the same database: the floors' connection
    // was let go first.
    if (wanted(u"login"_s))
        measureLoginRows(srv, runs, rows);
    return rows;
}

bool g_explain = false;

// What the workshop's books hold now: its rows of each kind, its order lines by state, how many vehicles and part
// numbers its documents name, and the years they span.
void printBooks(QSqlDatabase db)
{
    QStringList kinds;
    for (const char* table : {"OIDD", "OIPD", "OIPQ", "OIPD3", "OPOR", "POR1", "ODLN", "OCGA", "ORTA", "ORTR", "OPAY",
                              "POSK", "BCPL12"})
        kinds << u"%1 %2"_s.arg(QLatin1String(table))
                     .arg(scalar(db, u"SELECT COUNT(*) FROM "_s + QLatin1String(table) + u" WHERE CorpGUID = ?"_s,
                                 {kCorp}));
    using namespace domain::codes;
    const std::pair<QString, QString> states[] = {{pstPending, u"pending"_s},     {pstConfirmed, u"confirmed"_s},
                                                  {pstStockReady, u"ready"_s},    {pstShipped, u"shipped"_s},
                                                  {pstReceived, u"received"_s},   {pstCancelled, u"cancelled"_s}};
    QStringList lines;
    for (const auto& [state, name] : states)
        lines << u"%1 %2"_s.arg(name).arg(scalar(
                     db, u"SELECT COUNT(*) FROM POR1 WHERE CorpGUID = ? AND PchStats = ?"_s, {kCorp, state}));
    QSqlQuery span = run(db, u"SELECT MIN(Credate), MAX(Credate) FROM OPOR WHERE CorpGUID = ?"_s, {kCorp});
    span.next();
    std::printf("the workshop's rows: %s\norder lines: %s; vehicles %lld (in orders %lld), catalogue parts asked "
                "for %lld, orders from %s to %s\n",
                qPrintable(kinds.join(u", "_s)), qPrintable(lines.join(u", "_s)),
                scalar(db, u"SELECT COUNT(*) FROM MCOI WHERE CorpID = ?"_s, {kCorp}),
                scalar(db, u"SELECT COUNT(DISTINCT KQOwnID) FROM POR1 WHERE CorpGUID = ?"_s, {kCorp}),
                scalar(db, u"SELECT COUNT(DISTINCT KQPartID) FROM OIPD WHERE CorpGUID = ?"_s, {kCorp}),
                qPrintable(span.value(0).toString().left(10)), qPrintable(span.value(1).toString().left(10)));
    std::fflush(stdout);
}

void benchDatabase(Database database, const std::vector<qint64>& sizes, int runs)
{
    const bool pg = database == Database::PostgreSQL;
    ServerFixture srv;
    srv.options().passwordIterations = 1000;
    srv.options().recordCalls = false; // the server as an operator runs it: no list of calls kept for tests
    if (!srv.startDemo(database))
        fail(u"the server did not start on "_s + QString::fromStdString(testsupport::databaseName(database)));
    testsupport::DocumentClones seeder(srv.db(), pg);
    testsupport::ChatClones chat(srv.db(), pg);
    testsupport::VehicleClones vehicles(srv.db(), pg);
    QElapsedTimer t;
    t.start();
    seeder.takeTemplates();
    testsupport::DocumentClones::Years years = kYears;
    seeder.setYears(years);
    seeder.seedOthers(kOtherCompanies);
    std::printf("\n== %s: %d other companies seeded in %.1f s\n", testsupport::databaseName(database).c_str(),
                kOtherCompanies, double(t.elapsed()) / 1000);
    for (qint64 size : sizes) {
        t.restart();
        seeder.useDatabase(srv.db());
        years.vehicles = std::clamp<qint64>(size / 10, 1, 10000);
        seeder.setYears(years);
        seeder.growTo(size);
        chat.useDatabase(srv.db());
        chat.growTo(size);
        vehicles.useDatabase(srv.db());
        vehicles.growTo(size);
        // After a bulk import autovacuum soon marks the new pages all-visible, which lets PostgreSQL answer counts
        // and pages from the index alone; the bench does it at once rather than at a random moment of the timing.
        if (pg)
            run(srv.db(), u"VACUUM"_s);
        const double seeded = double(t.elapsed()) / 1000;
        // The server closes its connections when it stops: the seeders let go of theirs first.
        for (testsupport::Seeding* s : std::initializer_list<testsupport::Seeding*>{&seeder, &chat, &vehicles})
            s->useDatabase(QSqlDatabase());
        srv.stop();
        t.restart();
        if (!srv.start())
            fail(u"the server did not start again"_s);
        const double started = double(t.elapsed()) / 1000;
        const qint64 total = scalar(srv.db(), u"SELECT COUNT(*) FROM OIDD"_s);
        printBooks(srv.db());
        print(u"%1, the workshop at %2 enquiries and orders, messages in a conversation and notices received "
              u"(%3 enquiries in all; seeded in %4 s, server started in %5 s)"_s
                  .arg(QString::fromStdString(testsupport::databaseName(database)))
                  .arg(size)
                  .arg(total)
                  .arg(seeded, 0, 'f', 1)
                  .arg(started, 0, 'f', 1),
              measure(srv, runs));
        if (g_explain)
            explainSize(srv);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The server and the client here run as their programs do (each reads the zone file once and keeps freed
    // memory for its next call).
    platform::keepLocalZoneLoaded();
    platform::keepFreedMemoryForReuse();
    // The bench shows no window of its own: the login is timed with the programs on an X server of the bench's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform tells of every window hint it cannot take; the tables stay readable without that.
    static const QtMessageHandler passOn = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
        if (!text.startsWith(u"This plugin does not support"_s))
            passOn(type, where, text);
    });
    bench::DatabaseRuns databases;
    databases.runs = 7;
    std::vector<qint64> sizes{1000, 10000, 100000};
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (databases.take(argc, argv, i))
            continue;
        if (!std::strcmp(argv[i], "--explain"))
            g_explain = true;
        else if (!std::strcmp(argv[i], "--only") && more)
            g_only = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--sizes") && more) {
            sizes.clear();
            for (const QString& s : QString::fromLocal8Bit(argv[++i]).split(u','))
                sizes.push_back(s.toLongLong());
        } else {
            std::fprintf(stderr, "usage: bench_scale [--smoke] [--sqlite-only|--postgres-only] [--runs N] "
                                 "[--sizes 1000,10000,100000] [--explain] [--only CALL]\n");
            return 2;
        }
    }
    if (databases.smoke) {
        sizes = {1000};
        databases.runs = 1;
    }
    databases.onEach([&](Database database) { benchDatabase(database, sizes, databases.runs); });
    return 0;
}
