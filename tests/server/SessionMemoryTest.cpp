// A server process answers a session check from what it read before while nothing the check depends on changed.
// What another process changes on the same database (a right withdrawn, the user logged in elsewhere, a password
// reset, the user deleted) is seen by this one at the very next call.

#include "tests/server/ServerPaths.h"
#include "platform/core/RightIds.h"
#include "platform/core/Vocabulary.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kMemCorp = u"3100000077"_s;

class SessionMemory : public ::testing::TestWithParam<testsupport::Database> {
public:
    void SetUp() override
    {
        here.options().database = GetParam();
        ASSERT_TRUE(here.start());
        ASSERT_TRUE(there.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), here.dbLocation(), here.filesDir()))
            << there.state();
        admin = here.addAccount(kMemCorp, u"keepr"_s, u"Pw-admin-1"_s);
        clerk = here.addAccount(kMemCorp, u"clerk"_s, u"Pw-clerk-1"_s, {rights::returnManage});
    }

    // A call to the other process.
    rpc::Reply callThere(const QString& module, const QString& method, const rpc::Record& params)
    {
        const testsupport::RawResult r = testsupport::postCall(
            there.baseUrl(), module, rpc::Request{rpc::Value(u"M-%1"_s.arg(++calls)), method, params}, 10000);
        EXPECT_TRUE(r.reply) << r.transportError.toStdString() << "; " << there.state();
        return r.reply.value_or(rpc::Reply::failure(rpc::Value(), u"no answer"_s));
    }

    QString loginThere(const testsupport::ServerFixture::Account& a)
    {
        const rpc::Reply r = callThere(kSystem, u"Login"_s,
                                       {{u"corp"_s, a.corpAccount}, {u"user"_s, a.userAccount},
                                        {u"pass"_s, a.password}, {u"appkey"_s, here.appKey()}, {u"code"_s, u"KH"_s}});
        return r.isError() ? QString() : r.result.record().text(u"SessionKey");
    }

    // A call of this process that checks a right (the company's users with their rights): its answer as the client
    // reads it, the refusal text or "ok".
    QString listUsersHere(const QString& key)
    {
        const rpc::Reply r = here.getData(u"GetRightKH"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s}, key);
        if (r.isError())
            return r.error->text;
        return r.result.record().boolean(u"Result") ? u"ok"_s : r.result.record().text(u"Message");
    }

    // The same call through the other process.
    QString listUsersThere(const QString& key)
    {
        const rpc::Reply r = callThere(kBusiness, u"GetData"_s,
                                       {{u"BusinessName"_s, u"GetRightKH"_s},
                                        {u"Params"_s, u"DataAction=3\r\nResultDataset=1"_s},
                                        {u"SessionKey"_s, key}});
        if (r.isError())
            return r.error->text;
        return r.result.record().boolean(u"Result") ? u"ok"_s : r.result.record().text(u"Message");
    }

    // An operator's tool writes a row again whole with one column changed, as SQLite's "INSERT OR REPLACE" does (on
    // PostgreSQL the same as an insert that updates the row it meets).
    void replaceRow(const QString& table, const QString& keyColumn, const QString& key, const QString& column,
                    const QVariant& value)
    {
        const bool pg = GetParam() == testsupport::Database::PostgreSQL;
        const QSqlRecord record = here.db().record(pg ? table.toLower() : table);
        QStringList columns, values, updates;
        for (int i = 0; i < record.count(); ++i) {
            const QString c = record.fieldName(i);
            columns << c;
            values << (c.compare(column, Qt::CaseInsensitive) == 0 ? u"?"_s : c);
            updates << c + u" = excluded."_s + c;
        }
        const QString select = u" ("_s + columns.join(u", "_s) + u") SELECT "_s + values.join(u", "_s) + u" FROM "_s
                               + table + u" WHERE "_s + keyColumn + u" = ?"_s;
        if (!pg)
            here.exec(u"INSERT OR REPLACE INTO "_s + table + select, {value, key});
        else
            here.exec(u"INSERT INTO "_s + table + select + u" ON CONFLICT ("_s + keyColumn + u") DO UPDATE SET "_s
                          + updates.join(u", "_s),
                      {value, key});
    }

    testsupport::ServerFixture here;
    testsupport::ServerProcess there;
    testsupport::ServerFixture::Account admin, clerk;
    int calls = 0;
};

ORVANE_ON_BOTH_DATABASES(SessionMemory);

