// The wire examples: both sides must read them to the same typed values and write them back to the same
// JSON. A change here means the client and the server no longer speak the same encoding.

#include "platform/core/RpcCodec.h"
#include "platform/core/RpcWire.h"
#include "tests/support/WireExamples.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <zlib.h>

using namespace rpc;
using namespace Qt::StringLiterals;

namespace {

using testsupport::wireExample;

// Equal JSON documents (member order and spacing aside).
void expectSameJson(const QByteArray& a, const QByteArray& b)
{
    // The ASSERTs return only from this helper. The test that calls it keeps running after a parse
    // failure.
    QJsonParseError ea, eb;
    const QJsonDocument da = QJsonDocument::fromJson(a, &ea);
    const QJsonDocument db = QJsonDocument::fromJson(b, &eb);
    ASSERT_EQ(ea.error, QJsonParseError::NoError) << a.constData();
    ASSERT_EQ(eb.error, QJsonParseError::NoError) << b.constData();
    EXPECT_EQ(da, db) << "\n" << a.constData() << "\n" << b.constData();
}

// A fixed call id that several tests build their expected values with.
const Value kGuidId = Value(QStringLiteral("6A7B8C9D-0E1F-4A2B-9C3D-4E5F6A7B8C9D"));
// The session key written into the GetData and UpdateData examples and expected in the login
// reply.
const QString kSession = QStringLiteral("5D8E1A2B-3C4D-4E5F-8061-728394A5B6C7");

} // namespace

TEST(GoldenWire, LoginRequestBothWays)
{
    const QByteArray golden = wireExample("login.request.json");
    // An empty example means the file could not be read, so the test stops before decoding.
    ASSERT_FALSE(golden.isEmpty());
    Request built{Value(QStringLiteral("0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9")), QStringLiteral("Login"),
                  Record{{QStringLiteral("corp"), u"8800000001"},
                         {QStringLiteral("user"), u"keepr"},
                         {QStringLiteral("pass"), u"secret-1"},
                         {QStringLiteral("appkey"), u"7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D"},
                         {QStringLiteral("code"), u"KH"}}};
    auto decoded = decodeRequestJson(golden);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(*decoded, built);
    // Parameter names must keep the order they were sent in, not only match as a set.
    EXPECT_EQ(decoded->params.names(),
              (QStringList{u"corp"_s, u"user"_s, u"pass"_s, u"appkey"_s, u"code"_s}));
    // Encoding the typed request must give back the example's JSON.
    expectSameJson(encodeRequestJson(built), golden);
}

TEST(GoldenWire, LoginReplyBothWays)
{
    const QByteArray golden = wireExample("login.reply.json");
    Record result{{QStringLiteral("Result"), true},
                  {QStringLiteral("SessionKey"), kSession},
                  {QStringLiteral("UserGUID"), u"11111111-2222-4333-8444-555555555555"},
                  {QStringLiteral("UserName"), u"keepr"},
                  {QStringLiteral("UserShowName"), u"管理员"},
                  {QStringLiteral("CorpGUID"), u"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"},
                  {QStringLiteral("CorpName"), u"示例汽修有限公司"},
                  {QStringLiteral("CorpShortName"), u"示例汽修"},
                  {QStringLiteral("DefImeName"), u""}};
    const Reply built = Reply::success(Value(QStringLiteral("0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9")), result);
    auto decoded = decodeReplyJson(golden);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(*decoded, built);
    EXPECT_TRUE(decoded->result.record().boolean(u"result")); // names are found whatever their case
    expectSameJson(encodeReplyJson(built), golden);
}

TEST(GoldenWire, GetDataRequestKeepsTheParameterTextExactly)
{
    const QByteArray golden = wireExample("getdata.request.json");
    auto decoded = decodeRequestJson(golden);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    // The parameter text must come back exactly as sent: CRLF line ends, the Chinese text, and
    // character 11 inside the Remark value.
    const QString params = decoded->params.text(u"Params");
    EXPECT_EQ(params, QStringLiteral("DataAction=3\r\nResultDataset=1\r\nPartName=刹车片\r\nRemark=第一行") + QChar(11)
                          + QStringLiteral("第二行\r\n"));
    Request built{kGuidId, QStringLiteral("GetData"),
                  Record{{QStringLiteral("BusinessName"), u"GetPurchaseDocumentsNew"},
                         {QStringLiteral("Params"), params},
                         {QStringLiteral("SessionKey"), kSession}}};
    EXPECT_EQ(*decoded, built);
    const QByteArray encoded = encodeRequestJson(built);
    EXPECT_TRUE(encoded.contains("\\u000b")); // character 11 is escaped, never sent raw
    expectSameJson(encoded, golden);
}

