// The paging of a server-side list: page arithmetic, the three requests as sent, navigation with its refusals,
// a failed page that can be chosen again, and pages that keep the conditions their count was made with.

#include "forms/PagedListController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using paging::PagedListController;
using paging::PageWindow;

namespace {

// Builds an answer table. A field named count is an integer and every other field is a string of
// length 36; the given rows follow.
rpc::Table table(const QStringList& names, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    for (const QString& n : names)
        t.fields.append({n, n == u"count"_s ? FieldType::Integer : FieldType::String, n == u"count"_s ? 0 : 36});
    t.rows = rows;
    return t;
}

// A list of `documents` on the server side of the call: ids "D1", "D2", … in the server's order.
struct FakeList {
    // The rows the list holds. The count answer reports this number, and page-id answers never go
    // past it.
    int documents = 0;
    // Every request in the order it arrived, failed ones included.
    QList<ParamText> sent;
    int failAction = -1;  // DataAction whose next request fails
    // When set, page-id answers come back with no rows.
    bool emptyPages = false;
    std::function<void()> during;  // runs while a request waits (the window stays live meanwhile)

    // Plays the server. It records the request, runs `during` once, and fails one request of
    // failAction. Otherwise it answers by DataAction: 3 with the count, 4 with the ids of the
    // TopNum/MaxNum window, and anything else by echoing the Doc1, Doc2, … keys as rows plus an
    // empty second table.
    std::optional<QList<rpc::Table>> operator()(const ParamText& p)
    {
        sent.append(p);
        if (during) {
            // `during` is moved out and cleared before it runs. A request made inside it reaches
            // this operator again and must not run it a second time.
            auto f = std::move(during);
            during = nullptr;
            f();
        }
        const int action = p.value(u"DataAction").toInt();
        // failAction is reset after one failure, so a retry of the same step succeeds.
        if (action == failAction) {
            failAction = -1;
            return std::nullopt;
        }
        if (action == 3)
            return QList<rpc::Table>{table({u"count"_s}, {{qint64(documents)}})};
        if (action == 4) {
            QList<QList<rpc::Value>> rows;
            const int top = p.value(u"TopNum").toInt(), max = p.value(u"MaxNum").toInt();
            // The window ends at MaxNum, holds TopNum rows, and is cut at the last document. For
            // example, TopNum=3 and MaxNum=23 yield D21, D22 and D23.
            for (int pos = max - top + 1; !emptyPages && pos <= max && pos <= documents; ++pos)
                rows.append({u"D%1"_s.arg(pos)});
            return QList<rpc::Table>{table({u"DocEntry"_s}, rows)};
        }
        QList<QList<rpc::Value>> rows;
        // Stops at the first missing Doc key, so the echo matches the keys that setDetailKeys
        // numbered.
        for (int i = 1; p.contains(u"Doc%1"_s.arg(i)); ++i)
            rows.append({p.value(u"Doc%1"_s.arg(i))});
        return QList<rpc::Table>{table({u"DocEntry"_s}, rows), table({u"DocEntry"_s}, {})};
    }

    QList<int> actions() const
    {
        QList<int> out;
        for (const ParamText& p : sent)
            out << p.value(u"DataAction").toInt();
        return out;
    }
    // Returns the window of the newest page-id request, or the empty window when none was sent.
    PageWindow lastWindow() const
    {
        for (auto it = sent.crbegin(); it != sent.crend(); ++it)
            if (it->value(u"DataAction") == u"4"_s)
                return {it->value(u"TopNum").toInt(), it->value(u"MaxNum").toInt()};
        return {};
    }
};

class PagedListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every request the controller makes goes straight to the fake server, within the same
        // call.
        list.setCall([this](const ParamText& p) { return server(p); });
        // Turns a page of ids into the details keys Doc1…DocN plus DocEntryCount=N, in the order
        // of the id rows.
        list.setDetailKeys([](MemTable& ids) {
            ParamText keys;
            int i = 0;
            for (ids.first(); !ids.eof(); ids.next())
                keys.add(u"Doc%1"_s.arg(++i), ids.fieldByName(u"DocEntry").asString());
            keys.add(u"DocEntryCount"_s, i);
            return keys;
        });
    }

    // The lines every count request starts with; the kind varies between tests.
    ParamText listLines(const QString& kind = u"0"_s) const
    {
        ParamText p;
        p.add(u"DocKind"_s, kind).add(u"InqStats"_s, QString());
        return p;
    }

    FakeList server;
    // Ten rows per page in every fixture test.
    PagedListController list{10};
};

