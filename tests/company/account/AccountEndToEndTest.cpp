// The company account and a withdrawal against the real server with its demo data: the account's balances and
// ledgers, a new application made from the list (a bank account added on the way) that lowers the balance and
// writes the ledger once, and an application the server refuses because the balance fell below it meanwhile.

#include "company/account/uApplyRefund.h"
#include "company/account/uCorpAccount.h"
#include "company/account/uRefundApplyManage.h"
#include "company/accounts/uCompanyBankDetail.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "remote/BusinessCall.h"
#include "tests/company/records/CompanyFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using companytest::kDemoCorp;

namespace {

class AccountEndToEnd : public companytest::CompanyRecords {
protected:
    qint64 balanceUnits()
    {
        return client.srv.scalar(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kDemoCorp}).toLongLong();
    }
    void addBank()
    {
        client.srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName, Credate) "
                        u"VALUES ('B0000000-0000-4000-8000-000000000001', ?, ?, '中国工商银行', '广州天河支行', "
                        u"'6222020200112345678', '广州明德汽车维修有限公司', '2026-01-01T09:00:00.000')"_s,
                        {kDemoCorp, kDemoCorp});
    }
};

TEST_F(AccountEndToEnd, AccountShowsTheDemoBalancesAndLedgers)
{
    TFrmCorpAccount f(client.context);
    f.show();
    EXPECT_EQ(f.lblBalance->text(), u"账目余额：￥500"_s);
    // What was paid for the demo's shipped orders: the deposit of one (300) and three paid in full (1490, 1280 and
    // 1956); not what the unpaid ones owe, nor the voided one.
    EXPECT_EQ(f.lblInTransit->text(), u"在途货款：￥5026"_s);
    EXPECT_EQ(f.lblTotal->text(), u"合计余额：￥5526"_s);
    TFrmCorpAccount::LedgerPage& ledger = f.page(1);
    // The balance moves of the last week: the paid recharge, the deduction of an order at its checkout, an order paid
    // from the balance, the return refunded to the balance and the five submitted withdrawals.
    QStringList kinds;
    for (int r = 0; r < ledger.table->recordCount(); ++r)
        kinds << ledger.table->value(r, u"EventKind").toString();
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{u"余额抵扣"_s, u"余额支付"_s, u"在线充值"_s, u"提现"_s, u"提现"_s, u"提现"_s, u"提现"_s,
                                  u"提现"_s, u"退货退款"_s}));
    EXPECT_EQ(ledger.footerCells[2]->text(), u"合计：9"_s);

    f.pcMain->setCurrentIndex(2);
    TFrmCorpAccount::LedgerPage& paid = f.page(3);
    paid.dtpFrom->setDate(QDate::currentDate().addDays(-30));
    paid.btnQuery->click();
    EXPECT_EQ(paid.table->recordCount(), 2);
    EXPECT_EQ(paid.footerCells[2]->text(), u"¥230.25"_s);  // "平台支付"
    EXPECT_EQ(paid.model->index(0, 1).data().toString(), u"银行转账"_s);
    f.resize(1120, 560);
    f.pcMain->setCurrentIndex(0);
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"company_account"_s));
    f.pcMain->setCurrentIndex(2);
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"company_account_withdrawals"_s));

    // The confirmed payments and recharges of the demo: as many rows as the platform confirmed in the range.
    TFrmCorpAccount::LedgerPage& payments = f.page(2);
    payments.dtpFrom->setDate(QDate::currentDate().addDays(-60));
    payments.btnQuery->click();
    const int confirmed = client.srv.count(u"OPAY"_s, u"CorpGUID = ? AND PayStat = 0 AND DealTime >= ?"_s,
                                           {kDemoCorp, QDate::currentDate().addDays(-60).toString(u"yyyy-MM-dd"_s)});
    EXPECT_EQ(payments.table->recordCount(), confirmed);
    f.pcMain->setCurrentIndex(1);
    EXPECT_TRUE(testsupport::saveScreenshot(&f, u"company_account_payments"_s));
}

