#pragma once
// The platform server: HTTP(S) on a configurable address, JSON-RPC calls on "/$System" and "/$Business", the
// update folder under "/update/", handlers run on a thread pool, each thread with its own database connection.
//
//     server::PlatformServer s(options);      // registers the built-in areas
//     s.registry().addTable(…);              // optional: more areas (tests) before start()
//     if (!s.start(&error)) …;                // schema, demo seed, listen
//     s.stop();

#include "platform/core/RpcCodec.h"
#include "server/AddressLimit.h"
#include "server/Faults.h"
#include "server/Registry.h"
#include "server/Replay.h"
#include "server/ServerOptions.h"
#include "server/Session.h"
#include "server/Store.h"

#include <QString>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace server {

class PlatformServer {
public:
    explicit PlatformServer(ServerOptions options);
    ~PlatformServer();
    PlatformServer(const PlatformServer&) = delete;
    PlatformServer& operator=(const PlatformServer&) = delete;

    Registry& registry() { return m_registry; }
    const ServerOptions& options() const { return m_options; }
    Store& store() { return *m_store; }
    SessionManager& sessions() { return m_sessions; }
    LoginThrottle& loginThrottle() { return m_throttle; }
    AddressLimit& addressLimit() { return m_addressLimit; }
    ReplayStore& replay() { return m_replay; }
    FaultInjector& faults() { return m_faults; }
    QString filesDir() const { return m_filesDir; }

    // Prepares the schema, seeds the demo data when asked, and starts listening; false with a reason on failure.
    bool start(QString* error = nullptr);
    // Stops listening, waits for the running handlers and closes the database connections.
    void stop();
    bool isRunning() const;
    int port() const { return m_port; }
    bool isTls() const { return m_tls; }

    // Runs the demo seeds now (start() does it with options().demo).
    void seedDemo();

    // Handles one decoded call as the HTTP layer does (after the body is read): the session check, the replay
    // record and the function, which is told the caller's address. Public so that tests can drive the dispatcher
    // without HTTP.
    rpc::Reply handle(const QString& module, const rpc::Request& request, const QString& clientAddress = {});

private:
    void setupRoutes();
    rpc::Reply dispatch(const QString& module, const rpc::Request& request, const QString& clientAddress);
    rpc::Value runFunction(const FunctionEntry& f, const std::optional<Session>& session, const rpc::Record& args,
                           const QString& clientAddress, const CallPreview* preview = nullptr,
                           const RightsRead* rights = nullptr, ReplayStore::Call* call = nullptr);

    ServerOptions m_options;
    Registry m_registry;
    std::unique_ptr<Store> m_store; // before the state that lives in it
    SessionManager m_sessions;
    LoginThrottle m_throttle;
    AddressLimit m_addressLimit;
    ReplayStore m_replay;
    FaultInjector m_faults;
    QString m_filesDir;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;
};

// Registers the remote functions and every business area (Areas.cpp).
void registerBuiltins(Registry& registry);

} // namespace server
