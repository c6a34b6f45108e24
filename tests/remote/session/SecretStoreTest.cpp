// The system secret store against both machines it meets: one without a secret service (no session bus at all),
// where it reports itself unavailable, reads leave nothing behind and the answer holds for the rest of the run, and
// one with a running service (a private session bus with the desktop's keyring daemon on it), where a secret is
// kept, read back and removed.

#include "remote/SecretStore.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TimeScale.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A session bus of the test's own, with the keyring daemon serving secrets on it; both end with the object.
class PrivateSecretService {
public:
    bool start()
    {
        const QString bus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (bus.isEmpty() || keyring.isEmpty() || !m_home.isValid()) {
            m_error = QStringLiteral("dbus-daemon and gnome-keyring-daemon are needed (scripts/setup installs them)");
            return false;
        }
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                          | QFileDevice::ExeOwner);
        m_address = QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("bus"));
        // A bus that starts no service on demand: only the keyring started below answers for secrets.
        QFile config(m_home.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>"
                     + m_address.toUtf8()
                     + "</listen><policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                       "<allow receive_sender=\"*\"/></policy></busconfig>\n");
        config.close();
        m_bus.setProgram(bus);
        m_bus.setArguments({QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile")});
        m_bus.setStandardOutputFile(QProcess::nullDevice());
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        m_bus.start();
        if (!m_bus.waitForStarted(testsupport::scaledMs(10000))
            || !testsupport::waitFor([&] { return QFile::exists(m_home.filePath(QStringLiteral("bus"))); })) {
            m_error = QStringLiteral("the session bus did not start");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProgram(keyring);
        // The login keyring is made and unlocked with the password read from standard input: no prompt.
        m_keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                QStringLiteral("--components=secrets")});
        m_keyring.setStandardOutputFile(QProcess::nullDevice());
        m_keyring.setStandardErrorFile(QProcess::nullDevice());
        m_keyring.start();
        if (!m_keyring.waitForStarted(testsupport::scaledMs(10000))) {
            m_error = QStringLiteral("the keyring daemon did not start");
            return false;
        }
        m_keyring.write("orvane-tests");
        m_keyring.closeWriteChannel();
        return true;
    }

    ~PrivateSecretService()
    {
        for (QProcess* p : {&m_keyring, &m_bus}) {
            p->terminate();
            if (!p->waitForFinished(testsupport::scaledMs(5000)))
                p->kill();
            p->waitForFinished(testsupport::scaledMs(5000));
        }
    }

    QByteArray address() const { return m_address.toUtf8(); }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_home;
    QString m_address;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_error;
};

}  // namespace

TEST(KeychainSecretStore, WithoutAServiceItIsUnavailableForTheRunAndWithOneItKeepsReadsAndRemoves)
{
    // A bus address nobody listens on: the store must not depend on what the machine running the test has.
    auto noBus = std::make_unique<testsupport::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                                          "unix:path=/nonexistent/orvane-tests-no-bus");
    KeychainSecretStore first(QStringLiteral("orvane-tests"), 3000);
    QString secret = QStringLiteral("left over");
    EXPECT_EQ(first.read(QStringLiteral("no-such-key"), &secret), SecretStore::Status::Unavailable);
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_FALSE(first.available());
    noBus.reset();

    // A service appears later in the run.
    PrivateSecretService service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    testsupport::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", service.address());
    ASSERT_TRUE(testsupport::waitFor([] {
        KeychainSecretStore probe(QStringLiteral("orvane-tests"), 3000);
        return probe.available();
    })) << "the private keyring never answered";

    // The store that found none keeps to its first answer and asks no more.
    EXPECT_EQ(first.write(QStringLiteral("k"), QStringLiteral("v")), SecretStore::Status::Unavailable);
    EXPECT_EQ(first.read(QStringLiteral("k"), &secret), SecretStore::Status::Unavailable);
    EXPECT_EQ(first.remove(QStringLiteral("k")), SecretStore::Status::Unavailable);
    EXPECT_FALSE(first.available());

    // A store of this run keeps the secret, reads it back, removes it and then finds nothing.
    KeychainSecretStore store(QStringLiteral("orvane-tests"), 10000);
    EXPECT_TRUE(store.available());
    EXPECT_EQ(store.read(QStringLiteral("3100000001/keepr"), &secret), SecretStore::Status::NotFound);
    EXPECT_EQ(store.write(QStringLiteral("3100000001/keepr"), QStringLiteral("Keepr2026")), SecretStore::Status::Ok);
    EXPECT_EQ(store.read(QStringLiteral("3100000001/keepr"), &secret), SecretStore::Status::Ok);
    EXPECT_EQ(secret, QStringLiteral("Keepr2026"));
    EXPECT_EQ(store.remove(QStringLiteral("3100000001/keepr")), SecretStore::Status::Ok);
    EXPECT_EQ(store.read(QStringLiteral("3100000001/keepr"), &secret), SecretStore::Status::NotFound);
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_EQ(store.remove(QStringLiteral("3100000001/keepr")), SecretStore::Status::Ok) << "nothing to remove is Ok";
}
