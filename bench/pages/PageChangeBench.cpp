// What a user waits for when paging the enquiry list and the purchase-order list: from the click on "下一页>>"
// (or "<<") in the running form, offscreen, against the real platform server with the demo data, until the new
// page's cards are built, laid out and painted and no event is left waiting. The iterations go forward and back
// between the first two pages. Goal: under 100 ms.
// The floor: the rows of the page the form already holds, in a table view of the form's size.

#include "bench/support/CardPages.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "forms/PagedListController.h"
#include "forms/PagerBar.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QPushButton>

#include <chrono>
#include <cstdio>

namespace {

testsupport::LoggedInClient* g_client = nullptr;

// Pages the form forward and back; each iteration is one page change, timed on the wall clock.
template <typename Form>
void pageChanges(benchmark::State& state)
{
    Form form(g_client->context);
    form.resize(1100, 860);
    form.show();
    if (!testsupport::waitFor([&] { return form.pager->currentPage() == 1 && !form.pager->isLoading(); })) {
        state.SkipWithError("the first page did not come");
        return;
    }
    if (form.pager->pages() < 2) {
        state.SkipWithError("the demo list has one page");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int target = forward ? 2 : 1;
        (forward ? form.btnNext : form.btnPrior)->click();
        if (!testsupport::waitFor([&] { return form.pager->currentPage() == target && !form.pager->isLoading(); })) {
            state.SkipWithError("the page did not change");
            return;
        }
        // Until the screen is still: what the new page posted is done and the form is painted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        bench::paint(state, form);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        forward = !forward;
    }
    state.counters["cards"] = double(form.grid->bands().size());
}

void BM_EnquiryListPageChange(benchmark::State& state)
{
    pageChanges<TFrmAccessoriesEnquiry>(state);
}
BENCHMARK(BM_EnquiryListPageChange)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OrderListPageChange(benchmark::State& state)
{
    pageChanges<TFrmAccessoriesPurchase>(state);
}
BENCHMARK(BM_OrderListPageChange)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: the rows of a page the form already holds, shown in a table view of the form's size (what is left
// of a page change when neither the server nor the cards cost anything).
template <typename Form>
void pageFetches(benchmark::State& state)
{
    Form form(g_client->context);
    form.resize(1100, 860);
    form.show();
    if (!testsupport::waitFor([&] { return form.pager->currentPage() == 1 && !form.pager->isLoading(); })) {
        state.SkipWithError("the first page did not come");
        return;
    }
    const QList<rpc::Table> tables = form.pager->details();
    const auto rows = bench::flatTable(tables, 3);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTableView view;
        MemTableModel model(rows.get());
        view.setModel(&model);
        view.resize(1100, 860);
        QCoreApplication::sendPostedEvents();
        bench::paint(state, view);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_EnquiryPageInATable(benchmark::State& state)
{
    pageFetches<TFrmAccessoriesEnquiry>(state);
}
BENCHMARK(BM_EnquiryPageInATable)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OrderPageInATable(benchmark::State& state)
{
    pageFetches<TFrmAccessoriesPurchase>(state);
}
BENCHMARK(BM_OrderPageInATable)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    testsupport::LoggedInClient client;
    if (!client.start(testsupport::demo::kCorp, testsupport::demo::kAdmin, testsupport::demo::kAdminPassword)) {
        std::fprintf(stderr, "no server: %s\n", qUtf8Printable(client.ui.lastText()));
        return 1;
    }
    g_client = &client;
    return bench::runWithRatios(argc, argv,
                                {{"enquiry list page change / its page in a table", "BM_EnquiryListPageChange/manual_time",
                                  "BM_EnquiryPageInATable/manual_time", 0, false},
                                 {"order list page change / its page in a table", "BM_OrderListPageChange/manual_time",
                                  "BM_OrderPageInATable/manual_time", 0, false}});
}
