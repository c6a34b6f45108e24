// The main window's decisions without a window: the automatic notice, the ticker and the company texts.

#include "frame/MainWindowLogic.h"
#include "platform/core/MemTable.h"

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Fixed server time that every case measures against; each other time in this file is an offset
// from it, so the cases do not depend on the clock of the machine running them.
const QDateTime kServer(QDate(2026, 12, 12), QTime(10, 0));

// Builds a notice whose start, creation time and display window all lie around the server time:
// started and created ten days before, shown from ten days before to ten days after. With the flag
// "x1" such an item is chosen, so a case that changes one field tests only that field.
NewsItem item(const QString& autoShow, const QDateTime& creDate = kServer.addDays(-10))
{
    NewsItem n;
    n.title = QStringLiteral("公告");
    n.content = QStringLiteral("内容");
    n.startDate = kServer.addDays(-10);
    n.creDate = creDate;
    n.startDate2 = kServer.addDays(-10);
    n.endDate2 = kServer.addDays(10);
    n.autoShowW = autoShow;
    return n;
}

// One row of the notice table: the news item, the time of the user's previous entry (a null
// QDateTime for no entry yet) and whether chooseAutoNotice is expected to pick it. name becomes
// the generated test name.
struct NoticeCase {
    const char* name;
    NewsItem news;
    QDateTime lastEnter;
    bool shown;
};

class NoticeChoice : public ::testing::TestWithParam<NoticeCase> {};

// One hour before the server time and on the same day, so an entry then makes the next start a
// second entry of that day.
const QDateTime kEarlierToday = kServer.addSecs(-3600);
// A day before the server time, so an entry then makes the next start the first of the day.
const QDateTime kYesterday = kServer.addDays(-1);

// Like item, but with the display window replaced; used for the cases on the window's bounds.
NewsItem withWindow(const QString& flag, const QDateTime& start, const QDateTime& end)
{
    NewsItem n = item(flag);
    n.startDate2 = start;
    n.endDate2 = end;
    return n;
}

}  // namespace

TEST_P(NoticeChoice, DecidesOnTheFlagTheEntryDateAndTheWindow)
{
    const NoticeCase& c = GetParam();
    // chooseAutoNotice receives the rows, the last entry time and the server time, and returns the
    // index of the chosen row or nothing; with a single row only whether one was chosen matters
    // here.
    const auto chosen = chooseAutoNotice({c.news}, c.lastEnter, kServer);
    EXPECT_EQ(chosen.has_value(), c.shown);
}

