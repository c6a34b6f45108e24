/*
 * Builds the company-account dialog's requests, money texts and coded-field display rules, plus
 * the fixed table of ledger tabs and their columns. The requests are ParamText objects with a
 * DataAction (1 for the balances, 2 for one tab's rows), the tab's DocKind and a date range.
 * cellText dispatches each cell value on its column's Rule to one of the small text functions
 * here. ledgerTabs builds its list once in a function-local static and returns a reference to it,
 * so callers may keep that reference for the life of the program.
 */
#include "company/account/AccountLedger.h"

#include <QDateTime>

#include <initializer_list>
#include <utility>

namespace corpaccount {

namespace {

// Gives yyyy-MM-dd, the form in which the ledger's dates are sent to the server.
QString isoDay(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Groups the digits of a whole number by thousands ("1234567" -> "1,234,567").
QString grouped(const QString& digits)
{
    // Inserts a comma before each index whose remaining digit count is a multiple of three: for
    // "1234567" (n = 7) commas go before i = 1 and i = 4, giving "1,234,567". It expects bare
    // digits with no sign, which is why footerMoney strips the sign first; an empty input gives an
    // empty result.
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// The text of a code: none for an empty one, the table's text for a known one, `other` for any other.
QString codeText(const QString& value, std::initializer_list<std::pair<QStringView, QStringView>> known,
                 QStringView other)
{
    // The empty check comes first, so an empty value never falls through to `other`.
    if (value.isEmpty())
        return {};
    // The first matching code wins; the comparison is exact and case-sensitive.
    for (const auto& [code, text] : known)
        if (value == code)
            return text.toString();
    return other.toString();
}

}  // namespace

ParamText balanceParams()
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1).setResultDataset(true).add(QStringLiteral("DocKind"), 1);
    return p;
}

ParamText ledgerParams(int docKind, QDate from, QDate to)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 2)
        .setResultDataset(true)
        .add(QStringLiteral("DocKind"), docKind)
        .add(QStringLiteral("FromDate"), isoDay(from))
        .add(QStringLiteral("ToDate"), isoDay(to.addDays(1)));
    return p;
}

Money amountOf(const QVariant& value)
{
    // A value already holding Money is used as it is; any other value is read from its trimmed
    // text, and an empty or unreadable text gives Money(), which counts as zero.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::parse(value.toString().trimmed()).value_or(Money());
}

QString yuanText(Money amount)
{
    return text::yuan + amount.toString();
}

QString footerMoney(Money amount)
{
    // The sign is taken off before formatting so grouped sees digits only. For -1234567.5:
    // toFixed(2) gives "1234567.50", point = 7, the left part groups to "1,234,567" and mid adds
    // ".50", so the result is "¥-1,234,567.50".
    const bool negative = amount < Money();
    const QString fixed = (negative ? -amount : amount).toFixed(2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    return QStringLiteral("¥") + (negative ? QStringLiteral("-") : QString()) + grouped(fixed.left(point))
        + fixed.mid(point);
}

QString plainMoney(Money amount)
{
    return amount.toString();
}

QString eventKindText(const QString& value)
{
    // Only the empty value is replaced; any other event kind is shown as it came.
    return value.isEmpty() ? QStringLiteral("期初余额") : value;
}

QString cdKindText(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("-");
    // Any non-empty value other than "0", including an unexpected code, is shown as credit.
    return value == QStringLiteral("0") ? QStringLiteral("借") : QStringLiteral("贷");
}

QString aprManText(const QString& value)
{
    // Any non-empty approver counts as approved; the approver itself is not shown.
    return value.isEmpty() ? QString() : QStringLiteral("已审核");
}

QString isCloseText(const QString& value)
{
    // The match is exact, so "true" or "1" shows as not closed.
    return value == QStringLiteral("True") ? QStringLiteral("已结") : QStringLiteral("未结");
}

QString payKindText(const QString& value)
{
    // Codes "0" to "2" have names; any other non-empty code is shown as cash settlement, and an
    // empty one stays empty.
    return codeText(value, {{u"0", u"在线支付"}, {u"1", u"在线充值"}, {u"2", u"银行转账"}}, u"现金结算");
}

QString sourceText(const QString& value)
{
    return codeText(value, {{u"0", u"系统自动"}}, u"人工录入");
}

QString linkKindText(const QString& value)
{
    // Only the four listed document codes have names; any other non-empty code is shown as "其它单据".
    return codeText(value, {{u"OPDD", u"采购单"}, {u"OSID", u"入库单"}, {u"ODCD", u"发货确认单"}, {u"BCPL8", u"收/付款单"}},
                    u"其它单据");
}

QString dayText(const QVariant& value)
{
    // QDateTime and QDate values are formatted; any other value is cut to its first ten
    // characters, which gives the day only for text that starts yyyy-MM-dd.
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType() == QMetaType::fromType<QDate>())
        return isoDay(value.toDate());
    return value.toString().left(10);
}

QString cellText(const LedgerColumn& column, const QVariant& value)
{
    // A null value becomes an empty string before any rule sees it, so a null EventKind shows
    // "期初余额" and a null CDKind shows "-".
    const QString raw = value.isNull() ? QString() : value.toString();
    switch (column.rule) {
    case Rule::Plain:
        // Plain columns show a date-time down to the second; every other value is shown as its
        // text.
        if (value.metaType() == QMetaType::fromType<QDateTime>())
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return raw;
    case Rule::Day: return dayText(value);
    case Rule::EventKind: return eventKindText(raw);
    case Rule::CdKind: return cdKindText(raw);
    case Rule::AprMan: return aprManText(raw);
    case Rule::IsClose: return isCloseText(raw);
    case Rule::PayKind: return payKindText(raw);
    case Rule::Source: return sourceText(raw);
    case Rule::LinkKind: return linkKindText(raw);
    // A null amount stays blank rather than showing zero.
    case Rule::Money: return value.isNull() ? QString() : amountOf(value).toString();
    }
    return raw;
}

