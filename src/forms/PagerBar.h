#pragma once
// The pagers of the paged lists. Every one shows the same row: "首页", "< 上一页", the page selector, "下一页 >",
// "尾页", and where the list says so "共n页" after them. The mouse wheel never changes the page, a click past the
// first or the last page says "已经是第一页了" / "已经是尾页了", and the bar hides while there is one page or none.
//
// PagerBar drives a PagedListController (the card lists); PageBar keeps the count and the page shown itself and
// asks the form to load the page chosen (the pickers and record lists that page on their own).

#include "forms/PagedListController.h"

#include <QMargins>
#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ui {
class UiServices;
}

namespace paging {

// "共n页".
QString totalText(int pages);

// How a pager's row sits in its place.
struct PagerLook {
    bool withTotal = false;                // "共n页" after the buttons
    bool alignLeft = false;                // the row starts at the left edge (else it ends at the right one)
    QMargins margins{6, 4, 6, 4};
    bool infoBoxRefusals = false;          // the end pages' refusals in the information box captioned "提示"
};

// The row itself and what both pagers do with it.
class PagerRow : public QWidget {
    Q_OBJECT
public:
    QPushButton* btnFirst() const { return m_first; }
    QPushButton* btnPrior() const { return m_prior; }
    QComboBox* cbbPage() const { return m_pages; }
    QPushButton* btnNext() const { return m_next; }
    QPushButton* btnLast() const { return m_last; }
    QLabel* lblTotal() const { return m_total; }   // null without "共n页"

protected:
    PagerRow(ui::UiServices& services, QWidget* parent, const PagerLook& look);

    // Refills the selector with pages 1..pages, none chosen and without reporting a choice; says the total and
    // hides the bar for one page or none.
    void fillPages(int pages);
    // The selector names `page` (0: none), without reporting a choice.
    void showPage(int page);
    // Shows a navigation button's refusal.
    void refuse(const QString& refusal);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::UiServices& m_services;
    bool m_infoBoxRefusals;
    QPushButton* m_first;
    QPushButton* m_prior;
    QComboBox* m_pages;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_total = nullptr;
};

// The footer pager of a PagedListController: it drives the controller and follows it. The selector is refilled
// after each count and shows the page chosen; choosing a page again loads it again when its load failed.
class PagerBar : public PagerRow {
    Q_OBJECT
public:
    PagerBar(PagedListController& controller, ui::UiServices& services, QWidget* parent = nullptr);

    // Runs a navigation step of the controller and shows its refusal, if any (the search head's "<<" and
    // "下一页>>" use it too).
    void navigate(QString (PagedListController::*step)());

private:
    PagedListController& m_controller;
};

// A pager that keeps its own count and page. The form counts, gives the bar the count and loads the pages the
// bar asks for; the selector always names the page shown, so a page whose load failed can be chosen again.
class PageBar : public PagerRow {
    Q_OBJECT
public:
    // Loads page `page` (its rows are window(page)); false when the load failed and the page shown stays.
    using Load = std::function<bool(int page)>;

    PageBar(ui::UiServices& services, int pageSize, QWidget* parent = nullptr, const PagerLook& look = {});

    void setLoad(Load load) { m_load = std::move(load); }
    // A new count: the selector refilled, the bar shown for more than one page, the total said; no page shown yet.
    void setCount(int count);
    // Loads the page unless it is out of range or shown already. False when the bar went away during the load
    // (the form was closed meanwhile). A load overtaken by a newer choice or count changes nothing.
    bool choosePage(int page);

    int pageSize() const { return m_pageSize; }
    int count() const { return m_count; }
    int pages() const { return m_pageCount; }
    int shownPage() const { return m_shown; }   // 0: none
    PageWindow window(int page) const { return pageWindow(m_count, m_pageSize, page); }

private:
    void navigate(bool forward, int target);

    int m_pageSize;
    Load m_load;
    int m_count = 0;
    int m_pageCount = 0;
    int m_shown = 0;
    quint64 m_ticket = 0;   // of the last choice or count
};

}  // namespace paging