TEST(GoldenWire, GetDataReplyTableWithEveryTag)
{
    const QByteArray golden = wireExample("getdata.reply.json");
    Table t;
    // One field of each type the table can carry. Only the Guid and String fields have a size.
    t.fields = {{u"DocEntry"_s, FieldType::Guid, 36},      {u"DocNum"_s, FieldType::String, 20},
                {u"PartNum"_s, FieldType::Integer, 0},      {u"OrderAmount"_s, FieldType::Currency, 0},
                {u"Credate"_s, FieldType::DateTime, 0},     {u"IsPriority"_s, FieldType::Boolean, 0},
                {u"Remark"_s, FieldType::Memo, 0}};
    t.rows = {{Value(u"9F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A"), Value(u"CG20261212001"), Value(3),
               Value(Currency::fromUnits(12805000)),
               Value(QDateTime(QDate(2026, 12, 12), QTime(9, 30), Qt::LocalTime)), Value(false), Value()}};
    const Reply built = Reply::success(kGuidId, Record{{QStringLiteral("Result"), true},
                                                       {QStringLiteral("ResultCount"), 1},
                                                       {QStringLiteral("Dataset0"), t}});
    auto decoded = decodeReplyJson(golden);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(*decoded, built);
    // Looked up in lower case, so this also checks that a table member is found whatever its case.
    const Table& got = decoded->result.record().value(u"dataset0").table();
    ASSERT_EQ(got.rows.size(), 1);
    // The PartNum value must arrive as an integer, not as a float.
    EXPECT_TRUE(got.rows[0][2].isInteger());
    EXPECT_EQ(got.rows[0][3].currency().toWireText(), u"1280.5000");
    EXPECT_TRUE(got.rows[0][6].isNull());
    expectSameJson(encodeReplyJson(built), golden);
}

TEST(GoldenWire, UpdateDataChangeLogShape)
{
    const QByteArray golden = wireExample("updatedata.request.json");
    auto decoded = decodeRequestJson(golden);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    QString err;
    auto log = deltaFromValue(decoded->params.value(u"Delta0"), &err);
    ASSERT_TRUE(log) << err.toStdString();
    EXPECT_EQ(log->actions, (QList<int>{Delta::Insert, Delta::Update, Delta::Delete}));
    ASSERT_EQ(log->images.rows.size(), 4); // insert: new; update: old + new; delete: old
    // The update's old and new images are rows 1 and 2, and the third field changes from 1 to 4.
    EXPECT_EQ(log->images.rows[1][2], Value(1));
    EXPECT_EQ(log->images.rows[2][2], Value(4));
    // UpdateCount must decode as an integer before the expected request is built with 1.
    EXPECT_TRUE(decoded->params.value(u"UpdateCount").isInteger());

    Request built{Value(u"C1D2E3F4-A5B6-4C7D-8E9F-0A1B2C3D4E5F"), QStringLiteral("UpdateData"),
                  Record{{QStringLiteral("TableName0"), u"OIPD"},
                         {QStringLiteral("KeyField0"), u"DocEntry"},
                         {QStringLiteral("Delta0"), deltaToValue(*log)},
                         {QStringLiteral("UpdateCount"), 1},
                         {QStringLiteral("SessionKey"), kSession}}};
    EXPECT_EQ(*decoded, built);
    expectSameJson(encodeRequestJson(built), golden);
}

TEST(GoldenWire, ErrorAndDownloadReplies)
{
    const QByteArray err = wireExample("error.reply.json");
    auto e = decodeReplyJson(err);
    ASSERT_TRUE(e) << e.error.toStdString();
    ASSERT_TRUE(e->isError());
    EXPECT_EQ(e->error->text, u"E0001");
    // A failure reply carries the server's error code, as well as its text.
    EXPECT_EQ(e->errorCode, kServerErrorCode);
    expectSameJson(encodeReplyJson(Reply::failure(kGuidId, QStringLiteral("E0001"))), err);

    const QByteArray dl = wireExample("download.reply.json");
    auto d = decodeReplyJson(dl);
    ASSERT_TRUE(d) << d.error.toStdString();
    const QByteArray bytes = d->result.record().value(u"FileStream").bytes();
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xD8", 2)); // a JPEG
    // The decoded download reply is written back as it was read, bytes included.
    expectSameJson(encodeReplyJson(*d), dl);
}

