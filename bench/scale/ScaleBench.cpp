// The server as one company's documents grow: the demo workshop's enquiries and purchase orders cloned to 1k, 10k
// and 100k each (and a few hundred other companies beside it, with their own copies), then every call the client's
// lists make (count, ids of the first and the last page, details of a page) and the dashboard, timed over HTTP
// against the real server, each against the plainest SQL for the same rows run on the same database in the same
// run (statements prepared once, every row fetched). Prints, per database and size, the median (min-max) of ours,
// of the floor and their ratio.
//
//     bench_scale [--smoke] [--sqlite-only|--postgres-only] [--runs N] [--sizes 1000,10000,100000]
//
// The seeding is bulk SQL (INSERT … SELECT from the demo documents, ids and dates rewritten), not the business
// calls. After each step the server is started again, as an operator's server would be after an import; its
// start brings the planner's statistics up to date.

#include "platform/core/RpcCodec.h"
#include "server/areas/EnquiryArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DocumentClones.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/ServerFixture.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::Database;
using testsupport::ServerFixture;

namespace {

const QString kCorp = testsupport::demo::kCorpGuid;
using namespace server::enquiry::codes;

constexpr int kOtherCompanies = 300;

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "bench_scale: %s\n", qPrintable(why));
    std::exit(1);
}

QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool ok = values.isEmpty() ? q.exec(sql) : [&] {
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec();
    }();
    if (!ok)
        fail(u"SQL failed: "_s + q.lastError().text() + u" in "_s + sql);
    return q;
}

