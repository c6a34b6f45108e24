// Many clients over kept-alive connections on loopback, the real server against a static server that sends the
// same reply bytes (the floor): first every client polls "CheckUpdate" (before login), then every client reads
// its company's record through "GetData" with a session of its own (the session check, the business dispatch
// and a database read). Each is measured after a second of the same load (the server's workers started and their
// database connections open). The server and the floor take turns, a few rounds each in alternating order, and
// each one's figures are over all its rounds: a busy moment of the machine falls on both, not on whichever ran
// then. Prints throughput, latency percentiles, connection errors and the ratios, and the CPU time each call cost
// the server and the clients (a server that costs more per call is told apart from one that got less of a busy
// machine).
//
//     bench_load [--clients 200] [--seconds 3] [--rounds 3] [--db FILE-OR-CONNECTION] [--threads N]
//                [--floor-only|--server-only] [--only checkupdate|getdata]
//
// The database is a SQLite file in a temporary folder unless --db (or ORVANE_BENCH_DB) names one, e.g. a
// PostgreSQL connection when the server runs on one.

#include "bench/support/FloorServer.h"
#include "bench/support/LoadClients.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "platform/core/RpcCodec.h"
#include "server/PlatformServer.h"
#include "server/Store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

long residentKiB()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Comparison {
    bench::Figures ours, floor;
};

// Ours against the floor for one kind of call; `bodyOf(i)` is client i's request. `seconds` are measured for each,
// over `rounds` turns.
Comparison compare(const char* what, server::PlatformServer& srv, const char* module,
                   const std::function<QByteArray(int)>& bodyOf, int clients, double seconds, int rounds,
                   bool floorOnly, bool serverOnly, int floorWorkers)
{
    Comparison c;
    httplib::Client probe("127.0.0.1", srv.port());
    probe.set_decompress(false); // the floor sends the reply bytes as they came
    const QByteArray first = bodyOf(0);
    auto answer = probe.Post(module, {{"Content-Encoding", rpc::kContentEncoding},
                                      {"Accept-Encoding", rpc::kContentEncoding}},
                             first.constData(), size_t(first.size()), rpc::kContentType);
    if (!answer || answer->status != 200 || answer->body.empty()) {
        std::fprintf(stderr, "bench_load: %s was not answered\n", what);
        std::exit(1);
    }
    std::printf("\n%d kept-alive clients: %s\n", clients, what);
    std::optional<bench::FloorServer> f;
    if (!serverOnly)
        f.emplace(answer->body, answer->get_header_value("Content-Encoding"), floorWorkers);
    bench::Samples ours, floor;
    for (int round = 0; round < rounds; ++round) {
        // A full second of warm-up before each one's first round; later rounds only open their connections again.
        const double warmUp = round == 0 ? 1 : 0.25;
        const bool oursFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if (!floorOnly && (turn == 0) == oursFirst)
                ours.add(bench::loadSamples(srv.port(), module, bodyOf, clients, seconds / rounds, warmUp));
            if (f && (turn == 0) != oursFirst)
                floor.add(bench::loadSamples(f->port(), module, bodyOf, clients, seconds / rounds, warmUp));
        }
    }
    if (!floorOnly) {
        c.ours = bench::figuresOf(std::move(ours));
        bench::print("qfl-server", c.ours);
    }
    if (f) {
        c.floor = bench::figuresOf(std::move(floor));
        bench::print("static reply (floor)", c.floor);
    }
    if (!floorOnly && !serverOnly && c.ours.perSecond > 0 && c.floor.p99Ms > 0) {
        std::printf("%-58s %8.2fx   goal <= 1.5\n", "throughput: floor / ours", c.floor.perSecond / c.ours.perSecond);
        // A call that waits behind many others shows in the tail of ours against our own median.
        std::printf("%-58s %8.2f ms (%.2fx our p50; floor %.2f ms) goal <= 4x p50, no errors (%ld)\n",
                    "p99 of ours", c.ours.p99Ms, c.ours.p50Ms > 0 ? c.ours.p99Ms / c.ours.p50Ms : 0.0, c.floor.p99Ms,
                    c.ours.errors);
    }
    std::fflush(stdout);
    return c;
}

