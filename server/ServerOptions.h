#pragma once
// Settings of the platform server. The application key and the edition code are settings whose defaults are the
// values the released client sends; they identify the client, they are not secrets.

#include <QString>

namespace server {

struct ServerOptions {
    QString dbPath;                 // SQLite file (created when missing) or PostgreSQL connection (Store.h)
    QString host = QStringLiteral("127.0.0.1");
    int port = 7890;                // 0 picks a free port (tests)
    QString filesDir;               // uploads and the update folder; empty: "files" beside the SQLite file
                                    // (PostgreSQL: in the working folder); the server sets the folder it uses
    bool demo = false;              // seed the demo company at start
    bool demoSeeded = false;        // with demo: the database is a fresh copy of one this program seeded, kept as it is
    QString certFile;               // both set: serve HTTPS
    QString keyFile;
    QString appKey = QStringLiteral("7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D");
    QString editionCode = QStringLiteral("KH");
    int passwordIterations = 100000; // PBKDF2 rounds for new hashes (stored hashes carry their own count)
    int sessionIdleSeconds = 12 * 3600;
    int loginFailuresBeforeLock = 5;  // wrong passwords in a row before an account's logins pause
    int loginLockSeconds = 60;
    int threads = 0;                // workers from the start (0: as many as the CPUs the server may run on)
    int mostThreads = 64;           // workers under load at most; each keeps a database connection once it ran a call
    int tlsHandshakeMilliseconds = 10000; // HTTPS: a handshake not finished by then is cut off
    int keepAliveSeconds = 5;       // an idle connection holds a worker this long; stop() waits for it too
    qint64 maxUploadBytes = 5 * 1024 * 1024;
    // Writes before login per client address (AddressLimit.h): company registrations, and the uploads of their
    // pictures (three a registration, and a few more for a retry), each within the window.
    int registrationsPerAddress = 5;
    int registrationUploadsPerAddress = 30;
    int registrationWindowSeconds = 3600;
    bool quiet = false;              // no request log lines (tests)
};

} // namespace server
