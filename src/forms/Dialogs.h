#pragma once
// Modal dialogs and callbacks that may outlive their form.
//
// runModal opens a dialog modally through the UI services (tests drive it there) and answers its result, or
// nullopt when it was cancelled or when the form that opened it went away while it was up (a dialog is a child of
// that form and goes with it: it is made on the heap and freed here only when still there). A dialog run so is
// made with (AppContext&, QWidget* parent), takes its input by setInput(const Input&) (a record dialog loads its
// record there and answers false when it could not: it is not shown then) and gives a Result by output() once
// accepted (QDialog's own result() stays the modal code):
//
//     if (const auto person = forms::runModal<TFrmCarOwnComDirector>(services(), context(), this, current))
//         writeDirector(false, *person);
//
// guarded(object, fn) is fn, run only while the object is still there: for a reply, a timer or a dialog's signal
// that may come after the form was closed. DisabledWhile disables a button or an action while a call waits and
// enables it again afterwards, unless it went away meanwhile; a button that had the focus takes it back.

#include "platform/widgets/DisabledWhile.h"
#include "platform/widgets/UiServices.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

struct AppContext;

namespace forms {

template <class Dialog>
concept TakesInput = requires(Dialog& dialog, const typename Dialog::Input& input) { dialog.setInput(input); };

// The dialog made with (context, owner) and prepared by `prepare` before it shows (a prepare that answers false
// keeps it from showing: its record failed to load, say), run modally, and its result once accepted.
template <class Dialog, class Prepare>
std::optional<typename Dialog::Result> runModalWith(ui::UiServices& services, AppContext& context, QWidget* owner,
                                                    Prepare&& prepare)
{
    const QPointer<QWidget> alive(owner);
    const QPointer<Dialog> dialog = new Dialog(context, owner);
    bool ready = true;
    if constexpr (std::is_same_v<std::invoke_result_t<Prepare, Dialog&>, bool>)
        ready = prepare(*dialog);
    else
        prepare(*dialog);
    std::optional<typename Dialog::Result> result;
    const auto ownerThere = [&] { return !owner || alive; };
    if (ready && dialog && ownerThere() && services.execDialog(dialog.data()) == QDialog::Accepted && dialog &&
        ownerThere())
        result = dialog->output();
    delete dialog.data();
    return result;
}

template <class Dialog>
    requires TakesInput<Dialog>
std::optional<typename Dialog::Result> runModal(ui::UiServices& services, AppContext& context, QWidget* owner,
                                                const typename Dialog::Input& input)
{
    return runModalWith<Dialog>(services, context, owner, [&](Dialog& d) { return d.setInput(input); });
}

template <class Dialog>
std::optional<typename Dialog::Result> runModal(ui::UiServices& services, AppContext& context, QWidget* owner)
{
    return runModalWith<Dialog>(services, context, owner, [](Dialog&) {});
}

template <class Object, class Fn>
auto guarded(Object* object, Fn fn)
{
    return [guard = QPointer<Object>(object), fn = std::move(fn)](auto&&... args) mutable {
        if (guard)
            std::invoke(fn, std::forward<decltype(args)>(args)...);
    };
}

// The answer of `call` (an optional, such as a dialog's result), or none when `owner` went away meanwhile (a modal
// dialog or a wait for the server may close it).
template <class Object, class Fn>
auto unlessClosed(Object* owner, Fn&& call)
{
    const QPointer<Object> guard(owner);
    auto answer = std::forward<Fn>(call)();
    if (!guard)
        return decltype(answer){};
    return answer;
}

// Runs `wait` and answers whether `object` is still there afterwards (the wait may close it).
template <class Object, class Fn>
bool survives(Object* object, Fn&& wait)
{
    const QPointer<Object> guard(object);
    std::forward<Fn>(wait)();
    return !guard.isNull();
}

// Disables `control` until the answer goes out of scope: `const auto busy = forms::disabledWhile(btnSave);`. A
// control that had the focus has it again afterwards (platform/widgets/DisabledWhile.h).
using ui::DisabledWhile;
using ui::disabledWhile;

}  // namespace forms
