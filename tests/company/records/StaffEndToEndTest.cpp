// Departments and staff against the real server: a three-level tree built through the dialogs, the staff of a
// subtree, members added one after another, picked for a login user and for nothing else; the server refuses a
// department cycle and a taken name whatever the client checked; a save whose answer is lost stores once.

#include "CompanyFixture.h"

#include "company/staff/DepartmentTree.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "company/staff/uCompanyDepartSel.h"
#include "company/staff/uCompanyDepartment.h"
#include "company/staff/uCompanyStaff.h"
#include "company/staff/uCompanyStaffSel.h"
#include "forms/records/RecordDialogCore.h"
#include "frame/uUserDetail.h"
#include "frame/uUserInfoManage.h"
#include "platform/core/MemTable.h"
#include "platform/core/Vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using companytest::kDemoCorp;

namespace {

class StaffEndToEnd : public companytest::CompanyRecords {
protected:
    // The organisation is built here from nothing: the demo companies' departments and staff go first, with their
    // numbering, and the login users stand for nobody.
    void SetUp() override
    {
        companytest::CompanyRecords::SetUp();
        if (HasFatalFailure())
            return;
        client.srv.exec(u"UPDATE UserDetails SET StaffID = ''"_s);
        client.srv.exec(u"DELETE FROM BCFL"_s);
        client.srv.exec(u"DELETE FROM BCRL"_s);
        client.srv.exec(u"DELETE FROM Counters WHERE Name LIKE 'BCFL/%' OR Name LIKE 'BCRL/%'"_s);
    }

