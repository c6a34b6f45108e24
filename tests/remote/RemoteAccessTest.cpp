// The executor and attempt loop of calls made after login, driven by a scripted server.

#include "FakeRemote.h"
#include "remote/kqPublic.Remote.Reconnect.h"
#include "tests/support/DialogDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

using namespace remotetest;

namespace {

// The notice expected for a displaced session; each "\r" starts a new line and "\r\r" leaves a
// blank one.
const QString kAccessForcedOffline = QStringLiteral(
    "您的帐号在另一地点登录，您被迫下线。\r\r如果这不是您本人的操作，那么您的密码很可能已经泄露。\r建议您联系管理员修改密码。");

// How the scripted server answers one send of the business call: success, one of three error
// codes, any other error text, a dropped connection, or a reply that cannot be used.
enum class Answer { Ok, E0001, E9999, E0002, OtherText, Dropped, Unusable };

// One row of the table below. The scripted answers come first, then the expected number of
// business sends, the result of the call, the number of dialogs run, the texts shown, and whether
// termination was requested.
struct ExecCase {
    const char* name;
    bool loggedIn;
    QList<Answer> answers;  // one per send of the business call; Ok after the end
    bool reachable;         // what the connection probe says after a dropped call
    // When set, the first Login after the session expires is refused with a message; later Logins
    // get the default acceptance.
    bool silentReloginRefused;
    int sends;
    bool result;
    int dialogs;
    QStringList texts;
    bool terminates;
};

// gtest prints only the row's name when a case fails.
void PrintTo(const ExecCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExecuteCallCases : public RemoteFixture, public ::testing::WithParamInterface<ExecCase> {};

TEST_P(ExecuteCallCases, SendsShowsAndAnswersAsScripted)
{
    const ExecCase& c = GetParam();
    if (c.loggedIn)
        login();
    // The probe is read by reference, so each row's value holds for every probe during the call.
    connectivity->reachable = [&] { return c.reachable; };
    int businessSends = 0;
    // A local copy, so the refusal is used once and a later Login in the same call is accepted.
    bool refuseNextLogin = c.silentReloginRefused;
    net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"Login") {
            if (refuseNextLogin) {
                refuseNextLogin = false;
                return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), false},
                                                                {QStringLiteral("Message"), QStringLiteral("密码已被修改。")}});
            }
            return net->defaultAnswer(call);
        }
        // Sends past the end of the list are answered Ok. For example, {E0001} gives E0001 on the
        // first send and Ok on the second, so two sends.
        const Answer a = businessSends < c.answers.size() ? c.answers[businessSends] : Answer::Ok;
        ++businessSends;
        switch (a) {
        case Answer::Ok: return ok();
        case Answer::E0001: return errorText(QStringLiteral("E0001"));
        case Answer::E9999: return errorText(QStringLiteral("E9999"));
        case Answer::E0002: return errorText(QStringLiteral("E0002"));
        case Answer::OtherText: return errorText(QStringLiteral("业务处理失败"));
        case Answer::Dropped: return dropped();
        case Answer::Unusable: return remote::RpcOutcome::protocolFailure(QStringLiteral("HTTP 502"));
        }
        return ok();
    };
    // Handles any dialog the call opens without running an event loop. The session login dialog is
    // recognised by its password field, which gets the password typed again; any other dialog is
    // the reconnect dialog, which gets a relogin click.
    ui.dialogHandler = [](QDialog* d) {
        if (auto* password = d->findChild<QLineEdit*>(QStringLiteral("edtPassword"))) {
            // The login after an ended session: the password typed again.
            password->setText(kPassword);
            d->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
        } else {
            d->findChild<QPushButton*>(QStringLiteral("btnRelogin"))->click();
        }
        return d->result();
    };

    rpc::Value reply;
    // The names in the first argument are split at ';' and matched with the values by position.
    const bool result = remote->GetData(QStringLiteral("BusinessName;Params"),
                                        {QStringLiteral("GetCompanyInfo"), QStringLiteral("DataAction=3\r\n")}, reply);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(businessSends, c.sends);
    EXPECT_EQ(ui.dialogsRun.size(), c.dialogs);
    EXPECT_EQ(ui.texts(), c.texts);
    EXPECT_EQ(TerminateRequested(), c.terminates);
}

