// The database going away under a running server (PostgreSQL stopped, then started again): every call is answered
// as a call, one that needs the database with the server's failure text that the client shows, and the server
// serves again by itself once the database is back: no call fails once it is, whichever worker and connection of
// the server it reaches.

#include "tests/support/PostgresCluster.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

TEST(DatabaseOutage, CallsAreAnsweredWithTheFailureTextWhileItIsDownAndServedAgainOnceItIsBack)
{
    QString why;
    testsupport::PostgresCluster* cluster = testsupport::PostgresCluster::instance(&why);
    ASSERT_NE(cluster, nullptr) << why.toStdString();
    ServerFixture srv;
    srv.options().database = testsupport::Database::PostgreSQL;
    ASSERT_TRUE(srv.start());
    const QString key = srv.login(srv.addAccount(u"3100000051"_s, u"keepr"_s, u"Pw-51"_s));
    ASSERT_FALSE(key.isEmpty());

    int id = 0;
    auto checkUpdate = [&] {
        return testsupport::postCall(srv.baseUrl(), u"/$System"_s,
                                     rpc::Request{rpc::Value(u"U%1"_s.arg(++id)), u"CheckUpdate"_s,
                                                  rpc::Record{{u"Code"_s, srv.server().options().editionCode}}});
    };
    auto companyRecord = [&] {
        return testsupport::postCall(srv.baseUrl(), u"/$Business"_s,
                                     rpc::Request{rpc::Value(u"R%1"_s.arg(++id)), u"GetData"_s,
                                                  rpc::Record{{u"BusinessName"_s, u"GetCompanyInfo"_s},
                                                              {u"Params"_s, u"DataAction=3\r\nResultDataset=0\r\n"_s},
                                                              {u"SessionKey"_s, key}}});
    };
    auto served = [](const testsupport::RawResult& r) {
        return r.reply && !r.reply->isError() && r.reply->result.record().boolean(u"Result");
    };
    // Calls at once, so that every worker of the server takes one and uses its own database connection.
    auto manyAtOnce = [&] {
        std::vector<testsupport::RaceCall> calls;
        for (int i = 0; i < 3 * srv.server().options().threads; ++i)
            calls.push_back({srv.baseUrl(), testsupport::getDataRequest(u"GetCompanyInfo"_s,
                                                                        {u"DataAction=3"_s, u"ResultDataset=0"_s}, key)});
        return testsupport::raceCalls(calls);
    };
    auto expectAllServed = [&](const char* when) {
        for (int round = 0; round < 3; ++round) {
            int n = 0;
            for (const testsupport::RawResult& r : manyAtOnce())
                EXPECT_TRUE(served(r)) << when << ", round " << round << ", call " << n++ << ": "
                                       << testsupport::answerText(r).toStdString();
        }
        EXPECT_TRUE(served(checkUpdate())) << when;
        EXPECT_TRUE(served(companyRecord())) << when;
    };
    expectAllServed("before the outage");

    // A notification (a request without an id) is answered with nothing, whatever became of it.
    auto notification = [&](const QString& module, const QByteArray& call) {
        return testsupport::postBody(srv.baseUrl(), module, R"({"jsonrpc":"2.0",)" + call + '}', false);
    };
    const QByteArray companyCall = R"("method":"GetData","params":{"BusinessName":"GetCompanyInfo",)"
                                   R"("Params":"DataAction=3\r\nResultDataset=0\r\n","SessionKey":")"
                                   + key.toUtf8() + R"("})";
    const QByteArray updateCall = R"("method":"CheckUpdate","params":{"Code":"KH"})";

    ASSERT_TRUE(cluster->stopServer(&why)) << why.toStdString();
    for (int round = 0; round < 2; ++round) {
        for (const auto& [module, call] :
             {std::pair{u"/$Business"_s, companyCall}, std::pair{u"/$System"_s, updateCall}}) {
            const testsupport::RawResult n = notification(module, call);
            EXPECT_EQ(n.httpStatus, 204) << module.toStdString() << ", round " << round << ": "
                                         << n.transportError.toStdString();
            EXPECT_EQ(n.body, QByteArray()) << module.toStdString() << ", round " << round;
        }
    }
    for (int round = 0; round < 2; ++round) {
        const testsupport::RawResult r = companyRecord();
        EXPECT_EQ(r.httpStatus, 200) << r.transportError.toStdString();
        ASSERT_TRUE(r.reply) << "an answer, not a broken connection: " << r.transportError.toStdString();
        ASSERT_TRUE(r.reply->isError());
        EXPECT_EQ(r.reply->error->text, u"服务器处理失败，请稍后再试。"_s);
        // The update check reads no table, only the update folder: whether it is served depends on whether the
        // worker still holds a connection, but it is answered as a call either way.
        const testsupport::RawResult u = checkUpdate();
        ASSERT_TRUE(u.reply) << "an answer, not a broken connection: " << u.transportError.toStdString();
        if (u.reply->isError()) {
            EXPECT_EQ(u.reply->error->text, u"服务器处理失败，请稍后再试。"_s);
        } else if (!served(u)) {
            EXPECT_EQ(u.reply->result.record().text(u"Message"), u"服务器处理失败，请稍后再试。"_s);
        }
    }

    // The database accepts connections again when the start returns. The connections the outage broke are found
    // and opened again before a call uses them: no call fails, and the session outlived the outage.
    ASSERT_TRUE(cluster->startServer(&why)) << why.toStdString();
    expectAllServed("after the database is back");
}
