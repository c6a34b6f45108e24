#include "platform/widgets/PageClickGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>

PageClickGuard::PageClickGuard(QStackedWidget* pages) : QObject(pages), m_pages(pages)
{
    connect(pages, &QStackedWidget::currentChanged, this, &PageClickGuard::arm);
}

void PageClickGuard::arm()
{
    if (!m_armed)
        qApp->installEventFilter(this);
    m_armed = true;
    m_dropRelease = false;
    m_since.start();
}

void PageClickGuard::disarm()
{
    m_armed = false;
    m_dropRelease = false;
    qApp->removeEventFilter(this);
}

bool PageClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_pages->isAncestorOf(widget))
        return false;
    if (type == QEvent::MouseButtonRelease) {
        if (!m_dropRelease)
            return false;
        disarm();
        return true;
    }
    // A double click is the second press of a pair; when the page changed since, its first press was on the
    // page before, unless it came later than a double click could.
    const bool stale = type == QEvent::MouseButtonDblClick && m_since.elapsed() <= QApplication::doubleClickInterval();
    if (!stale) {
        disarm();  // a fresh press on the new page: nothing more to guard
        return false;
    }
    m_dropRelease = true;
    return true;
}
