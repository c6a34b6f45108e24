// Bank accounts, delivery addresses and the company's invoice data against the real server: added, edited and
// deleted through their lists; the default address kept single; the invoice history written only when the
// invoice data changed; a save whose answer is lost stores once; what the server refuses whatever the client
// sends.

#include "CompanyFixture.h"

#include "company/accounts/uCompanyBankDetail.h"
#include "company/accounts/uCompanyBankManage.h"
#include "company/accounts/uCompanyDlvAdressDetail.h"
#include "company/accounts/uCompanyDlvAdressManage.h"
#include "company/info/uCompanyWellRegister.h"
#include "company/staff/uCompanyStaffSel.h"
#include "forms/records/DistrictCascade.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using companytest::kDemoCorp;

namespace {

class AccountsEndToEnd : public companytest::CompanyRecords {
protected:
    // A new account's dialog with its template loaded and the four names typed; false when the template failed.
    static bool fillNewBankAccount(TFrmCompanyBankDetail& f, const QString& number)
    {
        f.TableAction = taAppend;
        if (!f.GetDetail())
            return false;
        f.edtAcctBank->setText(u"招商银行"_s);
        f.edtAcctSub->setText(u"体育西支行"_s);
        f.edtAcctNum->setText(number);
        f.edtAcctName->setText(u"安达汽修"_s);
        return true;
    }

    // Chooses the first entry of each region list that offers entries.
    static void chooseRegions(TFrmCompanyDlvAdressDetail* f, int province = 0)
    {
        f->cbbDistrict2->setCurrentIndex(province);
        if (f->cbbDistrict3->count() > 0)
            f->cbbDistrict3->setCurrentIndex(0);
        if (f->cbbDistrict4->count() > 0)
            f->cbbDistrict4->setCurrentIndex(0);
    }
};

}  // namespace

TEST_F(AccountsEndToEnd, BankAccountsAddedEditedAndDeleted)
{
    TFrmCompanyBankManage list(client.context);
    list.refreshList();
    ASSERT_TRUE(list.kbmtblManage->active());
    EXPECT_EQ(list.kbmtblManage->recordCount(), 0);

    // Blanks around the four names are stored as typed; the remark trimmed.
    onDialog<TFrmCompanyBankDetail>(u"FrmCompanyBankDetail"_s, [&](TFrmCompanyBankDetail* f) {
        f->edtAcctBank->setText(u" 中国农业银行"_s);
        f->edtAcctSub->setText(u"广州天河支行 "_s);
        f->edtAcctNum->setText(u"6228480012345678"_s);
        f->edtAcctName->setText(u"广州安达汽修有限公司"_s);
        f->mmoRemark->setPlainText(u"  对公收款  "_s);
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"company_bank_detail"_s));
        f->btnSave->click();
        return f->result();
    });
    list.actAdd->trigger();
    EXPECT_EQ(texts(), u"保存成功！"_s);
    ASSERT_EQ(list.kbmtblManage->recordCount(), 1);
    const QString id = list.kbmtblManage->value(u"DatarowID").toString();
    EXPECT_EQ(scalar(u"SELECT AcctBank || '|' || AcctSub || '|' || AcctNum || '|' || Remark || '|' || DocEntry || '|' || "
                     u"CorpID || '|' || Status || '|' || creMan FROM BCPL2 WHERE DatarowID = ?"_s, {id}),
              u" 中国农业银行|广州天河支行 |6228480012345678|对公收款|"_s + kDemoCorp + u'|' + kDemoCorp +
                  u"|"_s + domain::codes::recLive + u"|"_s + client.context.remote().UserGUID());
    EXPECT_FALSE(scalar(u"SELECT Credate FROM BCPL2 WHERE DatarowID = ?"_s, {id}).isEmpty());

    // Saving a stored account unchanged is a success without a call; a change is stored.
    client.ui.clear();
    onDialog<TFrmCompanyBankDetail>(u"FrmCompanyBankDetail"_s, [&](TFrmCompanyBankDetail* f) {
        EXPECT_EQ(f->edtAcctSub->text(), u"广州天河支行 "_s);
        EXPECT_FALSE(f->edtCredate->text().isEmpty());
        f->btnSave->click();
        EXPECT_FALSE(f->record().hasChanges());
        return f->result();
    });
    list.actEdit->trigger();
    EXPECT_EQ(texts(), u"保存成功！"_s);
    onDialog<TFrmCompanyBankDetail>(u"FrmCompanyBankDetail"_s, [&](TFrmCompanyBankDetail* f) {
        f->edtAcctSub->setText(u"广州珠江新城支行"_s);
        f->btnSave->click();
        return f->result();
    });
    list.actEdit->trigger();
    EXPECT_EQ(scalar(u"SELECT AcctSub FROM BCPL2 WHERE DatarowID = ?"_s, {id}), u"广州珠江新城支行"_s);
    list.resize(860, 360);
    EXPECT_TRUE(testsupport::saveScreenshot(&list, u"company_bank_list"_s));

    // No answers "否": the row stays; Yes deletes it and leaves an empty grid.
    client.ui.answers = {ui::No};
    list.pmDelete->trigger();
    EXPECT_EQ(list.kbmtblManage->recordCount(), 1);
    client.ui.clear();
    list.pmDelete->trigger();
    EXPECT_EQ(client.ui.messages.first().text, u"是否确定删除该银行信息？"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"信息"_s);
    EXPECT_EQ(list.kbmtblManage->recordCount(), 0);
    EXPECT_EQ(client.srv.count(u"BCPL2"_s), 0);
}

