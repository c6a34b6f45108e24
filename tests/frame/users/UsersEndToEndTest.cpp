// The login-user and rights forms against the real platform server on a loopback port, with its demo company:
// a user added, edited and deleted through the forms and checked in the stored rows; a rights change the server
// then enforces for the user; the own password change the server refuses with a wrong old password; and what one
// company's administrator can do to another company's users (nothing).

#include "forms/FormRegistry.h"
#include "forms/contracts/Staff.h"
#include "frame/ListFormHost.h"
#include "frame/UserFormValidator.h"
#include "frame/UserFormsCommon.h"
#include "frame/UserFormsRegistration.h"
#include "frame/uRightSet.h"
#include "frame/uUserDetail.h"
#include "frame/uUserInfoManage.h"
#include "frame/uUserManagement.h"
#include "platform/core/AccountRules.h"
#include "platform/core/MemTable.h"
#include "platform/core/Vocabulary.h"
#include "platform/widgets/Ribbon.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "server/Passwords.h"
#include "server/ReplyTables.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ServerFixture.h"
#include "server/areas/DemoIds.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace userforms;

namespace {

const QString kCorp1 = u"3100000001"_s;
const QString kCorp2 = u"3100000002"_s;
const QString& kCorp1Guid = server::demo::kWorkshop;
const QString& kLihuaGuid = server::demo::kLihua;
const QString& kKeepr1Guid = server::demo::kWorkshopKeepr;

// Every message the process logs while a test runs.
QMutex g_logLock;
QStringList g_log;
void collectLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&g_logLock);
    g_log << text;
}

class UsersEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        srv.options().demo = true;
        srv.options().quiet = false;  // the server logs every call, as in production
        srv.options().registerAreas = [](server::Registry& r) {
            // A business behind the user-management right, guarded by the dispatcher itself.
            r.addBusiness(u"GuardedProbe"_s, server::Registry::AnyAction,
                          [](server::CallContext&) { return server::okReply(); }, rights::userManage);
        };
        ASSERT_TRUE(srv.start());
        context.setServices(ui);
        context.setForms(registry);
        remote::RemoteSettings settings;
        settings.host = srv.host();
        settings.port = quint16(srv.port());
        remoteAccess = std::make_unique<TdmRemoteAccess>(
            context, std::make_unique<remote::HttpRpcTransport>(settings),
            std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
        context.setRemote(*remoteAccess);
    }
    void TearDown() override
    {
        ResetTerminateRequest();
    }

    void clientLogin(const QString& corp, const QString& user, const QString& password)
    {
        ASSERT_TRUE(remoteAccess->UserLoginOperate(corp, user, password)) << qPrintable(ui.lastText());
        ui.clear();
    }

    testsupport::ServerFixture::Account account(const QString& corp, const QString& user, const QString& password)
    {
        testsupport::ServerFixture::Account a;
        a.corpAccount = corp;
        a.userAccount = user;
        a.password = password;
        return a;
    }

    // GetData as a raw call with a session key; the reply record.
    rpc::Record getData(const QString& key, const QString& business, const QString& params)
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business}, {u"Params"_s, params}, {u"SessionKey"_s, key}});
        return r.isError() ? rpc::Record{{u"Result"_s, false}, {u"Error"_s, r.error->text}} : r.result.record();
    }
    bool accepted(const QString& key, const QString& business, const QString& params)
    {
        return getData(key, business, params).boolean(u"Result");
    }

    QString storedHash(const QString& userGuid)
    {
        return srv.scalar(u"SELECT PasswordHash FROM Users WHERE UserGUID = ?"_s, {userGuid}).toString();
    }

    testsupport::ServerFixture srv;
    testsupport::FakeUiServices ui;
    forms::FormRegistry registry;
    AppContext context;
    std::unique_ptr<TdmRemoteAccess> remoteAccess;
};

}  // namespace

