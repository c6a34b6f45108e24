#pragma once
// The chat facade of a program without a chat client: the login creates it and logs it in like the real one,
// and every operation answers "not done" (false) or does nothing. It keeps no connection and no thread, so the
// reconnect dialog and the end of the program have nothing to pause or stop.

#include "remote/IChatFacade.h"

#include <QObject>

class NoChatFacade final : public QObject, public IChatFacade {
    Q_OBJECT
public:
    // Owned like the real facade: by the application object, alive until the program ends.
    explicit NoChatFacade(QObject* owner = nullptr) : QObject(owner) { setObjectName(QStringLiteral("ChatFacade")); }

    bool ThreadLogin(const QString&, const QString&, const QString&) override { return false; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return false; }
    void ChatThreadRelogin() override {}
    void ChatThreadClose() override {}
    void SuspendThreads() override {}
    void ResumeThreads() override {}
};
