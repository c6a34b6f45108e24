#include "platform/widgets/DesktopKeys.h"

#include "platform/widgets/EventWatch.h"
#include "platform/widgets/TabChain.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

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

// QObject answers "is anyone connected to this signal" to the object itself only; the view's own double click is
// what a row's action is, so the question is asked from outside through a member pointer named in a subclass.
struct SignalProbe : QObject {
    static bool connected(const QObject* object, const QMetaMethod& signal)
    {
        return (object->*(&SignalProbe::isSignalConnected))(signal);
    }
};

// Whether a double click on a row of the view does anything: the views of items (list, tree and table widgets)
// pass it on as the double click of the item, which is where their forms listen.
bool doubleClickActs(const QAbstractItemView* view)
{
    const QMetaObject* meta = view->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == "itemDoubleClicked")
            return SignalProbe::connected(view, m);
    }
    return SignalProbe::connected(view, QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked));
}

// Enter on a row of the focused view: its double click.
bool enterOnRow(QObject* watched, const QKeyEvent& key)
{
    if (!isPlainEnter(key))
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    // Only the key on its way up from the view: the view (which only tells `activated`) and the filters its form
    // set on it let it go, so no one else acts on this Enter. Past the view's parent a form's own handling of the
    // key has had its turn.
    if (!view || watched != view->parentWidget() || !view->isEnabled())
        return false;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !doubleClickActs(view))
        return false;
    if (!key.isAutoRepeat())
        emit view->doubleClicked(current);
    return true;
}

// Tab or Shift+Tab in the focused date field: the next or the previous control.
bool tabInDate(QObject* watched, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
        return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    auto* date = qobject_cast<QDateTimeEdit*>(watched);
    if (!date || date != QApplication::focusWidget() || !date->parentWidget())
        return false;
    // A date field keeps Tab for its parts; asked of the field's parent it is the window's own Tab chain from the
    // focused control, through the handling of every form on the way.
    ui::moveFocusOn(date->parentWidget(), key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
    return true;
}

// An application-wide filter of key presses: `take` tells whether it handled the key, which then goes no further.
class KeyPressFilter final : public QObject {
public:
    using Take = bool (*)(QObject* watched, const QKeyEvent& key);
    KeyPressFilter(QObject* parent, Take take) : QObject(parent), m_take(take) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && m_take(watched, *static_cast<QKeyEvent*>(event));
    }

private:
    Take m_take;
};

// Whether a field is read-only, for the kinds of field that can be; nullopt for other widgets.
std::optional<bool> readOnlyField(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // The line of a combo box or a spin box is that control's: its own read-only state decides.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            return std::nullopt;
        return line->isReadOnly();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->isReadOnly();
    const auto text = [](const auto* edit) {
        return edit->isReadOnly()
               && !(edit->textInteractionFlags() & (Qt::LinksAccessibleByKeyboard | Qt::TextSelectableByKeyboard));
    };
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return text(memo);
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return text(rich);
    return std::nullopt;
}

// The policy a field had before it went read-only, kept on it while it is.
constexpr const char* kTabPolicy = "orvaneTabFocusPolicy";

void followReadOnly(QObject* watched)
{
    auto* w = qobject_cast<QWidget*>(watched);
    const std::optional<bool> readOnly = w ? readOnlyField(w) : std::nullopt;
    if (!readOnly)
        return;
    const QVariant kept = w->property(kTabPolicy);
    if (*readOnly && !kept.isValid() && (w->focusPolicy() & Qt::TabFocus)) {
        w->setProperty(kTabPolicy, int(w->focusPolicy()));
        w->setFocusPolicy(Qt::ClickFocus);
    } else if (!*readOnly && kept.isValid()) {
        w->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
        w->setProperty(kTabPolicy, QVariant());
    }
}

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

void passTabOutOfDates(QCoreApplication& app)
{
    app.installEventFilter(new KeyPressFilter(&app, tabInDate));
}

void giveListsTheKeysOfAList(QCoreApplication& app)
{
    ui::watchEvents(app, QEvent::Polish, [](QObject* watched) {
        if (auto* view = qobject_cast<QAbstractItemView*>(watched))
            view->setTabKeyNavigation(false);
    });
    app.installEventFilter(new KeyPressFilter(&app, enterOnRow));
}

void skipReadOnlyFieldsOnTab(QCoreApplication& app)
{
    ui::watchEvents(app, QEvent::Polish, followReadOnly);
    ui::watchEvents(app, QEvent::ReadOnlyChange, followReadOnly);
}

} // namespace platform
