// The poll thread's rules without a thread or a server: the interval rhythm, messages handed on once with the
// read marks per conversation, the notice flag, the daily update; and the chat connection's calls under its policy.

#include "chat/kqChat.Rpc.h"
#include "chat/kqChat.Thread.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;
using chat::AdjustInterval;
using chat::PollRound;

namespace {

// Own user id. Messages sent with this id are not handed on but are still covered by the read
// mark.
const QString kMe = u"11111111-2222-4333-8444-555555555555"_s;
const QString kOther = u"99999999-2222-4333-8444-555555555555"_s;
const QString kChatA = u"AAAAAAAA-0000-4000-8000-000000000001"_s;
const QString kChatB = u"BBBBBBBB-0000-4000-8000-000000000002"_s;

// One business call as the fake server received it, kept in order for marks() and count().
struct Sent {
    QString business;
    ParamText params;
};

// A fake server for the poll: each HWX_QryMsg answers the next scripted message list.
class FakePoll {
public:
    // Each row holds four values, and call() appends the same showname to each one when it builds
    // the reply.
    QList<QList<rpc::Value>> nextMessages;  // rows: DatarowID, SendManGUID, ChatCropGUID, Content
    bool nothingNew = false;
    QList<Sent> sent;
    QList<TMsgData> handed;
    QList<QString> reminders;
    // PollRound holds a reference to this flag. While it is true, notice and reminder queries stop
    // before sending anything.
    std::atomic<bool> pending{false};
    bool failAll = false;

    // Each call is recorded before it is answered. HWX_QryMsg gets four datasets: a head whose
    // result is 1 when nothingNew is set, the scripted messages, a topic row for chat A only, and
    // an empty fourth table. HWX_MsgHint answers reminders for DataAction 3 and an empty table for
    // 1. Any other business gets just Result true.
    PollRound::Call call()
    {
        return [this](const QString& business, const ParamText& params) {
            sent.append({business, params});
            if (failAll)
                return remote::BusinessReply{};
            rpc::Record r{{u"Result"_s, true}};
            if (business == u"HWX_QryMsg") {
                rpc::Table head = ScriptedTransport::table({u"result:i"_s}, {{rpc::Value(qint64(nothingNew ? 1 : 0))}});
                rpc::Table msgs = ScriptedTransport::table(
                    {u"DatarowID:i"_s, u"SendManGUID"_s, u"ChatCropGUID"_s, u"Content"_s, u"showname"_s}, {});
                for (const auto& row : nextMessages)
                    msgs.rows.append({row[0], row[1], row[2], row[3], rpc::Value(u"王五"_s)});
                // Only chat A has a topic row, which TwoChatsAreMarked relies on to show that chat
                // B gets none of A's topic.
                rpc::Table topics = ScriptedTransport::table({u"ChatCropGUID"_s, u"ChatGUID"_s, u"Lever:i"_s, u"Chattype:i"_s},
                                                             {{rpc::Value(kChatA), rpc::Value(u"T-A"_s), rpc::Value(2), rpc::Value(2)}});
                r.set(u"Dataset0"_s, head);
                r.set(u"Dataset1"_s, msgs);
                r.set(u"Dataset2"_s, topics);
                r.set(u"Dataset3"_s, rpc::Table{});
            } else if (business == u"HWX_MsgHint" && params.value(u"DataAction") == u"3") {
                r.set(u"Dataset0"_s, ScriptedTransport::table({u"Content"_s, u"OrderType"_s, u"GID"_s},
                                                              {{rpc::Value(u"采购单提醒"_s), rpc::Value(u"1"_s), rpc::Value(kChatA)}}));
            } else if (business == u"HWX_MsgHint" && params.value(u"DataAction") == u"1") {
                r.set(u"Dataset0"_s, rpc::Table{});
            }
            return remote::answered(true, r);
        };
    }
    // The round uses the scripted call and the two recording sinks, and starts on the given date.
    // ChatPoll.RoundsRespectTheInterval compares later dates with it to decide the daily update.
    PollRound make(QDate start = QDate(2026, 3, 7))
    {
        PollRound::Sinks sinks;
        sinks.message = [this](const TMsgData& m) { handed.append(m); };
        sinks.reminder = [this](const QString& t) { reminders.append(t); };
        return PollRound(call(), sinks, pending, start);
    }
    // Formats each HWX_SetDataRowState call as the first eight characters of the chat id, "@", and
    // the last row id, for example "AAAAAAAA@8".
    QStringList marks() const
    {
        QStringList out;
        for (const Sent& s : sent)
            if (s.business == u"HWX_SetDataRowState")
                out << s.params.value(u"ChatCropGUID").left(8) + u'@' + s.params.value(u"LastDatarowID");
        return out;
    }
    // An empty action counts every call of that business. A non-empty one counts only calls whose
    // DataAction matches.
    int count(const QString& business, const QString& action = {}) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) {
            return s.business == business && (action.isEmpty() || s.params.value(u"DataAction") == action);
        }));
    }
};


}  // namespace

