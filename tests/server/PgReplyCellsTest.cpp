// PostgreSQL: the reply tables read a result's values straight from libpq's result, and each cell is the one the
// driver's values give, value for value and type for type, whatever wire type its column is read as: texts (quotes,
// characters beyond ASCII, empty), integers, big integers, amounts, floats, Booleans, dates and times, byte
// strings and NULL; so are the reply's bytes. Read from a kept statement, from a batch, and typed by the rows.

#include "platform/core/RpcCodec.h"
#include "server/PgRows.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The rows of a query as the driver gives them, value by value: a result that hands over no handle of the driver's,
// so the reply tables read it through the driver's values.
class DriverValues final : public QSqlResult {
public:
    explicit DriverValues(QSqlQuery rows) : QSqlResult(rows.driver()), m_rows(std::move(rows))
    {
        QSqlResult::setForwardOnly(true);
        setQuery(m_rows.lastQuery());
        setSelect(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }

protected:
    QVariant data(int i) override { return m_rows.value(i); }
    bool isNull(int i) override { return m_rows.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetchNext() override
    {
        if (!m_rows.next())
            return false;
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchLast() override { return false; }
    int size() override { return m_rows.size(); }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_rows.record(); }

private:
    QSqlQuery m_rows;
};

// Every type the schema stores (texts, integers, big integers, amounts in ten-thousandths, floats, byte strings,
// dates as their wire text) and what the statements make of them (a numeric, a Boolean, a date, a time stamp with
// and without its zone, a time of day, a small integer, a text of a limited length, a NULL of no column).
const QString kSelect =
    u"SELECT K, T, I, L, M, F, B, D, CAST(M AS NUMERIC) / 10000 AS Amount, I > 0 AS Positive, "
    u"CASE WHEN K < 4 THEN DATE '2026-12-14' + K END AS Day, "
    u"CASE WHEN K < 4 THEN TIMESTAMP '2026-12-14 08:30:00.5' + K * INTERVAL '1 hour' END AS Stamp, "
    u"CASE WHEN K < 4 THEN TIMESTAMPTZ '2026-12-14 08:30:00+02' END AS Zoned, "
    u"CASE WHEN K < 4 THEN TIME '08:30:15' END AS Clock, CAST(K AS SMALLINT) AS Small, "
    u"CAST(T AS VARCHAR(40)) AS Limited, NULL AS Nothing, CAST(? AS TEXT) AS Given, CAST(? AS TEXT) AS Other "
    u"FROM PgCells WHERE K >= ? ORDER BY K"_s;
const QStringList kColumns = {u"K"_s,      u"T"_s,     u"I"_s,      u"L"_s,     u"M"_s,       u"F"_s,
                              u"B"_s,      u"D"_s,     u"Amount"_s, u"Positive"_s, u"Day"_s,   u"Stamp"_s,
                              u"Zoned"_s,  u"Clock"_s, u"Small"_s,  u"Limited"_s, u"Nothing"_s, u"Given"_s,
                              u"Other"_s};
// Texts given to the statement: with quotes, and with a backslash and quotes.
const QVariantList kValues = {u"配件 «第1次» 'x'"_s, u"C:\\Temp\\'a'\\n"_s, 1};

const QList<FieldType> kWireTypes = {FieldType::String,   FieldType::Memo,     FieldType::Integer, FieldType::LargeInt,
                                     FieldType::Float,    FieldType::Currency, FieldType::Boolean, FieldType::DateTime,
                                     FieldType::Blob,     FieldType::Guid};

class PgReplyCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        const QString location =
            testsupport::databaseLocation(testsupport::Database::PostgreSQL, dir, u"cells.db"_s, &error);
        ASSERT_FALSE(location.isEmpty()) << error.toStdString();
        store = std::make_unique<server::Store>(location);
        db = store->db();
        const server::SeedScope seeding;
        server::exec(db, u"CREATE TABLE PgCells (K INTEGER PRIMARY KEY, T TEXT, I INTEGER, L BIGINT, M BIGINT, "
                         u"F DOUBLE PRECISION, B BYTEA, D TEXT)"_s);
        const QVariant none(QMetaType::fromType<QString>());
        const QList<QVariantList> rows = {
            {1, u"O'Brien said \"hi\"; \\ back"_s, 0, qlonglong(9007199254740993LL), qlonglong(12805000), 0.1,
             QByteArray("\0\x01\xff'\\", 5), u"2026-12-14 08:30:00"_s},
            {2, u"配件 «ä» 😀"_s, qlonglong(-2147483647 - 1), qlonglong(-9223372036854775807LL), qlonglong(-1),
             -2.5e-300, QByteArray(""), u"2026-12-14T08:30:00.123"_s},
            {3, u""_s, 2147483647, qlonglong(0), qlonglong(0), 1e300, QByteArray("x"), u""_s},
            {4, none, none, none, none, none, QVariant(QMetaType::fromType<QByteArray>()), none},
            {5, u"true"_s, 1, qlonglong(1), qlonglong(10000), 1.5, QByteArray("1"), u"not a date"_s},
        };
        for (const QVariantList& row : rows)
            server::exec(db, u"INSERT INTO PgCells (K, T, I, L, M, F, B, D) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s, row);
        server::exec(db, u"INSERT INTO PgCells (K, F) VALUES (6, 'NaN'), (7, '-Infinity')"_s);
    }

    // The rows of the select as the driver's own statement gives them, value by value.
    QSqlQuery driverRows()
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare(kSelect));
        for (const QVariant& v : kValues)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        return QSqlQuery(new DriverValues(std::move(q)));
    }

    static QList<rpc::Field> allAs(FieldType type)
    {
        QList<rpc::Field> fields;
        for (const QString& name : kColumns)
            fields.append({name, type, 0});
        return fields;
    }

    QTemporaryDir dir;
    std::unique_ptr<server::Store> store;
    QSqlDatabase db;
    server::Registry registry;
};

