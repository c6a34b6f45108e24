#pragma once
// A window's base destructors hide it (QDialog's, QWidget's for a top-level window): the focus leaves the control
// that holds it, which reacts as to any focus loss (a spin box settles its typed value and says it changed, a line
// edit says its editing finished). By then the window's own class is destroyed, so a slot of the window that those
// signals reach would run on a half-destroyed object.

class QObject;

namespace ui {

// Cuts every connection from `owner` and from each of its descendants to `owner` (slots and functors run in its
// context alike). The window's destructor calls it first; the connections between the children stay, since each
// child is whole until it is destroyed itself.
void disconnectChildrenFrom(QObject* owner);

}  // namespace ui
