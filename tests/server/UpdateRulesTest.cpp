// UpdateData rules of business tables: the right a generic save needs (read at each call), child rows only under
// the caller's own parent documents, an area's own row check, and amounts stored exactly.

#include "tests/server/ServerPaths.h"
#include "platform/core/RpcTable.h"
#include "server/Store.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Drives the business UpdateData call against two registered tables, TORD and its child TLIN, and
// checks both its refusals and what reaches the database. SetUp registers the tables through
// registerOrders before the server starts. It then creates a buyer holding kOrderRight, a clerk of
// the same company without it and an account of a second company, and seeds two orders for the
// buyer's company and one for the other. ruleImages and ruleDelta build the delta a client would
// send, and update posts it with a session key and returns the reply's record. The tests read
// Result and Message from that record and then confirm the stored rows with srv.count or
// srv.scalar.
const QString kMyOrder = u"C0000000-0000-4000-8000-000000000001"_s;
const QString kMyOtherOrder = u"C0000000-0000-4000-8000-000000000002"_s;
// Seeded in SetUp under the other company, so it names a parent that exists but that the buyer may
// not use.
const QString kTheirOrder = u"C0000000-0000-4000-8000-00000000000F"_s;
// The refusal cases all reuse this id, which works only because each refused save leaves TLIN
// empty.
const QString kLine = u"D0000000-0000-4000-8000-000000000001"_s;
// The TLIN row check returns this text, and the tests expect it back unchanged as the reply's
// Message.
const QString kQtyRefused = u"数量必须大于零。"_s;
// The right the order tables' writes need (any right id serves; the server compares ids only).
const QString kOrderRight = u"F0000000-0000-4000-8000-0000000000A1"_s;

