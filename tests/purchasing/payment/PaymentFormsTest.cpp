// The order payment, the payment records and the recharge dialog driven offscreen against scripted answers: the
// requests as sent, the messages shown, the pages opened (only for a checked record id, on the site address), the
// transfer note and its reminder (only after the note was stored), the records' pages and display rules.

#include "forms/ContractTable.h"
#include "forms/PagerBar.h"
#include "forms/contracts/Orders.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/payment/PaymentLogic.h"
#include "purchasing/payment/uAccessoriesPayment.h"
#include "purchasing/payment/uPaymentOnline.h"
#include "purchasing/payment/uRechargeEdit.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;
using testsupport::waitFor;

namespace {

// Ids are upper-case GUIDs; paymentPageUrl rejects the lower-case form, so a record reply needs
// this form to open a page.
const QString kOrder = u"D0C70000-0000-4000-8000-000000000001"_s;
const QString kRecord = u"3F2504E0-4F89-41D3-9A0C-0305E82C3301"_s;

// A one-row reply holding a record id and its PayStat as an integer. PayStat 0 means already paid,
// and those replies open no page; 2 and 1 are used for records still to pay.
remote::RpcOutcome recordReply(const QString& id, const QString& payStat)
{
    return ScriptedTransport::withTables(
        {ScriptedTransport::table({u"DatarowID"_s, u"PayStat:i"_s}, {{rpc::Value(id), rpc::Value(payStat.toLongLong())}})});
}
remote::RpcOutcome balanceReply(const QString& amount)
{
    // The dereference assumes `amount` parses as money.
    return ScriptedTransport::withTables(
        {ScriptedTransport::table({u"BlcMny:c"_s}, {{rpc::Value(*Money::parse(amount))}})});
}

QStringList lines(const ParamText& p)
{
    // Rebuilds "key=value" strings in the order they were sent, so tests below check key order as
    // well as content.
    QStringList out;
    for (const auto& [k, v] : ParamText::parse(p.text()))
        out << k + u'=' + v;
    return out;
}

class PaymentForms : public ::testing::Test {
protected:
    // Every test starts logged in; a failed login stops the test before it runs.
    void SetUp() override { ASSERT_TRUE(client.login()); }

    // The order has 2 items, a deposit of "0" and a deduction of "0". The transfer flag chooses
    // whether the dialog opens on the transfer tab or the online tab.
    std::unique_ptr<TFrmAccessoriesPayment> payment(const QString& amount, bool transfer = false)
    {
        auto form = std::make_unique<TFrmAccessoriesPayment>(client.context);
        form->prepare({kOrder, u"CG2612130000001"_s, 2, amount, u"0"_s, u"0"_s, transfer});
        return form;
    }
    // Builds the expected page: the site address with its path replaced and the query ID=id.
    QUrl page(const QString& path, const QString& id) const
    {
        QUrl u = client.remote->settings().webSiteUrl();
        u.setPath(path);
        u.setQuery(u"ID="_s + id);
        return u;
    }
    QList<ParamText> sent(int action, const QString& business = u"GetPaymentOnline"_s)
    {
        // Returns the parameter sets recorded for one business name and DataAction, in the order
        // they were sent.
        return client.net->paramsOf(business, action);
    }

    testsupport::ScriptedClient client;
};

}  // namespace

// ---- order payment: online -----------------------------------------------------------------------------------------

TEST_F(PaymentForms, TheCallerFillsTheOrderLabelsAndTheAmountToPay)
{
    auto form = std::make_unique<TFrmAccessoriesPayment>(client.context);
    // PayMoney is the amount minus the deposit and the balance deduction: 1280.5 − 100 − 80.5 =
    // 1100, shown as "1100".
    form->prepare({kOrder, u"CG2612130000001"_s, 2, u"1280.5"_s, u"100"_s, u"80.5"_s, true});
    EXPECT_EQ(form->lbldh->text(), u"订单单号：CG2612130000001"_s);
    EXPECT_EQ(form->lbldh->toolTip(), u"CG2612130000001"_s);
    EXPECT_EQ(form->lblxm->text(), u"订单项目：2"_s);
    EXPECT_EQ(form->lblje->text(), u"订单金额：1280.5"_s);
    EXPECT_EQ(form->lblDj->text(), u"已付订金：100  余额抵扣：80.5"_s);
    EXPECT_EQ(form->PayMoney, Money::fromInteger(1100));
    EXPECT_EQ(form->lblPay->text(), u"待支付金额：1100"_s);
    EXPECT_EQ(form->lblPay1->text(), u"待支付金额：1100"_s);
    EXPECT_EQ(form->pgcPay->currentWidget(), form->tsTransfer);
    // With both deposit and deduction "0", the deposit line stays empty.
    EXPECT_EQ(payment(u"10"_s)->lblDj->text(), QString());
    const auto online = payment(u"10"_s);
    EXPECT_EQ(online->pgcPay->currentWidget(), online->tsOnline);
}