// Three E0001 or three dropped answers give up after three sends, so an attempt is made three
// times at most. A dropped call with the server unreachable runs the reconnect dialog and then
// resends. E9999 shows the notice before the login dialog, E0002 only the dialog. Other error
// texts and unusable replies end the call after one send.
INSTANTIATE_TEST_SUITE_P(
    Script, ExecuteCallCases,
    ::testing::Values(
        ExecCase{"NotLoggedInSendsNothing", false, {}, true, false, 0, false, 0, {}, false},
        ExecCase{"SessionExpiredOnceThenSilentRelogin", true, {Answer::E0001}, true, false, 2, true, 0, {}, false},
        ExecCase{"SessionExpiredThreeTimesGivesUp", true, {Answer::E0001, Answer::E0001, Answer::E0001}, true, false,
                 3, false, 0, {}, false},
        ExecCase{"DroppedWhileReachableIsResent", true, {Answer::Dropped}, true, false, 2, true, 0, {}, false},
        ExecCase{"DroppedThreeTimesWhileReachable", true, {Answer::Dropped, Answer::Dropped, Answer::Dropped}, true,
                 false, 3, false, 0, {}, false},
        ExecCase{"DroppedWhileUnreachableShowsDialog", true, {Answer::Dropped}, false, false, 2, true, 1, {}, false},
        ExecCase{"DisplacedShowsNoticeThenTheLoginAndGoesOn", true, {Answer::E9999}, true, false, 2, true, 1,
                 {kAccessForcedOffline}, false},
        ExecCase{"PasswordChangedAsksForTheLoginAndGoesOn", true, {Answer::E0002}, true, false, 2, true, 1, {}, false},
        ExecCase{"OtherErrorTextIsSilent", true, {Answer::OtherText}, true, false, 1, false, 0, {}, false},
        ExecCase{"UnusableAnswerEndsTheCall", true, {Answer::Unusable}, true, false, 1, false, 0, {}, false},
        ExecCase{"SilentReloginRefusedShowsMessageThenDialog", true, {Answer::E0001}, true, true, 2, true, 1,
                 {QStringLiteral("密码已被修改。")}, false}),
    [](const ::testing::TestParamInfo<ExecCase>& info) { return std::string(info.param.name); });

using ExecuteCall = RemoteFixture;

// Login goes to the default answer, so the silent relogin after the first E0001 succeeds and
// yields a new key.
TEST_F(ExecuteCall, ResendAfterSilentReloginCarriesTheNewKeyAndTheSameRequestId)
{
    login();
    int sends = 0;
    net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"Login")
            return net->defaultAnswer(call);
        // Only the first business send is answered E0001; the resend succeeds.
        return ++sends == 1 ? errorText(QStringLiteral("E0001")) : ok();
    };
    rpc::Value reply;
    ASSERT_TRUE(remote->GetData(QStringLiteral("BusinessName;Params"), {QStringLiteral("X"), QString()}, reply));
    // The first send carries the key of the first login and the resend the key of the relogin.
    EXPECT_EQ(sessionKeysSent(QStringLiteral("GetData")), (QStringList{QStringLiteral("KEY-1"), QStringLiteral("KEY-2")}));
    const auto calls = net->sentOf(QStringLiteral("GetData"));
    EXPECT_FALSE(calls[0].requestId.isEmpty());
    // A resend keeps the request id of the call it repeats, while separate calls get different
    // ones, as the next test shows.
    EXPECT_EQ(calls[0].requestId, calls[1].requestId);
    EXPECT_EQ(remote->SessionKey(), QStringLiteral("KEY-2"));
    // The chat threads are told about the relogin.
    EXPECT_TRUE(chat.calls.contains(QStringLiteral("ChatThreadRelogin")));
    // The re-login sent the stored credentials.
    const auto logins = net->sentOf(QStringLiteral("Login"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].params.text(u"corp"), kCorp);
    EXPECT_EQ(logins[0].params.text(u"user"), kUser);
    EXPECT_EQ(logins[0].params.text(u"pass"), kPassword);
}

