// The remote functions besides login and UpdateData: GetData dispatch, files, VIN decoding, the version check,
// the refused functions and the static update files.

#include "tests/server/ServerPaths.h"
#include "TestArea.h"
#include "server/ParamText.h"
#include "platform/core/RightIds.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {


// Each test gets a fresh server on the parameter's database, with the test area registered and
// demo data on. It holds three accounts: me and clerk in company 3100000005, and other in
// 3100000006. Only me is logged in here.
class FunctionsTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        srv.options().database = GetParam();
        srv.options().registerAreas = servertest::registerTestArea;
        srv.options().demo = true;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(srv.start());
        // me and other share the user account name keepr but not the company account, so the
        // company checks can tell their rows apart.
        me = srv.addAccount(u"3100000005"_s, u"keepr"_s, u"Pw-1"_s);
        clerk = srv.addAccount(u"3100000005"_s, u"clerk"_s, u"Pw-3"_s);
        other = srv.addAccount(u"3100000006"_s, u"keepr"_s, u"Pw-2"_s);
        // Every call made without an explicit key uses this session; tests that act as clerk or
        // the demo admin log in themselves.
        key = srv.login(me);
        ASSERT_FALSE(key.isEmpty());
    }

    // Sends GetData to the business endpoint. An empty sessionKey falls back to the fixture's key,
    // so a caller passes one only to act as another user. An error reply fails the test without
    // stopping it and prints the error text when there is one.
    rpc::Record getData(const QString& business, const QString& params, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(kBusiness, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, params},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // params is taken by value, so adding SessionKey never changes the caller's record. withKey
    // false sends the record as given, for calls made before login such as CheckUpdate, SubmitText
    // and an upload with the application key.
    rpc::Record system(const QString& method, rpc::Record params, bool withKey = true)
    {
        if (withKey)
            params.set(u"SessionKey"_s, key);
        const rpc::Reply r = srv.call(kSystem, method, params);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // Builds an Upload record of kind 1 with an empty PostContent. Without a session key it
    // carries appkey and code KH instead, as a client before login would, and passes the same flag
    // on so system() adds no key.
    rpc::Record upload(const QByteArray& bytes, const QString& fileName = u"photo.jpg"_s, bool withKey = true)
    {
        rpc::Record p{{u"KindID"_s, u"1"},
                      {u"Title"_s, u"配件图片"},
                      {u"FileName"_s, fileName},
                      {u"PostContent"_s, u""},
                      {u"FileStream"_s, bytes}};
        if (!withKey) {
            p.set(u"appkey"_s, srv.appKey());
            p.set(u"code"_s, u"KH"_s);
        }
        return system(u"Upload"_s, p, withKey);
    }

    ServerFixture srv;
    ServerFixture::Account me, clerk, other;
    QString key;
};

// This macro supplies the suite's parameter values, and SetUp reads one of them through
// GetParam().
ORVANE_ON_BOTH_DATABASES(FunctionsTest);

} // namespace

// ---- GetData -----------------------------------------------------------------------------------------------------

