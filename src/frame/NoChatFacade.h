#pragma once
// The chat facade of a program without a chat client: the login creates it and logs it in like the real one.
// Reminders are stored on the server through the main session, as the chat client sends them; everything that
// needs the chat window or its connections answers "not done" (false, empty) or does nothing. It keeps no
// connection and no thread, so the reconnect dialog and the end of the program have nothing to pause or stop.

#include "remote/IChatFacade.h"
#include "remote/Reminders.h"

#include <QObject>

class TdmRemoteAccess;

class NoChatFacade final : public QObject, public IChatFacade {
    Q_OBJECT
public:
    // Owned like the real facade: by the application object, alive until the program ends.
    explicit NoChatFacade(TdmRemoteAccess& remote, QObject* owner = nullptr)
        : QObject(owner)
        , m_remote(remote)
    {
        setObjectName(QStringLiteral("ChatFacade"));
    }

    bool ThreadLogin(const QString&, const QString&, const QString&) override { return false; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return false; }
    void ChatThreadRelogin() override {}
    void ChatThreadClose() override {}
    void SuspendThreads() override {}
    void ResumeThreads() override {}

    int Chat(const QString&, const QString&, const QString&, const QString&, int, int, const QString&,
             const QString&) override
    {
        return 0;
    }
    remote::BusinessReply HWXOutSend(const QString& HintCaption, const QString& Content, const QString& OrderID,
                                     int lever, const QString& HintUser, int ordertype) override
    {
        return remote::SendHint(m_remote, HintCaption, Content, OrderID, lever, HintUser, ordertype);
    }
    QString GetSievID(int) override { return {}; }
    bool OpenUserData(MemTable&, MemTable&, const QString&) override { return false; }
    void ShowFrmMsgList() override {}

private:
    TdmRemoteAccess& m_remote;
};
