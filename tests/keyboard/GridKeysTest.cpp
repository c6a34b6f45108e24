// The lists of records by keyboard, with rows in them, against the server's demo workshop: Tab leaves a grid for
// the commands beside it (the arrows move within it), and Enter on a row does what a double click on it does.

#include "company/CompanyOwnForms.h"
#include "company/account/uApplyRefund.h"
#include "company/account/uCorpAccount.h"
#include "company/accounts/uCompanyBankDetail.h"
#include "company/accounts/uCompanyBankManage.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "company/staff/uCompanyDepartment.h"
#include "company/staff/uCompanyStaff.h"
#include "company/staff/uCompanyStaffSel.h"
#include "company/vehicles/VehicleFormsRegistration.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "company/vehicles/uCarOwnerManage.h"
#include "frame/uUserDetail.h"
#include "frame/uUserInfoManage.h"
#include "platform/core/MemTable.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <map>

using namespace Qt::StringLiterals;
using testsupport::controlName;
using testsupport::pressOnFocus;

namespace {

class GridsByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerCompanyOwnForms(client.registry);
        registerVehicleForms(client.registry);
        client.ui.dialogHandler = [this](QDialog* d) {
            const auto it = handlers.find(d->objectName());
            return it == handlers.end() ? 2 : it->second(d);
        };
    }

    // The Tab stops from the grid on, until the round comes back to it. Fails when Tab stays in the grid or never
    // comes back to it.
    static ::testing::AssertionResult tabLeaves(QTableView* grid, const QStringList& reached)
    {
        const testsupport::TabWalk walk = testsupport::walkTab(grid->window(), grid);
        const QStringList names = testsupport::controlNames(walk.visited);
        if (walk.stuckIn)
            return ::testing::AssertionFailure()
                   << "Tab stays in " << controlName(walk.stuckIn).toStdString() << " after "
                   << names.join(u" → "_s).toStdString();
        if (walk.loopsAt)
            return ::testing::AssertionFailure() << "Tab never comes back to the grid: " << names.join(u" → "_s).toStdString();
        for (const QString& name : reached)
            if (!names.contains(name))
                return ::testing::AssertionFailure()
                       << name.toStdString() << " is not reached: " << names.join(u" → "_s).toStdString();
        return ::testing::AssertionSuccess() << names.join(u" → "_s).toStdString();
    }

    // The grid focused on row `row` by the keys: Down from its first row.
    static void focusRow(QTableView* grid, int row)
    {
        grid->setFocus(Qt::TabFocusReason);
        int shown = 0;
        while (grid->isColumnHidden(shown))
            ++shown;
        grid->setCurrentIndex(grid->model()->index(0, shown));
        for (int i = 0; i < row; ++i)
            pressOnFocus(Qt::Key_Down);
        ASSERT_EQ(grid->currentIndex().row(), row);
        ASSERT_EQ(QApplication::focusWidget(), grid);
    }

    testsupport::LoggedInClient client;
    std::map<QString, std::function<int(QDialog*)>> handlers;
};

}  // namespace

// 用户信息管理: Tab goes from the list on to the form's other controls and back; Enter on a user opens that user.
TEST_F(GridsByKeys, UserListLetsTabGoAndEnterOpensTheUser)
{
    TFrmUserInfoManage users(client.context);
    users.resize(900, 500);
    users.refreshList();
    ASSERT_GE(users.kbmtblManage->recordCount(), 2);
    ASSERT_TRUE(testsupport::showActive(&users));
    EXPECT_TRUE(tabLeaves(users.grdManage, {u"新增用户"_s, u"修改用户"_s, u"关闭"_s}));
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&users));

    QString opened, openedStaff;
    handlers[u"FrmUserDetail"_s] = [&](QDialog* d) {
        auto* detail = static_cast<TFrmUserDetail*>(d);
        opened = detail->edtName->text();
        openedStaff = detail->btndtStaff->text();
        return 2;
    };
    focusRow(users.grdManage, 1);
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.ui.dialogsRun, QList<QString>{u"FrmUserDetail"_s});
    EXPECT_EQ(opened, users.kbmtblManage->value(1, u"Name").toString());
    EXPECT_EQ(openedStaff, users.kbmtblManage->value(1, u"StaffName").toString());
}