// The cases show the rule: after success, -1000 is added (5 gives -995), and a value below 5
// returns to 5 (4 - 1000 and -995 + 1 both give 5). After failure, 1 is added, but 31 + 1 falls
// back to 30.
TEST(ChatPollInterval, AdjustAndTheThreeRhythms)
{
    struct Case {
        int v, d, expected;
    };
    for (const Case& c : {Case{4, -1000, 5}, Case{-995, 1, 5}, Case{31, 1, 30}, Case{5, -1000, -995}, Case{30, 1, 31},
                          Case{6, 1, 7}})
        EXPECT_EQ(AdjustInterval(c.v, c.d), c.expected) << c.v << " " << c.d;

    // Simulates rounds of three queries from an interval of 5. Each success adds -1000 and each
    // failure adds 1, and every value is collected.
    auto rhythm = [](std::array<bool, 3> ok, int rounds) {
        int v = 5;
        QList<int> seen;
        for (int r = 0; r < rounds; ++r)
            for (bool q : ok) {
                v = AdjustInterval(v, q ? -1000 : 1);
                seen << v;
            }
        return seen;
    };
    EXPECT_EQ(rhythm({true, true, true}, 1), (QList<int>{-995, 5, -995}));
    // Trace: 5 to -995 on success, then -995 + 1 to 5, then 6. The next round goes 6 - 1000 to
    // -994, then 5, then 6.
    EXPECT_EQ(rhythm({true, false, false}, 2), (QList<int>{-995, 5, 6, -994, 5, 6}));
    QList<int> allFail = rhythm({false, false, false}, 12);
    // Repeated failures climb one step at a time from 5, and at the top they alternate between 30
    // and 31.
    EXPECT_EQ(allFail.mid(allFail.size() - 4), (QList<int>{30, 31, 30, 31}));
}

// Row 8 comes from kMe, so only row 7 reaches the sink, yet the single mark for chat A reaches 8.
TEST(ChatPoll, OwnMessagesAreNotHandedOnButTheReadMarkCoversThem)
{
    FakePoll f;
    PollRound p = f.make();
    f.nextMessages = {{rpc::Value(qint64(7)), rpc::Value(kOther), rpc::Value(kChatA), rpc::Value(u"你好"_s)},
                      {rpc::Value(qint64(8)), rpc::Value(kMe), rpc::Value(kChatA), rpc::Value(u"我自己"_s)}};
    ASSERT_TRUE(p.QueryMessages(kMe, u"C"_s));
    ASSERT_EQ(f.handed.size(), 1);
    EXPECT_EQ(f.handed[0].Content, u"你好");
    EXPECT_EQ(f.handed[0].SenderName, u"王五");
    EXPECT_EQ(f.handed[0].ChatData.ChatID, u"T-A");
    // The receiver list of a handed message is the polling user alone.
    EXPECT_EQ(f.handed[0].ChatData.DestUserIDs, QStringList{kMe});
    EXPECT_EQ(f.marks(), QStringList{u"AAAAAAAA@8"_s});
}