TEST_P(FunctionsTest, GetDataAnswersTablesOfTheCallersCompanyOnly)
{
    // The two document keys differ only in the last digit, one per company, so the single-document
    // lookups below can ask for each by key.
    const QString mine = u"A0000000-0000-4000-8000-000000000001"_s;
    const QString theirs = u"A0000000-0000-4000-8000-000000000002"_s;
    // 12.5 as it is stored: whole ten-thousandths.
    srv.exec(u"INSERT INTO TDOC (DocEntry, CorpGUID, DocNum, Qty, Amount) VALUES (?, ?, 'M1', 2, 125000)"_s,
             {mine, me.corpGuid});
    // The other company's row has no Amount; it must never appear in me's answers.
    srv.exec(u"INSERT INTO TDOC (DocEntry, CorpGUID, DocNum, Qty) VALUES (?, ?, 'T1', 9)"_s, {theirs, other.corpGuid});

    // DataAction=1 with ResultDataset=1 asks for a list. The table holds two rows, but only me's
    // company row comes back, so ResultCount is 1.
    const rpc::Record list = getData(u"TestDocs"_s, u"DataAction=1\r\nResultDataset=1\r\n"_s);
    ASSERT_TRUE(list.boolean(u"Result"));
    EXPECT_EQ(list.integer(u"ResultCount"), 1);
    const rpc::Table t = list.value(u"Dataset0").table();
    ASSERT_EQ(t.rows.size(), 1);
    // Fields are checked by position: 0 is DocEntry as a 36-character Guid, 2 an integer and 3 a
    // currency. The row's value at index 3 is the stored Amount.
    EXPECT_EQ(t.fields[0], (rpc::Field{u"DocEntry"_s, FieldType::Guid, 36}));
    EXPECT_EQ(t.fields[2].type, FieldType::Integer);
    EXPECT_EQ(t.fields[3].type, FieldType::Currency);
    EXPECT_EQ(t.rows[0][3], rpc::Value(Money::fromUnits(125000)));

    EXPECT_TRUE(getData(u"TestDocs"_s, u"DataAction=2\r\nDocEntry="_s + mine + u"\r\n"_s).boolean(u"Result"));
    // The other company's document is answered with the same message as a document that does not
    // exist, not with a rights refusal.
    const rpc::Record foreign = getData(u"TestDocs"_s, u"DataAction=2\r\nDocEntry="_s + theirs + u"\r\n"_s);
    EXPECT_FALSE(foreign.boolean(u"Result"));
    EXPECT_EQ(foreign.text(u"Message"), u"单据不存在。");
}

TEST_P(FunctionsTest, SearchTextsMatchWithoutLetterCaseOnEitherEngine)
{
    // PostgreSQL's LIKE minds letter case where SQLite's does not: a plate or VIN typed in lower case finds its
    // vehicle on both, and a typed wildcard still means itself.
    const QString demoKey = srv.login({{}, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                                       testsupport::demo::kAdminPassword});
    ASSERT_FALSE(demoKey.isEmpty());
    // DataAction=7 on GetCarOwner with a Name filter answers a count. The lambda reads the first
    // cell of the first row and gives an empty string when the dataset has no rows.
    const auto count = [&](const QString& name) {
        const rpc::Record r = getData(u"GetCarOwner"_s, u"DocEntry=\r\nName="_s + name + u"\r\nDataAction=7\r\nResultDataset=1\r\n"_s,
                                      demoKey);
        const rpc::Table t = r.value(u"Dataset0").table();
        return t.rows.isEmpty() ? QString() : t.rows[0][0].toText();
    };
    // Two demo vehicles' VINs begin with LSVAM (张先生's and 张师傅's).
    EXPECT_EQ(count(u"LSVAM"_s), u"2"_s);
    EXPECT_EQ(count(u"lsvam"_s), u"2"_s);
    // The plate case compares both spellings with each other instead of with a fixed count.
    EXPECT_EQ(count(u"粤a"_s), count(u"粤A"_s));
    // If % were a wildcard, lsv%m would match both LSVAM VINs and give 2. Expecting 0 pins the
    // literal match.
    EXPECT_EQ(count(u"lsv%m"_s), u"0"_s);
}

TEST_P(FunctionsTest, GetDataRefusals)
{
    struct Case {
        const char* name;
        QString business;
        QString params;
        QString message;
    };
    // Messages are compared verbatim. With no DataAction line the message ends in an empty value
    // after "DataAction=". A duplicate is reported in the spelling of its second occurrence, here
    // dataaction.
    const Case cases[] = {
        {"blank_business", u"  "_s, u"DataAction=1\r\n"_s, u"业务逻辑名称不能为空！"_s},
        {"unknown_business", u"NoSuchThing"_s, u"DataAction=1\r\n"_s, u"未知的业务逻辑：NoSuchThing"_s},
        {"unknown_action", u"TestDocs"_s, u"DataAction=77\r\n"_s, u"未知的业务操作：TestDocs DataAction=77"_s},
        {"no_action", u"TestDocs"_s, u"ResultDataset=1\r\n"_s, u"未知的业务操作：TestDocs DataAction="_s},
        // A value smuggled in as an extra line is refused instead of standing in for the caller's own.
        {"key_given_twice", u"TestDocs"_s, u"DataAction=1\r\nRemark=x\r\nDataAction=3\r\n"_s, u"参数重复：DataAction"_s},
        {"key_twice_other_case", u"TestDocs"_s, u"DataAction=1\r\ndataaction=1\r\n"_s, u"参数重复：dataaction"_s},
    };
    for (const Case& c : cases) {
        // All cases share the one session; each failure is labelled with its case name.
        const rpc::Record r = getData(c.business, c.params);
        EXPECT_FALSE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(r.text(u"Message"), c.message) << c.name;
    }
}

