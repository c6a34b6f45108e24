// Bodies that are not our encoding: each must give a clean error (never a crash, a hang or a half-read value).
// The randomized part builds values of every kind, checks they come back unchanged, and then feeds mutated
// copies of their wire forms to the decoders.

#include "platform/core/RpcCodec.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

#include <ctime>
#include <functional>

using namespace rpc;
using namespace Qt::StringLiterals;

// Declared with C linkage to match the libFuzzer entry signature, so the randomized test below can
// call the fuzz target directly with each mutated request text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// One named hostile input; its name becomes both the generated test's name and what gtest prints
// for the parameter.
struct HostileCase {
    const char* name;
    QByteArray json; // plain JSON handed to decodeRequestJson
};

// Prints only the name, so gtest messages show a short label instead of the JSON, which for the
// deep cases runs to a megabyte.
std::ostream& operator<<(std::ostream& os, const HostileCase& c) { return os << c.name; }

// Wraps a params text in an otherwise valid request envelope, so each case differs from a good
// request only in its params; the text is pasted unchecked, so an unclosed params also leaves the
// envelope unclosed.
QByteArray request(const QByteArray& params)
{
    return R"({"jsonrpc":"2.0","id":"A","method":"GetData","params":)" + params + "}";
}

// Puts a table text under a "$table" tag in param "T", so only the table reader is exercised; e.g.
// tableParam("[1]") gives params {"T":{"$table":[1]}}.
QByteArray tableParam(const QByteArray& table) { return request(R"({"T":{"$table":)" + table + "}}"); }