// The same cells of the same types, and the same bytes of a reply that answers the table.
void expectSameTable(const rpc::Table& read, const rpc::Table& driver, const std::string& what)
{
    ASSERT_EQ(read.fields, driver.fields) << what;
    ASSERT_EQ(read.rows.size(), driver.rows.size()) << what;
    for (qsizetype r = 0; r < read.rows.size(); ++r) {
        ASSERT_EQ(read.rows[r].size(), driver.rows[r].size()) << what << ", row " << r;
        for (qsizetype c = 0; c < read.rows[r].size(); ++c) {
            const rpc::Value& a = read.rows[r][c];
            const rpc::Value& b = driver.rows[r][c];
            const std::string where = what + ", row " + std::to_string(r) + ", column "
                                      + driver.fields[c].name.toStdString();
            EXPECT_EQ(a.type(), b.type()) << where;
            const bool bothNaN = a.isFloat() && b.isFloat() && std::isnan(a.floatValue()) && std::isnan(b.floatValue());
            EXPECT_TRUE(a == b || bothNaN) << where << ": " << rpc::encodeValueJson(a).toStdString() << " against "
                                           << rpc::encodeValueJson(b).toStdString();
        }
    }
    const auto reply = [](const rpc::Table& t) {
        return rpc::Reply::success(rpc::Value(u"R1"_s), rpc::Value(server::okReply({t})));
    };
    EXPECT_EQ(rpc::encodeReplyJson(reply(read)), rpc::encodeReplyJson(reply(driver))) << what;
    EXPECT_EQ(rpc::encodeReplyBody(reply(read)), rpc::encodeReplyBody(reply(driver))) << what;
}

TEST_F(PgReplyCells, AKeptStatementsCellsAreTheDriversForEveryWireType)
{
    for (const FieldType type : kWireTypes) {
        const QList<rpc::Field> fields = allAs(type);
        QSqlQuery expected = driverRows();
        const rpc::Table driver = server::tableFromQuery(expected, registry, {}, fields);
        ASSERT_EQ(driver.rows.size(), 7);
        // Its first run prepares the statement, the next ones run it as it is kept.
        for (int run = 1; run <= 2; ++run) {
            const std::string what = "wire type " + std::to_string(int(type)) + ", run " + std::to_string(run);
            QSqlQuery kept = server::exec(db, kSelect, kValues);
            ASSERT_TRUE(kept.next()) << what;
            rpc::Table direct;
            direct.fields = fields;
            ASSERT_TRUE(server::pg::readCells(kept, direct)) << what;
            expectSameTable(direct, driver, what + ", read from the result");

            QSqlQuery again = server::exec(db, kSelect, kValues);
            expectSameTable(server::tableFromQuery(again, registry, {}, fields), driver, what + ", reply table");
        }
    }
}