TEST_P(FunctionsTest, RightsAreCheckedOnTheServer)
{
    // clerk starts with no entry in UserRights, so DataAction=3 of TestDocs is refused.
    const QString clerkKey = srv.login(clerk);
    const rpc::Record refused = getData(u"TestDocs"_s, u"DataAction=3\r\n"_s, clerkKey);
    EXPECT_FALSE(refused.boolean(u"Result"));
    EXPECT_EQ(refused.text(u"Message"), u"您没有此项操作的权限。");
    EXPECT_TRUE(getData(u"TestDocs"_s, u"DataAction=3\r\n"_s).boolean(u"Result")); // keepr has every right

    // Granting rights::purchase to clerk by a direct insert is what lets DataAction=3 pass below.
    srv.exec(u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
             {u"R0000000-0000-4000-8000-000000000001"_s, clerk.corpGuid, clerk.userGuid, rights::purchase});
    // A new session is taken after the grant, so the test says nothing about whether clerkKey
    // would see the new right.
    EXPECT_TRUE(getData(u"TestDocs"_s, u"DataAction=3\r\n"_s, srv.login(clerk)).boolean(u"Result"));
}

// Runs without a server, on ParamText alone. lines() keeps pairs in order, and duplicateKey()
// gives the repeated key as written.
TEST(ParamText, LinesSplitOnCrLfOnly)
{
    struct Case {
        const char* name;
        QString text;
        QList<std::pair<QString, QString>> lines;
        QString duplicate;
    };
    // Other cases here: a repeated key is dropped from lines() and the first value is kept. A line
    // without '=' or with an empty key is ignored. STRASSE and Straße stay two keys, while
    // Änderung and äNDERUNG count as one.
    const Case cases[] = {
        {"plain", u"DataAction=3\r\nResultDataset=1\r\n"_s, {{u"DataAction"_s, u"3"_s}, {u"ResultDataset"_s, u"1"_s}}, {}},
        {"value_keeps_equals", u"Filter=a=b\r\n"_s, {{u"Filter"_s, u"a=b"_s}}, {}},
        {"lone_lf_and_cr_stay_in_value", u"Remark=a\nb\rc\r\n"_s, {{u"Remark"_s, u"a\nb\rc"_s}}, {}},
        {"char_11_stays", u"Remark=a\u000bb\r\n"_s, {{u"Remark"_s, u"a\u000bb"_s}}, {}},
        {"no_final_crlf", u"A=1"_s, {{u"A"_s, u"1"_s}}, {}},
        {"empty_value", u"A=\r\n"_s, {{u"A"_s, u""_s}}, {}},
        {"line_without_equals_ignored", u"junk\r\nA=1\r\n=x\r\n"_s, {{u"A"_s, u"1"_s}}, {}},
        {"duplicate", u"A=1\r\nB=2\r\na=3\r\n"_s, {{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}}, u"a"_s},
        {"duplicate_beyond_ascii", u"\u00c4nderung=1\r\nSTRASSE=2\r\nStra\u00dfe=3\r\n\u00e4NDERUNG=4\r\n"_s,
         {{u"\u00c4nderung"_s, u"1"_s}, {u"STRASSE"_s, u"2"_s}, {u"Stra\u00dfe"_s, u"3"_s}}, u"\u00e4NDERUNG"_s},
    };
    for (const Case& c : cases) {
        const server::ParamText p = server::ParamText::parse(c.text);
        EXPECT_EQ(p.lines(), c.lines) << c.name;
        EXPECT_EQ(p.duplicateKey(), c.duplicate) << c.name;
    }
    // A text longer than the keys compared in place finds a key given twice, and its lines, alike.
    QString longer;
    for (int i = 0; i < 100; ++i)
        longer += u"Key"_s + QString::number(i) + u"=v"_s + QString::number(i) + u"\r\n"_s;
    // kEY7 repeats Key7 without regard to case, so lines() stays at 100 and kEY7 is the duplicate.
    // KEY99 finds Key99's value the same way.
    const server::ParamText longText = server::ParamText::parse(longer + u"kEY7=again\r\n"_s);
    EXPECT_EQ(longText.lines().size(), 100);
    EXPECT_EQ(longText.duplicateKey(), u"kEY7"_s);
    EXPECT_EQ(longText.value(u"KEY99"_s), u"v99"_s);
    // dataAction() reads the DataAction value as a whole number.
    EXPECT_EQ(server::ParamText::parse(u"DataAction=12\r\n"_s).dataAction(), 12);
    // Many lines stay cheap (a quadratic key check would hang on a large text).
    QString many;
    // 200000 lines, each "K<i>=v\r\n", are parsed and timed below.
    for (int i = 0; i < 200000; ++i)
        many += u"K"_s + QString::number(i) + u"=v\r\n"_s;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(server::ParamText::parse(many).lines().size(), 200000);
    // A quadratic split takes minutes; the bound leaves room for a busy machine.
    EXPECT_LT(t.elapsed(), testsupport::scaledMs(30000));
    // A DataAction value that is not a number gives -1, and a lower-case key is still read, giving
    // 4.
    EXPECT_EQ(server::ParamText::parse(u"DataAction=x\r\n"_s).dataAction(), -1);
    EXPECT_EQ(server::ParamText::parse(u"dataaction=4\r\n"_s).dataAction(), 4);
}

