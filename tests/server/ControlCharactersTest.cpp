// Control characters in what a client sends are refused with a clear error before anything reaches the database,
// alike on SQLite and PostgreSQL (where a NUL made the server fail); tab, the line ends and character 11 (a line
// break inside a parameter value) stay allowed.

#include "platform/core/FileGroups.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// A fixture parameterised by the database, so each test below runs once for every database the
// macro at the end of the file instantiates it with.
class ControlCharactersTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    // Starts a server on the chosen database, adds one account and logs it in; the key is used by
    // the cases and by the closing check that the session still works.
    void SetUp() override
    {
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        account = srv.addAccount(u"3100000041"_s, u"keepr"_s, u"Pw-41"_s);
        key = srv.login(account);
        // An empty key means the login failed, and the calls below would then be refused for the
        // wrong reason.
        ASSERT_FALSE(key.isEmpty());
    }

    ServerFixture srv;
    ServerFixture::Account account;
    QString key;
};

// Builds a change log with one inserted row whose Remark cell holds the given text, so a control
// character reaches the server inside a cell of a delta rather than as a plain parameter.
rpc::Value deltaWithRemark(const QString& remark)
{
    rpc::Delta d;
    d.actions = {rpc::Delta::Insert};
    d.images.fields = {{u"DocEntry"_s, FieldType::Guid, 36}, {u"Remark"_s, FieldType::Memo, 0}};
    d.images.rows = {{rpc::Value(u"0D000000-0000-4000-8000-000000000001"_s), rpc::Value(remark)}};
    return rpc::deltaToValue(d);
}

} // namespace

TEST_P(ControlCharactersTest, AValueHoldingOneIsRefusedNamingTheParameterAndNothingIsStored)
{
    // Built from a single QChar so the string holds exactly one NUL character.
    const QString nul = QString(QChar(u'\0'));
    struct Case {
        const char* name;
        QString module, method;
        rpc::Record params;
        QString message;
    };
    // The expected text ends with where the character sits: the parameter's name, or for a line of
    // Params or a cell of a delta, the outer name, a slash and the inner name, as in Params/Remark
    // and Delta0/Remark.
    const QList<Case> cases = {
        {"NUL in a line of the parameter text", u"/$Business"_s, u"GetData"_s,
         {{u"BusinessName"_s, u"GetCompanyInfo"_s},
          {u"Params"_s, QString(u"DataAction=3\r\nRemark=a"_s + nul + u"b\r\nResultDataset=0\r\n"_s)},
          {u"SessionKey"_s, key}},
         u"参数中含有不允许的控制字符：Params/Remark"_s},
        {"escape in a business name", u"/$Business"_s, u"GetData"_s,
         {{u"BusinessName"_s, u"GetCompanyInfo\u001b"_s}, {u"Params"_s, u"DataAction=3"_s}, {u"SessionKey"_s, key}},
         u"参数中含有不允许的控制字符：BusinessName"_s},
        {"NUL in the session key", u"/$Business"_s, u"GetData"_s,
         {{u"BusinessName"_s, u"GetCompanyInfo"_s}, {u"Params"_s, u"DataAction=3"_s}, {u"SessionKey"_s, QString(key + nul)}},
         u"参数中含有不允许的控制字符：SessionKey"_s},
        {"a control character in a login name", u"/$System"_s, u"Login"_s,
         {{u"corp"_s, account.corpAccount}, {u"user"_s, u"keepr\u0001"_s}, {u"pass"_s, u"Pw-41"_s},
          {u"appkey"_s, srv.appKey()}, {u"code"_s, u"KH"_s}},
         u"参数中含有不允许的控制字符：user"_s},
        {"NUL in an upload's title", u"/$System"_s, u"Upload"_s,
         {{u"KindID"_s, filegroups::fgPurchaseOrder}, {u"Title"_s, QString(u"灯"_s + nul)}, {u"FileName"_s, u"X.jpg"_s},
          {u"PostContent"_s, QString()}, {u"FileStream"_s, QByteArray(10, 'j')}, {u"SessionKey"_s, key}},
         u"参数中含有不允许的控制字符：Title"_s},
        {"a cell of a change log", u"/$Business"_s, u"UpdateData"_s,
         {{u"BusinessName"_s, u"GetCompanyInfo"_s}, {u"Delta0"_s, deltaWithRemark(u"x\u0007"_s)},
          {u"SessionKey"_s, key}},
         u"参数中含有不允许的控制字符：Delta0/Remark"_s},
    };
    // The upload case must store nothing, so the Files count is taken before the calls and
    // compared with the count after them.
    const int files = srv.count(u"Files"_s);
    for (const Case& c : cases) {
        const rpc::Reply r = srv.call(c.module, c.method, c.params);
        ASSERT_TRUE(r.isError()) << c.name;
        EXPECT_EQ(r.error->text, c.message) << c.name;
        // -32602 is the JSON-RPC code for invalid params, which keeps the refusal apart from a
        // failure of the server.
        EXPECT_EQ(r.errorCode, -32602) << c.name;
    }
    EXPECT_EQ(srv.count(u"Files"_s), files);
    // The session stands: the refusal was no failure of the server.
    EXPECT_TRUE(srv.getData(u"GetCompanyInfo"_s, {u"DataAction=3"_s, u"ResultDataset=0"_s}, key)
                    .result.record()
                    .boolean(u"Result"));
}

TEST_P(ControlCharactersTest, TabLineEndsAndTheLineBreakMarkStayAllowed)
{
    // The Remark line holds a tab and character 11 between its letters, and the read must still
    // succeed.
    const rpc::Reply read = srv.getData(
        u"GetCompanyInfo"_s, {u"DataAction=3"_s, u"Remark=a\tb\u000bc"_s, u"ResultDataset=0"_s}, key);
    ASSERT_FALSE(read.isError()) << read.error->text.toStdString();
    EXPECT_TRUE(read.result.record().boolean(u"Result"));

    // PostContent mixes CRLF, a bare LF and character 11, and the title holds a tab; a sample JPEG
    // is sent so that the upload itself can succeed.
    const rpc::Reply upload = srv.call(u"/$System"_s, u"Upload"_s,
                                       {{u"KindID"_s, filegroups::fgPurchaseOrder},
                                        {u"Title"_s, u"左前\t大灯"_s},
                                        {u"FileName"_s, u"X.jpg"_s},
                                        {u"PostContent"_s, u"第一行\r\n第二行\n第三行\u000b第四行"_s},
                                        {u"FileStream"_s, testsupport::registration::sampleJpeg()},
                                        {u"SessionKey"_s, key}});
    ASSERT_FALSE(upload.isError()) << upload.error->text.toStdString();
    ASSERT_TRUE(upload.result.record().boolean(u"Result"));
    // Reading the title back from the table shows the tab reached the database as it was sent.
    EXPECT_EQ(srv.scalar(u"SELECT Title FROM Files WHERE FileID = ?"_s, {upload.result.record().text(u"FileID")})
                  .toString(),
              u"左前\t大灯"_s);
}

// Instantiates the parameterised tests for the databases, so every case runs on each of them.
ORVANE_ON_BOTH_DATABASES(ControlCharactersTest);
