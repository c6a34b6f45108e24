#pragma once
// An in-memory secret store: what the desktop's secret service would hold, and a switch to play a desktop
// without one.

#include "remote/SecretStore.h"

#include <QMap>

namespace sessiontest {

class FakeSecretStore : public SecretStore {
public:
    QMap<QString, QString> secrets;
    bool serviceUp = true;
    int calls = 0;

    Status read(const QString& key, QString* secret) override
    {
        ++calls;
        if (secret)
            secret->clear();
        if (!serviceUp)
            return Status::Unavailable;
        if (!secrets.contains(key))
            return Status::NotFound;
        if (secret)
            *secret = secrets.value(key);
        return Status::Ok;
    }
    Status write(const QString& key, const QString& secret) override
    {
        ++calls;
        if (!serviceUp)
            return Status::Unavailable;
        secrets.insert(key, secret);
        return Status::Ok;
    }
    Status remove(const QString& key) override
    {
        ++calls;
        if (!serviceUp)
            return Status::Unavailable;
        secrets.remove(key);
        return Status::Ok;
    }
    bool available() const override { return serviceUp; }
};

}  // namespace sessiontest
