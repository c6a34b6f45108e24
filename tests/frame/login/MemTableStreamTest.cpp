// The in-memory table's binary stream: every field type and null survive a round trip; damaged or foreign
// streams are refused without touching the table.

#include "platform/core/MemTable.h"
#include "platform/core/MemTableStream.h"

#include <QDataStream>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// Loads ten fields, one of each FieldType, plus two rows. The first row has a value in every
// field: non-ASCII text, a memo with an embedded newline, a negative integer, 2^40 (beyond 32
// bits), a Money, a date-time with milliseconds and a three-byte blob that contains a zero byte.
// The second row comes from an empty RowValues, so its cells stay null.
void fillSample(MemTable& t)
{
    t.loadFrom(
        FieldDefs{{QStringLiteral("S"), FieldType::String, 20},  {QStringLiteral("M"), FieldType::Memo, 0},
                  {QStringLiteral("I"), FieldType::Integer, 0},  {QStringLiteral("L"), FieldType::LargeInt, 0},
                  {QStringLiteral("F"), FieldType::Float, 0},    {QStringLiteral("C"), FieldType::Currency, 0},
                  {QStringLiteral("B"), FieldType::Boolean, 0},  {QStringLiteral("D"), FieldType::DateTime, 0},
                  {QStringLiteral("X"), FieldType::Blob, 0},     {QStringLiteral("G"), FieldType::Guid, 36}},
        {RowValues{QStringLiteral("北京"), QStringLiteral("行1\n行2"), -7, qlonglong(1) << 40, 0.1,
                   QVariant::fromValue(Money::fromUnits(123456)), true,
                   QDateTime(QDate(2016, 1, 2), QTime(3, 4, 5, 6)), QByteArray("\x00\x01\xff", 3),
                   QStringLiteral("9705E82E-B75E-5417-AA37-CBDF30DC20D4")},
         RowValues{}});
}

}  // namespace

TEST(MemTableStream, RoundTripKeepsTypesValuesAndNulls)
{
    MemTable source;
    fillSample(source);
    // The blob's length is given as 3 on purpose, because a plain C string would stop at its
    // leading zero byte.
    const QByteArray bytes = memtablestream::save(source);
    // The damaged-stream test below relies on the format version sitting at offset 4, directly
    // after this four-byte magic.
    EXPECT_TRUE(bytes.startsWith("OMTS"));

    MemTable copy;
    QString error;
    ASSERT_TRUE(memtablestream::load(copy, bytes, &error)) << error.toStdString();
    EXPECT_EQ(copy.fieldDefs(), source.fieldDefs());
    ASSERT_EQ(copy.recordCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < source.fieldCount(); ++c)
            EXPECT_EQ(copy.cell(r, c), source.cell(r, c)) << "row " << r << " field " << c;
    // Row 1 was built from an empty RowValues, so its cells must come back null rather than as
    // empty strings or zeros.
    EXPECT_TRUE(copy.cell(1, 0).isNull());
    // recNo counts from 1, so a freshly loaded table sits on its first record.
    EXPECT_EQ(copy.recNo(), 1);
}

TEST(MemTableStream, DamagedOrForeignStreamsAreRefused)
{
    MemTable source;
    fillSample(source);
    const QByteArray good = memtablestream::save(source);

    QByteArray newer = good;
    // Overwrites the first byte after the magic, which the stream reads as its format version.
    newer[4] = char(2);  // format version 2
    // Type names are UTF-16 (little endian) in the stream.
    QByteArray badType = good;
    // Each five-letter literal is ten bytes of UTF-16. The replace changes nothing unless the
    // stream stores type names that way, and the next line checks that it did.
    badType.replace(QByteArray(reinterpret_cast<const char*>(u"float"), 10),
                    QByteArray(reinterpret_cast<const char*>(u"flaot"), 10));
    ASSERT_NE(badType, good);
    // A header without fields that claims rows (as many as the count can say).
    QByteArray rowsWithoutFields("OMTS");
    {
        // Append mode makes the writes land after "OMTS". Little endian matches the format. The
        // last value is the largest quint32, so a loader that trusts the row count has a huge
        // count and no field to read it into.
        QDataStream out(&rowsWithoutFields, QIODevice::Append);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(1) << quint16(0) << quint32(0) << quint32(0xFFFFFFFF);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // "cut in the rows" drops the final three bytes of a valid stream, and "cut in the header"
    // keeps only ten bytes.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"foreign magic", QByteArray("XXXX") + good.mid(4)},
        {"newer version", newer},
        {"unknown type", badType},
        {"cut in the rows", good.left(good.size() - 3)},
        {"cut in the header", good.left(10)},
        {"rows without fields", rowsWithoutFields},
    };
    for (const Case& c : cases) {
        MemTable target;
        // The target starts with one Integer field and one row, so any partial overwrite before
        // the failure shows up in the checks after load.
        target.loadFrom(FieldDefs{{QStringLiteral("K"), FieldType::Integer, 0}}, {RowValues{1}});
        QString error;
        EXPECT_FALSE(memtablestream::load(target, c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(target.fieldCount(), 1) << c.name << ": the table must stay as it was";
        EXPECT_EQ(target.recordCount(), 1) << c.name;
    }
}
