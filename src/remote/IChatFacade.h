#pragma once
// What the session layer and the login need from the chat client: logging its connections in, pausing its two
// worker threads (the message poll and the upload) while the connection to the platform is down, and stopping
// them when the program ends. The chat client implements it; the application context holds it once it exists
// (null before the login and in programs or tests without chat).

#include <QString>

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
};
