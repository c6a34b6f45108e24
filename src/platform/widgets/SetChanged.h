#pragma once
// A setter does its work (a repaint, a new layout, a signal) only when the value really changes.

#include <utility>

namespace ui {

// Gives `field` the value; true when that changed it.
template <class T, class V>
bool setChanged(T& field, V&& value)
{
    if (field == value)
        return false;
    field = std::forward<V>(value);
    return true;
}

}  // namespace ui
