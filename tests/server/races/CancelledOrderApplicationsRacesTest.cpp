// "取消订单" of an order whose stock cannot be prepared meets cancellation applications for its lines, sent at the
// same moment to a real server and to a second server process on one database, on SQLite and on PostgreSQL. They
// take turns: an application that comes first is closed with the order, one that comes after finds the line
// cancelled and is refused. No application is left waiting for a line of a cancelled order.

#include "tests/server/races/TwoProcessBooks.h"

#include "platform/core/Vocabulary.h"
#include "server/areas/CancellationArea.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::raceCalls;

namespace {

const QString kCaOrders = u"GetPurchaseDocumentsNew"_s;
const QString kCaCancelled = u"1|取消采购已经处理完成!"_s;
const QString kCaRefused = u"Result false: 只有已确认且未发货的配件才可以申请取消采购"_s;
constexpr int kCaRounds = 12;

class CancelledOrderApplicationsRaces : public racestest::FundedBooksTest {
protected:
    // An application for one line (DataAction 1) or for every line of an order (5) still open to one.
    static QStringList applyLines(int action, const QString& id)
    {
        return {u"DataAction=%1"_s.arg(action), u"ResultDataset=0"_s,
                (action == 1 ? u"PartID="_s : u"PurchaseID="_s) + id, u"ApplyID="_s + server::newGuid(),
                u"ProblemDes=不需要了"_s, u"PurDocNum=CG0001"_s,
                u"rtCancel="_s + server::cancellation::cancelKindPurchase};
    }
    int applications(const QString& where, const QVariantList& values)
    {
        return srv.count(server::cancellation::kApplications, where, values);
    }

};

ORVANE_ON_BOTH_DATABASES(CancelledOrderApplicationsRaces);

// Each round: an order of two lines, the second applied for before; its cancellation, an application for the first
// line and one for the whole order at once.
TEST_P(CancelledOrderApplicationsRaces, ACancellationAndApplicationsForItsLinesTakeTurns)
{
    int appliedFirst = 0;
    for (int round = 0; round < kCaRounds; ++round) {
        const QStringList ids = orderWithStockProblem(2, Money::fromInteger(100));
        const QString& order = ids[0];
        ASSERT_EQ(send(business(server::cancellation::kBusiness, applyLines(1, ids[2]))), QString());
        const QStringList answers = texts(raceCalls({
            business(kCaOrders, cancelLines(order), serverFor(round, 0)),
            business(server::cancellation::kBusiness, applyLines(1, ids[1]), serverFor(round, 1)),
            business(server::cancellation::kBusiness, applyLines(5, order), serverFor(round, 2)),
        }));
        const std::string seen = "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
        EXPECT_EQ(answers[0], kCaCancelled) << seen;
        const int granted = int(answers[1].isEmpty()) + int(answers[2].isEmpty());
        EXPECT_LE(granted, 1) << seen << ": the first line was applied for twice";
        for (int i = 1; i < 3; ++i)
            EXPECT_TRUE(answers[i].isEmpty() || answers[i] == kCaRefused) << seen;
        appliedFirst += granted;

        EXPECT_EQ(srv.scalar(u"SELECT PchStats FROM OPOR WHERE DocEntry = ?"_s, {order}).toString(),
                  domain::codes::pstCancelled)
            << seen;
        EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ? AND (PchStats <> ? OR IsRtApply <> 0)"_s,
                            {order, domain::codes::pstCancelled}),
                  0)
            << seen;
        EXPECT_EQ(applications(u"PurchaseID = ? AND ApplyState <> ?"_s,
                               {order, int(server::cancellation::Approved)}),
                  0)
            << seen << ": an application of the cancelled order was left open";
        EXPECT_EQ(applications(u"PartID = ?"_s, {ids[2]}), 1) << seen;
        EXPECT_EQ(applications(u"PartID = ?"_s, {ids[1]}), granted) << seen;
        EXPECT_EQ(applications(u"PurchaseID = ? AND AprRemark = ?"_s,
                               {order, server::cancellation::text::closedWithOrder}),
                  1 + granted)
            << seen;
        expectOrderBacked(order);
    }
    RecordProperty("applications granted before the cancellation", appliedFirst);
    expectBooksHold();
}

}  // namespace
