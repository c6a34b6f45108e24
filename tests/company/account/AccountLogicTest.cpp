// The widget-free rules of the company account and the withdrawal: the requests' keys and dates, the display
// rules of the ledger, the footer format, and the amount checks of "提交" in their order.

#include "company/account/AccountLedger.h"
#include "company/account/Withdrawal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Dereferences the result of Money::parse without a check, so it is only for literals the parser
// accepts.
Money money(const char16_t* text)
{
    return *Money::parse(QStringView(text));
}

// balanceParams carries no dates, and each key=value line ends in CRLF, the last one included.
// ledgerParams passes the doc kind through as DocKind and sends the end date plus one day as
// ToDate, so 2016-06-07 goes out as 2016-06-08.
TEST(AccountLedgerLogic, RequestsSendTheEndDayIncludedAsTheDayAfter)
{
    EXPECT_EQ(corpaccount::balanceParams().text(), u"DataAction=1\r\nResultDataset=1\r\nDocKind=1\r\n"_s);
    EXPECT_EQ(corpaccount::ledgerParams(3, QDate(2016, 6, 1), QDate(2016, 6, 7)).text(),
              u"DataAction=2\r\nResultDataset=1\r\nDocKind=3\r\nFromDate=2016-06-01\r\nToDate=2016-06-08\r\n"_s);
    // The last day of a year runs into the next.
    EXPECT_EQ(corpaccount::ledgerParams(1, QDate(2016, 12, 25), QDate(2016, 12, 31)).value(u"ToDate"), u"2017-01-01"_s);
}

TEST(AccountLedgerLogic, DisplayRules)
{
    using namespace corpaccount;
    // Every rule has the signature QString(const QString&), so one table of function pointers and
    // one loop cover all the mappings.
    struct Case {
        QString (*rule)(const QString&);
        QString value;
        QString shown;
    };
    // The fallbacks differ by rule. An empty event kind shows 期初余额 and an empty cdKind shows "-".
    // An empty payKind or linkKind shows nothing, while an unknown link code such as XYZ shows
    // 其它单据.
    const Case cases[] = {
        {eventKindText, u""_s, u"期初余额"_s},    {eventKindText, u"提现"_s, u"提现"_s},
        {cdKindText, u"0"_s, u"借"_s},            {cdKindText, u"1"_s, u"贷"_s},
        {cdKindText, u""_s, u"-"_s},              {aprManText, u"X"_s, u"已审核"_s},
        {aprManText, u""_s, u""_s},               {isCloseText, u"True"_s, u"已结"_s},
        {isCloseText, u"False"_s, u"未结"_s},     {payKindText, u"0"_s, u"在线支付"_s},
        {payKindText, u"1"_s, u"在线充值"_s},     {payKindText, u"2"_s, u"银行转账"_s},
        {payKindText, u"7"_s, u"现金结算"_s},     {payKindText, u""_s, u""_s},
        {sourceText, u"0"_s, u"系统自动"_s},      {sourceText, u"1"_s, u"人工录入"_s},
        {linkKindText, u"OPDD"_s, u"采购单"_s},   {linkKindText, u"OSID"_s, u"入库单"_s},
        {linkKindText, u"ODCD"_s, u"发货确认单"_s}, {linkKindText, u"BCPL8"_s, u"收/付款单"_s},
        {linkKindText, u"XYZ"_s, u"其它单据"_s},  {linkKindText, u""_s, u""_s},
    };
    // Streaming the input names the failing row, since several rows share a rule.
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(c.value), c.shown) << c.value.toStdString();
    // dayText keeps only the yyyy-MM-dd part of an ISO timestamp string. Its QDateTime overload
    // gives the same form, and 23:59 on Jan 2 still shows Jan 2.
    EXPECT_EQ(dayText(u"2026-12-12T09:30:00.000"_s), u"2026-12-12"_s);
    EXPECT_EQ(dayText(QDateTime(QDate(2026, 1, 2), QTime(23, 59))), u"2026-01-02"_s);
}

TEST(AccountLedgerLogic, FiguresAndFooters)
{
    using namespace corpaccount;
    // yuanText uses the full-width ￥ and drops the decimals of a whole amount: 100+20+5 shows
    // ￥125. footerMoney uses ¥, two decimals and thousands separators.
    EXPECT_EQ(yuanText(money(u"100") + money(u"20") + money(u"5")), u"￥125"_s);
    EXPECT_EQ(footerMoney(money(u"-1234.5")), u"¥-1,234.50"_s);
    // 1234567.125 rounds up to .13, and 999.999 carries into ¥1,000.00.
    EXPECT_EQ(footerMoney(money(u"1234567.125")), u"¥1,234,567.13"_s);
    EXPECT_EQ(footerMoney(Money()), u"¥0.00"_s);
    EXPECT_EQ(footerMoney(money(u"999.999")), u"¥1,000.00"_s);
    // Empty or unreadable amounts count as 0.
    EXPECT_EQ(amountOf(QString()), Money());
    EXPECT_EQ(amountOf(u"abc"_s), Money());
    // amountOf trims blanks before parsing: " 12.5 " reads as 12.5.
    EXPECT_EQ(amountOf(u" 12.5 "_s), money(u"12.5"));
    // The tabs: four with data, two of them hidden, and the composition tab that loads nothing.
    const auto& tabs = ledgerTabs();
    // Indices 3 and 4 are checked below, so the count must be exactly five for them to exist.
    ASSERT_EQ(tabs.size(), 5);
    EXPECT_EQ(tabs[0].caption, u"  往来明细  "_s);
    EXPECT_FALSE(tabs[3].visible);
    EXPECT_FALSE(tabs[4].visible);
    EXPECT_EQ(tabs[4].docKind, 0);
    EXPECT_EQ(tabs[2].columns[2].caption, u"平台支付"_s);
    EXPECT_EQ(tabs[2].columns[4].caption, u"客户到账"_s);
}

