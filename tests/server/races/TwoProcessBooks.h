#pragma once
// The fixture of the races over a workshop's books: the demo books of WorkshopBooksTest and a second server process
// on the same database. The calls of a round go to the two processes in turn.

#include "tests/support/RaceClients.h"
#include "tests/support/WorkshopBooks.h"

#include <QTemporaryDir>

namespace racestest {

class TwoProcessBooksTest : public testsupport::WorkshopBooksTest {
protected:
    void SetUp() override
    {
        WorkshopBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    }

    // The server of a round's call: the two processes take turns.
    QString serverFor(int round, int call) const { return (round + call) % 2 ? second.baseUrl() : srv.baseUrl(); }

    QTemporaryDir files;
    testsupport::ServerProcess second;
};

// The same books with a balance ample for every order a round pays.
class FundedBooksTest : public TwoProcessBooksTest {
protected:
    void SetUp() override
    {
        TwoProcessBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        open(Money::fromInteger(100000));
    }
};

}  // namespace racestest