// A new login user is given to a staff member by keys alone: Enter in the name opens the staff picker, Tab leaves
// its list for 选定员工 and 取消, Enter on a staff member picks that one, and the user saved stands for them.
TEST_F(GridsByKeys, ANewLoginUserPicksAStaffMemberByKeys)
{
    QString tabRound, picked;
    handlers[u"FrmCompanyStaffSel"_s] = [&](QDialog* d) {
        auto* picker = static_cast<TFrmCompanyStaffSel*>(d);
        EXPECT_TRUE(testsupport::showActive(picker));
        EXPECT_GE(picker->kbmtblDataSel->recordCount(), 2);
        const ::testing::AssertionResult leaves = tabLeaves(picker->grdDataSel, {u"btnSelect"_s, u"btnCancel"_s});
        EXPECT_TRUE(leaves);
        tabRound = QString::fromStdString(leaves.message());
        focusRow(picker->grdDataSel, 1);
        EXPECT_TRUE(testsupport::saveScreenshot(picker, u"keys-staff-picker"_s));
        picked = picker->kbmtblDataSel->value(1, u"Name").toString();
        pressOnFocus(Qt::Key_Return);
        EXPECT_FALSE(picker->isVisible()) << "Enter on the staff member closes the picker";
        return picker->result();
    };
    TFrmUserDetail user(client.context);
    user.TableAction = taAppend;
    ASSERT_TRUE(testsupport::showActive(&user));
    user.edtName->setFocus();
    QTest::keyClicks(user.edtName, u"zhoumin"_s);
    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(client.ui.dialogsRun, QList<QString>{u"FrmCompanyStaffSel"_s});
    ASSERT_FALSE(picked.isEmpty()) << tabRound.toStdString();
    EXPECT_EQ(user.btndtStaff->text(), picked);

    // The window comes back to the front once the picker is gone, as the desktop brings it.
    ASSERT_TRUE(testsupport::showActive(&user));
    user.edtPassword->setFocus();
    QTest::keyClicks(user.edtPassword, u"abc123"_s);
    user.edtPasswordC->setFocus();
    QTest::keyClicks(user.edtPasswordC, u"abc123"_s);
    ASSERT_TRUE(testsupport::tabTo(user.btnSave))
        << testsupport::controlNames(testsupport::walkTab(&user, user.edtPasswordC).visited).join(u" → "_s).toStdString();
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.srv.scalar(u"SELECT s.Name FROM UserDetails d JOIN Users u ON u.UserGUID = d.UserGUID "
                                u"JOIN BCFL s ON s.DocEntry = d.StaffID WHERE u.UserAccount = 'zhoumin'"_s)
                  .toString(),
              picked)
        << client.ui.texts().join(u" | "_s).toStdString();
}

// The account of a withdrawal chosen by keys: Enter in the bank field shows the accounts, Tab leaves their list for
// 确认, and Enter on an account takes that account into the application.
TEST_F(GridsByKeys, TheAccountOfAWithdrawalIsChosenByKeys)
{
    for (const auto& [row, bank, number] : {std::tuple{u"1"_s, u"中国工商银行"_s, u"6222020200112345678"_s},
                                            std::tuple{u"2"_s, u"招商银行"_s, u"755912345610801"_s}})
        client.srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName, "
                        u"Credate) VALUES (?, ?, ?, ?, '广州天河支行', ?, '广州明德汽车维修有限公司', "
                        u"'2026-01-01T09:00:00.000')"_s,
                        {QString(u"B0000000-0000-4000-8000-00000000000"_s + row), server::demo::kWorkshop, server::demo::kWorkshop,
                         bank, number});
    TFrmApplyRefund f(client.context);
    ASSERT_TRUE(f.prepare());
    f.resize(760, 520);
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtAcctBank->setFocus();
    pressOnFocus(Qt::Key_Return);
    ASSERT_TRUE(f.grdBank->isVisible());
    ASSERT_EQ(f.grdBank->model()->rowCount(), 2);
    EXPECT_TRUE(tabLeaves(f.grdBank, {u"btnConfirm"_s, u"btnBankCancel"_s}));

    focusRow(f.grdBank, 1);
    const QString bank = f.kbmtblBank->value(1, u"AcctBank").toString();
    const QString number = f.kbmtblBank->value(1, u"AcctNum").toString();
    ASSERT_FALSE(number.isEmpty());
    pressOnFocus(Qt::Key_Return);
    EXPECT_FALSE(f.grdBank->isVisible());
    EXPECT_EQ(f.edtAcctNum->text(), number);
    EXPECT_EQ(f.edtAcctBank->text(), bank);
}

