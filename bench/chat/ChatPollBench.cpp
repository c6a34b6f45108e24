// Many chat clients polling for messages ("HWX_QryMsg" with nothing new), each with a session of its own, over
// kept-alive connections on loopback: the real server against the same server answering "CheckUpdate" (no
// session, no database) and against a static server that sends the poll's reply bytes (the floor). A poll with
// nothing new should cost the server its session check and one indexed read.
//
//     bench_chat_poll [--clients 200] [--seconds 3]

#include "bench/support/FloorServer.h"
#include "bench/support/LoadClients.h"
#include "platform/core/LocalZone.h"
#include "platform/core/RpcCodec.h"
#include "tests/support/ServerFixture.h"

#include <QCoreApplication>
#include <QUuid>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QByteArray body(const QString& method, const rpc::Record& params)
{
    return rpc::encodeRequestBody(
        rpc::Request{rpc::Value(QUuid::createUuid().toString(QUuid::WithoutBraces)), method, params});
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded();
    QCoreApplication app(argc, argv);
    int clients = 200;
    double seconds = 3;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--clients") && more)
            clients = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds") && more)
            seconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_chat_poll [--clients N] [--seconds S]\n");
            return 2;
        }
    }

    testsupport::ServerFixture srv;
    srv.options().quiet = true;
    if (!srv.start()) {
        std::fprintf(stderr, "bench_chat_poll: the server did not start\n");
        return 1;
    }
    // Every client a user of its own with a live session; some old messages already read, so the inbox is not empty
    // as a table.
    QList<QByteArray> polls;
    for (int i = 0; i < clients; ++i) {
        const auto account = srv.addAccount(u"3100000001"_s, u"user"_s + QString::number(i), u"Pw-bench1"_s);
        const QString key = srv.login(account, true);
        if (key.isEmpty()) {
            std::fprintf(stderr, "bench_chat_poll: login %d refused\n", i);
            return 1;
        }
        polls.append(body(u"GetData"_s, rpc::Record{{u"BusinessName"_s, u"HWX_QryMsg"_s},
                                                    {u"Params"_s, u"MyUserGUID=\r\nMyCropGUID=\r\nResultDataset=1\r\n"_s},
                                                    {u"SessionKey"_s, key}}));
    }
    const QByteArray check = body(u"CheckUpdate"_s, rpc::Record{{u"Code"_s, u"KH"_s}});

    httplib::Client probe("127.0.0.1", srv.port());
    probe.set_decompress(false);
    auto first = probe.Post("/$Business", {{"Content-Encoding", rpc::kContentEncoding}}, polls[0].constData(),
                            size_t(polls[0].size()), rpc::kContentType);
    if (!first || first->status != 200) {
        std::fprintf(stderr, "bench_chat_poll: the poll was not answered\n");
        return 1;
    }
    std::printf("%d kept-alive chat clients polling for %.1f s on loopback (SQLite)\n", clients, seconds);
    const bench::Figures poll = bench::load(srv.port(), "/$Business", [&](int i) { return polls[i]; }, clients, seconds);
    bench::print("HWX_QryMsg, nothing new", poll);
    const bench::Figures plain = bench::load(srv.port(), "/$System", [&](int) { return check; }, clients, seconds);
    bench::print("CheckUpdate (no session)", plain);
    bench::FloorServer floorServer(first->body, first->get_header_value("Content-Encoding"), clients + 8);
    const bench::Figures floor =
        bench::load(floorServer.port(), "/$Business", [&](int i) { return polls[i]; }, clients, seconds);
    bench::print("static reply (floor)", floor);
    if (poll.perSecond > 0) {
        std::printf("\n%-58s %8.2fx\n", "throughput: CheckUpdate / HWX_QryMsg", plain.perSecond / poll.perSecond);
        std::printf("%-58s %8.2fx\n", "throughput: floor / HWX_QryMsg", floor.perSecond / poll.perSecond);
        std::printf("%-58s %8.2f ms (errors %ld)\n", "p99 of the poll", poll.p99Ms, poll.errors);
    }
    srv.stop();
    return 0;
}
