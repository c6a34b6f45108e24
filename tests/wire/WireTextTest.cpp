// What the codec writes and reads at the level of single values: texts of every kind of character, the integers at
// the ends of their range, and date-times, which are local wall-clock texts and must read back as the local
// date-time the plain QDateTime constructor gives, also in zones with summer time (where the hour of the change is
// skipped or repeated).

#include "platform/core/RpcCodec.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace rpc;
using namespace Qt::StringLiterals;

namespace {

// Sets TZ for the test and puts back what was there.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// The same text held as the UTF-8 bytes a database gave for it (a reply's cells read from SQLite), followed in its
// block by a text of characters that would be escaped: a writer that reads in blocks must stop at the text's end.
Value heldAsUtf8(const QString& text)
{
    Utf8Texts texts;
    std::optional<Utf8Text> held = texts.add(text.toUtf8());
    EXPECT_TRUE(held) << text.toStdString();
    EXPECT_TRUE(texts.add("\"\\\n\x01\"\\\n\x01\"\\\n\x01\"\\\n\x01\"\\\n\x01"));
    return held ? Value(*held) : Value();
}

} // namespace

TEST(WireText, TextsAreWrittenAsUtf8WithJsonEscapes)
{
    QString lone;
    lone += QChar(0xD800);
    lone += u'x';
    lone += QChar(0xDC01);
    const struct {
        const char* name;
        QString text;
        QByteArray json;
    } cases[] = {
        {"plain", u"abc 123"_s, R"("abc 123")"},
        {"empty", QString(), R"("")"},
        {"escapes", u"q\"b\\s/n\nr\rt\tb\bf\f"_s, R"("q\"b\\s/n\nr\rt\tb\bf\f")"},
        {"control characters", QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F), "\"\\u0001\\u001f\x7f\""},
        {"two and three bytes", u"é中文"_s, "\"\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87\""},
        {"surrogate pair", u"😀"_s, "\"\xF0\x9F\x98\x80\""},
        {"lone surrogates", lone, R"("?x?")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeValueJson(Value(c.text)), c.json) << c.name;
        // A lone surrogate has no UTF-8 form to be held in.
        if (c.text != lone) {
            EXPECT_EQ(encodeValueJson(heldAsUtf8(c.text)), c.json) << c.name << " held as UTF-8";
            const auto back = decodeValueJson(c.json);
            ASSERT_TRUE(back) << c.name << ": " << back.error.toStdString();
            EXPECT_EQ(back->text(), c.text) << c.name;
        }
    }
}

// The writer takes texts eight units (sixteen bytes of one held as UTF-8) at a time: each kind of character at every
// place of a 40-unit text is written by the same rules as alone, and amounts are written with their four places.
TEST(WireText, EveryPlaceOfATextIsWritten)
{
    const struct {
        const char* name;
        QString put;
        QByteArray json;
    } cases[] = {
        {"quote", u"\""_s, "\\\""},
        {"backslash", u"\\"_s, "\\\\"},
        {"newline", u"\n"_s, "\\n"},
        {"control", QString(QChar(0x01)), "\\u0001"},
        {"unit_1f", QString(QChar(0x1F)), "\\u001f"},
        {"delete", QString(QChar(0x7F)), "\x7F"},
        {"two_bytes", u"é"_s, "\xC3\xA9"},
        {"three_bytes", u"中"_s, "\xE4\xB8\xAD"},
        {"unit_ffff", QString(QChar(0xFFFF)), "\xEF\xBF\xBF"},
        {"surrogate_pair", u"🚗"_s, "\xF0\x9F\x9A\x97"},
        {"lone_high", QString(QChar(0xD800)), "?"},
        {"lone_low", QString(QChar(0xDC00)), "?"},
    };
    const QString filler(40, u'a');
    for (const auto& c : cases)
        for (qsizetype at : {0, 1, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 39, 40}) {
            const QString text = filler.left(at) + c.put + filler.mid(at);
            const QByteArray json = "\"" + QByteArray(at, 'a') + c.json + QByteArray(40 - at, 'a') + "\"";
            EXPECT_EQ(encodeValueJson(Value(text)), json) << c.name << " at " << at;
            if (!c.put.front().isSurrogate() || c.put.size() == 2) {
                EXPECT_EQ(encodeValueJson(heldAsUtf8(text)), json) << c.name << " at " << at << " held as UTF-8";
            }
        }
    const struct {
        qint64 units;
        QByteArray json;
    } amounts[] = {{0, R"({"$cur":"0.0000"})"},
                   {1, R"({"$cur":"0.0001"})"},
                   {-1, R"({"$cur":"-0.0001"})"},
                   {12805000, R"({"$cur":"1280.5000"})"},
                   {-12345678, R"({"$cur":"-1234.5678"})"},
                   {LLONG_MAX, R"({"$cur":"922337203685477.5807"})"},
                   {LLONG_MIN, R"({"$cur":"-922337203685477.5808"})"}};
    for (const auto& a : amounts) {
        EXPECT_EQ(encodeValueJson(Value(Currency::fromUnits(a.units))), a.json);
        EXPECT_EQ(QByteArray(R"({"$cur":")") + Currency::fromUnits(a.units).toWireText().toLatin1() + "\"}", a.json);
    }
}

