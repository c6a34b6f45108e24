// A large answer (a register of tens of thousands of rows) is written and compressed in parts on several threads.
// What comes out must be what one thread makes: the same JSON text to the byte, and one zlib stream that any zlib
// reads back, with its checksum over the whole text. A file of megabytes in a call reads back byte for byte, in the
// form the encoder writes it and in the other forms JSON allows.

#include "platform/core/Money.h"
#include "platform/core/RpcCodec.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace rpc;
using namespace Qt::StringLiterals;

namespace {

// Rows of every kind of cell, escapes and texts of several bytes a character among them, and row texts that read
// alike so that a part's history matters to its compression.
Table registerOf(int rows)
{
    Table t;
    t.fields = {{u"DocEntry"_s, FieldType::Guid, 36},   {u"Name"_s, FieldType::String, 50},
                {u"PlateNum"_s, FieldType::String, 20}, {u"Remark"_s, FieldType::Memo, 0},
                {u"HasChk"_s, FieldType::Boolean, 0},   {u"Mileage"_s, FieldType::Integer, 0},
                {u"Price"_s, FieldType::Currency, 0},   {u"Credate"_s, FieldType::DateTime, 0}};
    Utf8Texts texts;
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0), Qt::LocalTime);
    for (int r = 0; r < rows; ++r) {
        const QByteArray plate = "粤B" + QByteArray::number(10000 + r % 89999);
        t.rows.append({Value(u"6C1E0A55-7A51-4E0C-%1"_s.arg(r, 12, 10, QLatin1Char('0'))),
                       Value(u"车主%1 \"王\"\\"_s.arg(r)),
                       r % 2 ? Value(*texts.add(plate)) : Value(QString::fromUtf8(plate)),
                       r % 7 ? Value() : Value(u"备注\n第%1行\t\u0001"_s.arg(r)),
                       Value(r % 3 == 0),
                       Value(qint64(r) * 7919),
                       Value(Money::fromUnits(qint64(r) * 12345 - 500000)),
                       Value(start.addSecs(qint64(r) * 3607))});
    }
    return t;
}

Reply answerOf(const Table& t)
{
    return Reply::success(Value(u"A1"_s), Value(Record{{u"Result"_s, true}, {u"Dataset0"_s, t}}));
}

QByteArray zlibInflate(const QByteArray& body, qsizetype size)
{
    QByteArray back(size, '\0');
    uLongf got = uLongf(back.size());
    if (uncompress(reinterpret_cast<Bytef*>(back.data()), &got, reinterpret_cast<const Bytef*>(body.constData()),
                   uLong(body.size()))
        != Z_OK)
        return {};
    back.truncate(qsizetype(got));
    return back;
}

} // namespace

TEST(LargeBody, IsWrittenInPartsAsOneThreadWritesIt)
{
    const auto restore = qScopeGuard([] { setCodecThreads(0); });
    // 45,001 rows of eight cells: two parts or more of rows, none of an even size.
    const Reply answer = answerOf(registerOf(45001));
    setCodecThreads(1);
    const QByteArray alone = encodeReplyJson(answer);
    for (int threads : {2, 3, 4}) {
        setCodecThreads(threads);
        EXPECT_EQ(encodeReplyJson(answer), alone) << threads << " threads";
        QByteArray kept;
        encodeReplyJson(answer, kept);
        EXPECT_EQ(kept, alone) << threads << " threads, a kept buffer";
    }
    const auto read = decodeReplyJson(alone, replyLimits());
    ASSERT_TRUE(read) << read.error.toStdString();
    EXPECT_EQ(*read, answer);
}

TEST(LargeBody, IsCompressedInPartsIntoOneZlibStream)
{
    const auto restore = qScopeGuard([] { setCodecThreads(0); });
    setCodecThreads(1);
    const QByteArray plain = encodeReplyJson(answerOf(registerOf(90001)));
    // Parts of four megabytes at the least: two and three of them.
    ASSERT_GT(plain.size(), 12 * 1024 * 1024);
    const QByteArray alone = deflateBody(plain);
    for (int threads : {2, 3}) {
        setCodecThreads(threads);
        const QByteArray body = deflateBody(plain);
        EXPECT_TRUE(isZlibStream(body)) << threads;
        // zlib's own inflate reads it whole, checksum and all; and so does ours.
        EXPECT_EQ(zlibInflate(body, plain.size()), plain) << threads;
        const auto ours = inflateBody(body, plain.size());
        ASSERT_TRUE(ours.ok()) << threads << ": " << ours.error.toStdString();
        EXPECT_EQ(ours.value, plain) << threads;
        // Each part starts with the history before it: the stream is hardly larger than one thread's.
        EXPECT_LT(body.size(), alone.size() + alone.size() / 50) << threads;

        // A broken checksum or a stream cut within a part is refused as ever.
        QByteArray badSum = body;
        badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) ^ 0x5A);
        EXPECT_EQ(inflateBody(badSum, plain.size()).error, u"malformed compressed body") << threads;
        EXPECT_EQ(inflateBody(body.left(body.size() / 2), plain.size()).error, u"truncated compressed body")
            << threads;
    }
}

// The bytes of a file travel as a base64 text: read from the body in the encoder's form, and in the forms JSON also
// allows (blanks around the text, an escape inside it), they come back as they were sent.
TEST(LargeBody, AFilesBytesReadBackInEveryFormOfTheirText)
{
    QByteArray file(3 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(80);
    generator.fillRange(reinterpret_cast<quint32*>(file.data()), file.size() / 4);
    file.append("\x01\x02", 2); // the text then ends in padding
    const QByteArray base64 = file.toBase64();
    Request sent;
    sent.id = Value(u"upload-1"_s);
    sent.method = u"Upload"_s;
    sent.params.set(u"FileStream"_s, Value(file));
    const QByteArray encoded = encodeRequestJson(sent);
    const QByteArray tagged = QByteArray(R"({"$bytes":")" + base64 + R"("})");
    ASSERT_TRUE(encoded.contains(tagged));
    const QByteArray escape = QByteArray("\\u00") + QByteArray::number(uchar(base64[0]), 16).rightJustified(2, '0');
    const QByteArray forms[] = {
        encoded,
        QByteArray(encoded).replace(tagged, QByteArray(R"({ "$bytes" : ")" + base64 + R"(" })")),
        QByteArray(encoded).replace(tagged, QByteArray(R"({"$bytes":")" + escape + base64.mid(1) + R"("})")),
    };
    for (const QByteArray& json : forms) {
        const auto plain = decodeRequestJson(json);
        ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
        EXPECT_EQ(plain->params.value(u"FileStream"_s).bytes(), file);
        const auto body = decodeRequestBody(deflateBody(json), true);
        ASSERT_TRUE(body.ok()) << body.error.toStdString();
        EXPECT_EQ(body->params.value(u"FileStream"_s).bytes(), file);
    }
}