TEST_F(AccountEndToEnd, NewApplicationFromTheListMovesTheBalanceOnce)
{
    TFrmRefundApplyManage list(client.context);
    list.show();
    ASSERT_EQ(list.kbmtblBill->recordCount(), 2);
    list.resize(1180, 420);
    EXPECT_TRUE(testsupport::saveScreenshot(&list, u"withdrawal_list"_s));
    list.actApprovedUnpaid->trigger();
    EXPECT_EQ(list.kbmtblBill->recordCount(), 1);
    EXPECT_EQ(list.model->index(0, 5).data().toString(), u"平台财务部"_s);
    list.actAwaiting->trigger();

    const qint64 before = balanceUnits();
    QString id;
    // The account is added from the dialog's account page through the bank account dialog.
    onDialog<TFrmCompanyBankDetail>(u"FrmCompanyBankDetail"_s, [&](TFrmCompanyBankDetail* b) {
        b->edtAcctBank->setText(u"招商银行"_s);
        b->edtAcctSub->setText(u"广州体育东路支行"_s);
        b->edtAcctNum->setText(u"755912345610801"_s);
        b->edtAcctName->setText(u"广州明德汽车维修有限公司"_s);
        b->btnSave->click();
        return b->result();
    });
    onDialog<TFrmApplyRefund>(u"FrmApplyRefund"_s, [&](TFrmApplyRefund* f) {
        f->show();
        EXPECT_EQ(f->lblBalance->text(), u"500"_s);
        f->edtApplyMoney->setText(u"120.5"_s);
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"withdrawal_apply"_s));
        f->btnBankClick();
        EXPECT_FALSE(f->btnConfirm->isEnabled());
        f->btnBankAdd->click();
        EXPECT_TRUE(f->btnConfirm->isEnabled());
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"withdrawal_apply_accounts"_s));
        f->btnConfirm->click();
        EXPECT_EQ(f->edtAcctBank->text(), u"招商银行"_s);
        f->mmoRemark->setPlainText(u"本月结余提现"_s);
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"withdrawal_apply_filled"_s));
        f->btnSubmit->click();
        id = f->docEntry();
        return f->result();
    });
    list.actNew->trigger();
    EXPECT_EQ(client.ui.lastText(), u"您申请的提现信息已经成功递交！\r\n我们会尽快为您处理，请耐心等待。"_s);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(balanceUnits(), before - 1205000);
    EXPECT_EQ(client.srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {id}), 1);
    EXPECT_EQ(scalar(u"SELECT State || '|' || AcctNum || '|' || PayKind || '|' || Remark FROM BCPL14 WHERE DocEntry = ?"_s,
                     {id}),
              u"0|755912345610801|2|本月结余提现"_s);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"OrderID = ?"_s, {id}), 1);
    // The list loaded again and shows the new application first.
    EXPECT_EQ(list.kbmtblBill->recordCount(), 3);
    EXPECT_EQ(list.kbmtblBill->value(0, u"DocEntry").toString(), id);
}

TEST_F(AccountEndToEnd, WithdrawalPastTheBalanceIsRefusedByTheServer)
{
    addBank();
    TFrmApplyRefund f(client.context);
    ASSERT_TRUE(f.prepare());
    f.edtApplyMoney->setText(u"300"_s);
    f.btnBankClick();
    f.btnConfirmClick();

    // The dialog's own checks see 500; while its save is on the way another payment leaves 50, so only the
    // server's check at the submit stands between the application and the money.
    auto& faults = client.srv.faults();
    faults.enable(true);
    faults.setDelayMs(150);
    bool lowered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!lowered && faults.callCount(u"UpdateData"_s) > 0) {
            lowered = true;
            client.srv.exec(u"UPDATE OCBL SET BlcMny = 500000 WHERE CorpGUID = ?"_s, {kDemoCorp});
        }
    });
    poll.start(5);
    f.btnSubmitClick();
    poll.stop();
    faults.enable(false);

    ASSERT_TRUE(lowered);
    EXPECT_EQ(client.ui.lastText(), u"您申请的提现金额不能大于可用余额【50】"_s);
    EXPECT_EQ(balanceUnits(), 500000);
    EXPECT_EQ(client.srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {f.docEntry()}), 0);
    EXPECT_EQ(scalar(u"SELECT State FROM BCPL14 WHERE DocEntry = ?"_s, {f.docEntry()}), u"-1"_s);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"OrderID = ?"_s, {f.docEntry()}), 0);
    EXPECT_NE(f.result(), 1);

    // A smaller amount, submitted again: the stored application is changed and submitted.
    f.edtApplyMoney->setText(u"50"_s);
    f.btnSubmitClick();
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(balanceUnits(), 0);
    EXPECT_EQ(scalar(u"SELECT ApplyMoney FROM BCPL14 WHERE DocEntry = ?"_s, {f.docEntry()}), u"500000"_s);
}

}  // namespace
