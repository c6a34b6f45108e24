#pragma once
// The single instances that live for the whole run. The start-up routine fills it in order; forms and modules
// are handed the context (or the parts they need) instead of reaching for globals. `appContext()` is the one
// accessor for code that has no context to be handed (free helper routines).

namespace ui {
class UiServices;
}
class TdmApplicationData;
class TdmApplicationDatabase;
class TdmRemoteAccess;
class IChatFacade;

struct AppContext {
    ui::UiServices* uiServices = nullptr;
    TdmApplicationData* applicationData = nullptr;
    TdmApplicationDatabase* applicationDatabase = nullptr;
    TdmRemoteAccess* remoteAccess = nullptr;
    IChatFacade* chat = nullptr;  // made after login; null until then and in tests without chat

    // The UI services handed in, or the program's when none were.
    ui::UiServices& services() const;
};

// The program's context; null before the start-up routine made it (tests may install their own).
AppContext* appContext();
void setAppContext(AppContext* context);