// A server writes its answers into one buffer it keeps: each answer is the same text as written alone, whatever
// the buffer held before (a longer answer, a shorter one, an error).
TEST(GoldenWire, AnswersWrittenIntoAKeptBufferAreTheirOwnText)
{
    QList<Reply> replies;
    for (const char* name : {"getdata.reply.json", "enquiry-details.reply.json", "download.reply.json",
                             "error.reply.json", "order-details.reply.json", "login.reply.json"}) {
        auto decoded = decodeReplyJson(wireExample(name));
        ASSERT_TRUE(decoded) << name << ": " << decoded.error.toStdString();
        replies.append(*decoded);
    }
    replies.append(Reply::success(kGuidId, Record{{QStringLiteral("Result"), true}}));
    // One buffer is reused for every encoding. Two rounds let each reply follow every other reply,
    // both larger and smaller ones.
    QByteArray kept;
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < replies.size(); ++i) {
            encodeReplyJson(replies[i], kept);
            EXPECT_EQ(kept, encodeReplyJson(replies[i])) << "reply " << i << ", round " << round;
        }
    // A text still shared with its reader is left to it, and the buffer's room stays that of the largest answer.
    const qsizetype room = kept.capacity();
    QList<QByteArray> readers;
    for (int i = 0; i < 200; ++i) {
        encodeReplyJson(replies[i % replies.size()], kept);
        // Each copy shares the buffer's data at that moment. The next encoding must leave the
        // copy's text as it was.
        readers.append(kept);
        EXPECT_LE(kept.capacity(), room) << i;
    }
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(readers[i], encodeReplyJson(replies[i % replies.size()])) << i;
}

TEST(GoldenWire, CompressedBodiesRoundTrip)
{
    for (const char* name : {"login.request.json", "getdata.request.json", "updatedata.request.json"}) {
        auto req = decodeRequestJson(wireExample(name));
        ASSERT_TRUE(req) << name;
        const QByteArray body = encodeRequestBody(*req);
        ASSERT_GE(body.size(), 2);
        // 0x78 is the first byte of a zlib stream header.
        EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x78) << "zlib stream header";
        EXPECT_TRUE(isZlibStream(body));
        // Plain JSON must not be taken for a compressed body.
        EXPECT_FALSE(isZlibStream(encodeRequestJson(*req)));
        auto back = decodeRequestBody(body);
        ASSERT_TRUE(back) << back.error.toStdString();
        EXPECT_EQ(*back, *req) << name;
    }
    for (const char* name : {"login.reply.json", "getdata.reply.json", "error.reply.json", "download.reply.json"}) {
        auto rep = decodeReplyJson(wireExample(name));
        ASSERT_TRUE(rep) << name;
        // Replies are checked the same way, from decoded reply to compressed body and back.
        auto back = decodeReplyBody(encodeReplyBody(*rep));
        ASSERT_TRUE(back) << back.error.toStdString();
        EXPECT_EQ(*back, *rep) << name;
    }
}

