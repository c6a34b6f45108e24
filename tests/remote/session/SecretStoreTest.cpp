// The system secret store as the program finds it on a machine without a secret service (no session bus at all):
// it reports itself unavailable within its time-out, reads leave nothing behind, and every later call answers at
// once instead of waiting again.

#include "remote/SecretStore.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(KeychainSecretStore, WithoutASecretServiceItIsUnavailableAndStopsWaiting)
{
    // A bus address nobody listens on: the store must not depend on what the machine running the test has.
    testsupport::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane-tests-no-bus");
    KeychainSecretStore store(QStringLiteral("orvane-tests"), 3000);
    QElapsedTimer clock;
    clock.start();
    QString secret = QStringLiteral("left over");
    EXPECT_EQ(store.read(QStringLiteral("no-such-key"), &secret), SecretStore::Status::Unavailable);
    EXPECT_LT(clock.elapsed(), testsupport::scaledMs(10000));
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_FALSE(store.available());

    clock.restart();
    EXPECT_EQ(store.write(QStringLiteral("k"), QStringLiteral("v")), SecretStore::Status::Unavailable);
    EXPECT_EQ(store.remove(QStringLiteral("k")), SecretStore::Status::Unavailable);
    EXPECT_EQ(store.read(QStringLiteral("k"), &secret), SecretStore::Status::Unavailable);
    EXPECT_LT(clock.elapsed(), testsupport::scaledMs(100));
}
