#pragma once
// Drop-down lists open under their field, as on the desktops the workshops use, instead of laid over the combo
// with the current entry on it (the mode some widget styles choose, which can reach from the screen's top edge
// for a long list such as the provinces). Installed once on the application, over whatever style it runs with.

class QApplication;

namespace platform {

void openListsUnderFields(QApplication& app);

} // namespace platform