TEST_F(PaymentForms, NothingToPaySendsNothing)
{
    auto form = payment(u"0"_s);
    // A zero amount stops before any request, and the button stays enabled for another try.
    form->btnPay->click();
    EXPECT_EQ(client.ui.lastText(), u"支付金额必须大于0！"_s);
    EXPECT_TRUE(sent(4).isEmpty());
    EXPECT_TRUE(form->btnPay->isEnabled());
}

TEST_F(PaymentForms, AnOnlinePaymentOpensThePaymentPageOfTheNewRecord)
{
    client.net->on(u"GetPaymentOnline"_s, 4, recordReply(kRecord, u"2"_s));
    auto form = payment(u"356.8"_s);
    form->btnPay->click();
    ASSERT_EQ(sent(4).size(), 1);
    const QStringList l = lines(sent(4).first());
    // Six lines. "DatarowID=" is 10 characters plus a 36-character GUID, so the form sends a full
    // new id each time. The page then opens for the id the server returns, kRecord, not the one
    // sent.
    ASSERT_EQ(l.size(), 6) << l.join(u' ').toStdString();
    EXPECT_EQ(l[0], u"DataAction=4"_s);
    EXPECT_TRUE(l[1].startsWith(u"DatarowID="_s) && l[1].size() == 10 + 36);
    EXPECT_EQ(l.mid(2), QStringList({u"SubKind=1"_s, u"OrderAmount=356.8"_s, u"PurchaseID="_s + kOrder, u"ResultDataset=1"_s}));
    ASSERT_EQ(client.ui.urls.size(), 1);
    EXPECT_EQ(client.ui.urls.first(), page(u"/Plus/alipay/default.aspx"_s, kRecord));
    EXPECT_EQ(form->FPayID, kRecord);
    // The record id is kept in FPayID, and the online tab moves to its second page.
    EXPECT_EQ(form->pgcOnline->currentIndex(), 1);

    // "重新付款" makes another record and opens its page; "查看帮助" opens the help page.
    client.net->on(u"GetPaymentOnline"_s, 4, recordReply(u"3F2504E0-4F89-41D3-9A0C-0305E82C3302"_s, u"1"_s));
    form->btnRepay->click();
    EXPECT_EQ(sent(4).size(), 2);
    EXPECT_EQ(client.ui.urls.last(), page(u"/Plus/alipay/default.aspx"_s, u"3F2504E0-4F89-41D3-9A0C-0305E82C3302"_s));
    // Help opens a fixed path with a CateID query instead of a record id.
    form->btnHelp->click();
    QUrl help = client.remote->settings().webSiteUrl();
    help.setPath(u"/Page/Help.aspx"_s);
    help.setQuery(u"CateID=0138F9BD-8808-4529-8201-C95DF8393843"_s);
    EXPECT_EQ(client.ui.urls.last(), help);
}

