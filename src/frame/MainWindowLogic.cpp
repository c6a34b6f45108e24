/*
 * Widget-free helpers for the main window. They map company codes to texts and copy the news table
 * into NewsItem values. chooseAutoNotice picks the first announcement that shows itself from those
 * values, using autoShowFlag. NewsTicker keeps its own index over a copy of the titles and dates.
 */
#include "frame/MainWindowLogic.h"

#include "platform/core/MemTable.h"

namespace mainwindow {

QString corpKindText(const QString& corpKind)
{
    static const QStringList texts = {QStringLiteral("汽修企业"), QStringLiteral("汽配供应商"),
                                      QStringLiteral("汽修设备商"), QStringLiteral("汽配物流商")};
    bool ok = false;
    const int kind = corpKind.trimmed().toInt(&ok);
    // value() gives an empty text out of range, so "7" and "-1" both yield "". Surrounding spaces
    // are trimmed first, so " 2 " is read as 2.
    return ok ? texts.value(kind) : QString();
}

std::optional<QString> sourceText(const QString& source, const QString& otherSource)
{
    bool ok = false;
    const int kind = source.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (kind) {
    case 0: return QStringLiteral("岳衡老客户");
    case 1: return QStringLiteral("朋友介绍");
    case 2: return QStringLiteral("网络来源");
    // Code 3 returns otherSource as given, even when it is empty.
    case 3: return otherSource;
    default: return std::nullopt;
    }
}

QList<NewsItem> readNews(MemTable& news)
{
    QList<NewsItem> items;
    // An inactive table gives an empty list.
    if (!news.active())
        return items;
    for (int row = 0; row < news.recordCount(); ++row) {
        auto text = [&](QStringView field) { return news.value(row, field).toString(); };
        auto date = [&](QStringView field) { return news.value(row, field).toDateTime(); };
        // The values follow NewsItem's member order: Title, Content, StartDate, CreDate,
        // StartDate2, EndDate2, AutoShowW.
        items.append({text(u"Title"), text(u"Content"), date(u"StartDate"), date(u"CreDate"), date(u"StartDate2"),
                      date(u"EndDate2"), text(u"AutoShowW")});
    }
    return items;
}

bool autoShowFlag(const QString& autoShowW, QChar digit)
{
    // Position 0 and absence (-1) both give false. "01" counts for '1' but not '0', and "10"
    // counts for '0' but not '1'.
    return autoShowW.indexOf(digit) >= 1;
}

namespace {

// A missing date reads as the earliest possible date, as an empty date field always did: a window without a
// start is open from the beginning, one without an end is closed.
QDateTime orEarliest(const QDateTime& value)
{
    return value.isValid() ? value : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

}  // namespace

std::optional<int> chooseAutoNotice(const QList<NewsItem>& items, const QDateTime& lastEnterDate,
                                    const QDateTime& serverDate)
{
    // An invalid server date becomes the earliest date, so only items whose start is missing or at
    // that earliest date can have an open window.
    const QDateTime server = orEarliest(serverDate);
    const QDateTime lastEnter = orEarliest(lastEnterDate);
    for (int i = 0; i < items.size(); ++i) {
        const NewsItem& item = items[i];
        // The comparison uses full date-times. With the server at 10 June 09:00, an end of 9 June
        // 08:00 closes the window and an end of 9 June 10:00 keeps it open.
        const bool windowOpen = orEarliest(item.startDate2) <= server && orEarliest(item.endDate2) >= server.addDays(-1);
        if (!windowOpen)
            continue;
        const bool firstEntryOfDay = autoShowFlag(item.autoShowW, QLatin1Char('0'))
                                     && (lastEnter.date() != server.date() || orEarliest(item.creDate) > lastEnter);
        // Flag "1" qualifies whatever the entry dates are. The loop returns the first qualifying
        // index.
        if (firstEntryOfDay || autoShowFlag(item.autoShowW, QLatin1Char('1')))
            return i;
    }
    return std::nullopt;
}

NewsTicker::NewsTicker(const QStringList& titles, const QList<QDateTime>& startDates)
    : m_titles(titles)
    , m_startDates(startDates)
{
}

std::optional<QString> NewsTicker::step(const QLocale& locale)
{
    if (m_titles.isEmpty())
        return std::nullopt;
    // After the last item m_index equals the size; the next step resets it to 0 before showing
    // anything.
    if (m_index >= m_titles.size())
        m_index = 0;
    // A title without a matching start date gets a default QDateTime from value().
    const QString shown = text(m_startDates.value(m_index), m_titles[m_index], locale);
    ++m_index;
    return shown;
}

int NewsTicker::shownIndex() const
{
    // After three steps over three titles m_index is 3, and this gives 2, the item just shown.
    return (m_index > 0 && m_index <= m_titles.size()) ? m_index - 1 : -1;
}

QString NewsTicker::text(const QDateTime& startDate, const QString& title, const QLocale& locale)
{
    // The date uses the locale's short date format, for example " >> " + date + " " + title.
    return QStringLiteral(" >> ") + locale.toString(startDate.date(), QLocale::ShortFormat) + QLatin1Char(' ') + title;
}

}  // namespace mainwindow
