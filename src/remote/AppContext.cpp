/*
 * Gives out the start-up parts as references. Each accessor goes through wired, which throws
 * std::logic_error naming the part when it was never handed in. The chat falls back to an idle
 * facade that the context owns.
 */
#include "remote/AppContext.h"

#include "remote/IChatFacade.h"

#include <stdexcept>
#include <utility>

namespace {

template <typename Part>
Part& wired(Part* part, const char* name)
{
    // For example, reading remote() before setRemote throws "the application context was used
    // before its remote access was handed in".
    if (!part)
        throw std::logic_error(std::string("the application context was used before its ") + name
                               + " was handed in");
    return *part;
}

}  // namespace

AppContext::AppContext()
    : m_idleChat(std::make_unique<IdleChatFacade>())
{
}

AppContext::~AppContext() = default;

ui::UiServices& AppContext::services() const { return wired(m_services, "UI services"); }
TdmApplicationData& AppContext::applicationData() const { return wired(m_data, "application data"); }
TdmApplicationDatabase& AppContext::database() const { return wired(m_database, "application database"); }
TdmRemoteAccess& AppContext::remote() const { return wired(m_remote, "remote access"); }
forms::FormRegistry& AppContext::forms() const { return wired(m_forms, "form registry"); }

IChatFacade& AppContext::chat() const
{
    // m_idleChat is made in the constructor, so this reference always refers to an object.
    return m_chat ? *m_chat : *m_idleChat;
}

IChatFacade* AppContext::takeChat()
{
    // Returns the login's pointer and clears it in one step, so chat() serves the idle facade from
    // then on.
    return std::exchange(m_chat, nullptr);
}
