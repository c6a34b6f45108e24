// The account dialog, the withdrawal list and the application dialog on the scripted server: what they send,
// what they show, and how the application is stored and submitted when a step fails.

#include "company/account/uApplyRefund.h"
#include "company/account/uCorpAccount.h"
#include "company/account/uRefundApplyManage.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "remote/BusinessCall.h"
#include "tests/support/ClientFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// Wraps a money literal such as u"120.5" as an rpc value for the scripted tables. The literal must
// parse, because the parse result is dereferenced directly.
rpc::Value cur(const char16_t* text)
{
    return rpc::Value(*Money::parse(QStringView(text)));
}

class AccountForms : public ::testing::Test {
protected:
    // Every form below works on client.context, so the login must succeed first.
    void SetUp() override { ASSERT_TRUE(client.login()); }

    // Returns one string per call sent to this business and action, so .last() is the most recent
    // call and size() counts the calls.
    QStringList sentParams(const QString& business, int action)
    {
        QStringList out;
        for (const ParamText& p : client.net->paramsOf(business, action))
            out << p.text();
        return out;
    }
    // UpdateData is the call that stores the application row, so this counts the saves.
    int updateCalls() const { return int(client.net->sentOf(u"UpdateData"_s).size()); }

    // The withdrawal business answering a balance and an empty template; accounts as given.
    void scriptWithdrawal(const char16_t* balance, const QList<QList<rpc::Value>>& accounts)
    {
        // Action 0 answers the balance, action 1 an empty application row with the columns the
        // dialog fills, and action 2 the bank accounts given.
        client.net->on(u"GetRefundManage"_s, 0,
                       ScriptedTransport::withTables({ScriptedTransport::table({u"BlcMny:c"_s}, {{cur(balance)}})}));
        client.net->on(u"GetRefundManage"_s, 1,
                       ScriptedTransport::withTables({ScriptedTransport::table(
                           {u"DocEntry"_s, u"Status"_s, u"CorpID"_s, u"Approvel"_s, u"CreMan"_s, u"ApplyMoney:c"_s,
                            u"AcctBank"_s, u"AcctSub"_s, u"AcctNum"_s, u"AcctName"_s, u"PayKind:i"_s, u"Remark"_s},
                           {})}));
        client.net->on(u"GetRefundManage"_s, 2,
                       ScriptedTransport::withTables({ScriptedTransport::table(
                           {u"DatarowID"_s, u"AcctBank"_s, u"AcctSub"_s, u"AcctNum"_s, u"AcctName"_s}, accounts)}));
    }
    // The account number has 26 digits, which lets a test check that it arrives uncut.
    static QList<QList<rpc::Value>> oneAccount()
    {
        return {{rpc::Value(u"B0000000-0000-4000-8000-000000000001"_s), rpc::Value(u"中国工商银行"_s),
                 rpc::Value(u"广州天河支行"_s), rpc::Value(u"62220202001123456789012345"_s),
                 rpc::Value(u"示例汽修有限公司"_s)}};
    }
    // A prepared dialog with an amount typed and the first account chosen.
    void fill(TFrmApplyRefund& f, const QString& amount)
    {
        // prepare() loads the balance, the template and the accounts. Then btnBankClick opens the
        // account page and btnConfirmClick copies the first account into the form. Skipping
        // prepare leaves no account to confirm.
        ASSERT_TRUE(f.prepare());
        f.edtApplyMoney->setText(amount);
        f.btnBankClick();
        f.btnConfirmClick();
        f.mmoRemark->setPlainText(u"月底结余\n请尽快处理"_s);
    }

    testsupport::ScriptedClient client;
};