// An order table and its lines, as a purchasing area would register them.
void registerOrders(server::Registry& r)
{
    const auto G = FieldType::Guid;
    // Each field is given as name, type and size. CorpGUID is never sent by the tests, yet it is
    // filled with the caller's company, as the check after the first saved line reads back.
    r.addTable({u"TORD"_s,
                {{u"DocEntry"_s, G, 36}, {u"CorpGUID"_s, G, 36}, {u"DocNum"_s, FieldType::String, 20}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {}});
    r.addTable({u"TLIN"_s,
                {{u"LineID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"DocEntry"_s, G, 36},
                 {u"Qty"_s, FieldType::Integer, 0},
                 {u"Price"_s, FieldType::Currency, 0}},
                u"LineID"_s,
                u"CorpGUID"_s,
                {}});
    // Writes to TORD need kOrderRight. This rule names no parent link and no row check, so only
    // the right can refuse an order.
    r.allowUpdate(server::UpdateRule{u"TORD"_s, u"DocEntry"_s, {u"DocNum"_s}, {}, kOrderRight});
    // The pair {DocEntry, TORD} requires TLIN's DocEntry to name a TORD row of the caller's
    // company, and the lambda is the area's own row check, where an empty string accepts the row.
    r.allowUpdate(server::UpdateRule{
        u"TLIN"_s, u"LineID"_s, {u"DocEntry"_s, u"Qty"_s, u"Price"_s}, {}, kOrderRight,
        {{u"DocEntry"_s, u"TORD"_s}}, [](const server::RowCheckContext& c) {
            // Deletes and rows without a Qty column skip the check, so an edit that only changes
            // DocEntry passes. For example, insertLine(kLine, kMyOrder, 0) is refused.
            if (c.action != rpc::Delta::Delete && c.row.contains(u"Qty"_s) && c.row.value(u"Qty"_s).toInteger() <= 0)
                return kQtyRefused;
            return QString();
        }});
}

// Picks each field's type from its column name: Qty is Integer, Price is Currency, DocNum is
// String, and every other column is a Guid. Rows are taken as given, so each row must list its
// values in column order.
rpc::Table ruleImages(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    for (const QString& c : columns) {
        FieldType type = FieldType::Guid;
        if (c == u"Qty")
            type = FieldType::Integer;
        else if (c == u"Price")
            type = FieldType::Currency;
        else if (c == u"DocNum")
            type = FieldType::String;
        // Sizes are 36 for GUID text and 20 for DocNum, matching registerOrders, and 0 for the
        // numeric types.
        t.fields.append({c, type, type == FieldType::Guid ? 36 : (type == FieldType::String ? 20 : 0)});
    }
    t.rows = rows;
    return t;
}

// The tests pass {1} with one row for an insert, and {2} with two rows for an edit: the current
// values, then the new ones.
rpc::Value ruleDelta(QList<int> actions, const rpc::Table& t)
{
    return rpc::deltaToValue(rpc::Delta{actions, t});
}

class UpdateRulesTest : public ::testing::Test {
protected:
    // registerAreas has to be set before start, or the tables and their rules would not exist when
    // the calls arrive.
    void SetUp() override
    {
        srv.options().registerAreas = registerOrders;
        ASSERT_TRUE(srv.start());
        buyer = srv.addAccount(u"3100000001"_s, u"buyer"_s, u"Pw-1a"_s, {kOrderRight});
        clerk = srv.addAccount(u"3100000001"_s, u"clerk"_s, u"Pw-2a"_s);
        other = srv.addAccount(u"3100000002"_s, u"keepr"_s, u"Pw-3a"_s);
        buyerKey = srv.login(buyer);
        clerkKey = srv.login(clerk);
        ASSERT_FALSE(buyerKey.isEmpty());
        ASSERT_FALSE(clerkKey.isEmpty());
        // The orders are inserted with plain SQL, bypassing the rules, so the parent checks have
        // rows to find: two for the buyer's company and one for the other.
        for (const auto& [doc, corp] : {std::pair{kMyOrder, buyer.corpGuid}, std::pair{kMyOtherOrder, buyer.corpGuid},
                                        std::pair{kTheirOrder, other.corpGuid}})
            srv.exec(u"INSERT INTO TORD (DocEntry, CorpGUID, DocNum) VALUES (?, ?, 'N')"_s, {doc, corp});
    }

    // Sends a single table at index 0 with UpdateCount 1. A rule refusal is not a reply error; it
    // comes back as Result false with a Message, so the EXPECT only catches transport or call
    // failures.
    rpc::Record update(const QString& table, const QString& keyField, const rpc::Value& log, const QString& key)
    {
        const rpc::Reply r = srv.call(kBusiness, u"UpdateData"_s,
                                      {{u"TableName0"_s, table},
                                       {u"KeyField0"_s, keyField},
                                       {u"Delta0"_s, log},
                                       {u"UpdateCount"_s, qint64(1)},
                                       {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // Always uses the buyer's key, which holds kOrderRight, so only the parent check and the row
    // check can refuse these saves.
    rpc::Record saveLines(const rpc::Value& log) { return update(u"TLIN"_s, u"LineID"_s, log, buyerKey); }

    // The price column travels with the type of the value given, as a client's table may hold it (a currency
    // field, a text field, a number field).
    rpc::Value insertLine(const QString& line, const rpc::Value& order, qint64 qty = 1, const rpc::Value& price = Money())
    {
        rpc::Table t = ruleImages({u"LineID"_s, u"DocEntry"_s, u"Qty"_s, u"Price"_s}, {{line, order, qty, price}});
        // Field 3 is Price. A Money value keeps the Currency type, and any other kind of value
        // rewrites the field so the server sees the column type a client table would send.
        rpc::Field& f = t.fields[3];
        if (price.isText())
            f = {f.name, FieldType::String, 30};
        else if (price.isInteger())
            f.type = FieldType::LargeInt;
        else if (price.isFloat())
            f.type = FieldType::Float;
        else if (price.isBoolean())
            f.type = FieldType::Boolean;
        return ruleDelta({1}, t);
    }

    ServerFixture srv;
    ServerFixture::Account buyer, clerk, other;
    QString buyerKey, clerkKey;
};

} // namespace

TEST_F(UpdateRulesTest, GenericSaveNeedsTheRightAtTheTimeOfTheCall)
{
    // The new order's id is not among the seeded ones, so the insert can only fail on the right.
    const rpc::Value newOrder =
        ruleDelta({1}, ruleImages({u"DocEntry"_s, u"DocNum"_s}, {{u"C0000000-0000-4000-8000-000000000010"_s, u"P-1"}}));
    // The clerk holds no rights, so the save is refused and nothing is stored.
    const rpc::Record refused = update(u"TORD"_s, u"DocEntry"_s, newOrder, clerkKey);
    EXPECT_FALSE(refused.boolean(u"Result"));
    EXPECT_EQ(refused.text(u"Message"), u"您没有此项操作的权限。");
    EXPECT_EQ(srv.count(u"TORD"_s, u"DocNum = 'P-1'"_s), 0);

    // Granted after the clerk logged in: counts at the next call, as a withdrawal does.
    srv.exec(u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
             {server::newGuid(), clerk.corpGuid, clerk.userGuid, kOrderRight});
    // The right was inserted after the clerk logged in and still counts, which shows rights are
    // read at each call, not fixed at login.
    ASSERT_TRUE(update(u"TORD"_s, u"DocEntry"_s, newOrder, clerkKey).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"TORD"_s, u"DocNum = 'P-1'"_s), 1);

    // Disabling every right of the clerk withdraws kOrderRight again, so the edit below must be
    // refused and P-1 must stay as stored.
    srv.exec(u"UPDATE UserRights SET Enabled = 0 WHERE UserGUID = ?"_s, {clerk.userGuid});
    const rpc::Value edit = ruleDelta({2}, ruleImages({u"DocEntry"_s, u"DocNum"_s},
                                              {{u"C0000000-0000-4000-8000-000000000010"_s, u"P-1"},
                                               {u"C0000000-0000-4000-8000-000000000010"_s, u"P-2"}}));
    EXPECT_EQ(update(u"TORD"_s, u"DocEntry"_s, edit, clerkKey).text(u"Message"), u"您没有此项操作的权限。");
    EXPECT_EQ(srv.count(u"TORD"_s, u"DocNum = 'P-1'"_s), 1);

    // The company's administrator holds every right.
    const QString adminKey = srv.login(srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-4a"_s));
    // This account is another keepr in the buyer's company, and it passes without any UserRights
    // row.
    EXPECT_TRUE(update(u"TORD"_s, u"DocEntry"_s, edit, adminKey).boolean(u"Result"));
}

TEST_F(UpdateRulesTest, ChildRowsOnlyUnderTheCallersOwnParent)
{
    struct Case {
        const char* name;
        rpc::Value log;
        QString message;
    };
    const Case refusals[] = {
        {"insert_under_another_companys_order", insertLine(kLine, kTheirOrder),
         u"上级单据不存在或不属于当前企业："_s + kTheirOrder},
        {"insert_under_an_unknown_order", insertLine(kLine, u"C0000000-0000-4000-8000-0000000000AA"_s),
         u"上级单据不存在或不属于当前企业：C0000000-0000-4000-8000-0000000000AA"_s},
        {"insert_without_an_order", insertLine(kLine, rpc::Value()), u"缺少上级单据：DocEntry"_s},
        {"insert_without_the_order_column",
         ruleDelta({1}, ruleImages({u"LineID"_s, u"Qty"_s}, {{kLine, 1}})), u"缺少上级单据：DocEntry"_s},
        {"row_check_of_the_area", insertLine(kLine, kMyOrder, 0), kQtyRefused},
    };
    // Each case is checked on its own under SCOPED_TRACE. TLIN must still be empty afterwards,
    // which also keeps kLine free for the next case.
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = saveLines(c.log);
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), c.message);
        EXPECT_EQ(srv.count(u"TLIN"_s), 0);
    }
    // A positive Qty under the buyer's own order passes every check.
    ASSERT_TRUE(saveLines(insertLine(kLine, kMyOrder, 2)).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT CorpGUID FROM TLIN WHERE LineID = ?"_s, {kLine}).toString(), buyer.corpGuid);
}

TEST_F(UpdateRulesTest, ChildRowMovedToAnotherCompanysParentIsRefused)
{
    ASSERT_TRUE(saveLines(insertLine(kLine, kMyOrder, 2)).boolean(u"Result"));
    // The old image keeps kMyOrder with Qty 2, and the new image carries the target order and Qty,
    // so one lambda covers both the refused move and the accepted edit.
    auto move = [&](const QString& to, qint64 qty = 2) {
        return ruleDelta({2}, ruleImages({u"LineID"_s, u"DocEntry"_s, u"Qty"_s}, {{kLine, kMyOrder, 2}, {kLine, to, qty}}));
    };
    const rpc::Record refused = saveLines(move(kTheirOrder));
    EXPECT_FALSE(refused.boolean(u"Result"));
    EXPECT_EQ(refused.text(u"Message"), u"上级单据不存在或不属于当前企业："_s + kTheirOrder);
    // The refused move leaves the stored parent as it was.
    EXPECT_EQ(srv.scalar(u"SELECT DocEntry FROM TLIN WHERE LineID = ?"_s, {kLine}).toString(), kMyOrder);

    // An edit that leaves the order alone, and a move between the caller's own orders, are saved.
    ASSERT_TRUE(saveLines(move(kMyOrder, 5)).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT Qty FROM TLIN WHERE LineID = ?"_s, {kLine}).toInt(), 5);
    // This delta has no Qty column, so the row check skips it and only the parent check applies,
    // to kMyOtherOrder.
    auto moveOwn = ruleDelta({2}, ruleImages({u"LineID"_s, u"DocEntry"_s}, {{kLine, kMyOrder}, {kLine, kMyOtherOrder}}));
    ASSERT_TRUE(saveLines(moveOwn).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT DocEntry FROM TLIN WHERE LineID = ?"_s, {kLine}).toString(), kMyOtherOrder);
}

TEST_F(UpdateRulesTest, AmountsAreStoredAndReadBackExactly)
{
    struct Case {
        const char* name;
        rpc::Value sent;
        // Price is stored as an integer count of ten-thousandths: "0.0001" becomes 1, 1280 becomes
        // 12800000, and 0.1 becomes 1000.
        qint64 storedUnits;
    };
    // The first three lose digits on the way through a double; a decimal text never passes through one.
    const Case cases[] = {
        {"large_amount", Money::fromUnits(9000000000000001234LL), 9000000000000001234LL},
        {"large_negative_amount", Money::fromUnits(-987654321098765432LL), -987654321098765432LL},
        {"many_digits_as_text", u"123456789012345.6789"_s, 1234567890123456789LL},
        {"one_ten_thousandth", u"0.0001"_s, 1},
        {"whole_number", qint64(1280), 12800000},
        {"float_on_the_wire", 0.1, 1000},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // arg(++n, 2, 10, '0') yields "01" through "06", giving each case its own line id.
        const QString line = u"D0000000-0000-4000-8000-1000000000%1"_s.arg(++n, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(saveLines(insertLine(line, kMyOrder, 1, c.sent)).boolean(u"Result"));
        const QVariant stored = srv.scalar(u"SELECT Price FROM TLIN WHERE LineID = ?"_s, {line});
        EXPECT_EQ(stored.toLongLong(), c.storedUnits);
        // Reading the value back as Currency must give the same units, so the amount survives in
        // both directions.
        EXPECT_EQ(server::fromSqlValue(stored, FieldType::Currency).currency(), Money::fromUnits(c.storedUnits));
    }
    // Sums in SQL are integer sums: three times 0.1 is 0.3, not 0.30000000000000004.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(saveLines(insertLine(u"D0000000-0000-4000-8000-30000000000%1"_s.arg(i), kMyOtherOrder, 1, u"0.1"_s))
                        .boolean(u"Result"));
    // The three lines each store 1000 units, so the SQL sum is 3000, which reads back as "0.3000".
    const QVariant sum = srv.scalar(u"SELECT SUM(Price) FROM TLIN WHERE DocEntry = ?"_s, {kMyOtherOrder});
    EXPECT_EQ(server::fromSqlValue(sum, FieldType::Currency).currency().toWireText(), u"0.3000");

    // Exponent text, a grouping comma and a boolean are all refused with the field-type message
    // naming Price.
    for (const rpc::Value& bad : {rpc::Value(u"1e2"_s), rpc::Value(u"1,000"_s), rpc::Value(true)}) {
        const rpc::Record r = saveLines(insertLine(u"D0000000-0000-4000-8000-200000000001"_s, kMyOrder, 1, bad));
        EXPECT_EQ(r.text(u"Message"), u"字段内容类型不正确：Price") << bad.toText().toStdString();
    }
}
