// The HTTP side: hostile bodies get a clean error answer and the server keeps serving; fault injection; the
// schema grows with its definitions; the built server program starts, answers a login and stops.

#include "tests/server/ServerPaths.h"
#include "TestArea.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {


// Each test gets its own server on the database named by the test parameter, with the test area
// registered and one account made, so no state passes between tests.
class HttpTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        srv.options().database = GetParam();
        srv.options().registerAreas = servertest::registerTestArea;
        ASSERT_TRUE(srv.start());
        // The account is added only once start() has succeeded; srv.login(acc) later signs in with
        // it.
        acc = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-1"_s);
    }
    ServerFixture srv;
    ServerFixture::Account acc;
};

ORVANE_ON_BOTH_DATABASES(HttpTest);

} // namespace

TEST_P(HttpTest, HostileBodiesGetAnErrorAnswer)
{
    // A valid Login request padded with 40 MiB (41,943,040 bytes) of spaces: deflated, the spaces
    // shrink to very little, so the body only grows past the limit once the server inflates it.
    QByteArray bomb = R"({"jsonrpc":"2.0","id":"1","method":"Login","params":{}})";
    bomb += QByteArray(40 * 1024 * 1024, ' ');
    // The deflated flag says whether postBody marks the body as deflate-encoded. The empty body is
    // sent as deflated, so the decoder meets zero bytes. deep_nesting opens 50,000 arrays and
    // never closes them. truncated_deflate keeps only the first 10 bytes of a stream. wrong_types
    // gives corp an object where a value is expected.
    struct Case {
        const char* name;
        QByteArray body;
        bool deflated;
    } cases[] = {
        {"empty", QByteArray(), true},
        {"garbage", QByteArray("\x01\x02\x03 not a body"), false},
        {"truncated_json", QByteArray(R"({"jsonrpc":"2.0","id":"1","method":"Log)"), false},
        {"deep_nesting", R"({"jsonrpc":"2.0","id":"1","method":"Login","params":{"a":)" + QByteArray(50000, '[') + "}}",
         false},
        {"truncated_deflate", rpc::deflateBody(R"({"jsonrpc":"2.0","id":"1","method":"Login","params":{}})").left(10),
         true},
        {"inflates_beyond_the_limit", rpc::deflateBody(bomb), true},
        {"wrong_types", rpc::deflateBody(R"({"jsonrpc":"2.0","id":"1","method":"Login","params":{"corp":{"$cur":"x"}}})"),
         true},
    };
    // Each case may end in one of two ways: a JSON-RPC error reply, or an HTTP-level refusal with
    // no reply to decode.
    for (const Case& c : cases) {
        const testsupport::RawResult r = testsupport::postBody(srv.baseUrl(), kSystem, c.body, c.deflated);
        if (r.reply) {
            ASSERT_TRUE(r.reply->isError()) << c.name;
            // A hostile body must not be reported with rpc::kServerErrorCode, so bad input stays
            // distinct from that code.
            EXPECT_NE(r.reply->errorCode, rpc::kServerErrorCode) << c.name;
        } else {
            // The HTTP layer may refuse a body outright; it must still be an answer, not a dead server.
            EXPECT_GE(r.httpStatus, 400) << c.name << " " << r.transportError.toStdString();
        }
    }
    // This runs only after all seven cases; a working login shows that none of them stopped or
    // wedged the server.
    EXPECT_FALSE(srv.login(acc).isEmpty()) << "the server still serves";
}

TEST_P(HttpTest, OversizedBodyIsRefused)
{
    // 17 × 1024 × 1024 = 17,825,792 bytes of plain 'x', sent without deflate, so the raw size
    // alone exceeds the limit.
    const QByteArray huge(17 * 1024 * 1024, 'x'); // above the body limit before any decoding
    const testsupport::RawResult r = testsupport::postBody(srv.baseUrl(), kSystem, huge, false);
    // The test passes on no reply at all or on an error reply; only a successful reply fails it.
    EXPECT_FALSE(r.reply && !r.reply->isError());
    EXPECT_FALSE(srv.login(acc).isEmpty());
}

TEST_P(HttpTest, PlainJsonBodyIsAcceptedToo)
{
    // encodeRequestJson and deflated=false send uncompressed JSON, unlike the deflated bodies the
    // other calls use.
    const rpc::Request req{rpc::Value(u"P1"), u"CheckUpdate"_s, rpc::Record{{u"Code"_s, u"KH"}}};
    const testsupport::RawResult r = testsupport::postBody(srv.baseUrl(), kSystem, rpc::encodeRequestJson(req), false);
    ASSERT_TRUE(r.reply) << r.transportError.toStdString();
    EXPECT_TRUE(r.reply->result.record().boolean(u"Result"));
    // The reply must echo the request's id.
    EXPECT_EQ(r.reply->id, rpc::Value(u"P1"));
}

// A client that polls keeps its connection: one connection carries call after call, each answered in full.
TEST_P(HttpTest, OneKeptAliveConnectionCarriesManyCalls)
{
    // A raw socket with hand-written HTTP/1.1 requests gives the test control of the connection,
    // so a reconnect cannot hide a closed one.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(srv.port()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Thirty calls are sent in turn on the same socket; each must be read in full before the next
    // is written.
    for (int i = 0; i < 30; ++i) {
        const rpc::Request req{rpc::Value(u"K%1"_s.arg(i)), u"CheckUpdate"_s, rpc::Record{{u"Code"_s, u"KH"}}};
        const QByteArray body = rpc::encodeRequestBody(req);
        // Content-Length is the byte size of the deflated body built on the line above.
        socket.write("POST /$System HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                     "Content-Encoding: deflate\r\nAccept-Encoding: deflate\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        qsizetype headEnd = -1, length = -1;
        QElapsedTimer clock;
        clock.start();
        // The loop reads until the head is parsed and the buffer holds head, blank line and body.
        // For example, with headEnd 120 and length 50, it needs 120 + 4 + 50 = 174 bytes.
        while (length < 0 || answer.size() < headEnd + 4 + length) {
            // The loop may keep reading bytes already buffered after the peer closed; a closed
            // socket with nothing left means the server dropped the connection.
            ASSERT_TRUE(socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0)
                << "the server closed the connection after " << i << " calls";
            ASSERT_LT(clock.elapsed(), testsupport::scaledMs(10000)) << "no full answer to call " << i;
            // The wait is capped at 100 ms per round, so the elapsed-time check above runs
            // regularly.
            socket.waitForReadyRead(100);
            answer += socket.readAll();
            headEnd = answer.indexOf("\r\n\r\n");
            // The head is examined once; length < 0 marks that it has not been parsed yet.
            if (headEnd >= 0 && length < 0) {
                const QByteArray head = answer.left(headEnd).toLower();
                EXPECT_FALSE(head.contains("connection: close")) << "call " << i;
                const qsizetype at = head.indexOf("content-length:");
                ASSERT_GE(at, 0) << head.constData();
                // The offset 15 is the length of "content-length:", and the value runs to the next
                // '\r'. For example, "content-length: 57\r" gives " 57" and then 57. If the header
                // is the last line of the head, indexOf returns -1, and the negative length makes
                // mid() take the rest.
                length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            }
        }
        const QByteArray replyBody = answer.mid(headEnd + 4, length);
        // The server may answer plain or deflated, so isZlibStream inspects the body to choose the
        // decoding.
        const auto reply = rpc::decodeReplyBody(replyBody, rpc::isZlibStream(replyBody));
        ASSERT_TRUE(reply) << "call " << i << ": " << reply.error.toStdString();
        EXPECT_EQ(reply->id, req.id);
        EXPECT_TRUE(reply->result.record().boolean(u"Result"));
    }
}

TEST_P(HttpTest, FaultInjection)
{
    // Only the next two calls are failed; the third checks that the count runs out.
    srv.faults().failNextCalls(2, u"E0001"_s);
    const rpc::Record p{{u"Code"_s, u"KH"}};
    EXPECT_EQ(srv.call(kSystem, u"CheckUpdate"_s, p).error->text, u"E0001");
    EXPECT_EQ(srv.call(kSystem, u"CheckUpdate"_s, p).error->text, u"E0001");
    EXPECT_FALSE(srv.call(kSystem, u"CheckUpdate"_s, p).isError());

    // The dropped connection shows up only as a transport error, and the next call works again.
    srv.faults().dropNextConnections(1);
    const testsupport::RawResult dropped =
        testsupport::postCall(srv.baseUrl(), kSystem, rpc::Request{rpc::Value(u"D1"), u"CheckUpdate"_s, p});
    EXPECT_FALSE(dropped.reply);
    EXPECT_FALSE(dropped.transportError.isEmpty());
    EXPECT_FALSE(srv.call(kSystem, u"CheckUpdate"_s, p).isError());

    // A lost answer: the call ran, the client saw the connection break.
    srv.faults().dropNextAnswers(1);
    // The call was sent and counted, but no reply arrives.
    EXPECT_FALSE(testsupport::postCall(srv.baseUrl(), kSystem, rpc::Request{rpc::Value(u"D2"), u"CheckUpdate"_s, p}).reply);
    EXPECT_FALSE(srv.call(kSystem, u"CheckUpdate"_s, p).isError());

    // The delay is reset to 0 afterwards, so it slows only this one call.
    srv.faults().setDelayMs(300);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(srv.call(kSystem, u"CheckUpdate"_s, p).isError());
    EXPECT_GE(t.elapsed(), 300);
    // Eight calls were sent: three, then D1 and one, then D2 and one, then the delayed one. So
    // both dropped sends are counted.
    srv.faults().setDelayMs(0);

    // The log of received calls counts every send, with its parameters.
    EXPECT_EQ(srv.faults().callCount(u"CheckUpdate"_s), 8);
    // The last call logged is the delayed one, sent with Code KH.
    EXPECT_EQ(srv.faults().calls().last().params.text(u"Code"), u"KH");
}

TEST_P(HttpTest, RestartKeepsPortDataAndSessions)
{
    // The session key is taken before the stop, so the restart's effect on it can be checked.
    const QString key = srv.login(acc);
    const int port = srv.port();
    srv.stop();
    const testsupport::RawResult down =
        testsupport::postCall(srv.baseUrl(), kSystem, rpc::Request{rpc::Value(u"X"), u"CheckUpdate"_s, {}}, 3000);
    EXPECT_FALSE(down.reply);
    // The same fixture starts again on its existing database.
    ASSERT_TRUE(srv.start());
    EXPECT_EQ(srv.port(), port);
    // The account's user row survived the restart.
    EXPECT_EQ(srv.count(u"Users"_s, u"UserGUID = ?"_s, {acc.userGuid}), 1);
    // Sessions live in the database: a restart (an update of the server, a crash) logs nobody out.
    const rpc::Reply r = srv.call(kBusiness, u"GetData"_s,
                                  {{u"BusinessName"_s, u"TestDocs"}, {u"Params"_s, u"DataAction=1\r\n"}, {u"SessionKey"_s, key}});
    ASSERT_FALSE(r.isError()) << r.error->text.toStdString();
    EXPECT_TRUE(r.result.record().boolean(u"Result"));
}

// The suite has no fixture state: each test builds and starts its own PlatformServer.
class ServerSchema : public ::testing::TestWithParam<testsupport::Database> {};
ORVANE_ON_BOTH_DATABASES(ServerSchema);

TEST_P(ServerSchema, NewColumnsAndMigrationsReachAnExistingDatabase)
{
    QTemporaryDir dir;
    server::ServerOptions o;
    o.dbPath = dir.filePath(u"s.db"_s);
    o.filesDir = dir.filePath(u"files"_s);
    // On PostgreSQL, dbPath is replaced by a fresh database from the shared cluster; the files
    // directory stays in the temporary dir.
    if (GetParam() == testsupport::Database::PostgreSQL) {
        QString error;
        testsupport::PostgresCluster* cluster = testsupport::PostgresCluster::instance(&error);
        ASSERT_TRUE(cluster) << error.toStdString();
        o.dbPath = cluster->newDatabase(&error);
        ASSERT_FALSE(o.dbPath.isEmpty()) << error.toStdString();
    }
    o.port = 0;
    o.quiet = true;
    // The registration has table TMIG, with column B only when extended, and two steps of group
    // tmig. Step 1 is SQL text; step 2 is a function whose bound value holds an apostrophe.
    auto area = [](bool extended) {
        return [extended](server::Registry& r) {
            QList<server::Column> cols{{u"K"_s, FieldType::Guid, 36}, {u"A"_s, FieldType::String, 10}};
            if (extended)
                cols.append({u"B"_s, FieldType::Integer, 0});
            r.addTable({u"TMIG"_s, cols, u"K"_s, {}, {}});
            r.addMigration({u"tmig"_s, 1, {u"INSERT INTO TMIG (K, A) VALUES ('K1', 'seeded once')"_s}, {}});
            r.addMigration({u"tmig"_s, 2, {}, [](QSqlDatabase& db) {
                                server::exec(db, u"INSERT INTO TMIG (K, A) VALUES (?, ?)"_s, {u"K2"_s, u"it's bound"_s});
                            }});
        };
    };
    int start = 0;
    // There are three starts on the same database. The first makes TMIG, the second adds B, and
    // the third has nothing to make.
    for (bool extended : {false, true, true}) {
        server::PlatformServer s(o);
        area(extended)(s.registry());
        // A start on the definitions the database was made from makes nothing: no table, column or index (but
        // the two tables that say what the database holds).
        QStringList made;
        // Every CREATE or ALTER is recorded, except those for SchemaVersion and Counters. The
        // observer is cleared right after start(), so the test's own statements go unrecorded.
        server::setStatementObserver([&made](const QString& sql, const QVariantList&) {
            if ((sql.startsWith(u"CREATE"_s) || sql.startsWith(u"ALTER"_s))
                && !sql.contains(u"EXISTS SchemaVersion ("_s) && !sql.contains(u"EXISTS Counters ("_s))
                made << sql;
        });
        QString error;
        const bool started = s.start(&error);
        server::setStatementObserver({});
        ASSERT_TRUE(started) << error.toStdString();
        // Joining the recorded statements into the expected "" prints them on failure.
        if (++start == 3)
            EXPECT_EQ(made.join(u'\n').toStdString(), "") << "a start on an unchanged schema";
        else
            EXPECT_FALSE(made.isEmpty());
        QSqlQuery q = server::exec(s.store().db(), u"SELECT COUNT(*) FROM TMIG"_s);
        ASSERT_TRUE(q.next());
        // Two rows after every start means each step ran exactly once.
        EXPECT_EQ(q.value(0).toInt(), 2); // each step once, however often the server starts
        if (extended) {
            // B exists only on the extended starts, so the update runs only then.
            const server::SeedScope seeding;
            server::exec(s.store().db(), u"UPDATE TMIG SET B = 2"_s);
        }
        s.stop();
    }
}

TEST(ServerSchema, PlainHttpOnlyOnLoopback)
{
    QTemporaryDir dir;
    server::ServerOptions o;
    o.dbPath = dir.filePath(u"s.db"_s);
    o.port = 0;
    o.quiet = true;
    o.host = u"0.0.0.0"_s;
    server::PlatformServer s(o);
    QString error;
    EXPECT_FALSE(s.start(&error));
    EXPECT_TRUE(error.contains(u"--cert")) << error.toStdString();
}

// A second server on a port another one listens on does not start: it would share the port's connections.
TEST(ServerPort, ASecondServerOnATakenPortDoesNotStart)
{
    QTemporaryDir dir;
    server::ServerOptions o;
    o.dbPath = dir.filePath(u"s.db"_s);
    o.filesDir = dir.filePath(u"files"_s);
    o.port = 0;
    o.quiet = true;
    server::PlatformServer first(o);
    QString error;
    ASSERT_TRUE(first.start(&error)) << error.toStdString();
    // A different database file makes the port the only thing the two servers share.
    o.dbPath = dir.filePath(u"other.db"_s);
    o.port = first.port();
    server::PlatformServer second(o);
    EXPECT_FALSE(second.start(&error));
    // The error names the loopback address and the taken port exactly.
    EXPECT_EQ(error, u"cannot listen on 127.0.0.1:"_s + QString::number(first.port()));
    first.stop();
}

namespace {

// Starts the server program on demo data in `dir`, on a free loopback port it prints once it listens.
void startDemoServer(QProcess& proc, const QTemporaryDir& dir)
{
    proc.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"));
    // With --port 0 the program picks a free port, which listeningPort reads from its output.
    proc.setArguments({u"--db"_s, dir.filePath(u"demo.db"_s), u"--port"_s, u"0"_s, u"--demo"_s, u"--quiet"_s});
    // Only stderr is forwarded, so stdout stays readable for the printed port.
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start();
    ASSERT_TRUE(proc.waitForStarted(testsupport::scaledMs(10000)));
}

}  // namespace

TEST(ServerProgram, StartsAnswersALoginAndStops)
{
    QTemporaryDir dir;
    QProcess proc;
    // startDemoServer returns void and fails by ASSERT, so ASSERT_NO_FATAL_FAILURE stops the test
    // here too.
    ASSERT_NO_FATAL_FAILURE(startDemoServer(proc, dir));
    // The demo seed hashes passwords at full strength before the port is taken.
    const int port = testsupport::listeningPort(proc, 60000);
    // A port of 0 or less means none was printed within the 60,000 ms allowed.
    ASSERT_GT(port, 0) << "no port printed";

    const QString base = u"http://127.0.0.1:"_s + QString::number(port);
    const rpc::Request login{rpc::Value(u"L1"), u"Login"_s,
                             rpc::Record{{u"corp"_s, u"3100000001"}, {u"user"_s, u"keepr"}, {u"pass"_s, u"Keepr2026"},
                                         {u"appkey"_s, u"7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D"}, {u"code"_s, u"KH"}}};
    const testsupport::RawResult r = testsupport::postCall(base, kSystem, login, 10000);
    ASSERT_TRUE(r.reply) << r.transportError.toStdString();
    const rpc::Record rec = r.reply->result.record();
    EXPECT_TRUE(rec.boolean(u"Result"));
    EXPECT_EQ(rec.text(u"CorpName"), u"青枫示范汽车维修有限公司");
    // 36 characters is the length of a hyphenated GUID, the form the appkey above has.
    EXPECT_EQ(rec.text(u"SessionKey").size(), 36);

    ::kill(pid_t(proc.processId()), SIGTERM);
    ASSERT_TRUE(proc.waitForFinished(testsupport::scaledMs(10000)));
    // A process killed by the signal would end as a crash exit; NormalExit with code 0 means the
    // program handled SIGTERM itself.
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}

TEST(ServerProgram, AStopSignalDuringStartUpStillStopsIt)
{
    // Signalled while it seeds the demo data (seconds of password hashing, its database file already made): it
    // finishes starting, then stops cleanly, and is never left running without its parent.
    QTemporaryDir dir;
    QProcess proc;
    ASSERT_NO_FATAL_FAILURE(startDemoServer(proc, dir));
    // The signal is sent only once demo.db exists, so it lands while seeding is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(dir.filePath(u"demo.db"_s)); },
                                testsupport::scaledMs(10000)));
    ::kill(pid_t(proc.processId()), SIGTERM);
    // The wait is 30 s rather than 10 s because the program first finishes starting.
    ASSERT_TRUE(proc.waitForFinished(testsupport::scaledMs(30000))) << "still running after a stop signal";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}

