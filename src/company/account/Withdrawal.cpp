/*
 * Builds the withdrawal requests and checks the typed amount. Each request wraps a DataAction
 * number (0 balance, 1 template, 2 accounts, 3 submit, 4 list) through one local helper. The two
 * checks return an empty string when the amount passes and the message to show when it fails.
 */
#include "company/account/Withdrawal.h"

#include <QRegularExpression>

namespace withdrawal {

namespace {

// Asks for result tables unless told otherwise; only the submit request (3) passes false.
ParamText action(int dataAction, bool tables = true)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction).setResultDataset(tables);
    return p;
}

}  // namespace

QString stateName(int state)
{
    switch (state) {
    case wdAwaiting: return QStringLiteral("等待审批");
    case wdApprovedUnpaid: return QStringLiteral("已审批待付款");
    case wdPaid: return QStringLiteral("已付款历史");
    case wdRejected: return QStringLiteral("审批未通过");
    }
    // An unknown state gives an empty name, so stateCaption then shows the prefix alone.
    return {};
}

QString stateCaption(int state)
{
    return QStringLiteral("当前单据状态：") + stateName(state);
}

QString payKindText(const QString& value)
{
    return value == QStringLiteral("2") ? QStringLiteral("银行转账") : QStringLiteral("现金结算");
}

ParamText balanceParams()
{
    return action(0);
}

ParamText templateParams()
{
    return action(1);
}

ParamText accountParams()
{
    return action(2);
}

ParamText submitParams(const QString& docEntry)
{
    ParamText p = action(3, false);
    p.add(QStringLiteral("BillID"), docEntry);
    return p;
}

ParamText listParams(int state, QDate from, QDate to)
{
    ParamText p = action(4);
    p.add(QStringLiteral("DocKind"), state)
        .add(QStringLiteral("BeginDate"), from.toString(QStringLiteral("yyyy-MM-dd")))
        .add(QStringLiteral("EndDate"), to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    return p;
}

std::optional<Money> parseAmount(const QString& typed)
{
    // The pattern accepts a trailing point, as in "12.", which is chopped to "12" before
    // Money::parse; empty text never matches.
    static const QRegularExpression form(QStringLiteral("^\\d+(\\.\\d{0,4})?$"));
    const QString t = typed.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    return Money::parse(t.endsWith(QLatin1Char('.')) ? t.chopped(1) : t);
}

QString checkAmount(const QString& typed, Money balance)
{
    const std::optional<Money> amount = parseAmount(typed);
    if (!amount)
        return text::enterAmount;
    if (*amount <= Money())
        return text::notPositive;
    // The first check compares against the absolute balance (a balance of -50 allows up to 50);
    // checkAgainstBalance later compares against the signed balance.
    const Money absolute = balance < Money() ? -balance : balance;
    if (*amount > absolute)
        return text::overAbsolute + absolute.toString() + QStringLiteral("】");
    return {};
}

QString checkAgainstBalance(Money amount, Money balance)
{
    if (amount > balance)
        return text::overBalance + balance.toString() + QStringLiteral("】");
    return {};
}

}  // namespace withdrawal
