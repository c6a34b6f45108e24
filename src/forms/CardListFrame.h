#pragma once
// The frame every server-paged card list form shares (enquiries, purchase orders, and the delivery and after-sales
// lists to come): a scroll box holding the form's search head, the panel grid of cards below it and the footer
// pager below the cards; the head's own page buttons ("<<", "下一页>>"), usable only when there is more than one
// page; the progress window around each page load; and the list's business call for its PagedListController.
// The form builds its head and its card templates; the frame puts them in place and keeps them there, also when
// the form is resized.

#include "forms/PagedListController.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>

struct AppContext;
class QAction;
class QToolButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kq {
class TkqPanelGrid;
class TkqScrollBox;
}  // namespace kq
namespace ui {
class UiServices;
}

namespace paging {

class PagerBar;

// The controller's call for a list of `business`: the reply's result tables in order, or nullopt when the call
// failed (shown over the form) or the form went away while it waited.
PagedListController::Call businessCall(QWidget* form, AppContext& context, const QString& business);

// The part-name condition among a count's filter lines ("PartName=…", trimmed), or empty: the lists also filter
// the cards of the page they loaded by it.
QString partNameCondition(const QStringList& filterLines);

// Parts of a list's search head. The title keeps the width of the widest of the list kinds' titles, so the
// conditions beside it stay in place when the kind changes, and `padding` pixels more. `font` is the form's, made
// bold.
QLabel* headTitle(QWidget* parent, const QString& text, const QString& widestText, QFont font, int padding = 10);
// The link that shows and hides the further conditions ("更多筛选条件" / "精简筛选条件").
QLabel* moreLink(QWidget* parent);
void setMoreLinkShown(QLabel* link, bool furtherShown);
// The read-only "车辆称呼：" field ("edtOwner") with the vehicle picker's button ("btnOwner", forms::pickButton) beside
// it, usable only when the vehicle register provides the picker. The caller lays the button out after the field.
std::pair<QLineEdit*, QToolButton*> headOwnerEdit(QWidget* parent, int width, bool pickerProvided);
// The head's "<<" and "下一页>>" (`nextWidth` wide: a head short of room keeps it narrower).
std::pair<QPushButton*, QPushButton*> headPageButtons(QWidget* parent, int nextWidth = 72);

class CardListFrame : public QObject {
    Q_OBJECT
public:
    struct Style {
        int gridWidth = 0;          // the cards' width and the grid's margins
        QColor page;                // the background around the cards
        QString progressTitle;      // the progress window's title while a page loads
    };

    // Makes the scroll box (in the form's layout, filling it), an empty panel grid and the footer pager.
    CardListFrame(QWidget& form, PagedListController& pager, ui::UiServices& services, const Style& style);

    kq::TkqScrollBox* scrollBox() const { return m_scrollBox; }
    kq::TkqPanelGrid* grid() const { return m_grid; }
    PagerBar* pagerBar() const { return m_pagerBar; }

    // Puts the head above the cards (after the form built it and the grid's templates).
    void setHead(QWidget* head);
    // Sizes the head to `headHeight` and moves the cards below it (the head grows with its further conditions).
    void placeBelowHead(int headHeight);
    // The head's "<<" and "下一页>>": the previous and next page, enabled only while there is more than one page.
    void bindHeadButtons(QPushButton* prior, QPushButton* next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onLoadStarted();
    void onLoadFinished();

    QWidget& m_form;
    PagedListController& m_pager;
    ui::UiServices& m_services;
    Style m_style;
    kq::TkqScrollBox* m_scrollBox = nullptr;
    kq::TkqPanelGrid* m_grid = nullptr;
    PagerBar* m_pagerBar = nullptr;
    QPointer<QWidget> m_head;
};

}  // namespace paging
