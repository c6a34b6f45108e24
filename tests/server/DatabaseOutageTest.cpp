// The database going away under a running server (PostgreSQL stopped, then started again): every call is answered
// as a call, one that needs the database with the server's failure text that the client shows, and the server
// serves again by itself once the database is back.

#include "tests/support/PostgresCluster.h"
#include "tests/support/ServerFixture.h"

#include <QDeadlineTimer>
#include <QThread>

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
    ASSERT_TRUE(served(checkUpdate()));
    ASSERT_TRUE(served(companyRecord()));

    ASSERT_TRUE(cluster->stopServer(&why)) << why.toStdString();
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
        if (u.reply->isError())
            EXPECT_EQ(u.reply->error->text, u"服务器处理失败，请稍后再试。"_s);
        else if (!served(u))
            EXPECT_EQ(u.reply->result.record().text(u"Message"), u"服务器处理失败，请稍后再试。"_s);
    }

    ASSERT_TRUE(cluster->startServer(&why)) << why.toStdString();
    // The first call after the restart may still meet the connection the outage broke; the server opens a new one.
    const QDeadlineTimer deadline(20000);
    bool back = false;
    while (!back && !deadline.hasExpired()) {
        back = served(checkUpdate()) && served(companyRecord());
        if (!back)
            QThread::msleep(50);
    }
    EXPECT_TRUE(back) << "the server serves again without a restart of its own";
    EXPECT_TRUE(served(checkUpdate()));
    EXPECT_TRUE(served(companyRecord())) << "the session outlived the outage";
}
