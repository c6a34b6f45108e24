#include "dashboard/DashboardRegistration.h"

#include "dashboard/uMenu.h"
#include "forms/FormRegistry.h"

void registerDashboard(forms::FormRegistry& registry)
{
    // "主界面": opened by the main window at its start and whenever the user returns to the ribbon tab "主界面".
    registry.listForms.add({.id = QStringLiteral("Dashboard"),
                            .provider = QStringLiteral("dashboard"),
                            .make = [](AppContext& context) -> QWidget* { return new TFrmMenu(context); }});
}
