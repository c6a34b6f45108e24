// How long a grid takes to build and paint: a page of 10 orders with 10 parts each, and lists of 100-400 orders,
// against the floor of a QTableView over the same rows in a window of the same size, kept from one iteration to the
// next as the grid is, reset over its rows and painted.
// Each grid iteration closes the grid, frees the old bands, builds again and paints, as a form's reload does; the
// reused rows keep the old bands and fill them again, as the card lists' reloads and pages do.

#include "bench/support/Ratios.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <cstdlib>
#include <memory>

using namespace kq;

namespace {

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

const QSize kWindow(900, 700);

// The rows of both tables in one table, as a plain list would show them.
std::unique_ptr<MemTable> flat(const MemTable& master, const MemTable* detail)
{
    auto t = std::make_unique<MemTable>();
    FieldDefs defs = master.fieldDefs();
    if (detail)
        for (const FieldDef& f : detail->fieldDefs())
            defs.append({QStringLiteral("Part") + f.name, f.type, f.size});
    QList<RowValues> rows;
    const int width = int(defs.size());
    for (int r = 0; r < master.recordCount(); ++r) {
        RowValues row = master.rowValues(r);
        row.resize(width);
        rows.append(row);
    }
    for (int r = 0; detail && r < detail->recordCount(); ++r) {
        RowValues row(master.fieldDefs().size());
        row.append(detail->rowValues(r));
        rows.append(row);
    }
    t->loadFrom(defs, rows);
    return t;
}

void paint(benchmark::State& state, QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&image);
    if (image.isNull())
        state.SkipWithError("nothing painted");
}

void setUp(TkqPanelGrid& grid, MemTable* master, MemTable* detail)
{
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

// The grid as forms show it: in a scroll box of the window's size, which shows the first bands.
void rebuild(benchmark::State& state, TkqScrollBox& box)
{
    TkqPanelGrid& grid = *box.PanelGrid();
    for (auto _ : state) {
        grid.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!grid.open())
            state.SkipWithError(("build failed: " + grid.lastError().toStdString()).c_str());
        // What the event loop does before the user sees the page: polish and lay out the new bands, paint.
        box.relayout();
        QCoreApplication::sendPostedEvents();
        paint(state, box);
    }
    state.counters["bands"] = double(grid.bands().size());
}

void BM_TenOrdersWithTenParts(benchmark::State& state)
{
    auto o = orders(10);
    auto p = parts(10, 10);
    TkqScrollBox box;
    box.resize(kWindow);
    setUp(*box.ItemsAppen(), o.get(), p.get());
    box.show();
    rebuild(state, box);
}
BENCHMARK(BM_TenOrdersWithTenParts)->Unit(benchmark::kMillisecond);

// The floor: a table view over the same rows, kept from one iteration to the next as the scroll box is: each
// iteration resets it over its rows (as the grid is closed and opened over its tables) and paints it.
void tableView(benchmark::State& state, MemTable& rows)
{
    MemTableModel model(&rows);
    QTableView view;
    view.setModel(&model);
    view.resize(kWindow);
    view.show();
    for (auto _ : state) {
        emit rows.rowsReset();
        QCoreApplication::sendPostedEvents();
        paint(state, view);
    }
}

void BM_TableViewTenOrdersWithTenParts(benchmark::State& state)
{
    auto o = orders(10);
    auto p = parts(10, 10);
    auto rows = flat(*o, p.get());
    tableView(state, *rows);
}
BENCHMARK(BM_TableViewTenOrdersWithTenParts)->Unit(benchmark::kMillisecond);

void BM_TableViewOrders(benchmark::State& state)
{
    auto o = orders(int(state.range(0)));
    auto rows = flat(*o, nullptr);
    tableView(state, *rows);
}
BENCHMARK(BM_TableViewOrders)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_Orders(benchmark::State& state)
{
    auto o = orders(int(state.range(0)));
    TkqScrollBox box;
    box.resize(kWindow);
    setUp(*box.ItemsAppen(), o.get(), nullptr);
    box.show();
    rebuild(state, box);
}
BENCHMARK(BM_Orders)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The same lists in a grid that fills the bands of the closed build again (ReuseBands), as the card lists do.
void BM_OrdersReused(benchmark::State& state)
{
    auto o = orders(int(state.range(0)));
    TkqScrollBox box;
    box.resize(kWindow);
    TkqPanelGrid& grid = *box.ItemsAppen();
    setUp(grid, o.get(), nullptr);
    grid.ReuseBands = true;
    box.show();
    rebuild(state, box);
}
BENCHMARK(BM_OrdersReused)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// Pages of two shapes in turn, each loaded into the tables the grid shows (as a form copies a reply into its
// tables): 10 orders of 10 parts, then 4 orders of 3 parts. The grid fills the bands it kept (ReuseBands).
struct TwoShapes {
    std::unique_ptr<MemTable> orders[2] = {::orders(10), ::orders(4)};
    std::unique_ptr<MemTable> parts[2] = {::parts(10, 10), ::parts(4, 3)};
};

