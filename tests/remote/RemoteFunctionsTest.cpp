// The remote functions: parameters sent (names, order, values), the checks made before sending with their
// exact texts, and how answers are read.

#include "FakeRemote.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "platform/core/RpcTable.h"
#include "remote/BusinessCall.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

using namespace remotetest;
using namespace Qt::StringLiterals;

namespace {

// Parameter names in the order they were added to the call.
QStringList namesOf(const remote::RpcCall& call)
{
    return call.params.names();
}

// Runs `body`, expecting it to raise the argument error with `text`.
template <typename Body>
::testing::AssertionResult raises(Body&& body, const QString& text)
{
    // Only RemoteError is caught; any other exception escapes to gtest and fails the test there.
    try {
        body();
    } catch (const remote::RemoteError& e) {
        // The text must match exactly; a different one fails with the text that was raised.
        if (e.message() == text)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised " << e.message().toStdString();
    }
    return ::testing::AssertionFailure() << "nothing raised";
}

using Functions = RemoteFixture;

// ---- Argument checks: the exact text, and nothing sent ----------------------------------------------------

struct CheckCase {
    const char* name;
    // The call under test, given a logged-in access object.
    std::function<void(TdmRemoteAccess&)> call;
    QString text;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArgumentChecks : public RemoteFixture, public ::testing::WithParamInterface<CheckCase> {};

// Logging in first means each check fails only on its argument, and nothing may reach the
// transport.
TEST_P(ArgumentChecks, RaiseTheTextBeforeSending)
{
    login();
    EXPECT_TRUE(raises([&] { GetParam().call(*remote); }, GetParam().text));
    EXPECT_TRUE(net->sent.isEmpty());
}

// The functions use two different texts for a blank argument, so each row names the one it
// expects.
const QString kBlank = QStringLiteral("传入参数不能为空。");
const QString kBlankInput = QStringLiteral("输入参数不能为空！");
// A delta built from an empty change log: a valid, non-nil entry for the lists below.
rpc::Value someDelta()
{
    return rpc::changeLogToDelta(::ChangeLog{});
}

// A password of blanks counts as blank. A business name of blanks has its own text. UpdateData
// needs as many logs as tables and keys, so two tables and two keys with one log fail the count,
// and a nil log or nil table is refused by itself. UpdateBlob refuses both a stream and a text at
// once, as well as a blank field. A missing file gives different texts in the two upload
// functions.
INSTANTIATE_TEST_SUITE_P(
    Texts, ArgumentChecks,
    ::testing::Values(
        CheckCase{"LoginBlankPassword",
                  [](TdmRemoteAccess& r) { r.UserLoginOperate(kCorp, kUser, QStringLiteral("  ")); }, kBlank},
        CheckCase{"LoginBlankCorp",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UserLoginOperate(QString(), kUser, kPassword, v);
                  },
                  kBlank},
        CheckCase{"GetDataBlankNames",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.GetData(QStringLiteral(" "), {QStringLiteral("x")}, v);
                  },
                  kBlank},
        CheckCase{"GetDataBlankBusinessName",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.GetData(QStringLiteral("BusinessName;Params"), {QStringLiteral(" "), QStringLiteral("A=1\r\n")}, v);
                  },
                  QStringLiteral("业务逻辑名称不能为空！")},
        CheckCase{"UpdateTableBlankBusiness",
                  [](TdmRemoteAccess& r) {
                      ParamText p;
                      r.UpdateTable(p, QString());
                  },
                  kBlank},
        CheckCase{"UpdateDataEmptyList",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateData(QStringLiteral("OIDD"), QStringLiteral("DocEntry"), QList<rpc::Value>{}, v);
                  },
                  kBlank},
        CheckCase{"UpdateDataBlankTables",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateData(QString(), QStringLiteral("DocEntry"), {someDelta()}, v);
                  },
                  kBlank},
        CheckCase{"UpdateDataNilLog",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateData(QStringLiteral("OIDD;OIPD"), QStringLiteral("DocEntry;DocEntry"),
                                   {someDelta(), rpc::Value()}, v);
                  },
                  QStringLiteral("传入列表存在NIL值！")},
        CheckCase{"UpdateDataNilTable",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateData(QStringLiteral("OIDD"), QStringLiteral("DocEntry"), QList<MemTable*>{nullptr}, v);
                  },
                  QStringLiteral("传入列表存在NIL值！")},
        CheckCase{"UpdateDataTwoTablesTwoKeysOneLog",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateData(QStringLiteral("OIDD;OIPD"), QStringLiteral("DocEntry;DocEntry"), {someDelta()}, v);
                  },
                  QStringLiteral("提交的多个列表中，包含的内容数量不一致。")},
        CheckCase{"UpdateFileBlankTitle",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateFile(QStringLiteral("1"), QString(), QStringLiteral("/tmp/a.jpg"), QString(), v);
                  },
                  kBlankInput},
        CheckCase{"UpdateFileMissing",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateFile(QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("/nonexistent/a.jpg"),
                                   QString(), v);
                  },
                  QStringLiteral("找不到准备上传的文件！")},
        CheckCase{"DirectUpdateFileMissing",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.DirectUpdateFile(QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("/nonexistent/a.jpg"),
                                         QString(), v);
                  },
                  QStringLiteral("找不到要上传的文件！")},
        CheckCase{"DirectUpdateFileBlankKind",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.DirectUpdateFile(QString(), QStringLiteral("t"), QStringLiteral("/tmp/a"), QString(), v);
                  },
                  kBlank},
        CheckCase{"DirectPostContentBlank",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.DirectPostContent(QStringLiteral("n"), QString(), QStringLiteral("c"), v);
                  },
                  kBlank},
        CheckCase{"DownloadBlankId",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.DownloadFile(QStringLiteral(" "), v);
                  },
                  kBlankInput},
        CheckCase{"VINSearchBlank",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.VINSearch(QString(), v);
                  },
                  kBlank},
        CheckCase{"UpdateBlobStreamAndText",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateBlob(QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("F"),
                                   QByteArray("x"), QStringLiteral("text"), v);
                  },
                  kBlank},
        CheckCase{"UpdateBlobBlankField",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.UpdateBlob(QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("1"), QString(),
                                   std::nullopt, QStringLiteral("text"), v);
                  },
                  kBlank},
        CheckCase{"SendSMSBlank",
                  [](TdmRemoteAccess& r) {
                      rpc::Value v;
                      r.SendSMS(QStringLiteral("13800000000"), QString(), v);
                  },
                  kBlank}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// ---- Parameters sent ---------------------------------------------------------------------------------------