// 车辆信息管理: Tab goes from the list on; Enter on a vehicle opens that vehicle.
TEST_F(GridsByKeys, VehicleListLetsTabGoAndEnterOpensTheVehicle)
{
    TFrmCarOwnerManage vehicles(client.context);
    vehicles.resize(1000, 520);
    vehicles.refreshList();
    ASSERT_GE(vehicles.kbmtblManage->recordCount(), 2);
    ASSERT_TRUE(testsupport::showActive(&vehicles));
    EXPECT_TRUE(tabLeaves(vehicles.grdManage, {u"edtSearch"_s, u"新增车辆"_s}));
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&vehicles));

    QString opened, title;
    handlers[u"FrmCarOwnerDetail"_s] = [&](QDialog* d) {
        auto* detail = static_cast<TFrmCarOwnerDetail*>(d);
        opened = detail->edtName->text();
        title = detail->windowTitle();
        return 2;
    };
    focusRow(vehicles.grdManage, 1);
    const QString expected = vehicles.kbmtblManage->value(1, u"Name").toString();
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.ui.dialogsRun, QList<QString>{u"FrmCarOwnerDetail"_s});
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(title, u"修改车辆信息"_s);
}

// 企业部门与员工: the arrows go from department to department in the tree and the focus stays there while the
// staff of each are loaded beside it; Enter opens the department the arrows reached, Tab goes on to its staff.
TEST_F(GridsByKeys, TheArrowsStayInTheDepartmentTreeWhileItsStaffLoad)
{
    TFrmCompanyDepartment form(client.context);
    form.resize(900, 520);
    ASSERT_TRUE(form.refreshList());
    ASSERT_GE(form.kbmtblDepart->recordCount(), 2);
    ASSERT_TRUE(testsupport::showActive(&form));
    const QAbstractItemModel* model = form.tvDepart->model();
    form.tvDepart->setFocus(Qt::TabFocusReason);
    form.tvDepart->setCurrentIndex(model->index(0, 0));
    ASSERT_EQ(QApplication::focusWidget(), form.tvDepart);

    EXPECT_EQ(pressOnFocus(Qt::Key_Down), form.tvDepart) << "the focus went to " << testsupport::focusName().toStdString();
    const QModelIndex reached = form.tvDepart->currentIndex();
    ASSERT_TRUE(reached.isValid());
    EXPECT_NE(reached, model->index(0, 0));
    const QString reachedName = reached.data().toString();

    QString opened;
    handlers[u"FrmCompanyDepartDetail"_s] = [&](QDialog* d) {
        opened = static_cast<TFrmCompanyDepartDetail*>(d)->edtName->text();
        return 2;
    };
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.ui.dialogsRun, QList<QString>{u"FrmCompanyDepartDetail"_s});
    EXPECT_EQ(opened, reachedName);
    ASSERT_TRUE(testsupport::showActive(&form));
    EXPECT_EQ(testsupport::focusName(), u"tvDepart"_s);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), form.grdStaff);
}

// 我的账目: one Tab per control, the dates included, so Tab and Shift+Tab go through the range, "查询", the ledger
// with its rows and "关闭" as they stand; the arrows move within a date from part to part.
TEST_F(GridsByKeys, TabGoesThroughTheDatesOfTheLedgerOnePressEach)
{
    TFrmCorpAccount f(client.context);
    f.resize(1000, 600);
    ASSERT_TRUE(testsupport::showActive(&f));
    const TFrmCorpAccount::LedgerPage& ledger = f.pages.first();
    ASSERT_TRUE(testsupport::waitFor([&] { return ledger.table->recordCount() >= 2; }));
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&f));

    ledger.dtpFrom->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), ledger.dtpTo);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), ledger.btnQuery);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), ledger.grid);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), f.btnClose);
    f.btnClose->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), ledger.grid);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), ledger.btnQuery);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), ledger.dtpTo);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), ledger.dtpFrom);

    // Within the date the arrows move the cursor to the part that Up changes: from the year on to the month.
    ledger.dtpFrom->setDate(QDate(2026, 3, 15));
    ledger.dtpFrom->setCurrentSection(QDateTimeEdit::YearSection);
    for (int i = 0; i < 8 && ledger.dtpFrom->currentSection() != QDateTimeEdit::MonthSection; ++i)
        pressOnFocus(Qt::Key_Right);
    ASSERT_EQ(ledger.dtpFrom->currentSection(), QDateTimeEdit::MonthSection);
    pressOnFocus(Qt::Key_Up);
    EXPECT_EQ(ledger.dtpFrom->date(), QDate(2026, 4, 15));
    EXPECT_EQ(QApplication::focusWidget(), ledger.dtpFrom);
}

