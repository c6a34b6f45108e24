#include "remote/AppContext.h"

#include "platform/widgets/UiServices.h"

ui::UiServices& AppContext::services() const
{
    Q_ASSERT_X(uiServices, "AppContext::services", "the start-up wiring hands the UI services in");
    return *uiServices;
}
