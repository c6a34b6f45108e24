#include "remote/AppContext.h"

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