// 用户信息管理: a user edited and saved by keys stays the current row once the list is loaded again, each time.
TEST_F(GridsByKeys, SavingAnEditedUserKeepsItsRowCurrent)
{
    TFrmUserInfoManage users(client.context);
    users.resize(900, 500);
    ASSERT_TRUE(users.refreshList());
    ASSERT_GE(users.kbmtblManage->recordCount(), 2);
    ASSERT_TRUE(testsupport::showActive(&users));
    int saves = 0;
    handlers[u"FrmUserDetail"_s] = [&](QDialog* d) {
        auto* detail = static_cast<TFrmUserDetail*>(d);
        EXPECT_TRUE(testsupport::showActive(detail));
        detail->edtShowName->setFocus(Qt::TabFocusReason);
        detail->edtShowName->selectAll();
        testsupport::typeText(u"采购%1"_s.arg(++saves));
        EXPECT_TRUE(testsupport::tabTo(detail->btnSave));
        pressOnFocus(Qt::Key_Return);
        return detail->result();
    };
    for (const int row : {1, 1}) {
        // Back in the list, as the desktop brings it to the front once the dialog is gone.
        ASSERT_TRUE(testsupport::showActive(&users));
        focusRow(users.grdManage, row);
        const QString id = users.kbmtblManage->value(row, u"DocEntry").toString();
        pressOnFocus(Qt::Key_Return);
        ASSERT_EQ(client.srv.scalar(u"SELECT UserShowName FROM Users WHERE UserGUID = ?"_s, {id}).toString(),
                  u"采购%1"_s.arg(saves))
            << client.ui.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(users.grdManage->currentIndex().row(), row);
        EXPECT_EQ(users.kbmtblManage->value(users.grdManage->currentIndex().row(), u"DocEntry").toString(), id);
        EXPECT_EQ(users.kbmtblManage->currentRow(), row);
    }
}

namespace {

// A record dialog whose read-only field picks a record through the button beside it.
struct PickFieldCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(AppContext&)> make;
    const char* field;
    const char* button;
    const char* picker;  // the dialog Enter on the button opens
};

void PrintTo(const PickFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickFieldsByKeys : public GridsByKeys, public ::testing::WithParamInterface<PickFieldCase> {};

}  // namespace

// The same in every record dialog: the read-only field is no Tab stop, the button after it is, and Enter (or
// Space) on the button opens the picker, as in 修改车辆信息.
TEST_P(PickFieldsByKeys, TheButtonBesideTheFieldIsATabStopThatOpensThePicker)
{
    const PickFieldCase& c = GetParam();
    std::unique_ptr<QDialog> d = c.make(client.context);
    d->resize(d->sizeHint().expandedTo(d->minimumSize()));
    if (auto* more = d->findChild<QCheckBox*>(u"chkMore"_s))
        more->setChecked(true);
    ASSERT_TRUE(testsupport::showActive(d.get()));
    const QStringList round = testsupport::controlNames(testsupport::walkTab(d.get()).visited);
    EXPECT_FALSE(round.contains(QLatin1String(c.field))) << round.join(u" → "_s).toStdString();
    ASSERT_TRUE(round.contains(QLatin1String(c.button))) << round.join(u" → "_s).toStdString();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(d.get()));

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        client.ui.dialogsRun.clear();
        auto* button = d->findChild<QWidget*>(QLatin1String(c.button));
        ASSERT_TRUE(testsupport::showActive(d.get()));
        ASSERT_TRUE(testsupport::tabTo(button));
        pressOnFocus(key);
        EXPECT_EQ(client.ui.dialogsRun, QList<QString>{QLatin1String(c.picker)});
    }
    d->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, PickFieldsByKeys,
    ::testing::Values(
        PickFieldCase{"Staff", [](AppContext& a) -> std::unique_ptr<QDialog> {
                          auto f = std::make_unique<TFrmCompanyStaff>(a);
                          f->prepareAppend();
                          return f;
                      }, "btndtdepart", "btnDepart", "FrmCompanyDepartSel"},
        PickFieldCase{"Department", [](AppContext& a) -> std::unique_ptr<QDialog> {
                          auto f = std::make_unique<TFrmCompanyDepartDetail>(a);
                          f->prepareAppend();
                          return f;
                      }, "btndtparent", "btnParent", "FrmCompanyDepartSel"},
        PickFieldCase{"Vehicle", [](AppContext& a) -> std::unique_ptr<QDialog> {
                          auto f = std::make_unique<TFrmCarOwnerDetail>(a);
                          f->TableAction = taAppend;
                          f->GetDetail();
                          return f;
                      }, "btndtCompny", "btnCompny", "FrmCarOwnerCompanySel"},
        PickFieldCase{"LoginUser", [](AppContext& a) -> std::unique_ptr<QDialog> {
                          auto f = std::make_unique<TFrmUserDetail>(a);
                          f->TableAction = taAppend;
                          return f;
                      }, "btndtStaff", "btnStaff", "FrmCompanyStaffSel"}),
    [](const ::testing::TestParamInfo<PickFieldCase>& info) { return std::string(info.param.name); });

