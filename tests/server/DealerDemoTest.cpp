// The parts dealer's demo documents, through the server as its administrator sees them: every list the workshop
// has something in, state by state, holds the dealer's counterparts of the workshop's documents and none of the
// workshop's own; the dealer applies for the cancellation of a confirmed part and for the return of a received
// one; its ledger adds up to its balance; and its next numbers continue its own series. Run on SQLite and on
// PostgreSQL.

#include "platform/core/Money.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "server/areas/CancellationArea.h"
#include "server/areas/DemoIds.h"
#include "server/areas/EnquiryWizard.h"
#include "server/areas/ReturnsArea.h"
#include "tests/support/CompanyBooks.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
using testsupport::cell;
using testsupport::column;

namespace {

const server::demo::DemoCompany& kDealer = server::demo::kDealerDemo;
using namespace domain::codes;

// A demo document's id: its kind and its number.
QString numbered(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}
QString orderLine(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// The dealer's counterpart of a workshop's demo document: the same kind, its number moved by the dealer's base.
QString dealersOf(const QString& workshopId)
{
    return workshopId.left(24) + u"%1"_s.arg(kDealer.n(workshopId.mid(24).toInt()), 12, 10, QChar(u'0'));
}

// One list of the client, with the lines that choose a state.
struct StateList {
    const char* name;
    QString business;
    QStringList lines;
    int countAction;
    QString idColumn;
};

QList<StateList> stateLists()
{
    QList<StateList> lists;
    const QString orders = u"GetPurchaseDocumentsNew"_s;
    for (const QString& state : {QString(), pstPending, pstConfirmed, pstStockReady, pstShipped, pstReceived,
                                 pstCancelled})
        lists.append({"orders", orders, {u"DocKind=0"_s, u"PchStats="_s + state}, 3, u"DocEntry"_s});
    lists.append({"voided orders", orders, {u"DocKind=1"_s, u"PchStats="_s}, 3, u"DocEntry"_s});
    const QString enquiries = u"GetInquiryDocumentsNew"_s;
    for (const QString& state : {QString(), pstNotSubmitted, pstPending, pstConfirmed, pstCancelled})
        lists.append({"enquiries", enquiries, {u"DocKind=0"_s, u"InqStats="_s + state}, 3, u"DocEntry"_s});
    lists.append({"voided enquiries", enquiries, {u"DocKind=1"_s, u"InqStats="_s}, 3, u"DocEntry"_s});
    lists.append({"delivery notes", u"GetDeliveryDocumentsNew"_s, {u"DocStatus="_s}, 3, u"DocEntry"_s});
    for (int state = 1; state <= 3; ++state)
        lists.append({"cancellations", server::cancellation::kBusiness, {u"DocKind=%1"_s.arg(state)}, 2,
                      u"DatarowID"_s});
    for (int state = 1; state <= 4; ++state)
        lists.append({"return applications", server::returns::kApplyBusiness, {u"DocKind=%1"_s.arg(state)}, 2,
                      u"DatarowID"_s});
    for (int state = 1; state <= 2; ++state)
        lists.append({"returns", server::returns::kReturnsBusiness, {u"DocKind=%1"_s.arg(state)}, 2,
                      u"DatarowID"_s});
    return lists;
}

// The list of `business` whose lines name `state`.
StateList listOf(const QString& business, const QString& state)
{
    for (const StateList& l : stateLists())
        if (l.business == business && l.lines.contains(state))
            return l;
    ADD_FAILURE() << "no list " << business.toStdString() << " " << state.toStdString();
    return {};
}

class DealerDemoTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        workshop = srv.login({server::demo::kWorkshop, testsupport::demo::kCorp, server::demo::kWorkshopKeepr,
                              testsupport::demo::kAdmin, testsupport::demo::kAdminPassword});
        dealer = srv.login({server::demo::kDealer, testsupport::demo::kCorp2, server::demo::kDealerKeepr,
                            testsupport::demo::kAdmin, testsupport::demo::kCorp2AdminPassword});
        ASSERT_FALSE(workshop.isEmpty());
        ASSERT_FALSE(dealer.isEmpty());
    }

    rpc::Record call(const QString& business, const QStringList& lines, const QString& key)
    {
        const rpc::Reply r = srv.getData(business, lines, key);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }

    // Every id of a list, as the client pages it: the count, then one page of them all.
    QStringList ids(const StateList& list, const QString& key)
    {
        const rpc::Record counted = call(list.business,
                                         QStringList{u"DataAction=%1"_s.arg(list.countAction)} + list.lines
                                             + QStringList{u"ResultDataset=1"_s},
                                         key);
        EXPECT_TRUE(ok(counted)) << list.name << ": " << message(counted).toStdString();
        const int n = cell(ServerFixture::dataset(counted, 0), 0, u"count").toInt();
        if (n == 0)
            return {};
        EXPECT_LE(n, 100) << list.name;
        const rpc::Record page = call(list.business,
                                      QStringList{u"DataAction=%1"_s.arg(list.countAction + 1),
                                                  u"TopNum=%1"_s.arg(n), u"MaxNum=%1"_s.arg(n)}
                                          + list.lines + QStringList{u"ResultDataset=1"_s},
                                      key);
        EXPECT_TRUE(ok(page)) << list.name << ": " << message(page).toStdString();
        const QStringList found = column(ServerFixture::dataset(page, 0), list.idColumn);
        EXPECT_EQ(found.size(), n) << list.name;
        return found;
    }

    ServerFixture srv;
    QString workshop;
    QString dealer;
};

}  // namespace

TEST_P(DealerDemoTest, EveryStateHoldsTheDealersOwnDocumentsAndNoneOfTheWorkshops)
{
    // What the dealer has beyond the workshop's counterparts: its first enquiry and the order made from it, both
    // waiting.
    const QString firstEnquiry = numbered("E1A70000", 17);
    const QString firstOrder = numbered("D0C70000", 31);
    for (const StateList& list : stateLists()) {
        const QString what = QString::fromLatin1(list.name) + u' ' + list.lines.join(u' ');
        const QStringList workshopIds = ids(list, workshop);
        const QStringList dealerIds = ids(list, dealer);
        QStringList expected;
        for (const QString& id : workshopIds)
            expected << dealersOf(id);
        const QStringList extra = dealerIds.contains(firstEnquiry) ? QStringList{firstEnquiry}
                                  : dealerIds.contains(firstOrder) ? QStringList{firstOrder}
                                                                   : QStringList{};
        expected += extra;
        QStringList sortedDealer = dealerIds;
        sortedDealer.sort();
        expected.sort();
        EXPECT_EQ(sortedDealer, expected) << what.toStdString();
        EXPECT_FALSE(dealerIds.isEmpty()) << what.toStdString() << ": the dealer has something in every state";
        for (const QString& id : workshopIds)
            EXPECT_FALSE(dealerIds.contains(id)) << what.toStdString() << ": the workshop's " << id.toStdString();
        for (const QString& id : dealerIds)
            EXPECT_FALSE(workshopIds.contains(id)) << what.toStdString() << ": the dealer's " << id.toStdString();
    }
    // The first order waits with the others.
    EXPECT_TRUE(ids(listOf(u"GetPurchaseDocumentsNew"_s, u"PchStats="_s + pstPending), dealer).contains(firstOrder));
}

TEST_P(DealerDemoTest, TheDealerAppliesToCancelAConfirmedPartAndToReturnAReceivedOne)
{
    // Order 5 of the demo is confirmed with one part; order 25 is received, two pieces bought and one of them
    // applied for.
    const QString confirmedPart = orderLine(kDealer.n(5), 1);
    ASSERT_EQ(srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ? AND CorpGUID = ?"_s,
                         {confirmedPart, kDealer.corp}).toString(), pstConfirmed);
    const QString cancelId = u"A11C0000-0000-4000-8000-000000000501"_s;
    const rpc::Record cancel = call(server::cancellation::kBusiness,
                                    {u"DataAction=1"_s, u"ResultDataset=0"_s, u"PartID="_s + confirmedPart,
                                     u"ApplyID="_s + cancelId, u"ProblemDes=客户不要了"_s, u"PurDocNum=CG0001"_s,
                                     u"rtCancel="_s + server::cancellation::cancelKindPurchase},
                                    dealer);
    ASSERT_TRUE(ok(cancel)) << message(cancel).toStdString();
    EXPECT_EQ(srv.scalar(u"SELECT IsRtApply FROM POR1 WHERE DatarowID = ?"_s, {confirmedPart}).toInt(), 1);
    EXPECT_EQ(srv.count(u"OCGA"_s, u"ApplyID = ? AND CorpGUID = ? AND PartID = ?"_s,
                        {cancelId, kDealer.corp, confirmedPart}),
              1);
    const StateList waitingCancellations = listOf(server::cancellation::kBusiness, u"DocKind=1"_s);
    EXPECT_TRUE(ids(waitingCancellations, dealer).contains(cancelId));
    EXPECT_FALSE(ids(waitingCancellations, workshop).contains(cancelId));

    const QString receivedPart = orderLine(kDealer.n(25), 1);
    const QString returnId = u"5A1E0000-0000-4000-8000-000000000501"_s;
    const rpc::Record ret = call(server::returns::kApplyBusiness,
                                 {u"DataAction=1"_s, u"ResultDataset=1"_s, u"PartID="_s + receivedPart,
                                  u"ApplyID="_s + returnId, u"ProblemDes=包装破损"_s, u"RtnNum=1"_s},
                                 dealer);
    ASSERT_TRUE(ok(ret)) << message(ret).toStdString();
    EXPECT_EQ(cell(ServerFixture::dataset(ret, 0), 0, u"Msg"), server::returns::text::accepted);
    EXPECT_EQ(srv.count(u"ORTA"_s, u"DatarowID = ? AND CorpGUID = ? AND PartID = ? AND Num = 1"_s,
                        {returnId, kDealer.corp, receivedPart}),
              1);
    // Both pieces are claimed now: a third is refused.
    const rpc::Record more = call(server::returns::kApplyBusiness,
                                  {u"DataAction=1"_s, u"ResultDataset=1"_s, u"PartID="_s + receivedPart,
                                   u"ApplyID=5A1E0000-0000-4000-8000-000000000502"_s, u"ProblemDes=x"_s,
                                   u"RtnNum=1"_s},
                                  dealer);
    EXPECT_EQ(cell(ServerFixture::dataset(more, 0), 0, u"Msg"), server::returns::text::badQuantity);
}