TEST_F(AccountForms, AccountShowsTheBalancesAndTheLedgerOfTheLastWeek)
{
    // Action 1 answers three one-row tables: balance 100, deposit 20 sent as text, and in-transit
    // 5. The total label below reads 100 + 20 + 5 = 125.
    client.net->on(u"GetAcountForCust"_s, 1,
                   ScriptedTransport::withTables({ScriptedTransport::table({u"BlcMny:c"_s}, {{cur(u"100")}}),
                                                  ScriptedTransport::table({u"TmpBL"_s}, {{rpc::Value(u"20"_s)}}),
                                                  ScriptedTransport::table({u"TmpBL:c"_s}, {{cur(u"5")}})}));
    client.net->on(
        u"GetAcountForCust"_s, 2,
        ScriptedTransport::withTables({ScriptedTransport::table(
            {u"CreDate"_s, u"EventDate"_s, u"EventKind"_s, u"Credits:c"_s, u"Debits:c"_s, u"CDKind"_s, u"balance:c"_s,
             u"OrdMoney1:c"_s, u"GwhMny1:c"_s, u"EventBak"_s, u"LnkDocKd"_s, u"AprMan"_s, u"IsClose"_s},
            {{rpc::Value(u"2026-12-01 08:00:00"_s), rpc::Value(u"2026-12-01 08:00:00"_s), rpc::Value(u""_s),
              cur(u"500"), cur(u"0"), rpc::Value(u""_s), cur(u"500"), cur(u"0"), cur(u"0"), rpc::Value(u""_s),
              rpc::Value(u""_s), rpc::Value(u""_s), rpc::Value(u"True"_s)},
             {rpc::Value(u"2026-12-03 10:00:00"_s), rpc::Value(u"2026-12-03 10:00:00"_s), rpc::Value(u"提现"_s),
              cur(u"0"), cur(u"1234.5"), rpc::Value(u"1"_s), cur(u"-734.5"), cur(u"0"), cur(u"0"),
              rpc::Value(u"提现申请 TX000001"_s), rpc::Value(u"BCPL8"_s), rpc::Value(u""_s),
              rpc::Value(u"False"_s)}})}));
    TFrmCorpAccount f(client.context);
    f.show();
    const QDate today = QDate::currentDate();
    // Opening the form sends only the balances and the first ledger. The other tabs stay unloaded.
    EXPECT_EQ(client.net->businessesSent(), (QStringList{u"GetAcountForCust/1"_s, u"GetAcountForCust/2"_s}));
    // The range runs from seven days back to tomorrow. On 2026-12-10 it sends FromDate=2026-12-03
    // and ToDate=2026-12-11.
    EXPECT_EQ(sentParams(u"GetAcountForCust"_s, 2),
              QStringList{u"DataAction=2\r\nResultDataset=1\r\nDocKind=1\r\nFromDate=%1\r\nToDate=%2\r\n"_s.arg(
                  today.addDays(-7).toString(u"yyyy-MM-dd"_s), today.addDays(1).toString(u"yyyy-MM-dd"_s))});
    EXPECT_EQ(f.lblBalance->text(), u"账目余额：￥100"_s);
    EXPECT_EQ(f.lblDeposit->text(), u"订金余额：￥20"_s);
    EXPECT_EQ(f.lblInTransit->text(), u"在途货款：￥5"_s);
    EXPECT_EQ(f.lblTotal->text(), u"合计余额：￥125"_s);

    TFrmCorpAccount::LedgerPage& p = f.page(1);
    ASSERT_EQ(p.model->rowCount(), 2);
    // Finds the column by its header caption. A field with no shown column reads "<no column>".
    const auto shown = [&](int row, const QString& field) {
        for (int c = 0; c < p.model->columnCount(); ++c)
            if (p.model->headerData(c, Qt::Horizontal).toString() == field)
                return p.model->index(row, c).data().toString();
        return u"<no column>"_s;
    };
    // The row with an empty EventKind shows as the opening balance. IsClose "True"/"False" show as
    // 已结/未结.
    EXPECT_EQ(shown(0, u"业务类型"_s), u"期初余额"_s);
    EXPECT_EQ(shown(0, u"月结标志"_s), u"已结"_s);
    EXPECT_EQ(shown(1, u"月结标志"_s), u"未结"_s);
    // EventDate is shown as a date only, without its time.
    EXPECT_EQ(shown(1, u"业务日期"_s), u"2026-12-03"_s);
    // LnkDocKd "BCPL8" is shown as 收/付款单.
    EXPECT_EQ(shown(1, u"关联单据"_s), u"收/付款单"_s);
    EXPECT_EQ(shown(1, u"借贷方向"_s), u"<no column>"_s);  // hidden
    // Column 2 shows the row count. Column 4 sums the debits, 0 + 1234.5 = 1234.5.
    EXPECT_EQ(p.footerCells[2]->text(), u"合计：2"_s);      // under "业务类型"
    EXPECT_EQ(p.footerCells[4]->text(), u"1234.5"_s);       // the sum of "支出"

    // The hidden tabs; the other tabs load only on their own "查询".
    EXPECT_FALSE(f.pcMain->isTabVisible(3));
    EXPECT_FALSE(f.pcMain->isTabVisible(4));
    EXPECT_TRUE(f.pcMain->isTabVisible(2));
    EXPECT_FALSE(f.GetLedger(0));
    // The sent ToDate is one day past the chosen end, so 2016-06-07 goes out as 2016-06-08.
    // DocKind=3 belongs to page 3.
    f.page(3).dtpFrom->setDate(QDate(2016, 6, 1));
    f.page(3).dtpTo->setDate(QDate(2016, 6, 7));
    f.page(3).btnQuery->click();
    EXPECT_EQ(sentParams(u"GetAcountForCust"_s, 2).last(),
              u"DataAction=2\r\nResultDataset=1\r\nDocKind=3\r\nFromDate=2016-06-01\r\nToDate=2016-06-08\r\n"_s);

    // A failed balance read shows the query error and leaves the figures.
    client.net->on(u"GetAcountForCust"_s, 1, ScriptedTransport::errorText(u"服务器忙，请稍后再试。"_s));
    EXPECT_FALSE(f.GetBalances());
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    EXPECT_EQ(f.lblTotal->text(), u"合计余额：￥125"_s);
}