TEST_F(PgReplyCells, ABatchsCellsAreTheDriversForEveryWireType)
{
    for (const FieldType type : kWireTypes) {
        const QList<rpc::Field> fields = allAs(type);
        QSqlQuery expected = driverRows();
        const rpc::Table driver = server::tableFromQuery(expected, registry, {}, fields);
        server::ReadBatch batch(db);
        batch.add(u"SELECT COUNT(*) FROM PgCells WHERE K >= ?"_s, {1});
        batch.add(kSelect, kValues);
        batch.add(kSelect, kValues);
        QSqlQuery count = batch.next();
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toLongLong(), 7);
        QSqlQuery first = batch.next();
        ASSERT_TRUE(first.next());
        rpc::Table direct;
        direct.fields = fields;
        ASSERT_TRUE(server::pg::readCells(first, direct));
        const std::string what = "wire type " + std::to_string(int(type));
        expectSameTable(direct, driver, what + ", read from the result");
        QSqlQuery second = batch.next();
        expectSameTable(server::tableFromQuery(second, registry, {}, fields), driver, what + ", reply table");
    }
}

TEST_F(PgReplyCells, ColumnsTypedByTheirRowsReadTheDriversValues)
{
    // Neither given nor registered: each column is typed by its values (a text where every value is NULL).
    QSqlQuery expected = driverRows();
    const rpc::Table driver = server::tableFromQuery(expected, registry, {});
    QSqlQuery kept = server::exec(db, kSelect, kValues);
    expectSameTable(server::tableFromQuery(kept, registry, {}), driver, "typed by the rows");
    EXPECT_EQ(driver.fields[3].type, FieldType::LargeInt);
    EXPECT_EQ(driver.fields[6].type, FieldType::Blob);
    EXPECT_EQ(driver.fields[16].type, FieldType::Memo);

    QSqlQuery values = driverRows();
    QSqlQuery read = server::exec(db, kSelect, kValues);
    ASSERT_TRUE(read.next());
    QList<QVariantList> rows;
    ASSERT_TRUE(server::pg::readValues(read, int(kColumns.size()), rows));
    ASSERT_EQ(rows.size(), 7);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        ASSERT_TRUE(values.next());
        for (int c = 0; c < int(kColumns.size()); ++c) {
            const QVariant a = rows[r][c];
            const QVariant b = values.value(c);
            const std::string where = "row " + std::to_string(r) + ", column " + kColumns[c].toStdString();
            EXPECT_EQ(a.metaType(), b.metaType()) << where;
            EXPECT_EQ(a.isNull(), b.isNull()) << where;
            const bool bothNaN = a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double
                                 && std::isnan(a.toDouble()) && std::isnan(b.toDouble());
            EXPECT_TRUE(a == b || bothNaN) << where << ": " << a.toString().toStdString() << " against "
                                           << b.toString().toStdString();
        }
    }
    EXPECT_FALSE(values.next());
}

// What was stored comes back as it was written: the path is not only the driver's, it is right.
TEST_F(PgReplyCells, TheCellsAreTheStoredValues)
{
    QList<rpc::Field> fields = allAs(FieldType::String);
    fields[2].type = FieldType::Integer;
    fields[3].type = FieldType::LargeInt;
    fields[4].type = FieldType::Currency;
    fields[6].type = FieldType::Blob;
    fields[9].type = FieldType::Boolean;
    QSqlQuery kept = server::exec(db, kSelect, kValues);
    const rpc::Table t = server::tableFromQuery(kept, registry, {}, fields);
    ASSERT_EQ(t.rows.size(), 7);
    EXPECT_EQ(t.rows[0][1], rpc::Value(u"O'Brien said \"hi\"; \\ back"_s));
    EXPECT_EQ(t.rows[1][1], rpc::Value(u"配件 «ä» 😀"_s));
    EXPECT_EQ(t.rows[2][1], rpc::Value(u""_s));
    EXPECT_TRUE(t.rows[3][1].isNull());
    EXPECT_EQ(t.rows[0][3], rpc::Value(qint64(9007199254740993LL)));
    EXPECT_EQ(t.rows[1][2], rpc::Value(qint64(-2147483647 - 1)));
    EXPECT_EQ(t.rows[1][3], rpc::Value(qint64(-9223372036854775807LL)));
    EXPECT_EQ(t.rows[0][4], rpc::Value(Money::fromUnits(12805000)));
    EXPECT_EQ(t.rows[0][6], rpc::Value(QByteArray("\0\x01\xff'\\", 5)));
    EXPECT_EQ(t.rows[1][6].bytes(), QByteArray());
    EXPECT_EQ(t.rows[0][9], rpc::Value(false));
    EXPECT_EQ(t.rows[2][9], rpc::Value(true));
    EXPECT_EQ(t.rows[0][8], rpc::Value(u"1280.5"_s));
    EXPECT_EQ(t.rows[4][17], rpc::Value(u"配件 «第1次» 'x'"_s));
    EXPECT_EQ(t.rows[4][18], rpc::Value(u"C:\\Temp\\'a'\\n"_s));
}

} // namespace