TEST_P(SessionMemory, ARightWithdrawnByAnotherProcessIsRefusedAtTheNextCall)
{
    const QString key = here.login(clerk);
    ASSERT_FALSE(key.isEmpty());
    // Asked twice: the second check may answer from what the first one read.
    ASSERT_EQ(listUsersHere(key), u"ok"_s);
    ASSERT_EQ(listUsersHere(key), u"ok"_s);

    const QString adminThere = loginThere(admin);
    ASSERT_FALSE(adminThere.isEmpty());
    const rpc::Reply saved = callThere(kBusiness, u"GetData"_s,
                                       {{u"BusinessName"_s, u"GetRightKH"_s},
                                        {u"Params"_s, u"DataAction=2\r\nLinkerID=%1\r\nCount=0\r\nResultDataset=0"_s
                                                          .arg(clerk.userGuid)},
                                        {u"SessionKey"_s, adminThere}});
    ASSERT_FALSE(saved.isError());
    ASSERT_TRUE(saved.result.record().boolean(u"Result")) << saved.result.record().text(u"Message").toStdString();

    EXPECT_EQ(listUsersHere(key), domain::refusals::noRight);

    // Given back there, it holds here again at once.
    const rpc::Reply again = callThere(
        kBusiness, u"GetData"_s,
        {{u"BusinessName"_s, u"GetRightKH"_s},
         {u"Params"_s, u"DataAction=2\r\nLinkerID=%1\r\nCount=1\r\nRightID1=%2\r\nResultDataset=0"_s.arg(
                           clerk.userGuid, rights::returnManage)},
         {u"SessionKey"_s, adminThere}});
    ASSERT_TRUE(!again.isError() && again.result.record().boolean(u"Result"));
    EXPECT_EQ(listUsersHere(key), u"ok"_s);
}

// What ends a session elsewhere, each seen by this process at the next call after it answered that session twice.
TEST_P(SessionMemory, ASessionEndedByAnotherProcessIsRefusedAtTheNextCall)
{
    struct Case {
        const char* what;
        std::function<void(SessionMemory&)> endThere;
        QString answer;
    };
    const auto asAdminThere = [](SessionMemory& t, const QString& params) {
        const QString adminThere = t.loginThere(t.admin);
        ASSERT_FALSE(adminThere.isEmpty());
        const rpc::Reply r = t.callThere(kBusiness, u"GetData"_s,
                                         {{u"BusinessName"_s, u"GetUserInfoKH"_s},
                                          {u"Params"_s, params},
                                          {u"SessionKey"_s, adminThere}});
        ASSERT_TRUE(!r.isError() && r.result.record().boolean(u"Result"))
            << (r.isError() ? r.error->text : r.result.record().text(u"Message")).toStdString();
    };
    const Case cases[] = {
        {"logged in there", [](SessionMemory& t) { ASSERT_FALSE(t.loginThere(t.clerk).isEmpty()); },
         domain::session::displaced},
        {"password reset there",
         [&](SessionMemory& t) {
             asAdminThere(t, u"DataAction=6\r\nDocEntry=%1\r\nPassword=Pw-clerk-2\r\nResultDataset=0"_s.arg(t.clerk.userGuid));
             t.clerk.password = u"Pw-clerk-2"_s;
         },
         domain::session::passwordChanged},
        {"user deleted there",
         [&](SessionMemory& t) {
             asAdminThere(t, u"DataAction=5\r\nDocEntry=%1\r\nResultDataset=0"_s.arg(t.clerk.userGuid));
         },
         domain::session::expired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = here.login(clerk);
        ASSERT_FALSE(key.isEmpty());
        ASSERT_EQ(listUsersHere(key), u"ok"_s);
        ASSERT_EQ(listUsersHere(key), u"ok"_s);
        c.endThere(*this);
        EXPECT_EQ(listUsersHere(key), c.answer);
    }
}

// What an operator's tool writes straight into the database, past both processes: a row written again whole
// (SQLite's "INSERT OR REPLACE" runs no delete trigger for the row it replaces), a last use set back. Each process
// answered the session twice before; whichever is asked first, both refuse at the next call as they would have
// without remembering anything.
TEST_P(SessionMemory, ARowWrittenByAnOperatorsToolIsSeenByBothProcessesAtTheNextCall)
{
    struct Case {
        const char* what;
        std::function<void(SessionMemory&, const QString& key)> write;
        QString answer;
    };
    const Case cases[] = {
        {"user disabled by a replaced row",
         [](SessionMemory& t, const QString&) {
             t.replaceRow(u"Users"_s, u"UserGUID"_s, t.clerk.userGuid, u"Enabled"_s, 0);
         },
         domain::refusals::noRight},
        {"session displaced by a replaced row",
         [](SessionMemory& t, const QString& key) {
             t.replaceRow(u"ServerSessions"_s, u"SessionKey"_s, key, u"Displaced"_s, 1);
         },
         domain::session::displaced},
        {"last use set back past the idle time",
         [](SessionMemory& t, const QString& key) {
             t.here.exec(u"UPDATE ServerSessions SET LastUsed = ? WHERE SessionKey = ?"_s,
                         {QDateTime::currentMSecsSinceEpoch() - 30LL * 24 * 3600 * 1000, key});
         },
         domain::session::expired},
    };
    for (const Case& c : cases) {
        for (const bool hereFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (hereFirst ? ", this process first" : ", the other process first"));
            here.exec(u"UPDATE Users SET Enabled = 1 WHERE UserGUID = ?"_s, {clerk.userGuid});
            const QString key = here.login(clerk);
            ASSERT_FALSE(key.isEmpty());
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(listUsersHere(key), u"ok"_s);
                ASSERT_EQ(listUsersThere(key), u"ok"_s);
            }
            c.write(*this, key);
            if (hereFirst) {
                EXPECT_EQ(listUsersHere(key), c.answer);
                EXPECT_EQ(listUsersThere(key), c.answer);
            } else {
                EXPECT_EQ(listUsersThere(key), c.answer);
                EXPECT_EQ(listUsersHere(key), c.answer);
            }
        }
    }
}

}  // namespace