// A key is found as it is given and without regard to letter case, never by a key that only begins like it.
TEST(ParamText, KeysAreFoundWithoutRegardToCase)
{
    // The text holds a value padded with spaces, two keys where one begins like the other, a key
    // beyond ASCII, a value with character 11, and an empty value.
    const server::ParamText p =
        server::ParamText::parse(u"DataAction=7\r\nIqryDocEntry1= 42 \r\nIqryDocEntry10=x\r\nÄrger=groß\r\n"
                                 u"Remark=a\u000bb\r\nEmpty=\r\n"_s);
    // value() falls back to the default only when the key is absent. Empty is present, so it gives
    // "" and not the default. The empty key, a shorter prefix and a longer key are never found.
    const struct {
        const char16_t* key;
        bool has;
        QString value;
    } cases[] = {
        {u"DataAction", true, u"7"_s},        {u"dataaction", true, u"7"_s},   {u"DATAACTION", true, u"7"_s},
        {u"IqryDocEntry1", true, u" 42 "_s}, {u"iqrydocentry10", true, u"x"_s}, {u"IqryDocEntry", false, {}},
        {u"IqryDocEntry100", false, {}},      {u"ärger", true, u"groß"_s},      {u"ÄRGER", true, u"groß"_s},
        {u"Empty", true, u""_s},              {u"", false, {}},                 {u"Missing", false, {}},
    };
    for (const auto& c : cases) {
        const QStringView key(c.key);
        EXPECT_EQ(p.has(key), c.has) << key.toString().toStdString();
        EXPECT_EQ(p.value(key, u"default"_s), c.has ? c.value : u"default"_s) << key.toString().toStdString();
    }
    // integer() reads " 42 " as 42 despite the spaces. "x" and a missing key both give nullopt.
    EXPECT_EQ(p.integer(u"iqrydocentry1"), 42);
    EXPECT_EQ(p.integer(u"IqryDocEntry10"), std::nullopt);
    EXPECT_EQ(p.integer(u"Missing"), std::nullopt);
    EXPECT_EQ(p.text(u"remark"), u"a\nb"_s);
    EXPECT_EQ(p.dataAction(), 7);
    // A text of many lines finds its keys the same way.
    QString many;
    // Value is i*3, so key999 gives 2997 and Key500 gives 1500. The highest key is Key999, so
    // Key1000 is absent, as is the bare prefix Key.
    for (int i = 0; i < 1000; ++i)
        many += u"Key"_s + QString::number(i) + u"="_s + QString::number(i * 3) + u"\r\n"_s;
    many += u"Ärger=groß\r\n"_s;
    const server::ParamText large = server::ParamText::parse(many);
    EXPECT_EQ(large.value(u"key999"), u"2997"_s);
    EXPECT_EQ(large.value(u"KEY0"), u"0"_s);
    EXPECT_EQ(large.integer(u"Key500"), 1500);
    EXPECT_EQ(large.value(u"ärger"), u"groß"_s);
    EXPECT_FALSE(large.has(u"Key1000"));
    EXPECT_FALSE(large.has(u"Key"));
}

