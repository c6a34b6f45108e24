// Many clients polling "CheckUpdate" over kept-alive connections on loopback: the real server against a static
// server that sends the same reply bytes (the floor). Prints throughput, latency percentiles, connection errors
// and the ratios.
//
//     bench_load [--clients 200] [--seconds 3] [--db FILE-OR-CONNECTION] [--threads N] [--floor-only|--server-only]
//
// The database is a SQLite file in a temporary folder unless --db (or ORVANE_BENCH_DB) names one, e.g. a
// PostgreSQL connection when the server runs on one.

#include "bench/support/FloorServer.h"
#include "bench/support/LoadClients.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "platform/core/RpcCodec.h"
#include "server/PlatformServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded(); // as the programs do
    platform::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    int clients = 200;
    double seconds = 3;
    int threads = 0;
    bool floorOnly = false, serverOnly = false;
    QString db = qEnvironmentVariable("ORVANE_BENCH_DB");
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--clients") && more)
            clients = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds") && more)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--db") && more)
            db = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--threads") && more)
            threads = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--floor-only"))
            floorOnly = true;
        else if (!std::strcmp(argv[i], "--server-only"))
            serverOnly = true;
        else {
            std::fprintf(stderr, "usage: bench_load [--clients N] [--seconds S] [--db DB] [--threads N] "
                                 "[--floor-only|--server-only]\n");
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
    const QByteArray body = rpc::encodeRequestBody(
        rpc::Request{rpc::Value(QUuid::createUuid().toString(QUuid::WithoutBraces)), u"CheckUpdate"_s,
                     rpc::Record{{u"Code"_s, o.editionCode}}});
    httplib::Client probe("127.0.0.1", srv.port());
    probe.set_decompress(false); // the floor sends the reply bytes as they came
    auto first = probe.Post("/$System", {{"Content-Encoding", rpc::kContentEncoding}}, body.constData(),
                            size_t(body.size()), rpc::kContentType);
    if (!first || first->status != 200) {
        std::fprintf(stderr, "bench_load: CheckUpdate was not answered\n");
        return 1;
    }
    std::printf("%d kept-alive clients polling CheckUpdate for %.1f s on loopback (database: %s)\n", clients, seconds,
                db.isEmpty() ? "SQLite in a temporary folder" : qPrintable(db));
    bench::Figures ours, floor;
    const long before = residentKiB();
    if (!floorOnly) {
        ours = bench::load(srv.port(), "/$System", [&](int) { return body; }, clients, seconds);
        bench::print("qfl-server", ours);
    }
    const long after = residentKiB();
    if (!serverOnly) {
        bench::FloorServer f(first->body, rpc::kContentEncoding, qMax(clients + 8, o.threads));
        floor = bench::load(f.port(), "/$System", [&](int) { return body; }, clients, seconds);
        bench::print("static reply (floor)", floor);
    }
    if (!floorOnly && !serverOnly && ours.perSecond > 0) {
        std::printf("\n%-58s %8.2fx   goal <= 2\n", "throughput: floor / ours", floor.perSecond / ours.perSecond);
        std::printf("%-58s %8.2f ms goal < 50, no errors (%ld)\n", "p99 of ours", ours.p99Ms, ours.errors);
    }
    std::printf("%-58s %8ld KiB -> %ld KiB\n", "resident memory of the process across the server's run", before, after);
    srv.stop();
    return 0;
}