TEST_F(ExecuteCall, EachCallHasItsOwnRequestId)
{
    login();
    rpc::Value reply;
    remote->VINSearch(QStringLiteral("LSVAA4182E2184756"), reply);
    remote->VINSearch(QStringLiteral("LSVAA4182E2184756"), reply);
    ASSERT_EQ(net->sent.size(), 2);
    // The same arguments twice still give two distinct request ids.
    EXPECT_NE(net->sent[0].requestId, net->sent[1].requestId);
}

TEST_F(ExecuteCall, DisplacedNoticeIsShownOnceForSeveralCalls)
{
    login();
    // Every send, including any Login, is answered E9999.
    net->onCall = [&](const remote::RpcCall&) { return errorText(QStringLiteral("E9999")); };
    rpc::Value reply;
    // The login offered after the notice is left without logging in (the default of the fake services).
    EXPECT_FALSE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("A")}, reply));
    // This second call adds no second notice or login dialog, and it is not sent.
    EXPECT_FALSE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("B")}, reply));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, kAccessForcedOffline);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("下线通知"));
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(ui.messages[0].buttons, int(ui::Ok));
    EXPECT_EQ(ui.dialogsRun, QStringList{QStringLiteral("FrmSessionRelogin")});
    // The displaced session sends nothing more.
    EXPECT_EQ(net->sent.size(), 1);
    EXPECT_FALSE(remote->UserLogin());
}

// The first attempt is answered E0001 and the relogin succeeds. The next two attempts are dropped
// and carry no reply, so after three sends the caller gets the E0001 answer of the first attempt.
TEST_F(ExecuteCall, ReplyOfTheLastAnsweredAttemptIsHandedBack)
{
    login();
    int sends = 0;
    net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"Login")
            return net->defaultAnswer(call);
        ++sends;
        if (sends == 1)
            return errorText(QStringLiteral("E0001"));
        return dropped();
    };
    rpc::Value reply;
    EXPECT_FALSE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("A")}, reply));
    EXPECT_EQ(sends, 3);
    EXPECT_EQ(reply.errorText(), QStringLiteral("E0001"));
}

TEST_F(ExecuteCall, DevelopmentRunShowsOtherErrorTexts)
{
    login();
    // In a development run, an error text that the normal run keeps silent is shown, and the call
    // is still not repeated.
    remote->setDebugRun(true);
    net->onCall = [&](const remote::RpcCall&) { return errorText(QStringLiteral("no such business")); };
    rpc::Value reply;
    EXPECT_FALSE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("A")}, reply));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("no such business")});
    EXPECT_EQ(net->sent.size(), 1);
}

// A record with Result false is an answer: the call is sent once, fails, and the record is handed
// back.
TEST_F(ExecuteCall, RecordWithResultFalseIsNotRepeated)
{
    login();
    net->onCall = [&](const remote::RpcCall&) {
        return remote::RpcOutcome::answered(rpc::Record{{QStringLiteral("Result"), false}});
    };
    rpc::Value reply;
    EXPECT_FALSE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("A")}, reply));
    EXPECT_EQ(net->sent.size(), 1);
    EXPECT_TRUE(reply.isRecord());
}

// ---- The reconnect dialog is shown once -------------------------------------------------------------------