// A text held as the UTF-8 bytes it was read as is a text to every reader: the same characters, the same lenient
// reads, equal to the same text held as UTF-16 and to nothing else. Bytes that are not UTF-8 are not held so.
TEST(WireText, ATextHeldAsUtf8ReadsAsItsCharacters)
{
    const QString texts[] = {u"配件 «3» 'x'"_s, u" 42 "_s, u"true"_s, u"1.5"_s, u"🚗\"\\"_s, QString(QChar(0)) + u"x"_s};
    for (const QString& text : texts) {
        const Value utf8 = heldAsUtf8(text), utf16(text);
        ASSERT_NE(utf8.utf8If(), nullptr);
        EXPECT_EQ(utf8.utf16If(), nullptr);
        EXPECT_EQ(utf8.type(), Value::Type::Text);
        EXPECT_TRUE(utf8.isText());
        EXPECT_EQ(utf8.text(), text);
        EXPECT_EQ(utf8.text(u"default"_s), text);
        EXPECT_EQ(utf8.toText(), text);
        bool okUtf8 = false, okUtf16 = false;
        EXPECT_EQ(utf8.toInteger(&okUtf8), utf16.toInteger(&okUtf16)) << text.toStdString();
        EXPECT_EQ(okUtf8, okUtf16) << text.toStdString();
        EXPECT_EQ(utf8.toDouble(&okUtf8), utf16.toDouble(&okUtf16)) << text.toStdString();
        EXPECT_EQ(okUtf8, okUtf16) << text.toStdString();
        EXPECT_EQ(utf8.toBool(), utf16.toBool()) << text.toStdString();
        EXPECT_TRUE(utf8 == utf16);
        EXPECT_TRUE(utf16 == utf8);
        EXPECT_TRUE(utf8 == heldAsUtf8(text));
        EXPECT_FALSE(utf8 != utf16);
        EXPECT_TRUE(utf8 != Value(text + u'.'));
        EXPECT_TRUE(heldAsUtf8(text + u'.') != utf8);
        EXPECT_TRUE(utf8 != Value());
        const QList<Field> fields{{u"T"_s, FieldType::Memo, 0}};
        EXPECT_EQ(Table({fields, {{utf8}}}), Table({fields, {{utf16}}}));
        // A text keeps its bytes while the texts written after it fill further blocks, and so do its copies.
        Utf8Texts writer;
        const std::optional<Utf8Text> first = writer.add(text.toUtf8());
        ASSERT_TRUE(first);
        const Value copy{*first};
        QList<Value> later;
        for (int i = 0; i < 2000; ++i) {
            const std::optional<Utf8Text> next = writer.add(QByteArray(i % 97, char('a' + i % 26)));
            ASSERT_TRUE(next);
            later.append(Value(*next));
        }
        EXPECT_EQ(copy.text(), text);
        EXPECT_EQ(first->toString(), text);
        for (int i = 0; i < 2000; i += 37)
            EXPECT_EQ(later[i].text(), QString(i % 97, QChar(u'a' + i % 26)));
    }
    EXPECT_EQ(heldAsUtf8(u"abc"_s).integer(7), 7);
    EXPECT_TRUE(heldAsUtf8(QString()).text().isEmpty());
    Utf8Texts writer;
    // A broken sequence, an overlong form, an encoded surrogate, a code point past U+10FFFF, a cut sequence, and a
    // byte order mark at the start, which the QString of the bytes leaves out.
    for (const QByteArray& broken : {QByteArray("a\xFF" "b"), QByteArray("\xC0\xAF"), QByteArray("\xED\xA0\x80"),
                                     QByteArray("\xF4\x90\x80\x80"), QByteArray("\xE4\xB8"),
                                     QByteArray("\xEF\xBB\xBFx")}) {
        EXPECT_FALSE(writer.add(broken)) << broken.toHex().toStdString();
        // A broken one also after ASCII of any length (ASCII is checked in blocks); the mark is only one at the start.
        const bool mark = broken.startsWith("\xEF\xBB\xBF");
        for (qsizetype ascii : {1, 15, 16, 17, 31, 32, 40})
            EXPECT_EQ(writer.add(QByteArray(QByteArray(ascii, 'a') + broken)).has_value(), mark)
                << ascii << " " << broken.toHex().toStdString();
    }
}

