// The rights a business needs are declared where it is registered and checked before its handler runs: a user
// without any of them is answered with the refusal and nothing of the call is written; a user who holds one of
// them gets past the check. One case per kind of need (one right, either of several), over the demo data.

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ServerFixture.h"

#include <QMutex>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kRefusal = u"您没有此项操作的权限。"_s;

struct NeedCase {
    const char* name;
    QString business;
    QStringList lines;      // the parameter lines of a call that does write when the right is held
    QString table;          // what the call writes
    QString grantedRight;   // one right of the need: with it alone the call gets past the check
};

class RightsAtRegistration : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
    }

    QString firstEnquiry()
    {
        return srv.scalar(u"SELECT DocEntry FROM OIDD WHERE CorpGUID = ? ORDER BY DocEntry"_s,
                          {server::demo::kWorkshop})
            .toString();
    }

    rpc::Record call(const NeedCase& c, const QString& key)
    {
        const rpc::Reply r = srv.getData(c.business, c.lines, key);
        EXPECT_FALSE(r.isError()) << c.name;
        return r.result.record();
    }

    testsupport::ServerFixture srv;
};

TEST_P(RightsAtRegistration, RefusedBeforeTheHandlerAndNothingWritten)
{
    const QString enquiry = firstEnquiry();
    ASSERT_FALSE(enquiry.isEmpty());
    const NeedCase cases[] = {
        // One right: the user administration.
        {"add_user",
         u"GetUserInfoKH"_s,
         {u"DataAction=1"_s, u"DocEntry="_s + guid::newGuidString(), u"Name=zhangsan"_s, u"ShowName=张三"_s,
          u"Enabled=1"_s, u"Password=Zhangsan2026"_s},
         u"Users"_s,
         rights::userManage},
        // Either enquiry right: a lock on one of the company's enquiries.
        {"lock_enquiry",
         u"GetInquiryDocumentsNew"_s,
         {u"DataAction=19"_s, u"DocEntry="_s + enquiry, u"LockKind=1"_s},
         u"OIDDLock"_s,
         rights::enquiryPrices},
        // Either the payment or the purchasing right: a payment record.
        {"payment_record", u"GetPaymentOnline"_s, {u"DataAction=4"_s}, u"OPAY"_s, rights::purchase},
        // Either the delivery or the return right: a return application.
        {"apply_for_return", u"GetReturnGoodsApplyForCust"_s, {u"DataAction=1"_s}, u"ORTA"_s, rights::returnApply},
    };
    const testsupport::ServerFixture::Account nobody =
        srv.addAccount(u"3100000001"_s, u"zhaoyun"_s, u"Zhaoyun2026"_s, {rights::vehicles});
    const QString nobodyKey = srv.login(nobody);
    ASSERT_FALSE(nobodyKey.isEmpty());

    int n = 0;
    for (const NeedCase& c : cases) {
        const int before = srv.count(c.table);
        const rpc::Record refused = call(c, nobodyKey);
        EXPECT_FALSE(refused.boolean(u"Result")) << c.name;
        EXPECT_EQ(refused.text(u"Message"), kRefusal) << c.name;
        EXPECT_EQ(srv.count(c.table), before) << c.name;

        const testsupport::ServerFixture::Account holder = srv.addAccount(
            u"3100000001"_s, u"holder"_s + QString::number(++n), u"Holder2026"_s, {c.grantedRight});
        const rpc::Record passed = call(c, srv.login(holder));
        EXPECT_NE(passed.text(u"Message"), kRefusal) << c.name;
    }
}

// Reads that open from several lists: any one of their rights opens them, none refuses them.
TEST_P(RightsAtRegistration, EitherOfSeveralRightsOpensARead)
{
    struct ReadCase {
        const char* name;
        QString business;
        QStringList lines;
        QString grantedRight;
    };
    const ReadCase cases[] = {
        {"balance", u"GetPaymentOnline"_s, {u"DataAction=5"_s}, rights::payment},
        {"order_by_id", u"GetPaymentOnline"_s, {u"DataAction=31"_s, u"DocEntry="_s + guid::newGuidString()},
         rights::returnManage},
        {"delivery_note", u"GetDeliveryDocumentsNew"_s, {u"DataAction=2"_s, u"DlvCfmID="_s + guid::newGuidString()},
         rights::purchase},
        {"enquiry_count", u"GetInquiryDocumentsNew"_s, {u"DataAction=3"_s, u"DocKind=0"_s}, rights::priceManage},
        {"rights_of_a_user", u"GetRightKH"_s, {u"DataAction=3"_s}, rights::returnManage},
    };
    const testsupport::ServerFixture::Account nobody =
        srv.addAccount(u"3100000001"_s, u"zhaoyun"_s, u"Zhaoyun2026"_s, {rights::vehicles});
    const QString nobodyKey = srv.login(nobody);
    int n = 0;
    for (const ReadCase& c : cases) {
        const rpc::Record refused = srv.getData(c.business, c.lines, nobodyKey).result.record();
        EXPECT_FALSE(refused.boolean(u"Result")) << c.name;
        EXPECT_EQ(refused.text(u"Message"), kRefusal) << c.name;

        const testsupport::ServerFixture::Account holder = srv.addAccount(
            u"3100000001"_s, u"reader"_s + QString::number(++n), u"Reader2026"_s, {c.grantedRight});
        const rpc::Record passed = srv.getData(c.business, c.lines, srv.login(holder)).result.record();
        EXPECT_NE(passed.text(u"Message"), kRefusal) << c.name;
    }
}

