#pragma once
// Modal dialogs and callbacks that may outlive their form.
//
// runModal opens a dialog modally through the UI services (tests drive it there) and answers its result, or
// nullopt when it was cancelled or when the form that opened it went away while it was up (a dialog is a child of
// that form and goes with it: it is made on the heap and freed here only when still there). A dialog run so is
// made with (AppContext&, QWidget* parent), takes its input by setInput(const Input&) and gives a Result by
// result() once accepted:
//
//     if (const auto person = forms::runModal<TFrmCarOwnComDirector>(services(), context(), this, current))
//         writeDirector(false, *person);
//
// guarded(object, fn) is fn, run only while the object is still there: for a reply, a timer or a dialog's signal
// that may come after the form was closed. DisabledWhile disables a button or an action while a call waits and
// enables it again afterwards, unless it went away meanwhile.

#include "platform/widgets/UiServices.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

struct AppContext;

namespace forms {

template <class Dialog>
concept TakesInput = requires(Dialog& dialog, const typename Dialog::Input& input) { dialog.setInput(input); };

namespace detail {

template <class Dialog, class Setup>
std::optional<typename Dialog::Result> runModal(ui::UiServices& services, AppContext& context, QWidget* owner,
                                                Setup&& setup)
{
    const QPointer<QWidget> alive(owner);
    const QPointer<Dialog> dialog = new Dialog(context, owner);
    setup(*dialog);
    const int code = services.execDialog(dialog.data());
    std::optional<typename Dialog::Result> result;
    if (dialog && code == QDialog::Accepted && (alive || !owner))
        result = dialog->result();
    delete dialog.data();
    return result;
}

}  // namespace detail

template <class Dialog>
    requires TakesInput<Dialog>
std::optional<typename Dialog::Result> runModal(ui::UiServices& services, AppContext& context, QWidget* owner,
                                                const typename Dialog::Input& input)
{
    return detail::runModal<Dialog>(services, context, owner, [&](Dialog& d) { d.setInput(input); });
}

template <class Dialog>
std::optional<typename Dialog::Result> runModal(ui::UiServices& services, AppContext& context, QWidget* owner)
{
    return detail::runModal<Dialog>(services, context, owner, [](Dialog&) {});
}

template <class Object, class Fn>
auto guarded(Object* object, Fn fn)
{
    return [guard = QPointer<Object>(object), fn = std::move(fn)](auto&&... args) mutable {
        if (guard)
            std::invoke(fn, std::forward<decltype(args)>(args)...);
    };
}

// Runs `wait` and answers whether `object` is still there afterwards (the wait may close it).
template <class Object, class Fn>
bool survives(Object* object, Fn&& wait)
{
    const QPointer<Object> guard(object);
    std::forward<Fn>(wait)();
    return !guard.isNull();
}

template <class Control>
class DisabledWhile {
public:
    explicit DisabledWhile(Control* control) : m_control(control)
    {
        if (m_control)
            m_control->setEnabled(false);
    }
    ~DisabledWhile()
    {
        if (m_control && !m_kept)
            m_control->setEnabled(true);
    }
    // Leaves the control disabled (the form closes on success).
    void keep() { m_kept = true; }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QPointer<Control> m_control;
    bool m_kept = false;
};

}  // namespace forms
