// One call on loopback through the client's call path (the transport, the codec, the real server with its
// database) against its floors:
// - a 1,000-row users list ("GetData" of "GetUserInfoKH", DataAction 3) against the wire codec's own decode and
//   encode of that reply (what remains above it is the query) and against a raw POST of the same request bytes to
//   a server that sends the same reply bytes back;
// - a small call ("CheckUpdate") against a raw POST to a server that sends its reply bytes back.

#include "bench/support/FloorServer.h"
#include "bench/support/Ratios.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "platform/core/RpcCodec.h"
#include "remote/RpcTransport.h"
#include "platform/core/RightIds.h"
#include "tests/support/ServerFixture.h"

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Built once by prepare() before any benchmark runs, and deleted after. The floor servers send
// back the reply bytes captured from the real server, so each call benchmark and its floor move
// the same bytes.
struct Setup {
    testsupport::ServerFixture server;
    QString sessionKey;
    std::unique_ptr<remote::HttpRpcTransport> transport;
    QByteArray listRequest;   // the deflated request bodies as the client sends them
    QByteArray checkRequest;
    std::string listReply;    // the deflated reply bodies as the server sends them
    std::string checkReply;
    std::unique_ptr<bench::FloorServer> listFloor;
    std::unique_ptr<bench::FloorServer> checkFloor;
};
// Set by prepare(). The benchmarks dereference it and its members without checks, so they may only
// run after prepare() has returned true.
Setup* g = nullptr;

// Reads g->sessionKey, so it is only meaningful after the login in prepare().
rpc::Record listParams()
{
    return rpc::Record{{u"SessionKey"_s, g->sessionKey},
                       {u"BusinessName"_s, u"GetUserInfoKH"_s},
                       {u"Params"_s, u"DataAction=3\r\n"_s}};
}

rpc::Record checkParams()
{
    return rpc::Record{{u"Code"_s, u"KH"_s}};
}

// Sends the body as it is and declares the codec's encoding both ways. Any failure or non-200
// status yields an empty string, which every caller treats as failure.
std::string rawPost(httplib::Client& c, const char* path, const QByteArray& body)
{
    httplib::Headers h{{"Content-Encoding", rpc::kContentEncoding}, {"Accept-Encoding", rpc::kContentEncoding}};
    auto res = c.Post(path, h, body.constData(), size_t(body.size()), rpc::kContentType);
    return res && res->status == 200 ? res->body : std::string();
}

bool prepare()
{
    g = new Setup;
    if (!g->server.start())
        return false;
    const auto admin = g->server.addAccount(u"3100000009"_s, u"keepr"_s, u"Bench#Pass1"_s, {rights::userManage});
    // The inserts run in one transaction rather than one per row.
    g->server.exec(u"BEGIN"_s);
    // Adds 999 users. Together with the admin account they make the 1,000 rows checked below.
    // Every seventh user is disabled, and the creation time steps by 3,607 seconds: i = 7 gives
    // 25,249 s, which is 7 h 0 min 49 s after the base time.
    for (int i = 1; i < 1000; ++i)
        g->server.exec(u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, UserShowName, "
                       u"DefImeName, Enabled, Credate) VALUES (?, ?, ?, '', ?, ?, '', ?, ?)"_s,
                       {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), admin.corpGuid,
                        u"user%1"_s.arg(i), u"用户%1"_s.arg(i), u"用户%1号"_s.arg(i), i % 7 != 0,
                        QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(qint64(i) * 3607).toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s)});
    g->server.exec(u"COMMIT"_s);
    g->sessionKey = g->server.login(admin);
    if (g->sessionKey.isEmpty())
        return false;
    remote::RemoteSettings settings;
    settings.host = g->server.host();
    settings.port = quint16(g->server.port());
    g->transport = std::make_unique<remote::HttpRpcTransport>(settings);

    // Each request body is encoded once, with a request id fixed here, so the floor benchmarks
    // post identical bytes on every iteration.
    g->listRequest = rpc::encodeRequestBody(rpc::Request{rpc::Value(remote::newRequestId()), u"GetData"_s, listParams()});
    g->checkRequest = rpc::encodeRequestBody(rpc::Request{rpc::Value(remote::newRequestId()), u"CheckUpdate"_s, checkParams()});
    httplib::Client c("127.0.0.1", g->server.port());
    c.set_decompress(false); // the floors send the reply bytes as they came
    // These replies are captured before the floors exist, because the floors are built from them.
    g->listReply = rawPost(c, "/$Business", g->listRequest);
    g->checkReply = rawPost(c, "/$System", g->checkRequest);
    // Setup fails unless the captured reply decodes and its Dataset0 holds exactly 1,000 rows. The
    // codec benchmark also depends on this decode succeeding.
    const auto list = rpc::decodeReplyBody(QByteArray::fromStdString(g->listReply));
    if (!list || list->result.record().value(u"Dataset0").table().rows.size() != 1000)
        return false;
    g->listFloor = std::make_unique<bench::FloorServer>(g->listReply, bench::encodingOf(g->listReply), 4);
    g->checkFloor = std::make_unique<bench::FloorServer>(g->checkReply, bench::encodingOf(g->checkReply), 4);
    return true;
}

