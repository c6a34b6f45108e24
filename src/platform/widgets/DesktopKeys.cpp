#include "platform/widgets/DesktopKeys.h"

#include "platform/widgets/EventWatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace platform {

namespace {

bool isPlainEnter(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    return !(key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

class ButtonEnterKey final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        // Tool buttons too: the small icon buttons on tiles and beside fields.
        auto* push = qobject_cast<QPushButton*>(watched);
        auto* tool = qobject_cast<QToolButton*>(watched);
        QAbstractButton* button = push ? static_cast<QAbstractButton*>(push) : tool;
        // Only the button that has the focus: a key that a child ignored travels up to its parents as well.
        if (!button || button != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isPlainEnter(*key))
            return false;
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && button->isEnabled()) {
            if (push && push->menu())
                push->showMenu();
            else if (tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
                tool->showMenu();
            else
                button->click();
        }
        return true;
    }
};

}  // namespace

void clickFocusedButtonsOnEnter(QCoreApplication& app)
{
    app.installEventFilter(new ButtonEnterKey(&app));
}

void passTabOutOfMemos(QCoreApplication& app)
{
    // Polish comes once, before a widget is first shown.
    ui::watchEvents(app, QEvent::Polish, [](QObject* watched) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
            memo->setTabChangesFocus(true);
        else if (auto* rich = qobject_cast<QTextEdit*>(watched))
            rich->setTabChangesFocus(true);
    });
}

} // namespace platform
