// Server processes that start at the same moment on one new database make its schema together: the making is
// decided under a lock (SQLite's write lock, an advisory lock on PostgreSQL), so each finds the others' tables or
// waits for them, and the digest of the definitions is written once.

#include "server/PlatformServer.h"
#include "server/Store.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class SchemaRaces : public ::testing::TestWithParam<testsupport::Database> {};
ORVANE_ON_BOTH_DATABASES(SchemaRaces);

TEST_P(SchemaRaces, ServersStartingTogetherOnANewDatabaseMakeItsSchemaOnce)
{
    QTemporaryDir dir;
    QString error;
    const QString location = testsupport::databaseLocation(GetParam(), dir, u"s.db"_s, &error);
    ASSERT_FALSE(location.isEmpty()) << error.toStdString();

    constexpr int kServers = 3;
    std::atomic<int> answered{0};
    std::vector<std::thread> servers;
    for (int i = 0; i < kServers; ++i)
        servers.emplace_back([&, i] {
            testsupport::ServerProcess process;
            if (!process.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), location,
                               dir.filePath(u"files-"_s + QString::number(i))))
                return;
            const testsupport::RawResult r = testsupport::postCall(
                process.baseUrl(), u"/$System"_s, rpc::Request{rpc::Value(u"S"), u"CheckUpdate"_s, {}});
            if (r.reply && !r.reply->isError())
                ++answered;
        });
    for (std::thread& t : servers)
        t.join();
    EXPECT_EQ(answered.load(), kServers) << "every server started and answered";

    // A server starting afterwards finds the whole schema made from its definitions: nothing to make.
    server::ServerOptions o;
    o.dbPath = location;
    o.filesDir = dir.filePath(u"files"_s);
    o.port = 0;
    o.quiet = true;
    server::PlatformServer after(o);
    QStringList made;
    server::setStatementObserver([&made](const QString& sql, const QVariantList&) {
        if ((sql.startsWith(u"CREATE"_s) || sql.startsWith(u"ALTER"_s))
            && !sql.contains(u"EXISTS SchemaVersion ("_s) && !sql.contains(u"EXISTS Counters ("_s))
            made << sql;
    });
    const bool started = after.start(&error);
    server::setStatementObserver({});
    ASSERT_TRUE(started) << error.toStdString();
    EXPECT_EQ(made.join(u'\n').toStdString(), "");
    QSqlQuery q = server::exec(after.store().db(), u"SELECT COUNT(*) FROM Counters WHERE Name = 'SchemaDefinitions'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    q.finish();
    after.stop();
}

} // namespace