TEST(PageArithmetic, PagesAndWindowsOfTenPerPage)
{
    struct Case {
        int count;
        int pages;
        QList<PageWindow> windows;
    };
    // Page p of n rows ends at position min(10p, n) and starts at 10(p-1)+1. So 23 rows give
    // {10,10}, {10,20} and {3,23}.
    const Case cases[] = {
        {0, 0, {}},
        {1, 1, {{1, 1}}},
        {7, 1, {{7, 7}}},
        {10, 1, {{10, 10}}},
        {11, 2, {{10, 10}, {1, 11}}},
        {20, 2, {{10, 10}, {10, 20}}},
        {23, 3, {{10, 10}, {10, 20}, {3, 23}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paging::pageCount(c.count, 10), c.pages) << c.count;
        for (int p = 1; p <= c.pages; ++p)
            EXPECT_EQ(paging::pageWindow(c.count, 10, p), c.windows.at(p - 1)) << c.count << " page " << p;
        // One page past the end is the empty window; for no rows, that is page 1.
        EXPECT_EQ(paging::pageWindow(c.count, 10, c.pages + 1), PageWindow{}) << "past the last page";
    }
}

TEST_F(PagedListTest, ACountLoadsItsFirstPageOrNothingAtAll)
{
    struct Case {
        int documents;
        int pages;
        QList<int> actions;
        PageWindow first;
    };
    // A count sends action 3, then 4 and 5 for page 1 when there is a page. With no documents,
    // only the count goes out.
    const Case cases[] = {
        {0, 0, {3}, {}},
        {1, 1, {3, 4, 5}, {1, 1}},
        {10, 1, {3, 4, 5}, {10, 10}},
        {11, 2, {3, 4, 5}, {10, 10}},
        {20, 2, {3, 4, 5}, {10, 10}},
    };
    for (const Case& c : cases) {
        // The fake is reset for each case while the same controller is reused, so each count
        // replaces the previous one. The spies are new for each case.
        server = FakeList();
        server.documents = c.documents;
        QSignalSpy pages(&list, &PagedListController::pagesChanged);
        QSignalSpy loaded(&list, &PagedListController::pageLoaded);
        QSignalSpy emptied(&list, &PagedListController::pageEmptied);
        ASSERT_TRUE(list.queryPageCount(listLines(), {}));
        EXPECT_EQ(list.pages(), c.pages) << c.documents;
        ASSERT_EQ(pages.count(), 1);
        EXPECT_EQ(pages.first().first().toInt(), c.pages);
        EXPECT_EQ(server.actions(), c.actions) << c.documents;
        EXPECT_EQ(server.lastWindow(), c.first) << c.documents;
        EXPECT_EQ(list.currentPage(), c.pages > 0 ? 1 : 0);
        EXPECT_EQ(loaded.count(), c.pages > 0 ? 1 : 0);
        if (c.pages == 0) {
            EXPECT_GE(emptied.count(), 1);
        } else {
            // The fake echoes each id as a row, so page 1's details hold as many rows as its
            // window.
            EXPECT_EQ(list.details().first().rows.size(), c.first.topNum);
        }
    }
}

TEST_F(PagedListTest, RequestsCarryTheListLinesAndTheFilterOnce)
{
    server.documents = 23;
    // Each filter line is sent as it stands after the list lines, and the number of filter lines
    // goes as SearchPPCount.
    const QStringList filter{u"PartName=刹车片"_s, u"PchCheck=1"_s};
    list.setDetailTail(ParamText().add(u"IsCanLookPrice"_s, 1));
    ASSERT_TRUE(list.queryPageCount(listLines(), filter));
    ASSERT_EQ(server.sent.size(), 3);
    // DataAction comes first, then the list lines, the filter lines, SearchPPCount, and
    // ResultDataset last. The page request puts TopNum and MaxNum right after DataAction. The
    // details request starts with the keys, then the action, ResultDataset and the detail tail.
    EXPECT_EQ(server.sent[0].text(), u"DataAction=3\r\nDocKind=0\r\nInqStats=\r\nPartName=刹车片\r\nPchCheck=1\r\n"
                                     u"SearchPPCount=2\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(server.sent[1].text(), u"DataAction=4\r\nTopNum=10\r\nMaxNum=10\r\nDocKind=0\r\nInqStats=\r\n"
                                     u"PartName=刹车片\r\nPchCheck=1\r\nSearchPPCount=2\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(server.sent[2].text(), u"Doc1=D1\r\nDoc2=D2\r\nDoc3=D3\r\nDoc4=D4\r\nDoc5=D5\r\nDoc6=D6\r\nDoc7=D7\r\n"
                                     u"Doc8=D8\r\nDoc9=D9\r\nDoc10=D10\r\nDocEntryCount=10\r\nDataAction=5\r\n"
                                     u"ResultDataset=1\r\nIsCanLookPrice=1\r\n"_s);
    // Without a filter no SearchPPCount.
    ASSERT_TRUE(list.queryPageCount(listLines(u"1"_s), {}));
    // The fourth request is the new count, sent after the three of the first count.
    EXPECT_EQ(server.sent[3].text(), u"DataAction=3\r\nDocKind=1\r\nInqStats=\r\nResultDataset=1\r\n"_s);
}

TEST(PagedListRequests, AListNumberingItsStepsOtherwiseSendsItsOwnDataActions)
{
    PagedListController list(10);
    // Count, page and details requests take these actions in place of 3, 4 and 5.
    list.setDataActions(2, 3, 4);
    ParamText kind;
    kind.add(u"DocKind"_s, u"1"_s);
    // The request builders work without a call being set; nothing is sent here.
    EXPECT_EQ(list.countRequest(kind, {u"PlateNum=粤A"_s}).text(),
              u"DataAction=2\r\nDocKind=1\r\nPlateNum=粤A\r\nSearchPPCount=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(list.pageRequest({5, 25}).value(u"DataAction"), u"3"_s);
    list.setDetailTail(kind);
    EXPECT_EQ(list.detailsRequest(ParamText().add(u"ApplyID1"_s, u"A"_s).add(u"DocCount"_s, 1)).text(),
              u"ApplyID1=A\r\nDocCount=1\r\nDataAction=4\r\nResultDataset=1\r\nDocKind=1\r\n"_s);
}

TEST_F(PagedListTest, NavigationMovesOrRefusesWithTheBoundaryTexts)
{
    server.documents = 23;
    ASSERT_TRUE(list.queryPageCount(listLines(), {}));
    // A refusal returns its text and sends nothing; an empty string means the list moved.
    EXPECT_EQ(list.firstPage(), u"已经是第一页了"_s);
    EXPECT_EQ(list.priorPage(), u"已经是第一页了"_s);
    EXPECT_EQ(list.nextPage(), QString());
    EXPECT_EQ(list.currentPage(), 2);
    EXPECT_EQ(server.lastWindow(), (PageWindow{10, 20}));
    EXPECT_EQ(list.lastPage(), QString());
    // 23 rows make 3 pages; the last page holds 3 rows ending at position 23.
    EXPECT_EQ(server.lastWindow(), (PageWindow{3, 23}));
    EXPECT_EQ(list.nextPage(), u"已经是尾页了"_s);
    EXPECT_EQ(list.lastPage(), u"已经是尾页了"_s);
    EXPECT_FALSE(list.canGoForward());
    EXPECT_TRUE(list.canGoBack());
    EXPECT_EQ(list.priorPage(), QString());
    EXPECT_EQ(list.currentPage(), 2);
    EXPECT_EQ(list.firstPage(), QString());
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_EQ(server.lastWindow(), (PageWindow{10, 10}));

    // Without pages the buttons do nothing and say nothing.
    server.documents = 0;
    // A count of 0 leaves no pages and no page shown.
    ASSERT_TRUE(list.queryPageCount(listLines(), {}));
    const qsizetype sent = server.sent.size();
    // Each step is called through a member pointer. Without pages, none of them refuses or sends
    // anything.
    for (auto step : {&PagedListController::firstPage, &PagedListController::priorPage, &PagedListController::nextPage,
                      &PagedListController::lastPage})
        EXPECT_EQ((list.*step)(), QString());
    EXPECT_EQ(server.sent.size(), sent);
}

TEST_F(PagedListTest, ThePageShownIsNotAskedForAgainButAFailedOneIs)
{
    server.documents = 20;
    ASSERT_TRUE(list.queryPageCount(listLines(), {}));
    const qsizetype sent = server.sent.size();
    // Page 1 is already shown, so choosing it sends nothing.
    list.selectPage(1);
    EXPECT_EQ(server.sent.size(), sent) << "the page shown was asked for again";

    // The page-id request of page 2 fails: nothing counts as loaded, and choosing page 2 again asks again.
    server.failAction = 4;
    QSignalSpy emptied(&list, &PagedListController::pageEmptied);
    // The ids request of page 2 fails. The choice is kept as selectedPage, while currentPage is 0
    // because no page is loaded.
    list.selectPage(2);
    EXPECT_EQ(list.selectedPage(), 2);
    EXPECT_EQ(list.currentPage(), 0);
    EXPECT_GE(emptied.count(), 1);
    list.selectPage(2);
    EXPECT_EQ(list.currentPage(), 2);
    // The failed action 4, then the retry's 4 and 5.
    EXPECT_EQ(server.actions().mid(sent), (QList<int>{4, 4, 5}));

    // The same after a failed details request.
    server.failAction = 5;
    // This time the details of page 1 fail: again no page counts as loaded, and the retry loads
    // it.
    list.selectPage(1);
    EXPECT_EQ(list.currentPage(), 0);
    list.selectPage(1);
    EXPECT_EQ(list.currentPage(), 1);
}

TEST_F(PagedListTest, AListThatReloadsTheShownPageAsksForItAgain)
{
    server.documents = 20;
    // With this on, choosing the page already shown sends its 4 and 5 again and emits pageLoaded.
    list.setReloadsShownPage(true);
    ASSERT_TRUE(list.queryPageCount(listLines(), {}));
    const qsizetype sent = server.sent.size();
    QSignalSpy loaded(&list, &PagedListController::pageLoaded);
    list.selectPage(1);
    EXPECT_EQ(server.actions().mid(sent), (QList<int>{4, 5}));
    EXPECT_EQ(server.lastWindow(), (PageWindow{10, 10}));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(list.currentPage(), 1);
    // The boundary refusals stay: "首页" on the first page asks for nothing.
    EXPECT_EQ(list.firstPage(), u"已经是第一页了"_s);
    // Only the reload's two requests were sent; first page on page 1 still refuses.
    EXPECT_EQ(server.sent.size(), sent + 2);
}

TEST_F(PagedListTest, APageWithoutIdsSendsNoDetailsRequest)
{
    server.documents = 15;
    // The ids answer of page 1 is empty. No details request is sent and no pageLoaded is emitted,
    // though page 1 counts as current.
    server.emptyPages = true;
    QSignalSpy loaded(&list, &PagedListController::pageLoaded);
    ASSERT_TRUE(list.queryPageCount(listLines(), {}));
    EXPECT_EQ(server.actions(), (QList<int>{3, 4}));
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(list.currentPage(), 1);
}

TEST_F(PagedListTest, PagesKeepTheConditionsOfTheirCount)
{
    server.documents = 20;
    const QStringList filter{u"PlateNum=沪A"_s};
    ASSERT_TRUE(list.queryPageCount(listLines(), filter));
    // The form clears its search fields (and its kept search lines): the next page still has the count's filter.
    list.nextPage();
    EXPECT_EQ(server.sent.back().value(u"DataAction"), u"5"_s);
    // The page-id request goes just before its details request.
    const ParamText& page = server.sent.at(server.sent.size() - 2);
    EXPECT_EQ(page.value(u"PlateNum"), u"沪A"_s);
    // SearchPPCount is 1 because the stored filter has one line.
    EXPECT_EQ(page.value(u"SearchPPCount"), u"1"_s);
    EXPECT_EQ(list.filterLines(), filter);

    // A failed count leaves the pages and their conditions as they were.
    server.failAction = 3;
    // failAction 3 makes the count fail. It returns false, and the pages, filter and shown page
    // stay those of the earlier count.
    EXPECT_FALSE(list.queryPageCount(listLines(), {}));
    EXPECT_EQ(list.pages(), 2);
    EXPECT_EQ(list.filterLines(), filter);
    EXPECT_EQ(list.currentPage(), 2);
}

TEST_F(PagedListTest, AnAnswerOvertakenByANewerRequestIsDropped)
{
    server.documents = 30;
    ASSERT_TRUE(list.queryPageCount(listLines(), {}));
    // While page 2's ids are on their way the user searches again: the new count's page 1 wins.
    server.during = [this] {
        server.documents = 5;
        list.queryPageCount(listLines(), {u"DocNum=12"_s});
    };
    QSignalSpy loaded(&list, &PagedListController::pageLoaded);
    list.selectPage(2);
    EXPECT_EQ(list.pages(), 1);
    EXPECT_EQ(list.currentPage(), 1);
    // There is one load in all, the new count's page 1. The outer answer for page 2 is dropped,
    // and nothing is left loading.
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.first().first().toInt(), 1);
    EXPECT_EQ(list.details().first().rows.size(), 5);
    EXPECT_FALSE(list.isLoading());
}

}  // namespace

