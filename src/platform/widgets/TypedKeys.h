#pragma once
// Whether a key press types a character into a field, for the fields that take only some characters and refuse the
// others with a beep. The keys that type none (Escape, Tab, Enter, Backspace, Delete, the arrows, the function keys)
// and shortcuts go on to their usual work, though some of them carry a control character as their text: a field
// that refused them kept Tab from moving on and Escape from closing its dialog.

#include <QKeyEvent>

#include <algorithm>

namespace ui {

// A key pressed without Control, Alt or Meta: a shortcut is left to whoever has it.
inline bool isPlainKey(const QKeyEvent& key)
{
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

inline bool typesCharacter(const QKeyEvent& key)
{
    if (!isPlainKey(key))
        return false;
    const QString text = key.text();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace ui
