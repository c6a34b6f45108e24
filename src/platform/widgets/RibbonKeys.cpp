// The ribbon by keyboard (Ribbon.h says how it goes): F10 and Alt in, the arrows, Tab, Enter and Space inside, Escape
// out.

#include "platform/widgets/Ribbon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolButton>

namespace ui {

bool RibbonBar::hasKeys() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus);
}

bool RibbonBar::isCovered() const
{
    const QWidget* top = window()->childAt(tabRow()->mapTo(window(), tabRow()->rect().center()));
    return top && top != tabRow() && !tabRow()->isAncestorOf(top);
}

void RibbonBar::enterKeys()
{
    if (!isVisible() || !isEnabled() || isCovered())
        return;
    QWidget* focus = window()->focusWidget();
    if (!focus || !isAncestorOf(focus))
        m_focusBefore = focus;
    m_keyTab = m_current >= 0 ? m_current : kApplicationButton;
    tabRow()->setFocus(Qt::ShortcutFocusReason);
    tabRow()->update();
}

void RibbonBar::leaveKeys()
{
    QWidget* back = m_focusBefore;
    m_focusBefore.clear();
    if (back && back->window() == window() && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::ShortcutFocusReason);
    else if (QWidget* focus = window()->focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    tabRow()->update();
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWidgetType())
            return windowKey(static_cast<QWidget*>(watched), event);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        m_altAlone = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool RibbonBar::windowKey(QWidget* receiver, QEvent* event)
{
    // A key goes to the focused control first and then up to its parents: it is looked at once, at the first.
    QWidget* focus = QApplication::focusWidget();
    if (receiver != (focus ? focus : receiver->window()) || receiver->window() != window() || !isVisible())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Alt) {
        // Alt let go with no other key in between, as a menu bar takes it; Alt with a key or a click is left alone.
        if (key->isAutoRepeat())
            return false;
        if (event->type() == QEvent::KeyPress) {
            // Whether a modifier's own press carries its flag depends on the platform.
            m_altAlone = (modifiers & ~Qt::AltModifier) == Qt::NoModifier;
        } else if (m_altAlone) {
            m_altAlone = false;
            hasKeys() ? leaveKeys() : enterKeys();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    m_altAlone = false;
    if (key->key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        hasKeys() ? leaveKeys() : enterKeys();
        return true;
    }
    if (!hasKeys())
        return false;
    if (receiver == tabRow())
        return tabRowKey(*key);
    if (auto* button = qobject_cast<QToolButton*>(receiver))
        return buttonKey(button, *key);
    return false;
}

bool RibbonBar::tabRowKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Left:
        moveKeyTab(-1);
        break;
    case Qt::Key_Right:
        moveKeyTab(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Tab:
        if (m_keyTab == kApplicationButton) {
            // The backstage view takes the focus from where the user was, and gives it back there.
            leaveKeys();
            emit applicationButtonClicked();
            break;
        }
        // The tab is chosen now (the window answers its choice, "主界面" bringing the dashboard back).
        if (m_keyTab != m_current) {
            const QPointer<QWidget> row(tabRow());
            setCurrentIndex(m_keyTab);
            if (!row || !row->hasFocus())
                break;  // what the choice opened took the focus
        }
        if (const QList<QToolButton*> buttons = pageButtons(); !buttons.isEmpty())
            focusButton(buttons.first());
        break;
    case Qt::Key_Escape:
        leaveKeys();
        break;
    default:
        break;  // nothing else to do here, and nothing for the controls behind the ribbon either
    }
    return true;
}

bool RibbonBar::buttonKey(QToolButton* button, const QKeyEvent& key)
{
    const QList<QToolButton*> buttons = pageButtons();
    const int at = int(buttons.indexOf(button));
    const int n = int(buttons.size());
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (at >= 0)
            focusButton(buttons[(at + (key.key() == Qt::Key_Right ? 1 : n - 1)) % n]);
        break;
    case Qt::Key_Up:
        if (QToolButton* above = buttonInColumn(button, -1))
            focusButton(above);
        else
            tabRow()->setFocus(Qt::ShortcutFocusReason);
        break;
    case Qt::Key_Down:
        if (QToolButton* below = buttonInColumn(button, 1))
            focusButton(below);
        break;
    case Qt::Key_Tab:
        if (at >= 0 && at + 1 < n)
            focusButton(buttons[at + 1]);
        else
            tabRow()->setFocus(Qt::TabFocusReason);
        break;
    case Qt::Key_Backtab:
        if (at > 0)
            focusButton(buttons[at - 1]);
        else
            tabRow()->setFocus(Qt::BacktabFocusReason);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pressButton(button);
        break;
    case Qt::Key_Escape:
        leaveKeys();
        break;
    default:
        break;
    }
    return true;
}

void RibbonBar::moveKeyTab(int step)
{
    // The application button stands before the first tab: places 0 (it) to count(), round and round.
    const int places = count() + 1;
    const int at = (m_keyTab == kApplicationButton ? 0 : m_keyTab + 1) + step;
    const int place = (at % places + places) % places;
    m_keyTab = place == 0 ? kApplicationButton : place - 1;
    // Looked at, not chosen: the page is shown, and the current tab stays what it is.
    if (RibbonPage* shown = page(m_keyTab >= 0 ? m_keyTab : m_current))
        m_stack->setCurrentWidget(shown);
    tabRow()->update();
}

void RibbonBar::showCurrentPage()
{
    if (RibbonPage* current = currentPage())
        m_stack->setCurrentWidget(current);
    if (m_keyTab != kApplicationButton)
        m_keyTab = m_current;
    tabRow()->update();
}

void RibbonBar::focusButton(QToolButton* button)
{
    button->setFocus(Qt::TabFocusReason);
}

void RibbonBar::pressButton(QToolButton* button)
{
    // The focus goes back first: a form the button opens takes it from there, and a dialog gives it back there.
    const QPointer<QToolButton> pressed(button);
    leaveKeys();
    if (pressed && pressed->isEnabled())
        pressed->click();
}

QList<QToolButton*> RibbonBar::pageButtons() const
{
    QList<QToolButton*> out;
    if (RibbonPage* page = currentPage())
        for (RibbonGroup* group : page->groups())
            for (QToolButton* b : group->buttons())
                if (b->isVisibleTo(page) && b->isEnabled())
                    out.append(b);
    return out;
}

QToolButton* RibbonBar::buttonInColumn(QToolButton* from, int direction) const
{
    QWidget* page = currentPage();
    if (!page)
        return nullptr;
    const QRect here(from->mapTo(page, QPoint(0, 0)), from->size());
    QToolButton* best = nullptr;
    int bestDistance = 0;
    for (QToolButton* b : pageButtons()) {
        const QRect there(b->mapTo(page, QPoint(0, 0)), b->size());
        if (b == from || there.center().x() < here.left() || there.center().x() > here.right())
            continue;
        const int distance = (there.center().y() - here.center().y()) * direction;
        if (distance > 0 && (!best || distance < bestDistance)) {
            best = b;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace ui