class TwoFailures : public RemoteFixture {
protected:
    // serverUp drives both the connectivity probe and the transport, so a lost server is both
    // unreachable and dropping every call.
    void SetUp() override
    {
        RemoteFixture::SetUp();
        login();
        connectivity->reachable = [this] { return serverUp; };
        net->onCall = [this](const remote::RpcCall& call) {
            if (!serverUp)
                return dropped();
            return net->defaultAnswer(call);
        };
    }
    // Brings the server back and clicks "重新登录" once the second request waits for the open dialog.
    void reloginWhenSecondWaits(QDialog* dialog)
    {
        // The timer belongs to the dialog and dies with it. It polls every 5 ms and clicks only
        // once at least one caller waits on the reconnect, so the second request has surely
        // blocked before the relogin ends it.
        auto* poll = new QTimer(dialog);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, dialog, [this, dialog, poll] {
            if (remote->reconnectWaiters() < 1)
                return;
            poll->stop();
            serverUp = true;
            dialog->findChild<QPushButton*>(QStringLiteral("btnRelogin"))->click();
        });
        poll->start();
    }
    // Starts up so that login() in SetUp succeeds; each test takes it down afterwards.
    bool serverUp = true;
};

TEST_F(TwoFailures, SecondRequestOnTheMainThreadWaitsForTheOpenDialog)
{
    bool secondReturned = false;
    bool sentWhileDown = true;
    ui.dialogHandler = [&](QDialog* d) {
        // The timer fires inside the first dialog's exec loop, while the first GetData is still
        // waiting on the reconnect.
        QTimer::singleShot(0, d, [&] {
            // A business call started by a timer while the session is down is not sent at all.
            const int before = int(net->sent.size());
            rpc::Value r;
            EXPECT_FALSE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("Timer")}, r));
            // Records whether the timer's call reached the transport at all.
            sentWhileDown = net->sent.size() != before;
            // The chat window lost its connection too and asks for the dialog on the main thread.
            remote->Reconnect();
            secondReturned = true;
        });
        reloginWhenSecondWaits(d);
        return d->exec();
    };
    serverUp = false;
    rpc::Value reply;
    // The server is down and unreachable, so this call drops and opens the reconnect dialog. After
    // the relogin it is sent again.
    const bool first = remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("First")}, reply);

    EXPECT_TRUE(first);
    EXPECT_TRUE(secondReturned);
    EXPECT_FALSE(sentWhileDown);
    EXPECT_EQ(ui.dialogsRun.size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The interrupted call went out again with the new session.
    const auto calls = net->sentOf(QStringLiteral("GetData"));
    // The dropped first send and the resend, which carries the key of the relogin.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].params.text(u"BusinessName"), QStringLiteral("First"));
    EXPECT_EQ(calls[1].params.text(u"SessionKey"), QStringLiteral("KEY-2"));
}

TEST_F(TwoFailures, WorkerThreadRequestDuringTheDialogDoesNotOpenASecond)
{
    QThread* worker = nullptr;
    ui.dialogHandler = [&](QDialog* d) {
        // The chat's poll thread lost its connection too and asks for the dialog from its own thread.
        worker = QThread::create([&] {
            remote->setUserLogin(false);
            remote->Reconnect();
        });
        worker->start();
        reloginWhenSecondWaits(d);
        return d->exec();
    };
    serverUp = false;
    rpc::Value reply;
    EXPECT_TRUE(remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("First")}, reply));
    ASSERT_NE(worker, nullptr);
    // The dialog's relogin must release the worker; once it has finished, the QThread returned by
    // create() is deleted.
    ASSERT_TRUE(testsupport::waitFor([&] { return worker->isFinished(); }));
    delete worker;
    EXPECT_EQ(ui.dialogsRun.size(), 1);
    EXPECT_TRUE(remote->UserLogin());
}

TEST_F(TwoFailures, ReconnectReturnsAtOnceWhileTheSessionIsValid)
{
    // The session is valid right after login, so Reconnect needs no dialog.
    remote->Reconnect();
    EXPECT_TRUE(ui.dialogsRun.isEmpty());
}

// ---- Session fields are readable from other threads -------------------------------------------------------

