// The checks of the company's record dialogs, each case one row of a table: what the user typed, the exact
// message shown and the field that gets the focus. Nothing is stored when a check fails.

#include "CompanyFixture.h"

#include "company/accounts/uCompanyBankDetail.h"
#include "company/accounts/uCompanyDlvAdressDetail.h"
#include "company/info/uCompanyWellRegister.h"
#include "company/staff/uCompanyStaff.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds to the company records fixture one helper that runs a save and returns the message it
// raised.
class Checks : public companytest::CompanyRecords {
protected:
    // Runs the save and answers the one message it showed (empty when it showed none).
    QString saveMessage(QPushButton* save)
    {
        // The messages are cleared first so that only this save's messages are read. When a save
        // raises several, only the first is returned.
        client.ui.clear();
        save->click();
        return client.ui.messages.isEmpty() ? QString() : client.ui.messages.first().text;
    }
};

// One table row per check. The message is a UTF-16 literal and focus is a Latin-1 object name. An
// empty focus means no field is checked; only the invoice test uses that, for rows that save.
struct Case {
    const char* name;
    QStringList values;  // in the order of the dialog's edits listed by the test
    const char16_t* message;
    const char* focus;   // object name of the field that gets the focus
};

}  // namespace

TEST_F(Checks, BankAccount)
{
    // A text of only blanks counts as missing. When all four fields are empty, only the first
    // message is shown and the bank field gets the focus.
    const QList<Case> cases = {
        {"BankMissing", {u"  "_s, u"支行"_s, u"1"_s, u"户名"_s}, u"请输入开户银行名称", "edtAcctBank"},
        {"BranchMissing", {u"银行"_s, u""_s, u"1"_s, u"户名"_s}, u"请输入开户支行名称", "edtAcctSub"},
        {"NumberMissing", {u"银行"_s, u"支行"_s, u""_s, u"户名"_s}, u"请输入银行账户账号", "edtAcctNum"},
        {"HolderMissing", {u"银行"_s, u"支行"_s, u"1"_s, u" "_s}, u"请输入银行账户名称", "edtAcctName"},
        {"FirstFailureWins", {u""_s, u""_s, u""_s, u""_s}, u"请输入开户银行名称", "edtAcctBank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds a fresh dialog, so no text or focus carries over from the row before.
        TFrmCompanyBankDetail f(client.context);
        f.TableAction = taAppend;
        ASSERT_TRUE(f.GetDetail());
        // The window is shown and made active so that QApplication::focusWidget reports the field
        // the failed check focused.
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        QLineEdit* edits[] = {f.edtAcctBank, f.edtAcctSub, f.edtAcctNum, f.edtAcctName};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(c.values[i]);
        EXPECT_EQ(saveMessage(f.btnSave), QString::fromUtf16(c.message));
        // When no widget has the focus, the result is compared as an empty name.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
        // A failed check leaves the dialog unaccepted.
        EXPECT_EQ(f.result(), 0);
    }
    // Checked once after all rows: none of the five failed saves stored a row.
    EXPECT_EQ(client.srv.count(u"BCPL2"_s), 0);
}

TEST_F(Checks, DeliveryAddress)
{
    // values: street, receiver, area code, telephone, extension, mobile
    const QList<Case> cases = {
        {"StreetMissing", {u" "_s, u"陈"_s, u""_s, u""_s, u""_s, u"13800138000"_s}, u"街道地址不能为空！", "edtStrAddr"},
        {"ReceiverMissing", {u"路1号"_s, u""_s, u""_s, u""_s, u""_s, u"13800138000"_s}, u"收货人姓名不能为空！",
         "edtLinkman"},
        {"NoPhoneAtAll", {u"路1号"_s, u"陈"_s, u""_s, u""_s, u""_s, u""_s}, u"电话和手机不能同时为空", "edtLinkPhone"},
        {"SixDigitPhone", {u"路1号"_s, u"陈"_s, u"020"_s, u"123456"_s, u""_s, u""_s}, u"电话号码必须是7位或者8位",
         "edtLinkTel"},
        {"PhoneWithoutAreaCode", {u"路1号"_s, u"陈"_s, u""_s, u"1234567"_s, u""_s, u""_s},
         u"您录入了电话号码，请录入正确的电话区号", "edtAreaCode"},
        {"AreaCodeAlone", {u"路1号"_s, u"陈"_s, u"020"_s, u""_s, u""_s, u"13800138000"_s},
         u"您录入了电话区号，请录入正确的电话号码", "edtLinkTel"},
        {"ExtensionAlone", {u"路1号"_s, u"陈"_s, u""_s, u""_s, u"12"_s, u"13800138000"_s},
         u"您录入了电话分机，请录入正确的电话区号和电话号码", "edtAreaCode"},
        {"TenDigitMobile", {u"路1号"_s, u"陈"_s, u""_s, u""_s, u""_s, u"1380013800"_s}, u"请输入有效的手机号码！",
         "edtLinkPhone"},
    };
    // The rows pin the order of the phone rules. A six-digit phone with an area code fails on
    // length, and a seven-digit one without an area code is sent to the area code. With no phone
    // at all, the focus goes to the mobile field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrmCompanyDlvAdressDetail f(client.context);
        f.TableAction = taAppend;
        ASSERT_TRUE(f.GetDetail());
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // The first region of each list is chosen so that the location check passes and the phone
        // rules are reached.
        f.cbbDistrict2->setCurrentIndex(0);
        f.cbbDistrict3->setCurrentIndex(0);
        f.cbbDistrict4->setCurrentIndex(0);
        QLineEdit* edits[] = {f.edtStrAddr, f.edtLinkman, f.edtAreaCode, f.edtLinkTel, f.edtExtsNum, f.edtLinkPhone};
        for (int i = 0; i < 6; ++i)
            edits[i]->setText(c.values[i]);
        EXPECT_EQ(saveMessage(f.btnSave), QString::fromUtf16(c.message));
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
    }

    // Seven and eight digits pass the phone checks, as does a phone without a mobile; another province
    // leaves the city unchosen, which is refused until a city and a district are chosen.
    TFrmCompanyDlvAdressDetail f(client.context);
    f.TableAction = taAppend;
    ASSERT_TRUE(f.GetDetail());
    f.cbbDistrict2->setCurrentIndex(0);
    f.cbbDistrict3->setCurrentIndex(0);
    f.cbbDistrict4->setCurrentIndex(0);
    f.cbbDistrict2->setCurrentIndex(1);
    f.edtStrAddr->setText(u"路1号"_s);
    f.edtLinkman->setText(u"陈"_s);
    f.edtAreaCode->setText(u"020"_s);
    // A seven-digit phone with an area code passes, so the location check is the one that fails.
    f.edtLinkTel->setText(u"1234567"_s);
    EXPECT_EQ(saveMessage(f.btnSave), u"请选择所在地！"_s);
    EXPECT_EQ(client.srv.count(u"BCPL4"_s), 0);
    f.cbbDistrict3->setCurrentIndex(0);
    f.cbbDistrict4->setCurrentIndex(0);
    // Eight digits also pass, with no mobile given, and the save stores the row.
    f.edtLinkTel->setText(u"12345678"_s);
    EXPECT_EQ(saveMessage(f.btnSave), u"保存成功！"_s);
    EXPECT_EQ(client.srv.count(u"BCPL4"_s), 1);
}