namespace {

// A function whose failure is no std::exception escapes every handler of the call and reaches the HTTP layer's
// last one.
class EscapedFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Escapes throws the int 42. It is PreLogin, so it runs without a session.
        srv.options().registerAreas = [](server::Registry& r) {
            r.addFunction(kSystem, u"Escapes"_s, [](server::FunctionContext&) -> rpc::Value { throw 42; },
                          server::Access::PreLogin, server::Effect::ReadsOnly);
        };
        ASSERT_TRUE(srv.start());
    }
    ServerFixture srv;
};

} // namespace

TEST_F(EscapedFailure, ANotificationIsAnsweredWithNothingAndACallWithTheFailureText)
{
    // The call text lacks its opening brace. Adding "{" makes a notification with no id, and
    // adding {"id":"5", makes a call with id 5.
    const QByteArray call = R"("jsonrpc":"2.0","method":"Escapes","params":{}})";
    const testsupport::RawResult notification = testsupport::postBody(srv.baseUrl(), kSystem, "{" + call, false);
    // A notification gets 204 and an empty body, even though its function failed.
    EXPECT_EQ(notification.httpStatus, 204) << notification.body.toStdString();
    EXPECT_TRUE(notification.body.isEmpty()) << notification.body.toStdString();

    const testsupport::RawResult withId = testsupport::postBody(srv.baseUrl(), kSystem, R"({"id":"5",)" + call, false);
    EXPECT_EQ(withId.httpStatus, 200);
    ASSERT_TRUE(withId.reply) << withId.transportError.toStdString();
    ASSERT_TRUE(withId.reply->isError());
    // The answer is a fixed message; nothing of the thrown value appears in it.
    EXPECT_EQ(withId.reply->error->text, u"服务器处理失败，请稍后再试。"_s);
    // The worker that met it serves the next call as usual.
    EXPECT_EQ(testsupport::postBody(srv.baseUrl(), kSystem, "{" + call, false).httpStatus, 204);
}