// ---- files -------------------------------------------------------------------------------------------------------

TEST_P(FunctionsTest, UploadLimitIsFiveMiBExactly)
{
    // The demo data may hold files of its own: only what this test stores counts.
    const int files = srv.count(u"Files"_s);
    // Files already in the uploads folder are counted first, so only this test's file is checked
    // below.
    const qsizetype stored = QDir(srv.filesDir() + u"/uploads"_s).entryList(QDir::Files).size();
    // 5242880 is 5 × 1024 × 1024 bytes and is accepted. One byte more is refused.
    const rpc::Record atLimit = upload(QByteArray(5242880, 'a'));
    ASSERT_TRUE(atLimit.boolean(u"Result")) << atLimit.text(u"Message").toStdString();
    const rpc::Record over = upload(QByteArray(5242881, 'a'));
    EXPECT_FALSE(over.boolean(u"Result"));
    EXPECT_EQ(over.text(u"Message"), u"上传文件不能大于5M");
    // Exactly one row and one file are added: the refused upload leaves neither.
    EXPECT_EQ(srv.count(u"Files"_s), files + 1);
    EXPECT_EQ(QDir(srv.filesDir() + u"/uploads"_s).entryList(QDir::Files).size(), stored + 1);
}

TEST_P(FunctionsTest, UploadedFileComesBackByItsId)
{
    const QByteArray bytes("\xFF\xD8\xFF\xE0 picture", 12);
    // The name carries a Windows path, parent steps, a colon and a question mark. Only the last
    // part is kept, with ':' and '?' dropped, which gives "evilname.jpg".
    const rpc::Record up = upload(bytes, u"C:\\Users\\张\\..\\..\\evil:name?.jpg"_s);
    ASSERT_TRUE(up.boolean(u"Result"));
    const QString id = up.text(u"FileID");
    // The FileID is an upper-case GUID without braces. The next test shows its lower-case and
    // braced forms are refused.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_s).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(srv.scalar(u"SELECT FileName FROM Files WHERE FileID = ?"_s, {id}).toString(), u"evilname.jpg");
    EXPECT_EQ(srv.scalar(u"SELECT CorpGUID FROM Files WHERE FileID = ?"_s, {id}).toString(), me.corpGuid);
    // The file on disk is named by its id alone, never by the name the client gave.
    EXPECT_TRUE(QFile::exists(srv.filesDir() + u"/uploads/"_s + id));

    const rpc::Record down = system(u"Download"_s, {{u"FileID"_s, id}});
    ASSERT_TRUE(down.boolean(u"Result"));
    EXPECT_EQ(down.value(u"FileStream").bytes(), bytes);
}

TEST_P(FunctionsTest, FileIdsThatAreNotGuidsNeverReachAPath)
{
    // A file beside the uploads that a path trick would reach.
    QFile secret(srv.filesDir() + u"/secret.txt"_s);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    // A real id is needed to build the variants that add a path to it or change its spelling.
    const QString existing = upload("x").text(u"FileID");
    // Every form is refused and the answer carries no FileStream at all: relative paths, a real id
    // with a path after it, an encoded slash, the lower-case and braced forms of a real id, the
    // empty id and the nil GUID.
    const QString ids[] = {
        u"../secret.txt"_s,
        u"../../platform.db"_s,
        existing + u"/../../secret.txt"_s,
        u"..%2Fsecret.txt"_s,
        existing.toLower(),
        u"{"_s + existing + u"}"_s,
        u""_s,
        u"00000000-0000-0000-0000-000000000000"_s, // well-formed but unknown
    };
    for (const QString& id : ids) {
        const rpc::Record r = system(u"Download"_s, {{u"FileID"_s, id}});
        EXPECT_FALSE(r.boolean(u"Result")) << id.toStdString();
        EXPECT_FALSE(r.contains(u"FileStream")) << id.toStdString();
    }
    EXPECT_EQ(system(u"Download"_s, {{u"FileID"_s, u"../secret.txt"_s}}).text(u"Message"), u"文件标识不正确。");
}

