#pragma once
// A client session ready for form tests: the application context with fake UI services, the session modules,
// the no-chat facade and an empty form registry, logged in either through the scripted transport or against
// the real platform server on a loopback port.
//
//     testsupport::ScriptedClient client;            // scripted server
//     client.net->on(u"GetUserInfo"_s, 1, ScriptedTransport::withTables({…}));
//     ASSERT_TRUE(client.login());
//     TFrmSomething form(client.context); …
//
//     testsupport::LoggedInClient client;            // real server with the demo data
//     ASSERT_TRUE(client.start());                   // logs in as the demo administrator
//     … EXPECT_EQ(client.srv.count(u"HintList"_s), 1);

#include "forms/FormRegistry.h"
#include "remote/AppContext.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>

#include <memory>

class TdmApplicationData;
class TdmApplicationDatabase;
class TdmRemoteAccess;
class NoChatFacade;

namespace testsupport {

// What both kinds of client share: the context and the modules it points at.
class ClientBase {
public:
    ClientBase(const ClientBase&) = delete;
    ClientBase& operator=(const ClientBase&) = delete;
    virtual ~ClientBase();

    FakeUiServices ui;
    forms::FormRegistry registry;
    AppContext context;
    std::unique_ptr<TdmRemoteAccess> remote;

    TdmApplicationDatabase& database() { return *m_database; }

protected:
    ClientBase();
    // Makes the session modules over the transport and probe; the context then points at all of them.
    void makeModules(std::unique_ptr<remote::IRpcTransport> transport, std::unique_ptr<remote::IConnectivityProbe> probe,
                     const remote::RemoteSettings& settings);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TdmApplicationData> m_data;
    std::unique_ptr<TdmApplicationDatabase> m_database;
    std::unique_ptr<NoChatFacade> m_chat;
};

// A client on the scripted transport.
class ScriptedClient : public ClientBase {
public:
    ScriptedClient();
    // Logs in through the scripted server (accepted unless `net->onLogin` says otherwise) and forgets what that
    // sent and showed. The company short name and ids are those of ScriptedTransport.
    bool login(const QString& corp = QStringLiteral("8800000001"), const QString& user = QStringLiteral("keepr"),
               const QString& password = QStringLiteral("secret-1"));

    ScriptedTransport* net = nullptr;
    ScriptedProbe* probe = nullptr;
};

// A client against the real server (demo data unless the test changes `srv.options()` before start()).
class LoggedInClient : public ClientBase {
public:
    LoggedInClient();
    // Starts the server and logs in; false (with the reason in ui.lastText()) when either failed.
    bool start(const QString& corp = demo::kCorp, const QString& user = demo::kAdmin,
               const QString& password = demo::kAdminPassword);

    ServerFixture srv;
};

}  // namespace testsupport
