#pragma once
// The fixture of the races the demo workshop's administrator runs: the demo server on the database of the test's
// parameter, the administrator's session, and a second server process on the same database. The calls of a race
// go to the two processes in turn.

#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace racestest {

class DemoAdministratorRaces : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.login({testsupport::demo::kCorpGuid, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                         testsupport::demo::kAdminPassword});
        ASSERT_FALSE(key.isEmpty());
        ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    }

    // The server process of the n-th call of a race: the two take turns.
    QString base(int n) const { return n % 2 ? second.baseUrl() : srv.baseUrl(); }

    // An UpdateData call of change logs, and a GetData call of a business, by the administrator.
    testsupport::RaceCall save(int n, const QList<testsupport::RaceChangeLog>& logs) const
    {
        return {base(n), testsupport::updateDataRequest(logs, key), QStringLiteral("/$Business"), {}};
    }
    testsupport::RaceCall business(int n, const QString& name, const QStringList& lines) const
    {
        return {base(n), testsupport::getDataRequest(name, lines, key), QStringLiteral("/$Business"), {}};
    }

    static QStringList texts(const std::vector<testsupport::RawResult>& answers)
    {
        QStringList out;
        for (const testsupport::RawResult& r : answers)
            out << testsupport::answerText(r);
        return out;
    }

    testsupport::ServerFixture srv;
    QTemporaryDir files;
    testsupport::ServerProcess second;
    QString key;
};

}  // namespace racestest
