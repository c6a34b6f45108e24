// A new login user of the demo workshop picks one of the company's staff members at once: the staff picker lists
// the staff the demo users stand for, and no dialog for a new staff member or department is needed on the way.

#include "CompanyFixture.h"

#include "company/staff/uCompanyStaffSel.h"
#include "frame/uUserDetail.h"
#include "frame/uUserInfoManage.h"
#include "platform/core/MemTable.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class DemoStaffPick : public companytest::CompanyRecords {};

TEST_F(DemoStaffPick, ANewLoginUserPicksADemoStaffMember)
{
    int listed = -1;
    onDialog<TFrmCompanyStaffSel>(u"FrmCompanyStaffSel"_s, [&](TFrmCompanyStaffSel* p) {
        listed = p->kbmtblDataSel->recordCount();
        p->btnSelect->click();
        return p->result();
    });
    onDialog<TFrmUserDetail>(u"FrmUserDetail"_s, [](TFrmUserDetail* user) {
        user->edtName->setText(u"wangfang"_s);
        user->btndtStaffPropertiesButtonClick();
        user->edtPassword->setText(u"abc123"_s);
        user->edtPasswordC->setText(u"abc123"_s);
        user->btnSaveClick();
        return user->result();
    });
    client.ui.dialogsRun.clear();
    TFrmUserInfoManage users(client.context);
    users.refreshList();
    users.actAdd->trigger();
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(client.ui.dialogsRun, (QList<QString>{u"FrmUserDetail"_s, u"FrmCompanyStaffSel"_s}));
    const QString staff = scalar(u"SELECT d.StaffID FROM UserDetails d JOIN Users u ON u.UserGUID = d.UserGUID "
                                 u"WHERE u.UserAccount = 'wangfang'"_s);
    ASSERT_FALSE(staff.isEmpty()) << texts().toStdString();
    EXPECT_EQ(scalar(u"SELECT CorpID FROM BCFL WHERE DocEntry = ?"_s, {staff}), companytest::kDemoCorp);
}

}  // namespace
