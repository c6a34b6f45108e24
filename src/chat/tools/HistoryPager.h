#pragma once
// The pager of the history window's lists: "首页", "< 上一页", the page list, "下一页 >", "尾页" and "共n页". It
// counts in pages of 50 (the last page holds what is left), shows only when there is more than one page, starts
// on the last (newest) page, and tells which rows a page is (TopNum rows ending at row MaxNum, oldest first).
// Choosing the page already shown asks for nothing.

#include "forms/PagedListController.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class UiServices;
}

namespace chat::tools {

inline constexpr int kHistoryPageSize = 50;

// The page state without a widget.
class HistoryPaging {
public:
    // A new count: pages from it, none shown yet.
    void setCount(int count);
    int count() const { return m_count; }
    int pages() const { return m_pages; }
    int shownPage() const { return m_shown; }
    paging::PageWindow window(int page) const { return paging::pageWindow(m_count, kHistoryPageSize, page); }
    // True when the page must be loaded (a page in range other than the one shown); it then counts as shown.
    bool choose(int page);
    // The navigation buttons: the page to choose, or 0 with the refusal text in `refusal` (nothing without pages).
    int first(QString& refusal) const;
    int prior(QString& refusal) const;
    int next(QString& refusal) const;
    int last(QString& refusal) const;
    // The label: "共n页".
    QString totalText() const;

private:
    // A step towards the last page (`forward`) or the first one, to `target`: refused on that end page.
    int move(bool forward, int target, QString& refusal) const;

    int m_count = 0;
    int m_pages = 0;
    int m_shown = 0;
};

class HistoryPagerBar : public QWidget {
    Q_OBJECT
public:
    HistoryPagerBar(ui::UiServices& services, QWidget* parent = nullptr);

    HistoryPaging& paging() { return m_paging; }
    // After a count: refills the page list (without loading), hides the bar for one page or none, sets the label
    // and chooses the last page (which loads it).
    void showCount(int count);
    // Chooses a page as the list would.
    void choosePage(int page);

    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QComboBox* cbbPage = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QLabel* lblTotal = nullptr;

signals:
    // A page must be loaded: its rows are paging().window(page).
    void pageChosen(int page);

private:
    void navigate(int (HistoryPaging::*step)(QString&) const);

    ui::UiServices& m_services;
    HistoryPaging m_paging;
    bool m_filling = false;
};

}  // namespace chat::tools
