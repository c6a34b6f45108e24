/*
 * pageCount and pageWindow turn a count and a page number into a TopNum/MaxNum window.
 * PagedListController builds the three requests from them: queryPageCount snapshots the conditions
 * and counts, selectPage decides whether a load is needed, and loadPage sends the page-id request,
 * then the details request. The generation and page-load counters are raised before each send, and
 * each reply is dropped when they have moved, because a newer count or load can start while a call
 * waits.
 */
#include "forms/PagedListController.h"

#include "platform/core/RpcTable.h"

namespace paging {

int pageCount(int count, int pageSize)
{
    if (count < 1 || pageSize < 1)
        return 0;
    // Rounds up: 25 documents at 10 per page give 2 + 1 = 3 pages.
    return count / pageSize + (count % pageSize > 0 ? 1 : 0);
}

PageWindow pageWindow(int count, int pageSize, int page)
{
    const int pages = pageCount(count, pageSize);
    if (page < 1 || page > pages)
        return {};
    const int rest = count % pageSize;
    // Only a last page that is not full is shorter. With count 25 and size 10, page 3 is {5, 25}
    // and page 2 is {10, 20}. With count 20, page 2 is a full {10, 20}.
    if (page == pages && rest != 0)
        return {rest, rest + (page - 1) * pageSize};
    return {pageSize, page * pageSize};
}

int pageStep(int shown, int pages, bool forward, int target, QString& refusal)
{
    if (shown == 0)
        return 0;
    // Backward is refused on page 1 and forward on the last page; a single page refuses both ways.
    if (shown == (forward ? pages : 1)) {
        refusal = forward ? kLastPageText : kFirstPageText;
        return 0;
    }
    return target;
}

// A page size below 1 becomes 1, so page arithmetic never divides by zero.
PagedListController::PagedListController(int pageSize, QObject* parent)
    : QObject(parent), m_pageSize(pageSize > 0 ? pageSize : 1)
{
}

namespace {

void appendFilter(ParamText& p, const QStringList& filterLines)
{
    for (const QString& line : filterLines)
        p.addLine(line);
    // SearchPPCount is sent only when there is at least one filter line.
    if (!filterLines.isEmpty())
        p.add(QStringLiteral("SearchPPCount"), int(filterLines.size()));
}

}  // namespace

ParamText PagedListController::countRequest(const ParamText& listLines, const QStringList& filterLines) const
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), m_countAction);
    p.append(listLines);
    appendFilter(p, filterLines);
    p.setResultDataset(true);
    return p;
}

ParamText PagedListController::pageRequest(PageWindow window) const
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), m_pageAction);
    p.add(QStringLiteral("TopNum"), window.topNum);
    p.add(QStringLiteral("MaxNum"), window.maxNum);
    p.append(m_listLines);
    appendFilter(p, m_filterLines);
    p.setResultDataset(true);
    return p;
}

ParamText PagedListController::detailsRequest(const ParamText& keyLines) const
{
    // The request starts with the key lines; DataAction, ResultDataset and the tail follow.
    ParamText p = keyLines;
    p.add(QStringLiteral("DataAction"), m_detailsAction);
    p.setResultDataset(true);
    p.append(m_detailTail);
    return p;
}

std::optional<QList<rpc::Table>> PagedListController::send(const ParamText& params)
{
    // Without a call set, every request fails as a failed call does.
    if (!m_call)
        return std::nullopt;
    return m_call(params);
}

bool PagedListController::queryPageCount(const ParamText& listLines, const QStringList& filterLines)
{
    const quint64 generation = ++m_generation;
    ++m_pageLoad;  // a page still loading belongs to the conditions this count replaces
    const std::optional<QList<rpc::Table>> reply = send(countRequest(listLines, filterLines));
    // A newer count started while this one waited; that count wins, and this one changes nothing.
    if (generation != m_generation)
        return false;
    if (!reply)
        return false;

    // The snapshot is replaced only after a successful reply, so a failed count keeps the old
    // conditions and pages.
    m_listLines = listLines;
    m_filterLines = filterLines;
    m_current = 0;
    m_selected = 0;
    m_count = 0;
    // A reply without a table, or with an empty first table, counts as zero documents; a negative
    // count becomes zero.
    if (!reply->isEmpty() && !reply->first().rows.isEmpty()) {
        rpc::tableToMemTable(reply->first(), m_countTable);
        m_count = qMax(0, m_countTable.fieldByName(u"count").asInteger());
    } else {
        m_countTable.close();
    }
    m_pages = pageCount(m_count, m_pageSize);
    emit pagesChanged(m_pages);
    if (m_pages == 0) {
        m_pageIds.close();
        m_details.clear();
        emit pageEmptied();
        return true;
    }
    // m_selected and m_current were reset to 0, so page 1 is both announced and loaded.
    selectPage(1);
    return true;
}

void PagedListController::selectPage(int page)
{
    if (page < 1 || page > m_pages)
        return;
    if (page != m_selected) {
        m_selected = page;
        emit pageSelected(page);
    }
    // After a failed load m_current is 0, so choosing the same page again still loads it.
    if (page == m_current && !m_reloadShown)
        return;
    loadPage(page);
}

void PagedListController::loadPage(int page)
{
    const quint64 generation = m_generation;
    const quint64 load = ++m_pageLoad;
    // Captures by reference, so every call compares the snapshots with the current counters.
    auto stale = [&] { return generation != m_generation || load != m_pageLoad; };

    ++m_loading;
    // A load that fails or is dropped leaves no page shown, and the old cards are told to go
    // before the first request.
    m_current = 0;
    emit loadStarted();
    emit pageEmptied();
    emit progressed(20);
    bool loaded = false;
    const std::optional<QList<rpc::Table>> ids = send(pageRequest(pageWindow(m_count, m_pageSize, page)));
    if (!stale() && ids) {
        if (ids->isEmpty() || ids->first().rows.isEmpty()) {
            // No documents on this page any more (the list shrank since it was counted): nothing to show.
            m_pageIds.close();
            m_details.clear();
            loaded = true;
        } else {
            emit progressed(40);
            rpc::tableToMemTable(ids->first(), m_pageIds);
            // Without a DetailKeys callback, the details request carries no key lines.
            const ParamText keys = m_detailKeys ? m_detailKeys(m_pageIds) : ParamText();
            emit progressed(60);
            const std::optional<QList<rpc::Table>> details = send(detailsRequest(keys));
            if (!stale() && details) {
                emit progressed(80);
                m_details = *details;
                loaded = true;
            }
        }
    }
    // Only a load that completed and was not superseded sets the current page. Details whose first
    // table is empty still count as loaded but clear the cards.
    if (!stale() && loaded) {
        m_current = page;
        if (!m_details.isEmpty() && !m_details.first().rows.isEmpty())
            emit pageLoaded(page);
        else
            emit pageEmptied();
        emit progressed(100);
    }
    // Reached on every path, so m_loading stays balanced across nested loads and loadFinished
    // always follows loadStarted.
    --m_loading;
    emit loadFinished();
}

QString PagedListController::step(bool forward, int target)
{
    QString refusal;
    // pageStep answers 0 when there is no move; the refusal text may still have been set.
    if (const int page = pageStep(m_selected, m_pages, forward, target, refusal))
        selectPage(page);
    return refusal;
}

QString PagedListController::firstPage() { return step(false, 1); }
// Prior and next steps count from the chosen page, not the loaded one.
QString PagedListController::priorPage() { return step(false, m_selected - 1); }
QString PagedListController::nextPage() { return step(true, m_selected + 1); }
QString PagedListController::lastPage() { return step(true, m_pages); }

}  // namespace paging
