// Rights changed by the administrator while a clerk is logged in, against the real server on both databases: a right
// granted counts at her next call, on the wire and in the client, which asks the server before it refuses a feature;
// a right withdrawn is refused at once.

#include "company/account/uCorpAccount.h"
#include "platform/core/RightIds.h"
#include "platform/core/Vocabulary.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "tests/support/ClientFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RightGrantedEndToEnd : public ::testing::TestWithParam<testsupport::Database> {
protected:
    // The administrator's save of the clerk's rights, as the rights administration sends it.
    void setRights(const QString& adminKey, const QString& user, const QStringList& ids)
    {
        QStringList lines{u"DataAction=2"_s, u"ResultDataset=0"_s, u"LinkerID="_s + user};
        for (qsizetype i = 0; i < ids.size(); ++i)
            lines << u"RightID%1="_s.arg(i + 1) + ids[i];
        lines << u"Count=%1"_s.arg(ids.size());
        const rpc::Reply r = clerk.srv.getData(u"GetRightKH"_s, lines, adminKey);
        ASSERT_TRUE(r.result.isRecord());
        ASSERT_TRUE(r.result.record().boolean(u"Result")) << r.result.record().text(u"Message").toStdString();
    }
    // The clerk's call of the account's balances on the wire: empty when answered, else the refusal.
    QString balancesCall()
    {
        const rpc::Reply r =
            clerk.srv.getData(u"GetAcountForCust"_s, {u"DataAction=1"_s, u"ResultDataset=1"_s}, clerk.remote->SessionKey());
        if (!r.result.isRecord())
            return u"no answer"_s;
        return r.result.record().boolean(u"Result") ? QString() : r.result.record().text(u"Message");
    }

    testsupport::LoggedInClient clerk;
};

ORVANE_ON_BOTH_DATABASES(RightGrantedEndToEnd);

TEST_P(RightGrantedEndToEnd, AGrantedRightWorksAtTheNextCallAndAWithdrawnOneStopsAtOnce)
{
    clerk.srv.options().database = GetParam();
    ASSERT_TRUE(clerk.startLoggedOut());
    const testsupport::ServerFixture::Account account =
        clerk.srv.addAccount(testsupport::demo::kCorp, u"zhangmin"_s, u"Zhang-2026"_s, {rights::purchase});
    ASSERT_TRUE(clerk.remote->UserLoginOperate(testsupport::demo::kCorp, account.userAccount, account.password));
    ASSERT_TRUE(clerk.database().GetCurrentUserRights());
    const QString admin = clerk.srv.login({testsupport::demo::kCorpGuid, testsupport::demo::kCorp, {},
                                           testsupport::demo::kAdmin, testsupport::demo::kAdminPassword});
    ASSERT_FALSE(admin.isEmpty());

    // Without the right: refused on the wire, and by the client before it asks for the account.
    EXPECT_EQ(balancesCall(), domain::refusals::noRight);
    clerk.ui.clear();
    EXPECT_FALSE(RightsGate(clerk.context).require(rights::accountBook));
    EXPECT_EQ(clerk.ui.texts(), QStringList{domain::refusals::featureDenied});

    // The administrator grants "企业账目": her next call is answered, and "我的账目" opens with the balance.
    setRights(admin, account.userGuid, {rights::purchase, rights::accountBook});
    EXPECT_EQ(balancesCall(), QString());
    clerk.ui.clear();
    EXPECT_TRUE(RightsGate(clerk.context).require(rights::accountBook));
    EXPECT_TRUE(clerk.ui.texts().isEmpty()) << clerk.ui.texts().join(u'|').toStdString();
    {
        TFrmCorpAccount f(clerk.context);
        f.show();
        EXPECT_EQ(f.lblBalance->text(), u"账目余额：￥500"_s);
        EXPECT_TRUE(clerk.ui.texts().isEmpty()) << clerk.ui.texts().join(u'|').toStdString();
    }

    // Withdrawn again: her next call is refused at once, though her client still counts it among her rights.
    setRights(admin, account.userGuid, {rights::purchase});
    EXPECT_EQ(balancesCall(), domain::refusals::noRight);
    EXPECT_TRUE(clerk.remote->UserLogin()) << "the session itself goes on";
}

} // namespace
