// A write statement runs only inside a WriteTransaction: the store refuses one outside it (a plain transaction is
// not enough), so a handler that writes without taking its turn fails wherever a test reaches it. The schema, the
// demo seed and rows a test sets up say so with a scope of their own; the server's own state goes through
// execState. Reads run anywhere.

#include "server/ReplyTables.h"
#include "server/Store.h"
#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class WriteRule : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        const QString location = testsupport::databaseLocation(GetParam(), dir, u"rule.db"_s, &error);
        ASSERT_FALSE(location.isEmpty()) << error.toStdString();
        store = std::make_unique<server::Store>(location);
        const server::SchemaScope schema;
        server::exec(store->db(), u"CREATE TABLE Ruled (K INTEGER PRIMARY KEY, V INTEGER NOT NULL)"_s);
        server::exec(store->db(), u"INSERT INTO Ruled (K, V) VALUES (1, 10)"_s);
    }

    // What exec() of the statement did: "ran", or the store's refusal.
    QString run(const QString& sql)
    {
        try {
            server::exec(store->db(), sql);
            return u"ran"_s;
        } catch (const server::DbError& e) {
            return QString::fromStdString(e.what());
        }
    }

    qint64 valueOf(int k)
    {
        QSqlQuery q = server::exec(store->db(), u"SELECT V FROM Ruled WHERE K = ?"_s, {k});
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    QTemporaryDir dir;
    std::unique_ptr<server::Store> store;
};

ORVANE_ON_BOTH_DATABASES(WriteRule);

TEST_P(WriteRule, EveryKindOfWriteIsRefusedOutsideAWriteTransactionAndNothingIsWritten)
{
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    const QString writes[] = {
        u"INSERT INTO Ruled (K, V) VALUES (2, 20)"_s,
        u"  insert into Ruled (K, V) VALUES (2, 20) ON CONFLICT (K) DO UPDATE SET V = 21"_s,
        u"UPDATE Ruled SET V = 11 WHERE K = 1"_s,
        u"\n\tupdate Ruled SET V = 11"_s,
        u"DELETE FROM Ruled WHERE K = 1"_s,
        pg ? u"DELETE FROM Ruled"_s : u"REPLACE INTO Ruled (K, V) VALUES (1, 12)"_s,
    };
    const std::function<void(const QString&)> outside[] = {
        [&](const QString& sql) { EXPECT_EQ(run(sql), u"write outside a write transaction: "_s + sql.simplified()); },
        [&](const QString& sql) {
            server::Transaction plain(store->db());
            EXPECT_EQ(run(sql), u"write outside a write transaction: "_s + sql.simplified());
            plain.commit();
        },
        [&](const QString& sql) {
            {
                server::WriteTransaction done(store->db());
                done.commit();
            }
            EXPECT_EQ(run(sql), u"write outside a write transaction: "_s + sql.simplified());
        },
    };
    for (const QString& sql : writes) {
        SCOPED_TRACE(sql.toStdString());
        for (const auto& attempt : outside)
            attempt(sql);
    }
    EXPECT_EQ(valueOf(1), 10);
    EXPECT_EQ(valueOf(2), -1);
}

