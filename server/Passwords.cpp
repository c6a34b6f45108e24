/*
 * Makes and checks salted password hashes with PBKDF2-HMAC-SHA256 through nettle. hashPassword
 * draws a fresh salt, derives a 32-byte key and packs rounds, salt and key into one
 * dollar-separated string. verifyPassword splits such a string, refuses any malformed part,
 * derives again with the stored salt and rounds, and compares. Both use derive and the same round
 * limit.
 */
#include "server/Passwords.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <nettle/pbkdf2.h>

namespace server {

namespace {
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;
// A stored string asking for more rounds than this is refused, so checking a password has a
// bounded cost.
constexpr int kMaxIterations = 10'000'000;

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray out(kHashBytes, Qt::Uninitialized);
    pbkdf2_hmac_sha256(size_t(password.size()), reinterpret_cast<const uint8_t*>(password.constData()),
                       unsigned(iterations), size_t(salt.size()), reinterpret_cast<const uint8_t*>(salt.constData()),
                       size_t(out.size()), reinterpret_cast<uint8_t*>(out.data()));
    return out;
}
} // namespace

QString hashPassword(const QString& password, int iterations)
{
    // For example, 0 becomes 1 and 20,000,000 becomes 10,000,000.
    iterations = qBound(1, iterations, kMaxIterations);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the salt as 16 / 4 = 4 random 32-bit words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = derive(password.toUtf8(), salt, iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The size check also keeps the loop below within expected's bytes.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray got = derive(password.toUtf8(), salt, iterations);
    // Constant-time comparison: the time taken tells nothing about how much of the hash matched.
    unsigned char diff = 0;
    for (int i = 0; i < kHashBytes; ++i)
        diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
}

} // namespace server
