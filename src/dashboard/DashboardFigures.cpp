/*
 * Turns one row of figures into the dashboard's texts. FigureRow keeps the row's values by field
 * name and reads them leniently through count and money. dashboardTexts formats every label and
 * the deal chart from those reads, using the same helpers the window calls directly.
 */
#include "dashboard/DashboardFigures.h"

#include "platform/core/MemTable.h"
#include "platform/core/RightIds.h"

#include <cmath>

namespace dashboard {

namespace {

QString countText(qint64 n) { return QString::number(n); }

}  // namespace

FigureRow FigureRow::fromTable(const MemTable& table)
{
    FigureRow row;
    // Only the first record is read. A table without records gives an empty row, whose counts are
    // all 0 and whose money is a default Money.
    if (table.recordCount() < 1)
        return row;
    for (const FieldDef& def : table.fieldDefs())
        row.m_values.insert(def.name, table.value(0, def.name));
    return row;
}

FigureRow FigureRow::fromValues(QHash<QString, QVariant> values)
{
    FigureRow row;
    row.m_values = std::move(values);
    return row;
}

qint64 FigureRow::count(const QString& field) const
{
    const QVariant v = m_values.value(field);
    if (!v.isValid() || v.isNull())
        return 0;
    // A Money value is rounded to the nearest whole; llround takes halves away from zero, so 2.5
    // gives 3.
    if (v.metaType() == QMetaType::fromType<Money>())
        return std::llround(v.value<Money>().toDouble());
    bool ok = false;
    // The whole-number parse comes first so that large integers keep every digit. "12" gives 12
    // here, while "12.6" fails and falls through to the double parse below, giving 13.
    const qint64 whole = v.toString().trimmed().toLongLong(&ok);
    if (ok)
        return whole;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Non-finite values and magnitudes above 1e15 read as 0, which keeps llround within qint64.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 1e15)
        return 0;
    return std::llround(d);
}

Money FigureRow::money(const QString& field) const
{
    const QVariant v = m_values.value(field);
    if (!v.isValid() || v.isNull())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    // Text is tried with Money::parse first. Only when that gives nothing is it read as a double,
    // and a text that is no number or a double that fromDouble refuses gives a default Money.
    if (const auto parsed = Money::parse(v.toString()))
        return *parsed;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? Money::fromDouble(d).value_or(Money()) : Money();
}

DealChart dealChart(qint64 totalPri, qint64 totalPart)
{
    if (totalPri <= 0 || totalPart <= 0)
        return {QStringLiteral("成交率 0%"), 0, 100};
    // With 5 purchased of 4 quoted, dealt is 4, the slices are 4 and 0 and the title reads 成交率
    // 100.00%.
    const qint64 dealt = qMin(totalPart, totalPri);
    const double rate = double(dealt) / double(totalPri) * 100.0;
    return {QStringLiteral("成交率 ") + QString::number(rate, 'f', 2) + QLatin1Char('%'), dealt, totalPri - dealt};
}

QString moneyText(Money value)
{
    return value.toFixed(2);
}

QString carsAndParts(qint64 cars, qint64 parts)
{
    return countText(cars) + QStringLiteral(" 辆车 ") + countText(parts) + QStringLiteral(" 项配件");
}

QString greeting(const QString& userAccount, const QString& userName)
{
    const QString name = rights::isAdministratorAccount(userAccount) ? QStringLiteral("管理员") : userName;
    QString text = QStringLiteral("欢迎[用户名称]用户登录");
    return text.replace(QStringLiteral("[用户名称]"), QLatin1Char('[') + name + QLatin1Char(']'));
}

DashboardTexts dashboardTexts(const FigureRow& row)
{
    // Each lookup converts its UTF-16 field name per call; a field the row lacks shows as 0 or
    // 0.00.
    const auto n = [&](const char16_t* field) { return row.count(QString::fromUtf16(field)); };
    const auto m = [&](const char16_t* field) { return moneyText(row.money(QString::fromUtf16(field))); };
    const auto cars = [&](const char16_t* field) -> QString { return countText(n(field)) + QStringLiteral(" 辆车"); };
    const auto parts = [&](const char16_t* field) -> QString { return countText(n(field)) + QStringLiteral(" 项配件"); };

    DashboardTexts t;
    t.lbTotalMoney = m(u"TotalMoney");
    t.lbBalance = m(u"Balance");
    t.lbInputCar = countText(n(u"InputCar"));
    t.lbInCar = countText(n(u"InCarCom"));
    t.lbTotalPri = countText(n(u"TotalPri"));
    t.lbTotalPart = countText(n(u"TotalPart"));
    t.lbCar1 = countText(n(u"Car1"));
    t.lbCar2 = countText(n(u"Car2"));
    t.lbCar3 = countText(n(u"Car3"));
    t.lbl18 = carsAndParts(n(u"TotalEnqCarNum"), n(u"TotalEnqCarComNum"));
    t.lbl21 = carsAndParts(n(u"TotalPurCarNum"), n(u"TotalPurCarComNum"));
    t.lbl20 = m(u"TotalPurMoney");
    t.lbl11 = cars(u"TotalPrePurCarNum");
    t.lbl12 = parts(u"TotalPrePurCarComNum");
    t.lbl15 = m(u"TotalPrePurMoney");
    t.lbl13 = cars(u"TotalStockPurCarNum");
    t.lbl14 = parts(u"TotalStockPurCarComNum");
    t.lbl16 = m(u"TotalStockPurMoney");
    t.lbl8 = cars(u"TotalDlvrPurCarNum");
    t.lbl9 = parts(u"TotalDlvrPurCarComNum");
    t.lbl10 = m(u"TotalDlvrPurMoney");
    // The chart reads the same TotalPri and TotalPart counts as the totals labels, so the two
    // agree.
    t.chart = dealChart(n(u"TotalPri"), n(u"TotalPart"));
    return t;
}

}  // namespace dashboard