TEST_F(PaymentForms, APaidOrderOrAnUncheckedRecordIdOpensNoPage)
{
    struct Case {
        QString id, payStat, message;
    };
    // An empty id or a record with PayStat 0 shows one of two "already paid" messages and keeps
    // the first online page. An id that is not a GUID, even with PayStat 2, opens no page.
    const Case cases[] = {
        {QString(), u"0"_s, u"此单已经付款完成，无需重复支付"_s},
        {kRecord, u"0"_s, u"此单已经成功支付，无需重复支付"_s},
        {u"x?ID=1&evil=../../etc"_s, u"2"_s, QString()},
    };
    for (const Case& c : cases) {
        // Clearing first means the urls and messages checked come only from this case.
        client.ui.clear();
        client.net->on(u"GetPaymentOnline"_s, 4, recordReply(c.id, c.payStat));
        auto form = payment(u"10"_s);
        form->btnPay->click();
        EXPECT_TRUE(client.ui.urls.isEmpty()) << c.id.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(client.ui.lastText(), c.message);
            EXPECT_EQ(form->pgcOnline->currentIndex(), 0);
        }
    }
    // A failed record request shows the query error and opens nothing.
    client.ui.clear();
    client.net->on(u"GetPaymentOnline"_s, 4, ScriptedTransport::refused(u"x"_s));
    auto form = payment(u"10"_s);
    // A refused request shows an error, opens nothing and leaves the button enabled.
    form->btnPay->click();
    EXPECT_FALSE(client.ui.lastText().isEmpty());
    EXPECT_TRUE(client.ui.urls.isEmpty());
    EXPECT_TRUE(form->btnPay->isEnabled());
}

TEST_F(PaymentForms, PayMentPageAddressesAreBuiltOnlyFromAGuidOnAWebSite)
{
    const QUrl site(u"https://shop.example.test/base/"_s);
    // The site's own path "/base/" is kept and the channel's path is appended. Text that is not a
    // GUID, a lower-case GUID, or a file: address yields no URL.
    EXPECT_EQ(payment::paymentPageUrl(site, payment::Channel::Bill99, kRecord)->toString(),
              u"https://shop.example.test/base/Plus/99bill/KqPay.aspx?ID="_s + kRecord);
    EXPECT_FALSE(payment::paymentPageUrl(site, payment::Channel::Alipay, u"javascript:alert(1)"_s));
    EXPECT_FALSE(payment::paymentPageUrl(site, payment::Channel::Alipay, kRecord.toLower()));
    EXPECT_FALSE(payment::paymentPageUrl(QUrl(u"file:///etc/"_s), payment::Channel::Alipay, kRecord));
}

// ---- order payment: balance ----------------------------------------------------------------------------------------

TEST_F(PaymentForms, TheBalanceTabAllowsPayingOnlyWhatTheBalanceCovers)
{
    auto form = payment(u"100"_s);
    // A balance of 99.99 disables paying 100, while 100 or more enables it: the button needs a
    // balance at least equal to PayMoney.
    for (const auto& [balance, enabled] : {std::pair{u"99.99"_s, false}, std::pair{u"100"_s, true}, std::pair{u"250"_s, true}}) {
        client.net->on(u"GetPaymentOnline"_s, 5, balanceReply(balance));
        form->pgcPay->setCurrentWidget(form->tsTransfer);
        // Switching away first matters, since only selecting the balance tab triggers the refresh.
        form->pgcPay->setCurrentWidget(form->tsBalance);  // selecting the tab refreshes
        EXPECT_EQ(form->lblBalance->text(), u"当前账户余额："_s + Money::parse(balance)->toString());
        EXPECT_EQ(form->btnBalancePay->isEnabled(), enabled) << balance.toStdString();
    }
    // The balance query sends just these two keys.
    EXPECT_EQ(lines(sent(5).first()), QStringList({u"DataAction=5"_s, u"ResultDataset=1"_s}));
}

TEST_F(PaymentForms, ABalancePaymentAsksFirstShowsTheServersAnswerAndCloses)
{
    client.net->on(u"GetPaymentOnline"_s, 6, ScriptedTransport::withTables(
                                                 {ScriptedTransport::table({u"Msg"_s}, {{rpc::Value(u"余额支付成功！"_s)}})}));
    auto form = payment(u"100"_s);
    // Answers are queued for the next question. No sends nothing; Yes sends action 6, shows Msg
    // and accepts the dialog.
    client.ui.answers = {ui::No};
    form->btnBalancePayClick();
    EXPECT_EQ(client.ui.messages.last().text, u"是否确定立刻支付吗？"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"信息"_s);
    EXPECT_TRUE(sent(6).isEmpty());

    client.ui.answers = {ui::Yes};
    form->btnBalancePayClick();
    ASSERT_EQ(sent(6).size(), 1);
    // In this request ResultDataset comes before DataAction, unlike the online payment request.
    EXPECT_EQ(lines(sent(6).first()), QStringList({u"ResultDataset=1"_s, u"DataAction=6"_s, u"PurchaseID="_s + kOrder}));
    EXPECT_EQ(client.ui.lastText(), u"余额支付成功！"_s);
    EXPECT_EQ(form->result(), 1);
}