TEST_F(UsersEndToEnd, AdministratorAddsEditsAndDeletesAUser)
{
    clientLogin(kCorp1, u"keepr"_s, u"Keepr2026"_s);
    registry.contracts.provide<contracts::StaffPicker>([](AppContext&, QWidget*, const contracts::StaffPicker::Input&) {
        return std::optional(contracts::StaffPicker::Result{QString(), u"王五"_s});
    });
    TFrmUserInfoManage list(context);
    list.refreshList();
    ASSERT_EQ(list.kbmtblManage->recordCount(), 2);  // keepr and lihua

    // Add.
    ui.dialogHandler = [&](QDialog* d) {
        auto* detail = qobject_cast<TFrmUserDetail*>(d);
        if (!detail)
            return ui::modal::Cancel;
        detail->edtName->setText(u"wang5"_s);
        detail->btndtStaffPropertiesButtonClick();
        detail->edtPassword->setText(u"abc123"_s);
        detail->edtPasswordC->setText(u"abc123"_s);
        detail->btnSaveClick();
        return detail->result();
    };
    list.actAdd->trigger();
    EXPECT_EQ(ui.texts(), QStringList{u"保存成功！"_s});
    ASSERT_EQ(list.kbmtblManage->recordCount(), 3);
    const QString id = srv.scalar(u"SELECT UserGUID FROM Users WHERE UserAccount = 'wang5'"_s).toString();
    ASSERT_EQ(id.size(), 36);
    EXPECT_EQ(srv.scalar(u"SELECT CorpGUID FROM Users WHERE UserGUID = ?"_s, {id}).toString(), kCorp1Guid);
    EXPECT_EQ(srv.scalar(u"SELECT UserShowName FROM Users WHERE UserGUID = ?"_s, {id}).toString(), u"王五"_s);
    EXPECT_FALSE(storedHash(id).contains(u"abc123"_s));
    EXPECT_TRUE(server::verifyPassword(u"abc123"_s, storedHash(id)));
    EXPECT_FALSE(srv.login(account(kCorp1, u"wang5"_s, u"abc123"_s)).isEmpty());

    // The same name again is refused by the name check, in any letter case.
    ui.clear();
    ui.dialogHandler = [&](QDialog* d) {
        auto* detail = qobject_cast<TFrmUserDetail*>(d);
        detail->edtName->setText(u"WANG5"_s);
        detail->btndtStaffPropertiesButtonClick();
        detail->edtPassword->setText(u"abc123"_s);
        detail->edtPasswordC->setText(u"abc123"_s);
        detail->btnSaveClick();
        return detail->result();
    };
    list.actAdd->trigger();
    EXPECT_EQ(ui.texts(), QStringList{u"名称不能重复，请重新输入！"_s});

    // Edit: another nickname, a remark of two lines, disabled.
    ui.clear();
    ASSERT_TRUE(list.kbmtblManage->locate(u"DocEntry", id));
    ui.dialogHandler = [&](QDialog* d) {
        auto* detail = qobject_cast<TFrmUserDetail*>(d);
        detail->edtShowName->setText(u"小王"_s);
        detail->mmoRemark->setPlainText(u"夜班\n周末"_s);
        detail->chkEnabled->setChecked(false);
        detail->btnSaveClick();
        return detail->result();
    };
    list.actEdit->trigger();
    EXPECT_EQ(ui.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(srv.scalar(u"SELECT UserShowName FROM Users WHERE UserGUID = ?"_s, {id}).toString(), u"小王"_s);
    EXPECT_EQ(srv.scalar(u"SELECT Enabled FROM Users WHERE UserGUID = ?"_s, {id}).toInt(), 0);
    // Stored as typed, with the line break of the text edit.
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM UserDetails WHERE UserGUID = ?"_s, {id}).toString(), u"夜班\n周末"_s);
    EXPECT_TRUE(srv.login(account(kCorp1, u"wang5"_s, u"abc123"_s)).isEmpty()) << "a disabled user cannot log in";
    ASSERT_TRUE(list.kbmtblManage->locate(u"DocEntry", id));
    EXPECT_FALSE(list.kbmtblManage->fieldByName(u"Enabled").asBoolean());

    // Delete.
    ui.clear();
    list.pmDeleteClick();
    EXPECT_EQ(ui.texts(), QStringList{u"是否确定删除该用户信息？"_s});
    EXPECT_EQ(srv.count(u"Users"_s, u"UserGUID = ?"_s, {id}), 0);
    EXPECT_EQ(srv.count(u"UserDetails"_s, u"UserGUID = ?"_s, {id}), 0);
    EXPECT_EQ(list.kbmtblManage->recordCount(), 2);

    // The administrator's own row stays.
    ui.clear();
    ASSERT_TRUE(list.kbmtblManage->locate(u"Name", u"keepr"_s));
    list.pmDeleteClick();
    EXPECT_EQ(ui.texts(), QStringList{u"不能删除管理员帐号！"_s});
    EXPECT_EQ(srv.count(u"Users"_s, u"UserGUID = ?"_s, {kKeepr1Guid}), 1);
}

TEST_F(UsersEndToEnd, AWithdrawnRightIsRefusedByTheServer)
{
    clientLogin(kCorp1, u"keepr"_s, u"Keepr2026"_s);
    const QString lihua = srv.login(account(kCorp1, u"lihua"_s, u"Lihua2026"_s));
    ASSERT_FALSE(lihua.isEmpty());
    const QString list = u"DataAction=3\r\nCorpGUID="_s + kCorp1Guid + u"\r\nResultDataset=1\r\n"_s;
    EXPECT_FALSE(accepted(lihua, kBusiness, list)) << "lihua does not manage users yet";

    TFrmRightSet rightsForm(context);
    ASSERT_EQ(rightsForm.kUserList->recordCount(), 1);  // lihua; the administrator is not offered
    // "用户名" is the nickname, "员工姓名" the staff member's name, not the login name.
    EXPECT_EQ(rightsForm.kUserList->fieldByName(u"showname").asString(), u"李华"_s);
    EXPECT_EQ(rightsForm.kUserList->fieldByName(u"StaffName").asString(), u"李华"_s);
    ASSERT_EQ(rightsForm.treeUser(), kLihuaGuid);
    QTreeWidgetItem* userManage = rightsForm.itemOf(rights::userManage, 1);
    ASSERT_NE(userManage, nullptr);
    EXPECT_NE(rightsForm.itemOf(rights::purchase, 1)->data(TFrmRightSet::colSelect, Qt::UserRole + 2).toInt(), 0);

    rightsForm.btnEdit->trigger();
    rightsForm.lstCurItemClicked(userManage, TFrmRightSet::colSelect);
    rightsForm.btnSave->trigger();
    EXPECT_EQ(ui.texts(), QStringList{u"权限保存成功！"_s});
    EXPECT_EQ(srv.count(u"UserRights"_s, u"UserGUID = ? AND RightID = ?"_s, {kLihuaGuid, rights::userManage}), 1);
    EXPECT_EQ(srv.count(u"UserRights"_s, u"UserGUID = ? AND RightID = ?"_s, {kLihuaGuid, rights::purchase}), 1)
        << "rights not touched stay";
    EXPECT_TRUE(accepted(lihua, kBusiness, list)) << "granted: lihua's running session may list users at once";
    EXPECT_TRUE(accepted(lihua, u"GuardedProbe"_s, QString())) << "and reach a business the dispatcher guards";

    // Withdrawn again: the running session loses it at once, a new session does not get it.
    ui.clear();
    rightsForm.btnEdit->trigger();
    rightsForm.lstCurItemClicked(rightsForm.itemOf(rights::userManage, 1), TFrmRightSet::colSelect);
    rightsForm.btnSave->trigger();
    EXPECT_EQ(srv.count(u"UserRights"_s, u"UserGUID = ? AND RightID = ?"_s, {kLihuaGuid, rights::userManage}), 0);
    EXPECT_FALSE(accepted(lihua, kBusiness, list));
    EXPECT_FALSE(accepted(lihua, u"GuardedProbe"_s, QString())) << "the running session loses the guarded business";
    const QString again = srv.login(account(kCorp1, u"lihua"_s, u"Lihua2026"_s));
    EXPECT_FALSE(accepted(again, kBusiness, list));
    EXPECT_FALSE(accepted(again, u"GuardedProbe"_s, QString()));
    // Rights outside the client's rights root, or unknown ids, are not stored.
    const QString keepr = srv.login(account(kCorp1, u"keepr"_s, u"Keepr2026"_s));
    EXPECT_TRUE(accepted(keepr, kRightsBusiness,
                         u"DataAction=2\r\nLinkerID="_s + kLihuaGuid + u"\r\nResultDataset=0\r\nRightID1=NOT-A-RIGHT\r\n"
                         u"RightID2="_s + rights::userManage + u"\r\nCount=2\r\n"_s));
    EXPECT_EQ(srv.count(u"UserRights"_s, u"UserGUID = ?"_s, {kLihuaGuid}), 1);
}

// A clerk who may manage rights gives others only the rights she holds herself, and never changes her own: what
// she ticks beyond that is refused with the right's name and nothing of the save is stored. The rights the other
// user holds already stay whoever saves them.
TEST_F(UsersEndToEnd, AClerkGrantsOnlyRightsSheHoldsAndNeverHerOwn)
{
    const testsupport::ServerFixture::Account clerk =
        srv.addAccount(kCorp1, u"zhangsan"_s, u"Zhangsan2026"_s, {rights::returnManage, rights::payment});
    clientLogin(kCorp1, u"zhangsan"_s, u"Zhangsan2026"_s);
    const auto rightsOf = [&](const QString& user) {
        QStringList held;
        for (const QString& id : rights::all())
            if (srv.count(u"UserRights"_s, u"UserGUID = ? AND RightID = ? AND Enabled = 1"_s, {user, id}) == 1)
                held << id;
        return held;
    };
    const QStringList lihuaBefore = rightsOf(kLihuaGuid);
    const QStringList clerkBefore = rightsOf(clerk.userGuid);
    ASSERT_FALSE(lihuaBefore.contains(rights::payment));
    ASSERT_FALSE(lihuaBefore.contains(rights::accountBook));

    TFrmRightSet rightsForm(context);
    ASSERT_EQ(rightsForm.kUserList->recordCount(), 2);  // lihua, then the clerk herself
    ASSERT_EQ(rightsForm.treeUser(), kLihuaGuid);
    const auto tickAndSave = [&](const QString& right) {
        ui.clear();
        rightsForm.btnEdit->trigger();
        rightsForm.lstCurItemClicked(rightsForm.itemOf(right, 1), TFrmRightSet::colSelect);
        rightsForm.btnSave->trigger();
        const QStringList shown = ui.texts();
        // The tree as stored now.
        rightsForm.btnCancelClick();
        return shown;
    };

    // A right she does not hold, for lihua: refused, lihua's rights as they were.
    EXPECT_EQ(tickAndSave(rights::accountBook), QStringList{u"不能授予自己没有的权限：企业账目"_s});
    EXPECT_EQ(rightsOf(kLihuaGuid), lihuaBefore);

    // One she holds: granted, and lihua keeps the rights the clerk does not hold.
    EXPECT_EQ(tickAndSave(rights::payment), QStringList{u"权限保存成功！"_s});
    QStringList expected = lihuaBefore;
    expected << rights::payment;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return rights::all().indexOf(a) < rights::all().indexOf(b);
    });
    EXPECT_EQ(rightsOf(kLihuaGuid), expected);

    // Her own rights, whatever she ticks: refused, not even a right she holds is withdrawn.
    rightsForm.grdUser->selectRow(1);
    ASSERT_EQ(rightsForm.treeUser(), clerk.userGuid);
    EXPECT_EQ(tickAndSave(rights::accountBook), QStringList{u"不能修改自己的权限！"_s});
    EXPECT_EQ(tickAndSave(rights::payment), QStringList{u"不能修改自己的权限！"_s});
    EXPECT_EQ(rightsOf(clerk.userGuid), clerkBefore);
}