// Every entry must be refused with a non-empty reason; the first ones break syntax or the
// envelope, later ones break the tagged kinds and tables, and the last three are sized to break
// nesting depth and length rather than grammar.
const HostileCase kHostile[] = {
    {"empty", ""},
    {"only_space", "   \r\n"},
    {"truncated_object", R"({"jsonrpc":"2.0","id":"A","method":"Get)"},
    {"truncated_after_colon", R"({"jsonrpc":)"},
    {"trailing_text", request("{}") + "x"},
    {"two_documents", request("{}") + request("{}")},
    {"not_an_object", R"(["jsonrpc","2.0"])"},
    {"wrong_version", R"({"jsonrpc":"1.0","id":"A","method":"Login","params":{}})"},
    {"missing_method", R"({"jsonrpc":"2.0","id":"A","params":{}})"},
    {"empty_method", R"({"jsonrpc":"2.0","id":"A","method":"","params":{}})"},
    {"method_not_text", R"({"jsonrpc":"2.0","id":"A","method":5,"params":{}})"},
    {"params_array", R"({"jsonrpc":"2.0","id":"A","method":"Login","params":[1,2]})"},
    {"id_is_object", R"({"jsonrpc":"2.0","id":{"a":1},"method":"Login","params":{}})"},
    {"unknown_envelope_member", R"({"jsonrpc":"2.0","id":"A","method":"Login","params":{},"x":1})"},
    {"duplicate_param", request(R"({"pass":"a","pass":"b"})")},
    {"duplicate_param_other_case", request(R"({"pass":"a","PASS":"b"})")},
    {"trailing_comma", request(R"({"a":1,})")},
    {"single_quotes", request(R"({'a':1})")},
    {"leading_zero", request(R"({"a":01})")},
    {"bare_minus", request(R"({"a":-})")},
    {"dot_without_digits", request(R"({"a":1.})")},
    {"nan_literal", request(R"({"a":NaN})")},
    {"infinity_float", request(R"({"a":1e999})")},
    {"integer_overflow", request(R"({"a":9223372036854775808})")},
    {"control_char_in_text", request("{\"a\":\"x\ny\"}")},
    {"bad_escape", request(R"({"a":"\x41"})")},
    {"short_unicode_escape", request(R"({"a":"\u12"})")},
    {"lone_high_surrogate", request(R"({"a":"\ud800"})")},
    {"lone_low_surrogate", request(R"({"a":"\udc00x"})")},
    {"invalid_utf8", request("{\"a\":\"\xC3\x28\"}")},
    {"overlong_utf8", request("{\"a\":\"\xC0\xAF\"}")},
    {"unknown_tag", request(R"({"a":{"$money":"1"}})")},
    {"tag_with_extra_member", request(R"({"a":{"$dt":"2026-12-12T09:30:00.000","b":1}})")},
    {"dollar_name_in_record", request(R"({"a":{"b":1,"$dt":"x"}})")},
    {"dt_without_millis", request(R"({"a":{"$dt":"2026-12-12T09:30:00"}})")},
    {"dt_impossible_date", request(R"({"a":{"$dt":"2026-02-30T09:30:00.000"}})")},
    {"dt_with_zone", request(R"({"a":{"$dt":"2026-12-12T09:30:00.000Z"}})")},
    {"dt_not_text", request(R"({"a":{"$dt":20261212}})")},
    {"cur_five_places", request(R"({"a":{"$cur":"1.00000"}})")},
    {"cur_number", request(R"({"a":{"$cur":1.5}})")},
    {"cur_exponent", request(R"({"a":{"$cur":"1e5"}})")},
    {"bytes_bad_base64", request(R"({"a":{"$bytes":"@@@"}})")},
    {"bytes_not_latin", request(R"({"a":{"$bytes":"中文"}})")},
    {"bytes_bad_padding", request(R"({"a":{"$bytes":"QU=JD"}})")},
    {"bytes_space_inside", request(R"({"a":{"$bytes":"QU JD"}})")},
    {"bytes_then_member", request(R"({"a":{"$bytes":"QUJD","x":1}})")},
    {"bytes_not_closed", request(R"({"a":{"$bytes":"QUJD")")},
    {"bytes_text_not_ended", request(R"({"a":{"$bytes":"QUJD)")},
    {"table_not_object", tableParam(R"([1])")},
    {"table_missing_rows", tableParam(R"({"fields":[]})")},
    {"table_extra_member", tableParam(R"({"fields":[],"rows":[],"x":1})")},
    {"table_unknown_type", tableParam(R"({"fields":[{"name":"A","type":"varchar"}],"rows":[]})")},
    {"table_field_without_name", tableParam(R"({"fields":[{"type":"integer"}],"rows":[]})")},
    {"table_field_extra_member", tableParam(R"({"fields":[{"name":"A","type":"integer","x":1}],"rows":[]})")},
    {"table_negative_size", tableParam(R"({"fields":[{"name":"A","type":"string","size":-1}],"rows":[]})")},
    {"table_duplicate_field", tableParam(R"({"fields":[{"name":"A","type":"integer"},{"name":"a","type":"integer"}],"rows":[]})")},
    {"table_short_row", tableParam(R"({"fields":[{"name":"A","type":"integer"},{"name":"B","type":"integer"}],"rows":[[1]]})")},
    {"table_long_row", tableParam(R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1,2]]})")},
    {"table_row_not_array", tableParam(R"({"fields":[{"name":"A","type":"integer"}],"rows":[1]})")},
    {"table_text_in_integer", tableParam(R"({"fields":[{"name":"A","type":"integer"}],"rows":[["1"]]})")},
    {"table_float_in_integer", tableParam(R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1.5]]})")},
    {"table_number_in_currency", tableParam(R"({"fields":[{"name":"A","type":"currency"}],"rows":[[1]]})")},
    {"table_text_in_datetime", tableParam(R"({"fields":[{"name":"A","type":"datetime"}],"rows":[["2026-12-12"]]})")},
    {"table_text_in_blob", tableParam(R"({"fields":[{"name":"A","type":"blob"}],"rows":[["abc"]]})")},
    {"deep_arrays", request(R"({"a":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}")},
    {"deep_objects", request([] {
                                 // Builds 5000 nested objects, each opened by `{"a":` and all
                                 // closed at the end, so the document is well formed and only its
                                 // depth is hostile.
                                 QByteArray s;
                                 for (int i = 0; i < 5000; ++i)
                                     s += "{\"a\":";
                                 s += "1";
                                 s += QByteArray(5000, '}');
                                 return s;
                             }())},
    {"unterminated_deep_arrays", request(R"({"a":)" + QByteArray(1000000, '['))},
};

// Empty fixture whose only job is to carry HostileCase as the parameter type.
class HostileJson : public ::testing::TestWithParam<HostileCase> {};

} // namespace

TEST_P(HostileJson, IsRefusedWithAReason)
{
    const HostileCase& c = GetParam();
    // Both the failure flag and a non-empty reason are checked, so a refusal without a reason
    // fails the case as surely as an acceptance does.
    auto r = decodeRequestJson(c.json);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
    // The same bytes compressed must fail the same way through the body decoder.
    auto b = decodeRequestBody(deflateBody(c.json));
    // Only the outcome is compared here, not the reason text.
    EXPECT_FALSE(b.ok());
}

