#pragma once
// Where kept login passwords live: the desktop's secret service, never the settings file. Behind a small
// interface so that tests use an in-memory store and the login store can tell "no secret service here" apart
// from "nothing kept for this account".

#include <QString>

#include <memory>

class SecretStore {
public:
    enum class Status {
        Ok,           // done; for a read, the secret was found
        NotFound,     // the service answered, but holds nothing under the key
        Unavailable,  // no secret service answered (none installed, locked, refused or timed out)
    };

    virtual ~SecretStore() = default;

    virtual Status read(const QString& key, QString* secret) = 0;
    virtual Status write(const QString& key, const QString& secret) = 0;
    // Removing a key that holds nothing counts as Ok.
    virtual Status remove(const QString& key) = 0;

    // Whether a secret service answers. The first answer counts for the whole run: once the service failed to
    // answer, later calls give Unavailable at once instead of waiting again for a service that is not there.
    virtual bool available() const = 0;
};

// The system's secret service through Qt Keychain. Its jobs are asynchronous; each call waits for its job in a
// local event loop (the windows stay live) for at most `timeoutMs`.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service, int timeoutMs = 5000);

    Status read(const QString& key, QString* secret) override;
    Status write(const QString& key, const QString& secret) override;
    Status remove(const QString& key) override;
    // Asks the service once (a read of a key nobody writes) when no call has told yet.
    bool available() const override;

private:
    QString m_service;
    int m_timeoutMs;
    mutable bool m_answered = false;
    mutable bool m_unavailable = false;
};

// The service name under which the client keeps its secrets.
QString defaultSecretServiceName();
