/*
 * Builds a list form's tool bar and its grid's context menu from one list of commands, through a
 * shared helper that adds separators and actions, connects each action to its run function and
 * stores the made action where the command asks. whileDisabled disables a set of actions around a
 * load and enables again only those that still exist when the load returns.
 */
#include "forms/records/ListCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>

#include <vector>
#include <QToolBar>

namespace records {

namespace {

// Works for any container with addSeparator and addAction(icon, text), here QToolBar and QMenu;
// connecting with `owner` as context object drops the connection when the owner is destroyed.
template <typename Container>
void addCommands(Container* container, QWidget* owner, std::initializer_list<ListCommand> commands)
{
    for (const ListCommand& c : commands) {
        if (c.text.isEmpty()) {
            container->addSeparator();
            continue;
        }
        QAction* action = container->addAction(ui::glyphIcon(c.glyph), c.text);
        if (c.run)
            QObject::connect(action, &QAction::triggered, owner, c.run);
        // A pointer given to both the bar and the menu ends up holding the action of whichever was
        // built later.
        if (c.action)
            *c.action = action;
    }
}

}  // namespace

QToolBar* makeListBar(QWidget* owner, std::initializer_list<ListCommand> commands)
{
    auto* bar = new QToolBar(owner);
    bar->setObjectName(QStringLiteral("barMain"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    addCommands(bar, owner, commands);
    // The commands are Tab stops, as a form's buttons are: a list's commands are reached without the mouse, and Tab
    // has somewhere to go from the list.
    for (QAction* a : bar->actions())
        if (QWidget* button = bar->widgetForAction(a); button && !a->isSeparator())
            button->setFocusPolicy(Qt::TabFocus);
    return bar;
}

QMenu* makeListMenu(QWidget* owner, QAbstractItemView* grid, std::initializer_list<ListCommand> commands)
{
    auto* menu = new QMenu(owner);
    addCommands(menu, owner, commands);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [menu, grid](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

void whileDisabled(std::initializer_list<QAction*> actions, const std::function<void()>& load)
{
    // QPointer turns null when its action is deleted during `load`, so a destroyed action is
    // skipped rather than touched.
    std::vector<QPointer<QAction>> disabled;
    for (QAction* a : actions) {
        a->setEnabled(false);
        disabled.emplace_back(a);
    }
    // The scope guard runs when the function is left, so the actions are enabled again even if
    // `load` throws.
    const auto enable = qScopeGuard([&disabled] {
        for (const QPointer<QAction>& a : disabled)
            if (a)
                a->setEnabled(true);
    });
    load();
}

}  // namespace records
