#pragma once
// What the dashboard shows, worked out from one row of figures without any widget: the texts of every figure,
// the greeting and the deal-rate chart. A missing row, a null or an unreadable value reads as 0, so a failed or
// empty load shows zeros instead of failing.

#include "dealchart/DealChartView.h"
#include "platform/core/Money.h"

#include <QHash>
#include <QString>
#include <QVariant>

class MemTable;

namespace dashboard {

// One row of figures by field name (the names as the server sends them).
class FigureRow {
public:
    FigureRow() = default;
    // The first row of the table; none when it has no row.
    static FigureRow fromTable(const MemTable& table);
    static FigureRow fromValues(QHash<QString, QVariant> values);

    bool isEmpty() const { return m_values.isEmpty(); }
    // A count: whole numbers as they are, a fractional one rounded, anything else 0.
    qint64 count(const QString& field) const;
    Money money(const QString& field) const;

private:
    QHash<QString, QVariant> m_values;
};

// The deal-rate pie chart (DealChart sits beside the chart module's interface): 12 quoted and 3 purchased give 3
// and 9 and "成交率 25.00%". Nothing quoted or nothing purchased gives "成交率 0%" over a whole "未成交数" slice of
// 100. More purchased than quoted (figures of two different moments) is shown as a full deal: a slice is never
// negative and the rate never beyond 100 %.
DealChart dealChart(qint64 totalPri, qint64 totalPart);

// Money as "%.2f": two decimals, no grouping ("1234.50").
QString moneyText(Money value);
// "N 辆车 M 项配件".
QString carsAndParts(qint64 cars, qint64 parts);
// "欢迎[<name>]用户登录": the administrator account is greeted as "管理员", any other user by name.
QString greeting(const QString& userAccount, const QString& userName);

// The texts of every figure label, named after the labels that show them.
struct DashboardTexts {
    QString lbTotalMoney, lbBalance;
    QString lbInputCar, lbInCar, lbTotalPri, lbTotalPart;
    QString lbCar1, lbCar2, lbCar3;
    QString lbl18;              // today's enquiries: "N 辆车 M 项配件"
    QString lbl21, lbl20;       // today's purchases and their amount
    QString lbl11, lbl12, lbl15;  // stock being prepared: "N 辆车", "M 项配件", amount
    QString lbl13, lbl14, lbl16;  // stock ready
    QString lbl8, lbl9, lbl10;    // goods in transit
    DealChart chart;
};
DashboardTexts dashboardTexts(const FigureRow& row);

}  // namespace dashboard