// The rights administration of a user whose right to it is withdrawn while it is open tells the refusal, not a failed
// query; opened after the withdrawal it does not open at all.
TEST_F(UsersEndToEnd, TheRightsAdministrationToldItsRightWithdrawn)
{
    registerUserForms(registry);
    srv.exec(u"DELETE FROM UserRights WHERE UserGUID = ? AND RightID = ?"_s, {kLihuaGuid, rights::returnManage});
    srv.exec(u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
             {u"5C0E0000-0000-4000-8000-000000000001"_s, kCorp1Guid, kLihuaGuid, rights::returnManage});
    clientLogin(kCorp1, u"lihua"_s, u"Lihua2026"_s);
    const forms::ListFormDefinition* admin = registry.listForms.find(u"RightsAdmin"_s);
    ASSERT_NE(admin, nullptr);
    std::unique_ptr<QWidget> opened(admin->make(context));
    auto* rightsForm = qobject_cast<TFrmRightSet*>(opened.get());
    ASSERT_NE(rightsForm, nullptr);
    ASSERT_GT(rightsForm->kUserList->recordCount(), 0);
    ASSERT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastText());

    srv.exec(u"UPDATE UserRights SET Enabled = 0 WHERE UserGUID = ? AND RightID = ?"_s,
             {kLihuaGuid, rights::returnManage});
    EXPECT_FALSE(rightsForm->GetRightF(kLihuaGuid));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, domain::refusals::featureDenied);
    EXPECT_EQ(ui.messages.first().icon, ui::Icon::Warning);

    ui.clear();
    // Opened after the withdrawal the way the main window opens its lists: refused while it loads, nothing opens.
    QMdiArea area;
    ui::RibbonBar ribbon;
    TListFormHost host(context, registry, &area, &ribbon);
    EXPECT_EQ(host.showListForm(u"RightsAdmin"_s), nullptr) << "refused while it loads: nothing opens";
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(ribbon.tabCaptions().isEmpty()) << qPrintable(ribbon.tabCaptions().join(u' '));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, domain::refusals::featureDenied);
    EXPECT_TRUE(remoteAccess->UserLogin()) << "the session itself goes on";
}