// ---- order payment: transfer ---------------------------------------------------------------------------------------

TEST_F(PaymentForms, ASavedTransferNoteIsStoredFlatAndThenRemindedAsTyped)
{
    auto form = payment(u"10"_s, true);
    // An empty note shows a prompt and sends no DataAction 9 request.
    form->btnSave->click();
    EXPECT_EQ(client.ui.lastText(), u"请输入您具体转账的信息：用户名,转账金额，银行等!"_s);
    EXPECT_TRUE(sent(9, u"GetPurchaseDocumentsNew"_s).isEmpty());

    // The outer spaces are trimmed and the inner newline is stored as `\x0b` in PayBak. Only after
    // storing is a reminder sent to HWX_HintList, and restoring its line breaks gives back the
    // note as typed.
    form->mmoNote->setPlainText(u"  工商银行 张三\n转账1200元  "_s);
    form->btnSave->click();
    const QList<ParamText> notes = sent(9, u"GetPurchaseDocumentsNew"_s);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().value(u"DataAction"), u"9"_s);
    EXPECT_EQ(notes.first().value(u"DocEntry"), kOrder);
    EXPECT_EQ(notes.first().value(u"PayBak"), u"工商银行 张三\x0b转账1200元"_s);
    const QList<ParamText> reminders = client.net->paramsOf(u"HWX_HintList"_s);
    ASSERT_EQ(reminders.size(), 1);
    const QString content = ParamText::restoreLineBreaks(reminders.first().value(u"Content"));
    EXPECT_TRUE(content.startsWith(client.remote->CorpShortName() + u"向您发送了采购单【CG2612130000001】的转账提醒内容："_s))
        << content.toStdString();
    EXPECT_TRUE(content.contains(u"工商银行 张三\n转账1200元"_s)) << content.toStdString();
    EXPECT_EQ(client.ui.lastText(), u"您的转账信息已提交，我们会尽快为您核对确认！"_s);
    EXPECT_EQ(form->result(), 1);
}

TEST_F(PaymentForms, ARefusedTransferNoteKeepsTheDialogAndSendsNoReminder)
{
    // A refused store shows an error captioned "提示", sends no reminder and leaves result() at 0,
    // so the dialog stays open.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 9, ScriptedTransport::refused());
    auto form = payment(u"10"_s, true);
    form->mmoNote->setPlainText(u"农业银行 1200"_s);
    form->btnSave->click();
    EXPECT_EQ(client.ui.lastText(), u"转账信息提交失败，请稍后重试或者联系澄岚商联网：400-613-2870"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"提示"_s);
    EXPECT_TRUE(client.net->paramsOf(u"HWX_HintList"_s).isEmpty());
    EXPECT_EQ(form->result(), 0);
}

TEST_F(PaymentForms, TheNoteTakes199CharactersAndNoMore)
{
    auto form = payment(u"10"_s, true);
    form->show();
    form->mmoNote->setFocus();
    // Both typing and an inserted paste stop at 199 characters; extra text is dropped and the text
    // already there is kept.
    QTest::keyClicks(form->mmoNote, QString(199, u'a'));
    EXPECT_EQ(form->mmoNote->toPlainText().size(), 199);
    QTest::keyClicks(form->mmoNote, u"b"_s);
    EXPECT_EQ(form->mmoNote->toPlainText(), QString(199, u'a'));
    form->mmoNote->insertPlainText(u"pasted"_s);
    EXPECT_EQ(form->mmoNote->toPlainText().size(), 199);
}