// 企业员工信息 from 快速新增员工, by keys alone: the department is chosen through the button beside 所属部门 and the
// member is stored in it.
TEST_F(GridsByKeys, ANewStaffMemberGetsItsDepartmentByKeys)
{
    QString picked;
    handlers[u"FrmCompanyDepartSel"_s] = [&](QDialog* d) {
        EXPECT_TRUE(testsupport::showActive(d));
        auto* tree = d->findChild<QAbstractItemView*>();
        EXPECT_NE(tree, nullptr);
        if (!tree)
            return 2;
        tree->setFocus(Qt::TabFocusReason);
        tree->setCurrentIndex(tree->model()->index(0, 0));
        pressOnFocus(Qt::Key_Down);
        picked = tree->currentIndex().data().toString();
        pressOnFocus(Qt::Key_Return);
        EXPECT_FALSE(d->isVisible()) << "Enter on the department closes the picker";
        return d->result();
    };
    TFrmCompanyStaff f(client.context);
    ASSERT_TRUE(f.prepareAppend());
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtName->setFocus(Qt::TabFocusReason);
    testsupport::typeText(u"赵敏"_s);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), static_cast<QWidget*>(f.cbbSex));
    pressOnFocus(Qt::Key_Down);
    EXPECT_EQ(testsupport::controlName(pressOnFocus(Qt::Key_Tab)), u"btnDepart"_s);
    pressOnFocus(Qt::Key_Return);
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(f.btndtdepart->text(), picked);
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtMobile1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtMobile1, u"13800138000"_s);
    ASSERT_TRUE(testsupport::tabTo(f.btnSave));
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.srv.scalar(u"SELECT d.Name FROM BCFL s JOIN BCRL d ON d.DocEntry = s.DepID "
                                u"WHERE s.Name = '赵敏'"_s).toString(),
              picked)
        << client.ui.texts().join(u" | "_s).toStdString();
}

// The bank account opened from its list: its read-only 创建时间 is no Tab stop; the staff picker's buttons are
// reached from left to right.
TEST_F(GridsByKeys, ReadOnlyFieldsAreNoTabStopsAndThePickerButtonsGoLeftToRight)
{
    client.srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName, Credate) "
                    u"VALUES ('B0000000-0000-4000-8000-000000000001', ?, ?, '中国工商银行', '广州天河支行', "
                    u"'6222020200112345678', '广州明德汽车维修有限公司', '2026-01-01T09:00:00.000')"_s,
                    {server::demo::kWorkshop, server::demo::kWorkshop});
    TFrmCompanyBankManage banks(client.context);
    banks.resize(900, 500);
    ASSERT_TRUE(banks.refreshList());
    ASSERT_TRUE(testsupport::showActive(&banks));
    QStringList round;
    QString created;
    handlers[u"FrmCompanyBankDetail"_s] = [&](QDialog* d) {
        auto* detail = static_cast<TFrmCompanyBankDetail*>(d);
        created = detail->edtCredate->text();
        round = testsupport::controlNames(testsupport::walkTab(detail).visited);
        EXPECT_TRUE(testsupport::tabFollowsTheLayout(detail));
        return 2;
    };
    focusRow(banks.grdManage, 0);
    pressOnFocus(Qt::Key_Return);
    ASSERT_FALSE(created.isEmpty()) << "the account opened with its record";
    EXPECT_FALSE(round.contains(u"edtCredate"_s)) << round.join(u" → "_s).toStdString();
    EXPECT_TRUE(round.contains(u"btnSave"_s)) << round.join(u" → "_s).toStdString();

    TFrmCompanyStaffSel picker(client.context);
    picker.datasel();
    picker.resize(700, 460);
    ASSERT_TRUE(testsupport::showActive(&picker));
    const QStringList stops = testsupport::controlNames(testsupport::walkTab(&picker).visited);
    QStringList buttons;
    for (const QString& name : stops)
        if (name.startsWith(u"btn"_s) && name != u"btnSearch"_s)
            buttons << name;
    EXPECT_EQ(buttons, (QStringList{u"btnAdd"_s, u"btnEdit"_s, u"btnSelect"_s, u"btnCancel"_s}))
        << stops.join(u" → "_s).toStdString();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&picker));
}
