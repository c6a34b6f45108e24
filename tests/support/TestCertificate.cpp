#include "TestCertificate.h"
#include "tests/support/TimeScale.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

TestCertificate makeTestCertificate(const QString& dir)
{
    TestCertificate out;
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    // With no tool on the path, the result is marked skipped rather than failed, and no file paths
    // are set.
    if (openssl.isEmpty()) {
        out.skipped = true;
        out.error = QStringLiteral("openssl is needed to make a test certificate");
        return out;
    }
    out.cert = QDir(dir).filePath(QStringLiteral("cert.pem"));
    out.key = QDir(dir).filePath(QStringLiteral("key.pem"));
    QProcess p;
    p.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                      QStringLiteral("-nodes"), QStringLiteral("-keyout"), out.key, QStringLiteral("-out"), out.cert,
                      QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                      QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!p.waitForFinished(testsupport::scaledMs(60000)) || p.exitCode() != 0)
        out.error = QString::fromLocal8Bit(p.readAllStandardError());
    // This also catches a failed or timed-out run whose standard error was empty, because error
    // would still be empty at this point.
    if (out.error.isEmpty() && (!QFile::exists(out.cert) || !QFile::exists(out.key)))
        out.error = QStringLiteral("openssl made no certificate");
    return out;
}

}  // namespace testsupport
