// Values of a generic save checked against their columns before they reach the database, alike on SQLite and on
// PostgreSQL: a whole number beyond a 32-bit column is refused with the column's name and nothing is stored; the
// limits themselves are stored.

#include "platform/core/Money.h"
#include "tests/support/DemoAdminTest.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

class GenericSaveValuesTest : public testsupport::DemoAdminTest {
protected:
    // A new withdrawal application of 10.00 paid in the way `payKind` says, as the dialog saves it.
    rpc::Record storeApplication(const QString& id, const rpc::Value& payKind)
    {
        rpc::Table t;
        t.fields = {{u"DocEntry"_s, FieldType::String, 36},
                    {u"ApplyMoney"_s, FieldType::Currency, 0},
                    {u"PayKind"_s, FieldType::Integer, 0}};
        t.rows = {{rpc::Value(id), rpc::Value(Money::fromInteger(10)), payKind}};
        const rpc::Request save =
            testsupport::updateDataRequest({{u"BCPL14"_s, u"DocEntry"_s, rpc::Delta{{rpc::Delta::Insert}, t}}}, key);
        const rpc::Reply r = srv.call(u"/$Business"_s, save.method, save.params);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

};

ORVANE_ON_BOTH_DATABASES(GenericSaveValuesTest);

TEST_P(GenericSaveValuesTest, AWholeNumberBeyondItsColumnIsRefusedWithTheColumnsName)
{
    const struct {
        const char* name;
        rpc::Value value;
    } refused[] = {
        {"3000000000", rpc::Value(qint64(3000000000))},
        {"one past the largest", rpc::Value(qint64(2147483648))},
        {"one below the smallest", rpc::Value(qint64(-2147483649))},
    };
    for (const auto& c : refused) {
        const QString id = server::newGuid();
        const rpc::Record r = storeApplication(id, c.value);
        EXPECT_FALSE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(r.text(u"Message"), u"字段数值超出范围：PayKind"_s) << c.name;
        EXPECT_EQ(srv.count(u"BCPL14"_s, u"DocEntry = ?"_s, {id}), 0) << c.name;
    }
    for (const qint64 limit : {qint64(2147483647), qint64(-2147483648)}) {
        const QString id = server::newGuid();
        const rpc::Record r = storeApplication(id, rpc::Value(limit));
        EXPECT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
        EXPECT_EQ(srv.scalar(u"SELECT PayKind FROM BCPL14 WHERE DocEntry = ?"_s, {id}).toLongLong(), limit);
    }
}

} // namespace