// The name generator turns each case's name into the test name, so names must stay unique and use
// only letters, digits and underscores, as gtest requires of parameterized test names.
INSTANTIATE_TEST_SUITE_P(Cases, HostileJson, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

TEST(HostileBody, CompressionFaults)
{
    // good is a valid compressed request used as the base for every cut and corrupted variant
    // below; the assert stops the test early if the base itself does not decode, since each later
    // expectation assumes it would.
    const QByteArray good = encodeRequestBody(Request{Value(u"A"_s), u"Login"_s, Record{{u"corp"_s, u"x"}}});
    ASSERT_TRUE(decodeRequestBody(good));
    // bent XORs one byte with 0x55, which always changes it because the mask is non-zero; b is
    // taken by value, so the source array stays intact for the next case.
    const auto bent = [](QByteArray b, qsizetype at) {
        b[at] = char(b[at] ^ 0x55);
        return b;
    };
    // A stored block: a byte changed inside it is still a well-formed stream, only its checksum tells.
    const QByteArray stored("\x78\x01\x01\x05\x00\xfa\xff\"abc\"\x04\x41\x01\x6b", 16);
    // The 100-byte cap is ample for the five decoded bytes; this assert proves the handmade stream
    // is valid, so the failure of its altered copy below can come only from the changed byte.
    ASSERT_EQ(inflateBody(stored, 100).value, QByteArray("\"abc\""));

    // Each case pairs a body with the exact reason that both decodeRequestBody and inflateBody
    // must report for it.
    struct Case {
        const char* name;
        QByteArray body;
        const char16_t* error;
    } cases[] = {
        {"empty", QByteArray(), u"truncated compressed body"},
        {"plain_json_said_deflated", encodeRequestJson(Request{Value(u"A"_s), u"Login"_s, {}}), u"malformed compressed body"},
        {"truncated_stream", good.left(good.size() - 5), u"truncated compressed body"},
        {"checksum_cut_short", good.left(good.size() - 1), u"truncated compressed body"},
        {"only_header", good.left(2), u"truncated compressed body"},
        {"data_after_stream", good + "garbage", u"data after the compressed body"},
        {"corrupted_checksum", bent(good, good.size() - 1), u"malformed compressed body"},
        {"corrupted_checksum_and_data_after", bent(good, good.size() - 1) + "xx", u"malformed compressed body"},
        {"changed_byte_of_a_stored_block", bent(stored, 8), u"malformed compressed body"},
        {"preset_dictionary", QByteArray("\x78\xbb\x00\x00\x00\x01\x03\x00\x00\x00\x00\x01", 12), u"malformed compressed body"},
        {"gzip_instead_of_zlib", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8), u"malformed compressed body"},
    };
    // Every body goes through the request decoder and the bare inflater, and both reasons must
    // match the expected text word for word, so the request decoder is required to pass inflater
    // errors through unchanged.
    for (const auto& c : cases) {
        auto r = decodeRequestBody(c.body);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error, QStringView(c.error)) << c.name;
        auto plain = inflateBody(c.body, 1000);
        EXPECT_FALSE(plain.ok()) << c.name;
        EXPECT_EQ(plain.error, QStringView(c.error)) << c.name;
    }
}

// Bodies decoded one after another on one thread each give their own value, whatever came before: a larger body (of
// a few hundred kilobytes, or of more than a mebibyte), a smaller one, one that failed half-way.
TEST(HostileBody, EachBodyDecodesOnItsOwn)
{
    // reply builds a success reply whose one text is width copies of é, two bytes each in UTF-8:
    // width 300000 gives about 600 KB of text, and 700000 about 1.4 MB, past a mebibyte.
    const auto reply = [](qsizetype width) {
        return Reply::success(Value(u"7"_s), Value(Record{{u"Text"_s, QString(width, u'\u00e9')}}));
    };
    const Reply small = reply(3);
    const QByteArray smallBody = encodeReplyBody(small);
    // Widths rise and then fall, so the decoder meets a larger body after a smaller one and the
    // reverse; within each round a large, a small, a failed and again a small body are decoded in
    // that order.
    for (const qsizetype width : {300000, 700000, 300000}) {
        const Reply large = reply(width);
        const QByteArray largeBody = encodeReplyBody(large);
        auto a = decodeReplyBody(largeBody);
        ASSERT_TRUE(a) << a.error.toStdString();
        EXPECT_EQ(*a, large);
        auto b = decodeReplyBody(smallBody);
        ASSERT_TRUE(b) << b.error.toStdString();
        EXPECT_EQ(*b, small);
        // Cutting at half leaves a stream that simply ends, so the expected reason is truncation,
        // not malformation; d then proves the failure leaves nothing behind that changes the next
        // decode.
        auto c = decodeReplyBody(largeBody.left(largeBody.size() / 2));
        EXPECT_FALSE(c.ok());
        EXPECT_EQ(c.error, u"truncated compressed body");
        auto d = decodeReplyBody(smallBody);
        ASSERT_TRUE(d) << d.error.toStdString();
        EXPECT_EQ(*d, small);
    }
}

