#pragma once
// The single instances that live for the whole run. The start-up routine fills it in order; forms and modules
// are handed the context (or the parts they need) by reference instead of reaching for globals.

namespace ui {
class UiServices;
}
class TdmApplicationData;
class TdmApplicationDatabase;
class TdmRemoteAccess;
class IChatFacade;
namespace forms {
struct FormRegistry;
}

struct AppContext {
    ui::UiServices* uiServices = nullptr;
    TdmApplicationData* applicationData = nullptr;
    TdmApplicationDatabase* applicationDatabase = nullptr;
    TdmRemoteAccess* remoteAccess = nullptr;
    IChatFacade* chat = nullptr;  // made after login; null until then and in tests without chat
    forms::FormRegistry* forms = nullptr;  // filled by the subsystems' registration functions before the main window

    // The UI services handed in (never null once the start-up wiring or a test made the context).
    ui::UiServices& services() const;
};