// Each iteration goes through the client's transport, so encoding, the HTTP exchange, the server's
// query and decoding are all timed. A transport failure or a false Result stops the loop with an
// error instead of timing failed calls.
void call(benchmark::State& state, const QString& module, const QString& method, const rpc::Record& params)
{
    for (auto _ : state) {
        remote::RpcOutcome out = g->transport->execute(remote::RpcCall{module, method, params, {}});
        if (!out.isReply() || !out.reply.record().boolean(u"Result")) {
            state.SkipWithError("call failed");
            break;
        }
    }
}

void BM_GetData1000Rows(benchmark::State& state)
{
    call(state, remote::kBusinessModule, u"GetData"_s, listParams());
    // Reports the size of the captured deflated reply: 102,400 bytes shows as 100.
    state.counters["reply_KB"] = double(g->listReply.size()) / 1024;
}
BENCHMARK(BM_GetData1000Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor that leaves out the network and the query. It dereferences the decode result
// unchecked, relying on prepare() having decoded these same bytes.
void BM_CodecOf1000Rows(benchmark::State& state)
{
    const QByteArray bytes = QByteArray::fromStdString(g->listReply);
    for (auto _ : state) {
        auto r = rpc::decodeReplyBody(bytes);
        QByteArray again = rpc::encodeReplyBody(*r);
        benchmark::DoNotOptimize(again);
    }
}
BENCHMARK(BM_CodecOf1000Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

// One client per benchmark with keep-alive, so the connection is reused across iterations.
// Decompression is off, so the reply is not inflated on arrival.
void floorPost(benchmark::State& state, const bench::FloorServer& floor, const char* path, const QByteArray& body)
{
    httplib::Client c("127.0.0.1", floor.port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_decompress(false);
    for (auto _ : state)
        if (rawPost(c, path, body).empty()) {
            state.SkipWithError("floor post failed");
            break;
        }
}

void BM_FloorGetData1000Rows(benchmark::State& state)
{
    floorPost(state, *g->listFloor, "/$Business", g->listRequest);
}
BENCHMARK(BM_FloorGetData1000Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckUpdate(benchmark::State& state)
{
    call(state, remote::kSystemModule, u"CheckUpdate"_s, checkParams());
}
BENCHMARK(BM_CheckUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorCheckUpdate(benchmark::State& state)
{
    floorPost(state, *g->checkFloor, "/$System", g->checkRequest);
}
BENCHMARK(BM_FloorCheckUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded(); // as the programs do
    platform::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "bench_roundtrip: the server could not be prepared\n");
        return 1;
    }
    // Each entry has a label and two benchmark names in their real-time form, plus a number that
    // is passed on as given. The process exit code is whatever runWithRatios returns.
    const int rc = bench::runWithRatios(
        argc, argv,
        {{"GetData 1,000 rows / codec decode + encode of the reply", "BM_GetData1000Rows/real_time", "BM_CodecOf1000Rows/real_time", 3.0},
         {"GetData 1,000 rows / raw POST to a static reply", "BM_GetData1000Rows/real_time", "BM_FloorGetData1000Rows/real_time", 0},
         {"CheckUpdate / raw POST to a static reply", "BM_CheckUpdate/real_time", "BM_FloorCheckUpdate/real_time", 3.0}});
    // Deleted only after every benchmark has run.
    delete g;
    return rc;
}
