// A reply's table read from SQLite keeps each text cell as the UTF-8 bytes SQLite gives and is written to the wire
// from them: the reply must be byte for byte what the same table of QString cells gives, for every kind of
// character, and bytes that are not UTF-8 must read as the QString of them reads (replacement characters).

#include "platform/core/RpcCodec.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TextCase {
    const char* name;
    QByteArray bytes; // as stored
};

const QList<TextCase> kTexts{
    {"ascii", "Brake pad, front axle 12345"},
    {"long ascii", "0123456789abcdef0123456789abcdef0123456789"},
    {"non-ascii", "\xE9\x85\x8D\xE4\xBB\xB6 \xC2\xAB" "3\xC2\xBB \xE2\x80\x93 \xC3\xA4"},
    {"four bytes", "car \xF0\x9F\x9A\x97 ok"},
    {"quotes", "say \"hi\" and 'bye'"},
    {"backslashes", "C:\\parts\\new\\\\x"},
    {"controls", "a\tb\nc\rd\be\ff\x01g\x1Fh\x7Fi\x0Bj"},
    {"escape at 15", "0123456789abcde\"0123456789abcdef"},
    {"escape at 16", "0123456789abcdef\\0123456789abcdef"},
    {"escape at 17", "0123456789abcdef0\n123456789abcdef"},
    {"nul inside", QByteArray("x\0y", 3)},
    {"empty", ""},
    {"byte order mark", "\xEF\xBB\xBFmark"},
    {"byte order mark inside", "mark\xEF\xBB\xBF"},
    {"broken", "a\xFF" "b\xC3"},
    {"overlong", "\xC0\xAF"},
    {"encoded surrogate", "\xED\xA0\x80x"},
};

class ReplyTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<server::Store>(dir.filePath(u"reply.db"_s));
        const server::SeedScope seeding;
        server::exec(store->db(), u"CREATE TABLE Texts (K INTEGER PRIMARY KEY, S TEXT, M TEXT, G TEXT, N INTEGER)"_s);
        for (qsizetype k = 0; k < kTexts.size(); ++k)
            server::exec(store->db(),
                         u"INSERT INTO Texts (K, S, M, G, N) VALUES (?, CAST(? AS TEXT), CAST(? AS TEXT), ?, ?)"_s,
                         {k, kTexts[k].bytes, kTexts[k].bytes, QVariant(QMetaType::fromType<QString>()), k * 7});
    }

    QTemporaryDir dir;
    std::unique_ptr<server::Store> store;
    server::Registry registry;
};

const QList<rpc::Field> kFields{{u"K"_s, FieldType::Integer, 0},
                                {u"S"_s, FieldType::String, 100},
                                {u"M"_s, FieldType::Memo, 0},
                                {u"G"_s, FieldType::Guid, 36},
                                {u"N"_s, FieldType::LargeInt, 0}};

} // namespace

