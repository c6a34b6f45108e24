// The demo companies' organisation and enquiry counters: every login user of a demo company stands for a staff
// member of a department of that company (so a new login user picks a staff member at once, and the wizard finds
// its contact person), and every demo enquiry's line counter is at least its highest line number, so a part added
// to a demo draft takes a number no line of it has. Seeding again changes none of it.

#include "platform/core/RpcValue.h"
#include "server/areas/DemoIds.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

struct DemoPerson {
    const QString& user;
    const QString& corp;
    const char16_t* name;
};

TEST(DemoOrganisation, EveryDemoUserStandsForAStaffMemberOfADepartmentOfItsCompany)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    const DemoPerson people[] = {
        {server::demo::kWorkshopKeepr, server::demo::kWorkshop, u"陈志明"},
        {server::demo::kLihua, server::demo::kWorkshop, u"李华"},
        {server::demo::kDealerKeepr, server::demo::kDealer, u"周澄"},
        {server::demo::kServiceUser, server::demo::kPlatform, u"林晓"},
        {server::demo::kAfterSalesApprover, server::demo::kPlatform, u"王敏"},
        {server::demo::kAfterSalesReceiver, server::demo::kPlatform, u"刘强"},
    };
    for (const DemoPerson& p : people) {
        SCOPED_TRACE(QString::fromUtf16(p.name).toStdString());
        const QString staff = srv.scalar(u"SELECT StaffID FROM UserDetails WHERE UserGUID = ? AND CorpGUID = ?"_s,
                                         {p.user, p.corp})
                                  .toString();
        ASSERT_FALSE(staff.isEmpty());
        EXPECT_EQ(srv.scalar(u"SELECT Name FROM BCFL WHERE DocEntry = ? AND CorpID = ?"_s, {staff, p.corp}).toString(),
                  QString::fromUtf16(p.name));
        EXPECT_EQ(srv.scalar(u"SELECT UserName FROM Users WHERE UserGUID = ?"_s, {p.user}).toString(),
                  QString::fromUtf16(p.name));
        const QString department =
            srv.scalar(u"SELECT DepID FROM BCFL WHERE DocEntry = ?"_s, {staff}).toString();
        EXPECT_EQ(srv.count(u"BCRL"_s, u"DocEntry = ? AND CorpID = ?"_s, {department, p.corp}), 1);
        EXPECT_TRUE(srv.scalar(u"SELECT DocNum FROM BCFL WHERE DocEntry = ?"_s, {staff}).toString().startsWith(u"YG"));
    }
    // Numbered as the forms number them, one number each.
    EXPECT_EQ(srv.count(u"BCRL"_s, u"CorpID = ? AND DocNum LIKE 'BM%'"_s, {server::demo::kWorkshop}), 2);
    EXPECT_EQ(srv.count(u"BCFL"_s, u"CorpID = ? AND DocNum LIKE 'YG%'"_s, {server::demo::kWorkshop}), 2);
    QSqlQuery users = server::exec(srv.db(), u"SELECT DocNum FROM UserDetails WHERE CorpGUID = ? ORDER BY DocNum"_s,
                                   {server::demo::kWorkshop});
    QStringList numbers;
    while (users.next())
        numbers << users.value(0).toString();
    EXPECT_EQ(numbers, (QStringList{u"0001"_s, u"0002"_s}));

    // Seeding again leaves every number and choice as it was, also a staff member a user was since given.
    srv.exec(u"UPDATE UserDetails SET StaffID = ? WHERE UserGUID = ?"_s,
             {srv.scalar(u"SELECT StaffID FROM UserDetails WHERE UserGUID = ?"_s, {server::demo::kWorkshopKeepr}),
              server::demo::kLihua});
    srv.server().seedDemo();
    EXPECT_EQ(srv.count(u"BCFL"_s, u"CorpID = ?"_s, {server::demo::kWorkshop}), 2);
    EXPECT_EQ(srv.scalar(u"SELECT StaffID FROM UserDetails WHERE UserGUID = ?"_s, {server::demo::kLihua}),
              srv.scalar(u"SELECT StaffID FROM UserDetails WHERE UserGUID = ?"_s, {server::demo::kWorkshopKeepr}));
}