TEST_F(AccountsEndToEnd, BankSaveFailureKeepsTheDialogAndARetryStoresOnce)
{
    TFrmCompanyBankDetail f(client.context);
    ASSERT_TRUE(fillNewBankAccount(f, u"6214830000000001"_s));
    client.srv.faults().failNextCalls(1, u"服务器忙，请稍后再试。"_s);
    f.btnSave->click();
    EXPECT_EQ(client.ui.lastText(), u"保存失败！请稍后再尝试重新保存或者取消退出!"_s);
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_EQ(client.srv.count(u"BCPL2"_s), 0);

    // The answer of the retried save is lost on its way back: the call layer sends it again, one row is stored.
    client.ui.clear();
    client.srv.faults().dropNextAnswers(1);
    f.btnSave->click();
    EXPECT_EQ(texts(), u"保存成功！"_s);
    EXPECT_EQ(client.srv.count(u"BCPL2"_s), 1);
    EXPECT_EQ(f.result(), 1);
}

// The creation time is the moment of the save, stored with it: no list read or later opening in "修改" sets it.
TEST_F(AccountsEndToEnd, ABankAccountsCreationTimeIsItsSave)
{
    const auto storedTime = [this](const QString& id) {
        return QDateTime::fromString(scalar(u"SELECT Credate FROM BCPL2 WHERE DatarowID = ?"_s, {id}),
                                     Qt::ISODateWithMs);
    };
    TFrmCompanyBankDetail f(client.context);
    ASSERT_TRUE(fillNewBankAccount(f, u"6214830000000002"_s));
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    f.btnSave->click();
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    ASSERT_EQ(texts(), u"保存成功！"_s);
    const QString id = f.savedId();
    const QDateTime created = storedTime(id);
    ASSERT_TRUE(created.isValid()) << "stored with the save, before anything read the account";
    EXPECT_LE(before, created);
    EXPECT_LE(created, after);

    TFrmCompanyBankDetail edit(client.context);
    ASSERT_TRUE(edit.setInput(id));
    EXPECT_EQ(edit.edtCredate->text(), created.toString(u"yyyy-MM-dd HH:mm:ss"_s));
    EXPECT_EQ(storedTime(id), created) << "opening it changes nothing";
}

