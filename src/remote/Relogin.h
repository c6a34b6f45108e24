#pragma once
// The answer of a re-login with the stored credentials (the reconnect dialog's "重新登录").

namespace remote {

enum class ReloginResult {
    Accepted,  // the server accepted: the session is valid again
    Refused,   // the server answered and refused the credentials
    Failed,    // no answer
};

}  // namespace remote
