#pragma once
// Paging of a document list on the server, shared by every list form (enquiries, purchase orders, delivery
// notes, the after-sales lists). A list never downloads itself whole: a count request (DataAction 3) gives the
// number of documents, a page-id request (DataAction 4, TopNum/MaxNum) the keys of one page, and a details
// request (DataAction 5) every table the page's cards need (a list may number the three otherwise). Widget-free: the form shows what the signals say,
// and PagerBar is its footer.
//
// The conditions a count was made with (the list's own lines and the filter lines of the search) are kept as a
// snapshot, and every page of that count is asked with exactly them, whatever the search fields show meanwhile.
// A page counts as loaded only after its requests succeeded, so a failed page is loaded again when it is chosen
// again. Calls wait in a local event loop: an answer that arrives after a newer count or page was asked for is
// dropped.

#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace paging {

inline const QString kFirstPageText = QStringLiteral("已经是第一页了");
inline const QString kLastPageText = QStringLiteral("已经是尾页了");

// One page of a list: TopNum documents ending at the 1-based position MaxNum of the server's order.
struct PageWindow {
    int topNum = 0;
    int maxNum = 0;
    bool operator==(const PageWindow&) const = default;
};

// Pages of `count` documents at `pageSize` per page (0 for none).
int pageCount(int count, int pageSize);
// The window of page `page` (1-based, within the pages); the last page holds what is left.
PageWindow pageWindow(int count, int pageSize, int page);
// Where a pager's navigation button goes from page `shown` of `pages`: towards the last page (`forward`) or the
// first one, to `target`. 0 on that end page, with its refusal text in `refusal`; 0 too when no page is shown.
int pageStep(int shown, int pages, bool forward, int target, QString& refusal);

class PagedListController : public QObject {
    Q_OBJECT
public:
    // Sends one request of the list's business: the reply's result tables in order, or nullopt when the call
    // failed (the failure has been shown to the user by then).
    using Call = std::function<std::optional<QList<rpc::Table>>(const ParamText& params)>;
    // The key lines of the details request for the page's id rows (the list's own keys and counters).
    using DetailKeys = std::function<ParamText(MemTable& pageIds)>;

    explicit PagedListController(int pageSize, QObject* parent = nullptr);

    void setCall(Call call) { m_call = std::move(call); }
    void setDetailKeys(DetailKeys keys) { m_detailKeys = std::move(keys); }
    // Lines that end the details request (after its "DataAction" and "ResultDataset=1").
    void setDetailTail(const ParamText& lines) { m_detailTail = lines; }
    // The DataAction of the count, page-id and details requests: 3, 4 and 5 unless the list's business numbers them
    // otherwise (the after-sales lists count with 2, page with 3 and detail with 4).
    void setDataActions(int count, int page, int details)
    {
        m_countAction = count;
        m_pageAction = page;
        m_detailsAction = details;
    }
    // Whether choosing the page already shown loads it again (lists whose cards change under the user, such as the
    // purchase orders, reload it; by default it is left as it is).
    void setReloadsShownPage(bool reload) { m_reloadShown = reload; }

    int pageSize() const { return m_pageSize; }
    int documentCount() const { return m_count; }   // of the last count; 0 before one
    int pages() const { return m_pages; }
    int selectedPage() const { return m_selected; }  // the page chosen last; 0 none
    int currentPage() const { return m_current; }    // the page loaded and shown; 0 none
    bool isLoading() const { return m_loading > 0; }

    // The conditions of the last successful count, which every page repeats.
    const ParamText& listLines() const { return m_listLines; }
    const QStringList& filterLines() const { return m_filterLines; }

    // FOrderCount and FOrderListNo: the count reply and the id rows of the page loaded last.
    MemTable& countTable() { return m_countTable; }
    MemTable& pageIds() { return m_pageIds; }
    // The result tables of the last details reply.
    const QList<rpc::Table>& details() const { return m_details; }

    // The request texts, as sent.
    ParamText countRequest(const ParamText& listLines, const QStringList& filterLines) const;
    ParamText pageRequest(PageWindow window) const;
    ParamText detailsRequest(const ParamText& keyLines) const;

    // Counts with these conditions and, when there are documents, loads page 1. False when the count failed:
    // the pages and the conditions of the previous count stay then.
    bool queryPageCount(const ParamText& listLines, const QStringList& filterLines);

    // Chooses a page: loads it unless it is the one shown (see setReloadsShownPage). Out of range or without pages
    // nothing happens.
    void selectPage(int page);
    // The navigation buttons. Each answers the refusal text to show on the first or the last page ("" when it
    // moved, or when there is no page at all).
    QString firstPage();
    QString priorPage();
    QString nextPage();
    QString lastPage();
    bool canGoBack() const { return m_selected > 1; }
    bool canGoForward() const { return m_selected > 0 && m_selected < m_pages; }

signals:
    // After a successful count: the pages to offer (0 for none; the form then hides its cards and pager).
    void pagesChanged(int pages);
    // The page chosen; the selector shows it.
    void pageSelected(int page);
    // A page load starts and ends (the form shows its progress window meanwhile).
    void loadStarted();
    void progressed(int percent);
    void loadFinished();
    // The page's details are in details(): the form copies them into its tables and builds its cards.
    void pageLoaded(int page);
    // The cards must go: no documents, a page without ids, or a failed page load.
    void pageEmptied();

private:
    QString step(bool forward, int target);
    void loadPage(int page);
    std::optional<QList<rpc::Table>> send(const ParamText& params);

    int m_pageSize;
    int m_countAction = 3;
    int m_pageAction = 4;
    int m_detailsAction = 5;
    Call m_call;
    DetailKeys m_detailKeys;
    ParamText m_detailTail;
    bool m_reloadShown = false;

    ParamText m_listLines;
    QStringList m_filterLines;
    int m_count = 0;
    int m_pages = 0;
    int m_selected = 0;
    int m_current = 0;
    int m_loading = 0;
    quint64 m_generation = 0;  // counts the counts; a page of an older count is dropped
    quint64 m_pageLoad = 0;    // counts the page loads; an older load's answer is dropped

    MemTable m_countTable;
    MemTable m_pageIds;
    QList<rpc::Table> m_details;
};

}  // namespace paging
