// The server driven by a JSON-RPC 2.0 client that is not ours: curl, as an operator's script or a monitoring
// probe would use it. Plain calls get plain JSON; compression only when asked for; a parse error, a
// notification and a batch are answered as JSON-RPC 2.0 says.

#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

struct CurlAnswer {
    int status = 0;
    QByteArray headers;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class PlainClient : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"curl"_s).isEmpty())
            GTEST_FAIL() << "curl is not installed (scripts/setup installs it)";
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
    }

    // POSTs `body` to the module with curl; extra arguments go before the URL.
    CurlAnswer post(const QString& module, const QByteArray& body, const QStringList& extra = {})
    {
        QTemporaryDir dir;
        const QString headers = dir.filePath(u"headers"_s);
        const QString input = dir.filePath(u"body"_s);
        QFile f(input);
        f.open(QIODevice::WriteOnly);
        f.write(body);
        f.close();
        QProcess curl;
        curl.start(u"curl"_s, QStringList{u"-s"_s, u"-S"_s, u"-D"_s, headers, u"-o"_s, dir.filePath(u"out"_s), u"-w"_s,
                                          u"%{http_code}"_s, u"-H"_s, u"Content-Type: application/json"_s,
                                          u"--data-binary"_s, u"@"_s + input}
                                  + extra + QStringList{srv.baseUrl() + module});
        CurlAnswer a;
        if (!curl.waitForFinished(testsupport::scaledMs(20000)))
            return a;
        a.status = curl.readAllStandardOutput().toInt();
        QFile h(headers);
        if (h.open(QIODevice::ReadOnly))
            a.headers = h.readAll().toLower();
        QFile o(dir.filePath(u"out"_s));
        if (o.open(QIODevice::ReadOnly))
            a.body = o.readAll();
        return a;
    }

    ServerFixture srv;
};

ORVANE_ON_BOTH_DATABASES(PlainClient);

const QByteArray kCheck = R"({"jsonrpc":"2.0","id":7,"method":"CheckUpdate","params":{"Code":"KH"}})";

TEST_P(PlainClient, APlainCallGetsPlainJson)
{
    const CurlAnswer a = post(u"/$System"_s, kCheck);
    EXPECT_EQ(a.status, 200);
    EXPECT_FALSE(a.headers.contains("content-encoding"));
    const QJsonObject o = a.json();
    EXPECT_EQ(o.value(u"jsonrpc").toString(), u"2.0");
    EXPECT_EQ(o.value(u"id").toInt(), 7);
    EXPECT_TRUE(o.value(u"result").toObject().value(u"Result").toBool()) << a.body.toStdString();
}

TEST_P(PlainClient, ACompressedCallGetsACompressedAnswer)
{
    // The request deflated, and the answer asked for deflated only (a small one goes plain to a client that takes
    // plain answers too): curl inflates it again.
    const CurlAnswer a = post(u"/$System"_s, rpc::deflateBody(kCheck),
                              {u"-H"_s, u"Content-Encoding: deflate"_s, u"-H"_s,
                               u"Accept-Encoding: deflate, identity;q=0"_s,
                               u"--compressed"_s});
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.headers.contains("content-encoding: deflate"));
    EXPECT_EQ(a.json().value(u"id").toInt(), 7);
    EXPECT_TRUE(a.json().value(u"result").toObject().value(u"Result").toBool()) << a.body.toStdString();
}

TEST_P(PlainClient, ABodyThatIsNotJsonIsAParseError)
{
    const QJsonObject o = post(u"/$System"_s, "this is not json").json();
    EXPECT_TRUE(o.value(u"id").isNull());
    EXPECT_EQ(o.value(u"error").toObject().value(u"code").toInt(), -32700);
    // JSON that is no request is an invalid request.
    EXPECT_EQ(post(u"/$System"_s, R"({"jsonrpc":"2.0","id":1})").json().value(u"error").toObject().value(u"code").toInt(),
              -32600);
}

TEST_P(PlainClient, ANotificationGetsNoAnswerAndMayNotWrite)
{
    const CurlAnswer read = post(u"/$System"_s, R"({"jsonrpc":"2.0","method":"CheckUpdate","params":{"Code":"KH"}})");
    EXPECT_EQ(read.status, 204);
    EXPECT_TRUE(read.body.isEmpty());
    // A write needs its id (a retry could not be told from a new call): refused, nothing stored.
    const QByteArray submit = R"("method":"SubmitText","params":{"appkey":")" + srv.appKey().toUtf8()
                              + R"(","code":"KH","Name":"无编号汽修","TypeID":"1","PostData":"x"}})";
    EXPECT_EQ(post(u"/$System"_s, R"({"jsonrpc":"2.0",)" + submit).status, 204);
    const QJsonObject withNull = post(u"/$System"_s, R"({"jsonrpc":"2.0","id":null,)" + submit).json();
    EXPECT_EQ(withNull.value(u"error").toObject().value(u"code").toInt(), -32600);
    EXPECT_EQ(withNull.value(u"error").toObject().value(u"message").toString(),
              u"invalid request: a call that writes needs an id");
    EXPECT_EQ(srv.count(u"Registrations"_s), 0);
}

TEST_P(PlainClient, ABatchIsRefusedWithTheStandardError)
{
    const CurlAnswer a = post(u"/$System"_s, "[" + kCheck + "," + kCheck + "]");
    const QJsonObject o = a.json();
    EXPECT_TRUE(o.value(u"id").isNull());
    EXPECT_EQ(o.value(u"error").toObject().value(u"code").toInt(), -32600);
    EXPECT_EQ(o.value(u"error").toObject().value(u"message").toString(),
              u"invalid request: batches are not accepted; send each call as a request of its own");
}

} // namespace
