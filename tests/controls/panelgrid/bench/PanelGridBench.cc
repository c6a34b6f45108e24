// How long a grid takes to build: a page of 10 orders with 10 parts each, and a list of 200 orders.
// Each iteration closes the grid, frees the old bands and builds again, as a form's reload does.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace kq;

namespace {

// n order rows keyed "O<i>". The VIN pads i to six digits, for example i=7 gives
// "LSVAB4180E2000007".
std::unique_ptr<MemTable> orders(int n)
{
    auto t = std::make_unique<MemTable>();
    QList<RowValues> rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("O%1").arg(i), QStringLiteral("XS-%1").arg(10000 + i), QStringLiteral("客户%1").arg(i),
                     QStringLiteral("LSVAB4180E2%1").arg(i, 6, 10, QLatin1Char('0'))});
    t->loadFrom({{QStringLiteral("DocEntry"), FieldType::String, 36}, {QStringLiteral("DocNum"), FieldType::String, 20},
                 {QStringLiteral("Customer"), FieldType::String, 50}, {QStringLiteral("VIN"), FieldType::String, 17}},
                rows);
    return t;
}

// orders × perOrder part rows, whose OrderID matches an order's DocEntry. For example, 10 × 10
// gives 100 rows, with Num p+1 and Price 10+p.
std::unique_ptr<MemTable> parts(int orders, int perOrder)
{
    auto t = std::make_unique<MemTable>();
    QList<RowValues> rows;
    for (int o = 0; o < orders; ++o)
        for (int p = 0; p < perOrder; ++p)
            rows.append({QStringLiteral("P%1-%2").arg(o).arg(p), QStringLiteral("O%1").arg(o),
                         QStringLiteral("配件%1").arg(p), p + 1, QVariant::fromValue(Money::fromInteger(10 + p))});
    t->loadFrom({{QStringLiteral("DocEntry"), FieldType::String, 36}, {QStringLiteral("OrderID"), FieldType::String, 36},
                 {QStringLiteral("PartName"), FieldType::String, 50}, {QStringLiteral("Num"), FieldType::Integer, 0},
                 {QStringLiteral("Price"), FieldType::Currency, 0}},
                rows);
    return t;
}

// A master band 96 high with 12 of spacing, three field labels, a label summing the sub-bands'
// Price, and a button. A null detail stops there.
void setUp(TkqPanelGrid& grid, MemTable* master, MemTable* detail)
{
    grid.resize(900, 100);
    grid.setMasterDataSource(master);
    TkqBandTemplate& m = grid.gFirstBand();
    m.DataSource = master;
    m.GuidField = QStringLiteral("DocEntry");
    m.Left = 5;
    m.Width = 880;
    m.Height = 96;
    m.spacing = 12;
    m.ShowTreeBtn = true;
    m.showCheckBtn = true;
    for (const char* f : {"DocNum", "Customer", "VIN"})
        m.addLabel(QRect(50, 10, 200, 22)).kqFieldName = QString::fromLatin1(f);
    LabelSpec& sum = m.addLabel(QRect(50, 40, 200, 22));
    sum.sumUsed = true;
    sum.sumSubField = QStringLiteral("Price");
    m.addButton(QRect(700, 40, 60, 24), QStringLiteral("作废"));
    if (!detail)
        return;
    // Each part band is built for the order whose DocEntry equals its OrderID.
    TkqBandTemplate& p = m.subBand();
    p.DataSource = detail;
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.BandLevel = 1;
    p.Left = 5;
    p.Width = 880;
    p.Height = 34;
    p.showCheckBtn = true;
    for (const char* f : {"PartName", "Num", "Price"})
        p.addLabel(QRect(30, 6, 200, 22)).kqFieldName = QString::fromLatin1(f);
    p.addLine(292);
}

void rebuild(benchmark::State& state, TkqPanelGrid& grid)
{
    for (auto _ : state) {
        grid.close();
        // Delivering DeferredDelete here destroys the bands freed by close inside the timed loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failed open marks the run as an error instead of timing an empty grid.
        if (!grid.open())
            state.SkipWithError("build failed");
        // What the event loop does before the user can reload again: polish and lay out the new bands.
        QCoreApplication::sendPostedEvents();
    }
    // The counter reports how many bands the last build made.
    state.counters["bands"] = double(grid.bands().size());
}

void BM_TenOrdersWithTenParts(benchmark::State& state)
{
    auto o = orders(10);
    auto p = parts(10, 10);
    TkqPanelGrid grid;
    setUp(grid, o.get(), p.get());
    rebuild(state, grid);
}
BENCHMARK(BM_TenOrdersWithTenParts)->Unit(benchmark::kMillisecond);

void BM_Orders(benchmark::State& state)
{
    auto o = orders(int(state.range(0)));
    TkqPanelGrid grid;
    setUp(grid, o.get(), nullptr);
    rebuild(state, grid);
}
// Only the order count varies: 100, 200 and 400 rows with no sub-bands.
BENCHMARK(BM_Orders)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Without a platform set, Qt uses offscreen, so the benchmark runs with no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The QApplication must exist before any widget is built.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
