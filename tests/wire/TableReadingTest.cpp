// How the reader takes tables and texts. A table in the form the writer makes it (fields, then rows) is read straight
// into its columns; in any other member order it goes through the general reader. Both must make the same table of
// the same text, or refuse it for the same reason, limits included. Texts are scanned in blocks: a fault or a
// character of any kind must be found wherever it falls. And the replies a list page waits for must come back to
// the same bytes.

#include "platform/core/RpcCodec.h"
#include "tests/support/WireExamples.h"

#include <gtest/gtest.h>

#include <optional>

using namespace rpc;
using namespace Qt::StringLiterals;

namespace {

struct TableCase {
    const char* name;
    bool reads; // or is refused
    QByteArray fields;
    QByteArray rows;
    Limits limits = {};
};

std::ostream& operator<<(std::ostream& os, const TableCase& c) { return os << c.name; }

Limits withLimits(qsizetype fields, qsizetype cells, qsizetype values, int depth)
{
    Limits l;
    l.maxTableFields = fields;
    l.maxTableCells = cells;
    l.maxValues = values;
    l.maxDepth = depth;
    return l;
}

const QByteArray kEveryType =
    R"([{"name":"S","type":"string","size":20},{"name":"M","type":"memo"},{"name":"I","type":"integer"},)"
    R"({"name":"L","type":"largeint"},{"name":"F","type":"float"},{"name":"C","type":"currency"},)"
    R"({"name":"B","type":"boolean"},{"name":"D","type":"datetime"},{"name":"X","type":"blob"},)"
    R"({"name":"G","type":"guid","size":36}])";
const QByteArray kEveryCell =
    R"(["文本","",-7,9007199254740993,2.5,{"$cur":"-12.3400"},true,{"$dt":"2026-12-12T09:30:00.000"},)"
    R"({"$bytes":"AAEC"},"9F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A"])";
const QByteArray kOneDate = R"([{"name":"D","type":"datetime"}])";
const QByteArray kTwoInts = R"([{"name":"A","type":"integer"},{"name":"B","type":"integer"}])";

// The document of two integer columns and two rows counts 17 values: the record, the tagged value, the table's
// object, the fields, each field with its name and type, the rows, each row with its cells. Of one date-time column
// and one row, 11 (the cell's tagged value and its text). Its cell's tagged value is nested 6 deep.
const TableCase kTables[] = {
    {"every_type", true, kEveryType, "[" + kEveryCell + "," + kEveryCell + "]"},
    {"nulls_everywhere", true, kEveryType, "[[null,null,null,null,null,null,null,null,null,null]]"},
    {"no_rows", true, kEveryType, "[]"},
    {"no_fields", true, "[]", "[[],[]]"},
    {"no_fields_cell", false, "[]", "[[1]]"},
    {"spaces", true, R"([ { "name" : "A" , "type" : "integer" } ])", "[ [ 1 ] , [ 2 ] ]"},
    {"spaced_tag_in_cell", true, kOneDate, R"([[{ "$dt" : "2026-12-12T09:30:00.000" }]])"},
    {"escaped_text_in_cell", true, R"([{"name":"A","type":"string"}])", R"([["a\"b\u4e2d\n"],["a\"b\u4e2d\n"]])"},
    {"integer_in_float", true, R"([{"name":"A","type":"float"}])", "[[3],[-0],[1e2]]"},
    {"float_in_integer", false, R"([{"name":"A","type":"integer"}])", "[[1.0]]"},
    {"integer_in_currency", false, R"([{"name":"A","type":"currency"}])", "[[1]]"},
    {"text_in_integer", false, R"([{"name":"A","type":"integer"}])", R"([["1"]])"},
    {"text_in_boolean", false, R"([{"name":"A","type":"boolean"}])", R"([["true"]])"},
    {"bad_literal", false, R"([{"name":"A","type":"boolean"}])", "[[tru]]"},
    {"bad_null", false, R"([{"name":"A","type":"string"}])", "[[nul]]"},
    {"integer_overflow", false, R"([{"name":"A","type":"largeint"}])", "[[9223372036854775808]]"},
    {"dt_impossible", false, kOneDate, R"([[{"$dt":"2026-02-30T09:30:00.000"}]])"},
    {"dt_short", false, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00"}]])"},
    {"dt_escaped", true, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00\u002e000"}]])"},
    {"dt_not_ascii", false, kOneDate, "[[{\"$dt\":\"2026-12-12T09:30:00\xEF\xBC\x8E" "000\"}]]"},
    {"dt_extra_member", false, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00.000","x":1}]])"},
    {"dt_number", false, kOneDate, R"([[{"$dt":20261212}]])"},
    {"cur_five_places", false, R"([{"name":"A","type":"currency"}])", R"([[{"$cur":"1.00000"}]])"},
    {"cur_plus_sign", true, R"([{"name":"A","type":"currency"}])", R"([[{"$cur":"+1.5"}]])"},
    {"cur_too_large", false, R"([{"name":"A","type":"currency"}])", R"([[{"$cur":"99999999999999999999"}]])"},
    {"cur_in_datetime", false, kOneDate, R"([[{"$cur":"1.5"}]])"},
    {"dt_in_currency", false, R"([{"name":"A","type":"currency"}])", R"([[{"$dt":"2026-12-12T09:30:00.000"}]])"},
    {"table_in_cell", false, R"([{"name":"A","type":"memo"}])", R"([[{"$table":{"fields":[],"rows":[]}}]])"},
    {"short_row", false, kTwoInts, "[[1]]"},
    {"long_row", false, kTwoInts, "[[1,2,3]]"},
    {"row_not_array", false, kTwoInts, "[1]"},
    {"trailing_comma_in_row", false, kTwoInts, "[[1,2,]]"},
    {"duplicate_field", false, R"([{"name":"Abc","type":"integer"},{"name":"aBC","type":"memo"}])", "[]"},
    {"duplicate_field_kelvin", false, R"([{"name":"k1","type":"integer"},{"name":"\u212a1","type":"memo"}])", "[]"},
    {"distinct_fields_same_length", true, R"([{"name":"A[","type":"integer"},{"name":"a{","type":"memo"}])", "[]"},
    {"field_empty_name", false, R"([{"name":"","type":"integer"}])", "[]"},
    {"field_unknown_type", false, R"([{"name":"A","type":"varchar"}])", "[]"},
    {"field_type_upper_case", false, R"([{"name":"A","type":"Integer"}])", "[]"},
    {"field_type_escaped", true, R"([{"name":"A","type":"integ\u0065r"}])", "[]"},
    {"field_members_reordered", true, R"([{"type":"integer","name":"A"}])", "[[1]]"},
    {"field_member_case", true, R"([{"Name":"A","TYPE":"integer"}])", "[[1]]"},
    {"field_extra_member", false, R"([{"name":"A","type":"integer","x":1}])", "[]"},
    {"field_size_float", false, R"([{"name":"A","type":"string","size":5.0}])", "[]"},
    {"field_size_negative", false, R"([{"name":"A","type":"string","size":-1}])", "[]"},
    {"field_size_too_large", false, R"([{"name":"A","type":"string","size":1048577}])", "[]"},
    {"field_size_leading_zero", false, R"([{"name":"A","type":"string","size":012}])", "[]"},
    {"fields_at_limit", true, kTwoInts, "[[1,2]]", withLimits(2, 1024, 1024, 32)},
    {"fields_over_limit", false, kTwoInts, "[[1,2]]", withLimits(1, 1024, 1024, 32)},
    {"cells_at_limit", true, kTwoInts, "[[1,2],[3,4]]", withLimits(8, 4, 1024, 32)},
    {"cells_over_limit", false, kTwoInts, "[[1,2],[3,4]]", withLimits(8, 3, 1024, 32)},
    {"values_at_limit", true, kTwoInts, "[[1,2],[3,4]]", withLimits(8, 1024, 17, 32)},
    {"values_over_limit", false, kTwoInts, "[[1,2],[3,4]]", withLimits(8, 1024, 16, 32)},
    {"tagged_values_at_limit", true, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00.000"}]])", withLimits(8, 1024, 11, 32)},
    {"tagged_values_over_limit", false, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00.000"}]])", withLimits(8, 1024, 10, 32)},
    {"depth_at_limit", true, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00.000"}]])", withLimits(8, 1024, 1024, 6)},
    {"depth_over_limit", false, kOneDate, R"([[{"$dt":"2026-12-12T09:30:00.000"}]])", withLimits(8, 1024, 1024, 5)},
    {"rows_depth_over_limit", false, kTwoInts, "[[1,2]]", withLimits(8, 1024, 1024, 4)},
};

class TableReading : public ::testing::TestWithParam<TableCase> {};

} // namespace

