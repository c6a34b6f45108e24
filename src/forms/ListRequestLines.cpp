/*
 * Builds the list's own request lines, the numbered document keys of a page, and the "key=value"
 * filter lines of a search. FilterLines gathers conditions in call order and drops any that carry
 * nothing. searchLines feeds it the vehicle conditions and, only while moreShown is set, the
 * document number and entry period.
 */
#include "forms/ListRequestLines.h"

#include "platform/core/MemTable.h"

namespace paging {

QStringList logisticsChoices()
{
    return {kAnyChoice,           QStringLiteral("汽运"), QStringLiteral("快递"), QStringLiteral("大巴"),
            QStringLiteral("铁路"), QStringLiteral("空运"), QStringLiteral("其它")};
}

ParamText listLines(const QString& docKind, const QString& statusKey, const QString& docStatus)
{
    ParamText p;
    p.add(QStringLiteral("DocKind"), docKind);
    p.add(statusKey, docStatus);
    return p;
}

ParamText documentKeys(MemTable& pageIds, const QString& keyPrefix)
{
    ParamText p;
    int i = 0;
    // The counter is raised before use, so keys start at 1 and i ends as the row count. Three id
    // rows give "<prefix>1" to "<prefix>3" and DocEntryCount=3. The walk leaves the table's cursor
    // at its end.
    for (pageIds.first(); !pageIds.eof(); pageIds.next())
        p.add(keyPrefix + QString::number(++i), pageIds.fieldByName(u"DocEntry").asString());
    p.add(QStringLiteral("DocEntryCount"), i);
    return p;
}

void FilterLines::text(const QString& key, const QString& value)
{
    // Only the trimmed copy is tested; the value is sent untrimmed, so " A " keeps its spaces.
    if (!value.trimmed().isEmpty())
        m_lines << key + u'=' + value;
}

void FilterLines::exact(const QString& key, const QString& value)
{
    if (!value.isEmpty())
        m_lines << key + u'=' + value;
}

void FilterLines::date(const QString& key, const std::optional<QDate>& value)
{
    if (value)
        m_lines << key + u'=' + value->toString(Qt::ISODate);
}

void FilterLines::choice(const QString& key, const QString& item)
{
    // Other items go through exact(), so an empty item adds nothing as well.
    if (item != kAnyChoice)
        exact(key, item);
}

void FilterLines::vehicle(const QString& partName, const QString& plate, const QString& ownerId)
{
    text(QStringLiteral("PartName"), partName);
    text(QStringLiteral("PlateNum"), plate);
    exact(QStringLiteral("KQOwnID"), ownerId);
}

void FilterLines::entered(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    date(QStringLiteral("CredateF"), from);
    date(QStringLiteral("CredateE"), to);
}

QStringList searchLines(const SearchConditions& in)
{
    FilterLines lines;
    lines.vehicle(in.partName, in.plate, in.ownerId);
    if (in.moreShown) {
        lines.text(QStringLiteral("DocNum"), in.docNum);
        lines.entered(in.from, in.to);
    }
    return lines.lines();
}

}  // namespace paging
