#pragma once
// A self-signed certificate for 127.0.0.1, made with the openssl tool, for the tests that serve HTTPS.

#include <QString>

namespace testsupport {

struct TestCertificate {
    QString cert;   // PEM file
    QString key;    // PEM file, unencrypted
    QString error;  // why none could be made; empty on success
    bool skipped = false;  // no openssl tool on this machine
};

// Writes cert.pem and key.pem into `dir`.
TestCertificate makeTestCertificate(const QString& dir);

}  // namespace testsupport
