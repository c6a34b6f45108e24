#pragma once
// The answers of a re-login, and why a session can end under the user while the program runs.

#include <QString>

#include <optional>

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

// Why the server ended the session before the user left: the account was logged in elsewhere ("E9999"), the
// user's password was changed ("E0002"), or the user was disabled ("E0003"). Only a login with the (new) password
// gets it back, for a disabled user once the account is enabled again.
enum class SessionEnd {
    TakenOver,
    PasswordChanged,
    Disabled,
};

// The end an error answer tells of; nullopt for any other answer.
std::optional<SessionEnd> sessionEndOf(const QString& errorText);

}  // namespace remote
