// The client's session layer against the real platform server on a loopback port: login, queries, change logs
// applied on the server, and every way a call can go wrong (expired and displaced sessions, dropped connections,
// the server going away and coming back, answers that come too late).

#include "FakeRemote.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "platform/core/RpcTable.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

using namespace remotetest;
using namespace Qt::StringLiterals;

namespace {

const QString kForcedOffline =
    u"您的帐号在另一地点登录，您被迫下线。\r\r如果这不是您本人的操作，那么您的密码很可能已经泄露。\r建议您联系管理员修改密码。"_s;

// A parts table of the test's own that UpdateData may change, and a business that lists the caller's rows.
void registerTestArea(server::Registry& r)
{
    r.addTable({u"E2EParts"_s,
                {{u"DocEntry"_s, FieldType::Guid, 36},
                 {u"CorpGUID"_s, FieldType::Guid, 36},
                 {u"PartName"_s, FieldType::String, 100},
                 {u"Quantity"_s, FieldType::Integer, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {}});
    r.allowUpdate(u"E2EParts"_s, u"DocEntry"_s, {u"PartName"_s, u"Quantity"_s});
    r.addBusiness(u"E2EListParts"_s, 1, [](server::CallContext& c) {
        QSqlQuery q = server::exec(c.db,
                                   u"SELECT DocEntry, PartName, Quantity FROM E2EParts WHERE CorpGUID = ? "
                                   u"ORDER BY Quantity"_s,
                                   {c.session.corpGuid});
        return server::okReply({server::tableFromQuery(q, c.registry, u"E2EParts")});
    });
}

// The real transport, with a hook that sees every answer (to script the server from the outside).
class ObservedTransport : public remote::IRpcTransport {
public:
    explicit ObservedTransport(remote::RemoteSettings s)
        : http(std::move(s))
    {
    }
    remote::RpcOutcome execute(const remote::RpcCall& call) override
    {
        remote::RpcOutcome out = http.execute(call);
        if (after)
            after(call, out);
        return out;
    }
    remote::HttpRpcTransport http;
    std::function<void(const remote::RpcCall&, const remote::RpcOutcome&)> after;
};

// The real TCP probe; a test may look in before it runs.
class ObservedProbe : public remote::IConnectivityProbe {
public:
    ObservedProbe(const QString& host, quint16 port)
        : tcp(host, port, 1000)
    {
    }
    bool isReachable() override
    {
        if (before)
            before();
        return tcp.isReachable();
    }
    remote::TcpConnectivityProbe tcp;
    std::function<void()> before;
};

class EndToEnd : public ::testing::Test {
public:  // the scripted cases reach into the fixture
    void SetUp() override
    {
        ResetTerminateRequest();
        srv.options().registerAreas = &registerTestArea;
        ASSERT_TRUE(srv.start());
        account = srv.addAccount(kCorp, kUser, kPassword);
        remote::RemoteSettings settings;
        settings.host = srv.host();
        settings.port = quint16(srv.port());
        auto transport = std::make_unique<ObservedTransport>(settings);
        transport->http.setTimeoutMs(15000);
        auto probe = std::make_unique<ObservedProbe>(settings.host, settings.port);
        net = transport.get();
        probe_ = probe.get();
        context.setChat(&chat);
        context.setServices(ui);
        remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport), std::move(probe), settings);
    }
    void TearDown() override { ResetTerminateRequest(); }

    void login()
    {
        ASSERT_TRUE(remote->UserLoginOperate(kCorp, kUser, kPassword)) << ui.texts().join(u'|').toStdString();
        srv.faults().clearCalls();
        ui.clear();
    }
    bool listParts(rpc::Value& reply)
    {
        ParamText p;
        p.add(u"DataAction"_s, 1).setResultDataset(true);
        return remote->GetData(u"BusinessName;Params"_s, {u"E2EListParts"_s, p.text()}, reply);
    }
    QStringList keysSent(const QString& method)
    {
        QStringList out;
        for (const auto& c : srv.faults().calls())
            if (c.method == method)
                out << c.params.text(u"SessionKey");
        return out;
    }
    void seedPart(const QString& name, int quantity, const QString& corpGuid = {})
    {
        srv.exec(u"INSERT INTO E2EParts (DocEntry, CorpGUID, PartName, Quantity) VALUES (?, ?, ?, ?)"_s,
                 {server::newGuid(), corpGuid.isEmpty() ? account.corpGuid : corpGuid, name, quantity});
    }

    testsupport::ServerFixture srv;
    testsupport::ServerFixture::Account account;
    testsupport::FakeUiServices ui;
    FakeChat chat;
    AppContext context;
    ObservedTransport* net = nullptr;
    ObservedProbe* probe_ = nullptr;
    std::unique_ptr<TdmRemoteAccess> remote;
};

TEST_F(EndToEnd, LoginThenQueryReadsTheCompanysRows)
{
    seedPart(u"刹车片"_s, 2);
    seedPart(u"机油滤清器"_s, 4);
    const auto other = srv.addAccount(u"8800000002"_s, u"keepr"_s, u"other-pw"_s);
    seedPart(u"别家的零件"_s, 9, other.corpGuid);

    login();
    const auto s = remote->session();
    EXPECT_EQ(s.CorpGUID, account.corpGuid);
    EXPECT_EQ(s.UserGUID, account.userGuid);
    EXPECT_FALSE(s.SessionKey.isEmpty());
    EXPECT_FALSE(s.CorpName.isEmpty());

    rpc::Value reply;
    ASSERT_TRUE(listParts(reply));
    ASSERT_EQ(reply.record().integer(u"ResultCount"), 1);
    MemTable parts;
    rpc::tableToMemTable(reply.record().value(u"Dataset0").table(), parts);
    ASSERT_EQ(parts.recordCount(), 2);
    parts.first();
    EXPECT_EQ(parts.fieldByName(u"PartName").asString(), u"刹车片"_s);
    parts.last();
    EXPECT_EQ(parts.fieldByName(u"Quantity").asInteger(), 4);
}

TEST_F(EndToEnd, RefusedLoginShowsTheServersMessage)
{
    EXPECT_FALSE(remote->UserLoginOperate(kCorp, kUser, u"wrong"_s));
    EXPECT_EQ(ui.texts(), QStringList{u"企业账号、用户名或密码不正确，请重新输入。"_s});
    EXPECT_FALSE(remote->UserLogin());
}

TEST_F(EndToEnd, ProgramSettingsPointTheClientAtTheServer)
{
    qputenv("ORVANE_SERVER_HOST", "127.0.0.1");
    qputenv("ORVANE_SERVER_PORT", QByteArray::number(srv.port()));
    TdmRemoteAccess fromSettings(context);
    qunsetenv("ORVANE_SERVER_HOST");
    qunsetenv("ORVANE_SERVER_PORT");
    EXPECT_TRUE(fromSettings.UserLoginOperate(kCorp, kUser, kPassword));
    EXPECT_EQ(fromSettings.CorpGUID(), account.corpGuid);
}

TEST_F(EndToEnd, ChangeLogOfATableIsAppliedOnTheServer)
{
    login();
    MemTable parts;
    parts.addField(u"DocEntry"_s, FieldType::Guid, 36);
    parts.addField(u"PartName"_s, FieldType::String, 100);
    parts.addField(u"Quantity"_s, FieldType::Integer);
    parts.createTable();
    parts.setChangeRecording(true);
    const QString a = server::newGuid(), b = server::newGuid();
    parts.appendRecord({a, u"刹车片"_s, 2});
    parts.appendRecord({b, u"火花塞"_s, 4});

    rpc::Value reply;
    ASSERT_TRUE(remote->UpdateData(u"E2EParts"_s, u"DocEntry"_s, QList<MemTable*>{&parts}, reply))
        << reply.record().text(u"Message").toStdString();
    EXPECT_FALSE(parts.hasChanges());
    EXPECT_EQ(srv.count(u"E2EParts"_s, u"CorpGUID = ?"_s, {account.corpGuid}), 2);

    // Edit one, delete the other.
    ASSERT_TRUE(parts.locate(u"DocEntry", a));
    parts.setValue(u"Quantity", 6);
    parts.post();
    ASSERT_TRUE(parts.locate(u"DocEntry", b));
    parts.deleteRecord();
    ASSERT_TRUE(remote->UpdateData(u"E2EParts"_s, u"DocEntry"_s, QList<MemTable*>{&parts}, reply));
    EXPECT_EQ(srv.count(u"E2EParts"_s), 1);
    EXPECT_EQ(srv.scalar(u"SELECT Quantity FROM E2EParts WHERE DocEntry = ?"_s, {a}).toInt(), 6);
}

TEST_F(EndToEnd, RefusedChangeLogStaysPending)
{
    login();
    MemTable t;
    t.addField(u"DocEntry"_s, FieldType::Guid, 36);
    t.addField(u"Secret"_s, FieldType::String, 20);
    t.createTable();
    t.setChangeRecording(true);
    t.appendRecord({server::newGuid(), u"x"_s});
    rpc::Value reply;
    // Not a table the client may change.
    EXPECT_FALSE(remote->UpdateData(u"Users"_s, u"UserGUID"_s, QList<MemTable*>{&t}, reply));
    EXPECT_TRUE(t.hasChanges());
    EXPECT_FALSE(reply.record().text(u"Message").isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// ---- The edge cases of the session layer, against the real server ---------------------------------------------

struct E2ECase {
    const char* name;
    bool loggedIn;
    std::function<void(EndToEnd&)> arrange;  // scripts the server
    int sends;                               // business calls the server received
    bool result;
    int logins;                              // "Login" calls the server received during the call
    QStringList texts;
    bool terminates;
};

void PrintTo(const E2ECase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionCases : public EndToEnd, public ::testing::WithParamInterface<E2ECase> {};

struct Arrange {
    static void expireOnce(EndToEnd& t) { t.srv.sessions().expire(t.remote->SessionKey()); }
    // Every session the client gets runs out before its next call.
    static void expireAlways(EndToEnd& t)
    {
        expireOnce(t);
        t.net->after = [&t](const remote::RpcCall& call, const remote::RpcOutcome& out) {
            if (call.method == u"Login" && out.isReply() && out.reply.isRecord())
                t.srv.sessions().expire(out.reply.record().text(u"SessionKey"));
        };
    }
    static void displace(EndToEnd& t) { ASSERT_FALSE(t.srv.login(t.account).isEmpty()); }
    static void dropOnce(EndToEnd& t) { t.srv.faults().dropNextConnections(1); }
    static void dropAll(EndToEnd& t) { t.srv.faults().dropNextConnections(1000); }
    static void otherError(EndToEnd& t) { t.srv.faults().failNextCalls(1, u"数据库忙，请稍后再试。"_s); }
};

TEST_P(SessionCases, RunAsScripted)
{
    const E2ECase& c = GetParam();
    if (c.loggedIn)
        login();
    if (c.arrange)
        c.arrange(*this);
    srv.faults().clearCalls();
    ui.dialogHandler = [](QDialog* d) {
        // The login after a session taken over is left without logging in (the login itself: SessionEndEndToEnd).
        if (d->objectName() != u"FrmSessionRelogin")
            ADD_FAILURE() << "no reconnect dialog expected while the server is up";
        return int(QDialog::Rejected);
    };

    rpc::Value reply;
    EXPECT_EQ(listParts(reply), c.result);
    EXPECT_EQ(srv.faults().callCount(u"GetData"_s), c.sends);
    EXPECT_EQ(srv.faults().callCount(u"Login"_s), c.logins);
    EXPECT_EQ(ui.texts(), c.texts);
    EXPECT_EQ(TerminateRequested(), c.terminates);
}

INSTANTIATE_TEST_SUITE_P(
    RealServer, SessionCases,
    ::testing::Values(E2ECase{"NotLoggedInSendsNothing", false, nullptr, 0, false, 0, {}, false},
                      E2ECase{"ExpiredSessionSilentRelogin", true, &Arrange::expireOnce, 2, true, 1, {}, false},
                      E2ECase{"ExpiredThreeTimesGivesUp", true, &Arrange::expireAlways, 3, false, 3, {}, false},
                      E2ECase{"DisplacedByAnotherLogin", true, &Arrange::displace, 1, false, 0, {kForcedOffline}, false},
                      // One dropped answer is posted again by the transport itself.
                      E2ECase{"DroppedOnceIsPostedAgain", true, &Arrange::dropOnce, 2, true, 0, {}, false},
                      // 3 attempts of 3 posts each, all dropped; the server stays reachable, so no dialog.
                      E2ECase{"DroppedEveryTimeWhileReachable", true, &Arrange::dropAll, 9, false, 0, {}, false},
                      E2ECase{"OtherErrorTextIsSilent", true, &Arrange::otherError, 1, false, 0, {}, false}),
    [](const ::testing::TestParamInfo<E2ECase>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, ExpiredSessionIsResentWithTheNewKey)
{
    login();
    const QString oldKey = remote->SessionKey();
    srv.sessions().expire(oldKey);
    rpc::Value reply;
    ASSERT_TRUE(listParts(reply));
    const QStringList keys = keysSent(u"GetData"_s);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0], oldKey);
    EXPECT_EQ(keys[1], remote->SessionKey());
    EXPECT_NE(keys[1], oldKey);
    EXPECT_TRUE(chat.calls.contains(u"ChatThreadRelogin"_s));
}

TEST_F(EndToEnd, ServerDownShowsTheDialogUntilItIsBack)
{
    login();
    rpc::Value reply;
    QStringList shownWhileDown;
    bool stillOpenAfterFailure = false;
    ui.dialogHandler = [&](QDialog* d) {
        QTimer::singleShot(0, d, [&, d] {
            auto* relogin = d->findChild<QPushButton*>(u"btnRelogin"_s);
            relogin->click();  // the server is still down
            shownWhileDown = ui.texts();
            stillOpenAfterFailure = d->isVisible();
            ASSERT_TRUE(srv.start());
            relogin->click();
        });
        return d->exec();
    };
    srv.stop();
    const bool result = listParts(reply);

    EXPECT_TRUE(result);
    EXPECT_EQ(ui.dialogsRun, QStringList{u"FrmReconnect"_s});
    EXPECT_EQ(shownWhileDown, QStringList{u"连接澄岚商联网平台服务失败，请检查网络并再次尝试。"_s});
    EXPECT_TRUE(stillOpenAfterFailure);
    EXPECT_TRUE(remote->UserLogin());
    // The interrupted call reached the restarted server with the new session.
    const QStringList keys = keysSent(u"GetData"_s);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0], remote->SessionKey());
    // The chat threads were held while the dialog was open and logged in again.
    EXPECT_EQ(chat.calls.first(), u"Suspend"_s);
    EXPECT_TRUE(chat.calls.contains(u"ThreadLogin:8800000001/keepr"_s));
    EXPECT_EQ(chat.calls.last(), u"Resume"_s);
}

TEST_F(EndToEnd, TwoFailuresTogetherShowOneDialog)
{
    login();
    QThread* poll = nullptr;
    ui.dialogHandler = [&](QDialog* d) {
        // The chat's poll thread lost the server too and asks for the dialog from its own thread.
        poll = QThread::create([&] {
            remote->setUserLogin(false);
            remote->Reconnect();
        });
        poll->start();
        auto* timer = new QTimer(d);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, d, [&, d, timer] {
            if (remote->reconnectWaiters() < 1)
                return;
            timer->stop();
            ASSERT_TRUE(srv.start());
            d->findChild<QPushButton*>(u"btnRelogin"_s)->click();
        });
        timer->start();
        return d->exec();
    };
    srv.stop();
    rpc::Value reply;
    EXPECT_TRUE(listParts(reply));
    ASSERT_NE(poll, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return poll->isFinished(); }));
    delete poll;
    EXPECT_EQ(ui.dialogsRun.size(), 1);
}