// A company and one logged-in user of it per client, each with its own session key.
QStringList openSessions(server::PlatformServer& srv, int clients)
{
    QSqlDatabase db = srv.store().db();
    const server::SeedScope seeding;
    const QString corp = server::newGuid();
    server::exec(db,
                 u"INSERT INTO Corps (CorpGUID, CorpAccount, CorpName, CorpShortName, Enabled, Credate) "
                 u"VALUES (?, '3199999999', '负载测试企业', '负载测试', 1, ?)"_s,
                 {corp, server::nowText()});
    QStringList keys;
    for (int i = 0; i < clients; ++i) {
        server::Session s;
        s.userGuid = server::newGuid();
        s.userAccount = u"user%1"_s.arg(i);
        s.userName = s.userAccount;
        s.corpGuid = corp;
        s.corpAccount = u"3199999999"_s;
        server::exec(db,
                     u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, UserShowName, "
                     u"DefImeName, Enabled, Credate) VALUES (?, ?, ?, '', ?, ?, '', 1, ?)"_s,
                     {s.userGuid, corp, s.userAccount, s.userName, s.userName, server::nowText()});
        keys << srv.sessions().open(s, server::SessionManager::Opening::Share)->key;
    }
    return keys;
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded(); // as the programs do
    platform::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    int clients = 200;
    double seconds = 3;
    int threads = 0;
    int rounds = 3;
    bool floorOnly = false, serverOnly = false;
    QString only;
    QString db = qEnvironmentVariable("ORVANE_BENCH_DB");
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--clients") && more)
            clients = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds") && more)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--db") && more)
            db = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && more)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--threads") && more)
            threads = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--floor-only"))
            floorOnly = true;
        else if (!std::strcmp(argv[i], "--server-only"))
            serverOnly = true;
        else if (!std::strcmp(argv[i], "--only") && more)
            only = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_load [--clients N] [--seconds S] [--rounds N] [--db DB] [--threads N] "
                                 "[--floor-only|--server-only] [--only checkupdate|getdata]\n");
            return 2;
        }
    }

    QTemporaryDir dir;
    server::ServerOptions o;
    o.dbPath = db.isEmpty() ? dir.filePath(u"bench.sqlite"_s) : db;
    o.filesDir = dir.filePath(u"files"_s);
    o.port = 0;
    o.quiet = true;
    if (threads > 0)
        o.threads = threads;
    server::PlatformServer srv(o);
    QString error;
    if (!srv.start(&error)) {
        std::fprintf(stderr, "bench_load: the server did not start: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("database: %s\n", db.isEmpty() ? "SQLite in a temporary folder" : qPrintable(db));
    const int floorWorkers = qMax(clients + 8, o.threads);
    const long before = residentKiB();
    if (only.isEmpty() || only == u"checkupdate") {
        const QByteArray body = rpc::encodeRequestBody(
            rpc::Request{rpc::Value(QUuid::createUuid().toString(QUuid::WithoutBraces)), u"CheckUpdate"_s,
                         rpc::Record{{u"Code"_s, o.editionCode}}});
        compare("polling CheckUpdate", srv, "/$System", [&](int) { return body; }, clients, seconds, rounds,
                floorOnly, serverOnly, floorWorkers);
    }
    if (only.isEmpty() || only == u"getdata") {
        const QStringList keys = openSessions(srv, clients);
        std::vector<QByteArray> bodies;
        for (int i = 0; i < clients; ++i)
            bodies.push_back(rpc::encodeRequestBody(rpc::Request{
                rpc::Value(QUuid::createUuid().toString(QUuid::WithoutBraces)), u"GetData"_s,
                rpc::Record{{u"BusinessName"_s, u"GetCompanyInfo"_s},
                            {u"Params"_s, u"DataAction=3\r\nResultDataset=0"_s},
                            {u"SessionKey"_s, keys[i]}}}));
        compare("reading the company record with GetData, one session each", srv, "/$Business",
                [&](int i) { return bodies[size_t(i)]; }, clients, seconds, rounds, floorOnly, serverOnly,
                floorWorkers);
    }
    const long after = residentKiB();
    std::printf("%-58s %8ld KiB -> %ld KiB\n", "resident memory of the process across the server's run", before, after);
    srv.stop();
    return 0;
}