TEST(HostileBody, SizeLimitsHoldBeforeAndAfterInflating)
{
    // 64 MiB of spaces compresses to a few dozen KiB; the inflater must stop at the limit, not build it all.
    QByteArray bomb = "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"X\",\"params\":{}}";
    bomb += QByteArray(64 * 1024 * 1024, ' ');
    const QByteArray compressed = deflateBody(bomb);
    // Confirms the bomb is small on the wire, under 1 MiB, so the refusal that follows is caused
    // by the inflated size and not by the compressed body's own size.
    ASSERT_LT(compressed.size(), 1024 * 1024);
    auto r = decodeRequestBody(compressed);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error, u"body too large");

    // With maxBodyBytes at 100, a 101-byte body is exactly one byte over and must get the same
    // reason as the bomb.
    Limits small;
    small.maxBodyBytes = 100;
    auto tooBig = decodeRequestBody(QByteArray(101, 'x'), true, small);
    ASSERT_FALSE(tooBig.ok());
    EXPECT_EQ(tooBig.error, u"body too large");

    // A full 5 MiB upload in base64 inside a request still fits the default limits.
    Request upload{Value(u"U"_s), u"Upload"_s, Record{{u"FileStream"_s, QByteArray(5 * 1024 * 1024, '\x5a')}}};
    // Base64 turns the 5 MiB into about 7 MiB of text, so this passes only while the default
    // limits allow a request of that size after inflating.
    auto ok = decodeRequestBody(encodeRequestBody(upload));
    ASSERT_TRUE(ok) << ok.error.toStdString();
    EXPECT_EQ(ok->params.value(u"FileStream").bytes().size(), 5 * 1024 * 1024);
}

// The client reads its server's answers within bounds of their own: a list the server sends whole, as a company's
// vehicle register of a hundred thousand rows is, reads back whole, though it is far beyond what a request may be;
// a body past those bounds is still refused.
TEST(HostileBody, AWholeRegisterReadsBackWithinTheAnswersBounds)
{
    // 27 columns times 100000 rows makes 2.7 million cells, each holding the same seven-character
    // text with one three-byte UTF-8 character, far past the default request bounds.
    Table register_;
    for (int c = 0; c < 27; ++c)
        register_.fields << Field{u"Column%1"_s.arg(c), FieldType::String, 100};
    const QString text = u"粤Z12345"_s;
    const QList<Value> row(27, Value(text));
    for (int r = 0; r < 100000; ++r)
        register_.rows << row;
    const Reply whole = Reply::success(Value(1), Value(Record{{u"Result"_s, true}, {u"Dataset0"_s, register_}}));
    const QByteArray body = encodeReplyBody(whole);
    // The same body is refused under the default limits, which shows the register really does
    // exceed them; only replyLimits() reads it.
    EXPECT_EQ(decodeReplyBody(body).error, u"body too large");
    const auto read = decodeReplyBody(body, true, replyLimits());
    ASSERT_TRUE(read) << read.error.toStdString();
    EXPECT_EQ(read->result.record().value(u"Dataset0").table().rows.size(), 100000);
    EXPECT_EQ(*read, whole);

    // A body of spaces one byte over replyLimits().maxBodyBytes must still be refused, so the
    // larger bounds remain exact.
    EXPECT_EQ(decodeReplyBody(QByteArray(replyLimits().maxBodyBytes + 1, ' '), false, replyLimits()).error,
              u"body too large");
}

