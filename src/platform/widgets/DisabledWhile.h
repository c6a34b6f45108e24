#pragma once
// A button or an action that is off while its work runs: `const auto busy = ui::disabledWhile(btnSave);`.
//
// Qt hands the focus of a control that is disabled to the next control of its window, and leaves it there when
// the control comes back. A user who pressed the button by keyboard would then find the focus one step on, where
// the next Enter does something else ("退出系统" after "重新登录", say). So a control that had the focus takes it
// back when it is enabled again, unless the work put the focus somewhere on purpose meanwhile.

#include <QPointer>
#include <QWidget>

#include <type_traits>

namespace ui {

template <class Control>
class DisabledWhile {
public:
    explicit DisabledWhile(Control* control) : m_control(control)
    {
        if (!m_control)
            return;
        if constexpr (std::is_base_of_v<QWidget, Control>) {
            QWidget* window = m_control->window();
            m_hadFocus = window->focusWidget() == m_control;
            m_control->setEnabled(false);
            if (m_hadFocus)
                m_focusWentTo = window->focusWidget();
        } else {
            m_control->setEnabled(false);
        }
    }
    ~DisabledWhile()
    {
        if (!m_control || m_kept)
            return;
        m_control->setEnabled(true);
        if constexpr (std::is_base_of_v<QWidget, Control>) {
            // Where Qt put the focus, or nowhere when there was no other control to take it.
            if (m_hadFocus && m_control->window()->focusWidget() == m_focusWentTo.data() && m_control->isVisible())
                m_control->setFocus(Qt::OtherFocusReason);
        }
    }
    // Leaves the control disabled (the form closes on success).
    void keep() { m_kept = true; }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QPointer<Control> m_control;
    QPointer<QWidget> m_focusWentTo;
    bool m_hadFocus = false;
    bool m_kept = false;
};

template <class Control>
DisabledWhile<Control> disabledWhile(Control* control)
{
    return DisabledWhile<Control>(control);
}

}  // namespace ui