// The rights a call checks are read once, with its session, and handed to the handler: the enquiry page's details,
// which open with either list right and show the quoted prices with the prices right, read the caller's rights in
// one statement per call. Each call reads them anew, so a right withdrawn between two calls of one session counts
// at the next call.
TEST_P(RightsAtRegistration, TheGatesReadServesTheHandlerAndAWithdrawnRightCountsAtTheNextCall)
{
    const QString quoted = srv.scalar(u"SELECT q.InquiryID FROM OIPQ q WHERE q.CorpGUID = ? AND q.Price IS NOT NULL "
                                      u"ORDER BY q.InquiryID"_s,
                                      {server::demo::kWorkshop})
                               .toString();
    ASSERT_FALSE(quoted.isEmpty());
    const testsupport::ServerFixture::Account clerk = srv.addAccount(
        u"3100000001"_s, u"clerk"_s, u"Clerk2026"_s, {rights::priceManage, rights::enquiryPrices});
    const QString key = srv.login(clerk);
    ASSERT_FALSE(key.isEmpty());
    const QStringList details{u"IqryDocEntry1="_s + quoted, u"DocEntryCount=1"_s, u"DataAction=5"_s,
                              u"ResultDataset=1"_s, u"IsCanLookPrice=1"_s};
    // The prices of the quotations the answer holds, and how many statements read the caller's rights.
    struct Answer {
        bool result = false;
        QString message;
        QList<rpc::Value> prices;
        int rightReads = 0;
    };
    const auto ask = [&] {
        QMutex mutex;
        Answer a;
        server::setStatementObserver([&](const QString& sql, const QVariantList&) {
            QMutexLocker lock(&mutex);
            if (sql.contains(u"UserRights"_s))
                ++a.rightReads;
        });
        const rpc::Record r = srv.getData(u"GetInquiryDocumentsNew"_s, details, key).result.record();
        server::setStatementObserver({});
        a.result = r.boolean(u"Result");
        a.message = r.text(u"Message");
        if (const rpc::Value* quotes = r.find(u"Dataset2"); quotes && quotes->isTable()) {
            const rpc::Table t = quotes->table();
            for (const auto& row : t.rows)
                a.prices << row.at(t.fieldIndex(u"Price"));
        }
        return a;
    };
    const auto withdraw = [&](const QString& right) {
        srv.exec(u"UPDATE UserRights SET Enabled = 0 WHERE UserGUID = ? AND RightID = ?"_s, {clerk.userGuid, right});
    };

    const Answer both = ask();
    ASSERT_TRUE(both.result) << both.message.toStdString();
    EXPECT_EQ(both.rightReads, 1);
    ASSERT_FALSE(both.prices.isEmpty());
    EXPECT_TRUE(std::any_of(both.prices.begin(), both.prices.end(), [](const rpc::Value& v) { return !v.isNull(); }));

    withdraw(rights::enquiryPrices);
    const Answer listOnly = ask();
    ASSERT_TRUE(listOnly.result) << listOnly.message.toStdString();
    EXPECT_EQ(listOnly.rightReads, 1);
    EXPECT_EQ(listOnly.prices.size(), both.prices.size());
    EXPECT_TRUE(std::all_of(listOnly.prices.begin(), listOnly.prices.end(), [](const rpc::Value& v) { return v.isNull(); }));

    withdraw(rights::priceManage);
    const Answer none = ask();
    EXPECT_FALSE(none.result);
    EXPECT_EQ(none.message, kRefusal);
}

ORVANE_ON_BOTH_DATABASES(RightsAtRegistration);

}  // namespace
