#include "remote/AppContext.h"

#include "remote/IChatFacade.h"

#include <stdexcept>
#include <utility>

namespace {

// The chat before the login and in a program or test without a chat client: nothing to log in, no thread to
// pause, no window to open, no reminder sent.
class IdleChatFacade final : public IChatFacade {
public:
    bool ThreadLogin(const QString&, const QString&, const QString&) override { return false; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return false; }
    void ChatThreadRelogin() override {}
    void ChatThreadClose() override {}
    void SuspendThreads() override {}
    void ResumeThreads() override {}
    int Chat(const QString&, const QString&, const QString&, const QString&, int, int, const QString&,
             const QString&) override
    {
        return 0;
    }
    // Nothing is sent before the login: no answer, never a success.
    remote::BusinessReply HWXOutSend(const QString&, const QString&, const QString&, int, const QString&, int) override
    {
        return {};
    }
    QString GetSievID(int) override { return {}; }
    bool OpenUserData(MemTable&, MemTable&, const QString&) override { return false; }
    void ShowFrmMsgList() override {}
};

template <typename Part>
Part& wired(Part* part, const char* name)
{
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
    return m_chat ? *m_chat : *m_idleChat;
}

IChatFacade* AppContext::takeChat()
{
    return std::exchange(m_chat, nullptr);
}