TEST(WireText, IntegersKeepTheirWholeRange)
{
    const struct {
        qint64 value;
        QByteArray json;
    } cases[] = {{0, "0"}, {-1, "-1"}, {LLONG_MAX, "9223372036854775807"}, {LLONG_MIN, "-9223372036854775808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(encodeValueJson(Value(c.value)), c.json);
        const auto back = decodeValueJson(c.json);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isInteger());
        EXPECT_EQ(back->integer(), c.value);
    }
    EXPECT_EQ(decodeValueJson("-0")->integer(), 0);
    EXPECT_EQ(decodeValueJson("9223372036854775808").error, u"integer out of range"_s);
    EXPECT_EQ(decodeValueJson("-9223372036854775809").error, u"integer out of range"_s);
}

TEST(WireText, DateTimesReadAsTheLocalTimeOfTheirWallClock)
{
    // Both changes of 2026 in Europe, a zone that had summer time until 2019, one without, and the library's default.
    const char* zones[] = {"Europe/Berlin", "America/Sao_Paulo", "Asia/Shanghai", "UTC"};
    const char* texts[] = {
        "2026-03-29T01:59:59.999", "2026-03-29T02:30:00.000", // the skipped hour in Berlin
        "2026-03-29T03:00:00.000", "2026-10-25T02:30:00.000", // the repeated hour in Berlin
        "2026-10-25T03:00:00.001", "2026-07-01T12:00:00.000", "2026-12-31T23:59:59.999", "2024-02-29T00:00:00.000",
        "2018-11-04T00:30:00.000", "2019-02-16T23:30:00.000", // São Paulo's last changes
        "1970-01-01T00:00:00.000", "1969-12-31T23:59:59.999", "1991-09-15T01:30:00.000", "0001-01-01T00:00:00.000",
        "9999-12-31T23:59:59.999",
    };
    for (const char* zone : zones) {
        ScopedZone z(zone);
        // Three rounds in changing order: the first learns the zone's stretches, the others read through them, one
        // season after the other.
        for (int round = 0; round < 3; ++round) {
            for (size_t k = 0; k < std::size(texts); ++k) {
                const char* text = texts[round == 1 ? std::size(texts) - 1 - k : k];
                const QString wire = QString::fromLatin1(text);
                const std::optional<QDateTime> dt = dateTimeFromWire(wire);
                ASSERT_TRUE(dt) << zone << " " << text;
                const QDateTime plain(QDate::fromString(wire.left(10), Qt::ISODate),
                                      QTime::fromString(wire.mid(11), u"HH:mm:ss.zzz"_s), Qt::LocalTime);
                EXPECT_EQ(dt->timeSpec(), Qt::LocalTime) << zone << " " << text;
                EXPECT_EQ(dt->toMSecsSinceEpoch(), plain.toMSecsSinceEpoch()) << zone << " " << text;
                EXPECT_EQ(dt->date(), plain.date()) << zone << " " << text;
                EXPECT_EQ(dt->time(), plain.time()) << zone << " " << text;
                // A skipped wall-clock time has no local date-time (the constructor gives an invalid one, and so
                // does the reader); every other one is written back as it came.
                EXPECT_EQ(dt->isValid(), plain.isValid()) << zone << " " << text;
                if (plain.isValid()) {
                    EXPECT_EQ(dateTimeToWire(*dt), wire) << zone << " " << text;
                }
                // Read with the offset of its period instead of the zone: the same instant, written back the same.
                const std::optional<QDateTime> fixed = fixedOffsetDateTimeFromWire(wire);
                ASSERT_TRUE(fixed) << zone << " " << text;
                EXPECT_EQ(fixed->isValid(), plain.isValid()) << zone << " " << text;
                if (plain.isValid()) {
                    EXPECT_EQ(fixed->toMSecsSinceEpoch(), plain.toMSecsSinceEpoch()) << zone << " " << text;
                    EXPECT_EQ(encodeValueJson(Value(*fixed)), encodeValueJson(Value(plain))) << zone << " " << text;
                }
            }
        }
    }
}

TEST(WireText, DateTimesOfOtherZonesAreWrittenAsTheirOwnWallClock)
{
    const QDateTime utc(QDate(2026, 12, 12), QTime(9, 30, 5, 7), Qt::UTC);
    EXPECT_EQ(dateTimeToWire(utc), u"2026-12-12T09:30:05.007"_s);
    EXPECT_EQ(encodeValueJson(Value(utc)), R"({"$dt":"2026-12-12T09:30:05.007"})");
    EXPECT_EQ(encodeValueJson(Value(QDateTime())), "null");
    EXPECT_EQ(dateTimeToWire(QDateTime()), QString());
}