TEST_F(ReplyTables, TextsReadFromSqliteAreWrittenAsTheirQStringsAre)
{
    // The table the same rows make of QString cells.
    rpc::Table expected;
    expected.fields = kFields;
    for (qsizetype k = 0; k < kTexts.size(); ++k)
        expected.rows.append({rpc::Value(qint64(k)), rpc::Value(QString::fromUtf8(kTexts[k].bytes)),
                              rpc::Value(QString::fromUtf8(kTexts[k].bytes)), rpc::Value(), rpc::Value(qint64(k * 7))});
    const QByteArray expectedJson = rpc::encodeValueJson(rpc::Value(expected));

    // A kept statement is stepped by the reader from its second run on: each run must give the same bytes.
    for (int run = 1; run <= 3; ++run) {
        QSqlQuery q = server::exec(store->db(), u"SELECT K, S, M, G, N FROM Texts WHERE K >= ? ORDER BY K"_s, {0});
        const rpc::Table read = server::tableFromQuery(q, registry, {}, kFields);
        ASSERT_EQ(read.rows.size(), kTexts.size()) << "run " << run;
        EXPECT_EQ(rpc::encodeValueJson(rpc::Value(read)), expectedJson) << "run " << run;
        EXPECT_EQ(read, expected) << "run " << run;
        for (qsizetype k = 0; k < kTexts.size(); ++k) {
            const QString text = QString::fromUtf8(kTexts[k].bytes);
            for (int c : {1, 2}) {
                const rpc::Value& cell = read.rows[k][c];
                EXPECT_EQ(cell.text(), text) << kTexts[k].name << ", run " << run;
                EXPECT_EQ(rpc::encodeValueJson(cell), rpc::encodeValueJson(rpc::Value(text)))
                    << kTexts[k].name << ", run " << run;
                // Only UTF-8 is held as its bytes; anything else as the QString that reads it.
                if (run > 1 && !kTexts[k].bytes.isEmpty()) {
                    EXPECT_EQ(cell.utf8If() != nullptr,
                              kTexts[k].bytes.isValidUtf8() && !kTexts[k].bytes.startsWith("\xEF\xBB\xBF"))
                        << kTexts[k].name;
                }
            }
        }
    }
}

// A column no table and no override types is typed by its first value that is not null, and its other values are
// made values of that type: read straight from SQLite's statement as through the driver's values.
TEST_F(ReplyTables, ColumnsTypedByTheirRowsReadAsThroughTheDriver)
{
    QSqlDatabase db = store->db();
    const server::SeedScope seeding;
    server::exec(db, u"CREATE TABLE Mixed (K INTEGER PRIMARY KEY, A, B, C, D)"_s);
    const QVariant null(QMetaType::fromType<QString>());
    const QList<QVariantList> rows{
        {1, null, u"text"_s, 2.5, QByteArray("\x01\x02", 2)},
        {2, 5, 7, 3, u"y"_s},
        {3, u"12"_s, 1.25, u"x"_s, 4},
        {4, u"abc"_s, QByteArray("\x01", 1), null, 2.75},
        {5, 2.5, null, QByteArray("\xff", 1), null},
        {6, QByteArray("\x00\xff", 2), u"配件"_s, u"9F8E7D6C"_s, u" 8 "_s},
    };
    for (const QVariantList& row : rows)
        server::exec(db, u"INSERT INTO Mixed (K, A, B, C, D) VALUES (?, ?, ?, ?, ?)"_s, row);
    const QString sql = u"SELECT K, A, B, C, D, A || '' AS E, NULL AS F FROM Mixed WHERE K >= ? ORDER BY K"_s;
    const QList<rpc::Field> key{{u"K"_s, FieldType::Integer, 0}};

    // Through the driver's values: a query that is not forward-only is not stepped by the reader.
    QSqlQuery plain(db);
    ASSERT_TRUE(plain.prepare(sql));
    plain.addBindValue(0);
    ASSERT_TRUE(plain.exec());
    const rpc::Table expected = server::tableFromQuery(plain, registry, {}, key);
    ASSERT_EQ(expected.rows.size(), rows.size());
    EXPECT_EQ(expected.fields[1].type, FieldType::LargeInt);
    EXPECT_EQ(expected.fields[2].type, FieldType::Memo);
    EXPECT_EQ(expected.fields[3].type, FieldType::Float);
    EXPECT_EQ(expected.fields[4].type, FieldType::Blob);
    EXPECT_EQ(expected.fields[6].type, FieldType::Memo);
    for (int run = 1; run <= 3; ++run) {
        QSqlQuery q = server::exec(db, sql, {0});
        const rpc::Table read = server::tableFromQuery(q, registry, {}, key);
        EXPECT_EQ(read.fields, expected.fields) << "run " << run;
        EXPECT_EQ(read, expected) << "run " << run;
        EXPECT_EQ(rpc::encodeValueJson(rpc::Value(read)), rpc::encodeValueJson(rpc::Value(expected))) << "run " << run;
    }
}
