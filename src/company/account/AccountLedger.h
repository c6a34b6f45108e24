#pragma once
// What the company-account dialog ("我的账目") asks and shows, without a widget: the requests of the balances and
// of a ledger tab, the tabs with their columns and footers, and the display rules of the coded fields.

#include "platform/core/Money.h"
#include "platform/core/ParamText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace corpaccount {

inline const QString kBusiness = QStringLiteral("GetAcountForCust");

namespace text {
inline const QString caption = QStringLiteral("我的账目");
inline const QString balance = QStringLiteral("账目余额：");
inline const QString deposit = QStringLiteral("订金余额：");
inline const QString inTransit = QStringLiteral("在途货款：");
inline const QString total = QStringLiteral("合计余额：");
inline const QString yuan = QStringLiteral("￥");
inline const QString note = QStringLiteral("注：由于单据操作存在时间的差异性，以上数据仅作为参考，实际数据以澄岚商联网提供的为准。");
inline const QString countCaption = QStringLiteral("合计");
}  // namespace text

// "GetAcountForCust" 1: the three balance tables.
ParamText balanceParams();
// "GetAcountForCust" 2: one tab's rows from `from` to `to`, both days included (the server's end is exclusive).
ParamText ledgerParams(int docKind, QDate from, QDate to);

// A reply's amount as money: an empty or unreadable value counts as 0.
Money amountOf(const QVariant& value);
// "￥" and the amount without trailing zeros, as the balance labels show it.
QString yuanText(Money amount);
// The footer sums of the record tabs: "¥,0.00;¥-,0.00" (thousands grouped, two decimals, the sign after "¥").
QString footerMoney(Money amount);
// The plain footer sums of the account ledger: the amount without grouping or trailing zeros.
QString plainMoney(Money amount);

// The display rules of the coded fields (empty stays empty unless the rule says otherwise).
QString eventKindText(const QString& value);  // empty: "期初余额"
QString cdKindText(const QString& value);     // "0" 借, other 贷, empty "-"
QString aprManText(const QString& value);     // not empty: "已审核"
QString isCloseText(const QString& value);    // "True" 已结, other 未结
QString payKindText(const QString& value);    // "0" 在线支付, "1" 在线充值, "2" 银行转账, other 现金结算
QString sourceText(const QString& value);     // "0" 系统自动, other 人工录入
QString linkKindText(const QString& value);   // OPDD, OSID, ODCD, BCPL8, other 其它单据
// A date-time shown by its first ten characters (yyyy-MM-dd).
QString dayText(const QVariant& value);

enum class Rule { Plain, Day, EventKind, CdKind, AprMan, IsClose, PayKind, Source, LinkKind, Money };

struct LedgerColumn {
    QString field;
    QString caption;
    Rule rule = Rule::Plain;
    bool hidden = false;
};

enum class FooterStyle { Plain, Currency };

struct LedgerTab {
    QString objectName;
    QString caption;
    int docKind = 0;        // 0: the tab that loads nothing ("余额构成明细")
    bool visible = true;
    QList<LedgerColumn> columns;
    QString countField;     // the column under which "合计" and the row count stand
    QStringList sumFields;  // the columns whose sums the footer shows
    FooterStyle footer = FooterStyle::Plain;
};

// The tabs in order: "  往来明细  ", "充值/支付记录", "提现记录", the hidden "月结记录" and "余额构成明细".
const QList<LedgerTab>& ledgerTabs();

// The shown text of a cell under a column's rule.
QString cellText(const LedgerColumn& column, const QVariant& value);

}  // namespace corpaccount
