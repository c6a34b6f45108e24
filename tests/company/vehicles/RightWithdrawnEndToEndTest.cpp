// A right withdrawn on the server while the user is logged in: the next "车辆管理" is refused by the server for
// the missing right (told apart on the wire from a failed query), the user is shown the rights refusal instead of
// the query error, and the list does not open empty.

#include "company/CompanyRegistration.h"
#include "platform/core/Vocabulary.h"
#include "remote/BusinessCall.h"
#include "platform/core/ParamText.h"
#include "platform/core/RightIds.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The host a ribbon entry runs in, as far as the vehicles entry needs it.
class WithdrawnRightHost : public forms::EntryHost {
public:
    explicit WithdrawnRightHost(AppContext& context) : m_context(context) {}
    AppContext& context() const override { return m_context; }
    QWidget* dialogParent() override { return nullptr; }
    QWidget* showListForm(const QString&, bool*) override { return nullptr; }
    void OpenFunction(int) override {}
    void openContactsPanel() override {}
    void runEntry(const QString&) override {}

private:
    AppContext& m_context;
};

// The demo user logged in with the company's forms registered: the entry "车辆管理", or null when it failed.
const forms::EntryDefinition* vehiclesEntryOf(testsupport::LoggedInClient& client)
{
    if (!client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword)) {
        ADD_FAILURE() << qPrintable(client.ui.lastText());
        return nullptr;
    }
    registerCompanyForms(client.registry);
    const forms::EntryDefinition* vehicles = client.registry.entries.find(u"Vehicles"_s);
    EXPECT_TRUE(vehicles && vehicles->caption == u"车辆管理"_s);
    return vehicles;
}

TEST(RightWithdrawnEndToEnd, TheVehicleListIsRefusedWithTheRightsTextNotTheQueryError)
{
    testsupport::LoggedInClient client;
    const forms::EntryDefinition* vehicles = vehiclesEntryOf(client);
    ASSERT_NE(vehicles, nullptr);
    WithdrawnRightHost host(client.context);

    // While she holds the right the list opens with its rows.
    QStringList opened;
    client.ui.dialogHandler = [&](QDialog* d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    };
    vehicles->run(host);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << qPrintable(client.ui.lastText());

    // The administrator withdraws it on the server; her client still lists it among her rights.
    client.srv.exec(u"UPDATE UserRights SET Enabled = 0 WHERE UserGUID = ? AND RightID = ?"_s,
                    {testsupport::demo::kUserGuid, rights::vehicles});

    // On the wire: the refusal names the missing right, not a failed query or a session problem.
    const rpc::Reply wire = client.srv.getData(u"GetCarOwner"_s, {u"DataAction=3"_s, u"SechText="_s, u"ResultDataset=1"_s},
                                               client.remote->SessionKey());
    ASSERT_TRUE(wire.result.isRecord());
    EXPECT_FALSE(wire.result.record().boolean(u"Result"));
    EXPECT_EQ(wire.result.record().text(u"Message"), domain::refusals::noRight);

    opened.clear();
    client.ui.messages.clear();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        vehicles->run(host);
        EXPECT_TRUE(opened.isEmpty()) << "no empty list without column headings";
        ASSERT_EQ(client.ui.messages.size(), attempt);
        EXPECT_EQ(client.ui.messages.last().text,
                  u"对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。"_s);
        EXPECT_NE(client.ui.messages.last().text, remote::queryErrorText());
        EXPECT_EQ(client.ui.messages.last().icon, ui::Icon::Warning);
    }
    EXPECT_TRUE(client.remote->UserLogin()) << "the session itself goes on";
}

// Only the list's own call decides whether it opens: another call refused for a right while the list's first load
// waits (here a rights-administration query that a timer makes) is told by its own caller, and the list opens.
TEST(RightWithdrawnEndToEnd, AnotherCallRefusedDuringTheFirstLoadLeavesTheListToOpen)
{
    testsupport::LoggedInClient client;
    const forms::EntryDefinition* vehicles = vehiclesEntryOf(client);
    ASSERT_NE(vehicles, nullptr);
    WithdrawnRightHost host(client.context);
    client.srv.exec(u"DELETE FROM UserRights WHERE UserGUID = ? AND RightID = ?"_s,
                    {testsupport::demo::kUserGuid, rights::returnManage});

    QStringList opened;
    client.ui.dialogHandler = [&](QDialog* d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    };
    // The list's answer is held back long enough for the timer's call to be made and refused meanwhile.
    client.srv.faults().enable(true);
    client.srv.faults().clearCalls();
    client.srv.faults().setDelayMs(300);
    QWidget other;
    QTimer::singleShot(0, &other, [&] {
        remote::callForForm(&other, client.context, u"GetRightKH"_s, ParamText::query(3, u"Status"_s, u"1"_s));
    });
    vehicles->run(host);

    // Both went out while the list waited; on a busy machine the timer's call may reach the server first (its
    // refusal then comes back the sooner).
    QStringList businesses;
    for (const server::ReceivedCall& call : client.srv.faults().calls())
        if (call.method == u"GetData")
            businesses << call.params.text(u"BusinessName");
    businesses.sort();
    EXPECT_EQ(businesses, (QStringList{u"GetCarOwner"_s, u"GetRightKH"_s})) << "the refused call came during the load";
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages.first().text, domain::refusals::featureDenied) << "told by the call that was refused";
    EXPECT_EQ(opened, QStringList{u"FrmCarOwnerManage"_s}) << "the list itself was answered and opens";
}

// The refusal is read from the answer, whichever form made the call: any other refusal keeps the caller's notice.
TEST(RightWithdrawnEndToEnd, OnlyTheRightsRefusalReplacesTheCallersNotice)
{
    struct Case {
        const char* name;
        QString message;
        QString shown;
    };
    const Case cases[] = {
        {"missing_right", domain::refusals::noRight, domain::refusals::featureDenied},
        {"other_refusal", u"名称不能重复，请重新输入！"_s, remote::queryErrorText()},
        {"no_message", QString(), remote::queryErrorText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rpc::Record refused;
        refused.set(u"Result"_s, false);
        if (!c.message.isEmpty())
            refused.set(u"Message"_s, c.message);
        const remote::BusinessReply reply = remote::answered(false, rpc::Value(refused));
        EXPECT_EQ(reply.refusedForRight(), c.message == domain::refusals::noRight);
        EXPECT_EQ(remote::failureText(reply), c.shown);
    }
}

}  // namespace