TEST_F(UsersEndToEnd, ARemarkOfFullLengthWithALineBreakIsStored)
{
    clientLogin(kCorp1, u"keepr"_s, u"Keepr2026"_s);
    TFrmUserInfoManage list(context);
    list.refreshList();
    ASSERT_TRUE(list.kbmtblManage->locate(u"DocEntry", kLihuaGuid));
    // 500 characters as the remark field counts them, the line break one of them.
    const QString remark = QString(250, u'甲') + u'\n' + QString(249, u'乙');
    ui.dialogHandler = [&](QDialog* d) {
        auto* detail = qobject_cast<TFrmUserDetail*>(d);
        if (!detail)
            return ui::modal::Cancel;
        detail->mmoRemark->setPlainText(remark);
        EXPECT_EQ(detail->mmoRemark->toPlainText(), remark);
        detail->btnSaveClick();
        return detail->result();
    };
    list.actEdit->trigger();
    EXPECT_EQ(ui.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM UserDetails WHERE UserGUID = ?"_s, {kLihuaGuid}).toString(), remark);
    // Read back, the remark is the text that was typed.
    list.refreshList();
    ASSERT_TRUE(list.kbmtblManage->locate(u"DocEntry", kLihuaGuid));
    EXPECT_EQ(list.kbmtblManage->fieldByName(u"Remark").asString(), remark);
}

TEST_F(UsersEndToEnd, OwnPasswordChangeIsVerifiedByTheServerAndNeverLogged)
{
    clientLogin(kCorp1, u"lihua"_s, u"Lihua2026"_s);
    // The administrator resets lihua's password while her session still holds the old one.
    const QString keepr = srv.login(account(kCorp1, u"keepr"_s, u"Keepr2026"_s));
    ASSERT_TRUE(accepted(keepr, kBusiness, u"DataAction=6\r\nDocEntry="_s + kLihuaGuid + u"\r\nPassword=reset123\r\n"_s));
    const QString hashBefore = storedHash(kLihuaGuid);

    {
        QMutexLocker lock(&g_logLock);
        g_log.clear();
    }
    QStringList dialogs;
    ui.dialogHandler = [&dialogs](QDialog* d) {
        dialogs << d->objectName();
        return int(QDialog::Rejected);
    };
    const QtMessageHandler previous = qInstallMessageHandler(collectLog);
    TFrmUserManagement f(context);
    f.showOnly(forms::IUserManagementForm::Page::Password);
    f.show();
    f.edtold->setText(u"Lihua2026"_s);  // what this session logged in with, no longer the stored one
    f.edtnew->setText(u"lihua888"_s);
    f.edtconfirm->setText(u"lihua888"_s);
    f.btnChangePwClick();
    qInstallMessageHandler(previous);

    // The reset ended her session: she is asked to log in with the new password, and without that the change
    // fails.
    EXPECT_EQ(dialogs, QStringList{u"FrmSessionRelogin"_s});
    EXPECT_EQ(ui.texts(), QStringList{u"密码修改失败，请稍后重试或者联系青枫鹿：400-613-2870"_s});
    EXPECT_EQ(storedHash(kLihuaGuid), hashBefore);
    EXPECT_EQ(remoteAccess->UserPw(), u"Lihua2026"_s);
    EXPECT_FALSE(srv.login(account(kCorp1, u"lihua"_s, u"reset123"_s)).isEmpty());
    EXPECT_TRUE(srv.login(account(kCorp1, u"lihua"_s, u"lihua888"_s)).isEmpty());
    QMutexLocker lock(&g_logLock);
    EXPECT_FALSE(g_log.isEmpty()) << "the server logs its calls";
    for (const QString& line : std::as_const(g_log))
        for (const QString& secret : {u"Lihua2026"_s, u"lihua888"_s, u"reset123"_s})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

TEST_F(UsersEndToEnd, ADemoUserTypesTheDemoPasswordToChangeIt)
{
    // The personal settings take letters and digits alone: the demo password must be one a user can type there.
    clientLogin(kCorp1, testsupport::demo::kUser, testsupport::demo::kUserPassword);
    TFrmUserManagement f(context);
    f.showOnly(forms::IUserManagementForm::Page::Password);
    f.show();
    f.edtold->setFocus();
    QTest::keyClicks(f.edtold, testsupport::demo::kUserPassword);
    EXPECT_EQ(f.edtold->text(), testsupport::demo::kUserPassword);
    QTest::keyClicks(f.edtnew, u"lihua777"_s);
    QTest::keyClicks(f.edtconfirm, u"lihua777"_s);
    f.btnChangePwClick();
    EXPECT_EQ(ui.texts(), QStringList{u"密码修改成功！"_s});
    EXPECT_FALSE(srv.login(account(kCorp1, testsupport::demo::kUser, u"lihua777"_s)).isEmpty());
}

TEST(DemoAccounts, EveryDemoPasswordFollowsThePasswordRule)
{
    for (const QString& password : {testsupport::demo::kAdminPassword, testsupport::demo::kUserPassword,
                                    testsupport::demo::kCorp2AdminPassword}) {
        EXPECT_EQ(accounts::checkPassword(password), accounts::PasswordVerdict::Ok) << password.toStdString();
        EXPECT_TRUE(accounts::isAlphaNumeric(password)) << password.toStdString();
    }
}

TEST_F(UsersEndToEnd, OwnPasswordChangeWithTheRightOldPassword)
{
    clientLogin(kCorp1, u"lihua"_s, u"Lihua2026"_s);
    TFrmUserManagement f(context);
    f.edtold->setText(u"Lihua2026"_s);
    f.edtnew->setText(u"lihua888"_s);
    f.edtconfirm->setText(u"lihua888"_s);
    f.btnChangePwClick();
    EXPECT_EQ(ui.texts(), QStringList{u"密码修改成功！"_s});
    EXPECT_FALSE(srv.login(account(kCorp1, u"lihua"_s, u"lihua888"_s)).isEmpty());
    EXPECT_TRUE(srv.login(account(kCorp1, u"lihua"_s, u"Lihua2026"_s)).isEmpty());

    // Without the old password, or with a wrong one, the server refuses and keeps the stored one.
    const QString key = srv.login(account(kCorp1, u"lihua"_s, u"lihua888"_s));
    const QString hash = storedHash(kLihuaGuid);
    EXPECT_FALSE(accepted(key, kBusiness, u"DataAction=6\r\nDocEntry="_s + kLihuaGuid + u"\r\nPassword=abc999\r\n"_s));
    EXPECT_FALSE(accepted(key, kBusiness,
                          u"DataAction=6\r\nDocEntry="_s + kLihuaGuid + u"\r\nPassword=abc999\r\nOldPassword=wrong1\r\n"_s));
    EXPECT_EQ(storedHash(kLihuaGuid), hash);
}

TEST_F(UsersEndToEnd, ServerRefusesWhatNoUserMayDo)
{
    const QString keepr1 = srv.login(account(kCorp1, u"keepr"_s, u"Keepr2026"_s));
    const QString keepr2 = srv.login(account(kCorp2, u"keepr"_s, u"Chenghu2026"_s));
    const QString lihua = srv.login(account(kCorp1, u"lihua"_s, u"Lihua2026"_s));
    ASSERT_FALSE(keepr1.isEmpty());
    ASSERT_FALSE(keepr2.isEmpty());
    const QString lihuaHash = storedHash(kLihuaGuid);
    const QString newId = u"7E57AB1E-0000-4000-8000-000000000001"_s;

    struct Row {
        const char* name;
        const QString& key;
        QString business;
        QString params;
    };
    const Row refused[] = {
        {"OtherCompanyEdits", keepr2, kBusiness,
         u"DataAction=2\r\nDocEntry="_s + kLihuaGuid + u"\r\nName=lihua\r\nShowName=X\r\nStaffID=\r\nEnabled=0\r\nRemark=\r\n"_s},
        {"OtherCompanyDeletes", keepr2, kBusiness, u"DataAction=5\r\nDocEntry="_s + kLihuaGuid + u"\r\n"_s},
        {"OtherCompanyResets", keepr2, kBusiness, u"DataAction=6\r\nDocEntry="_s + kLihuaGuid + u"\r\nPassword=abc123\r\n"_s},
        {"OtherCompanyReadsRights", keepr2, kRightsBusiness, u"DataAction=1\r\nLinkerID="_s + kLihuaGuid + u"\r\nResultDataset=1\r\n"_s},
        {"OtherCompanySavesRights", keepr2, kRightsBusiness,
         u"DataAction=2\r\nLinkerID="_s + kLihuaGuid + u"\r\nResultDataset=0\r\nCount=0\r\n"_s},
        {"UserWithoutRightLists", lihua, kBusiness, u"DataAction=3\r\nResultDataset=1\r\n"_s},
        {"UserWithoutRightAdds", lihua, kBusiness,
         u"DataAction=1\r\nDocEntry="_s + newId + u"\r\nName=sneak1\r\nShowName=S\r\nStaffID=\r\nPassword=abc123\r\nEnabled=1\r\nRemark=\r\n"_s},
        {"UserWithoutRightReadsRights", lihua, kRightsBusiness, u"DataAction=3\r\nResultDataset=1\r\n"_s},
        {"SecondAdministrator", keepr1, kBusiness,
         u"DataAction=1\r\nDocEntry="_s + newId + u"\r\nName=KEEPR\r\nShowName=S\r\nStaffID=\r\nPassword=abc123\r\nEnabled=1\r\nRemark=\r\n"_s},
        {"WeakPassword", keepr1, kBusiness,
         u"DataAction=1\r\nDocEntry="_s + newId + u"\r\nName=weak1\r\nShowName=S\r\nStaffID=\r\nPassword=abcdef\r\nEnabled=1\r\nRemark=\r\n"_s},
        {"AdministratorRenamed", keepr1, kBusiness,
         u"DataAction=2\r\nDocEntry="_s + kKeepr1Guid + u"\r\nName=boss1\r\nShowName=X\r\nStaffID=\r\nEnabled=1\r\nRemark=\r\n"_s},
        {"AdministratorDisabled", keepr1, kBusiness,
         u"DataAction=2\r\nDocEntry="_s + kKeepr1Guid + u"\r\nName=keepr\r\nShowName=X\r\nStaffID=\r\nEnabled=0\r\nRemark=\r\n"_s},
        {"AdministratorDeleted", keepr1, kBusiness, u"DataAction=5\r\nDocEntry="_s + kKeepr1Guid + u"\r\n"_s},
        {"RenamedToAdministrator", keepr1, kBusiness,
         u"DataAction=2\r\nDocEntry="_s + kLihuaGuid + u"\r\nName=Keepr\r\nShowName=X\r\nStaffID=\r\nEnabled=1\r\nRemark=\r\n"_s},
    };
    for (const Row& r : refused)
        EXPECT_FALSE(accepted(r.key, r.business, r.params)) << r.name;
    EXPECT_EQ(storedHash(kLihuaGuid), lihuaHash);
    EXPECT_EQ(srv.count(u"Users"_s, u"UserGUID = ?"_s, {newId}), 0);
    EXPECT_EQ(srv.scalar(u"SELECT UserShowName FROM Users WHERE UserGUID = ?"_s, {kLihuaGuid}).toString(), u"李华"_s);
    EXPECT_EQ(srv.scalar(u"SELECT UserAccount FROM Users WHERE UserGUID = ?"_s, {kKeepr1Guid}).toString(), u"keepr"_s);

    // The other company's list holds only its own users, whatever company the request names.
    const rpc::Record other = getData(keepr2, kBusiness, u"DataAction=3\r\nCorpGUID="_s + kCorp1Guid + u"\r\nResultDataset=1\r\n"_s);
    ASSERT_TRUE(other.boolean(u"Result"));
    const rpc::Table rows = other.value(u"Dataset0").table();
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][rows.fieldIndex(u"Name")].text(), u"keepr"_s);
    EXPECT_NE(rows.rows[0][rows.fieldIndex(u"DocEntry")].text(), kKeepr1Guid);

    // A user manager who is not the administrator may not set the administrator's password.
    srv.exec(u"INSERT INTO UserRights (RowID, CorpGUID, UserGUID, RightID, Enabled) VALUES (?, ?, ?, ?, 1)"_s,
             {u"7E57AB1E-0000-4000-8000-0000000000AA"_s, kCorp1Guid, kLihuaGuid, rights::userManage});
    EXPECT_TRUE(accepted(lihua, kBusiness, u"DataAction=3\r\nResultDataset=1\r\n"_s));
    EXPECT_FALSE(accepted(lihua, kBusiness, u"DataAction=6\r\nDocEntry="_s + kKeepr1Guid + u"\r\nPassword=abc123\r\n"_s));
    EXPECT_FALSE(srv.login(account(kCorp1, u"keepr"_s, u"Keepr2026"_s)).isEmpty());
}
