#pragma once
// The answers of a re-login, and why a session can end under the user while the program runs.

#include <QString>

namespace remote {

enum class ReloginResult {
    Accepted,  // the server accepted: the session is valid again
    Refused,   // the server answered and refused the credentials
    Failed,    // no answer
};

// A re-login with a password the user typed: the result and, for a refusal, the text the user is shown.
struct ReloginAnswer {
    ReloginResult result = ReloginResult::Failed;
    QString message;
};

// Why the server ended the session before the user left: the account was logged in elsewhere ("E9999"), or the
// user's password was changed ("E0002"). Only a login with the (new) password gets it back.
enum class SessionEnd {
    TakenOver,
    PasswordChanged,
};

}  // namespace remote