TEST_F(AccountsEndToEnd, DeliveryAddressesWithOneDefault)
{
    TFrmCompanyDlvAdressManage list(client.context);
    list.refreshList();
    ASSERT_EQ(list.kbmtblManage->recordCount(), 0);

    // The first address starts as the default.
    onDialog<TFrmCompanyDlvAdressDetail>(u"FrmCompanyDlvAdressDetail"_s, [&](TFrmCompanyDlvAdressDetail* f) {
        f->GetDetail();
        EXPECT_TRUE(f->chkIsDef->isChecked());
        chooseRegions(f);
        f->edtStrAddr->setText(u"  黄埔大道西100号  "_s);
        f->edtLinkman->setText(u"陈志明"_s);
        f->edtLinkPhone->setText(u"13800138000"_s);
        f->btnSave->click();
        return f->result();
    });
    list.actAdd->trigger();
    ASSERT_EQ(list.kbmtblManage->recordCount(), 1) << texts().toStdString();
    const QString first = list.kbmtblManage->value(u"DatarowID").toString();
    EXPECT_EQ(scalar(u"SELECT StrAddr || '|' || Linkman || '|' || LinkPhone || '|' || isdef || '|' || DocEntry FROM BCPL4 "
                     u"WHERE DatarowID = ?"_s, {first}),
              u"黄埔大道西100号|陈志明|13800138000|1|"_s + kDemoCorp);
    EXPECT_FALSE(scalar(u"SELECT District4 FROM BCPL4 WHERE DatarowID = ?"_s, {first}).isEmpty());
    EXPECT_EQ(list.model->data(list.model->index(0, 0)).toString(), u"是"_s);
    EXPECT_TRUE(list.kbmtblManage->value(u"ShowAddress").toString().endsWith(u"黄埔大道西100号"_s));

    // A second one starts unticked; ticked by the user it takes the default from the first.
    onDialog<TFrmCompanyDlvAdressDetail>(u"FrmCompanyDlvAdressDetail"_s, [&](TFrmCompanyDlvAdressDetail* f) {
        f->GetDetail();
        EXPECT_FALSE(f->chkIsDef->isChecked());
        chooseRegions(f, 1);
        f->edtStrAddr->setText(u"人民路8号"_s);
        f->edtLinkman->setText(u"黄嘉怡"_s);
        f->edtAreaCode->setText(u"020"_s);
        f->edtLinkTel->setText(u"38880000"_s);
        f->edtExtsNum->setText(u"12"_s);
        f->chkIsDef->setChecked(true);
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"company_address_detail"_s));
        f->btnSave->click();
        return f->result();
    });
    list.actAdd->trigger();
    ASSERT_EQ(list.kbmtblManage->recordCount(), 2);
    const QString second = list.kbmtblManage->value(u"DatarowID").toString();
    EXPECT_EQ(client.srv.count(u"BCPL4"_s, u"isdef = 1"_s), 1);
    EXPECT_EQ(scalar(u"SELECT isdef FROM BCPL4 WHERE DatarowID = ?"_s, {second}), u"1"_s);
    EXPECT_EQ(list.kbmtblManage->value(u"TelPhone").toString(), u"020-38880000-12"_s);
    list.resize(900, 360);
    EXPECT_TRUE(testsupport::saveScreenshot(&list, u"company_address_list"_s));

    // Editing: picking the receiving person from the staff keeps the street typed before (no reload), and
    // the flag call is sent on every save.
    client.srv.exec(u"INSERT INTO BCRL (DocEntry, Name, CorpID) VALUES ('DE000000-0000-4000-8000-000000000001', '仓库', ?)"_s,
                    {kDemoCorp});
    client.srv.exec(u"INSERT INTO BCFL (DocEntry, Name, Sex, DepID, AreaCode, Telephone, ExtsNum, Mobile1, CorpID) VALUES "
                    u"('DF000000-0000-4000-8000-000000000001', '周仓管', '男', 'DE000000-0000-4000-8000-000000000001', "
                    u"'0757', '86660000', '', '13922220000', ?)"_s,
                    {kDemoCorp});
    onDialog<TFrmCompanyStaffSel>(u"FrmCompanyStaffSel"_s, [](TFrmCompanyStaffSel* p) {
        p->btnSelect->click();
        return p->result();
    });
    onDialog<TFrmCompanyDlvAdressDetail>(u"FrmCompanyDlvAdressDetail"_s, [&](TFrmCompanyDlvAdressDetail* f) {
        f->GetDetail();
        EXPECT_EQ(f->edtStrAddr->text(), u"人民路8号"_s);
        f->edtStrAddr->setText(u"人民路10号"_s);
        f->btnLinkmanClick();
        f->GetDetail();  // as a reactivation would: the record is not loaded again
        EXPECT_EQ(f->edtStrAddr->text(), u"人民路10号"_s);
        EXPECT_EQ(f->edtLinkman->text(), u"周仓管"_s);
        f->chkIsDef->setChecked(false);
        f->btnSave->click();
        return f->result();
    });
    list.actEdit->trigger();
    EXPECT_EQ(scalar(u"SELECT StrAddr || '|' || Linkman || '|' || AreaCode || '|' || LinkTel || '|' || ExtsNum || '|' || "
                     u"LinkPhone || '|' || isdef FROM BCPL4 WHERE DatarowID = ?"_s, {second}),
              u"人民路10号|周仓管|0757|86660000||13922220000|0"_s);

    // Deleting both leaves an empty list.
    list.pmDelete->trigger();
    list.pmDelete->trigger();
    EXPECT_EQ(list.kbmtblManage->recordCount(), 0);
    EXPECT_EQ(client.srv.count(u"BCPL4"_s), 0);
}

