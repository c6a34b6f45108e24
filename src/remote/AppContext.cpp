#include "remote/AppContext.h"

#include "platform/widgets/UiServices.h"

namespace {
AppContext* g_context = nullptr;
}

AppContext* appContext()
{
    return g_context;
}

void setAppContext(AppContext* context)
{
    g_context = context;
}

ui::UiServices& AppContext::services() const
{
    return uiServices ? *uiServices : ui::services();
}
