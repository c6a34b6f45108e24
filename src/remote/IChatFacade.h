#pragma once
// What the rest of the program needs from the chat client. The session layer and the login log its connections
// in, pause its two worker threads (the message poll and the upload) while the connection to the platform is
// down, and stop them when the program ends; the main window fills its contact list and opens the service chats;
// business forms open a document's conversation with `Chat` and tell the counterpart of a document about a
// change with `HWXOutSend`. The chat client implements it; the application context hands out the one the login
// made, and an idle facade that does nothing before that. A program without the chat client logs in the no-chat
// facade, whose `HWXOutSend` still stores the reminder on the server.

#include "remote/BusinessCall.h"

#include <QString>

class MemTable;

class IChatFacade {
public:
    virtual ~IChatFacade() = default;

    // Logs the poll thread and then the upload thread in, each on its own connection ("binding"="1"). True only
    // when both logins were accepted; the upload thread is not tried when the poll thread's login fails. A
    // failure gives false without a message.
    virtual bool ThreadLogin(const QString& corpAccount, const QString& userAccount, const QString& password) = 0;
    // Logs the chat window's own connection in the same way. True when that login was accepted.
    virtual bool ChatLogin(const QString& corpAccount, const QString& userAccount, const QString& password) = 0;
    // Logs both worker threads in again with the credentials stored in the session; results are not reported.
    virtual void ChatThreadRelogin() = 0;
    // Asks the poll and upload threads to stop (each ends at its next wake); failures are swallowed.
    virtual void ChatThreadClose() = 0;

    // Pauses / resumes the poll thread and the upload thread (the reconnect dialog holds them while it is open).
    virtual void SuspendThreads() = 0;
    virtual void ResumeThreads() = 0;

    // ---- What business forms and the main window call ---------------------------------------------------------
    // Opens the conversation of a topic (or brings an open one to the front). With _Lever 2 the server is asked
    // first whether the document's topic may be opened; a refusal opens nothing and shows nothing. Always 0.
    virtual int Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
                     int _Lever, int _Chattype, const QString& _ChatCropGUID, const QString& orderCaption) = 0;
    // Sends a reminder about a document to its counterpart through the main session ("HWX_HintList",
    // DataAction 6) and answers how it went (remote::SendHint): blank content is refused before anything is sent.
    // Nothing is shown either way; a reminder is a courtesy, so most callers read nothing of the answer.
    virtual remote::BusinessReply HWXOutSend(const QString& HintCaption, const QString& Content, const QString& OrderID, int lever,
                            const QString& HintUser, int ordertype) = 0;
    // The service-staff user of a kind (1 exclusive customer service, 2 complaints and suggestions); empty when
    // the server names none or the call failed.
    virtual QString GetSievID(int Datation) = 0;
    // Fills the contact list (DataSet1: contacts, DataSet2: groups) with DataAction as given; both tables stay as
    // they were unless the server answered rows for both. True when they were filled.
    virtual bool OpenUserData(MemTable& DataSet1, MemTable& DataSet2, const QString& DataAction) = 0;
    // Shows the chat and notice history window (not modally).
    virtual void ShowFrmMsgList() = 0;
};

// The chat before the login and in a program or test without a chat client: nothing to log in, no thread to
// pause, no window to open, no reminder sent. The no-chat facade keeps these answers and sends reminders.
class IdleChatFacade : public IChatFacade {
public:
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
    remote::BusinessReply HWXOutSend(const QString&, const QString&, const QString&, int, const QString&, int) override
    {
        return {remote::BusinessReply::Status::NoAnswer, {}, QStringLiteral("no chat before the login")};
    }
    QString GetSievID(int) override { return {}; }
    bool OpenUserData(MemTable&, MemTable&, const QString&) override { return false; }
    void ShowFrmMsgList() override {}
};