TEST_P(FunctionsTest, UploadBeforeLoginNeedsTheApplicationKey)
{
    namespace reg = testsupport::registration;
    const int files = srv.count(u"Files"_s);
    // With the application key and no session, the upload is stored with an empty CorpGUID, since
    // no company is known before login.
    const rpc::Record ok = system(u"Upload"_s, reg::uploadParams(srv.appKey(), u"营业执照图片"_s, reg::sampleJpeg()), false);
    ASSERT_TRUE(ok.boolean(u"Result")) << ok.text(u"Message").toStdString();
    EXPECT_TRUE(srv.scalar(u"SELECT CorpGUID FROM Files WHERE FileID = ?"_s, {ok.text(u"FileID")}).toString().isEmpty());

    // A nil-GUID application key gives a record with Result false, and the count rises only by the
    // first upload.
    rpc::Record p = reg::uploadParams(u"00000000-0000-0000-0000-000000000000"_s, u"营业执照图片"_s, reg::sampleJpeg());
    const rpc::Record refused = system(u"Upload"_s, p, false);
    EXPECT_FALSE(refused.boolean(u"Result"));
    EXPECT_EQ(srv.count(u"Files"_s), files + 1);

    // A stale session key on an upload is refused like on every call after login.
    p.set(u"SessionKey"_s, u"stale"_s);
    const rpc::Reply stale = srv.call(kSystem, u"Upload"_s, p);
    ASSERT_TRUE(stale.isError());
    EXPECT_EQ(stale.error->text, u"E0001");
}

TEST_P(FunctionsTest, UploadNeedsItsArguments)
{
    // An empty KindID gives the empty-argument message. A FileStream sent as text instead of bytes
    // is also refused.
    rpc::Record p{{u"KindID"_s, u""}, {u"Title"_s, u"t"}, {u"FileName"_s, u"a.png"}, {u"FileStream"_s, QByteArray("x")}};
    EXPECT_EQ(system(u"Upload"_s, p).text(u"Message"), u"输入参数不能为空！");
    p.set(u"KindID"_s, u"1"_s);
    p.set(u"FileStream"_s, u"not bytes"_s);
    EXPECT_FALSE(system(u"Upload"_s, p).boolean(u"Result"));
}

// ---- VINSearch ---------------------------------------------------------------------------------------------------

TEST_P(FunctionsTest, VinSearchAnswersIdsOrAnErrorCode)
{
    struct Case {
        const char* name;
        QString vin;
        bool result;
        QString list;
    };
    // In both answered cases, the lines after the model ids are the VIN's first three characters
    // and its tenth (C, E). E1 and E2 come with Result true, while an unknown VIN gives Result
    // false and no list.
    const Case cases[] = {
        {"one_model", u"LSVAM4187C2184750"_s, true, u"LY0100001\r\nLSV\r\nC"_s},
        {"two_models", u"LFV2A21K8E3052817"_s, true, u"LY0200001\r\nLY0200002\r\nLFV\r\nE"_s},
        {"lower_case_typed", u"lsvam4187c2184750"_s, true, u"LY0100001\r\nLSV\r\nC"_s},
        {"too_short", u"LSVAM4187C218475"_s, true, u"E1"_s},
        {"letter_o", u"LSVAM4187C2184O50"_s, true, u"E2"_s},
        {"unknown", u"LSVAM4187C2184751"_s, false, QString()},
    };
    for (const Case& c : cases) {
        const rpc::Record r = system(u"VINSearch"_s, {{u"VINCode"_s, c.vin}});
        EXPECT_EQ(r.boolean(u"Result"), c.result) << c.name;
        EXPECT_EQ(r.text(u"VINList"), c.list) << c.name;
    }
}

// ---- before login ------------------------------------------------------------------------------------------------