// A format failure comes first: empty, "1.2.3", five decimals and "-5" all get 请您输入. A zero amount
// comes next, and an amount above the balance comes last. "100.00" against 100 passes because the
// comparison is by value.
TEST(WithdrawalLogic, AmountChecksInTheirOrder)
{
    using namespace withdrawal;
    struct Case {
        QString typed;
        QString balance;
        QString message;
    };
    const Case cases[] = {
        {u"100"_s, u"100"_s, u""_s},
        {u"100.00"_s, u"100"_s, u""_s},
        {u"100.01"_s, u"100"_s, u"您申请的提现金额不能大于可用余额【100】"_s},
        {u"0"_s, u"100"_s, u"您申请的提现金额必须大于【0】！"_s},
        {u"0.00"_s, u"100"_s, u"您申请的提现金额必须大于【0】！"_s},
        {u""_s, u"100"_s, u"请您输入申请提现金额！"_s},
        {u"1.2.3"_s, u"100"_s, u"请您输入申请提现金额！"_s},
        {u"12.34567"_s, u"100"_s, u"请您输入申请提现金额！"_s},
        {u"-5"_s, u"100"_s, u"请您输入申请提现金额！"_s},
        // A negative balance: compared by its absolute value here, refused by the second check.
        {u"30"_s, u"-50"_s, u""_s},
        {u"60"_s, u"-50"_s, u"您申请的提现金额不能大于可用余额【50】"_s},
        // A failed balance read counts as 0: any amount is refused.
        {u"0.01"_s, u"0"_s, u"您申请的提现金额不能大于可用余额【0】"_s},
    };
    // The balance is parsed from text, so "0" and "-50" reach checkAmount as Money.
    for (const Case& c : cases)
        EXPECT_EQ(checkAmount(c.typed, *Money::parse(c.balance)), c.message) << c.typed.toStdString();
    // checkAgainstBalance compares with the signed balance, so 30 exceeds -50 and is refused in
    // the 退款 wording showing -50. An equal amount passes.
    EXPECT_EQ(checkAgainstBalance(money(u"30"), money(u"-50")), u"您申请的退款金额不能大于可用余额【-50】"_s);
    EXPECT_EQ(checkAgainstBalance(money(u"100"), money(u"100")), QString());
    // parseAmount accepts a trailing dot: "12." reads as 12.
    EXPECT_EQ(parseAmount(u"12."_s), money(u"12"));
}

TEST(WithdrawalLogic, RequestsAndStates)
{
    using namespace withdrawal;
    // The keys here are BeginDate and EndDate, with DataAction=4. The end day is also sent as the
    // day after: 2026-12-31 becomes 2027-01-01.
    EXPECT_EQ(listParams(2, QDate(2026, 12, 1), QDate(2026, 12, 31)).text(),
              u"DataAction=4\r\nResultDataset=1\r\nDocKind=2\r\nBeginDate=2026-12-01\r\nEndDate=2027-01-01\r\n"_s);
    // A submit asks for no result set (ResultDataset=0) and sends only the bill's id.
    EXPECT_EQ(submitParams(u"ABC"_s).text(), u"DataAction=3\r\nResultDataset=0\r\nBillID=ABC\r\n"_s);
    // This differs from the ledger's balance request, which sends DataAction=1 and DocKind=1.
    EXPECT_EQ(balanceParams().text(), u"DataAction=0\r\nResultDataset=1\r\n"_s);
    // All four states share the prefix 当前单据状态：.
    EXPECT_EQ(stateCaption(wdAwaiting), u"当前单据状态：等待审批"_s);
    EXPECT_EQ(stateCaption(wdApprovedUnpaid), u"当前单据状态：已审批待付款"_s);
    EXPECT_EQ(stateCaption(wdPaid), u"当前单据状态：已付款历史"_s);
    EXPECT_EQ(stateCaption(wdRejected), u"当前单据状态：审批未通过"_s);
    // This mapping is not the ledger's: "3" and an empty kind both show 现金结算 here, where the
    // ledger shows 现金结算 only for "7" and nothing for an empty kind.
    EXPECT_EQ(payKindText(u"2"_s), u"银行转账"_s);
    EXPECT_EQ(payKindText(u"3"_s), u"现金结算"_s);
    EXPECT_EQ(payKindText(u""_s), u"现金结算"_s);
}

}  // namespace
