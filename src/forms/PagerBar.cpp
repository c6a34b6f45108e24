#include "forms/PagerBar.h"

#include "forms/Dialogs.h"
#include "forms/PagedListController.h"
#include "platform/widgets/UiServices.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace paging {

PagerBar::PagerBar(PagedListController& controller, ui::UiServices& services, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_services(services)
{
    setObjectName(QStringLiteral("PagerBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    row->addStretch(1);
    auto button = [this, row](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    m_first = button(QStringLiteral("首页"), "btnFirst");
    m_prior = button(QStringLiteral("< 上一页"), "btnPrior");
    m_pages = new QComboBox(this);
    m_pages->setObjectName(QStringLiteral("cbbPage"));
    m_pages->setMinimumWidth(64);
    m_pages->installEventFilter(this);
    row->addWidget(m_pages);
    m_next = button(QStringLiteral("下一页 >"), "btnNext");
    m_last = button(QStringLiteral("尾页"), "btnLast");

    connect(m_first, &QPushButton::clicked, this, [this] { navigate(&PagedListController::firstPage); });
    connect(m_prior, &QPushButton::clicked, this, [this] { navigate(&PagedListController::priorPage); });
    connect(m_next, &QPushButton::clicked, this, [this] { navigate(&PagedListController::nextPage); });
    connect(m_last, &QPushButton::clicked, this, [this] { navigate(&PagedListController::lastPage); });
    // "activated" also reports the page already selected, so a page whose load failed can be chosen again.
    connect(m_pages, &QComboBox::activated, this, [this](int index) { m_controller.selectPage(index + 1); });
    connect(&m_controller, &PagedListController::pagesChanged, this, &PagerBar::fillPages);
    connect(&m_controller, &PagedListController::pageSelected, this, &PagerBar::showPage);
    fillPages(m_controller.pages());
}

void PagerBar::navigate(QString (PagedListController::*step)())
{
    const QString refusal = forms::unlessClosed(this, [&] { return (m_controller.*step)(); });
    if (!refusal.isEmpty())
        m_services.messageDlg(refusal, ui::Icon::Information, ui::Ok, window());
}

void PagerBar::fillPages(int pages)
{
    const QSignalBlocker blocker(m_pages);
    m_pages->clear();
    for (int p = 1; p <= pages; ++p)
        m_pages->addItem(QString::number(p));
    // One page needs no pager.
    setVisible(pages > 1);
}

void PagerBar::showPage(int page)
{
    const QSignalBlocker blocker(m_pages);
    m_pages->setCurrentIndex(page - 1);
}

bool PagerBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pages && event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace paging