qint64 scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q = run(db, sql, values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

// ---- timing -------------------------------------------------------------------------------------------------------

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

Spread timeRuns(int runs, const std::function<void()>& f)
{
    f(); // warm: the first call of a statement on a connection prepares it
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return spreadOf(ms);
}

class Client {
public:
    Client(int port, QString key) : m_http("127.0.0.1", port), m_key(std::move(key))
    {
        m_http.set_keep_alive(true);
        m_http.set_tcp_nodelay(true); // as the client: no 40 ms wait for a delayed acknowledgement
        m_http.set_decompress(false);
        m_http.set_read_timeout(600, 0);
    }

    rpc::Record getData(const QString& business, const QStringList& lines)
    {
        const rpc::Request request{rpc::Value(QUuid::createUuid().toString(QUuid::WithoutBraces)), u"GetData"_s,
                                   rpc::Record{{u"BusinessName"_s, business},
                                               {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                               {u"SessionKey"_s, m_key}}};
        const QByteArray body = rpc::encodeRequestBody(request);
        auto res = m_http.Post("/$Business", {{"Content-Encoding", rpc::kContentEncoding}}, body.constData(),
                               size_t(body.size()), rpc::kContentType);
        if (!res || res->status != 200)
            fail(u"no answer to "_s + business);
        const auto reply = rpc::decodeReplyBody(QByteArray::fromStdString(res->body),
                                                res->get_header_value("Content-Encoding") == "deflate");
        if (!reply || reply->isError() || !reply->result.record().boolean(u"Result"))
            fail(business + u" failed: "_s + lines.join(u' ')
                 + (reply && !reply->isError() ? u" "_s + reply->result.record().text(u"Message") : QString()));
        return reply->result.record();
    }

private:
    httplib::Client m_http;
    QString m_key;
};

QStringList columnOf(const rpc::Record& answer, const QString& field)
{
    QStringList out;
    const rpc::Table t = ServerFixture::dataset(answer, 0);
    const qsizetype c = t.fieldIndex(field);
    for (const auto& row : t.rows)
        out << row.at(c).toText();
    return out;
}

// A floor: the statements prepared once on the bench's own connection, each run with its values and read to the end.
class Floor {
public:
    explicit Floor(QSqlDatabase db) : m_db(db) {}
    void operator()(const QString& sql, const QVariantList& values)
    {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end()) {
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                fail(u"floor: "_s + q.lastError().text() + u" in "_s + sql);
            it = m_prepared.emplace(sql, std::move(q)).first;
        }
        QSqlQuery& q = it->second;
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bindValue(int(i), values[i]);
        if (!q.exec())
            fail(u"floor: "_s + q.lastError().text() + u" in "_s + sql);
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                m_sink += q.value(c).toString().size();
        q.finish();
    }

private:
    QSqlDatabase m_db;
    std::unordered_map<QString, QSqlQuery> m_prepared;
    qint64 m_sink = 0;
};

QString marks(qsizetype n)
{
    return QStringList(n, u"?"_s).join(u", "_s);
}

struct Row {
    QString call;
    Spread ours, floor;
};

void print(const QString& title, const std::vector<Row>& rows)
{
    std::printf("\n%s\n%-44s %24s %24s %8s\n", qPrintable(title), "call (ms)", "ours median (min-max)",
                "floor median (min-max)", "ratio");
    for (const Row& r : rows)
        std::printf("%-44s %9.2f (%6.2f-%7.2f) %9.2f (%6.2f-%7.2f) %7.2fx\n", qPrintable(r.call), r.ours.median,
                    r.ours.min, r.ours.max, r.floor.median, r.floor.min, r.floor.max,
                    r.floor.median > 0 ? r.ours.median / r.floor.median : 0.0);
    std::fflush(stdout);
}

// One of the client's paged lists: the lines of its calls and the plainest SQL for the rows of each.
struct ListSpec {
    QString title;
    QString business;
    QStringList filter;        // the list's lines (kind and state)
    QString idKey;             // the details' id lines: <idKey>1 … <idKey>N
    QStringList detailLines;   // further lines of a details request
    QString table;             // the header table
    QString idColumns;         // what the ids page answers
    std::function<void(Floor&, const QStringList&)> detailFloor;
};

void measureList(Client& client, Floor& floor, int runs, const ListSpec& list, std::vector<Row>& rows)
{
    const QVariantList live{kCorp, recVoided, recDeleted};
    const QStringList countLines = QStringList{u"DataAction=3"_s} + list.filter;
    const qint64 count = columnOf(client.getData(list.business, countLines), u"count"_s).value(0).toLongLong();
    const qint64 lastTop = count % 10 == 0 ? 10 : count % 10;
    const auto page = [&](qint64 top, qint64 max) {
        return QStringList{u"DataAction=4"_s, u"TopNum=%1"_s.arg(top), u"MaxNum=%1"_s.arg(max)} + list.filter;
    };
    const auto details = [&](const QStringList& ids) {
        QStringList lines;
        for (int i = 0; i < ids.size(); ++i)
            lines << u"%1%2=%3"_s.arg(list.idKey).arg(i + 1).arg(ids[i]);
        return lines + QStringList{u"DocEntryCount=%1"_s.arg(ids.size()), u"DataAction=5"_s, u"ResultDataset=1"_s}
               + list.detailLines;
    };
    const QString idsSql = u"SELECT "_s + list.idColumns + u" FROM "_s + list.table
                           + u" WHERE CorpGUID = ? AND Status <> ? AND Status <> ? "
                             u"ORDER BY Credate DESC, DocEntry DESC LIMIT ? OFFSET ?"_s;
    const QStringList first = columnOf(client.getData(list.business, page(10, 10)), u"DocEntry"_s);
    const QStringList last = columnOf(client.getData(list.business, page(lastTop, count)), u"DocEntry"_s);
    rows.push_back({list.title + u": count (%1)"_s.arg(count),
                    timeRuns(runs, [&] { client.getData(list.business, countLines); }), timeRuns(runs, [&] {
                        floor(u"SELECT COUNT(*) FROM "_s + list.table
                                  + u" WHERE CorpGUID = ? AND Status <> ? AND Status <> ?"_s,
                              live);
                    })});
    rows.push_back({list.title + u": ids of the first page"_s,
                    timeRuns(runs, [&] { client.getData(list.business, page(10, 10)); }),
                    timeRuns(runs, [&] { floor(idsSql, live + QVariantList{10, 0}); })});
    rows.push_back({list.title + u": ids of the last page"_s,
                    timeRuns(runs, [&] { client.getData(list.business, page(lastTop, count)); }),
                    timeRuns(runs, [&] { floor(idsSql, live + QVariantList{lastTop, count - lastTop}); })});
    rows.push_back({list.title + u": details of the first page"_s,
                    timeRuns(runs, [&] { client.getData(list.business, details(first)); }),
                    timeRuns(runs, [&] { list.detailFloor(floor, first); })});
    rows.push_back({list.title + u": details of the last page"_s,
                    timeRuns(runs, [&] { client.getData(list.business, details(last)); }),
                    timeRuns(runs, [&] { list.detailFloor(floor, last); })});
}

std::vector<Row> measure(ServerFixture& srv, int runs)
{
    Client client(srv.port(), srv.loginDemoUser());
    Floor floor(srv.db());
    std::vector<Row> rows;
    measureList(client, floor, runs,
                {u"enquiry list"_s, u"GetInquiryDocumentsNew"_s, {u"DocKind=0"_s, u"InqStats="_s, u"ResultDataset=1"_s},
                 u"IqryDocEntry"_s, {u"IsCanLookPrice=1"_s}, u"OIDD"_s, u"DocEntry, KQOwnID, CarType, CarID"_s,
                 [](Floor& floor, const QStringList& ids) {
                     const QVariantList v(ids.begin(), ids.end());
                     const QString in = u" IN ("_s + marks(ids.size()) + u")"_s;
                     floor(u"SELECT * FROM OIDD WHERE DocEntry"_s + in, v);
                     floor(u"SELECT * FROM OIPD WHERE InquiryID"_s + in, v);
                     floor(u"SELECT * FROM OIPQ WHERE InquiryID"_s + in, v);
                     floor(u"SELECT * FROM OIPD3 WHERE InquiryID"_s + in, v);
                 }},
                rows);
    measureList(client, floor, runs,
                {u"order list"_s, u"GetPurchaseDocumentsNew"_s, {u"DocKind=0"_s, u"PchStats="_s, u"ResultDataset=1"_s},
                 u"PurchaseID"_s, {u"DocKind=0"_s, u"PchStats="_s}, u"OPOR"_s, u"DocEntry"_s,
                 [](Floor& floor, const QStringList& ids) {
                     const QVariantList v(ids.begin(), ids.end());
                     const QString in = u" IN ("_s + marks(ids.size()) + u")"_s;
                     floor(u"SELECT * FROM OPOR WHERE DocEntry"_s + in, v);
                     floor(u"SELECT * FROM POR1 WHERE DocEntry"_s + in, v);
                     floor(u"SELECT q.* FROM POR1 l JOIN OIPQ q ON q.DatarowID = l.InqPrcID WHERE l.DocEntry"_s + in, v);
                     floor(u"SELECT g.* FROM POR1 l JOIN OIPD3 g ON g.DocEntry = l.InqPartID WHERE l.DocEntry"_s + in,
                           v);
                     floor(u"SELECT * FROM OPAY WHERE PurchaseID"_s + in, v);
                 }},
                rows);

    // ---- the dashboard, against plain set-based SQL for the same figures
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QString purchased =
        u"FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID WHERE l.CorpGUID = ? "
        u"AND (o.Status IS NULL OR o.Status <> ?) AND (l.Status IS NULL OR l.Status <> ?) "
        u"AND COALESCE(NULLIF(l.PchStats, ''), o.PchStats, '') <> ?"_s;
    const QVariantList pv{kCorp, recVoided, recVoided, pstCancelled};
    const QString vehicle = u"l.DocEntry || '|' || COALESCE(l.KQOwnID, '') || '|' || COALESCE(l.CarID, '')"_s;
    const auto dashboardFloor = [&] {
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
    const QStringList dashboard{u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s};
    rows.push_back({u"dashboard \"GetDataForMainUI\" 0"_s,
                    timeRuns(runs, [&] { client.getData(u"GetDataForMainUI"_s, dashboard); }),
                    timeRuns(runs, dashboardFloor)});
    return rows;
}

void benchDatabase(Database database, const std::vector<qint64>& sizes, int runs)
{
    const bool pg = database == Database::PostgreSQL;
    ServerFixture srv;
    srv.options().passwordIterations = 1000;
    if (!srv.startDemo(database))
        fail(u"the server did not start on "_s + QString::fromStdString(testsupport::databaseName(database)));
    testsupport::DocumentClones seeder(srv.db(), pg);
    QElapsedTimer t;
    t.start();
    seeder.takeTemplates();
    seeder.seedOthers(kOtherCompanies);
    std::printf("\n== %s: %d other companies seeded in %.1f s\n", testsupport::databaseName(database).c_str(),
                kOtherCompanies, double(t.elapsed()) / 1000);
    for (qint64 size : sizes) {
        t.restart();
        seeder.useDatabase(srv.db());
        seeder.growTo(size);
        const double seeded = double(t.elapsed()) / 1000;
        srv.stop();
        t.restart();
        if (!srv.start())
            fail(u"the server did not start again"_s);
        const double started = double(t.elapsed()) / 1000;
        const qint64 total = scalar(srv.db(), u"SELECT COUNT(*) FROM OIDD"_s);
        print(u"%1, the workshop at %2 enquiries and orders (%3 enquiries in all; seeded in %4 s, server started "
              u"in %5 s)"_s.arg(QString::fromStdString(testsupport::databaseName(database)))
                  .arg(size)
                  .arg(total)
                  .arg(seeded, 0, 'f', 1)
                  .arg(started, 0, 'f', 1),
              measure(srv, runs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool smoke = false, sqlite = true, postgres = true;
    int runs = 7;
    std::vector<qint64> sizes{1000, 10000, 100000};
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--smoke"))
            smoke = true;
        else if (!std::strcmp(argv[i], "--sqlite-only"))
            postgres = false;
        else if (!std::strcmp(argv[i], "--postgres-only"))
            sqlite = false;
        else if (!std::strcmp(argv[i], "--runs") && more)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--sizes") && more) {
            sizes.clear();
            for (const QString& s : QString::fromLocal8Bit(argv[++i]).split(u','))
                sizes.push_back(s.toLongLong());
        } else {
            std::fprintf(stderr, "usage: bench_scale [--smoke] [--sqlite-only|--postgres-only] [--runs N] "
                                 "[--sizes 1000,10000,100000]\n");
            return 2;
        }
    }
    if (smoke) {
        sizes = {1000};
        runs = 1;
    }
    if (sqlite)
        benchDatabase(Database::SQLite, sizes, runs);
    if (postgres) {
        QString why;
        if (!testsupport::PostgresCluster::instance(&why))
            std::printf("\nPostgreSQL skipped: %s\n", qPrintable(why));
        else
            benchDatabase(Database::PostgreSQL, sizes, runs);
    }
    return 0;
}