TEST_P(FunctionsTest, CheckUpdateAnswersTheManifestVersion)
{
    // Before any manifest is written, Version is a float of 0.0. Credate and Info still come with
    // their types.
    const rpc::Record r = system(u"CheckUpdate"_s, {{u"Code"_s, u"KH"}}, false);
    ASSERT_TRUE(r.boolean(u"Result"));
    EXPECT_TRUE(r.value(u"Version").isFloat());
    EXPECT_EQ(r.value(u"Version").floatValue(), 0.0);
    EXPECT_TRUE(r.value(u"Credate").isDateTime());
    EXPECT_TRUE(r.value(u"Info").isText());

    // The manifest is overwritten with Version=2016.2, which is read back as that float. Info
    // stays empty while no Info.inf exists.
    QFile manifest(srv.filesDir() + u"/update/KH/Update.inf"_s);
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write("[Base]\r\nVersion=2016.2\r\n");
    manifest.close();
    EXPECT_EQ(system(u"CheckUpdate"_s, {{u"Code"_s, u"KH"}}, false).value(u"Version").floatValue(), 2016.2);
    EXPECT_EQ(system(u"CheckUpdate"_s, {{u"Code"_s, u"KH"}}, false).text(u"Info"), QString());

    // The operator's second manifest travels as Info, text as stored.
    const QByteArray info = "[Base]\r\nVersion=2016.3\r\n; 说明\r\n";
    QFile infoFile(srv.filesDir() + u"/update/KH/Info.inf"_s);
    ASSERT_TRUE(infoFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    infoFile.write(info);
    infoFile.close();
    // Info holds the file's bytes decoded as UTF-8, comment line included.
    EXPECT_EQ(system(u"CheckUpdate"_s, {{u"Code"_s, u"KH"}}, false).text(u"Info"), QString::fromUtf8(info));

    // An update code with no folder gives Result false.
    EXPECT_FALSE(system(u"CheckUpdate"_s, {{u"Code"_s, u"XX"}}, false).boolean(u"Result"));
}

TEST_P(FunctionsTest, SubmitTextIsStored)
{
    namespace reg = testsupport::registration;
    QStringList ids;
    // One upload per required image title, before login; the three ids are passed to validLines.
    for (const QString& title : {u"营业执照图片"_s, u"国税税务登记证图片"_s, u"企业店面图片"_s})
        ids << system(u"Upload"_s, reg::uploadParams(srv.appKey(), title, reg::sampleJpeg()), false).text(u"FileID");
    const QString text = reg::postData(reg::withLine(reg::validLines(ids[0], ids[1], ids[2]), u"Name"_s, u"某某汽修有限公司"_s));
    rpc::Record p = reg::submitParams(srv.appKey(), text);
    EXPECT_TRUE(system(u"SubmitText"_s, p, false).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"Registrations"_s, u"Name = ?"_s, {u"某某汽修有限公司"_s}), 1);
    // A wrong appkey is refused, and the count over the whole table stays at 1.
    p.set(u"appkey"_s, u"wrong"_s);
    EXPECT_FALSE(system(u"SubmitText"_s, p, false).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"Registrations"_s), 1);
}

TEST_P(FunctionsTest, SubmitTextRetriedWithItsIdIsStoredOnce)
{
    // A registration text sent before login is a write like any other: its retry is answered from the record.
    namespace reg = testsupport::registration;
    QStringList ids;
    for (const QString& title : {u"营业执照图片"_s, u"国税税务登记证图片"_s, u"企业店面图片"_s})
        ids << system(u"Upload"_s, reg::uploadParams(srv.appKey(), title, reg::sampleJpeg()), false).text(u"FileID");
    const rpc::Record p = reg::submitParams(
        srv.appKey(), reg::postData(reg::withLine(reg::validLines(ids[0], ids[1], ids[2]), u"Name"_s, u"重试汽修有限公司"_s)));
    // All three calls carry the same request id; each is answered with success, but only one row
    // is stored. A different id stores a second row.
    const rpc::Value id(u"5A0B1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D");
    for (int i = 0; i < 3; ++i) {
        const rpc::Reply r = srv.call(kSystem, u"SubmitText"_s, p, id);
        ASSERT_FALSE(r.isError());
        EXPECT_EQ(r.result.record().text(u"Message"), u"提交成功。");
    }
    EXPECT_EQ(srv.count(u"Registrations"_s, u"Name = ?"_s, {u"重试汽修有限公司"_s}), 1);
    EXPECT_TRUE(srv.call(kSystem, u"SubmitText"_s, p, rpc::Value(u"another-id")).result.record().boolean(u"Result"));
    EXPECT_EQ(srv.count(u"Registrations"_s, u"Name = ?"_s, {u"重试汽修有限公司"_s}), 2);
}