// A body of any size is a zlib stream that our inflater and zlib's own read back to the same bytes.
TEST(GoldenWire, BodiesOfEverySizeAreZlibStreams)
{
    // Text like a call's, and bytes of 0xFF, whose checksum sums are the largest; sizes around the bytes summed
    // before the sums are reduced (5552) and around a step of sixteen.
    for (const bool text : {true, false})
    for (qsizetype size : {0, 1, 15, 16, 17, 300, 1023, 1024, 1025, 4096, 5551, 5552, 5553, 11104, 11121, 70000}) {
        QByteArray plain(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            plain[i] = text ? "{\"Params\":\"DataAction=5\\r\\n\"}"[(i * 7 + i / 13) % 30] : '\xFF';
        const QByteArray body = deflateBody(plain);
        ASSERT_TRUE(isZlibStream(body)) << size;
        // The expected size is passed as the limit, so a stream inflating to exactly that size
        // must pass.
        const auto ours = inflateBody(body, size);
        ASSERT_TRUE(ours) << size << ": " << ours.error.toStdString();
        EXPECT_EQ(*ours, plain) << size;
        // zlib's uncompress gets one byte of room beyond the size, and got returns how many bytes
        // it wrote.
        QByteArray theirs(size + 1, Qt::Uninitialized);
        uLongf got = uLongf(theirs.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(theirs.data()), &got,
                             reinterpret_cast<const Bytef*>(body.constData()), uLong(body.size())),
                  Z_OK)
            << size;
        EXPECT_EQ(theirs.left(qsizetype(got)), plain) << size;
        // One byte short of the whole stream, or one byte changed in its checksum, is refused.
        EXPECT_FALSE(inflateBody(body.left(body.size() - 1), size + 1)) << size;
        QByteArray bent = body;
        // The last byte of a zlib stream belongs to its Adler-32 checksum. Flipping one bit of it
        // must be refused even with room to spare.
        bent[bent.size() - 1] = char(bent[bent.size() - 1] ^ 1);
        EXPECT_FALSE(inflateBody(bent, size + 1)) << size;
    }
    // 1000 bytes under a limit of 999 must be refused.
    EXPECT_FALSE(inflateBody(deflateBody(QByteArray(1000, 'a')), 999)) << "the limit holds for a stored block";
}

TEST(WireValues, FloatsAndIntegersStayApart)
{
    // A whole float keeps its ".0" on the wire, and a qint64 is written without one. That is how
    // the two stay apart when read back.
    EXPECT_EQ(encodeValueJson(Value(2.0)), "2.0");
    EXPECT_EQ(encodeValueJson(Value(2026.2)), "2026.2");
    EXPECT_EQ(encodeValueJson(Value(qint64(2))), "2");
    EXPECT_EQ(encodeValueJson(Value(1e300)), "1e+300");
    EXPECT_TRUE(decodeValueJson("2.0")->isFloat());
    EXPECT_TRUE(decodeValueJson("2e0")->isFloat());
    EXPECT_TRUE(decodeValueJson("2")->isInteger());
    // The smallest qint64 must decode exactly.
    EXPECT_EQ(decodeValueJson("-9223372036854775808")->integer(), std::numeric_limits<qint64>::min());
}

TEST(WireValues, CurrencyTextIsExact)
{
    // Wire text is read as ten-thousandths: 1280.5 is 12805000 units. Output always carries four
    // decimals, with the sign kept.
    EXPECT_EQ(currencyFromWire(u"1280.5")->units(), 12805000);
    EXPECT_EQ(currencyFromWire(u"-0.01")->toWireText(), u"-0.0100");
    EXPECT_EQ(currencyFromWire(u"7")->toWireText(), u"7.0000");
    // Refused: more than four decimals, an exponent, group separators, empty text, a bare sign,
    // and a number too large.
    EXPECT_FALSE(currencyFromWire(u"1.23456"));
    EXPECT_FALSE(currencyFromWire(u"1e3"));
    EXPECT_FALSE(currencyFromWire(u"1,000.00"));
    EXPECT_FALSE(currencyFromWire(u""));
    EXPECT_FALSE(currencyFromWire(u"-"));
    EXPECT_FALSE(currencyFromWire(u"99999999999999999999"));
}

TEST(WireValues, RecordNamesIgnoreCaseAndKeepOrder)
{
    Record r;
    // set returns the record, so calls chain. "result" matches "Result" regardless of case, so it
    // replaces the value but keeps the first spelling and position.
    r.set(u"Result"_s, true).set(u"ResultCount"_s, 2).set(u"result"_s, false);
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(r.names(), (QStringList{u"Result"_s, u"ResultCount"_s}));
    EXPECT_FALSE(r.boolean(u"RESULT"));
    EXPECT_FALSE(r.boolean(u"Missing")); // a missing Boolean reads as False
}

TEST(WireValues, ValuesShareUntilChanged)
{
    Value a(Record{{u"X"_s, 1}});
    // The copy shares its record with `a` until `b` changes it. After that, `a` still reads 1.
    Value b = a;
    b.record().set(u"X"_s, 2);
    EXPECT_EQ(a.record().integer(u"X"), 1);
    EXPECT_EQ(b.record().integer(u"X"), 2);
}