TEST_F(Functions, LoginSendsItsFiveParametersInOrderAndSetsUpTheSession)
{
    // Only "中文输入" counts as installed, so the "五笔" in the reply is dropped.
    remote->setInputMethodCheck([](const QString& name) { return name == QStringLiteral("中文输入"); });
    net->onCall = [&](const remote::RpcCall& call) {
        rpc::Record r = net->loginAccepted();
        r.set(QStringLiteral("DefImeName"), QStringLiteral("五笔"));
        return remote::RpcOutcome::answered(r);
        Q_UNUSED(call);
    };
    // No login beforehand: this call sets the session up.
    ASSERT_TRUE(remote->UserLoginOperate(kCorp, kUser, kPassword));
    ASSERT_EQ(net->sent.size(), 1);
    const auto& call = net->sent[0];
    EXPECT_EQ(call.modulePath, QStringLiteral("/$System"));
    EXPECT_EQ(call.method, QStringLiteral("Login"));
    // The fixed application key and code come after the credentials.
    EXPECT_EQ(namesOf(call), (QStringList{u"corp"_s, u"user"_s, u"pass"_s, u"appkey"_s, u"code"_s}));
    EXPECT_EQ(call.params.text(u"appkey"), QStringLiteral("7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D"));
    EXPECT_EQ(call.params.text(u"code"), QStringLiteral("KH"));
    EXPECT_TRUE(remote->UserLogin());
    const auto s = remote->session();
    EXPECT_EQ(s.SessionKey, QStringLiteral("KEY-1"));
    EXPECT_EQ(s.CorpAccount, kCorp);
    EXPECT_EQ(s.UserAccount, kUser);
    EXPECT_EQ(s.UserPw, kPassword);
    EXPECT_EQ(s.UserShowName, QStringLiteral("管理员"));
    EXPECT_EQ(s.CorpShortName, QStringLiteral("示例汽修"));
    // The session's input method is empty because the reply's value is not installed here.
    EXPECT_EQ(s.DefImeName, QString());  // not an installed input method
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Three kinds of failed login, each shown as exactly one message without an icon. A refusal shows
// the server's Message, an error answer its text, and a dropped call a fixed connection text.
TEST_F(Functions, LoginAnswersAreShownAsTheServerGaveThem)
{
    struct Row {
        remote::RpcOutcome answer;
        QString shown;
    };
    const QList<Row> rows{
        {remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, false}, {u"Message"_s, u"密码错误。"_s}}), u"密码错误。"_s},
        {errorText(u"服务暂停"_s), u"服务暂停"_s},
        {dropped(), u"当前未能成功连接到青枫鹿平台，请检查网络或稍后再试。"_s},
    };
    for (const Row& row : rows) {
        ui.clear();
        // Each row starts from a logged-in session, so the check after the loop shows how the last
        // row, the dropped call, left it.
        remote->setUserLogin(true);
        net->onCall = [&](const remote::RpcCall&) { return row.answer; };
        EXPECT_FALSE(remote->UserLoginOperate(kCorp, kUser, kPassword));
        EXPECT_EQ(ui.texts(), QStringList{row.shown});
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].icon, ui::Icon::None);
    }
    // A refusal ends the session; the error answer and the lost connection leave it as it was.
    EXPECT_TRUE(remote->UserLogin());
}

