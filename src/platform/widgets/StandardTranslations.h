#pragma once
// Qt's own texts (the buttons and labels of the file dialogs, the colour and font pickers, the context menus of
// text fields) in Chinese, like every other text of the program.

namespace ui {

// Installs Qt's Chinese translations once per process; false when the translation files are not installed.
// Called at the start, before the first window.
bool installStandardTranslations();

}  // namespace ui