    // A department through its dialog, under the parent of that name (picked in the picker) or at the top.
    QString addDepartment(const QString& name, const QString& parentName = {})
    {
        onDialog<TFrmCompanyDepartSel>(u"FrmCompanyDepartSel"_s, [parentName](TFrmCompanyDepartSel* p) {
            EXPECT_TRUE(p->btnAdd->isHidden());
            const QModelIndexList found = p->tree->match(p->tree->index(0, 0), Qt::DisplayRole, parentName, 1,
                                                         Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return 2;
            p->tvDataSel->setCurrentIndex(found.first());
            p->btnSelect->click();
            return p->result();
        });
        TFrmCompanyDepartDetail f(client.context);
        f.TableAction = taAppend;
        EXPECT_TRUE(f.GetDetail());
        f.edtName->setText(name);
        if (!parentName.isEmpty())
            f.btndtparentClick();
        f.btnSave->click();
        EXPECT_EQ(f.result(), 1) << texts().toStdString();
        return f.pDocEntry;
    }

    // A staff member through the department form's "新增员工" for the focused department.
    void addStaffMembers(TFrmCompanyDepartment& form, const QStringList& names, QList<int> continueAnswers)
    {
        onDialog<TFrmCompanyStaff>(u"FrmCompanyStaff"_s, [&](TFrmCompanyStaff* f) {
            for (const QString& name : names) {
                f->edtName->setText(name);
                f->cbbSex->setCurrentIndex(0);
                f->edtMobile1->setText(u"13800138"_s + QString::number(100 + names.indexOf(name)));
                client.ui.answers = {continueAnswers.takeFirst()};
                f->btnSave->click();
                if (f->result() != 0)
                    return f->result();
            }
            f->btnCancel->click();
            return f->result();
        });
        form.btnAddStaffClick();
    }
};

}  // namespace

TEST_F(StaffEndToEnd, DepartmentTreeAndItsStaff)
{
    TFrmCompanyDepartment form(client.context);
    form.refreshList();
    // Without departments no staff can be added.
    form.btnAddStaffClick();
    EXPECT_EQ(client.ui.lastText(), u"请先输入部门信息"_s);

    const QString top = addDepartment(u"总经办"_s);
    const QString workshop = addDepartment(u"维修车间"_s, u"总经办"_s);
    const QString paint = addDepartment(u"钣喷组"_s, u"维修车间"_s);
    EXPECT_EQ(scalar(u"SELECT ParentID FROM BCRL WHERE DocEntry = ?"_s, {paint}), workshop);
    EXPECT_EQ(scalar(u"SELECT ParentID FROM BCRL WHERE DocEntry = ?"_s, {workshop}), top);
    EXPECT_EQ(scalar(u"SELECT DocNum || '|' || CorpID || '|' || Status FROM BCRL WHERE DocEntry = ?"_s, {top}),
              u"BM000001|"_s + kDemoCorp + u"|"_s + domain::codes::recNew);

    form.refreshList();
    ASSERT_TRUE(form.focusDepartment(top));
    EXPECT_EQ(form.CollectDepIDs(),
              (QStringList{u"DepID1="_s + top, u"DepID2="_s + workshop, u"DepID3="_s + paint}));
    ASSERT_TRUE(form.focusDepartment(paint));
    EXPECT_EQ(form.CollectDepIDs(), QStringList{u"DepID1="_s + paint});

    // Two members in the paint group, entered one after the other ("继续新增" Yes, then the dialog closed):
    // the dialog counts as saved, the list shows both.
    client.ui.clear();
    addStaffMembers(form, {u"李师傅"_s, u"赵师傅"_s}, {ui::Yes, ui::Yes});
    EXPECT_EQ(client.srv.count(u"BCFL"_s, u"DepID = ?"_s, {paint}), 2) << texts().toStdString();
    EXPECT_EQ(form.kbmtblStaff->recordCount(), 2);
    EXPECT_EQ(client.srv.count(u"BCFL"_s, u"DocNum LIKE 'YG%' AND CorpID = ?"_s, {kDemoCorp}), 2);
    // One in the workshop itself.
    ASSERT_TRUE(form.focusDepartment(workshop));
    addStaffMembers(form, {u"王主管"_s}, {ui::No});
    EXPECT_EQ(form.kbmtblStaff->recordCount(), 3);
    ASSERT_TRUE(form.focusDepartment(paint));
    EXPECT_EQ(form.kbmtblStaff->recordCount(), 2);
    form.resize(1000, 460);
    EXPECT_TRUE(testsupport::saveScreenshot(&form, u"company_departments"_s));

    // A department with departments below it is not deleted; the paint group goes with its staff.
    ASSERT_TRUE(form.focusDepartment(workshop));
    client.ui.clear();
    form.pmDeleteDepartClick();
    EXPECT_EQ(client.ui.lastText(), u"删除部门信息失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    EXPECT_EQ(client.srv.count(u"BCRL"_s), 3);
    ASSERT_TRUE(form.focusDepartment(paint));
    form.pmDeleteDepartClick();
    EXPECT_EQ(client.srv.count(u"BCRL"_s), 2);
    EXPECT_EQ(client.srv.count(u"BCFL"_s), 1);
    EXPECT_FALSE(form.focusDepartment(paint));

    // A staff member deleted from the list.
    ASSERT_TRUE(form.focusDepartment(workshop));
    ASSERT_EQ(form.kbmtblStaff->recordCount(), 1);
    form.pmDeleteStaffClick();
    EXPECT_EQ(form.kbmtblStaff->recordCount(), 0);
    EXPECT_EQ(client.srv.count(u"BCFL"_s), 0);
}

TEST_F(StaffEndToEnd, TheServerRefusesACycleAndATakenName)
{
    const QString top = addDepartment(u"销售部"_s);
    const QString child = addDepartment(u"配件销售组"_s, u"销售部"_s);

    // The picker refuses the department itself and those below it as its parent.
    TFrmCompanyDepartSel picker(client.context);
    picker.IsSelParent = true;
    picker.DoNotSelID = top;
    ASSERT_TRUE(picker.datasel());
    ASSERT_TRUE(picker.focusDepartment(child));
    EXPECT_EQ(picker.btnSelect->text(), u"选定部门"_s);
    EXPECT_TRUE(picker.btnSelect->isEnabled());
    EXPECT_EQ(picker.tree->nameAt(picker.tvDataSel->currentIndex()), u"配件销售组"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&picker, u"company_department_picker"_s));
    picker.btnSelectClick();
    EXPECT_EQ(client.ui.lastText(), u"上级部门不能为本部门或者自己的下属部门"_s);
    EXPECT_TRUE(picker.PDepid.isEmpty());

    // The server refuses the same whatever the client sends.
    TFrmCompanyDepartDetail f(client.context);
    f.TableAction = taEdit;
    f.pDocEntry = top;
    ASSERT_TRUE(f.GetDetail());
    MemTable& row = *f.kbmtblResult;
    f.record().beginWrite(row, u"DocEntry"_s);
    row.setValue(u"ParentID"_s, child);
    row.post();
    EXPECT_FALSE(f.record().SaveChanges());
    EXPECT_EQ(f.record().lastErrorAnswer(), u"上级部门不能为本部门或者自己的下属部门"_s);
    row.edit();
    row.setValue(u"ParentID"_s, top);
    row.post();
    EXPECT_FALSE(f.record().SaveChanges());
    EXPECT_EQ(f.record().lastErrorAnswer(), u"上级部门不能为本部门或者自己的下属部门"_s);
    row.edit();
    row.setValue(u"ParentID"_s, QString());
    row.setValue(u"Name"_s, u"配件销售组"_s);
    row.post();
    EXPECT_FALSE(f.record().SaveChanges());
    EXPECT_EQ(f.record().lastErrorAnswer(), u"部门名称不能重复，请重新输入！"_s);
    EXPECT_EQ(scalar(u"SELECT Name || '|' || COALESCE(ParentID, '') FROM BCRL WHERE DocEntry = ?"_s, {top}), u"销售部|"_s);

    // The dialog's own check says the same before it saves; its own name again passes.
    TFrmCompanyDepartDetail rename(client.context);
    rename.TableAction = taEdit;
    rename.pDocEntry = child;
    ASSERT_TRUE(rename.GetDetail());
    rename.chkMore->setChecked(true);
    EXPECT_FALSE(rename.pnlMore->isHidden());
    EXPECT_EQ(rename.edtName->text(), u"配件销售组"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&rename, u"company_department_detail"_s));
    client.ui.clear();
    rename.edtName->setText(u"销售部"_s);
    rename.btnSave->click();
    EXPECT_EQ(texts(), u"部门名称不能重复，请重新输入！"_s);
    rename.edtName->setText(u"配件销售组"_s);
    client.ui.clear();
    rename.btnSave->click();
    EXPECT_EQ(texts(), u"保存成功！"_s);
}

