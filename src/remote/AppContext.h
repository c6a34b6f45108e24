#pragma once
// The single instances that live for the whole run. The start-up routine makes the context first (the data
// modules are made with it) and hands each instance in as it makes it; forms and modules are handed the context
// (or the parts they need) by reference and read its parts as references: none of them is ever absent once the
// wiring is done. The chat client exists only after the login: until then, and in a program or test without one,
// the chat is an idle facade that does nothing.

#include <memory>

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
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ui::UiServices& services() const;
    TdmApplicationData& applicationData() const;
    TdmApplicationDatabase& database() const;
    bool hasDatabase() const { return m_database != nullptr; }
    TdmRemoteAccess& remote() const;
    // The chat client's facade, or the idle one before the login made it.
    IChatFacade& chat() const;
    // What the subsystems registered (forms, entries, contracts).
    forms::FormRegistry& forms() const;

    // ---- The start-up wiring -------------------------------------------------------------------------------------
    // Reading a part that was never handed in is a wiring fault: it throws std::logic_error naming the part.
    void setServices(ui::UiServices& services) { m_services = &services; }
    void setApplicationData(TdmApplicationData& data) { m_data = &data; }
    void setDatabase(TdmApplicationDatabase& database) { m_database = &database; }
    void setRemote(TdmRemoteAccess& remote) { m_remote = &remote; }
    void setForms(forms::FormRegistry& forms) { m_forms = &forms; }
    // The facade the login made (owned by whoever made it); null puts the idle facade back.
    void setChat(IChatFacade* chat) { m_chat = chat; }
    // True once the login handed a facade in.
    bool chatStarted() const { return m_chat != nullptr; }
    // Hands the login's facade back to its owner for freeing and puts the idle facade back; null when none.
    IChatFacade* takeChat();

private:
    ui::UiServices* m_services = nullptr;
    TdmApplicationData* m_data = nullptr;
    TdmApplicationDatabase* m_database = nullptr;
    TdmRemoteAccess* m_remote = nullptr;
    forms::FormRegistry* m_forms = nullptr;
    IChatFacade* m_chat = nullptr;
    std::unique_ptr<IChatFacade> m_idleChat;
};
