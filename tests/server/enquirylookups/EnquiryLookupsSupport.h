/*
 * Sets up each lookup test against a demo server on the database chosen by the test parameter. It
 * logs in four sessions, seeds a vehicle owned by the second company, and supplies helpers that
 * build the demo GUIDs, read table cells and numbered datasets, and send GetData requests. Tests
 * reach the server through getData or update, which both go through call. There an empty session
 * key stands for the administrator's key. The keys and otherCorp are only filled by SetUp, so
 * every request assumes SetUp passed its assertions.
 */
#pragma once
// The demo server of the lookup tests with its logins: the workshop's administrator (every right), a clerk who
// may use the enquiry list without seeing prices, a buyer without the list's rights, and the other demo company.

#include "platform/core/RightIds.h"
#include "server/areas/EnquiryArea.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "server/areas/DemoIds.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace lookupstest {

using namespace Qt::StringLiterals;

// References bound to the server's own demo constants, so the tests and the seeded data use the
// same workshop and administrator ids.
inline const QString& kWorkshopGuid = server::demo::kWorkshop;
inline const QString& kKeeprGuid = server::demo::kWorkshopKeepr;
// Business name under which every enquiry-list action and the picture lookup are sent; DataAction
// selects the action.
inline const QString kEnquiryBusiness = u"GetInquiryDocumentsNew"_s;

inline QString demoEnquiry(int n)
{
    // The number is zero-padded to twelve decimal digits, e.g. n = 31 gives
    // "E1A70000-0000-4000-8000-000000000031".
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
inline QString demoLine(int n, int line)
{
    // The enquiry number takes eight digits and the line four, e.g. (31, 2) gives
    // "E1A70001-0000-4000-8000-000000310002", so a line id also carries its enquiry's number.
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// The submitted enquiry with pictures, a draft, and an enquiry with quotations.
inline const QString kSent = demoEnquiry(31);
inline const QString kSentLine1 = demoLine(31, 1);
inline const QString kSentLine2 = demoLine(31, 2);
inline const QString kDraft = demoEnquiry(1);
inline const QString kDraftLine1 = demoLine(1, 1);
inline const QString kDraftLine2 = demoLine(1, 2);
inline const QString kQuoted = demoEnquiry(2);
inline const QString kOtherEnquiry = demoEnquiry(17);
inline const QString kOtherLine = demoLine(17, 1);
// Vehicles of the register and their models.
inline const QString kVehicle1 = u"CD000000-0000-4000-8000-000000000001"_s;
inline const QString kVehicle2 = u"CD000000-0000-4000-8000-000000000002"_s;
inline const QString kModelTwinA = u"CA000000-0000-4000-8000-000000000201"_s;
inline const QString kCustomModel = u"CB000000-0000-4000-8000-000000000001"_s;
inline const QString kOtherVehicle = u"CD0000FF-0000-4000-8000-000000000001"_s;

// Looks the column up by name on every call; rows.at(row) requires the row to exist, so callers
// check the row count first.
inline QString cell(const rpc::Table& t, int row, QStringView field)
{
    return t.rows.at(row).at(t.fieldIndex(field)).toText();
}

inline rpc::Table dataset(const rpc::Record& r, int n)
{
    // Reply datasets are keyed "Dataset0", "Dataset1", …; a missing key yields an empty Table, so
    // a test can check rows.isEmpty() instead of failing on a null pointer.
    const rpc::Value* v = r.find(QString(u"Dataset"_s + QString::number(n)));
    return v ? v->table() : rpc::Table();
}

// Runs on SQLite and on PostgreSQL (ORVANE_ON_BOTH_DATABASES).
class LookupsFixture : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // The database kind and the demo flag must be set before start(), which creates the schema
        // and the demo rows.
        srv.options().database = GetParam();
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        keepr = {kWorkshopGuid, testsupport::demo::kCorp, kKeeprGuid, testsupport::demo::kAdmin,
                 testsupport::demo::kAdminPassword};
        key = srv.login(keepr);
        ASSERT_FALSE(key.isEmpty());
        // The clerk holds only priceManage and the buyer only purchase; the price-hiding and
        // refusal tests depend on exactly these right sets.
        clerkKey = srv.login(srv.addAccount(testsupport::demo::kCorp, u"wangli"_s, u"Pw-Wangli1"_s, {rights::priceManage}));
        buyerKey = srv.login(srv.addAccount(testsupport::demo::kCorp, u"zhaoyun"_s, u"Pw-Zhaoyun1"_s, {rights::purchase}));
        // A separate corp number gives a second company; its corpGuid is kept so the vehicle
        // insert below belongs to that company.
        const auto other = srv.addAccount(u"3100000077"_s, u"keepr"_s, u"Pw-Other77"_s, {}, u"另一家修理厂"_s);
        otherKey = srv.login(other);
        otherCorp = other.corpGuid;
        ASSERT_FALSE(clerkKey.isEmpty());
        ASSERT_FALSE(buyerKey.isEmpty());
        ASSERT_FALSE(otherKey.isEmpty());
        // A vehicle of the other company.
        srv.exec(u"INSERT INTO MCOI (DocEntry, DocNum, CDocNum, Name, PlateNum, AreaCode, Telephone, ExtsNum, Sex, "
                 u"Mobile1, CarTypeID, CarTpOrg, VIN, VINOrg, HasChk, CorpID) VALUES (?, 'CL000001', '', '别家的车', "
                 u"'京A00001', '', '', '', '', '', ?, 0, '', 0, 0, ?)"_s,
                 {kOtherVehicle, kModelTwinA, otherCorp});
    }

    rpc::Record call(const QString& business, const QStringList& lines, const QString& sessionKey)
    {
        // Params is one string of lines joined by CRLF with a trailing CRLF, e.g. {"A=1","B=2"}
        // becomes "A=1\r\nB=2\r\n".
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value:
        // a transport error is reported with its text and the record is still returned, so the
        // calling test continues.
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

public:
    rpc::Record getData(const QString& business, const QStringList& lines, const QString& sessionKey = {})
    {
        return call(business, lines, sessionKey);
    }
    // What UpdateTable sends: the lines and "ResultDataset=0".
    rpc::Record update(const QString& business, QStringList lines, const QString& sessionKey = {})
    {
        // lines is taken by value, so appending ResultDataset=0 leaves the caller's list
        // unchanged.
        lines << u"ResultDataset=0"_s;
        return call(business, lines, sessionKey);
    }

protected:
    testsupport::ServerFixture srv;
    testsupport::ServerFixture::Account keepr;
    // key is the administrator's session; call falls back to it whenever the sessionKey argument
    // is empty.
    QString key, clerkKey, buyerKey, otherKey, otherCorp;
};

}  // namespace lookupstest