TEST_F(StaffEndToEnd, StaffPickedForALoginUser)
{
    const QString dep = addDepartment(u"前台"_s);
    const QString id = runCompanyStaff(client.context, nullptr, {}, dep, u"前台"_s);
    EXPECT_TRUE(id.isEmpty());  // no handler: the dialog was cancelled
    TFrmCompanyStaff s(client.context);
    s.TableAction = taAppend;
    s.DepID = dep;
    s.setDepartmentName(u"前台"_s);
    ASSERT_TRUE(s.GetDetail());
    s.edtName->setText(u"孙小美"_s);
    s.cbbSex->setCurrentIndex(1);
    s.edtAreaCode->setText(u"020"_s);
    s.edtTelephone->setText(u"38881234"_s);
    s.edtExtsNum->setText(u"801"_s);
    s.edtMobile1->setText(u"13700001111"_s);
    s.chkMore->setChecked(true);
    EXPECT_FALSE(s.pnlMore->isHidden());
    EXPECT_EQ(s.btndtdepart->text(), u"前台"_s);
    EXPECT_EQ(s.btnSave->text(), u"保存"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&s, u"company_staff_detail"_s));
    client.ui.answers = {ui::No};
    s.btnSave->click();
    ASSERT_EQ(s.result(), 1) << texts().toStdString();
    const QString staffId = s.DocEntry;

    // The picker: a keyword that finds nobody says so and leaves nothing to choose.
    TFrmCompanyStaffSel picker(client.context);
    ASSERT_TRUE(picker.datasel());
    EXPECT_EQ(picker.kbmtblDataSel->recordCount(), 1);
    client.ui.clear();
    picker.edtSearch->setText(u"无此人"_s);
    picker.btnSearch->click();
    EXPECT_EQ(texts(), u"没有任何员工信息。"_s);
    EXPECT_FALSE(picker.btnSelect->isEnabled());
    client.ui.clear();
    picker.btnSelectClick();
    EXPECT_EQ(texts(), u"请先选择您要选定的员工。"_s);
    picker.edtSearch->setText(u" 小美 "_s);
    picker.btnSearch->click();
    EXPECT_EQ(picker.kbmtblDataSel->recordCount(), 1);
    EXPECT_TRUE(testsupport::saveScreenshot(&picker, u"company_staff_picker"_s));

    // A new login user with that staff member picked through the registered picker.
    onDialog<TFrmCompanyStaffSel>(u"FrmCompanyStaffSel"_s, [](TFrmCompanyStaffSel* p) {
        p->btnSelect->click();
        return p->result();
    });
    onDialog<TFrmUserDetail>(u"FrmUserDetail"_s, [](TFrmUserDetail* user) {
        user->edtName->setText(u"sunxm"_s);
        user->btndtStaffPropertiesButtonClick();
        user->edtPassword->setText(u"abc123"_s);
        user->edtPasswordC->setText(u"abc123"_s);
        user->btnSaveClick();
        return user->result();
    });
    TFrmUserInfoManage users(client.context);
    users.refreshList();
    users.actAdd->trigger();
    EXPECT_EQ(scalar(u"SELECT d.StaffID FROM UserDetails d JOIN Users u ON u.UserGUID = d.UserGUID "
                     u"WHERE u.UserAccount = 'sunxm'"_s),
              staffId);
    EXPECT_EQ(scalar(u"SELECT UserShowName FROM Users WHERE UserAccount = 'sunxm'"_s), u"孙小美"_s);
}

TEST_F(StaffEndToEnd, AStaffSaveWhoseAnswerIsLostStoresOnce)
{
    const QString dep = addDepartment(u"仓储部"_s);
    TFrmCompanyStaff s(client.context);
    s.TableAction = taAppend;
    s.DepID = dep;
    s.setDepartmentName(u"仓储部"_s);
    ASSERT_TRUE(s.GetDetail());
    s.edtName->setText(u"钱仓管"_s);
    s.cbbSex->setCurrentIndex(0);
    s.edtMobile1->setText(u"13600001111"_s);
    client.ui.answers = {ui::No};
    client.srv.faults().dropNextAnswers(1);
    s.btnSave->click();
    EXPECT_EQ(s.result(), 1) << texts().toStdString();
    EXPECT_EQ(client.srv.count(u"BCFL"_s), 1);
    EXPECT_TRUE(scalar(u"SELECT DocNum FROM BCFL"_s).startsWith(u"YG"_s));
}
