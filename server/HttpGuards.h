#pragma once
// What every request meets before a handler: an unknown path or method is refused before its body is read; a
// body longer than its route allows is refused by its announced length, or cut off while it is read (a chunked
// body announces none; a compressed one counts what it inflates to); a body that comes too slowly is cut off at a
// deadline; a GET with more than one range is refused. Refusals close the connection, so the unread rest of a
// body is never taken for the next request.

#include <QByteArray>

#include <string>

#include <httplib.h>

namespace server::http {

inline constexpr qsizetype kRpcBodyBytes = 16 * 1024 * 1024;   // a JSON-RPC call (inflated)
inline constexpr qsizetype kSuggestBodyBytes = 64 * 1024;     // a SOAP suggestion request (inflated)
inline constexpr int kBodySeconds = 20;                        // the whole body of one request
inline constexpr int kReadTimeoutSeconds = 5;                  // any single wait for bytes from a client

void installGuards(httplib::Server& server);

enum class BodyRead { Ok, TooLarge, TooSlow };
// Reads a body through the content reader within `cap` bytes (after inflating) and the body deadline. `announced`:
// the length the request's header gave (0: none), room for which is made at once, so that a body of megabytes is
// not copied from one doubled buffer into the next while it comes.
BodyRead readBody(const httplib::ContentReader& reader, qsizetype cap, std::string* out, qsizetype announced = 0);
// A call's body that arrived compressed ("Content-Encoding: deflate") is inflated by the route with the thread's kept
// zlib state rather than by the HTTP layer, which makes and frees a state of some 40 kB for every request. Takes the
// header off such a request (a POST to a call's path with that one coding) before it is routed; true when it did.
bool takeOverInflating(httplib::Request& req);
// Inflates such a body as the HTTP layer would have: a zlib or gzip stream, within `cap` bytes after inflating (else
// TooLarge); a stream that breaks off gives what came before it (Broken), one that merely ends early what it holds.
enum class Inflated { Ok, TooLarge, Broken };
Inflated inflateBody(const std::string& compressed, qsizetype cap, std::string* out);

// Sets the answer of a refused body and closes the connection after it.
void refuseBody(httplib::Response& res, BodyRead why);

// Whether the request's Accept-Encoding allows "deflate".
bool acceptsDeflate(const httplib::Request& req);
// Whether it allows a body as it is ("identity"): unless it declines it by name or through "*;q=0".
bool acceptsIdentity(const httplib::Request& req);

} // namespace server::http
