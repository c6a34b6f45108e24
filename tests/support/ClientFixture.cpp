/*
 * Builds client sessions for form tests. The constructor hands the fake UI services and the form
 * registry to the context. makeModules then makes the application data, the remote access, the
 * database and the no-chat facade in that order, and each is registered with the context before
 * the next is made, because each later module is also built on the context. ScriptedClient runs
 * these modules over scripted transport and probe objects. LoggedInClient starts a demo server and
 * connects to it over HTTP. The destructor releases the modules in reverse order.
 */
#include "tests/support/ClientFixture.h"

#include "frame/NoChatFacade.h"
#include "remote/ProcessState.h"
#include "remote/SecretStore.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uAppData.h"
#include "remote/uApplicationDatabase.h"

namespace testsupport {

ClientBase::ClientBase()
{
    ResetTerminateRequest();
    context.setServices(ui);
    context.setForms(registry);
}

ClientBase::~ClientBase()
{
    // A facade the login made (the chat client's) ends before the session it works on.
    IChatFacade* chat = context.takeChat();
    // The login may have put its own facade into the context. Only that facade is deleted here;
    // the one owned by m_chat is left to the reset below, so nothing is deleted twice.
    if (chat != m_chat.get())
        delete chat;
    m_chat.reset();
    m_database.reset();
    remote.reset();
    m_data.reset();
    ResetTerminateRequest();
}

void ClientBase::makeModules(std::unique_ptr<remote::IRpcTransport> transport,
                             std::unique_ptr<remote::IConnectivityProbe> probe, const remote::RemoteSettings& settings)
{
    m_data = std::make_unique<TdmApplicationData>(context);
    context.setApplicationData(*m_data);
    remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport), std::move(probe), settings);
    context.setRemote(*remote);
    m_database = std::make_unique<TdmApplicationDatabase>(context);
    // Remembered logins go to a file of the test's own and no secret store is asked.
    m_database->useLoginStore(m_dir.filePath(QStringLiteral("logins.ini")), nullptr);
    context.setDatabase(*m_database);
    m_chat = std::make_unique<NoChatFacade>(*remote);
    context.setChat(m_chat.get());
}

ScriptedClient::ScriptedClient()
{
    auto transport = std::make_unique<ScriptedTransport>();
    auto scriptedProbe = std::make_unique<ScriptedProbe>();
    // Raw pointers are taken before ownership moves into makeModules, so tests can still script
    // and inspect the transport and probe.
    net = transport.get();
    probe = scriptedProbe.get();
    makeModules(std::move(transport), std::move(scriptedProbe), remote::RemoteSettings{});
}

bool ScriptedClient::login(const QString& corp, const QString& user, const QString& password)
{
    const bool ok = remote->UserLoginOperate(corp, user, password);
    // Clearing here leaves only the test's own traffic in net->sent and the test's own messages in
    // ui.
    net->sent.clear();
    ui.clear();
    return ok;
}

LoggedInClient::LoggedInClient()
{
    // Demo mode is set in the constructor rather than in start(), so a test can still change
    // srv.options() before starting.
    srv.options().demo = true;
}

bool LoggedInClient::startLoggedOut()
{
    // On failure no module is made, and remote stays null.
    if (!srv.start())
        return false;
    remote::RemoteSettings settings;
    settings.host = srv.host();
    settings.port = quint16(srv.port());
    makeModules(std::make_unique<remote::HttpRpcTransport>(settings),
                std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
    return true;
}

bool LoggedInClient::start(const QString& corp, const QString& user, const QString& password)
{
    if (!startLoggedOut())
        return false;
    // A failed login returns before ui.clear(), so the reason stays readable in ui.
    if (!remote->UserLoginOperate(corp, user, password))
        return false;
    ui.clear();
    return true;
}

}  // namespace testsupport