// A peer may compress with any zlib settings: every level, several blocks, flushes between them. Each such stream
// reads back to what was sent, and the limit is exact: a body of maxOut bytes is read, one byte more is refused.
TEST(HostileBody, StreamsOfAnyCompressorReadBackUpToTheLimit)
{
    // Builds a little over 300000 bytes of object-like lines; the loop stops once the size reaches
    // 300000, so the last line may push it slightly past, and i*7919 % 100003 keeps the numbers
    // varied so the text is not trivially repetitive.
    QByteArray plain;
    for (int i = 0; plain.size() < 300000; ++i)
        plain += "{\"DocEntry\":" + QByteArray::number(i * 7919 % 100003) + ",\"Name\":\"\u00e9 line "
                 + QByteArray::number(i) + "\"},";
    // zlibStream compresses plain with zlib itself at the given level, calling deflate once per
    // flushEvery bytes with Z_SYNC_FLUSH and with Z_FINISH on the last piece; a flushEvery equal
    // to plain's size means a single call.
    const auto zlibStream = [&](int level, qsizetype flushEvery) {
        z_stream zs{};
        EXPECT_EQ(deflateInit(&zs, level), Z_OK);
        // The buffer is deflateBound plus 64 bytes per flush, room for what each sync flush adds,
        // so deflate never runs short of output and the Z_OK and Z_STREAM_END expectations hold;
        // with 1000-byte pieces that is about 301 pieces, some 19 KB extra.
        QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))) + 64 * (plain.size() / flushEvery + 1), '\0');
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        for (qsizetype at = 0; at < plain.size(); at += flushEvery) {
            const qsizetype n = qMin(flushEvery, plain.size() - at);
            zs.next_in = reinterpret_cast<Bytef*>(plain.data() + at);
            zs.avail_in = uInt(n);
            const bool last = at + n == plain.size();
            EXPECT_EQ(deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH), last ? Z_STREAM_END : Z_OK);
        }
        // total_out counts the bytes actually written; the buffer is cut to it before deflateEnd
        // releases the stream state.
        out.truncate(qsizetype(zs.total_out));
        deflateEnd(&zs);
        return out;
    };
    struct Case {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"ours", deflateBody(plain)},
        {"stored", zlibStream(0, plain.size())},
        {"fastest", zlibStream(1, plain.size())},
        {"default", zlibStream(6, plain.size())},
        {"best_with_flushes", zlibStream(9, 1000)},
    };
    for (const auto& c : cases) {
        // A cap equal to plain's size must succeed and one byte less must fail with "body too
        // large", so the cap counts decompressed bytes exactly, for every compressor.
        auto whole = inflateBody(c.body, plain.size());
        ASSERT_TRUE(whole.ok()) << c.name << ": " << whole.error.toStdString();
        EXPECT_EQ(whole.value, plain) << c.name;
        auto over = inflateBody(c.body, plain.size() - 1);
        EXPECT_FALSE(over.ok()) << c.name;
        EXPECT_EQ(over.error, u"body too large") << c.name;
    }
    // What we send reads back through zlib too, as any peer reads it.
    const QByteArray ours = deflateBody(plain);
    QByteArray back(plain.size(), '\0');
    // backSize goes in as the buffer's capacity and comes back as the number of bytes uncompress
    // wrote.
    uLongf backSize = uLongf(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, reinterpret_cast<const Bytef*>(ours.data()),
                         uLong(ours.size())),
              Z_OK);
    EXPECT_EQ(back, plain);
    // The quarter bound checks the body is really compressed rather than written as stored blocks.
    EXPECT_LT(ours.size(), plain.size() / 4);
}

TEST(HostileBody, ChangeLogShapeIsChecked)
{
    // images is a valid two-row table used as the second element of each shape; the cases vary the
    // first element or the outer array.
    Table images;
    images.fields = {{u"K"_s, FieldType::Guid, 36}};
    images.rows = {{Value(u"A")}, {Value(u"B")}};
    struct Case {
        const char* name;
        Value value;
    } cases[] = {
        {"not_array", Value(u"x")},
        {"one_element", Value(Array{Value(Array{Value(1)})})},
        {"actions_not_array", Value(Array{Value(1), Value(images)})},
        {"unknown_action", Value(Array{Value(Array{Value(4), Value(1)}), Value(images)})},
        {"action_as_text", Value(Array{Value(Array{Value(u"1"), Value(1)}), Value(images)})},
        {"update_missing_new_image", Value(Array{Value(Array{Value(2), Value(1)}), Value(images)})},
        {"extra_image", Value(Array{Value(Array{Value(1)}), Value(images)})},
    };
    for (const auto& c : cases) {
        QString err;
        EXPECT_FALSE(deltaFromValue(c.value, &err)) << c.name;
        EXPECT_FALSE(err.isEmpty()) << c.name;
    }
    // The one accepted shape, an actions array beside the two-row table, shows that each refusal
    // above comes from its altered part.
    EXPECT_TRUE(deltaFromValue(Value(Array{Value(Array{Value(1), Value(3)}), Value(images)})));
}