// The named texts go out in the order given, then SessionKey, to the business module.
TEST_F(Functions, GetDataSendsExactlyTheNamedTextsThenTheSessionKey)
{
    login();
    rpc::Value reply;
    ASSERT_TRUE(remote->GetData(QStringLiteral("BusinessName;Params"),
                                {QStringLiteral("GetCompanyInfo"), QStringLiteral("DataAction=3\r\n")}, reply));
    ASSERT_EQ(net->sent.size(), 1);
    const auto& call = net->sent[0];
    EXPECT_EQ(call.modulePath, QStringLiteral("/$Business"));
    EXPECT_EQ(call.method, QStringLiteral("GetData"));
    EXPECT_EQ(namesOf(call), (QStringList{u"BusinessName"_s, u"Params"_s, u"SessionKey"_s}));
    // The business name is sent as a text value.
    EXPECT_TRUE(call.params.value(u"BusinessName").isText());
    EXPECT_EQ(call.params.text(u"Params"), QStringLiteral("DataAction=3\r\n"));
    EXPECT_EQ(call.params.text(u"SessionKey"), QStringLiteral("KEY-1"));
}

// The answer has one dataset and a count of 1; the reply holds only Dataset0, and Dataset1 reads
// as null.
TEST_F(Functions, GetDataReadsResultAndOnlyTheTablesThatCame)
{
    login();
    rpc::Table t;
    t.fields = {rpc::Field{u"Name"_s, rpc::FieldType::String, 20}};
    t.rows = {{rpc::Value(u"甲"_s)}};
    net->onCall = [&](const remote::RpcCall&) {
        return remote::RpcOutcome::answered(
            rpc::Record{{u"Result"_s, true}, {u"ResultCount"_s, 1}, {u"Dataset0"_s, t}});
    };
    rpc::Value reply;
    ASSERT_TRUE(remote->GetData(QStringLiteral("BusinessName;Params"), {u"X"_s, u"ResultDataset=1\r\n"_s}, reply));
    EXPECT_EQ(reply.record().integer(u"ResultCount"), 1);
    EXPECT_EQ(reply.record().value(u"Dataset0").table(), t);
    EXPECT_TRUE(reply.record().value(u"Dataset1").isNull());
}

