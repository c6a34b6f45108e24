// The decoder's fuzz entry: any bytes go in; the decoders must answer a value or an error, and whatever they
// accept must write back to a form they read again unchanged. The same holds for the bytes read as a parameter
// text. test_wire runs it over seeds and mutations; with clang, tests/support/extra.cmake also builds it as the
// libFuzzer target fuzz_rpc_codec (scripts/fuzz builds and runs it).

#include "platform/core/ParamText.h"
#include "platform/core/RpcCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename T, typename Enc, typename Dec>
void checkStable(const rpc::Decoded<T>& first, Enc encode, Dec decode)
{
    if (!first.ok()) {
        if (first.error.isEmpty())
            std::abort(); // a refusal always says why
        return;
    }
    const QByteArray once = encode(*first);
    const auto again = decode(once);
    if (!again.ok() || encode(*again) != once)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    rpc::Limits limits;
    limits.maxJsonBytes = 1024 * 1024; // keep each run small
    auto dv = [&](const QByteArray& b) { return rpc::decodeValueJson(b, limits); };
    auto dq = [&](const QByteArray& b) { return rpc::decodeRequestJson(b, limits); };
    auto dr = [&](const QByteArray& b) { return rpc::decodeReplyJson(b, limits); };
    checkStable(dv(bytes), [](const rpc::Value& v) { return rpc::encodeValueJson(v); }, dv);
    checkStable(dq(bytes), [](const rpc::Request& r) { return rpc::encodeRequestJson(r); }, dq);
    checkStable(dr(bytes), [](const rpc::Reply& r) { return rpc::encodeReplyJson(r); }, dr);
    // The same bytes as a compressed body.
    const auto body = rpc::decodeRequestBody(bytes, true, limits);
    if (!body.ok() && body.error.isEmpty())
        std::abort();
    // The same bytes as a parameter text: the lines it reads write back to a text that reads the same, and a value
    // flattened for sending, restored and flattened again is what was sent.
    const QString text = QString::fromUtf8(bytes);
    const ParamText params = ParamText::fromText(text);
    if (ParamText::fromText(params.text()) != params)
        std::abort();
    const QString flat = ParamText::flattenLineBreaks(text);
    if (ParamText::flattenLineBreaks(ParamText::restoreLineBreaks(flat)) != flat)
        std::abort();
    return 0;
}
