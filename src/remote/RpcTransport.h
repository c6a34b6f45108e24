#pragma once
// Carries one remote call to the platform's application server and brings back its answer. The answer is
// either a reply value (a record, or an error value holding the server's text) or a failure of the transport
// itself; the two are kept apart because the caller reacts differently (an error text is the server's verdict,
// a transport failure may mean the network is gone).

#include "platform/core/RpcValue.h"
#include "remote/RemoteSettings.h"

#include <QString>

#include <memory>
#include <vector>

namespace remote {

// Module paths on the server.
inline const QString kSystemModule = QStringLiteral("/$System");
inline const QString kBusinessModule = QStringLiteral("/$Business");

struct RpcCall {
    QString modulePath;  // kSystemModule or kBusinessModule
    QString method;      // "Login", "GetData", …
    rpc::Record params;  // in the order they are sent
    QString requestId;   // made once per logical call; the same on every attempt, so a repeated write is applied once
};

struct RpcOutcome {
    enum class Kind {
        Reply,             // the server answered: `reply` is a record or an error value
        TransportFailure,  // no answer: refused, reset, unreachable, timed out, or not allowed to be sent
        ProtocolFailure,   // something answered, but not with a reply of this protocol
    };
    Kind kind = Kind::TransportFailure;
    rpc::Value reply;
    QString detail;  // what went wrong, for the log; never shown to the user

    bool isReply() const { return kind == Kind::Reply; }
    bool isTransportFailure() const { return kind == Kind::TransportFailure; }
    static RpcOutcome answered(rpc::Value v) { return RpcOutcome{Kind::Reply, std::move(v), {}}; }
    static RpcOutcome transportFailure(QString why) { return RpcOutcome{Kind::TransportFailure, {}, std::move(why)}; }
    static RpcOutcome protocolFailure(QString why) { return RpcOutcome{Kind::ProtocolFailure, {}, std::move(why)}; }
};

class IRpcTransport {
public:
    virtual ~IRpcTransport() = default;
    // Sends the call and waits for its answer; the wait keeps the calling thread's events flowing.
    virtual RpcOutcome execute(const RpcCall& call) = 0;
};

// Makes a new request id (a GUID text).
QString newRequestId();

// The transport over HTTP: POST of the deflated JSON-RPC body to the module path. A call whose connection broke
// before an answer came is posted again, at most `maxReposts` times, with the same body and request id. A call
// that has no answer after `timeoutMs` is abandoned and counts as a transport failure, so a silent dead peer
// cannot hang the program. Plain http is refused unless the server is on this machine; https verifies the
// server's certificate. Calls share one kept-alive connection, which sends without Nagle's delay. One object
// serves one thread (the thread that first uses it).
class HttpRpcTransport final : public IRpcTransport {
public:
    static constexpr int kDefaultTimeoutMs = 120'000;
    static constexpr int kDefaultMaxReposts = 2;

    explicit HttpRpcTransport(RemoteSettings settings);
    ~HttpRpcTransport() override;

    RpcOutcome execute(const RpcCall& call) override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    void setMaxReposts(int n) { m_maxReposts = n; }
    const RemoteSettings& settings() const { return m_settings; }
    // Number of HTTP posts made so far (re-posts included).
    int postCount() const { return m_posts; }
    // The operating system's handle of the kept-alive connection to the server, or -1 while there is none; tests
    // read the connection's options through it.
    qintptr connectionDescriptor() const;
    // Ends every call in flight at once as a transport failure, and refuses further ones (the owner is stopping).
    // From the transport's own thread (a worker stopping at the end of the program).
    void abortInFlight();

private:
    enum class PostResult { Answered, Lost, TimedOut, Refused };
    PostResult postOnce(const RpcCall& call, const QByteArray& body, RpcOutcome& outcome);

    RemoteSettings m_settings;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_maxReposts = kDefaultMaxReposts;
    int m_posts = 0;
    bool m_aborted = false;
    class Channel;
    std::unique_ptr<Channel> m_channel;
    // Calls made while another one waits (a timer or a window event inside its wait) each go on a connection
    // of their own, so the waiting call keeps its socket; listed here so a stop reaches them too.
    std::vector<Channel*> m_nested;
};

}  // namespace remote
