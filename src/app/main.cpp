// orvane: the desktop client.
#include "app/Startup.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "platform/widgets/DesktopKeys.h"
#include "platform/widgets/ComboPopups.h"
#include "platform/widgets/PlainLabels.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded();
    platform::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    platform::showLabelsAsPlainText(app);
    platform::clickFocusedButtonsOnEnter(app);
    platform::passTabOutOfMemos(app);
    platform::passTabOutOfDates(app);
    platform::giveListsTheKeysOfAList(app);
    platform::skipReadOnlyFieldsOnTab(app);
    platform::openListsUnderFields(app);
    // The program speaks Chinese: dates in lists, the ticker and dialogs follow the Chinese (PRC) formats whatever
    // the system's locale. Amounts never follow a locale (Money).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    return app::RunClient();
}
