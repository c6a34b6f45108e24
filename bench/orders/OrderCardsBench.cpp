// How long the purchase-order list takes to show one page: 10 orders, each with its vehicles and their parts (with
// configuration rows, picture counts, payments and remarks), copied from the details reply into the form's eight
// tables, built into order, vehicle and part bands, laid out and painted in a window of the list's size. Each
// iteration drops the previous page's cards first, as paging does: the same page again (the kept cards fit it), or
// pages of two shapes in turn (a full page of large orders, then a last page of four small ones).
// The floor: a table view over the same order, vehicle and part rows, kept as the form is and loaded with each
// page's rows, and painted (both stay hidden).

#include "bench/support/CardPages.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "tests/purchasing/orders/OrderPageTables.h"

#include <benchmark/benchmark.h>

namespace {

// `count` orders of `vehicles` vehicles with `parts` parts each.
QList<rpc::Table> page(int vehicles, int parts, int count = 10)
{
    QList<orderpages::Order> orders;
    for (int n = 1; n <= count; ++n) {
        orderpages::Order o;
        o.number = n;
        o.vehicles = vehicles;
        o.partsPerVehicle = parts;
        orders.append(o);
    }
    return orderpages::detailTables(orders);
}

const QSize kWindow(1040, 760);

void BM_PageOfTenOrders(benchmark::State& state)
{
    bench::FormPage<TFrmAccessoriesPurchase> p(kWindow);
    bench::showPages(state, p, {page(int(state.range(0)), int(state.range(1)))});
}
BENCHMARK(BM_PageOfTenOrders)->Args({1, 2})->Args({2, 3})->Args({3, 5})->Unit(benchmark::kMillisecond);

void BM_TableViewOfThePage(benchmark::State& state)
{
    bench::tableViewOfPages(state, {page(int(state.range(0)), int(state.range(1)))}, kWindow);
}
BENCHMARK(BM_TableViewOfThePage)->Args({1, 2})->Args({2, 3})->Args({3, 5})->Unit(benchmark::kMillisecond);

// Ten orders of 3 vehicles x 5 parts, then four of 1 vehicle x 2 parts, in turn.
std::vector<QList<rpc::Table>> pagesOfTwoShapes()
{
    return {page(3, 5), page(1, 2, 4)};
}

void BM_PagesOfTwoShapes(benchmark::State& state)
{
    bench::FormPage<TFrmAccessoriesPurchase> p(kWindow);
    bench::showPages(state, p, pagesOfTwoShapes());
}
BENCHMARK(BM_PagesOfTwoShapes)->Unit(benchmark::kMillisecond);

void BM_TableViewOfPagesOfTwoShapes(benchmark::State& state)
{
    bench::tableViewOfPages(state, pagesOfTwoShapes(), kWindow);
}
BENCHMARK(BM_TableViewOfPagesOfTwoShapes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runCardBench(
        argc, argv,
        {{"10 orders x 1 vehicle x 2 parts / QTableView of their rows", "BM_PageOfTenOrders/1/2",
          "BM_TableViewOfThePage/1/2", 0, true},
         {"10 orders x 2 vehicles x 3 parts / QTableView of their rows", "BM_PageOfTenOrders/2/3",
          "BM_TableViewOfThePage/2/3", 0, true},
         {"10 orders x 3 vehicles x 5 parts / QTableView of their rows", "BM_PageOfTenOrders/3/5",
          "BM_TableViewOfThePage/3/5", 0, true},
         {"pages of two shapes in turn / QTableView of their rows", "BM_PagesOfTwoShapes",
          "BM_TableViewOfPagesOfTwoShapes", 0, true}});
}