// UpdateTable adds ResultDataset=0 to the caller's own list, visible after the call. The CRLF
// inside Remark is sent as character 11 (\x0b) so that only the line separators are CRLF.
TEST_F(Functions, UpdateTableAddsResultDatasetZeroToTheCallersList)
{
    login();
    ParamText pax;
    pax.add(QStringLiteral("DataAction"), 5).add(QStringLiteral("Remark"), QStringLiteral("一\r\n二"));
    ASSERT_TRUE(remote->UpdateTable(pax, QStringLiteral("GetUserInfoKH")));
    EXPECT_EQ(pax.value(u"ResultDataset"), QStringLiteral("0"));
    ASSERT_EQ(net->sent.size(), 1);
    const QString sent = net->sent[0].params.text(u"Params");
    EXPECT_EQ(sent, QStringLiteral("DataAction=5\r\nRemark=一\x0b二\r\nResultDataset=0\r\n"));
    EXPECT_EQ(net->sent[0].params.text(u"BusinessName"), QStringLiteral("GetUserInfoKH"));
}

// A failed update returns false and shows nothing.
TEST_F(Functions, UpdateTableSwallowsFailuresAsFalse)
{
    login();
    net->onCall = [&](const remote::RpcCall&) { return errorText(u"业务失败"_s); };
    ParamText pax;
    EXPECT_FALSE(remote->UpdateTable(pax, QStringLiteral("GetUserInfoKH")));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// For each table, index i gives TableName, KeyField and Delta, in that order. Then UpdateCount is
// sent as an integer equal to the number of tables (2 here), and finally SessionKey.
TEST_F(Functions, UpdateDataSendsTablesKeysAndLogsByIndexThenTheCount)
{
    login();
    ::ChangeLog log0;
    log0.actions = {::ChangeLog::Insert};
    log0.fields = {FieldDef{u"DocEntry"_s, FieldType::Guid, 36}};
    log0.rows = {{QVariant(u"A0000000-0000-4000-8000-000000000001"_s)}};
    // A change log with one inserted row, turned into the delta sent as Delta0.
    const rpc::Value d0 = rpc::changeLogToDelta(log0);
    const rpc::Value d1 = rpc::changeLogToDelta(::ChangeLog{});
    rpc::Value reply;
    ASSERT_TRUE(remote->UpdateData(QStringLiteral("OIDD;OIPD3"), QStringLiteral("DocEntry;DatarowID"), {d0, d1}, reply));
    ASSERT_EQ(net->sent.size(), 1);
    const auto& call = net->sent[0];
    EXPECT_EQ(call.modulePath, QStringLiteral("/$Business"));
    EXPECT_EQ(call.method, QStringLiteral("UpdateData"));
    EXPECT_EQ(namesOf(call), (QStringList{u"TableName0"_s, u"KeyField0"_s, u"Delta0"_s, u"TableName1"_s,
                                          u"KeyField1"_s, u"Delta1"_s, u"UpdateCount"_s, u"SessionKey"_s}));
    EXPECT_EQ(call.params.text(u"TableName1"), QStringLiteral("OIPD3"));
    EXPECT_EQ(call.params.text(u"KeyField1"), QStringLiteral("DatarowID"));
    EXPECT_EQ(call.params.value(u"Delta0"), d0);
    EXPECT_TRUE(call.params.value(u"UpdateCount").isInteger());
    EXPECT_EQ(call.params.integer(u"UpdateCount"), 2);
}

// The table records changes before its row is appended, so each test starts with one pending
// insert.
class UpdateDataFromTables : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        table.addField(u"DocEntry"_s, FieldType::Guid, 36);
        table.addField(u"PartName"_s, FieldType::String, 100);
        table.addField(u"Quantity"_s, FieldType::Integer);
        table.createTable();
        table.setChangeRecording(true);
        table.appendRecord({u"A0000000-0000-4000-8000-000000000001"_s, u"刹车片"_s, 2});
        login();
    }
    MemTable table;
};

