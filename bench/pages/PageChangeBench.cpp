// What a user waits for when paging the enquiry list and the purchase-order list: from the click on "下一页>>"
// (or "<<") in the running form, offscreen, against the real platform server with the demo data, until the new
// page's cards are built, laid out and painted and no event is left waiting. The iterations go forward and back
// between the first two pages. Goal: under 100 ms.
// The floor: the rows of the page the form already holds, loaded into a table view of the form's size that is kept
// from one page to the next.
// Beside them, the order list left alone on its first page with the chat polling in the background, as the program
// runs after a login (BM_OrderListIdle): the share of a core the whole process takes and the paints the form makes
// in a while of doing nothing (goal: under 0.5 % of a core, and no paint beyond the link markers); the poll
// thread's own share beside it. The floor (BM_IdleFloor): the same process left alone with no form and no chat.

#include "bench/support/CardPages.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqChat.Thread.h"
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

// CPU time of the calling thread, in seconds.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU time of the chat's poll thread so far, read on that thread.
double pollThreadSeconds(chat::TIHWX& facade)
{
    double seconds = 0;
    QMetaObject::invokeMethod(facade.threads().poll(), [&] { seconds = threadSeconds(); },
                              Qt::BlockingQueuedConnection);
    return seconds;
}

// Runs the event loop for `seconds` doing nothing; its wall time in seconds, and the process's share of a core
// meanwhile as a counter.
double idleFor(benchmark::State& state, int seconds)
{
    const double cpu0 = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    QEventLoop idle;
    QTimer::singleShot(std::chrono::seconds(seconds), &idle, &QEventLoop::quit);
    idle.exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["core_percent"] = 100.0 * (processSeconds() - cpu0) / wall;
    return wall;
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

// The order list shown on its first page, then left alone for range(0) seconds with the event loop running. The
// chat runs as a login starts it: its facade (windows made, not shown) and its two threads logged in, polling.
void BM_OrderListIdle(benchmark::State& state)
{
    chat::TIHWX chatFacade(g_client->context);
    g_client->context.setChat(&chatFacade);
    chatFacade.ThreadLogin(testsupport::demo::kCorp, testsupport::demo::kAdmin, testsupport::demo::kAdminPassword);
    int handed = 0;
    chat::PollWorker* poll = chatFacade.threads().poll();
    QObject::connect(poll, &chat::PollWorker::messageArrived, &chatFacade, [&] { ++handed; });
    QObject::connect(poll, &chat::PollWorker::noticesArrived, &chatFacade, [&] { ++handed; });
    QObject::connect(poll, &chat::PollWorker::reminderArrived, &chatFacade, [&] { ++handed; });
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
        const double poll0 = pollThreadSeconds(chatFacade);
        const double wall = idleFor(state, int(state.range(0)));
        state.counters["poll_core_percent"] = 100.0 * (pollThreadSeconds(chatFacade) - poll0) / wall;
        state.counters["paints_per_s"] = counter.paints / wall;
        state.counters["pixels_per_s"] = double(counter.pixels) / wall;
    }
    // What the poll found and handed on (demo data with nothing new for the administrator: none).
    state.counters["chat_handed"] = handed;
    chatFacade.ChatThreadClose();
}
BENCHMARK(BM_OrderListIdle)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The floor: the logged-in process left alone for range(0) seconds with no form shown and no chat.
void BM_IdleFloor(benchmark::State& state)
{
    QCoreApplication::processEvents();
    for (auto _ : state)
        idleFor(state, int(state.range(0)));
}
BENCHMARK(BM_IdleFloor)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