const QList<LedgerTab>& ledgerTabs()
{
    using R = Rule;
    // Shared by the recharge and withdrawal tabs; the withdrawal tab copies it and changes two
    // captions.
    static const QList<LedgerColumn> records = {
        {QStringLiteral("DealTime"), QStringLiteral("业务日期"), R::Day},
        {QStringLiteral("Kind"), QStringLiteral("业务类型"), R::PayKind},
        {QStringLiteral("FactPay"), QStringLiteral("平台到账"), R::Money},
        {QStringLiteral("Fee"), QStringLiteral("手续费"), R::Money},
        {QStringLiteral("PayAmount"), QStringLiteral("客户支付"), R::Money},
        {QStringLiteral("Remark"), QStringLiteral("备注说明")},
        {QStringLiteral("Source"), QStringLiteral("录入方式"), R::Source},
        {QStringLiteral("CreManName"), QStringLiteral("录入人")},
        {QStringLiteral("Credate"), QStringLiteral("录入时间")},
    };
    // Indexes 2 and 4 are FactPay and PayAmount in `records`; reordering `records` would rename
    // the wrong columns. The captions are reworded for money going out rather than in.
    QList<LedgerColumn> withdrawals = records;
    withdrawals[2].caption = QStringLiteral("平台支付");
    withdrawals[4].caption = QStringLiteral("客户到账");

    // Each entry gives the object name, caption, the DocKind passed to ledgerParams, visibility,
    // columns, the count column, the summed columns and the footer style. CDKind and AprMan are
    // hidden columns of the detail tab, the monthly tab is not visible, and the composition tab
    // has DocKind 0 and no columns.
    static const QList<LedgerTab> tabs = {
        {QStringLiteral("tsDetail"),
         QStringLiteral("  往来明细  "),
         1,
         true,
         {{QStringLiteral("CreDate"), QStringLiteral("录入时间")},
          {QStringLiteral("EventDate"), QStringLiteral("业务日期"), R::Day},
          {QStringLiteral("EventKind"), QStringLiteral("业务类型"), R::EventKind},
          {QStringLiteral("Credits"), QStringLiteral("收入"), R::Money},
          {QStringLiteral("Debits"), QStringLiteral("支出"), R::Money},
          {QStringLiteral("CDKind"), QStringLiteral("借贷方向"), R::CdKind, true},
          {QStringLiteral("balance"), QStringLiteral("账户余额"), R::Money},
          {QStringLiteral("OrdMoney1"), QStringLiteral("订金"), R::Money},
          {QStringLiteral("GwhMny1"), QStringLiteral("在途货款"), R::Money},
          {QStringLiteral("EventBak"), QStringLiteral("备注说明")},
          {QStringLiteral("LnkDocKd"), QStringLiteral("关联单据"), R::LinkKind},
          {QStringLiteral("AprMan"), QStringLiteral("审核状态"), R::AprMan, true},
          {QStringLiteral("IsClose"), QStringLiteral("月结标志"), R::IsClose}},
         QStringLiteral("EventKind"),
         {QStringLiteral("Debits"), QStringLiteral("Credits"), QStringLiteral("OrdMoney1"), QStringLiteral("GwhMny1")},
         FooterStyle::Plain},
        {QStringLiteral("tsRecharge"),
         QStringLiteral("充值/支付记录"),
         2,
         true,
         records,
         QStringLiteral("Kind"),
         {QStringLiteral("FactPay"), QStringLiteral("Fee")},
         FooterStyle::Currency},
        {QStringLiteral("tsWithdrawal"),
         QStringLiteral("提现记录"),
         3,
         true,
         withdrawals,
         QStringLiteral("Kind"),
         {QStringLiteral("FactPay"), QStringLiteral("Fee")},
         FooterStyle::Currency},
        {QStringLiteral("tsMonthly"),
         QStringLiteral("月结记录"),
         4,
         false,
         {{QStringLiteral("BLYear"), QStringLiteral("年份")},
          {QStringLiteral("BLMonth"), QStringLiteral("月份")},
          {QStringLiteral("BeginBlnc"), QStringLiteral("本期期初余额"), R::Money},
          {QStringLiteral("CreditAmt"), QStringLiteral("本期收入"), R::Money},
          {QStringLiteral("DebitAmt"), QStringLiteral("本期支出"), R::Money},
          {QStringLiteral("EndBlnc"), QStringLiteral("本期期末余额"), R::Money},
          {QStringLiteral("YrDbtAmt"), QStringLiteral("本年支出累计"), R::Money},
          {QStringLiteral("YrCdtAmt"), QStringLiteral("本年收入累计"), R::Money},
          {QStringLiteral("CreManName"), QStringLiteral("操作人")},
          {QStringLiteral("CreDate"), QStringLiteral("操作时间")}},
         QStringLiteral("BLMonth"),
         {QStringLiteral("BeginBlnc"), QStringLiteral("DebitAmt")},
         FooterStyle::Currency},
        {QStringLiteral("tsComposition"), QStringLiteral("余额构成明细"), 0, false, {}, {}, {}, FooterStyle::Plain},
    };
    // Returns the static list, so each call sees the same tabs in the same order.
    return tabs;
}

}  // namespace corpaccount