// A save refused with Result false leaves the insert pending. The next save sends it again and
// clears it once the server accepts.
TEST_F(UpdateDataFromTables, PendingChangesStayUntilTheServerAccepted)
{
    net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"Login")
            return net->defaultAnswer(call);
        return remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, false}});
    };
    rpc::Value reply;
    EXPECT_FALSE(remote->UpdateData(u"OIPD"_s, u"DocEntry"_s, QList<MemTable*>{&table}, reply));
    EXPECT_TRUE(table.hasChanges());

    // Without a handler the transport gives its default answers.
    net->onCall = nullptr;
    ASSERT_TRUE(remote->UpdateData(u"OIPD"_s, u"DocEntry"_s, QList<MemTable*>{&table}, reply));
    EXPECT_FALSE(table.hasChanges());
    // Both saves sent the same insert.
    const auto calls = net->sentOf(u"UpdateData"_s);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].params.value(u"Delta0"), calls[1].params.value(u"Delta0"));
    // The delta sent decodes back to a change log with the one inserted row.
    const auto log = rpc::changeLogFromDelta(calls[1].params.value(u"Delta0"));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->actions, QList<int>{::ChangeLog::Insert});
    EXPECT_EQ(log->rows.size(), 1);
}

// The edit is posted inside the handler, after the delta was taken and before the answer. An
// accepted save clears only what it sent, so the edit stays pending.
TEST_F(UpdateDataFromTables, EditMadeWhileTheCallWaitedStaysPending)
{
    net->onCall = [&](const remote::RpcCall& call) {
        // The user edits the row while the save is on its way.
        table.first();
        table.setValue(u"Quantity", 5);
        table.post();
        return net->defaultAnswer(call);
    };
    rpc::Value reply;
    ASSERT_TRUE(remote->UpdateData(u"OIPD"_s, u"DocEntry"_s, QList<MemTable*>{&table}, reply));
    EXPECT_TRUE(table.hasChanges());
}

// The second table is deleted while the call waits. The QPointer shows it is gone, and UpdateData
// must clear the first table's changes without touching the second.
TEST_F(UpdateDataFromTables, TableOfAFormClosedWhileTheCallWaitedIsLeftAlone)
{
    // The window stays live during the call: the form owning the second table is closed and deleted meanwhile.
    auto* lines = new MemTable;
    lines->addField(u"DatarowID"_s, FieldType::Guid, 36);
    lines->createTable();
    lines->setChangeRecording(true);
    lines->appendRecord({u"B0000000-0000-4000-8000-000000000002"_s});
    QPointer<MemTable> watch(lines);
    net->onCall = [&](const remote::RpcCall& call) {
        delete watch.data();
        return net->defaultAnswer(call);
    };
    rpc::Value reply;
    ASSERT_TRUE(remote->UpdateData(u"OIPD;OIPD3"_s, u"DocEntry;DatarowID"_s, QList<MemTable*>{&table, lines}, reply));
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(table.hasChanges());
}

class Uploads : public RemoteFixture {
protected:
    // Creates a file of exactly `size` bytes in the temporary directory; the size is part of the
    // name.
    QString fileOfSize(qint64 size)
    {
        const QString path = dir.filePath(QStringLiteral("scan-%1.jpg").arg(size));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
        return path;
    }
    QTemporaryDir dir;
};