TEST_F(PaymentForms, TheOrderCardsOpenThePaymentThroughItsContract)
{
    // Registration lets the OrderPayment contract open the payment dialog. The handler replaces
    // the modal loop and checks PayMoney = 50 − 10 − "" = 40, so an empty deduction counts as
    // zero.
    registerPurchasingForms(client.registry);
    client.ui.dialogHandler = [](QDialog* d) {
        auto* form = qobject_cast<TFrmAccessoriesPayment*>(d);
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_EQ(form->PMOrderID, kOrder);
            EXPECT_EQ(form->PayMoney, Money::fromInteger(40));
        }
        return TFrmAccessoriesPayment::kCancelled;
    };
    const auto r = client.registry.contracts.open<contracts::OrderPayment>(
        client.context, nullptr, {kOrder, u"CG1"_s, 1, u"50"_s, u"10"_s, u""_s, false});
    ASSERT_TRUE(r);
    // With the handler answering kCancelled, the contract reports ModalResult 8.
    EXPECT_EQ(r->ModalResult, 8);
}

// ---- records ---------------------------------------------------------------------------------------------------

TEST(PaymentRecordRules, DatesBanksAndTexts)
{
    // Todate is the day after the end date, so the last day is fully included; the last day of a
    // month rolls over into the next month and year.
    const ParamText p = payment::countParams(QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(p.value(u"Fromdate"), u"2026-12-01"_s);
    EXPECT_EQ(p.value(u"Todate"), u"2027-01-01"_s);
    // Known codes map to names, one of them keeping a trailing space; unknown codes are returned
    // unchanged.
    EXPECT_EQ(payment::bankName(u"UPOP"_s), u"银联在线支付"_s);
    EXPECT_EQ(payment::bankName(u"SRCB"_s), u"上海农村商业银行 "_s);
    EXPECT_EQ(payment::bankName(u"XYZ"_s), u"XYZ"_s);
    // kindText's first argument 1 reads as recharge and 0 as payment, with the second picking the
    // channel; stateText gives 0 success, 1 failure, and anything else unknown.
    EXPECT_EQ(payment::kindText(1, 1), u"充值(支付宝)"_s);
    EXPECT_EQ(payment::kindText(0, 0), u"支付(快钱)"_s);
    EXPECT_EQ(payment::stateText(0), u"成功"_s);
    EXPECT_EQ(payment::stateText(1), u"失败"_s);
    EXPECT_EQ(payment::stateText(5), u"未知"_s);
}

namespace {

// Rows are numbered from first to first+n−1; each id ends in i padded to 12 digits, and DocNum is
// "CG<i>". PayStat is 0 (success) when i is divisible by paidEvery, otherwise 1: recordsTable(2,
// 2) gives a paid row 2 and a failed row 3. CreMan matches the only user in usersTable.
rpc::Table recordsTable(int first, int n, int paidEvery = 2)
{
    QList<QList<rpc::Value>> rows;
    for (int i = first; i < first + n; ++i)
        rows.append({rpc::Value(u"3F2504E0-4F89-41D3-9A0C-%1"_s.arg(i, 12, 10, QChar(u'0'))), rpc::Value(kOrder),
                     rpc::Value(u"CG%1"_s.arg(i)), rpc::Value(Money::fromInteger(100 + i)), rpc::Value(qint64(i % 2)),
                     rpc::Value(qint64(1)), rpc::Value(qint64(i % paidEvery == 0 ? 0 : 1)),
                     rpc::Value(u"11111111-2222-4333-8444-555555555555"_s), rpc::Value(u"UPOP"_s),
                     rpc::Value(Money::fromInteger(100 + i)), rpc::Value(u"D%1"_s.arg(i)), rpc::Value(u""_s),
                     rpc::Value(u"2026-12-13 10:00:00"_s)});
    return ScriptedTransport::table({u"DatarowID"_s, u"PurchaseID"_s, u"DocNum"_s, u"OrderAmount:c"_s, u"Kind:i"_s,
                                     u"SubKind:i"_s, u"PayStat:i"_s, u"CreMan"_s, u"BankID"_s, u"PayAmount:c"_s,
                                     u"DealID"_s, u"DealTime"_s, u"Credate"_s},
                                    rows);
}
rpc::Table usersTable()
{
    return ScriptedTransport::table({u"DocEntry"_s, u"ShowName"_s},
                                    {{rpc::Value(u"11111111-2222-4333-8444-555555555555"_s), rpc::Value(u"管理员"_s)}});
}
remote::RpcOutcome countReply(int n)
{
    return ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum:i"_s}, {{rpc::Value(qint64(n))}})});
}

}  // namespace

// There are 16 records and 15 per page. MaxNum is the last row number and TopNum is how many rows
// to return, and the script returns rows MaxNum−TopNum+1 up to MaxNum. Page one is 15/15, page two
// is 1/16.
TEST_F(PaymentForms, RecordsLoadPageByPageWithThePagerOnlyForSeveralPages)
{
    client.net->on(u"GetPaymentOnline"_s, 1, countReply(16));
    client.net->on(u"GetPaymentOnline"_s, 2, [](const remote::RpcCall& call) {
        const ParamText p = ParamText::fromText(call.params.text(u"Params"));
        const int top = p.value(u"TopNum").toInt();
        return ScriptedTransport::withTables({recordsTable(p.value(u"MaxNum").toInt() - top + 1, top), usersTable()});
    });
    TFrmPaymentOnline form(client.context);
    form.dtpBegin->setDate(QDate(2026, 12, 1));
    form.dtpEnd->setDate(QDate(2026, 12, 13));
    form.CountPayRecords();
    // The end date is sent one day later, following the countParams rule.
    EXPECT_EQ(lines(sent(1).first()),
              QStringList({u"DataAction=1"_s, u"Fromdate=2026-12-01"_s, u"Todate=2026-12-14"_s, u"ResultDataset=1"_s}));
    ASSERT_EQ(sent(2).size(), 1);
    EXPECT_EQ(sent(2).first().value(u"TopNum"), u"15"_s);
    EXPECT_EQ(sent(2).first().value(u"MaxNum"), u"15"_s);
    EXPECT_EQ(form.grid->rowCount(), 15);
    EXPECT_FALSE(form.pager->isHidden());
    EXPECT_EQ(form.lblPages->text(), u"共2页"_s);
    // Column 3 shows the creator's ShowName looked up from the users table, and column 7 shows the
    // bank name.
    EXPECT_EQ(form.grid->item(0, 3)->text(), u"管理员"_s);
    EXPECT_EQ(form.grid->item(0, 7)->text(), u"银联在线支付"_s);

    // Choosing a page in the pager loads it at once.
    form.pager->cbbPage()->setCurrentIndex(1);
    ASSERT_EQ(sent(2).size(), 2);
    EXPECT_EQ(sent(2).last().value(u"TopNum"), u"1"_s);
    EXPECT_EQ(sent(2).last().value(u"MaxNum"), u"16"_s);
    EXPECT_EQ(form.grid->rowCount(), 1);
    // Next on the last page shows a message and sends no request.
    form.pager->btnNext()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
    EXPECT_EQ(sent(2).size(), 2);

    // A range without records hides the list and the pager.
    client.net->on(u"GetPaymentOnline"_s, 1, countReply(0));
    form.CountPayRecords();
    EXPECT_TRUE(form.grid->isHidden());
    EXPECT_TRUE(form.pager->isHidden());
    EXPECT_EQ(form.lblPages->text(), u"共0页"_s);
}

TEST_F(PaymentForms, ASuccessfulRecordOffersNeitherRepayNorDelete)
{
    client.net->on(u"GetPaymentOnline"_s, 1, countReply(2));
    client.net->on(u"GetPaymentOnline"_s, 2, ScriptedTransport::withTables({recordsTable(2, 2), usersTable()}));
    TFrmPaymentOnline form(client.context);
    form.CountPayRecords();
    ASSERT_EQ(form.grid->rowCount(), 2);
    // Two records fit on one page, so the pager stays hidden.
    EXPECT_TRUE(form.pager->isHidden());
    EXPECT_EQ(form.grid->item(0, 5)->text(), u"成功"_s);
    // Only the failed row gets the action cell, with buttons named by row ("repay1", "delete1").
    EXPECT_EQ(form.grid->cellWidget(0, 6), nullptr);
    EXPECT_EQ(form.grid->item(1, 5)->text(), u"失败"_s);
    ASSERT_NE(form.grid->cellWidget(1, 6), nullptr);
    EXPECT_NE(form.grid->cellWidget(1, 6)->findChild<QPushButton*>(u"repay1"_s), nullptr);
    EXPECT_NE(form.grid->cellWidget(1, 6)->findChild<QPushButton*>(u"delete1"_s), nullptr);

    // A resized list that shows records takes the keyboard focus.
    form.show();
    form.activateWindow();
    form.btnQuery->setFocus();
    form.resize(form.width() + 40, form.height() + 40);
    // The focus change is polled for up to 3000 ms rather than checked at once.
    EXPECT_TRUE(waitFor([&] { return form.grid->hasFocus(); }, 3000));
}

TEST_F(PaymentForms, ADeleteAsksSendsTheRecordAndARefusalKeepsTheList)
{
    client.net->on(u"GetPaymentOnline"_s, 1, countReply(2));
    client.net->on(u"GetPaymentOnline"_s, 2, ScriptedTransport::withTables({recordsTable(2, 2), usersTable()}));
    client.net->on(u"GetPaymentOnline"_s, 7, ScriptedTransport::refused());
    TFrmPaymentOnline form(client.context);
    form.CountPayRecords();
    // The confirmation is the second-to-last message, because the failure message follows it.
    form.deleteRecord(1);
    EXPECT_EQ(client.ui.messages[client.ui.messages.size() - 2].text, u"确定要删除该支付/充值记录吗？"_s);
    EXPECT_EQ(client.ui.messages[client.ui.messages.size() - 2].caption, u" 询问 "_s);
    ASSERT_EQ(sent(7).size(), 1);
    EXPECT_EQ(sent(7).first().value(u"DatarowID"), form.cell(1, u"DatarowID"));
    EXPECT_EQ(client.ui.lastText(), u"删除记录失败，请稍后重试或者联系澄岚商联网：400-613-2870"_s);
    // After a refusal the timer is not started, and the grid keeps both rows.
    EXPECT_FALSE(form.tmr1->isActive());
    EXPECT_EQ(form.grid->rowCount(), 2);
}

TEST_F(PaymentForms, ARechargeSelectsItsNewRecordAfterTheReload)
{
    // newId matches row 3 of recordsTable(1, 4), so the reload can find and select it.
    const QString newId = u"3F2504E0-4F89-41D3-9A0C-000000000003"_s;
    client.net->on(u"GetPaymentOnline"_s, 1, countReply(4));
    client.net->on(u"GetPaymentOnline"_s, 2, ScriptedTransport::withTables({recordsTable(1, 4), usersTable()}));
    client.net->on(u"GetPaymentOnline"_s, 4, recordReply(newId, u"2"_s));
    TFrmPaymentOnline form(client.context);
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* r = qobject_cast<TFrmRechargeEdit*>(d);
        EXPECT_NE(r, nullptr);
        if (!r)
            return 0;
        // A zero amount is rejected. 300.5 sends action 4 and moves the dialog to its result page.
        r->edtAmount->setText(u"0"_s);
        r->btnRecharge->click();
        EXPECT_EQ(client.ui.lastText(), u"充值金额必须大于0！"_s);
        r->edtAmount->setText(u"300.5"_s);
        r->btnRecharge->click();
        EXPECT_EQ(r->pages->currentIndex(), TFrmRechargeEdit::ResultPage);
        r->btnBack->click();
        return r->result();
    };
    form.btnRecharge->click();
    ASSERT_EQ(sent(4).size(), 1);
    EXPECT_EQ(sent(4).first().value(u"OrderAmount"), u"300.5"_s);
    // A recharge request carries no PurchaseID, which sets it apart from an order payment.
    EXPECT_FALSE(sent(4).first().contains(u"PurchaseID"));
    EXPECT_EQ(client.ui.urls.last(), page(u"/Plus/alipay/default.aspx"_s, newId));
    EXPECT_EQ(form.FNowPayID, newId);
    EXPECT_EQ(form.grid->currentRow(), form.rowOf(newId));
}

