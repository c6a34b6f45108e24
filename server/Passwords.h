#pragma once
// Password hashes: PBKDF2-HMAC-SHA256 with a random salt, stored as "pbkdf2-sha256$ROUNDS$SALT$HASH" (base64).
// Plain passwords never leave these functions: they are not stored, logged or compared directly.

#include <QString>

namespace server {

QString hashPassword(const QString& password, int iterations);
bool verifyPassword(const QString& password, const QString& stored);

} // namespace server