TEST_F(EndToEnd, SameWriteSentTwiceIsAppliedOnce)
{
    login();
    // The first answer comes too late: the client gives up on it and sends the write again; the server answers
    // the second send from the record of the first.
    // The limit scales with the build: under the sanitizers the resend itself may take longer than 400 ms.
    const int limitMs = testsupport::scaledMs(400);
    net->http.setTimeoutMs(limitMs);
    srv.faults().setDelayMs(limitMs + 800);
    probe_->before = [&] { srv.faults().setDelayMs(0); };

    MemTable parts;
    parts.addField(u"DocEntry"_s, FieldType::Guid, 36);
    parts.addField(u"PartName"_s, FieldType::String, 100);
    parts.addField(u"Quantity"_s, FieldType::Integer);
    parts.createTable();
    parts.setChangeRecording(true);
    parts.appendRecord({server::newGuid(), u"刹车片"_s, 2});

    rpc::Value reply;
    EXPECT_TRUE(remote->UpdateData(u"E2EParts"_s, u"DocEntry"_s, QList<MemTable*>{&parts}, reply))
        << reply.record().text(u"Message").toStdString();
    const auto calls = srv.faults().calls();
    QList<rpc::Value> ids;
    for (const auto& c : calls)
        if (c.method == u"UpdateData")
            ids << c.id;
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(srv.count(u"E2EParts"_s), 1);
    EXPECT_FALSE(parts.hasChanges());
    EXPECT_TRUE(ui.dialogsRun.isEmpty());
}

