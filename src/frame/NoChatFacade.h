#pragma once
// The chat facade of a program without a chat client: the login creates it and logs it in like the real one.
// Reminders are stored on the server through the main session, as the chat client sends them; everything that
// needs the chat window or its connections answers "not done" (false, empty) or does nothing. It keeps no
// connection and no thread, so the reconnect dialog and the end of the program have nothing to pause or stop.

#include "remote/IChatFacade.h"
#include "remote/Reminders.h"

#include <QObject>

class TdmRemoteAccess;

class NoChatFacade final : public QObject, public IdleChatFacade {
    Q_OBJECT
public:
    // Owned like the real facade: by the application object, alive until the program ends.
    explicit NoChatFacade(TdmRemoteAccess& remote, QObject* owner = nullptr)
        : QObject(owner)
        , m_remote(remote)
    {
        setObjectName(QStringLiteral("ChatFacade"));
    }

    remote::BusinessReply HWXOutSend(const QString& HintCaption, const QString& Content, const QString& OrderID,
                                     int lever, const QString& HintUser, int ordertype) override
    {
        return remote::SendHint(m_remote, HintCaption, Content, OrderID, lever, HintUser, ordertype);
    }

private:
    TdmRemoteAccess& m_remote;
};