TEST_P(WriteRule, AWriteTransactionAndTheScopesThatSaySoLetWritesThrough)
{
    {
        server::WriteTransaction tx(store->db());
        EXPECT_EQ(run(u"UPDATE Ruled SET V = 11 WHERE K = 1"_s), u"ran"_s);
        {
            // A helper's own transaction inside the write is a savepoint of it.
            server::Transaction inner(store->db());
            EXPECT_EQ(run(u"INSERT INTO Ruled (K, V) VALUES (2, 20)"_s), u"ran"_s);
            inner.commit();
        }
        tx.commit();
    }
    EXPECT_EQ(valueOf(1), 11);
    EXPECT_EQ(valueOf(2), 20);
    {
        const server::SeedScope seed;
        EXPECT_EQ(run(u"UPDATE Ruled SET V = 12 WHERE K = 1"_s), u"ran"_s);
    }
    {
        const server::SchemaScope schema;
        EXPECT_EQ(run(u"DELETE FROM Ruled WHERE K = 2"_s), u"ran"_s);
    }
    // The server's own state tables.
    server::execState(store->db(), u"UPDATE Ruled SET V = 13 WHERE K = 1"_s);
    EXPECT_EQ(valueOf(1), 13);
    EXPECT_EQ(valueOf(2), -1);
    // Once the scopes are gone the rule holds again; reads run anywhere.
    EXPECT_EQ(run(u"UPDATE Ruled SET V = 14 WHERE K = 1"_s),
              u"write outside a write transaction: UPDATE Ruled SET V = 14 WHERE K = 1"_s);
    const bool pg = GetParam() == testsupport::Database::PostgreSQL;
    EXPECT_EQ(run(pg ? u"SELECT V FROM Ruled FOR UPDATE"_s : u"SELECT V FROM Ruled"_s), u"ran"_s);
    EXPECT_EQ(run(u"WITH r AS (SELECT V FROM Ruled) SELECT V FROM r"_s), u"ran"_s);
    EXPECT_EQ(valueOf(1), 13);
}

// Through the server: a handler that writes without a write transaction answers the server's failure text and
// leaves nothing behind (no row, no record of the call); the same write in one is stored.
TEST_P(WriteRule, AHandlerThatWritesWithoutAWriteTransactionFailsAndStoresNothing)
{
    testsupport::ServerFixture srv;
    srv.options().database = GetParam();
    srv.options().registerAreas = [](server::Registry& r) {
        r.addTable({u"TRUL"_s,
                    {{u"DocEntry"_s, FieldType::Guid, 36}, {u"CorpGUID"_s, FieldType::Guid, 36}},
                    u"DocEntry"_s,
                    u"CorpGUID"_s,
                    {}});
        const auto insert = [](server::CallContext& c) {
            server::exec(c.db, u"INSERT INTO TRUL (DocEntry, CorpGUID) VALUES (?, ?)"_s,
                         {server::newGuid(), c.session.corpGuid});
        };
        r.addBusiness(u"TestRuleWrite"_s, 1, [insert](server::CallContext& c) {
            insert(c);
            return server::okReply();
        });
        r.addBusiness(u"TestRuleWrite"_s, 2, [insert](server::CallContext& c) {
            server::Transaction plain(c.db);
            insert(c);
            plain.commit();
            return server::okReply();
        });
        r.addBusiness(u"TestRuleWrite"_s, 3, [insert](server::CallContext& c) {
            server::WriteTransaction tx(c.db);
            insert(c);
            tx.commit();
            return server::okReply();
        });
    };
    ASSERT_TRUE(srv.start());
    const QString key = srv.login(srv.addAccount(u"3100000081"_s, u"keepr"_s, u"Pw-Rule81"_s));
    ASSERT_FALSE(key.isEmpty());
    const auto answer = [&](int action) {
        const rpc::Reply r = srv.getData(u"TestRuleWrite"_s, {u"DataAction=%1"_s.arg(action)}, key);
        if (r.isError())
            return r.error->text;
        return r.result.record().boolean(u"Result") ? u"ok"_s : r.result.record().text(u"Message");
    };
    EXPECT_EQ(answer(1), u"服务器处理失败，请稍后再试。"_s);
    EXPECT_EQ(answer(2), u"服务器处理失败，请稍后再试。"_s);
    EXPECT_EQ(srv.count(u"TRUL"_s), 0);
    EXPECT_EQ(srv.count(u"ReplayRecords"_s), 0);
    EXPECT_EQ(answer(3), u"ok"_s);
    EXPECT_EQ(srv.count(u"TRUL"_s), 1);
}

} // namespace
