#include "dashboard/DealChartLoader.h"

#include "remote/uTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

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
    // QLibrary adds the platform's prefix and suffix (liborvane_dealchart.so). The library stays loaded when the
    // object goes: the views made from it live on.
    QLibrary library(QDir(folder).filePath(QString::fromLatin1(kDealChartModuleName)));
    if (!library.load()) {
        DebugLog(QStringLiteral("deal chart: ") + library.errorString());
        return nullptr;
    }
    auto make = reinterpret_cast<MakeDealChartView>(library.resolve(kMakeDealChartViewSymbol));
    if (!make)
        DebugLog(QStringLiteral("deal chart: ") + library.errorString());
    return make;
}

}  // namespace

DealChartView* makeDealChartView(QWidget* parent)
{
    ModuleState& s = state();
    if (!s.tried) {
        s.tried = true;
        s.make = load(s.folder.isEmpty() ? QCoreApplication::applicationDirPath() : s.folder);
    }
    return s.make ? s.make(parent) : nullptr;
}

void setDealChartFolder(const QString& folder)
{
    state() = ModuleState{folder};
}

}  // namespace dashboard