TEST_F(EndToEnd, WriteWhoseAnswerIsLostIsAppliedOnce)
{
    login();
    // 1 lost answer: the transport posts again. 3 lost answers: the transport gives up and the next attempt of the
    // call goes out. Every send carries the same request id, and the server applies the insert once.
    for (const int lost : {1, 3}) {
        srv.faults().clearCalls();
        srv.faults().dropNextAnswers(lost);
        MemTable parts;
        parts.addField(u"DocEntry"_s, FieldType::Guid, 36);
        parts.addField(u"PartName"_s, FieldType::String, 100);
        parts.addField(u"Quantity"_s, FieldType::Integer);
        parts.createTable();
        parts.setChangeRecording(true);
        const QString key = server::newGuid();
        parts.appendRecord({key, u"机油"_s, lost});

        rpc::Value reply;
        EXPECT_TRUE(remote->UpdateData(u"E2EParts"_s, u"DocEntry"_s, QList<MemTable*>{&parts}, reply))
            << lost << " " << reply.record().text(u"Message").toStdString();
        QList<rpc::Value> ids;
        for (const auto& c : srv.faults().calls())
            if (c.method == u"UpdateData")
                ids << c.id;
        EXPECT_EQ(ids.size(), lost + 1);
        for (const auto& id : ids)
            EXPECT_EQ(id, ids.first());
        EXPECT_EQ(srv.count(u"E2EParts"_s, u"DocEntry = ?"_s, {key}), 1);
        EXPECT_FALSE(parts.hasChanges());
    }
    EXPECT_TRUE(ui.dialogsRun.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

}  // namespace