TEST_F(AccountForms, ListSendsTheStateAndRangeAndNamesTheUsers)
{
    // Action 4 answers the applications and a user table keyed by DocEntry. CreMan "U1" resolves
    // to 李华, while AprMan "U9" has no row.
    client.net->on(u"GetRefundManage"_s, 4,
                   ScriptedTransport::withTables(
                       {ScriptedTransport::table({u"DocNum"_s, u"CreMan"_s, u"CreDate"_s, u"ApplyMoney:c"_s,
                                                  u"AprMoney:c"_s, u"AprMan"_s, u"AprDate"_s, u"AprRemark"_s,
                                                  u"PayKind:i"_s, u"AcctBank"_s, u"AcctSub"_s, u"AcctNum"_s,
                                                  u"AcctName"_s, u"Remark"_s},
                                                 {{rpc::Value(u"TX000001"_s), rpc::Value(u"U1"_s),
                                                   rpc::Value(u"2026-12-10 09:00"_s), cur(u"120.5"), rpc::Value(),
                                                   rpc::Value(u"U9"_s), rpc::Value(), rpc::Value(),
                                                   rpc::Value(qint64(2)), rpc::Value(u"中国工商银行"_s),
                                                   rpc::Value(u"天河支行"_s), rpc::Value(u"6222"_s),
                                                   rpc::Value(u"示例汽修"_s), rpc::Value(u"月底结余\n请尽快处理"_s)}}),
                        ScriptedTransport::table({u"DocEntry"_s, u"ShowName"_s}, {{rpc::Value(u"U1"_s), rpc::Value(u"李华"_s)}})}));
    TFrmRefundApplyManage f(client.context);
    f.show();
    const QDate today = QDate::currentDate();
    // DocKind=0 is the starting "等待审批" state. This business takes BeginDate/EndDate, not
    // FromDate/ToDate, over the same seven-days-back-to-tomorrow range.
    EXPECT_EQ(sentParams(u"GetRefundManage"_s, 4),
              QStringList{u"DataAction=4\r\nResultDataset=1\r\nDocKind=0\r\nBeginDate=%1\r\nEndDate=%2\r\n"_s.arg(
                  today.addDays(-7).toString(u"yyyy-MM-dd"_s), today.addDays(1).toString(u"yyyy-MM-dd"_s))});
    EXPECT_EQ(f.lblCaption->text(), u"当前单据状态：等待审批"_s);
    EXPECT_EQ(f.model->index(0, 1).data().toString(), u"李华"_s);
    EXPECT_EQ(f.model->index(0, 5).data().toString(), QString());  // an unknown user shows nothing
    // PayKind 2 is shown as 银行转账.
    EXPECT_EQ(f.model->index(0, 8).data().toString(), u"银行转账"_s);
    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal).toString(), u"申请\n录入人"_s);
    // The remark memo: its first line in the cell, the whole text on the pointer.
    EXPECT_EQ(f.model->index(0, 13).data().toString(), u"月底结余"_s);
    EXPECT_EQ(f.model->index(0, 13).data(Qt::ToolTipRole).toString(), u"月底结余\n请尽快处理"_s);
    // Model columns follow the answered table's order, so 4 to 7 are the approval amount,
    // approver, date and remark. They are hidden while waiting for approval and shown for the paid
    // history.
    for (int c : {4, 5, 6, 7})
        EXPECT_TRUE(f.grdBill->isColumnHidden(c)) << c;

    f.actPaid->trigger();
    EXPECT_EQ(f.lblCaption->text(), u"当前单据状态：已付款历史"_s);
    EXPECT_TRUE(sentParams(u"GetRefundManage"_s, 4).last().contains(u"DocKind=2\r\n"_s));
    for (int c : {4, 5, 6, 7})
        EXPECT_FALSE(f.grdBill->isColumnHidden(c)) << c;
    EXPECT_EQ(f.ribbonTabs().first().groups.first().caption, u"申请清单"_s);

    // A failed load keeps the rows.
    client.net->on(u"GetRefundManage"_s, 4, ScriptedTransport::dropped());
    // With the connection dropped, LoadList fails and the row already loaded stays.
    EXPECT_FALSE(f.LoadList());
    EXPECT_EQ(f.kbmtblBill->recordCount(), 1);
}

