#pragma once
// The dashboard's deal-rate pie chart lives in a module of its own (liborvane_dealchart.so beside the program) that
// the dashboard loads on first use: Qt Charts, with the OpenGL libraries it brings, is then no library the program
// names, and the start to the login window does not pay for it. Only Qt and this header lie between the program and
// the module, so the module needs no symbol of the program.

#include <QString>
#include <QtGlobal>

class QWidget;

namespace dashboard {

// The pie chart of quoted against purchased parts: the slices "成交数" and "未成交数" and the title above them.
struct DealChart {
    QString title;
    qint64 dealt = 0;
    qint64 open = 0;
};

// The chart view the module makes: a widget (named "Chart1") that shows one DealChart at a time.
class DealChartView {
public:
    virtual ~DealChartView() = default;
    // The view itself; it owns this object, so deleting the widget (or its parent) deletes both.
    virtual QWidget* widget() = 0;
    // Shows the two slices in their colours and the title.
    virtual void showChart(const DealChart& chart) = 0;
};

// The module's one export: `extern "C" DealChartView* orvane_make_deal_chart_view(QWidget* parent)`, a view without
// slices as a child of `parent`.
using MakeDealChartView = DealChartView* (*)(QWidget* parent);
inline constexpr char kMakeDealChartViewSymbol[] = "orvane_make_deal_chart_view";
inline constexpr char kDealChartModuleName[] = "orvane_dealchart";

}  // namespace dashboard
