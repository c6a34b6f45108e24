#include "dashboard/DashboardRegistration.h"

#include "dashboard/uMenu.h"
#include "forms/FormRegistry.h"

void registerDashboard(forms::FormRegistry& registry)
{
    // Opened by the main window at its start and whenever the user returns to the ribbon tab "主界面".
    registry.registerListForm(forms::ListForm::Dashboard,
                              [](AppContext& context) -> QWidget* { return new TFrmMenu(context); });
}
