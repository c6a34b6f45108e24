/*
 * PagerRow builds the pager's row: first and prior buttons, a page drop-down, next and last
 * buttons, and an optional total label. The row stays hidden until fillPages sees more than one
 * page. PagerBar ties the row to a PagedListController: its buttons and drop-down call the
 * controller, and the controller's signals refill the drop-down and select the page in it. PageBar
 * pages by itself through its m_load callback, keeping the count, the page shown and a ticket that
 * discards the outcome of a superseded load.
 */
#include "forms/PagerBar.h"

#include "forms/Dialogs.h"
#include "forms/PagedListController.h"
#include "platform/widgets/UiServices.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace paging {

// 3 pages give "共3页".
QString totalText(int pages) { return QStringLiteral("共") + QString::number(pages) + QStringLiteral("页"); }

PagerRow::PagerRow(ui::UiServices& services, QWidget* parent, const PagerLook& look)
    : QWidget(parent), m_services(services), m_infoBoxRefusals(look.infoBoxRefusals)
{
    setObjectName(QStringLiteral("pnlPager"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.margins);
    row->setSpacing(6);
    // The stretch goes before the buttons for a right-aligned row, and after them otherwise.
    if (!look.alignLeft)
        row->addStretch(1);
    auto button = [this, row](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::TabFocus);
        // Enter in a dialog never triggers a paging button, and clicking one does not take focus.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_first = button(QStringLiteral("首页"), "btnFirst");
    m_prior = button(QStringLiteral("< 上一页"), "btnPrior");
    m_pages = new QComboBox(this);
    m_pages->setObjectName(QStringLiteral("cbbPage"));
    m_pages->setMinimumWidth(64);
    // Lets eventFilter swallow the wheel over the drop-down.
    m_pages->installEventFilter(this);
    row->addWidget(m_pages);
    m_next = button(QStringLiteral("下一页 >"), "btnNext");
    m_last = button(QStringLiteral("尾页"), "btnLast");
    if (look.withTotal) {
        m_total = new QLabel(totalText(0), this);
        m_total->setObjectName(QStringLiteral("lblTotal"));
        row->addWidget(m_total);
    }
    if (look.alignLeft)
        row->addStretch(1);
    hide();
}

void PagerRow::fillPages(int pages)
{
    {
        // Refilling emits no index signals, so PageBar's handler chooses no page. Index -1 leaves
        // nothing shown until showPage.
        const QSignalBlocker blocker(m_pages);
        m_pages->clear();
        for (int p = 1; p <= pages; ++p)
            m_pages->addItem(QString::number(p));
        m_pages->setCurrentIndex(-1);
    }
    if (m_total)
        m_total->setText(totalText(pages));
    // One page needs no pager.
    setVisible(pages > 1);
}

void PagerRow::showPage(int page)
{
    const QSignalBlocker blocker(m_pages);
    // Page 0 gives index -1, which clears the selection. The signals are blocked so PageBar's
    // handler does not react to its own update.
    m_pages->setCurrentIndex(page - 1);
}

void PagerRow::refuse(const QString& refusal)
{
    // The look chooses between an info box and a message dialog with an OK button.
    if (m_infoBoxRefusals)
        m_services.showInfoBox(refusal, window());
    else
        m_services.messageDlg(refusal, ui::Icon::Information, ui::Ok, window());
}

bool PagerRow::eventFilter(QObject* watched, QEvent* event)
{
    // Scrolling the form over the drop-down does not change the page.
    if (watched == m_pages && event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

PagerBar::PagerBar(PagedListController& controller, ui::UiServices& services, QWidget* parent)
    : PagerRow(services, parent, {}), m_controller(controller)
{
    setObjectName(QStringLiteral("PagerBar"));
    connect(btnFirst(), &QPushButton::clicked, this, [this] { navigate(&PagedListController::firstPage); });
    connect(btnPrior(), &QPushButton::clicked, this, [this] { navigate(&PagedListController::priorPage); });
    connect(btnNext(), &QPushButton::clicked, this, [this] { navigate(&PagedListController::nextPage); });
    connect(btnLast(), &QPushButton::clicked, this, [this] { navigate(&PagedListController::lastPage); });
    // "activated" also reports the page already selected, so a page whose load failed can be chosen again.
    connect(cbbPage(), &QComboBox::activated, this, [this](int index) { m_controller.selectPage(index + 1); });
    connect(&m_controller, &PagedListController::pagesChanged, this, &PagerBar::fillPages);
    connect(&m_controller, &PagedListController::pageSelected, this, &PagerBar::showPage);
    // A bar created after a count shows its pages at once.
    fillPages(m_controller.pages());
}

void PagerBar::navigate(QString (PagedListController::*step)())
{
    // The step may load a page in a waiting event loop, during which the bar may be closed. That
    // is why it runs through unlessClosed, and why only a non-empty refusal is shown.
    const QString refusal = forms::unlessClosed(this, [&] { return (m_controller.*step)(); });
    if (!refusal.isEmpty())
        refuse(refusal);
}

PageBar::PageBar(ui::UiServices& services, int pageSize, QWidget* parent, const PagerLook& look)
    : PagerRow(services, parent, look), m_pageSize(pageSize > 0 ? pageSize : 1)
{
    connect(btnFirst(), &QPushButton::clicked, this, [this] { navigate(false, 1); });
    connect(btnPrior(), &QPushButton::clicked, this, [this] { navigate(false, m_shown - 1); });
    connect(btnNext(), &QPushButton::clicked, this, [this] { navigate(true, m_shown + 1); });
    connect(btnLast(), &QPushButton::clicked, this, [this] { navigate(true, m_pageCount); });
    connect(cbbPage(), &QComboBox::currentIndexChanged, this, [this](int index) {
        // The -1 of an emptied or cleared drop-down chooses nothing.
        if (index >= 0)
            choosePage(index + 1);
    });
}

void PageBar::setCount(int count)
{
    // Negative counts are treated as zero. No page is shown until one is chosen, and any load
    // still running is outdated by the raised ticket.
    m_count = std::max(0, count);
    m_pageCount = pageCount(m_count, m_pageSize);
    m_shown = 0;
    ++m_ticket;   // a page still loading belongs to the count this one replaces
    fillPages(m_pageCount);
}

bool PageBar::choosePage(int page)
{
    // For an invalid page or the page already shown, the drop-down is only reset to the shown
    // page. True still means the bar is alive.
    if (page < 1 || page > m_pageCount || page == m_shown) {
        showPage(m_shown);
        return true;
    }
    const quint64 ticket = ++m_ticket;
    bool loaded = true;
    // Without m_load every page counts as loaded. False means the bar was destroyed during the
    // load, so no member is touched afterwards.
    if (!forms::survives(this, [&] { loaded = !m_load || m_load(page); }))
        return false;
    // A choice or a count made while this page loaded has the last word.
    if (ticket != m_ticket)
        return true;
    // A failed load keeps the previous page, and showPage puts the drop-down back on it.
    if (loaded)
        m_shown = page;
    showPage(m_shown);
    return true;
}

void PageBar::navigate(bool forward, int target)
{
    QString refusal;
    // 0 with an empty refusal means no page is shown, and nothing happens.
    if (const int page = pageStep(m_shown, m_pageCount, forward, target, refusal))
        choosePage(page);
    else if (!refusal.isEmpty())
        refuse(refusal);
}

}  // namespace paging