// The expected marks are A at 4 and B at 5. Chat B's handed message has an empty ChatID, because
// the topic found for chat A must not carry over to a chat with no topic row.
TEST(ChatPoll, TwoChatsAreMarkedEachUpToItsPartAndAMessageWithoutTopicKeepsNothingOfTheLast)
{
    FakePoll f;
    PollRound p = f.make();
    f.nextMessages = {{rpc::Value(qint64(3)), rpc::Value(kOther), rpc::Value(kChatA), rpc::Value(u"a"_s)},
                      {rpc::Value(qint64(4)), rpc::Value(kOther), rpc::Value(kChatB), rpc::Value(u"b"_s)},
                      {rpc::Value(qint64(5)), rpc::Value(kOther), rpc::Value(kChatB), rpc::Value(u"c"_s)}};
    ASSERT_TRUE(p.QueryMessages(kMe, u"C"_s));
    EXPECT_EQ(f.marks(), (QStringList{u"AAAAAAAA@4"_s, u"BBBBBBBB@5"_s}));
    ASSERT_EQ(f.handed.size(), 3);
    EXPECT_EQ(f.handed[1].ChatData.ChatID, u"") << "chat B has no topic row: nothing of chat A's topic carries over";
}

// A repeated id is handed on once. The seen set keeps 1000 ids, so after ids 2 to 1001 id 1 has
// been dropped and is shown again. A reply saying nothing is new still counts as success and sends
// no mark.
TEST(ChatPoll, DuplicatesAreShownOnceUntilEvictedAndNothingNewSendsNoMark)
{
    FakePoll f;
    PollRound p = f.make();
    f.nextMessages = {{rpc::Value(qint64(1)), rpc::Value(kOther), rpc::Value(kChatA), rpc::Value(u"x"_s)}};
    p.QueryMessages(kMe, u"C"_s);
    p.QueryMessages(kMe, u"C"_s);
    EXPECT_EQ(f.handed.size(), 1);
    // Ids 2 to 1001 are exactly 1000 new ids. With id 1 still kept, the set would hold 1001, so a
    // size of 1000 proves the oldest was evicted.
    for (qint64 id = 2; id <= 1001; ++id) {
        f.nextMessages = {{rpc::Value(id), rpc::Value(kOther), rpc::Value(kChatA), rpc::Value(u"y"_s)}};
        p.QueryMessages(kMe, u"C"_s);
    }
    EXPECT_EQ(p.seen().size(), 1000u);
    f.nextMessages = {{rpc::Value(qint64(1)), rpc::Value(kOther), rpc::Value(kChatA), rpc::Value(u"x"_s)}};
    f.handed.clear();
    p.QueryMessages(kMe, u"C"_s);
    EXPECT_EQ(f.handed.size(), 1) << "after 1,000 newer ids the oldest is shown again";

    f.sent.clear();
    f.nothingNew = true;
    EXPECT_TRUE(p.QueryMessages(kMe, u"C"_s));
    EXPECT_TRUE(f.marks().isEmpty());
}

// While pending, neither query sends an HWX_MsgHint. Once it is cleared, the reminder reaches the
// sink as content and OrderType joined by "||", and is marked read with DataAction 2 and its id in
// single quotes.
TEST(ChatPoll, PendingNoticesStopNoticeAndReminderQueriesAndRemindersAreMarkedRead)
{
    FakePoll f;
    PollRound p = f.make();
    f.pending = true;
    EXPECT_FALSE(p.QueryNotices(kMe));
    EXPECT_FALSE(p.QueryOrderReminders(kMe));
    EXPECT_EQ(f.count(u"HWX_MsgHint"_s), 0);
    f.pending = false;
    ASSERT_TRUE(p.QueryOrderReminders(kMe));
    EXPECT_EQ(f.reminders, QStringList{u"采购单提醒||1"_s});
    ASSERT_EQ(f.count(u"HWX_MsgHint"_s, u"2"_s), 1);
    EXPECT_EQ(f.sent.last().params.value(u"datarowid"), u"'"_s + kChatA + u"'"_s);
}

