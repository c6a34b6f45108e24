/*
 * Loads the chart module's factory on first use and keeps it in one process-wide state, so each
 * folder setting gets at most one load attempt.
 */
#include "dashboard/DealChartLoader.h"

#include "platform/core/ProgramModules.h"
#include "remote/uTools.h"

namespace dashboard {

namespace {

struct ModuleState {
    QString folder;  // empty: the program's folder
    bool tried = false;
    MakeDealChartView make = nullptr;
};

ModuleState& state()
{
    static ModuleState s;
    return s;
}

MakeDealChartView load(const QString& folder)
{
    QString error;
    auto make = reinterpret_cast<MakeDealChartView>(
        platform::moduleFunction(kDealChartModuleName, kMakeDealChartViewSymbol, folder, &error));
    if (!make)
        DebugLog(QStringLiteral("deal chart: ") + error);
    return make;
}

}  // namespace

DealChartView* makeDealChartView(QWidget* parent)
{
    ModuleState& s = state();
    // tried is set before loading, so a failed load is not retried: its error is logged once and
    // every later call returns null.
    if (!s.tried) {
        s.tried = true;
        s.make = load(s.folder);
    }
    return s.make ? s.make(parent) : nullptr;
}

void setDealChartFolder(const QString& folder)
{
    state() = ModuleState{folder};
}

}  // namespace dashboard
