#pragma once
// The main window's own entries (the ribbon, the quick-access bar and the backstage view): their captions,
// glyphs, rights, places and what each opens, filled into the program's entry table by the frame's registration.
// Each entry opens a form that a subsystem registered (FormRegistry) and shows only when that form exists.

#include "frame/MainWindowLogic.h"

#include <QString>

namespace forms {
struct FormRegistry;
}

// Fills registry.entries with the main window's entries. The entries read the registry's forms when they run and
// when the window asks whether to show them, so the subsystems may register their forms before or after.
void registerMainEntries(forms::FormRegistry& registry);

// The id of one of the main window's entries in the entry table (its caption).
QString mainEntryId(mainwindow::Entry entry);
