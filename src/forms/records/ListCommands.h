#pragma once
// The commands of a record list: the big-icon tool bar over it and the context menu of its grid, built from one
// list of (where the action goes, glyph, text, what it runs) so every list wires them the same way.

#include "platform/widgets/GlyphIcons.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace records {

struct ListCommand {
    QAction** action = nullptr;  // where the made action is kept; a command without text is a separator
    ui::Glyph glyph{};
    QString text;
    std::function<void()> run;
};

inline ListCommand separator() { return {}; }

// The tool bar "barMain": text under 32-pixel icons.
QToolBar* makeListBar(QWidget* owner, std::initializer_list<ListCommand> commands);

// A context menu popped up where `grid` asks for one (the grid's context-menu policy is set to custom).
QMenu* makeListMenu(QWidget* owner, QAbstractItemView* grid, std::initializer_list<ListCommand> commands);

// Runs `load` with these actions disabled (the refresh button and its menu entry while the list loads), and enables
// again those still there afterwards: the form may be gone when a modal answer ends the load.
void whileDisabled(std::initializer_list<QAction*> actions, const std::function<void()>& load);

}  // namespace records