TEST_F(AccountsEndToEnd, CompanyInvoiceDataAndItsHistory)
{
    TFrmCompanyWellRegister f(client.context);
    f.setRegistration({u"KH00000001"_s, u"广州安达汽车维修有限公司"_s, u"陈志明"_s, u"安达汽修"_s, u"020"_s,
                       u"38880000"_s, QString(), u"13800138000"_s, u"440106000000001"_s, u"440106000000001"_s,
                       u"广东省"_s, u"广州市"_s, u"天河区"_s, u"汽修企业"_s, u"网络来源"_s});
    f.GetDetail();
    ASSERT_TRUE(f.loaded()) << texts().toStdString();
    const QString historyBefore = scalar(u"SELECT BlHisID FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp});

    // VAT invoices need the whole title; the fields are typed as a user would.
    f.rbVat->setChecked(true);
    EXPECT_TRUE(f.pnlVat->isVisibleTo(&f));
    EXPECT_TRUE(f.pnlDefMode->isVisibleTo(&f));
    f.edtBlName->setText(u"广州安达汽车维修有限公司"_s);
    f.edtBlName->setModified(true);
    f.edtBlAddr->setText(u"广州市天河区中山大道1号"_s);
    f.edtBlPhone->setText(u"020-38880000"_s);
    f.edtBlTpNum->setText(u"91440106MA5XXXXX1"_s);
    f.edtBlBank->setText(u"中国农业银行天河支行"_s);
    f.edtBlBkNum->setText(u"6228480000000009"_s);
    f.cbbDefBlTp->setCurrentIndex(2);
    f.edtAddress->setText(u"广州市天河区中山大道1号"_s);
    f.edtPostCode->setText(u"510000"_s);
    f.resize(760, 640);
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"company_info"_s));
    f.btnSave->click();
    EXPECT_EQ(texts(), u"保存成功！"_s);
    EXPECT_EQ(f.result(), 1);
    const QString historyId = scalar(u"SELECT BlHisID FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp});
    EXPECT_NE(historyId, historyBefore);
    EXPECT_EQ(scalar(u"SELECT BillType || '|' || BlName || '|' || BlBkNum || '|' || DocEntry FROM BCPL5 WHERE DatarowID = ?"_s,
                     {historyId}),
              domain::codes::invVat + u"|广州安达汽车维修有限公司|6228480000000009|"_s + kDemoCorp);
    EXPECT_EQ(scalar(u"SELECT BillType || '|' || DefBlTp || '|' || PostCode FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp}),
              domain::codes::invVat + u"|2|510000"_s);

    // Opened again and saved without touching the invoice data: no history row; a type switched and back
    // with an edit touched writes one.
    TFrmCompanyWellRegister again(client.context);
    again.GetDetail();
    EXPECT_TRUE(again.rbVat->isChecked());
    EXPECT_EQ(again.lblDefBlTp->text(), u"说明：询价单的开票方式默认为当前开票要求的类型(普通发票/增值税发票)"_s);
    again.edtLegalper->setText(u"陈志明"_s);
    again.btnSave->click();
    EXPECT_EQ(client.srv.count(u"BCPL5"_s, u"CorpID = ?"_s, {kDemoCorp}), 1);
    EXPECT_EQ(scalar(u"SELECT Legalper FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp}), u"陈志明"_s);

    TFrmCompanyWellRegister third(client.context);
    third.GetDetail();
    third.rbOrdinary->setChecked(true);
    third.edtBlAddr->setModified(true);
    third.rbVat->setChecked(true);
    EXPECT_TRUE(third.invoiceChanged());
    third.btnSave->click();
    EXPECT_EQ(client.srv.count(u"BCPL5"_s, u"CorpID = ?"_s, {kDemoCorp}), 2);
}

TEST_F(AccountsEndToEnd, TheServerKeepsEachCompanyToItsOwnRows)
{
    const auto other = client.srv.addAccount(u"3100000077"_s, u"keepr"_s, u"Pw-77x"_s);
    client.srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName) VALUES "
                    u"('DA000000-0000-4000-8000-0000000000FF', ?, ?, '别家银行', '别家支行', '1', '别家')"_s,
                    {other.corpGuid, other.corpGuid});

    // Another company's account is neither listed, nor loaded, nor deleted.
    TFrmCompanyBankManage list(client.context);
    list.refreshList();
    EXPECT_EQ(list.kbmtblManage->recordCount(), 0);
    TFrmCompanyBankDetail f(client.context);
    f.TableAction = taEdit;
    f.pDocEntry = u"DA000000-0000-4000-8000-0000000000FF"_s;
    ASSERT_TRUE(f.GetDetail());
    EXPECT_TRUE(f.kbmtblResult->isEmpty());
    ParamText del;
    del.add(u"DataAction"_s, 5);
    del.add(u"DatarowID"_s, u"DA000000-0000-4000-8000-0000000000FF"_s);
    EXPECT_FALSE(remote::updateForForm(&list, client.context, u"GetCompanyBank"_s, del, remote::FailureNotice::silent()));
    EXPECT_EQ(client.srv.count(u"BCPL2"_s), 1);

    // A new account filed under another company, a forged creator: refused, nothing stored.
    TFrmCompanyBankDetail add(client.context);
    add.TableAction = taAppend;
    add.GetDetail();
    MemTable& row = *add.kbmtblResult;
    add.record().beginWrite(row, u"DatarowID"_s);
    row.setValue(u"DocEntry"_s, other.corpGuid);
    row.setValue(u"AcctBank"_s, u"工商银行"_s);
    row.post();
    EXPECT_FALSE(add.record().SaveChanges());
    EXPECT_EQ(add.record().lastErrorAnswer(), u"不能修改其他企业的数据。"_s);
    row.edit();
    row.setValue(u"DocEntry"_s, kDemoCorp);
    row.setValue(u"creMan"_s, server::demo::kLihua);
    row.post();
    EXPECT_FALSE(add.record().SaveChanges());
    EXPECT_EQ(add.record().lastErrorAnswer(), u"不能修改创建人。"_s);
    EXPECT_EQ(client.srv.count(u"BCPL2"_s), 1);

    // The registration data of the company row stay read-only whatever the client sends.
    TFrmCompanyWellRegister info(client.context);
    info.GetDetail();
    MemTable& company = *info.kbmtblResult;
    ASSERT_FALSE(company.isEmpty());
    const QString blHis = scalar(u"SELECT BlHisID FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp});
    company.first();
    company.edit();
    company.setValue(u"BlHisID"_s, u"DA000000-0000-4000-8000-0000000000EE"_s);
    company.setValue(u"Website"_s, u"www.anda.example"_s);
    company.post();
    EXPECT_TRUE(info.record().SaveChanges()) << info.record().lastErrorAnswer().toStdString();
    EXPECT_EQ(scalar(u"SELECT BlHisID FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp}), blHis);
    EXPECT_EQ(scalar(u"SELECT Website FROM BCPL WHERE DocEntry = ?"_s, {kDemoCorp}), u"www.anda.example"_s);
}