// Values are counted as the reader counts them, in documents long enough to be counted before they are read: texts
// with commas, brackets and escaped quotes count once, empty arrays and objects (spaces inside too) not at all.
TEST(HostileBody, ADocumentAtItsLimitOfValuesReadsAndOneOverIsRefused)
{
    // padding is a 62-byte text, 60 letters and two quotes, appended to each case to make it long
    // enough to be counted before it is read.
    const QByteArray padding = '"' + QByteArray(60, 'p') + '"';
    const struct {
        const char* name;
        QByteArray json;
        qsizetype values;
    } cases[] = {
        {"texts_with_punctuation", R"(["a,b,[c]","d\"],[{",{"k":[ ],"m":{ }},[[1]],)" + padding + "]", 10},
        {"escaped_backslash_before_quote", R"(["x\\",1,)" + padding + "]", 4},
        {"objects_in_objects", R"({"a":{"b":{"c":null}},"d":[],"e":)" + padding + "}", 6},
        {"one_text", padding, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Limits limits;
        limits.maxValues = c.values;
        const Decoded<Value> at = decodeValueJson(c.json, limits);
        EXPECT_TRUE(at.ok()) << at.error.toStdString();
        // One under the counted number must be refused; for one_text that limit would be 0, so
        // only the read at the limit is checked there.
        limits.maxValues = c.values - 1;
        if (limits.maxValues > 0) {
            EXPECT_EQ(decodeValueJson(c.json, limits).error, u"too many values"_s);
        }
    }
}