// Each row ticks chkMore before the fields are typed.
TEST_F(Checks, StaffMember)
{
    // values: name, sex index, department name, area code, telephone, extension, mobile 1, mobile 2, e-mail,
    // post code
    const QList<Case> cases = {
        {"NameMissing", {u" "_s, u"0"_s, u"前台"_s, u""_s, u""_s, u""_s, u"13800138000"_s, u""_s, u""_s, u""_s},
         u"请输入员工姓名", "edtName"},
        {"SexMissing", {u"张三"_s, u"-1"_s, u"前台"_s, u""_s, u""_s, u""_s, u"13800138000"_s, u""_s, u""_s, u""_s},
         u"请选择员工性别", "cbbSex"},
        {"NeitherPhone", {u"张三"_s, u"0"_s, u"前台"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
         u"电话和手机不能同时为空", "edtTelephone"},
        {"SecondMobile", {u"张三"_s, u"0"_s, u"前台"_s, u""_s, u""_s, u""_s, u"13800138000"_s, u"138"_s, u""_s, u""_s},
         u"请输入有效的手机号码！", "edtMobile2"},
        {"Email", {u"张三"_s, u"0"_s, u"前台"_s, u""_s, u""_s, u""_s, u"13800138000"_s, u""_s, u"a@b"_s, u""_s},
         u"请输入正确的电子邮箱！", "edtEmail"},
        {"PostCode", {u"张三"_s, u"0"_s, u"前台"_s, u""_s, u""_s, u""_s, u"13800138000"_s, u""_s, u""_s, u"12345"_s},
         u"请输入正确的邮政编码！", "edtPostCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrmCompanyStaff f(client.context);
        f.TableAction = taAppend;
        ASSERT_TRUE(f.GetDetail());
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.chkMore->setChecked(true);
        f.edtName->setText(c.values[0]);
        // Index -1 leaves the sex unselected, which the SexMissing row expects.
        f.cbbSex->setCurrentIndex(c.values[1].toInt());
        // The department is set by name, so the picker is not opened in these rows.
        f.setDepartmentName(c.values[2]);
        QLineEdit* edits[] = {f.edtAreaCode, f.edtTelephone, f.edtExtsNum, f.edtMobile1,
                              f.edtMobile2,  f.edtEmail,     f.edtPostCode};
        // values[3] to values[9] fill the seven edits in the order listed.
        for (int i = 0; i < 7; ++i)
            edits[i]->setText(c.values[3 + i]);
        EXPECT_EQ(saveMessage(f.btnSave), QString::fromUtf16(c.message));
        // Every check message of this dialog carries the caption 提示.
        EXPECT_EQ(client.ui.messages.value(0).caption, u"提示"_s);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
    }
    // Without a department the picker opens after the message, and nothing is stored (the demo staff stay).
    const int demoStaff = client.srv.count(u"BCFL"_s);
    TFrmCompanyStaff f(client.context);
    f.TableAction = taAppend;
    ASSERT_TRUE(f.GetDetail());
    f.edtName->setText(u"张三"_s);
    f.cbbSex->setCurrentIndex(0);
    // Cleared so that only the dialogs opened by this save are recorded.
    client.ui.dialogsRun.clear();
    EXPECT_EQ(saveMessage(f.btnSave), u"请选择部门"_s);
    EXPECT_EQ(client.ui.dialogsRun, QList<QString>{u"FrmCompanyDepartSel"_s});
    // Compared with the count taken before the save, since the demo data already holds staff rows.
    EXPECT_EQ(client.srv.count(u"BCFL"_s), demoStaff);
}

TEST_F(Checks, CompanyInvoiceData)
{
    // values: invoice type (none, "无", "普通发票", "增值税发票"), post code, e-mail, title, address, phone,
    // tax number, bank, account
    const QList<Case> cases = {
        {"PostCode", {u"无"_s, u"12345"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, u"请输入正确的邮政编码！",
         "edtPostCode"},
        {"Email", {u"无"_s, u""_s, u"a@b"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, u"请输入正确的电子邮箱！",
         "edtEmail"},
        {"OrdinaryTitle", {u"普通发票"_s, u""_s, u""_s, u""_s, u"地址"_s, u""_s, u""_s, u""_s, u""_s}, u"请输入开票名称！",
         "edtBlName"},
        {"OrdinaryAddress", {u"普通发票"_s, u""_s, u""_s, u"名称"_s, u""_s, u""_s, u""_s, u""_s, u""_s},
         u"请输入开票地址！", "edtBlAddr"},
        {"OrdinaryNeedsNoVatFields", {u"普通发票"_s, u""_s, u""_s, u"名称"_s, u"地址"_s, u""_s, u""_s, u""_s, u""_s},
         u"保存成功！", ""},
        {"VatPhone", {u"增值税发票"_s, u""_s, u""_s, u"名称"_s, u"地址"_s, u""_s, u"税号"_s, u"银行"_s, u"1"_s},
         u"请输入开票电话！", "edtBlPhone"},
        {"VatTaxNumber", {u"增值税发票"_s, u""_s, u""_s, u"名称"_s, u"地址"_s, u"电话"_s, u""_s, u"银行"_s, u"1"_s},
         u"请输入纳税人识别号！", "edtBlTpNum"},
        {"VatBank", {u"增值税发票"_s, u""_s, u""_s, u"名称"_s, u"地址"_s, u"电话"_s, u"税号"_s, u""_s, u"1"_s},
         u"请输入开票开户行！", "edtBlBank"},
        {"VatAccount", {u"增值税发票"_s, u""_s, u""_s, u"名称"_s, u"地址"_s, u"电话"_s, u"税号"_s, u"银行"_s, u""_s},
         u"请输入开票帐号！", "edtBlBkNum"},
        {"NoTypeNeedsNothing", {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, u"保存成功！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // BillType is reset before each row, so the dialog opens with no type checked and an
        // earlier successful save does not carry over.
        client.srv.exec(u"UPDATE BCPL SET BillType = '' WHERE DocEntry = ?"_s, {companytest::kDemoCorp});
        TFrmCompanyWellRegister f(client.context);
        f.GetDetail();
        ASSERT_TRUE(f.loaded());
        EXPECT_FALSE(f.rbNone->isChecked() || f.rbOrdinary->isChecked() || f.rbVat->isChecked());
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // The button is matched by its shown text. An empty value matches none, which leaves no
        // type checked.
        for (QRadioButton* rb : {f.rbNone, f.rbOrdinary, f.rbVat})
            if (rb->text() == c.values[0])
                rb->setChecked(true);
        // With no type checked the panels stay as the dialog starts: the VAT fields shown, the mode hidden.
        const bool noType = !f.rbNone->isChecked() && !f.rbOrdinary->isChecked() && !f.rbVat->isChecked();
        // With 普通发票 the VAT panel is hidden and the mode panel shown. With 无 both are hidden.
        EXPECT_EQ(f.pnlVat->isVisibleTo(&f), f.rbVat->isChecked() || noType);
        EXPECT_EQ(f.pnlDefMode->isVisibleTo(&f), !f.rbNone->isChecked() && !noType);
        // values[1] to values[8] fill the eight edits in the order listed.
        QLineEdit* edits[] = {f.edtPostCode, f.edtEmail, f.edtBlName, f.edtBlAddr, f.edtBlPhone,
                              f.edtBlTpNum,  f.edtBlBank, f.edtBlBkNum};
        for (int i = 0; i < 8; ++i)
            edits[i]->setText(c.values[1 + i]);
        EXPECT_EQ(saveMessage(f.btnSave), QString::fromUtf16(c.message));
        // Only rows that name a field check the focus; the rows that save successfully carry an
        // empty focus.
        if (*c.focus) {
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                      QString::fromLatin1(c.focus));
        }
    }
    // Each of the three modes has an explanation text. The wording of modes 0 and 1 is pinned
    // below.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_FALSE(TFrmCompanyWellRegister::defaultModeText(mode).isEmpty());
    EXPECT_EQ(TFrmCompanyWellRegister::defaultModeText(0), u"说明：保存询价单前，必须手动选择开票方式"_s);
    EXPECT_EQ(TFrmCompanyWellRegister::defaultModeText(1), u"说明：询价单的开票方式默认为不开票"_s);
}