// Read together, the cases show that only the second character of the flag decides: "0" shows the
// notice on the first entry of a day, or on a later entry if it was created after the previous
// one; "1" shows it at every start. A flag without a second character ("0", "1" or empty) is never
// shown. A null previous entry counts as a first entry. The start is inclusive of the server time,
// and a null end hides the notice.
INSTANTIATE_TEST_SUITE_P(
    Table, NoticeChoice,
    ::testing::Values(
        // A leading digit never counts.
        NoticeCase{"Zero_InFirstPlace_NotShown", item(QStringLiteral("0")), kYesterday, false},
        NoticeCase{"One_InFirstPlace_NotShown", item(QStringLiteral("1")), kYesterday, false},
        NoticeCase{"XZero_FirstEntryOfTheDay_Shown", item(QStringLiteral("x0")), kYesterday, true},
        NoticeCase{"XZero_SecondEntryOfTheDay_NotShown", item(QStringLiteral("x0")), kEarlierToday, false},
        NoticeCase{"XZero_SecondEntry_CreatedSinceTheLastEntry_Shown",
                   item(QStringLiteral("x0"), kEarlierToday.addSecs(60)), kEarlierToday, true},
        NoticeCase{"XZero_SecondEntry_CreatedBeforeTheLastEntry_NotShown",
                   item(QStringLiteral("x0"), kEarlierToday.addSecs(-60)), kEarlierToday, false},
        NoticeCase{"XOne_EveryStart_Shown", item(QStringLiteral("x1")), kEarlierToday, true},
        // "0" first in place 1 does not count, "1" in place 2 does: shown at every start.
        NoticeCase{"ZeroOne_ShownAsEveryStart", item(QStringLiteral("01")), kEarlierToday, true},
        NoticeCase{"Empty_NotShown", item(QString()), kYesterday, false},
        NoticeCase{"NoPreviousEntry_FirstEntry_Shown", item(QStringLiteral("x0")), QDateTime(), true},
        // The window is compared as full date-times, the end against one day before the server's date.
        NoticeCase{"EndedTwentyThreeHoursAgo_Shown",
                   withWindow(QStringLiteral("x1"), kServer.addDays(-5), kServer.addSecs(-23 * 3600)), kYesterday, true},
        NoticeCase{"EndedTwentyFiveHoursAgo_NotShown",
                   withWindow(QStringLiteral("x1"), kServer.addDays(-5), kServer.addSecs(-25 * 3600)), kYesterday, false},
        NoticeCase{"StartsAfterTheServerDate_NotShown",
                   withWindow(QStringLiteral("x1"), kServer.addSecs(60), kServer.addDays(5)), kYesterday, false},
        NoticeCase{"StartsAtTheServerDate_Shown", withWindow(QStringLiteral("x1"), kServer, kServer.addDays(5)),
                   kYesterday, true},
        NoticeCase{"NoEndDate_NotShown", withWindow(QStringLiteral("x1"), kServer.addDays(-5), QDateTime()),
                   kYesterday, false}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

// The result is an index into the list given. Row 0 has a window that ended days ago, and row 1
// has a one-character flag, so neither qualifies. Row 2 qualifies and is chosen even though row 3
// ("y1", whose first character is ignored) qualifies too. An empty list chooses nothing.
TEST(NoticeChoice, TheFirstQualifyingRowWins)
{
    NewsItem closed = withWindow(QStringLiteral("x1"), kServer.addDays(-9), kServer.addDays(-3));
    NewsItem a = item(QStringLiteral("x1"));
    a.title = QStringLiteral("甲");
    NewsItem b = item(QStringLiteral("y1"));
    b.title = QStringLiteral("乙");
    const auto chosen = chooseAutoNotice({closed, item(QStringLiteral("1")), a, b}, kEarlierToday, kServer);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, 2);
    EXPECT_FALSE(chooseAutoNotice({}, kEarlierToday, kServer).has_value());
}

// step advances to the next item and returns " >> ", its date formatted for the given locale, a
// space and its title. shownIndex is -1 until the first step. After the third step nextIndex reads
// 3, one past the end, and the following step wraps back to item 0.
TEST(NewsTicker, ShowsEachItemInTurnAndWraps)
{
    const QLocale zh(QLocale::Chinese, QLocale::China);
    NewsTicker ticker({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")},
                      {QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QDateTime(QDate(2026, 12, 2), QTime(9, 0)),
                       QDateTime(QDate(2026, 12, 3), QTime(9, 0))});
    EXPECT_EQ(ticker.shownIndex(), -1);
    EXPECT_EQ(ticker.step(zh), QStringLiteral(" >> 2026/12/1 一"));
    EXPECT_EQ(ticker.shownIndex(), 0);
    EXPECT_EQ(ticker.step(zh), QStringLiteral(" >> 2026/12/2 二"));
    EXPECT_EQ(ticker.step(zh), QStringLiteral(" >> 2026/12/3 三"));
    EXPECT_EQ(ticker.shownIndex(), 2);
    EXPECT_EQ(ticker.nextIndex(), 3);
    EXPECT_EQ(ticker.step(zh), QStringLiteral(" >> 2026/12/1 一"));
    EXPECT_EQ(ticker.shownIndex(), 0);
    EXPECT_EQ(ticker.title(ticker.shownIndex()), QStringLiteral("一"));
}

// A ticker built without items has nothing to step to: step returns no value, and the shown index
// keeps its initial -1.
TEST(NewsTicker, WithoutNewsShowsNothing)
{
    NewsTicker ticker;
    EXPECT_FALSE(ticker.step().has_value());
    EXPECT_EQ(ticker.shownIndex(), -1);
}

// The table has no Content column. It holds two rows, the second with an empty flag.
TEST(NewsRows, ReadInTableOrderWhateverTheCursor)
{
    MemTable news;
    news.loadFrom({{QStringLiteral("Title"), FieldType::String, 100},
                   {QStringLiteral("StartDate"), FieldType::DateTime},
                   {QStringLiteral("AutoShowW"), FieldType::String, 10}},
                  {{QStringLiteral("甲"), kServer, QStringLiteral("x1")}, {QStringLiteral("乙"), kServer, QString()}});
    // Moves the cursor to the last row to show that readNews still starts from the first row and
    // leaves the cursor where it found it.
    news.last();
    const QList<NewsItem> items = readNews(news);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, QStringLiteral("甲"));
    EXPECT_EQ(items[0].autoShowW, QStringLiteral("x1"));
    EXPECT_EQ(items[1].startDate, kServer);
    EXPECT_TRUE(items[1].content.isEmpty());  // a missing column reads as empty
    // The cursor is still on the second and last row, where last() put it.
    EXPECT_EQ(news.recNo(), 2);

    MemTable empty;
    // A table with neither fields nor rows reads as an empty list.
    EXPECT_TRUE(readNews(empty).isEmpty());
}

// corpKindText maps the codes "0" to "3" to fixed texts, and anything else, including empty, to an
// empty QString. sourceText maps "0" to "2" to fixed texts and "3" to the caller's own text. For
// other codes and for empty it returns no value at all, which callers can tell apart from an empty
// text.
TEST(CompanyTexts, KindAndSource)
{
    EXPECT_EQ(corpKindText(QStringLiteral("0")), QStringLiteral("汽修企业"));
    EXPECT_EQ(corpKindText(QStringLiteral("1")), QStringLiteral("汽配供应商"));
    EXPECT_EQ(corpKindText(QStringLiteral("2")), QStringLiteral("汽修设备商"));
    EXPECT_EQ(corpKindText(QStringLiteral("3")), QStringLiteral("汽配物流商"));
    EXPECT_EQ(corpKindText(QStringLiteral("4")), QString());
    EXPECT_EQ(corpKindText(QString()), QString());

    const QString other = QStringLiteral("展会");
    EXPECT_EQ(sourceText(QStringLiteral("0"), other), QStringLiteral("岳衡老客户"));
    EXPECT_EQ(sourceText(QStringLiteral("1"), other), QStringLiteral("朋友介绍"));
    EXPECT_EQ(sourceText(QStringLiteral("2"), other), QStringLiteral("网络来源"));
    EXPECT_EQ(sourceText(QStringLiteral("3"), other), other);
    EXPECT_FALSE(sourceText(QStringLiteral("5"), other).has_value());
    EXPECT_FALSE(sourceText(QString(), other).has_value());
}
