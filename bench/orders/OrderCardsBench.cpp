// How long the purchase-order list takes to show one page: 10 orders, each with its vehicles and their parts (with
// configuration rows, picture counts, payments and remarks), copied from the details reply into the form's eight
// tables, built into order, vehicle and part bands, laid out and painted in a window of the list's size. Each
// iteration drops the previous page's cards first, as paging does.
// The floor: a table view over the same order, vehicle and part rows, made and painted (both stay hidden).

#include "bench/support/CardPages.h"
#include "bench/support/Ratios.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/FormRegistry.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "remote/AppContext.h"
#include "tests/purchasing/orders/OrderPageTables.h"

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Ten orders of `vehicles` vehicles with `parts` parts each.
QList<rpc::Table> page(int vehicles, int parts)
{
    QList<orderpages::Order> orders;
    for (int n = 1; n <= 10; ++n) {
        orderpages::Order o;
        o.number = n;
        o.vehicles = vehicles;
        o.partsPerVehicle = parts;
        orders.append(o);
    }
    return orderpages::detailTables(orders);
}

const QSize kWindow(1040, 760);

struct Page {
    ui::UiServices& services = ui::services();
    forms::FormRegistry registry;
    AppContext context;
    std::unique_ptr<TFrmAccessoriesPurchase> form;

    Page()
    {
        context.uiServices = &services;
        context.forms = &registry;
        form = std::make_unique<TFrmAccessoriesPurchase>(context);
        form->resize(kWindow);
    }
};

void BM_PageOfTenOrders(benchmark::State& state)
{
    Page p;
    const QList<rpc::Table> tables = page(int(state.range(0)), int(state.range(1)));
    // The form stays hidden (shown, it would ask a server for its first page); painting lays it out as showing
    // would.
    for (auto _ : state) {
        p.form->showPageTables(tables);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        bench::paint(state, *p.form);
    }
    state.counters["cards"] = double(p.form->grid->bands().size());
}
BENCHMARK(BM_PageOfTenOrders)->Args({1, 2})->Args({2, 3})->Args({3, 5})->Unit(benchmark::kMillisecond);

void BM_TableViewOfThePage(benchmark::State& state)
{
    const auto rows = bench::flatTable(page(int(state.range(0)), int(state.range(1))), 3);
    for (auto _ : state) {
        QTableView view;
        MemTableModel model(rows.get());
        view.setModel(&model);
        view.resize(kWindow);
        QCoreApplication::sendPostedEvents();
        bench::paint(state, view);
    }
    state.counters["rows"] = double(rows->recordCount());
}
BENCHMARK(BM_TableViewOfThePage)->Args({1, 2})->Args({2, 3})->Args({3, 5})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return bench::runWithRatios(
        argc, argv,
        {{"10 orders x 1 vehicle x 2 parts / QTableView of their rows", "BM_PageOfTenOrders/1/2",
          "BM_TableViewOfThePage/1/2", 0, true},
         {"10 orders x 2 vehicles x 3 parts / QTableView of their rows", "BM_PageOfTenOrders/2/3",
          "BM_TableViewOfThePage/2/3", 0, true},
         {"10 orders x 3 vehicles x 5 parts / QTableView of their rows", "BM_PageOfTenOrders/3/5",
          "BM_TableViewOfThePage/3/5", 0, true}});
}