// A round runs only after more than 5 whole seconds. A new date after a successful round brings
// one UpdateBuli, and later rounds on that date bring no more.
TEST(ChatPoll, RoundsRespectTheIntervalAndTheDailyUpdateComesOnceAfterMidnight)
{
    FakePoll f;
    PollRound p = f.make(QDate(2026, 3, 7));
    EXPECT_FALSE(p.run(5, QDate(2026, 3, 7), kMe, u"C"_s)) << "5 whole seconds are not more than 5";
    EXPECT_TRUE(p.run(6, QDate(2026, 3, 7), kMe, u"C"_s));
    EXPECT_EQ(f.count(u"UpdateBuli"_s), 0);
    EXPECT_TRUE(p.run(0, QDate(2026, 3, 8), kMe, u"C"_s)) << "after a successful round the next polls at once";
    EXPECT_EQ(f.count(u"UpdateBuli"_s), 1);
    p.run(10, QDate(2026, 3, 8), kMe, u"C"_s);
    EXPECT_EQ(f.count(u"UpdateBuli"_s), 1);
    // The last call of a round is an HWX_MsgHint query.
    EXPECT_EQ(f.sent[f.sent.size() - 1].business, u"HWX_MsgHint");
}

// ---- The connection: its calls under the chat's policy ---------------------------------------------------------

class ChatRpcTest : public ::testing::Test {
protected:
    // Logs the scripted client in, then builds the chat connection on its own scripted transport.
    // The probe's reachability follows the fixture flag, and the policy counts reconnects and
    // session ends.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        auto transport = std::make_unique<ScriptedTransport>();
        // ChatRpc takes ownership of the transport. This raw pointer stays valid as long as rpc
        // lives, and the tests use it to script replies and read what was sent.
        net = transport.get();
        auto probe = std::make_unique<testsupport::ScriptedProbe>();
        probe->reachable = [this] { return reachable; };
        chat::ChatCallPolicy policy;
        policy.reconnect = [this] {
            ++reconnects;
            // Marking the session logged in again is what lets the retry after E0001 be sent.
            client.remote->setUserLogin(true);
        };
        policy.sessionEnd = [this](remote::SessionEnd) { ++offline; };
        rpc = std::make_unique<chat::ChatRpc>(*client.remote, std::move(transport), std::move(probe), policy);
    }
    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    std::unique_ptr<chat::ChatRpc> rpc;
    int reconnects = 0;
    int offline = 0;
    bool reachable = true;
};

// The login goes out as a single call with exactly these parameters in this order, and without a
// session key.
TEST_F(ChatRpcTest, LoginIsABindingLoginSentOnce)
{
    rpc::Value reply;
    ASSERT_TRUE(rpc->Login(u"3100000001"_s, u"lihua"_s, u"pw"_s, reply));
    ASSERT_EQ(net->sent.size(), 1);
    const rpc::Record& p = net->sent[0].params;
    EXPECT_EQ(p.names(), (QStringList{u"binding"_s, u"corp"_s, u"user"_s, u"pass"_s, u"appkey"_s, u"code"_s}));
    EXPECT_EQ(p.text(u"binding"), u"1");
    EXPECT_EQ(p.text(u"code"), u"KH");
    EXPECT_FALSE(p.contains(u"SessionKey"));
}

TEST_F(ChatRpcTest, SessionAnswersDecideRetries)
{
    ParamText params;
    params.add(u"MyUserGUID"_s, kMe);
    // E0001: the session is marked logged out, one reconnect, then the retry that succeeds.
    int calls = 0;
    net->on(u"HWX_QryMsg"_s, -1, [&](const remote::RpcCall&) {
        return ++calls == 1 ? ScriptedTransport::errorText(u"E0001"_s) : ScriptedTransport::ok();
    });
    EXPECT_TRUE(rpc->business(u"HWX_QryMsg"_s, params).ok());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reconnects, 1);
    // The retry carries the client's session key as it stands after the reconnect.
    EXPECT_EQ(net->sent.last().params.text(u"SessionKey"), client.remote->SessionKey());

    // Always E0001: three attempts in all.
    calls = 0;
    net->on(u"HWX_QryMsg"_s, -1, [&](const remote::RpcCall&) {
        ++calls;
        return ScriptedTransport::errorText(u"E0001"_s);
    });
    EXPECT_FALSE(rpc->business(u"HWX_QryMsg"_s, params).ok());
    EXPECT_EQ(calls, 3);

    // E9999: the forced-offline notice, no retry.
    calls = 0;
    net->on(u"HWX_QryMsg"_s, -1, [&](const remote::RpcCall&) {
        ++calls;
        return ScriptedTransport::errorText(u"E9999"_s);
    });
    EXPECT_FALSE(rpc->business(u"HWX_QryMsg"_s, params).ok());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(offline, 1);

    // Not logged in: nothing is sent.
    const int before = int(net->sent.size());
    EXPECT_FALSE(rpc->business(u"HWX_QryMsg"_s, params).ok());
    EXPECT_EQ(net->sent.size(), before);
}

