// The strict JSON reader of the wire: a hand-written parser with limits on size, depth and columns (in
// RpcParser_p.h), and the checks that turn parsed values into requests and replies.

#include "platform/core/RpcCodec.h"
#include "platform/core/RpcParser_p.h"
#include "platform/core/RpcWire.h"

namespace rpc {

// ============================================================================================================
// Decoding
// ============================================================================================================

namespace {

using wirejson::Parser;

// Request and reply ids are accepted only as text, integer or null. A float or object id is
// refused.
bool validId(const Value& id)
{
    return id.isText() || id.isInteger() || id.isNull();
}

// The envelope's member names are exact (case-sensitive), unlike the names of the values inside.
bool hasExactly(const Record& r, std::initializer_list<const char16_t*> allowed)
{
    // Every member present must be one of the allowed names. Which members are required is checked
    // by the callers.
    for (const auto& e : r.entries()) {
        bool known = false;
        for (const char16_t* a : allowed)
            if (e.first == QStringView(a))
                known = true;
        if (!known)
            return false;
    }
    return true;
}

} // namespace

Decoded<Value> decodeValueJson(const QByteArray& json, const Limits& limits)
{
    // The JSON size limit is applied before any parsing: 17 MiB of text under the default limits
    // is refused unread.
    if (json.size() > limits.maxJsonBytes)
        return failed<Value>(QStringLiteral("body too large"));
    Parser p(json, limits);
    std::optional<Value> v = p.parseDocument();
    if (!v)
        return failed<Value>(p.error());
    return Decoded<Value>{std::move(v), {}};
}

Decoded<Request> decodeRequestJson(const QByteArray& json, const Limits& limits)
{
    Decoded<Value> doc = decodeValueJson(json, limits);
    if (!doc)
        return failed<Request>(doc.error);
    if (!doc->isRecord())
        return failed<Request>(QStringLiteral("request is not an object"));
    const Record& r = doc->record();
    if (!hasExactly(r, {u"jsonrpc", u"id", u"method", u"params"}))
        return failed<Request>(QStringLiteral("request has unknown members"));
    const Value* ver = r.find(u"jsonrpc");
    const Value* method = r.find(u"method");
    const Value* params = r.find(u"params");
    if (!ver || ver->text() != u"2.0")
        return failed<Request>(QStringLiteral("not a JSON-RPC 2.0 request"));
    if (!method || !method->isText() || method->text().isEmpty())
        return failed<Request>(QStringLiteral("request has no method"));
    // params may be absent, and req.params then stays an empty Record.
    if (params && !params->isRecord())
        return failed<Request>(QStringLiteral("request params are not an object"));
    Request req;
    req.id = r.value(u"id");
    // Only an absent id makes a notification. An explicit "id": null was found by find, so it is
    // an ordinary call.
    req.notification = !r.find(u"id");
    if (!validId(req.id))
        return failed<Request>(QStringLiteral("request id is neither text nor integer"));
    req.method = method->text();
    if (params)
        req.params = params->record();
    return Decoded<Request>{std::move(req), {}};
}

Decoded<Reply> decodeReplyJson(const QByteArray& json, const Limits& limits)
{
    Decoded<Value> doc = decodeValueJson(json, limits);
    if (!doc)
        return failed<Reply>(doc.error);
    if (!doc->isRecord())
        return failed<Reply>(QStringLiteral("reply is not an object"));
    const Record& r = doc->record();
    if (!hasExactly(r, {u"jsonrpc", u"id", u"result", u"error"}))
        return failed<Reply>(QStringLiteral("reply has unknown members"));
    const Value* ver = r.find(u"jsonrpc");
    if (!ver || ver->text() != u"2.0")
        return failed<Reply>(QStringLiteral("not a JSON-RPC 2.0 reply"));
    const Value* result = r.find(u"result");
    const Value* error = r.find(u"error");
    // A reply with both members, or with neither (such as {"jsonrpc":"2.0","id":1}), fails.
    if (bool(result) == bool(error))
        return failed<Reply>(QStringLiteral("reply needs exactly one of result and error"));
    Reply rep;
    rep.id = r.value(u"id");
    if (!validId(rep.id))
        return failed<Reply>(QStringLiteral("reply id is neither text nor integer"));
    if (result) {
        rep.result = *result;
    } else {
        // data is allowed in an error answer but is not kept.
        if (!error->isRecord() || !hasExactly(error->record(), {u"code", u"message", u"data"}))
            return failed<Reply>(QStringLiteral("malformed error answer"));
        const Value* code = error->record().find(u"code");
        const Value* message = error->record().find(u"message");
        // The range is checked before the cast to int, so a code like 4294967296 is refused rather
        // than wrapped.
        if (!code || !code->isInteger() || code->integer() < std::numeric_limits<int>::min()
            || code->integer() > std::numeric_limits<int>::max() || !message || !message->isText())
            return failed<Reply>(QStringLiteral("malformed error answer"));
        rep.errorCode = int(code->integer());
        rep.error = ErrorText{message->text()};
    }
    return Decoded<Reply>{std::move(rep), {}};
}

} // namespace rpc
