// The system secret store as the program finds it: on a machine without a secret service (as in this test
// environment, which has no desktop session) it reports itself unavailable within its time-out, and every later
// call answers at once.

#include "remote/SecretStore.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(KeychainSecretStore, AnswersOrReportsUnavailableWithinItsTimeOut)
{
    KeychainSecretStore store(QStringLiteral("orvane-tests"), 3000);
    QElapsedTimer clock;
    clock.start();
    QString secret = QStringLiteral("left over");
    const SecretStore::Status status = store.read(QStringLiteral("no-such-key"), &secret);
    EXPECT_LT(clock.elapsed(), testsupport::scaledMs(10000));
    EXPECT_NE(status, SecretStore::Status::Ok);
    EXPECT_TRUE(secret.isEmpty());
    if (status == SecretStore::Status::Unavailable) {
        EXPECT_FALSE(store.available());
        clock.restart();
        EXPECT_EQ(store.write(QStringLiteral("k"), QStringLiteral("v")), SecretStore::Status::Unavailable);
        EXPECT_EQ(store.remove(QStringLiteral("k")), SecretStore::Status::Unavailable);
        EXPECT_LT(clock.elapsed(), testsupport::scaledMs(100));
    } else {
        EXPECT_TRUE(store.available());
    }
}
