#pragma once
// What the main window decides without a widget: the company texts, which announcement shows itself after the
// login, and the order of the status-bar news ticker.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

namespace mainwindow {

// ---- Company texts -------------------------------------------------------------------------------------------

// 0 "汽修企业", 1 "汽配供应商", 2 "汽修设备商", 3 "汽配物流商"; anything else "".
QString corpKindText(const QString& corpKind);
// 0 "岳衡老客户", 1 "朋友介绍", 2 "网络来源", 3 the other-source text; nullopt for anything else (the caller
// leaves its text as it was).
std::optional<QString> sourceText(const QString& source, const QString& otherSource);

// ---- News ------------------------------------------------------------------------------------------------------

struct NewsItem {
    QString title;
    QString content;
    QDateTime startDate;
    QDateTime creDate;
    QDateTime startDate2;  // display window start
    QDateTime endDate2;    // display window end
    QString autoShowW;
};

// Every row of the session's news table, in table order (the table's cursor is left where it was).
QList<NewsItem> readNews(MemTable& news);

// The digit counts only from the second position on: a leading "0" or "1" never makes a notice automatic.
bool autoShowFlag(const QString& autoShowW, QChar digit);

// The row shown by itself after the login, or nullopt. The first row that qualifies wins: its display window
// holds the server's date (start not after it, end not more than one day before it, as full date-times) and
// either it shows at the first entry of a day (flag "0": the entry dates differ, or it was created after the
// previous entry) or at every start (flag "1").
std::optional<int> chooseAutoNotice(const QList<NewsItem>& items, const QDateTime& lastEnterDate,
                                    const QDateTime& serverDate);

// The status-bar ticker over a copy of the news taken at start: every step shows the next item and wraps
// around after the last.
class NewsTicker {
public:
    NewsTicker() = default;
    NewsTicker(const QStringList& titles, const QList<QDateTime>& startDates);

    bool isEmpty() const { return m_titles.isEmpty(); }
    // The text of the next item (" >> " + date + " " + title), or nullopt when there are no items.
    std::optional<QString> step(const QLocale& locale = QLocale());
    // 0-based index of the item the next step shows.
    int nextIndex() const { return m_index; }
    // Index of the item shown last, or -1 when none has been shown.
    int shownIndex() const;
    QString title(int index) const { return m_titles.value(index); }

    static QString text(const QDateTime& startDate, const QString& title, const QLocale& locale = QLocale());

private:
    QStringList m_titles;
    QList<QDateTime> m_startDates;
    int m_index = 0;
};

}  // namespace mainwindow