QList<RowValues> valuesOf(const MemTable& t)
{
    QList<RowValues> values;
    for (int r = 0; r < t.recordCount(); ++r)
        values.append(t.rowValues(r));
    return values;
}

void BM_PagesOfTwoShapes(benchmark::State& state)
{
    const TwoShapes pages;
    const QList<RowValues> orderRows[2] = {valuesOf(*pages.orders[0]), valuesOf(*pages.orders[1])};
    const QList<RowValues> partRows[2] = {valuesOf(*pages.parts[0]), valuesOf(*pages.parts[1])};
    auto o = orders(0);
    auto p = parts(0, 0);
    TkqScrollBox box;
    box.resize(kWindow);
    TkqPanelGrid& grid = *box.ItemsAppen();
    setUp(grid, o.get(), p.get());
    grid.ReuseBands = true;
    box.show();
    size_t turn = 0;
    for (auto _ : state) {
        const size_t i = turn++ % 2;
        grid.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        o->loadFrom(pages.orders[i]->fieldDefs(), orderRows[i]);
        p->loadFrom(pages.parts[i]->fieldDefs(), partRows[i]);
        if (!grid.open())
            state.SkipWithError(("build failed: " + grid.lastError().toStdString()).c_str());
        box.relayout();
        QCoreApplication::sendPostedEvents();
        paint(state, box);
    }
}
BENCHMARK(BM_PagesOfTwoShapes)->Unit(benchmark::kMillisecond);

// The floor of it: the kept table view over one table, loaded with each page's rows in turn.
void BM_TableViewPagesOfTwoShapes(benchmark::State& state)
{
    const TwoShapes pages;
    std::unique_ptr<MemTable> flats[2] = {flat(*pages.orders[0], pages.parts[0].get()),
                                          flat(*pages.orders[1], pages.parts[1].get())};
    const QList<RowValues> values[2] = {valuesOf(*flats[0]), valuesOf(*flats[1])};
    MemTable rows;
    MemTableModel model(&rows);
    QTableView view;
    view.setModel(&model);
    view.resize(kWindow);
    view.show();
    size_t turn = 0;
    for (auto _ : state) {
        const size_t i = turn++ % 2;
        rows.loadFrom(flats[i]->fieldDefs(), values[i]);
        QCoreApplication::sendPostedEvents();
        paint(state, view);
    }
}
BENCHMARK(BM_TableViewPagesOfTwoShapes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded(); // as the programs do
    platform::keepFreedMemoryForReuse();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {{"panel grid 10 orders x 10 parts / QTableView of 110 rows", "BM_TenOrdersWithTenParts",
                                  "BM_TableViewTenOrdersWithTenParts", 2.5, true},
                                 {"panel grid 100 orders / QTableView", "BM_Orders/100", "BM_TableViewOrders/100", 0, true},
                                 {"panel grid 200 orders / QTableView", "BM_Orders/200", "BM_TableViewOrders/200", 4.0, true},
                                 {"panel grid 400 orders / QTableView", "BM_Orders/400", "BM_TableViewOrders/400", 0, true},
                                 {"panel grid 100 orders, bands reused / QTableView", "BM_OrdersReused/100",
                                  "BM_TableViewOrders/100", 0, true},
                                 {"panel grid 400 orders, bands reused / QTableView", "BM_OrdersReused/400",
                                  "BM_TableViewOrders/400", 0, true},
                                 {"pages of two shapes in turn, bands reused / QTableView", "BM_PagesOfTwoShapes",
                                  "BM_TableViewPagesOfTwoShapes", 0, true}});
}