// 5242880 bytes (5 x 1024 x 1024) are accepted. One byte more, a missing file or a blank kind are
// refused as BadArguments before sending, so only one Upload is ever recorded.
TEST_F(ChatRpcTest, UploadOf5MiBIsSentAndOneByteMoreIsRefused)
{
    QTemporaryDir dir;
    // Writes a file of exactly the given size, named after that size, so the sent FileName can be
    // checked.
    auto fileOf = [&](qint64 size) {
        const QString path = dir.filePath(QString::number(size) + u".bin"_s);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        return path;
    };
    EXPECT_TRUE(rpc->upload(chat::kFgChatPicture, u"BMP"_s, fileOf(5242880), u"BMP"_s).ok());
    ASSERT_EQ(net->sentOf(u"Upload"_s).size(), 1);
    EXPECT_EQ(net->sentOf(u"Upload"_s)[0].params.text(u"FileName"), u"5242880.bin");
    auto refusal = [&](const QString& kind, const QString& path) {
        const remote::BusinessReply r = rpc->upload(kind, u"BMP"_s, path, u"BMP"_s);
        return r.status == remote::BusinessReply::Status::BadArguments ? r.detail : QString();
    };
    EXPECT_EQ(refusal(chat::kFgChatPicture, fileOf(5242881)), u"上传文件不能大于5M");
    EXPECT_EQ(refusal(chat::kFgChatPicture, dir.filePath(u"missing.bin"_s)), u"找不到准备上传的文件！");
    EXPECT_EQ(refusal(u" "_s, fileOf(10)), u"输入参数不能为空！");
    EXPECT_EQ(net->sentOf(u"Upload"_s).size(), 1);
}

// Every refusal here comes with its text, a null value and BadArguments status, and nothing
// reaches the transport. Calls that are actually sent keep the E0001 retry rule.
TEST_F(ChatRpcTest, ChecksAnswerTheirTextWithoutSendingAndAnswersKeepTheRetryRule)
{
    QTemporaryDir dir;
    const QString large = dir.filePath(u"large.bin"_s);
    {
        QFile f(large);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(5242881, 'x'));
    }
    struct Case {
        const char* name;
        std::function<remote::BusinessReply()> call;
        QString text;
    };
    const Case cases[] = {
        {"blank_business", [&] { return rpc->business(u" "_s, ParamText()); }, u"业务逻辑名称不能为空！"_s},
        {"blank_kind", [&] { return rpc->upload(u" "_s, u"BMP"_s, large, u"BMP"_s); }, u"输入参数不能为空！"_s},
        {"missing_file",
         [&] { return rpc->upload(chat::kFgChatPicture, u"BMP"_s, dir.filePath(u"missing.bin"_s), u"BMP"_s); },
         u"找不到准备上传的文件！"_s},
        {"too_large", [&] { return rpc->upload(chat::kFgChatPicture, u"BMP"_s, large, u"BMP"_s); }, u"上传文件不能大于5M"_s},
        {"blank_file_id", [&] { return rpc->download(u"  "_s); }, u"输入参数不能为空！"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const remote::BusinessReply r = c.call();
        EXPECT_EQ(r.status, remote::BusinessReply::Status::BadArguments);
        EXPECT_EQ(r.detail, c.text);
        EXPECT_TRUE(r.value.isNull());
    }
    EXPECT_TRUE(net->sent.isEmpty());

    // A call that was sent keeps chat's rule: E0001, one reconnect, the retry that is accepted.
    int calls = 0;
    net->on(u"HWX_QryMsg"_s, -1, [&](const remote::RpcCall&) {
        return ++calls == 1 ? ScriptedTransport::errorText(u"E0001"_s) : ScriptedTransport::ok();
    });
    const remote::BusinessReply accepted = rpc->business(u"HWX_QryMsg"_s, ParamText());
    EXPECT_TRUE(accepted.ok());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reconnects, 1);
    // An error answer on every attempt reads as one.
    net->on(u"HWX_QryMsg"_s, -1, ScriptedTransport::errorText(u"boom"_s));
    const remote::BusinessReply failed = rpc->business(u"HWX_QryMsg"_s, ParamText());
    EXPECT_EQ(failed.status, remote::BusinessReply::Status::ErrorAnswer);
    EXPECT_EQ(failed.detail, u"boom");
}