// What the forms read over the wire: the wizard's contact person is the logged-in user's own staff member, the
// department tree has the company's departments, the login users show their staff names.
TEST(DemoOrganisation, TheFormsFindTheUsersStaffAndDepartments)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    const QString lihua = srv.loginDemoUser();
    ASSERT_FALSE(lihua.isEmpty());
    const rpc::Reply contact =
        srv.getData(u"GetCompanyStaffKH"_s, {u"DataAction=4"_s, u"SelKind=4"_s, u"ResultDataset=1"_s}, lihua);
    ASSERT_FALSE(contact.isError());
    const rpc::Table staff = ServerFixture::dataset(contact.result.record(), 0);
    EXPECT_EQ(testsupport::column(staff, u"Name"), (QStringList{u"李华"_s, u"陈志明"_s}));
    EXPECT_EQ(testsupport::cell(staff, 0, u"DepName"), u"配件采购部"_s);
    EXPECT_EQ(testsupport::cell(staff, 0, u"Mobile1"), u"13800138001"_s);

    const QString keepr = srv.login({server::demo::kWorkshop, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                                     testsupport::demo::kAdminPassword});
    ASSERT_FALSE(keepr.isEmpty());
    const rpc::Reply tree = srv.getData(u"GetCompanyDepartMent"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s}, keepr);
    ASSERT_FALSE(tree.isError());
    EXPECT_EQ(testsupport::column(ServerFixture::dataset(tree.result.record(), 0), u"Name"),
              (QStringList{u"综合管理部"_s, u"配件采购部"_s}));
    const rpc::Reply users = srv.getData(u"GetUserInfoKH"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s}, keepr);
    ASSERT_FALSE(users.isError());
    const rpc::Table listed = ServerFixture::dataset(users.result.record(), 0);
    EXPECT_EQ(testsupport::column(listed, u"StaffName"), (QStringList{u"陈志明"_s, u"李华"_s}));
    for (const QString& id : testsupport::column(listed, u"StaffID"))
        EXPECT_FALSE(id.isEmpty());
}

TEST(DemoOrganisation, EveryDemoEnquiryCountsPastItsHighestLine)
{
    ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    const QString below = u"SELECT COUNT(*) FROM OIDD d WHERE COALESCE(d.MaxSrlNo, 0) < (SELECT MAX(l.SerialNo) FROM "
                          u"OIPD l WHERE l.InquiryID = d.DocEntry)"_s;
    EXPECT_GT(srv.count(u"OIDD"_s), 10);
    EXPECT_EQ(srv.scalar(below).toInt(), 0);
    // No demo enquiry has two lines of one number.
    EXPECT_EQ(srv.scalar(u"SELECT COUNT(*) FROM (SELECT InquiryID, SerialNo FROM OIPD GROUP BY InquiryID, SerialNo "
                         u"HAVING COUNT(*) > 1) twice"_s)
                  .toInt(),
              0);
    // The draft with two lines counts two; a database seeded with the counters at 0 is mended by seeding again.
    const QString draft = u"E1A70000-0000-4000-8000-000000000001"_s;
    EXPECT_EQ(srv.scalar(u"SELECT MaxSrlNo FROM OIDD WHERE DocEntry = ?"_s, {draft}).toInt(), 2);
    srv.exec(u"UPDATE OIDD SET MaxSrlNo = 0"_s);
    srv.server().seedDemo();
    EXPECT_EQ(srv.scalar(below).toInt(), 0);
    EXPECT_EQ(srv.scalar(u"SELECT MaxSrlNo FROM OIDD WHERE DocEntry = ?"_s, {draft}).toInt(), 2);
}

}  // namespace