TEST_F(ExecuteCall, SessionSnapshotIsConsistentWhileReloginsHappen)
{
    // The reader copies the session in a loop while relogins replace it. torn counts copies with
    // an empty key or with credentials other than the stored ones, as a half-replaced session
    // would give.
    login();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    QThread* reader = QThread::create([&] {
        while (!stop.load()) {
            const auto s = remote->session();
            if (s.SessionKey.isEmpty() || s.CorpAccount != kCorp || s.UserPw != kPassword)
                ++torn;
        }
    });
    reader->start();
    net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"Login")
            return net->defaultAnswer(call);
        // Every business send is answered E0001, so each of the 20 calls below relogs in
        // repeatedly.
        return errorText(QStringLiteral("E0001"));
    };
    rpc::Value reply;
    for (int i = 0; i < 20; ++i)
        remote->GetData(QStringLiteral("BusinessName"), {QStringLiteral("A")}, reply);
    stop = true;
    reader->wait();
    delete reader;
    EXPECT_EQ(torn.load(), 0);
    // 61 matches the first login plus a relogin after each of the three E0001 answers of each
    // call: 1 + 20 × 3.
    EXPECT_EQ(net->loginCount, 61);
}

}  // namespace

// The login and both re-logins take the session from the reply in one place: every field, and the default input
// method only when it is installed here.
TEST_F(ExecuteCall, BothReloginsTakeTheWholeSessionFromTheReply)
{
    // Only "pinyin" counts as an installed input method.
    remote->setInputMethodCheck([](const QString& name) { return name == u"pinyin"; });
    login();
    int logins = 0;
    // Each Login reply gets names numbered with the running login count, so the session can be
    // matched to the latest reply. The default input method is set from the argument.
    const auto renamedCompany = [&](const QString& ime) {
        rpc::Value reply = net->loginAccepted();
        ++logins;
        reply.record().set(QStringLiteral("CorpName"), QStringLiteral("新名称有限公司 %1").arg(logins));
        reply.record().set(QStringLiteral("CorpShortName"), QStringLiteral("新名称 %1").arg(logins));
        reply.record().set(QStringLiteral("UserShowName"), QStringLiteral("李华 %1").arg(logins));
        reply.record().set(QStringLiteral("DefImeName"), ime);
        return remote::RpcOutcome::answered(reply);
    };
    struct Row {
        const char* name;
        std::function<void()> relogin;
        QString ime;
        QString expectedIme;
    };
    // The silent relogin receives "pinyin", which is kept. The relogin through the reconnect
    // dialog receives "wubi", which is not installed here and so is stored as empty.
    const QList<Row> rows = {
        {"SilentAfterE0001",
         [&] {
             int sends = 0;
             // sends is captured by value into a mutable lambda, so the handler keeps its own
             // counter starting at 0.
             net->onCall = [&, sends](const remote::RpcCall& call) mutable {
                 if (call.method == u"Login")
                     return renamedCompany(QStringLiteral("pinyin"));
                 return ++sends == 1 ? errorText(QStringLiteral("E0001")) : ok();
             };
             rpc::Value reply;
             remote->GetData(QStringLiteral("BusinessName;Params"), {QStringLiteral("X"), QString()}, reply);
         },
         QStringLiteral("pinyin"), QStringLiteral("pinyin")},
        {"ReconnectDialog",
         [&] {
             // Every call, Login included, gets the renamed reply, so the relogin the reconnect
             // dialog performs is accepted.
             net->onCall = [&](const remote::RpcCall&) { return renamedCompany(QStringLiteral("wubi")); };
             EXPECT_EQ(remote->ReloginDialog(), remote::ReloginResult::Accepted);
         },
         QStringLiteral("wubi"), QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.relogin();
        // The session must hold the fields of the latest Login reply together with the stored
        // credentials.
        const TdmRemoteAccess::Session s = remote->session();
        EXPECT_EQ(s.CorpName, QStringLiteral("新名称有限公司 %1").arg(logins));
        EXPECT_EQ(s.CorpShortName, QStringLiteral("新名称 %1").arg(logins));
        EXPECT_EQ(s.UserShowName, QStringLiteral("李华 %1").arg(logins));
        EXPECT_EQ(s.DefImeName, r.expectedIme) << "an input method not installed here is dropped";
        EXPECT_EQ(s.CorpAccount, kCorp);
        EXPECT_EQ(s.UserPw, kPassword);
        EXPECT_TRUE(remote->UserLogin());
    }
}
