// Several server processes on one database: any of them answers any client. A session made on one is good on
// another, and a write retried on a second process after the first one was killed is answered from the record
// the first one wrote, not applied again.

#include "tests/server/ServerPaths.h"
#include "server/Store.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {


// A call to one of the processes, with the fixture's time-out.
testsupport::RawResult call(const testsupport::ServerProcess& server, const QString& module, const QString& method,
                            const rpc::Record& params, const rpc::Value& id)
{
    return testsupport::postCall(server.baseUrl(), module, rpc::Request{id, method, params}, 10000);
}

class SeveralProcesses : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        location = testsupport::databaseLocation(GetParam(), dir, u"platform.db"_s, &error);
        ASSERT_FALSE(location.isEmpty()) << error.toStdString();
    }

    int submissions(const QString& name)
    {
        server::Store store(location);
        QSqlQuery q = server::exec(store.db(), u"SELECT COUNT(*) FROM Registrations WHERE Name = ?"_s, {name});
        const int n = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        return n;
    }

    QTemporaryDir dir;
    QString location;
};

ORVANE_ON_BOTH_DATABASES(SeveralProcesses);

TEST_P(SeveralProcesses, SessionsAndRetriedWritesCrossProcesses)
{
    const QString files = dir.filePath(u"files"_s);
    const QString program = QStringLiteral(ORVANE_BINARY_DIR "/qfl-server");
    auto first = std::make_unique<testsupport::ServerProcess>();
    ASSERT_TRUE(first->start(program, location, files, true));
    testsupport::ServerProcess second;
    ASSERT_TRUE(second.start(program, location, files, false));

    // A login on the first process, used on the second.
    namespace demo = testsupport::demo;
    const testsupport::RawResult login =
        call(*first, kSystem, u"Login"_s,
                    {{u"corp"_s, demo::kCorp}, {u"user"_s, demo::kAdmin}, {u"pass"_s, demo::kAdminPassword},
                     {u"appkey"_s, u"7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D"}, {u"code"_s, u"KH"}},
                    rpc::Value(u"L-1"));
    ASSERT_TRUE(login.reply) << login.transportError.toStdString() << "; " << first->state();
    const QString key = login.reply->result.record().text(u"SessionKey");
    ASSERT_FALSE(key.isEmpty());
    const testsupport::RawResult company =
        call(second, kBusiness, u"GetData"_s,
                    {{u"BusinessName"_s, u"GetCompanyInfo"}, {u"Params"_s, u"DataAction=3\r\n"}, {u"SessionKey"_s, key}},
                    rpc::Value(u"G-1"));
    ASSERT_TRUE(company.reply) << company.transportError.toStdString() << "; " << second.state();
    ASSERT_FALSE(company.reply->isError()) << company.reply->error->text.toStdString();
    EXPECT_TRUE(company.reply->result.record().boolean(u"Result"));

    // A write on the first process, whose answer the client did not get: the process is killed.
    namespace reg = testsupport::registration;
    const QString appKey = u"7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D"_s;
    QStringList pictures;
    for (int i = 0; i < 3; ++i) {
        const testsupport::RawResult up = call(*first, kSystem, u"Upload"_s, reg::uploadParams(appKey, u"企业店面图片"_s,
                                                                                              reg::sampleJpeg()),
                                                      rpc::Value(u"U-"_s + QString::number(i)));
        ASSERT_TRUE(up.reply) << up.transportError.toStdString() << "; " << first->state();
        pictures << up.reply->result.record().text(u"FileID");
    }
    const rpc::Record text = reg::submitParams(
        appKey, reg::postData(reg::withLine(reg::validLines(pictures[0], pictures[1], pictures[2]), u"Name"_s,
                                            u"跨进程汽修有限公司"_s)));
    const rpc::Value id(u"7D3E1A20-5B4C-4D6E-8F70-9A1B2C3D4E5F");
    ASSERT_TRUE(call(*first, kSystem, u"SubmitText"_s, text, id).reply);
    ::kill(pid_t(first->pid()), SIGKILL);
    ASSERT_TRUE(first->process().waitForFinished(testsupport::scaledMs(10000)));
    first.reset();

    // The retry reaches the second process: answered from the first one's record, applied once.
    const testsupport::RawResult retry = call(second, kSystem, u"SubmitText"_s, text, id);
    ASSERT_TRUE(retry.reply) << retry.transportError.toStdString() << "; " << second.state();
    EXPECT_TRUE(retry.reply->result.record().boolean(u"Result"));
    EXPECT_EQ(retry.reply->result.record().text(u"Message"), u"提交成功。");
    EXPECT_EQ(submissions(u"跨进程汽修有限公司"_s), 1);
    // The session outlives the process that made it.
    const testsupport::RawResult still =
        call(second, kBusiness, u"GetData"_s,
                    {{u"BusinessName"_s, u"GetCompanyInfo"}, {u"Params"_s, u"DataAction=3\r\n"}, {u"SessionKey"_s, key}},
                    rpc::Value(u"G-2"));
    ASSERT_TRUE(still.reply) << still.transportError.toStdString() << "; " << second.state();
    EXPECT_FALSE(still.reply->isError());
}

} // namespace