// 5242880 is 5 × 1024 × 1024, so it is accepted, and one byte more is refused. The two upload
// functions refuse with different texts, and only the first upload is sent.
TEST_F(Uploads, FiveMebibytesPassAndOneByteMoreIsRefused)
{
    login();
    rpc::Value reply;
    const QString exact = fileOfSize(5242880);
    ASSERT_TRUE(remote->UpdateFile(u"3"_s, u"行驶证"_s, exact, u"备注"_s, reply));
    ASSERT_EQ(net->sent.size(), 1);
    const auto& call = net->sent[0];
    EXPECT_EQ(call.method, QStringLiteral("Upload"));
    EXPECT_EQ(call.modulePath, QStringLiteral("/$System"));
    EXPECT_EQ(namesOf(call), (QStringList{u"KindID"_s, u"Title"_s, u"FileName"_s, u"PostContent"_s,
                                          u"FileStream"_s, u"SessionKey"_s}));
    // Only the file's name is sent, not its directory.
    EXPECT_EQ(call.params.text(u"FileName"), QStringLiteral("scan-5242880.jpg"));
    EXPECT_EQ(call.params.value(u"FileStream").bytes().size(), 5242880);

    const QString over = fileOfSize(5242881);
    EXPECT_TRUE(raises([&] { remote->UpdateFile(u"3"_s, u"行驶证"_s, over, QString(), reply); },
                       u"上传文件不能大于5M"_s));
    EXPECT_TRUE(raises([&] { remote->DirectUpdateFile(u"3"_s, u"营业执照"_s, over, QString(), reply); },
                       u"文件大小不能大于5M，请压缩后再进行上传。"_s));
    EXPECT_EQ(net->sent.size(), 1);
}

// Without a login, the registration upload carries the application key and code instead of a
// session key.
TEST_F(Uploads, RegistrationUploadCarriesTheApplicationKeyAndNoSession)
{
    rpc::Value reply;
    ASSERT_TRUE(remote->DirectUpdateFile(u"1"_s, u"营业执照"_s, fileOfSize(5242880), u"注册"_s, reply));
    ASSERT_EQ(net->sent.size(), 1);
    EXPECT_EQ(namesOf(net->sent[0]), (QStringList{u"KindID"_s, u"Title"_s, u"FileName"_s, u"PostContent"_s,
                                                  u"FileStream"_s, u"appkey"_s, u"code"_s}));

    net->onCall = [](const remote::RpcCall&) { return dropped(); };
    // A dropped call raises the connection text instead of returning false.
    EXPECT_TRUE(raises([&] { remote->DirectUpdateFile(u"1"_s, u"营业执照"_s, fileOfSize(10), QString(), reply); },
                       u"连接服务器失败，请检查网络环境是否正常。"_s));
}

