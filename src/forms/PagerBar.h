#pragma once
// The footer pager of a server-paged list: "首页", "< 上一页", the page selector, "下一页 >", "尾页". It drives a
// PagedListController and follows it: the selector is refilled after each count (without reporting a change)
// and shows the page chosen; a click past the first or the last page shows the controller's refusal text. The
// mouse wheel never changes the page.

#include <QPointer>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace ui {
class UiServices;
}

namespace paging {

class PagedListController;

class PagerBar : public QWidget {
    Q_OBJECT
public:
    PagerBar(PagedListController& controller, ui::UiServices& services, QWidget* parent = nullptr);

    QPushButton* btnFirst() const { return m_first; }
    QPushButton* btnPrior() const { return m_prior; }
    QComboBox* cbbPage() const { return m_pages; }
    QPushButton* btnNext() const { return m_next; }
    QPushButton* btnLast() const { return m_last; }

    // Runs a navigation step of the controller and shows its refusal, if any (the search head's "<<" and
    // "下一页>>" use it too).
    void navigate(QString (PagedListController::*step)());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPages(int pages);
    void showPage(int page);

    PagedListController& m_controller;
    ui::UiServices& m_services;
    QPushButton* m_first;
    QPushButton* m_prior;
    QComboBox* m_pages;
    QPushButton* m_next;
    QPushButton* m_last;
};

}  // namespace paging
