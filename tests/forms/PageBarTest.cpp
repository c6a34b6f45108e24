// The pager of the lists that page on their own: pages and windows of a count, what a choice loads, the
// refusals at the ends, a failed load, and a form closed while a page loads.

#include "forms/PagerBar.h"

#include "tests/support/FakeUiServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using paging::PageBar;
using paging::PageWindow;

namespace {

// Each case gives a row count, the page count a bar of 50 rows per page must make of it, and the
// windows of its last and second pages. A window holds the rows on the page and the position of
// its last row, so 120 rows end with {20, 120}. A page past the end, such as page 2 of 50 rows, is
// the empty window.
struct PagingCase {
    const char* name;
    int count;
    int pages;
    PageWindow last, second;
};

class PageBarPages : public testing::TestWithParam<PagingCase> {};

TEST_P(PageBarPages, PagesWindowsAndTotal)
{
    testsupport::FakeUiServices ui;
    QWidget form;
    // The withTotal option gives the bar the total label that is checked below.
    PageBar bar(ui, 50, &form, {.withTotal = true});
    bar.setCount(GetParam().count);
    EXPECT_EQ(bar.pages(), GetParam().pages);
    EXPECT_EQ(bar.cbbPage()->count(), GetParam().pages);
    EXPECT_EQ(bar.cbbPage()->currentIndex(), -1) << "no page shown before one is chosen";
    // For the None case pages() is 0, so this asks for page 0 and expects the empty window.
    EXPECT_EQ(bar.window(bar.pages()), GetParam().last);
    EXPECT_EQ(bar.window(2), GetParam().second);
    EXPECT_EQ(bar.lblTotal()->text(), u"共"_s + QString::number(GetParam().pages) + u"页"_s);
    // Zero pages also hides the bar, not only a single page.
    EXPECT_EQ(bar.isHidden(), GetParam().pages <= 1) << "one page needs no pager";
}

// The case names become the suffixes of the test names, so they must stay plain identifiers.
INSTANTIATE_TEST_SUITE_P(Counts, PageBarPages,
                         testing::Values(PagingCase{"Hundred20", 120, 3, {20, 120}, {50, 100}},
                                         PagingCase{"Hundred", 100, 2, {50, 100}, {50, 100}},
                                         PagingCase{"Fifty", 50, 1, {50, 50}, {}},
                                         PagingCase{"Thirty", 30, 1, {30, 30}, {}},
                                         PagingCase{"None", 0, 0, {}, {}}),
                         [](const testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

// A bar over 120 rows whose loads are recorded and succeed unless `failing` names the page.
struct LoadingBar {
    testsupport::FakeUiServices ui;
    // The form is held by a unique_ptr so a test can destroy it while a load runs. The bar is made
    // with new, handed the form, and never deleted by the fixture.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    PageBar* bar = new PageBar(ui, 50, form.get());
    QList<int> loads;
    // Pages are numbered from 1, so 0 lets every load succeed.
    int failing = 0;

    LoadingBar()
    {
        // The loader's result tells the bar whether the page loaded; false is returned only for
        // the page named by failing.
        bar->setLoad([this](int page) {
            loads << page;
            return page != failing;
        });
        // 120 rows at 50 per page make 3 pages. Setting the count loads nothing, as the first test
        // checks.
        bar->setCount(120);
    }
};

TEST(PageBar, TheButtonsAndTheSelectorLoadEachPageOnceAndTheEndsRefuse)
{
    LoadingBar f;
    f.bar->btnNext()->click();
    EXPECT_TRUE(f.loads.isEmpty()) << "no page shown yet: nothing to step from";
    EXPECT_TRUE(f.ui.messages.isEmpty());

    // Index 2 is page 3, and choosing it loads page 3.
    f.bar->cbbPage()->setCurrentIndex(2);
    f.bar->btnNext()->click();
    EXPECT_EQ(f.ui.lastText(), u"已经是尾页了");
    f.bar->btnLast()->click();
    EXPECT_EQ(f.ui.messages.size(), 2) << "the last page refuses the last page too";
    // The page shown is chosen again. It returns true without a new load, so page 3 appears once
    // in the loads below.
    EXPECT_TRUE(f.bar->choosePage(3));
    f.bar->btnFirst()->click();
    f.bar->btnPrior()->click();
    EXPECT_EQ(f.ui.lastText(), u"已经是第一页了");
    f.bar->btnNext()->click();
    f.bar->btnPrior()->click();
    // First loads 1, prior on page 1 refuses, next loads 2, and prior loads 1 again.
    EXPECT_EQ(f.loads, (QList<int>{3, 1, 2, 1})) << "a page shown is not asked again";
    EXPECT_EQ(f.bar->shownPage(), 1);
    EXPECT_EQ(f.bar->cbbPage()->currentText(), u"1");
}

TEST(PageBar, AFailedPageLeavesTheShownOneNamedAndCanBeChosenAgain)
{
    LoadingBar f;
    ASSERT_TRUE(f.bar->choosePage(1));
    f.failing = 2;
    // Page 2's load fails, so the bar keeps page 1 shown and puts the selector back on it.
    f.bar->cbbPage()->setCurrentIndex(1);
    EXPECT_EQ(f.bar->shownPage(), 1);
    EXPECT_EQ(f.bar->cbbPage()->currentIndex(), 0) << "the selector names the page shown";
    f.failing = 0;
    // The same index is chosen again. Since page 2 never loaded, it is asked for a second time.
    f.bar->cbbPage()->setCurrentIndex(1);
    EXPECT_EQ(f.bar->shownPage(), 2);
    EXPECT_EQ(f.loads, (QList<int>{1, 2, 2}));

    // 30 rows make one page, and the old shown page is forgotten.
    f.bar->setCount(30);
    EXPECT_EQ(f.bar->shownPage(), 0) << "a new count shows no page until one is chosen";
    EXPECT_EQ(f.bar->cbbPage()->count(), 1);
}

TEST(PageBar, AFormClosedWhileAPageLoadsIsLeftAlone)
{
    LoadingBar f;
    // The loader destroys the form in the middle of a load; choosePage must then report failure.
    f.bar->setLoad([&f](int) {
        f.form.reset();
        return true;
    });
    EXPECT_FALSE(f.bar->choosePage(2));
    EXPECT_EQ(f.form, nullptr);
}

}  // namespace