// The remote:: wrappers return a BusinessReply with a status and detail where the methods would
// raise or return a flag. Argument errors, refusals, error answers and dropped calls each map to
// their own status.
TEST_F(Uploads, TheFunctionsFormsUseAnswerLikeBusinessCalls)
{
    using Status = remote::BusinessReply::Status;
    login();
    const QString over = fileOfSize(5242881);
    const QString small = fileOfSize(10);
    struct Case {
        const char* name;
        std::function<remote::RpcOutcome()> answer;  // null: nothing may be sent
        std::function<remote::BusinessReply(TdmRemoteAccess&)> call;
        Status status;
        QString detail;
    };
    // A Result false answer with a Message, which the wrappers report as Refused with that
    // message.
    const auto refused = [] {
        return remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, false}, {u"Message"_s, u"名称已存在"_s}});
    };
    const Case cases[] = {
        {"vin_blank", {}, [](TdmRemoteAccess& r) { return remote::vinSearch(r, u" "_s); }, Status::BadArguments,
         u"传入参数不能为空。"_s},
        {"vin_accepted", ok, [](TdmRemoteAccess& r) { return remote::vinSearch(r, u"LSVAA4182E2184756"_s); },
         Status::Accepted, {}},
        {"vin_error", [] { return errorText(u"E5001"_s); },
         [](TdmRemoteAccess& r) { return remote::vinSearch(r, u"LSVAA4182E2184756"_s); }, Status::ErrorAnswer,
         u"E5001"_s},
        {"update_nil_change_log", {},
         [](TdmRemoteAccess& r) { return remote::updateData(r, u"MCOC"_s, u"DocEntry"_s, {nullptr}); },
         Status::BadArguments, u"传入列表存在NIL值！"_s},
        {"update_refused", refused,
         [](TdmRemoteAccess& r) {
             // Static, so the table outlives the lambda; it has no changes of its own.
             static MemTable table;
             return remote::updateData(r, u"MCOC"_s, u"DocEntry"_s, {&table});
         },
         Status::Refused, u"名称已存在"_s},
        {"direct_upload_too_large", {},
         [&](TdmRemoteAccess& r) { return remote::directUpdateFile(r, u"1"_s, u"营业执照"_s, over, QString()); },
         Status::BadArguments, u"文件大小不能大于5M，请压缩后再进行上传。"_s},
        {"direct_upload_unreachable", dropped,
         [&](TdmRemoteAccess& r) { return remote::directUpdateFile(r, u"1"_s, u"营业执照"_s, small, QString()); },
         Status::NoAnswer, u"连接服务器失败，请检查网络环境是否正常。"_s},
        {"direct_upload_refused", refused,
         [&](TdmRemoteAccess& r) { return remote::directUpdateFile(r, u"1"_s, u"营业执照"_s, small, QString()); },
         Status::Refused, u"名称已存在"_s},
        {"direct_upload_accepted", ok,
         [&](TdmRemoteAccess& r) { return remote::directUpdateFile(r, u"1"_s, u"营业执照"_s, small, QString()); },
         Status::Accepted, {}},
        {"submit_blank", {}, [](TdmRemoteAccess& r) { return remote::directPostContent(r, u"n"_s, u" "_s, u"c"_s); },
         Status::BadArguments, u"传入参数不能为空。"_s},
        {"submit_refused", refused,
         [](TdmRemoteAccess& r) { return remote::directPostContent(r, u"示例汽修"_s, u"2"_s, u"{}"_s); },
         Status::Refused, u"名称已存在"_s},
        {"submit_unreachable", dropped,
         [](TdmRemoteAccess& r) { return remote::directPostContent(r, u"示例汽修"_s, u"2"_s, u"{}"_s); },
         Status::NoAnswer, u"连接服务器失败，请检查网络环境是否正常。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net->sent.clear();
        // Rows without an answer still get Ok, but nothing may be sent for them.
        net->onCall = [&](const remote::RpcCall&) { return c.answer ? c.answer() : ok(); };
        const remote::BusinessReply reply = c.call(*remote);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.detail, c.detail);
        // A send happens exactly for the rows that script an answer.
        EXPECT_EQ(net->sent.isEmpty(), !c.answer);
    }
}

// No login is needed. A Result false answer still counts as answered, so the call returns true and
// the Message can be read from the reply.
TEST_F(Functions, SubmitTextSendsItsParametersAndRaisesWhenUnreachable)
{
    rpc::Value reply;
    net->onCall = [](const remote::RpcCall&) {
        return remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, false}, {u"Message"_s, u"名称已存在"_s}});
    };
    ASSERT_TRUE(remote->DirectPostContent(u"示例汽修"_s, u"2"_s, u"{}"_s, reply));
    EXPECT_EQ(reply.record().text(u"Message"), QStringLiteral("名称已存在"));
    EXPECT_EQ(namesOf(net->sent[0]), (QStringList{u"appkey"_s, u"code"_s, u"Name"_s, u"TypeID"_s, u"PostData"_s}));
    EXPECT_EQ(net->sent[0].method, QStringLiteral("SubmitText"));

    // A dropped call raises the connection text.
    net->onCall = [](const remote::RpcCall&) { return dropped(); };
    EXPECT_TRUE(raises([&] { remote->DirectPostContent(u"示例汽修"_s, u"2"_s, u"{}"_s, reply); },
                       u"连接服务器失败，请检查网络环境是否正常。"_s));
}