TEST_P(DealerDemoTest, TheDealersLedgerAddsUpToItsBalance)
{
    testsupport::CompanyBooks books{srv, kDealer.corp};
    EXPECT_EQ(books.balance(), Money::fromInteger(800));
    EXPECT_EQ(books.ledger(), books.balance());
    // The rows of the dealer's own documents: its recharge, its orders' deductions and payments, its withdrawals
    // and its refunded return, besides the opening.
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ? AND LnkDocID = ?"_s, {kDealer.corp, numbered("9A7E0000", 501)}), 1);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ? AND LnkDocID = ?"_s, {kDealer.corp, numbered("D0C70000", 504)}), 1);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ? AND LnkDocID = ?"_s, {kDealer.corp, numbered("D0C7A002", 505)}), 1);
    EXPECT_EQ(srv.count(u"BCPL12"_s, u"CorpGUID = ?"_s, {kDealer.corp}),
              srv.count(u"BCPL12"_s, u"CorpGUID = ?"_s, {server::demo::kWorkshop}));
    EXPECT_EQ(srv.count(u"BCPL13"_s, u"CorpID = ?"_s, {kDealer.corp}), 3);
}

TEST_P(DealerDemoTest, TheDealersNextNumbersContinueItsOwnSeries)
{
    // Today's demo enquiries of the dealer are numbered 0017 (its first), 0501 and 0502.
    const QString today = u"XJ"_s + QDate::currentDate().toString(u"yyMMdd"_s);
    EXPECT_EQ(srv.count(u"OIDD"_s, u"CorpGUID = ? AND DocNum IN (?, ?, ?)"_s,
                        {kDealer.corp, QString(today + u"0017"_s), QString(today + u"0501"_s),
                         QString(today + u"0502"_s)}),
              3);
    // As a call numbers a new document: inside its write transaction.
    server::WriteTransaction numbering(srv.db());
    EXPECT_EQ(server::enquiry::nextDocNum(srv.db(), kDealer.corp), today + u"0503"_s);

    // Its withdrawals are TX000001 to TX000006, as the workshop's are in its own series.
    const QString id = u"7A000000-0000-4000-8000-000000000001"_s;
    srv.exec(u"INSERT INTO BCPL14 (DocEntry, CorpID, State, ApplyMoney) VALUES (?, ?, 1, 10)"_s, {id, kDealer.corp});
    server::assignCompanyCode(srv.db(), u"BCPL14"_s, kDealer.corp, id, u"TX"_s);
    numbering.commit();
    EXPECT_EQ(srv.scalar(u"SELECT DocNum FROM BCPL14 WHERE DocEntry = ?"_s, {id}).toString(), u"TX000007"_s);
    EXPECT_EQ(srv.count(u"BCPL14"_s, u"DocNum = 'TX000007'"_s), 1);
}

ORVANE_ON_BOTH_DATABASES(DealerDemoTest);
