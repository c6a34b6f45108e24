// A stop of the server while a call waits for SQLite's write lock, which another connection holds: the wait ends
// with the stop (as a running statement is interrupted), not when the lock's time-out runs out.

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

std::atomic<bool> g_lwWriting{false};

TEST(StopDuringLockWait, AStopEndsAWaitForTheWriteLock)
{
    testsupport::ServerFixture srv;
    srv.options().registerAreas = [](server::Registry& r) {
        r.addTable({u"LockWaitProbe"_s,
                    {{u"DocEntry"_s, FieldType::Guid, 36}, {u"CorpGUID"_s, FieldType::Guid, 36}},
                    u"DocEntry"_s,
                    u"CorpGUID"_s,
                    {}});
        r.addBusiness(u"LockWaitProbe"_s, 1, [](server::CallContext& c) {
            g_lwWriting = true;
            server::WriteTransaction t(c.db);
            server::exec(c.db, u"INSERT INTO LockWaitProbe (DocEntry, CorpGUID) VALUES (?, ?)"_s,
                         {server::newGuid(), c.session.corpGuid});
            t.commit();
            return server::okReply();
        });
    };
    ASSERT_TRUE(srv.start());
    const QString key = srv.login(srv.addAccount(u"3100000078"_s, u"lock"_s, u"Pw-Lock78"_s));
    ASSERT_FALSE(key.isEmpty());

    // Another program's connection holds the database's write lock for as long as the test runs.
    const QString holderName = u"lock-wait-holder"_s;
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(u"QSQLITE"_s, holderName);
        holder.setDatabaseName(srv.dbLocation());
        ASSERT_TRUE(holder.open());
        ASSERT_TRUE(QSqlQuery(holder).exec(u"BEGIN IMMEDIATE"_s));
    }

    g_lwWriting = false;
    auto answer = std::async(std::launch::async, [&] {
        return testsupport::raceCalls({{srv.baseUrl(),
                                        testsupport::getDataRequest(u"LockWaitProbe"_s, {u"DataAction=1"_s}, key),
                                        u"/$Business"_s, {}}})
            .front();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::scaledMs(30000));
    while (!g_lwWriting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(g_lwWriting);

    // The server gives the calls under way a second before it interrupts them; the lock's time-out is ten.
    const auto stopping = std::chrono::steady_clock::now();
    srv.stop();
    const auto took = std::chrono::steady_clock::now() - stopping;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), testsupport::scaledMs(4000));
    const testsupport::RawResult r = answer.get();
    if (r.reply) {
        EXPECT_EQ(testsupport::answerText(r), u"Result false: 服务器处理失败，请稍后再试。"_s);
    }
    EXPECT_EQ(srv.count(u"LockWaitProbe"_s), 0);

    QSqlQuery(QSqlDatabase::database(holderName)).exec(u"ROLLBACK"_s);
    QSqlDatabase::removeDatabase(holderName);
}

} // namespace