TEST_P(FunctionsTest, SmsAndBlobUpdatesAreRefused)
{
    // SendSMS is refused with its message in the record and not as an RPC error.
    const rpc::Record sms = system(u"SendSMS"_s, {{u"Mobile"_s, u"13800000000"}, {u"Content"_s, u"hi"}});
    EXPECT_FALSE(sms.boolean(u"Result"));
    EXPECT_EQ(sms.text(u"Message"), u"当前企业未允许进行短信发送操作。");
    // UpdateBlob aimed at Users.PasswordHash is answered as a record with Result false, and the
    // stored hash is left as it was.
    const rpc::Reply blob = srv.call(kBusiness, u"UpdateBlob"_s,
                                     {{u"TableName"_s, u"Users"}, {u"UpdateField"_s, u"PasswordHash"},
                                      {u"KeyFieldName"_s, u"UserGUID"}, {u"KeyFieldValue"_s, me.userGuid},
                                      {u"Text"_s, u"x"}, {u"SessionKey"_s, key}});
    ASSERT_FALSE(blob.isError());
    EXPECT_FALSE(blob.result.record().boolean(u"Result"));
    EXPECT_NE(srv.scalar(u"SELECT PasswordHash FROM Users WHERE UserGUID = ?"_s, {me.userGuid}).toString(), u"x");
}

TEST_P(FunctionsTest, UnknownFunctionIsAnErrorAnswer)
{
    // -32601 is JSON-RPC's code for an unknown method; it is given even without a session key.
    const rpc::Reply r = srv.call(kSystem, u"FormatDisk"_s, {});
    ASSERT_TRUE(r.isError());
    EXPECT_EQ(r.errorCode, -32601);
    // GetData lives on "/$Business" only.
    EXPECT_TRUE(srv.call(kSystem, u"GetData"_s, {{u"SessionKey"_s, key}}).isError());
}

// ---- demo data and static files ----------------------------------------------------------------------------------

TEST_P(FunctionsTest, DemoCompanyCanLogIn)
{
    // The demo company's admin and a second demo user both log in with the passwords given here.
    ServerFixture::Account demo{{}, u"3100000001"_s, {}, u"keepr"_s, u"Keepr2026"_s};
    const rpc::Record r = srv.loginRecord(demo);
    ASSERT_TRUE(r.boolean(u"Result"));
    EXPECT_EQ(r.text(u"UserShowName"), u"管理员");
    demo.userAccount = u"lihua"_s;
    demo.password = u"Lihua2026"_s;
    EXPECT_TRUE(srv.loginRecord(demo).boolean(u"Result"));
    // The platform's own company account belongs to no customer.
    EXPECT_EQ(srv.count(u"Corps"_s, u"CorpAccount = '7304815926'"_s), 0);
    // This loop checks only the literals themselves, each ten characters long.
    for (const QString& account : {u"3100000001"_s, u"3100000002"_s})
        EXPECT_EQ(account.size(), 10);
}

TEST_P(FunctionsTest, UpdateFilesAreServedFromTheFolder)
{
    int status = 0;
    // status receives the HTTP status, so a failed fetch prints it.
    auto manifest = testsupport::getPath(srv.baseUrl(), u"/update/KH/Update.inf"_s, &status);
    ASSERT_TRUE(manifest) << status;
    EXPECT_TRUE(manifest->startsWith("[Base]"));
    auto service = testsupport::getPath(srv.baseUrl(), u"/update/status/Service.inf"_s);
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->contains("Service=1"));

    // A version folder and a file are created under the update folder, and the file is served byte
    // for byte over HTTP.
    QDir().mkpath(srv.filesDir() + u"/update/KH/2016.2"_s);
    QFile exe(srv.filesDir() + u"/update/KH/2016.2/orvane.exe"_s);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("binary");
    exe.close();
    EXPECT_EQ(testsupport::getPath(srv.baseUrl(), u"/update/KH/2016.2/orvane.exe"_s), QByteArray("binary"));

    // Nothing outside the update folder.
    for (const QString& path : {u"/update/../platform.db"_s, u"/update/%2e%2e/platform.db"_s, u"/platform.db"_s,
                                u"/uploads/"_s}) {
        EXPECT_FALSE(testsupport::getPath(srv.baseUrl(), path, &status)) << path.toStdString();
        EXPECT_NE(status, 200);
    }
}
