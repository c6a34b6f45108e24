// What a user waits for when paging the enquiry list and the purchase-order list: from the click on "下一页>>"
// (or "<<") in the running form, offscreen, against the real platform server with the demo data, until the new
// page's cards are built, laid out and painted and no event is left waiting. The iterations go forward and back
// between the first two pages. Goal: under 100 ms.
// The floor: the rows of the page the form already holds, loaded into a table view of the form's size that is kept
// from one page to the next.
// Beside them, the order list left alone on its first page (BM_OrderListIdle): the share of a core it takes and the
// paints it makes in a while of doing nothing (goal: under 0.5 % of a core, and no paint beyond the link markers).

#include "bench/support/CardPages.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "forms/PagedListController.h"
#include "forms/PagerBar.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <ctime>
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

// CPU time of the whole process (every thread), in seconds.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts the paints of a form's widgets and the area they cover.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* form) : m_form(form) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && (o == m_form || m_form->isAncestorOf(static_cast<QWidget*>(o)))) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }

private:
    QWidget* m_form;
};

// The order list shown on its first page, then left alone for range(0) seconds with the event loop running.
void BM_OrderListIdle(benchmark::State& state)
{
    TFrmAccessoriesPurchase form(g_client->context);
    form.resize(1100, 860);
    form.show();
    if (!testsupport::waitFor([&] { return form.pager->currentPage() == 1 && !form.pager->isLoading(); })) {
        state.SkipWithError("the first page did not come");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        PaintCounter counter(&form);
        const double cpu0 = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        QEventLoop idle;
        QTimer::singleShot(std::chrono::seconds(state.range(0)), &idle, &QEventLoop::quit);
        idle.exec();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["core_percent"] = 100.0 * (processSeconds() - cpu0) / wall;
        state.counters["paints_per_s"] = counter.paints / wall;
        state.counters["pixels_per_s"] = double(counter.pixels) / wall;
    }
}
BENCHMARK(BM_OrderListIdle)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The floor: the rows of a page the form already holds, loaded into a kept table view of the form's size (what is
// left of a page change when neither the server nor the cards cost anything).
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
    const bench::FlatRows page = bench::flatRows(form.pager->details(), 3);
    // Kept from one page to the next, as the form is.
    MemTable rows;
    MemTableModel model(&rows);
    QTableView view;
    view.setModel(&model);
    view.resize(1100, 860);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rows.loadFrom(page.defs, page.rows);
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