namespace {

// The processor time this thread spent on `work`, in milliseconds: the cheapest of three runs, so that another
// process taking the machine meanwhile counts for nothing.
double threadCpuMs(const std::function<void()>& work)
{
    // best takes the first run's time and then keeps the minimum; CLOCK_THREAD_CPUTIME_ID counts
    // only this thread's processor time, so time spent waiting adds nothing.
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        timespec from{}, to{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
        // Seconds and nanoseconds are differenced apart; when the second rolls over the nanosecond
        // part goes negative and the sum still comes out right.
        const double ms = double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_nsec - from.tv_nsec) / 1e6;
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

// 1.2 million empty arrays in 3.6 MB are more values than a document may hold: refused before they are made, at a
// cost below that of reading a tenth as many.
TEST(HostileBody, ADocumentOfTooManyTinyValuesIsRefusedBeforeTheyAreMade)
{
    // Each "[]," is three bytes, so 1.2 million of them make the 3.6 MB inside the x array, ending
    // in one more "[]" so the list stays valid.
    const auto manyEmptyArrays = [](int n) { return request(R"({"x":[)" + QByteArray("[],").repeated(n) + "[]]}"); };
    const QByteArray tooMany = manyEmptyArrays(1200 * 1000);
    const QByteArray aTenth = manyEmptyArrays(120 * 1000);
    QString refusal;
    bool tenthRead = false;
    const double refusing = threadCpuMs([&] { refusal = decodeRequestJson(tooMany).error; });
    const double reading = threadCpuMs([&] { tenthRead = decodeRequestJson(aTenth).ok(); });
    EXPECT_EQ(refusal, u"too many values"_s);
    EXPECT_TRUE(tenthRead);
    // The comparison is relative, so it holds on fast and slow machines alike, and both sides are
    // processor time, so machine load does not decide it.
    EXPECT_LT(refusing, reading) << refusing << " ms to refuse, " << reading << " ms to read a tenth";
}

// ---- randomized round trip and mutation ----------------------------------------------------------------------

namespace {

// Gen draws every choice from one seeded generator, so the same seed always yields the same values
// and mutations.
class Gen {
public:
    explicit Gen(quint32 seed) : m_rng(seed) {}

    // Returns a value from 0 to n-1.
    int below(int n) { return int(m_rng.bounded(quint32(n))); }

    QString text()
    {
        // The characters mix JSON punctuation, characters that must be escaped, control
        // characters, a multi-byte character and one beyond the basic plane, which takes two
        // UTF-16 units.
        static const char16_t kChars[] = u"aZ09 =\r\n\t\"\\/\x0b\x01刹车片{}[]:,$é\U0001F600";
        QString s;
        const int n = below(12);
        for (int i = 0; i < n; ++i) {
            // The size minus one leaves out the terminating null; when the pick lands on either
            // half of the surrogate pair, both halves are appended in order, so no text ever holds
            // a lone surrogate.
            const int k = below(int(std::size(kChars)) - 1);
            if (QChar::isHighSurrogate(kChars[k])) {
                s += QChar(kChars[k]);
                s += QChar(kChars[k + 1]);
            } else if (QChar::isLowSurrogate(kChars[k])) {
                s += QChar(kChars[k - 1]);
                s += QChar(kChars[k]);
            } else {
                s += QChar(kChars[k]);
            }
        }
        return s;
    }

    Value scalar(FieldType t)
    {
        // One call in six gives a null value, whatever the field type.
        if (below(6) == 0)
            return Value();
        switch (t) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Guid:
            return Value(text());
        case FieldType::Integer:
        case FieldType::LargeInt:
            // Spans the full 64-bit range, negatives included.
            return Value(qint64(m_rng.generate64()));
        case FieldType::Float: {
            // The choices include a tiny value, the largest double and 2016.2, which has no exact
            // binary form, so the round trip checks that doubles come back bit for bit.
            const double choices[] = {0.0, -0.5, 1e-300, 1.7976931348623157e308, 3.0, 2016.2, double(m_rng.generate())};
            return Value(choices[below(int(std::size(choices)))]);
        }
        case FieldType::Currency:
            // The shift keeps the magnitude below 2^62 before the sign is applied.
            return Value(Currency::fromUnits(qint64(m_rng.generate64() >> 2) * (below(2) ? 1 : -1)));
        case FieldType::Boolean:
            return Value(below(2) == 0);
        case FieldType::DateTime:
            // Days run only to 28 so every month is valid; years are 1990 to 2049, with
            // milliseconds, in local time.
            return Value(QDateTime(QDate(1990 + below(60), 1 + below(12), 1 + below(28)),
                                   QTime(below(24), below(60), below(60), below(1000)), Qt::LocalTime));
        case FieldType::Blob: {
            QByteArray b;
            const int n = below(20);
            for (int i = 0; i < n; ++i)
                b += char(below(256));
            return Value(b);
        }
        }
        return Value();
    }

    Table table()
    {
        Table t;
        const int cols = below(5);
        for (int c = 0; c < cols; ++c) {
            // Picks one of the enumerator values 0 to 9; String gets a size of 1 to 200, Guid 36,
            // and every other type 0.
            const auto type = FieldType(below(10));
            t.fields.append({u"F"_s + QString::number(c), type,
                             type == FieldType::String ? 1 + below(200) : (type == FieldType::Guid ? 36 : 0)});
        }
        const int rows = below(4);
        for (int r = 0; r < rows; ++r) {
            QList<Value> row;
            for (const Field& f : t.fields)
                row.append(scalar(f.type));
            t.rows.append(row);
        }
        return t;
    }

    Value value(int depth)
    {
        // Past depth 3 only kinds 0 to 8 are drawn, all of them scalars, so records, arrays and
        // tables stop nesting and the recursion ends.
        const int k = below(depth > 3 ? 9 : 12);
        switch (k) {
        case 0:
            return Value();
        case 1:
            return Value(text());
        case 2:
            return scalar(FieldType::Integer);
        case 3:
            return Value(below(2) == 1);
        case 4:
            return scalar(FieldType::Float);
        case 5:
            return scalar(FieldType::DateTime);
        case 6:
            return scalar(FieldType::Currency);
        case 7:
            return scalar(FieldType::Blob);
        case 8:
            return Value(text());
        case 9: {
            Record r;
            const int n = below(4);
            for (int i = 0; i < n; ++i)
                r.set(u"k"_s + QString::number(i) + text().remove(u'$'), value(depth + 1));
            return Value(r);
        }
        case 10: {
            Array a;
            const int n = below(4);
            for (int i = 0; i < n; ++i)
                a.append(value(depth + 1));
            return Value(a);
        }
        default:
            return Value(table());
        }
    }

    // Applies one of five damages: a cut, one flipped bit, one inserted punctuation byte, a
    // deletion of 1 to 4 bytes or one overwritten byte; an empty input comes back as it is.
    QByteArray mutate(QByteArray b)
    {
        if (b.isEmpty())
            return b;
        switch (below(5)) {
        case 0:
            // below(size) is at most size-1, so the cut always drops at least the last byte.
            return b.left(below(int(b.size())));
        case 1: {
            const int i = below(int(b.size()));
            b[i] = char(b[i] ^ char(1 << below(8)));
            return b;
        }
        case 2: {
            const int i = below(int(b.size()));
            b.insert(i, "{[\"\\$,:"[below(7)]);
            return b;
        }
        case 3: {
            const int i = below(int(b.size()));
            // QByteArray::remove clips a length running past the end, so a deletion near the end
            // only shortens the data.
            b.remove(i, 1 + below(4));
            return b;
        }
        default: {
            const int i = below(int(b.size()));
            b[i] = char(below(256));
            return b;
        }
        }
    }

private:
    QRandomGenerator m_rng;
};

} // namespace

TEST(WireFuzz, RandomValuesRoundTripAndMutationsNeverCrash)
{
    // A fixed seed makes every run produce the same inputs, so a failure reproduces.
    Gen gen(20261212);
    int refused = 0;
    for (int i = 0; i < 1500; ++i) {
        Record params;
        const int n = 1 + gen.below(4);
        for (int k = 0; k < n; ++k)
            params.set(u"P"_s + QString::number(k), gen.value(0));
        const Request req{Value(u"R"_s + QString::number(i)), u"GetData"_s, params};

        const QByteArray json = encodeRequestJson(req);
        auto back = decodeRequestJson(json);
        ASSERT_TRUE(back) << back.error.toStdString() << "\n" << json.constData();
        ASSERT_EQ(*back, req) << json.constData();
        // Re-encoding the decoded request must give the same bytes, so encoding is stable on its
        // own output.
        ASSERT_EQ(encodeRequestJson(*back), json);

        const QByteArray body = encodeRequestBody(req);
        // Each pass mutates three times independently: one copy for the fuzz entry, one for
        // decodeRequestJson and one of the compressed body.
        for (int m = 0; m < 8; ++m) {
            const QByteArray mutated = gen.mutate(json);
            // The fuzz entry aborts on an unstable round trip or a reasonless refusal.
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(mutated.constData()), size_t(mutated.size()));
            auto a = decodeRequestJson(gen.mutate(json));
            auto b = decodeRequestBody(gen.mutate(body));
            // ok() and an empty error must agree both ways, so no result is refused without a
            // reason or accepted with one.
            EXPECT_EQ(a.ok(), a.error.isEmpty());
            EXPECT_EQ(b.ok(), b.error.isEmpty());
            refused += a.ok() ? 0 : 1;
        }
    }
    // At least one refusal proves the mutations actually reach the failure paths.
    EXPECT_GT(refused, 0);
}

