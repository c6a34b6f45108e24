// The generic save (UpdateData) meeting the business calls that decide on the same rows, sent at once to two
// server processes on one database, on SQLite and on PostgreSQL: a withdrawal application changed while it is
// submitted leaves the balance with exactly the amount it applies for; a name of a department, a vehicle or a
// login user is taken once; an enquiry's solution accepted twice at once makes one new enquiry.

#include "platform/core/Money.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "tests/server/enquirylookups/EnquiryLookupsSupport.h"
#include "tests/server/races/DemoAdministratorRaces.h"
#include "tests/support/CompanyBooks.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;
using testsupport::RaceChangeLog;

namespace {

const QString gsWorkshop = testsupport::demo::kCorpGuid;
const QString gsSubmittedRefusal = u"Result false: 已提交的提现申请不能修改。"_s;
const QString gsNameTakenRefusal = u"Result false: 部门名称不能重复，请重新输入！"_s;

rpc::Table gsTable(const QList<rpc::Field>& fields, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    t.fields = fields;
    t.rows = rows;
    return t;
}

class GenericSaveRaces : public racestest::DemoAdministratorRaces {
protected:
    testsupport::CompanyBooks books{srv, gsWorkshop};
};

ORVANE_ON_BOTH_DATABASES(GenericSaveRaces);

// A stored application of 10.00 changed to 900.00 by the generic save while it is submitted, round after round
// with the processes swapped: either the change comes first and 900.00 is submitted (or refused past the
// balance), or the submit comes first, 10.00 leaves the balance and the change is refused. Never is the
// application submitted with one amount while the other left the balance.
TEST_P(GenericSaveRaces, AWithdrawalChangedWhileSubmittedIsSubmittedWithTheAmountThatLeftTheBalance)
{
    const Money before = Money::fromInteger(10);
    const Money after = Money::fromInteger(900);
    const QList<rpc::Field> fields{{u"DocEntry"_s, FieldType::String, 36}, {u"ApplyMoney"_s, FieldType::Currency, 0}};
    for (int round = 0; round < 10; ++round) {
        // Room for either amount, so that the submit never stops at the balance.
        books.open(Money::fromInteger(1000));
        const QString id = server::newGuid();
        srv.exec(u"INSERT INTO BCPL14 (DocEntry, CorpID, Status, Approvel, State, CreMan, CreDate, ApplyMoney, "
                 u"PayKind, Remark) VALUES (?, ?, '', '', -1, '', ?, ?, 1, '')"_s,
                 {id, gsWorkshop, server::nowText(), server::moneyToSql(before)});
        const rpc::Delta change{{rpc::Delta::Update},
                                gsTable(fields, {{rpc::Value(id), rpc::Value(before)}, {rpc::Value(id), rpc::Value(after)}})};
        const QStringList answers = texts(testsupport::raceCalls(
            {save(round, {{u"BCPL14"_s, u"DocEntry"_s, change}}),
             business(round + 1, u"GetRefundManage"_s, {u"DataAction=3"_s, u"ResultDataset=0"_s, u"BillID="_s + id})}));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_TRUE(answers[0].isEmpty() || answers[0] == gsSubmittedRefusal) << seen;
        EXPECT_TRUE(answers[1].isEmpty()) << seen;
        EXPECT_EQ(srv.scalar(u"SELECT State FROM BCPL14 WHERE DocEntry = ?"_s, {id}).toInt(), 0) << seen;
        const Money left = books.balance();
        EXPECT_EQ(left.toString(), (answers[0].isEmpty() ? Money::fromInteger(100) : Money::fromInteger(990)).toString())
            << seen;
        books.expectHold();
    }
}

// Writes that decide on a name nobody has yet (there is no row to lock): eight at once for a name, for a few
// names, through the generic save and a business: one of each name is stored, the others are told the name is
// taken.
TEST_P(GenericSaveRaces, ANameIsTakenOnce)
{
    const QList<rpc::Field> fields{{u"DocEntry"_s, FieldType::String, 36}, {u"Name"_s, FieldType::String, 50}};
    const auto newRow = [&](const QString& table, const QString& name) -> RaceChangeLog {
        return {table, u"DocEntry"_s,
                rpc::Delta{{rpc::Delta::Insert}, gsTable(fields, {{rpc::Value(server::newGuid()), rpc::Value(name)}})}};
    };
    const struct {
        const char* name;
        std::function<RaceCall(int call, const QString& name)> write;
        std::function<QString(const QString& name)> refusal;
        QString table, where;
    } cases[] = {
        {"a department",
         [&](int call, const QString& name) { return save(call, {newRow(u"BCRL"_s, name)}); },
         [](const QString&) { return gsNameTakenRefusal; }, u"BCRL"_s, u"CorpID = ? AND Name = ?"_s},
        {"a vehicle",
         [&](int call, const QString& name) { return save(call, {newRow(u"MCOI"_s, name)}); },
         [](const QString& name) -> QString { return u"Result false: 车辆称呼："_s + name + u"已存在，请录入其它车辆称呼"_s; },
         u"MCOI"_s, u"CorpID = ? AND Name = ?"_s},
        {"a login user",
         [&](int call, const QString& name) {
             return business(call, u"GetUserInfoKH"_s,
                             {u"DataAction=1"_s, u"DocEntry="_s + server::newGuid(), u"Name="_s + name,
                              u"ShowName=同名用户"_s, u"Enabled=1"_s, u"Password=Racer2026"_s});
         },
         [](const QString&) { return u"Result false: 名称不能重复，请重新输入！"_s; }, u"Users"_s,
         u"CorpGUID = ? AND UserAccount = ?"_s},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            const QString name = u"racer%1"_s.arg(round);
            std::vector<RaceCall> calls;
            for (int i = 0; i < 8; ++i)
                calls.push_back(c.write(i, name));
            const QStringList answers = texts(testsupport::raceCalls(calls));
            const std::string seen = std::string(c.name) + ", round " + std::to_string(round) + ": "
                                     + answers.join(u" / "_s).toStdString();
            EXPECT_EQ(answers.count(QString()), 1) << seen;
            EXPECT_EQ(answers.count(c.refusal(name)), 7) << seen;
            EXPECT_EQ(srv.count(c.table, c.where, {gsWorkshop, name}), 1) << seen;
        }
    }
}

// An enquiry's pending solution accepted six times at once, each time with new ids: one new enquiry is made, and
// every acceptance is told it is done.
TEST_P(GenericSaveRaces, ASolutionAcceptedAtOnceMakesOneEnquiry)
{
    const QString pending = lookupstest::demoEnquiry(3);
    std::vector<RaceCall> calls;
    QStringList made;
    for (int i = 0; i < 6; ++i)
        calls.push_back(business(i, u"GetEnquirySolutionPost"_s,
                                 {u"DataAction=1"_s, u"OldOrderID="_s + pending, u"NewOrderID="_s + (made << server::newGuid()).last(),
                                  u"LinkID="_s + server::newGuid(), u"SesAprDst="_s + domain::codes::sesAccept,
                                  u"ResultDataset=0"_s}));
    const QStringList answers = texts(testsupport::raceCalls(calls));
    EXPECT_EQ(answers.count(QString()), 6) << answers.join(u" / "_s).toStdString();
    EXPECT_EQ(srv.count(u"OISK"_s, u"OldOrderID = ?"_s, {pending}), 1);
    int enquiries = 0;
    for (const QString& id : std::as_const(made))
        enquiries += srv.count(u"OIDD"_s, u"DocEntry = ?"_s, {id});
    EXPECT_EQ(enquiries, 1);
}

} // namespace
