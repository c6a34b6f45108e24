#include "forms/records/ListCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace records {

namespace {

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

}  // namespace records