TEST(HostileBody, WideInputsDecodeInLinearTime)
{
    // 300 000 members: a quadratic duplicate check would take minutes here.
    QByteArray wide = R"({"jsonrpc":"2.0","id":"W","method":"GetData","params":{)";
    for (int i = 0; i < 300000; ++i) {
        if (i)
            wide += ',';
        wide += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    }
    wide += "}}";
    QElapsedTimer t;
    t.start();
    auto r = decodeRequestJson(wide);
    ASSERT_TRUE(r) << r.error.toStdString();
    // The keys k0 to k299999 are all distinct, so every member must be kept.
    EXPECT_EQ(r->params.size(), 300000);
    // A quadratic pass takes minutes; the bound leaves room for a busy machine.
    EXPECT_LT(t.elapsed(), testsupport::scaledMs(30000));

    QByteArray fields = R"({"$table":{"fields":[)";
    for (int i = 0; i < 5000; ++i)
        fields += (i ? ",{\"name\":\"F" : "{\"name\":\"F") + QByteArray::number(i) + "\",\"type\":\"integer\"}";
    fields += R"(],"rows":[]}})";
    // 5000 integer fields with no rows must be refused with its own reason, so the field cap lies
    // below 5000.
    auto tooWide = decodeValueJson(fields);
    ASSERT_FALSE(tooWide);
    EXPECT_EQ(tooWide.error, u"table has too many fields");
}