TEST_F(AccountForms, SubmitStoresThenSubmitsAndSendsTheReminder)
{
    scriptWithdrawal(u"500", oneAccount());
    TFrmApplyRefund f(client.context);
    fill(f, u"120.5"_s);
    // The account number arrives whole (longer than a typed number may be).
    EXPECT_EQ(f.edtAcctNum->text(), u"62220202001123456789012345"_s);
    // Submitting stores the row through UpdateData into BCPL14 keyed by DocEntry. It then submits
    // it with action 3 and that BillID, then sends one reminder through action 6.
    f.btnSubmitClick();

    ASSERT_EQ(updateCalls(), 1);
    const rpc::Record save = client.net->sentOf(u"UpdateData"_s).first().params;
    EXPECT_EQ(save.value(u"TableName0"_s).text(), u"BCPL14"_s);
    EXPECT_EQ(save.value(u"KeyField0"_s).text(), u"DocEntry"_s);
    const QString id = f.docEntry();
    EXPECT_EQ(sentParams(u"GetRefundManage"_s, 3),
              QStringList{u"DataAction=3\r\nResultDataset=0\r\nBillID=%1\r\n"_s.arg(id)});
    // Exactly one reminder is sent, tied to the application by OrderID, with lever "6".
    const QList<ParamText> hints = client.net->paramsOf(u"HWX_HintList"_s, 6);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0].value(u"HintCaption"), u"财务管理"_s);
    EXPECT_EQ(hints[0].value(u"Content"), u"示例汽修提交了提现申请"_s);
    EXPECT_EQ(hints[0].value(u"OrderID"), id);
    EXPECT_EQ(hints[0].value(u"lever"), u"6"_s);
    EXPECT_EQ(client.ui.lastText(), u"您申请的提现信息已经成功递交！\r\n我们会尽快为您处理，请耐心等待。"_s);
    EXPECT_EQ(f.result(), 1);
    // After the submit, the stored row keeps PayKind 2 and the bank fields of the chosen account.
    EXPECT_EQ(f.kbmtblRefund->value(u"PayKind").toInt(), 2);
    EXPECT_EQ(f.kbmtblRefund->value(u"AcctBank").toString(), u"中国工商银行"_s);
}

TEST_F(AccountForms, FailedSubmitKeepsTheStoredRowAndARetryDoesNotInsertAgain)
{
    scriptWithdrawal(u"500", oneAccount());
    // The store succeeds but the submit fails. One UpdateData is sent, no reminder, the button
    // stays enabled and the dialog is not accepted.
    client.net->on(u"GetRefundManage"_s, 3, ScriptedTransport::errorText(u"服务器忙，请稍后再试。"_s));
    TFrmApplyRefund f(client.context);
    fill(f, u"100"_s);
    f.btnSubmitClick();
    EXPECT_EQ(updateCalls(), 1);
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    EXPECT_TRUE(client.net->paramsOf(u"HWX_HintList"_s).isEmpty());
    EXPECT_TRUE(f.btnSubmit->isEnabled());
    EXPECT_NE(f.result(), 1);

    client.net->on(u"GetRefundManage"_s, 3, ScriptedTransport::ok());
    // The retry finds the stored row unchanged, so it sends only action 3 again. That makes two
    // submits and still one save.
    f.btnSubmitClick();
    EXPECT_EQ(updateCalls(), 1);  // nothing changed since it was stored: no insert again
    // On failure, the shown messages are printed to explain the count.
    EXPECT_EQ(client.net->paramsOf(u"GetRefundManage"_s, 3).size(), 2) << client.ui.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.result(), 1);
}

