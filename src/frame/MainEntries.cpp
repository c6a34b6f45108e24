/*
 * Registers the frame's only entry, an exit command. It sits in the home tab's system group and at
 * the foot of the backstage, and running it closes the host's dialog parent.
 */
#include "frame/MainEntries.h"

#include "forms/FormRegistry.h"

#include <QWidget>

void registerMainEntries(forms::FormRegistry& registry)
{
    registry.entries.add({.id = QStringLiteral("ExitSystem"),
                          .provider = QStringLiteral("frame"),
                          .caption = QStringLiteral("退出系统"),
                          .glyph = ui::Glyph::Exit,
                          .ribbon = {{forms::places::kHomeTab, QStringLiteral("系统"), 1100, true}},
                          .backstageCommand = true,
                          .run = [](forms::EntryHost& host) { host.dialogParent()->close(); }});
}