// The same table with its members in the writer's order and the other way round: the same value or the same refusal.
TEST_P(TableReading, WritersOrderAndOtherOrderReadAlike)
{
    const TableCase& c = GetParam();
    const QByteArray written = R"({"T":{"$table":{"fields":)" + c.fields + R"(,"rows":)" + c.rows + "}}}";
    const QByteArray other = R"({"T":{"$table":{"rows":)" + c.rows + R"(,"fields":)" + c.fields + "}}}";
    const Decoded<Value> a = decodeValueJson(written, c.limits);
    const Decoded<Value> b = decodeValueJson(other, c.limits);
    EXPECT_EQ(a.ok(), c.reads) << a.error.toStdString();
    ASSERT_EQ(a.ok(), b.ok()) << a.error.toStdString() << " / " << b.error.toStdString();
    EXPECT_EQ(a.error, b.error);
    if (!a.ok())
        return;
    EXPECT_EQ(*a, *b); // value for value, each of the same type
}

INSTANTIATE_TEST_SUITE_P(Cases, TableReading, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

TEST(TableReadingValues, CellsHoldTheirColumnsTypes)
{
    const QByteArray json = R"({"$table":{"fields":)" + kEveryType + R"(,"rows":[)" + kEveryCell + "]}}";
    const Decoded<Value> v = decodeValueJson(json);
    ASSERT_TRUE(v) << v.error.toStdString();
    const Table& t = v->table();
    ASSERT_EQ(t.rows.size(), 1);
    const auto& r = t.rows[0];
    EXPECT_EQ(r[0], Value(u"文本"_s));
    EXPECT_EQ(r[1], Value(u""_s));
    EXPECT_EQ(r[2], Value(qint64(-7)));
    EXPECT_EQ(r[3], Value(qint64(9007199254740993)));
    EXPECT_EQ(r[4], Value(2.5));
    EXPECT_EQ(r[5], Value(Currency::fromUnits(-123400)));
    EXPECT_EQ(r[6], Value(true));
    EXPECT_EQ(r[7], Value(QDateTime(QDate(2026, 12, 12), QTime(9, 30), Qt::LocalTime)));
    EXPECT_EQ(r[7].dateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(r[8], Value(QByteArray("\x00\x01\x02", 3)));
    EXPECT_EQ(r[9], Value(u"9F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A"_s));
    EXPECT_EQ(t.fields.value(9), (Field{u"G"_s, FieldType::Guid, 36}));
}

// A fault or a character put at every place of a 40-byte text (the reader takes texts sixteen bytes at a time), in a
// plain value, a record's name and a table's cell: read as one character by the rules of JSON and UTF-8, or refused
// with the reason.
TEST(TextReading, EveryPlaceOfATextIsRead)
{
    const struct {
        const char* name;
        QByteArray put;      // as it stands in the body
        QString means;       // what it reads as
        const char* refusal; // or why it is refused
    } cases[] = {
        {"control", "\x01", {}, "control character inside a text"},
        {"tab", "\t", {}, "control character inside a text"},
        {"delete", "\x7F", QString(QChar(0x7F)), nullptr},
        {"two_byte", "\xC3\xA9", u"é"_s, nullptr},
        {"three_byte", "\xE4\xB8\xAD", u"中"_s, nullptr},
        {"four_byte", "\xF0\x9F\x9A\x97", u"🚗"_s, nullptr},
        {"bad_continuation", "\xC3\x28", {}, "text is not UTF-8"},
        {"overlong", "\xC0\xAF", {}, "text is not UTF-8"},
        {"encoded_surrogate", "\xED\xA0\x80", {}, "text is not UTF-8"},
        {"lone_continuation", "\x80", {}, "text is not UTF-8"},
        {"byte_ff", "\xFF", {}, "text is not UTF-8"},
        {"cut_sequence", "\xE4\xB8", {}, "text is not UTF-8"},
        {"last_two_byte", "\xDF\xBF", QString(QChar(0x7FF)), nullptr},
        {"first_three_byte", "\xE0\xA0\x80", QString(QChar(0x800)), nullptr},
        {"last_of_the_plane", "\xEF\xBF\xBF", QString(QChar(0xFFFF)), nullptr},
        {"noncharacter", "\xEF\xB7\x90", QString(QChar(0xFDD0)), nullptr},
        {"overlong_three_byte", "\xE0\x9F\xBF", {}, "text is not UTF-8"},
        {"three_byte_cut_by_ascii", "\xE4\x41\x80", {}, "text is not UTF-8"},
        {"overlong_four_byte", "\xF0\x8F\xBF\xBF", {}, "text is not UTF-8"},
        {"beyond_unicode", "\xF4\x90\x80\x80", {}, "text is not UTF-8"},
        {"lead_f5", "\xF5\x80\x80\x80", {}, "text is not UTF-8"},
        {"escaped_quote", "\\\"", u"\""_s, nullptr},
        {"escaped_newline", "\\n", u"\n"_s, nullptr},
        {"escaped_slash", "\\/", u"/"_s, nullptr},
        {"unicode_escape", "\\u00e9", u"é"_s, nullptr},
        {"surrogate_pair_escape", "\\ud83d\\ude97", u"🚗"_s, nullptr},
        {"unknown_escape", "\\x41", {}, "unknown escape in text"},
        {"short_unicode_escape", "\\u12\"", {}, "malformed \\u escape"},
        {"lone_high_surrogate", "\\ud800", {}, "lone surrogate in text"},
        {"lone_low_surrogate", "\\udc00", {}, "lone surrogate in text"},
    };
    const QByteArray filler(40, 'a');
    for (const auto& c : cases) {
        for (qsizetype at : {0, 1, 14, 15, 16, 17, 30, 31, 32, 33, 39, 40}) {
            const QByteArray body = filler.left(at) + c.put + filler.mid(at);
            const QString text = QString::fromLatin1(filler.left(at)) + c.means + QString::fromLatin1(filler.mid(at));
            const QByteArray forms[] = {
                "\"" + body + "\"",
                "{\"" + body + "\":1}",
                R"({"$table":{"fields":[{"name":"A","type":"memo"}],"rows":[[")" + body + "\"],[\"" + body + "\"]]}}",
            };
            for (qsizetype f = 0; f < 3; ++f) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at) + " in form " + std::to_string(f));
                const Decoded<Value> v = decodeValueJson(forms[f]);
                if (c.refusal) {
                    ASSERT_FALSE(v.ok());
                    EXPECT_EQ(v.error, QString::fromLatin1(c.refusal));
                    continue;
                }
                ASSERT_TRUE(v.ok()) << v.error.toStdString();
                if (f == 0)
                    EXPECT_EQ(*v, Value(text));
                else if (f == 1)
                    EXPECT_EQ(v->record().names(), QStringList{text});
                else
                    EXPECT_EQ(v->table().rows, (QList<QList<Value>>{{Value(text)}, {Value(text)}}));
            }
        }
    }
    // A byte order mark is read as the character it is, except at the very start of a text, where the UTF-8 decoder
    // has always dropped it.
    EXPECT_EQ(*decodeValueJson("\"ab\xEF\xBB\xBF\""), Value(u"ab\uFEFF"_s));
    EXPECT_EQ(*decodeValueJson("\"\xEF\xBB\xBF\xC3\xA9\""), Value(u"é"_s));
    const auto table = decodeValueJson(QByteArray(R"({"$table":{"fields":[{"name":"A","type":"memo"}],"rows":[[")")
                                       + "\xEF\xBB\xBF" "ab\"]]}}");
    ASSERT_TRUE(table.ok()) << table.error.toStdString();
    EXPECT_EQ(table->table().rows, (QList<QList<Value>>{{Value(u"ab"_s)}}));
    // A text the body ends inside.
    for (const QByteArray& cut : QList<QByteArray>{"\"" + QByteArray(20, 'a'), "\"abc\\", "\"\xE4\xB8"})
        EXPECT_EQ(decodeValueJson(cut).error, u"truncated text"_s) << cut.constData();
}

// The details of a page of enquiries and of purchase orders as the server sent them: read and written again, they
// are the same bytes.
TEST(TableReadingValues, ListDetailsRepliesWriteBackByteForByte)
{
    for (const char* name : {"enquiry-details.reply.json", "order-details.reply.json"}) {
        const QByteArray sent = testsupport::wireExample(name);
        ASSERT_FALSE(sent.isEmpty()) << name;
        const Decoded<Reply> r = decodeReplyJson(sent);
        ASSERT_TRUE(r) << name << ": " << r.error.toStdString();
        EXPECT_GE(r->result.record().integer(u"ResultCount"), 6) << name;
        EXPECT_EQ(encodeReplyJson(*r), sent) << name;
        const Decoded<Reply> back = decodeReplyBody(encodeReplyBody(*r));
        ASSERT_TRUE(back) << back.error.toStdString();
        EXPECT_EQ(*back, *r) << name;
    }
}