TEST_F(PaymentForms, RepayingARecordAlreadyPaidOpensNoPage)
{
    TFrmRechargeEdit dialog(client.context);
    // The repay page opens with the Bill99 channel chosen and the amount shown.
    dialog.prepareRepay(kRecord, u"0"_s, u"88"_s);
    EXPECT_EQ(dialog.pages->currentIndex(), TFrmRechargeEdit::RepayPage);
    EXPECT_TRUE(dialog.rbRepayBill99->isChecked());
    EXPECT_EQ(dialog.lblRepayAmount->text(), u"付款金额：88"_s);
    // FPayStatus "0" blocks the page with an "already paid" message, and clearing it lets the page
    // open.
    dialog.FPayStatus = u"0"_s;
    dialog.btnRepay->click();
    EXPECT_EQ(client.ui.lastText(), u"已经付款成功，无需重复支付，请刷新付款记录"_s);
    EXPECT_TRUE(client.ui.urls.isEmpty());
    dialog.FPayStatus.clear();
    dialog.btnRepay->click();
    EXPECT_EQ(client.ui.urls.last(), page(u"/Plus/99bill/KqPay.aspx"_s, kRecord));
}

TEST_F(PaymentForms, Screenshots)
{
    auto pay = payment(u"1280.5"_s);
    // The label is set by hand, since payment() passes a zero deposit and deduction.
    pay->lblDj->setText(u"已付订金：100  余额抵扣：80.5"_s);
    pay->show();
    EXPECT_TRUE(testsupport::saveScreenshot(pay.get(), u"payment_online"_s));
    using ::testing::IsSupersetOf;
    EXPECT_EQ(pay->windowTitle(), u"支付货款"_s);
    EXPECT_THAT(testsupport::shownTexts(pay.get()),
                IsSupersetOf({u"订单单号：CG2612130000001"_s, u"订单金额：1280.5"_s, u"待支付金额：1280.5"_s, u"支付宝"_s,
                              u"立刻支付"_s}));
    client.net->on(u"GetPaymentOnline"_s, 5, balanceReply(u"5000"_s));
    pay->pgcPay->setCurrentWidget(pay->tsBalance);
    EXPECT_TRUE(testsupport::saveScreenshot(pay.get(), u"payment_balance"_s));
    EXPECT_THAT(testsupport::shownTexts(pay.get()), IsSupersetOf({u"当前账户余额：5000"_s, u"刷新"_s}));
    pay->pgcPay->setCurrentWidget(pay->tsTransfer);
    EXPECT_TRUE(testsupport::saveScreenshot(pay.get(), u"payment_transfer"_s));
    EXPECT_THAT(testsupport::shownTexts(pay.get()),
                IsSupersetOf({u"户  名：澄岚商联网络科技有限公司"_s, u"账  号：4402 2180 0910 0058 871"_s,
                              u"开户行：中国工商银行广州天河支行"_s, u"转账信息留言"_s, u"保存"_s}));

    client.net->on(u"GetPaymentOnline"_s, 1, countReply(4));
    client.net->on(u"GetPaymentOnline"_s, 2, ScriptedTransport::withTables({recordsTable(1, 4), usersTable()}));
    TFrmPaymentOnline records(client.context);
    records.show();
    records.CountPayRecords();
    EXPECT_TRUE(testsupport::saveScreenshot(&records, u"payment_records"_s));
    // Four records; "重新付款" and "删除记录" only on the two that are still open.
    const QStringList shown = testsupport::shownTexts(&records);
    EXPECT_THAT(shown, IsSupersetOf({u"CG1"_s, u"CG2"_s, u"CG3"_s, u"CG4"_s, u"共1页"_s, u"现在去充值"_s}));
    // In recordsTable(1, 4), rows 2 and 4 are paid, so only rows 1 and 3 show the two buttons.
    EXPECT_EQ(shown.count(u"重新付款"_s), 2);
    EXPECT_EQ(shown.count(u"删除记录"_s), 2);

    TFrmRechargeEdit recharge(client.context);
    recharge.show();
    EXPECT_TRUE(testsupport::saveScreenshot(&recharge, u"payment_recharge"_s));
    EXPECT_EQ(recharge.windowTitle(), u"在线充值"_s);
    // The whole list is compared, so any added or reordered text on the recharge page fails this
    // test.
    EXPECT_EQ(testsupport::shownTexts(&recharge),
              (QStringList{u"请输入您要充值的金额:"_s, u"支付宝"_s, u"立刻充值"_s, u"暂不充值"_s}));
}
