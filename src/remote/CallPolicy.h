#pragma once
// What a caller of the session's calls made after login decides for itself: the rule for the answers that concern
// the session rather than the call. The session's executor reads the answer and asks the policy; the attempt loop
// (at most three sends, the same request id on each) is the executor's and the same for everyone.
//
// The main session keeps its own rule (a silent re-login, then the reconnect dialog; the forced-offline notice).
// Another caller, such as a chat connection on a worker thread, hands its policy in together with the connection
// its calls go over: a `CallRoute`.

#include "remote/Relogin.h"

#include <QString>

namespace remote {

class IConnectivityProbe;
class IRpcTransport;

class CallPolicy {
public:
    virtual ~CallPolicy() = default;

    // True: make no further attempt, and ask for nothing that would hold the caller (read after every send and
    // again after a reconnect).
    virtual bool stopping() const { return false; }
    // "E0001": the session is gone; it has been marked logged out. Get it back (or give up); unless the caller is
    // stopping, the call is then sent again.
    virtual void sessionExpired() = 0;
    // No answer, and the server cannot be reached; the session has been marked logged out. Get it back (or give
    // up); the call is then sent again.
    virtual void connectionLost() = 0;
    // "E9999" (the account was logged in elsewhere) or "E0002" (its password was changed): the session has been
    // marked logged out. Get it back through a login with the password (or give up); the call is sent again only
    // when the session is valid afterwards.
    virtual void sessionEnded(SessionEnd why) = 0;
    // Any other error text the server answered (the call ends with it).
    virtual void errorAnswer(const QString& text) { (void)text; }
};

// The connection a caller's calls go over and the rule it keeps. One route serves one thread.
struct CallRoute {
    IRpcTransport& transport;
    IConnectivityProbe& probe;
    CallPolicy& policy;
};

}  // namespace remote
