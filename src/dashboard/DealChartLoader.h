#pragma once
// The dashboard's way to its deal-rate chart: the chart module (dealchart/DealChartView.h) is loaded from the
// program's folder when the first dashboard is made, once per process, and stays loaded. The program starts faster
// without Qt Charts, which only the dashboard uses, after login.

#include "dealchart/DealChartView.h"

namespace dashboard {

// A new chart view, a child of `parent`; null when the module can't be loaded (the reason goes to the debug log
// once), and the dashboard then shows the chart's title alone.
DealChartView* makeDealChartView(QWidget* parent);

// The folder the module is loaded from: the program's own unless a test names another. Naming one makes the next
// view load anew from there; an empty text goes back to the program's folder.
void setDealChartFolder(const QString& folder);

}  // namespace dashboard
