#pragma once
// The wire encoding of remote calls: JSON-RPC 2.0 requests and replies whose values beyond JSON's own are tagged
// objects ({"$dt": …}, {"$bytes": …}, {"$cur": …}, {"$table": …}), carried in zlib "deflate" bodies compressed
// at the fastest level. Decoding is strict and total: any body that is not exactly this encoding (truncated,
// oversized, wrongly typed, too deeply nested) gives an error text, never a crash or an endless loop.

#include "platform/core/RpcValue.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace rpc {

// Bounds of what a decoder accepts. The body limit leaves room for a 5 MiB upload in base64 (4/3) plus the rest
// of a request; nesting beyond a few levels never occurs in a real call.
struct Limits {
    qsizetype maxBodyBytes = 16 * 1024 * 1024;  // compressed or plain body
    qsizetype maxJsonBytes = 16 * 1024 * 1024;  // after inflating
    int maxDepth = 32;                          // arrays/objects inside each other
    qsizetype maxTableCells = 4 * 1024 * 1024;  // rows * columns of one table
    qsizetype maxTableFields = 1024;            // columns of one table
    qsizetype maxValues = 1024 * 1024;          // values of one document (table cells count once per row)
};

// What the client accepts in its server's answers. A list the server sends whole (a company's vehicle register of
// a hundred thousand rows, some 40 MB of JSON) is far larger than any request: the bounds stay, set for that.
inline Limits replyLimits()
{
    Limits l;
    l.maxBodyBytes = 64 * 1024 * 1024;
    l.maxJsonBytes = 256 * 1024 * 1024;
    l.maxTableCells = 16 * 1024 * 1024;
    l.maxValues = 16 * 1024 * 1024;
    return l;
}

template <typename T>
struct Decoded {
    std::optional<T> value;
    QString error; // set exactly when value is empty
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
    T* operator->() { return &*value; }
};

// A decoding that failed with the reason.
template <typename T>
Decoded<T> failed(const QString& e)
{
    return Decoded<T>{std::nullopt, e};
}

// The error code every error answer of this server carries; the message is what callers compare.
inline constexpr int kServerErrorCode = -32000;

struct Request {
    Value id;        // a text made once per logical call (an integer or null is accepted too)
    QString method;  // "Login", "GetData", …
    Record params;
    bool notification = false; // decoded without an "id" member: JSON-RPC 2.0 answers nothing to it
    friend bool operator==(const Request& a, const Request& b)
    {
        return a.id == b.id && a.method == b.method && a.params == b.params;
    }
};

struct Reply {
    Value id;
    // Exactly one of the two: the result (a record for every function of this server) or an error answer.
    Value result;
    std::optional<ErrorText> error;
    int errorCode = kServerErrorCode;

    bool isError() const { return error.has_value(); }
    static Reply success(const Value& id, Value result) { return Reply{id, std::move(result), std::nullopt, kServerErrorCode}; }
    static Reply failure(const Value& id, const QString& message, int code = kServerErrorCode)
    {
        return Reply{id, Value(), ErrorText{message}, code};
    }
    friend bool operator==(const Reply& a, const Reply& b)
    {
        return a.id == b.id && a.result == b.result && a.error == b.error && (!a.error || a.errorCode == b.errorCode);
    }
};

// JSON text (UTF-8) of one value, a request, a reply. Floats always carry a point or an exponent; non-finite
// floats have no JSON form and are written as null.
QByteArray encodeValueJson(const Value& v);
QByteArray encodeRequestJson(const Request& r);
QByteArray encodeReplyJson(const Reply& r);

Decoded<Value> decodeValueJson(const QByteArray& json, const Limits& limits = {});
Decoded<Request> decodeRequestJson(const QByteArray& json, const Limits& limits = {});
Decoded<Reply> decodeReplyJson(const QByteArray& json, const Limits& limits = {});

// A large body (a table of many thousand cells, megabytes of text) is written and compressed in parts on up to this
// many threads at once, the caller's one of them; what comes out is the same. 0 sets the default: the machine's
// cores, at most four. 1 keeps all of it on the calling thread.
void setCodecThreads(int n);
int codecThreads();

// zlib stream (RFC 1950, what HTTP calls "deflate") at the fastest level, and its bounded inverse: the output
// is capped at maxOut bytes, so a small hostile body cannot inflate into gigabytes.
QByteArray deflateBody(const QByteArray& plain);
Decoded<QByteArray> inflateBody(const QByteArray& compressed, qsizetype maxOut);

// Whole bodies as they cross the wire (Content-Encoding: deflate).
QByteArray encodeRequestBody(const Request& r);
QByteArray encodeReplyBody(const Reply& r);
// `deflated` says whether the body still is compressed; pass false when the HTTP stack already inflated it.
Decoded<Request> decodeRequestBody(const QByteArray& body, bool deflated = true, const Limits& limits = {});
Decoded<Reply> decodeReplyBody(const QByteArray& body, bool deflated = true, const Limits& limits = {});

// Whether a body is a zlib stream (its two header bytes check out) rather than plain JSON: an HTTP stack may hand
// over a reply it already inflated. decodeReplyBody(body, isZlibStream(body)) reads either.
bool isZlibStream(const QByteArray& body);

// The HTTP header names and values both sides use.
// Requests are sent as JSON; replies go out as an opaque stream so that no HTTP layer in between compresses the
// already compressed body a second time.
inline constexpr const char* kContentType = "application/json";
inline constexpr const char* kReplyContentType = "application/octet-stream";
inline constexpr const char* kContentEncoding = "deflate";

} // namespace rpc