TEST_F(AccountForms, RefusedSaveShowsTheServersTextAndARetrySendsTheInsertAgain)
{
    scriptWithdrawal(u"500", oneAccount());
    int saves = 0;
    // The first UpdateData is answered with the server's error text. Every later call, including
    // the second save, gets the default answer.
    client.net->onCall = [&](const remote::RpcCall& call) {
        if (call.method == u"UpdateData"_s && ++saves == 1)
            return remote::RpcOutcome::answered(rpc::ErrorText{u"不能修改其他企业的数据。"_s});
        return client.net->defaultAnswer(call);
    };
    TFrmApplyRefund f(client.context);
    fill(f, u"100"_s);
    f.btnSubmitClick();
    // The refusal text is shown as sent, and nothing is submitted after a failed store.
    EXPECT_EQ(client.ui.lastText(), u"不能修改其他企业的数据。"_s);
    EXPECT_TRUE(client.net->paramsOf(u"GetRefundManage"_s, 3).isEmpty());
    f.btnSubmitClick();
    ASSERT_EQ(saves, 2);
    const auto calls = client.net->sentOf(u"UpdateData"_s);
    // Both saves carry the same delta: the refused row was never stored, so the retry inserts it
    // again.
    EXPECT_EQ(calls[0].params.value(u"Delta0"_s), calls[1].params.value(u"Delta0"_s));
    EXPECT_EQ(f.result(), 1);
}

TEST_F(AccountForms, ServersRefusalOfTheSubmitIsShownAsItCame)
{
    scriptWithdrawal(u"500", oneAccount());
    // Action 3 refuses. Its message reaches the user unchanged, and no reminder follows.
    client.net->on(u"GetRefundManage"_s, 3, ScriptedTransport::refused(u"您申请的提现金额不能大于可用余额【80】"_s));
    TFrmApplyRefund f(client.context);
    fill(f, u"100"_s);
    f.btnSubmitClick();
    EXPECT_EQ(client.ui.lastText(), u"您申请的提现金额不能大于可用余额【80】"_s);
    EXPECT_NE(f.result(), 1);
    EXPECT_TRUE(client.net->paramsOf(u"HWX_HintList"_s).isEmpty());
}

TEST_F(AccountForms, ChecksBeforeAnythingIsStored)
{
    // With a balance of -50, the checks run in this order: empty amount, amount not above zero, no
    // account chosen, amount over the balance. No check stores anything.
    scriptWithdrawal(u"-50", oneAccount());
    TFrmApplyRefund f(client.context);
    ASSERT_TRUE(f.prepare());
    EXPECT_EQ(f.lblBalance->text(), u"-50"_s);
    f.btnSubmitClick();
    EXPECT_EQ(client.ui.lastText(), u"请您输入申请提现金额！"_s);
    f.edtApplyMoney->setText(u"0.00"_s);
    f.btnSubmitClick();
    EXPECT_EQ(client.ui.lastText(), u"您申请的提现金额必须大于【0】！"_s);
    f.edtApplyMoney->setText(u"30"_s);
    f.btnSubmitClick();
    EXPECT_EQ(client.ui.lastText(), u"请选择收款银行信息！"_s);
    f.btnBankClick();
    f.btnConfirmClick();
    f.btnSubmitClick();
    EXPECT_EQ(client.ui.lastText(), u"您申请的退款金额不能大于可用余额【-50】"_s);
    EXPECT_EQ(updateCalls(), 0);
    EXPECT_TRUE(f.btnSubmit->isEnabled());
    // The amount field takes no second point, no sign and no fifth decimal.
    f.edtApplyMoney->clear();
    // "-" is refused, the second "." is refused, and of "34567" only four decimals are kept,
    // giving "1.2345".
    QTest::keyClicks(f.edtApplyMoney, u"-1.2.34567"_s);
    EXPECT_EQ(f.edtApplyMoney->text(), u"1.2345"_s);
}

TEST_F(AccountForms, AccountPageWithoutAccounts)
{
    // With no accounts, the account page keeps Confirm disabled and shows the notice. Cancel
    // returns to the application page.
    scriptWithdrawal(u"500", {});
    TFrmApplyRefund f(client.context);
    ASSERT_TRUE(f.prepare());
    f.show();
    f.btnBankClick();
    EXPECT_EQ(f.pcMain->currentWidget(), f.tsBank);
    EXPECT_FALSE(f.btnConfirm->isEnabled());
    EXPECT_TRUE(f.lblNoBank->isVisible());
    EXPECT_EQ(f.lblNoBank->text(), u"没有企业收款银行信息"_s);
    f.btnBankCancel->click();
    EXPECT_EQ(f.pcMain->currentWidget(), f.tsApply);
}

TEST_F(AccountForms, FailedTemplateStopsThePreparation)
{
    scriptWithdrawal(u"500", {});
    // With the template and the balance both dropped, prepare fails, pBalance stays an empty Money
    // and the generic query message is shown.
    client.net->on(u"GetRefundManage"_s, 1, ScriptedTransport::dropped());
    client.net->on(u"GetRefundManage"_s, 0, ScriptedTransport::dropped());
    TFrmApplyRefund f(client.context);
    EXPECT_FALSE(f.prepare());
    EXPECT_EQ(f.pBalance, Money());
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
}

}  // namespace