// On an answer, the version, date and info are copied out and the status check is not run. On an
// error answer or a dropped call, the status check runs once each, so twice in all.
TEST_F(Functions, CheckVersionCopiesTheAnswerOrRunsTheStatusCheck)
{
    int statusChecks = 0;
    remote->setServiceStatusCheck([&] { ++statusChecks; });
    const QDateTime built(QDate(2026, 12, 1), QTime(8, 0));
    net->onCall = [&](const remote::RpcCall&) {
        return remote::RpcOutcome::answered(rpc::Record{
            {u"Result"_s, true}, {u"Version"_s, 2026.12}, {u"Credate"_s, built}, {u"Info"_s, u"[Update]\r\n"_s}});
    };
    double version = 0;
    QDateTime date;
    QString info;
    ASSERT_TRUE(remote->CheckVersion(version, date, info));
    EXPECT_DOUBLE_EQ(version, 2026.12);
    EXPECT_EQ(date, built);
    EXPECT_EQ(info, QStringLiteral("[Update]\r\n"));
    EXPECT_EQ(namesOf(net->sent[0]), QStringList{u"Code"_s});
    EXPECT_EQ(net->sent[0].params.text(u"Code"), QStringLiteral("KH"));
    EXPECT_EQ(statusChecks, 0);

    net->onCall = [](const remote::RpcCall&) { return errorText(u"维护中"_s); };
    EXPECT_FALSE(remote->CheckVersion(version, date, info));
    net->onCall = [](const remote::RpcCall&) { return dropped(); };
    EXPECT_FALSE(remote->CheckVersion(version, date, info));
    EXPECT_EQ(statusChecks, 2);
}

// Five calls, each checked against its module, method and parameter names in order. UpdateBlob
// sends Blob when given bytes, and Text when given std::nullopt with a text.
TEST_F(Functions, OtherCallsSendTheirParametersInOrder)
{
    login();
    rpc::Value reply;
    remote->DownloadFile(u"D4E5F6A7-B8C9-4D0E-9F1A-2B3C4D5E6F7A"_s, reply);
    remote->VINSearch(u"LSVAA4182E2184756"_s, reply);
    remote->UpdateBlob(u"OIDD"_s, u"DocEntry"_s, u"X"_s, u"Photo"_s, QByteArray("\x01\x02", 2), QString(), reply);
    remote->UpdateBlob(u"OIDD"_s, u"DocEntry"_s, u"X"_s, u"Remark"_s, std::nullopt, u"备注"_s, reply);
    remote->SendSMS(u"13800000000"_s, u"验证码"_s, reply);
    ASSERT_EQ(net->sent.size(), 5);
    const QList<QPair<QString, QStringList>> expected{
        {u"/$System Download"_s, {u"FileID"_s, u"SessionKey"_s}},
        {u"/$System VINSearch"_s, {u"VINCode"_s, u"SessionKey"_s}},
        {u"/$Business UpdateBlob"_s,
         {u"TableName"_s, u"UpdateField"_s, u"KeyFieldName"_s, u"KeyFieldValue"_s, u"Blob"_s, u"SessionKey"_s}},
        {u"/$Business UpdateBlob"_s,
         {u"TableName"_s, u"UpdateField"_s, u"KeyFieldName"_s, u"KeyFieldValue"_s, u"Text"_s, u"SessionKey"_s}},
        {u"/$System SendSMS"_s, {u"Mobile"_s, u"Content"_s, u"SessionKey"_s}},
    };
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(net->sent[i].modulePath + u' ' + net->sent[i].method, expected[i].first);
        EXPECT_EQ(namesOf(net->sent[i]), expected[i].second) << i;
    }
    // The bytes go out as a bytes value, not as text.
    EXPECT_TRUE(net->sent[2].params.value(u"Blob").isBytes());
}

// catchRemoteError runs the body and catches the RemoteError. It shows the error's text in a box
// with the error icon and returns false; it returns true when nothing was raised.
TEST_F(Functions, CatchRemoteErrorShowsTheTextInAnErrorBox)
{
    const bool ran = remote::catchRemoteError(
        [&] {
            rpc::Value v;
            remote->VINSearch(QString(), v);
        },
        ui);
    EXPECT_FALSE(ran);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("传入参数不能为空。"));
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Error);
    EXPECT_TRUE(remote::catchRemoteError([] {}, ui));
}

}  // namespace