// ---- Stopping --------------------------------------------------------------------------------------------------

namespace {

// A client whose server accepts connections and never answers.
class SilentServerClient : public testsupport::ClientBase {
public:
    // The settings point at the silent server's port. Login goes through the scripted transport,
    // so it succeeds without any answer from the server.
    explicit SilentServerClient(quint16 port)
    {
        remote::RemoteSettings settings;
        settings.port = port;
        auto transport = std::make_unique<ScriptedTransport>();
        ScriptedTransport* login = transport.get();
        makeModules(std::move(transport), std::make_unique<testsupport::ScriptedProbe>(), settings);
        loggedIn = remote->UserLoginOperate(u"8800000001"_s, u"keepr"_s, u"secret-1"_s);
        (void)login;
    }
    bool loggedIn = false;
};

}  // namespace

TEST(ChatThreadsStop, AHangingCallIsAbortedAndBothThreadsEndWithinTheBound)
{
    QTcpServer silent;  // takes the request and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    SilentServerClient client(silent.serverPort());
    ASSERT_TRUE(client.loggedIn);

    chat::ChatThreads threads(*client.remote);
    // The poll thread starts at 0 ms and finds six seconds gone at its next look: more than the five whole seconds
    // of the interval, so the first poll goes out; then it hangs on the silent server.
    threads.poll()->setClock([looks = 0]() mutable { return looks++ == 0 ? qint64(0) : qint64(6000); });
    threads.start();
    QTcpSocket* peer = nullptr;
    // Accepts the poll's connection and waits until request bytes arrive, so stop() is called
    // while the call is in flight.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!peer && silent.hasPendingConnections())
                peer = silent.nextPendingConnection();
            return peer && peer->bytesAvailable() > 0;
        },
        testsupport::scaledMs(10000)));
    ASSERT_TRUE(threads.running());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(threads.stop());
    // The call is in flight and the server never answers, so finishing inside the bound shows that
    // stop() aborted the call.
    EXPECT_LT(clock.elapsed(), testsupport::scaledMs(2000)) << "the call in flight was aborted, not waited out";
    EXPECT_FALSE(threads.running());
    // Stopping an aborted call shows the user no message.
    EXPECT_TRUE(client.ui.messages.isEmpty());
}

// The program's exit: the poll thread sleeps with its wake armed when it is told to stop. Its timer is stopped in the
// thread itself, so freeing the worker afterwards stops no timer from another thread (the test programs fail on
// Qt's warning of that).
TEST(ChatThreadsStop, AnIdleThreadLeavesNoTimerToBeStoppedFromAnotherThread)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    SilentServerClient client(silent.serverPort());
    ASSERT_TRUE(client.loggedIn);

    // Atomic because the poll thread increments it inside its clock while the test thread reads
    // it.
    std::atomic<int> looks{0};
    {
        // The inner scope destroys ChatThreads inside the test, right after stop(). That is when a
        // timer left armed would be stopped from the wrong thread.
        chat::ChatThreads threads(*client.remote);
        // Never due: the thread looks at the clock as it begins and as it arms its wake, and then sleeps.
        threads.poll()->setClock([&looks] {
            looks.fetch_add(1);
            return qint64(0);
        });
        threads.start();
        // The second look comes as the thread arms its wake, so stop() reaches it while it is
        // asleep rather than during start-up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return looks.load() >= 2; }, testsupport::scaledMs(10000)))
            << "the poll thread never armed its wake";
        EXPECT_TRUE(threads.stop());
        EXPECT_FALSE(threads.running());
    }
}
