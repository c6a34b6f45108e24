#include "server/PlatformServer.h"

#include "server/Autocomplete.h"
#include "server/areas/PaymentArea.h"
#include "platform/core/RpcWire.h"
#include "platform/core/Vocabulary.h"
#include "server/GatedHttpServer.h"
#include "server/TlsHttpServer.h"
#include "server/HttpGuards.h"
#include "server/ParamText.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace server {

namespace {

const rpc::Limits kLimits{};
const QString kFailureText = QStringLiteral("服务器处理失败，请稍后再试。");
// How often a call runs when PostgreSQL keeps choosing it to give way; after that it answers the failure.
constexpr int kAttemptsAfterGivingWay = 5;

void writeDefaultFile(const QString& path, const QByteArray& content)
{
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// The error answer of a body that is no call: -32700 when it is not JSON at all, -32600 when it is JSON but not
// one JSON-RPC 2.0 request (a batch among them: each call is sent on its own).
rpc::Reply refusedBody(const QByteArray& body, const QString& why)
{
    const QByteArray plain = rpc::isZlibStream(body) ? QByteArray() : body.trimmed();
    if (plain.startsWith('['))
        return rpc::Reply::failure(rpc::Value(), QStringLiteral("invalid request: batches are not accepted; send each "
                                                                "call as a request of its own"),
                                   -32600);
    const bool structural = why.startsWith(u"request ") || why.startsWith(u"not a JSON-RPC") || why == u"body too large";
    if (structural)
        return rpc::Reply::failure(rpc::Value(), QStringLiteral("invalid request: ") + why, -32600);
    return rpc::Reply::failure(rpc::Value(), QStringLiteral("parse error: ") + why, -32700);
}

bool isReplayable(const rpc::Value& id)
{
    return (id.isText() && !id.text().isEmpty()) || id.isInteger();
}

// A kept-alive connection holds an HTTP worker while it waits for its next request (up to the keep-alive time):
// there may be enough of them for a few hundred clients at once. A worker runs the calls of its connection itself
// (handing them to other threads costs two wake-ups per call, which a loaded machine makes slow) and so keeps a
// database connection of its own once it ran one.
constexpr size_t kConnectionWorkers = 512;
// Requests one connection may carry before the server closes it; a client that polls keeps its connection.
constexpr size_t kRequestsPerConnection = 100'000;

// The JSON text of the answer this thread's call produced, when handle() encoded it already for the replay
// record; the route sends it rather than encoding the same answer a second time. The route empties it before
// each call, so it never holds another call's answer.
struct EncodedResult {
    const rpc::Record* of = nullptr; // the result record it was made from (shared with the reply that is sent)
    QByteArray json;
};
thread_local EncodedResult t_encoded;

// The buffer a worker writes its answers' JSON text into, kept from one answer to the next while it stays small: the
// text of a page of a list is written without allocating and growing a buffer for it each time. There may be
// hundreds of workers: the room of a larger answer is given back.
thread_local QByteArray t_answerJson;
constexpr qsizetype kKeptAnswerBytes = 256 * 1024;

// An answer's JSON up to this size is sent uncompressed to a client that accepts it so: with the answer's header it
// still fits one packet of a usual link, so compressing it saves the client nothing.
constexpr qsizetype kPlainReplyBytes = 1200;

// Whether the request this thread is reading came compressed and is left for the route to inflate
// (http::takeOverInflating, set for every request before it is routed).
thread_local bool t_inflateHere = false;

// Whether the call this thread is handling is a notification (a request without an id), so that whatever escapes
// it is still answered with nothing.
thread_local bool t_notification = false;

// The HTTP workers: made as connections need them, up to `max`, and kept for the next connections.
class ConnectionWorkers final : public httplib::TaskQueue {
public:
    explicit ConnectionWorkers(size_t max) : m_max(max) {}

    void enqueue(std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(fn));
        if (m_jobs.size() > m_idle && m_threads.size() < m_max)
            m_threads.emplace_back([this] { work(); });
        m_wake.notify_one();
    }

    void shutdown() override
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            threads.swap(m_threads);
        }
        m_wake.notify_all();
        for (std::thread& t : threads)
            t.join();
    }

private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            ++m_idle;
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            --m_idle;
            // Connections already accepted are served before the workers end.
            if (m_jobs.empty())
                return;
            std::function<void()> fn = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    const size_t m_max;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    size_t m_idle = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace

PlatformServer::PlatformServer(ServerOptions options)
    : m_options(std::move(options))
    , m_store(std::make_unique<Store>(m_options.dbPath))
    , m_sessions(*m_store, m_options.sessionIdleSeconds)
    , m_throttle(*m_store, m_options.loginFailuresBeforeLock, m_options.loginLockSeconds)
    , m_addressLimit(*m_store)
    , m_replay(*m_store)
{
    m_filesDir = m_options.filesDir;
    // A SQLite file keeps its files beside it; the processes of a PostgreSQL database share the folder they are
    // given (the working folder's "files" by default).
    if (m_filesDir.isEmpty())
        m_filesDir = (m_store->dialect() == Dialect::SQLite ? QFileInfo(m_options.dbPath).absolutePath()
                                                             : QDir::currentPath())
                     + QStringLiteral("/files");
    m_filesDir = QDir(m_filesDir).absolutePath();
    // The areas (their handlers and demo seeds) read the folder from the options they are handed.
    m_options.filesDir = m_filesDir;
    registerBuiltins(m_registry);
}

PlatformServer::~PlatformServer()
{
    stop();
}

bool PlatformServer::start(QString* error)
{
    auto fail = [error](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (m_http)
        return fail(QStringLiteral("already running"));
    if (const QString why = Store::locationError(m_options.dbPath); !why.isEmpty())
        return fail(why);

    QDir().mkpath(m_filesDir + QStringLiteral("/uploads"));
    // The update folder answers the client's manifest and service status requests; by default: no update offered,
    // the service runs.
    writeDefaultFile(m_filesDir + QStringLiteral("/update/") + m_options.editionCode + QStringLiteral("/Update.inf"),
                     "[Base]\r\nVersion=0\r\n[Message]\r\nCount=0\r\n[Url]\r\nCount=0\r\n");
    writeDefaultFile(m_filesDir + QStringLiteral("/update/status/Service.inf"),
                     "[Status]\r\nService=1\r\nMessageCount=0\r\n");

    QString schemaError;
    if (!m_store->prepareSchema(m_registry, &schemaError))
        return fail(QStringLiteral("database: ") + schemaError);
    try {
        m_sessions.prepareStamp();
    } catch (const std::exception& e) {
        return fail(QStringLiteral("database: ") + QString::fromStdString(e.what()));
    }
    if (m_options.demo && !m_options.demoSeeded)
        seedDemo();

    m_tls = !m_options.certFile.isEmpty() && !m_options.keyFile.isEmpty();
    // Passwords and session keys cross this connection: in clear only where they never leave the machine.
    const QString& h = m_options.host;
    const bool loopback = h == u"localhost" || h == u"::1" || h.startsWith(u"127.");
    if (!m_tls && !loopback)
        return fail(QStringLiteral("plain HTTP is only served on a loopback address; give --cert and --key to listen on ")
                    + m_options.host);
    if (m_tls) {
        auto ssl = std::make_unique<http::TlsHttpServer>(m_options.certFile.toLocal8Bit().constData(),
                                                         m_options.keyFile.toLocal8Bit().constData(),
                                                         std::chrono::milliseconds(m_options.tlsHandshakeMilliseconds));
        if (!ssl->is_valid())
            return fail(QStringLiteral("cannot load the certificate or key"));
        m_http = std::move(ssl);
    } else {
    }
    const int threads = qMax(2, m_options.threads > 0 ? m_options.threads : http::GatedHttpServer::cpusOfProcess());
    if (m_tls) {
        const size_t workers = qMax(kConnectionWorkers, size_t(threads));
        m_http->new_task_queue = [workers] { return new ConnectionWorkers(workers); };
    } else {
        // Plain HTTP waits for a request's whole header without a worker: slow clients cannot hold them.
        http::GatedHttpServer::Timing timing;
        timing.keepAliveSeconds = m_options.keepAliveSeconds;
        auto gated = std::make_unique<http::GatedHttpServer>(threads, timing, m_options.mostThreads);
        gated->setRequestSetup([](httplib::Request& req) { t_inflateHere = http::takeOverInflating(req); });
        m_http = std::move(gated);
    }
    // An answer's header and body leave in two writes: with Nagle's rule the body would wait for the client's
    // delayed acknowledgement of the header, some 40 ms on every answer after the first on a kept-alive connection.
    // Accepted connections take the option from the listening socket.
    m_http->set_tcp_nodelay(true);
    m_http->set_keep_alive_max_count(kRequestsPerConnection);
    auto listening = std::make_shared<int>(-1);
    m_http->set_socket_options([listening](socket_t s) {
        // SO_REUSEADDR lets a restarted server take its port while the old connections linger. The HTTP layer's
        // default, SO_REUSEPORT, would also let a second server of the same user listen on the same port, and the
        // system would then hand each connection to either: a client served at random by another database.
        const int yes = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        *listening = int(s);
    });
    m_http->set_payload_max_length(size_t(kLimits.maxBodyBytes));
    http::installGuards(*m_http);
    m_http->set_keep_alive_timeout(m_options.keepAliveSeconds);
    m_http->set_write_timeout(30, 0);
    setupRoutes();

    const std::string host = m_options.host.toStdString();
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(host);
        if (m_port <= 0) {
            m_http.reset();
            return fail(QStringLiteral("cannot listen on ") + m_options.host);
        }
    } else {
        if (!m_http->bind_to_port(host, m_options.port)) {
            m_http.reset();
            return fail(QStringLiteral("cannot listen on %1:%2").arg(m_options.host).arg(m_options.port));
        }
        m_port = m_options.port;
    }
    // The HTTP layer listens with a backlog of 5: clients connecting together beyond that were reset or waited a
    // second for the retry of their connection. Listening again on the bound socket takes the system's limit.
    if (*listening >= 0)
        ::listen(*listening, SOMAXCONN);
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // Wait until the accept loop runs, so that stop() right after start() cannot slip in before it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    if (!m_options.quiet)
        qInfo().noquote() << QStringLiteral("qfl-server listening on %1://%2:%3")
                                 .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"), m_options.host)
                                 .arg(m_port);
    return true;
}

void PlatformServer::stop()
{
    if (m_http) {
        // The calls under way get a moment to finish; then their statements are interrupted (a long query would
        // hold the stop for as long as it runs) and they roll back. Again and again, since a call may start its
        // next statement after one was stopped.
        std::mutex mutex;
        std::condition_variable joined;
        bool done = false;
        std::thread interrupter([&] {
            std::unique_lock lock(mutex);
            if (joined.wait_for(lock, std::chrono::seconds(1), [&] { return done; }))
                return;
            while (!joined.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
                m_store->interrupt();
        });
        m_http->stop();
        if (m_thread.joinable())
            m_thread.join();
        // The gate's workers end their requests in hand here.
        if (auto* gated = dynamic_cast<http::GatedHttpServer*>(m_http.get()))
            gated->closeGate();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        joined.notify_all();
        interrupter.join();
        m_http.reset();
    }
    if (m_store)
        m_store->closeAll();
}

bool PlatformServer::isRunning() const
{
    return m_http && m_http->is_running();
}

void PlatformServer::seedDemo()
{
    QSqlDatabase db = m_store->db();
    // Before the server listens: nothing else writes yet.
    const SeedScope seeding;
    Transaction tx(db);
    for (const SeedFunction& seed : m_registry.demoSeeds())
        seed(db, m_options);
    tx.commit();
}

void PlatformServer::setupRoutes()
{
    auto rpcRoute = [this](const QString& module) {
        return [this, module](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
            const bool inflateHere = std::exchange(t_inflateHere, false);
            t_notification = false;
            std::string body;
            if (const http::BodyRead read =
                    http::readBody(reader, http::kRpcBodyBytes, &body, qsizetype(req.get_header_value<uint64_t>("Content-Length")));
                read != http::BodyRead::Ok) {
                http::refuseBody(res, read);
                return;
            }
            if (inflateHere) {
                std::string inflated;
                const http::Inflated got = http::inflateBody(body, http::kRpcBodyBytes, &inflated);
                if (got == http::Inflated::TooLarge) {
                    http::refuseBody(res, http::BodyRead::TooLarge);
                    return;
                }
                // A broken stream: what came before the break is read as the body, answered with 400.
                if (got == http::Inflated::Broken)
                    res.status = 400;
                body = std::move(inflated);
            }
            // Answers are compressed for a client that says it reads them so (ours does); curl and the like
            // get plain JSON. A small answer goes as it is when the client takes that too (every client does
            // unless it declines "identity"): it leaves in one packet either way, and compressing it cost the
            // server more than anything else it does for a small call.
            const bool deflate = http::acceptsDeflate(req);
            const bool plainWhenSmall = !deflate || http::acceptsIdentity(req);
            t_encoded = {};
            auto answer = [&res, deflate, plainWhenSmall](const rpc::Reply& reply) {
                const bool encoded =
                    !reply.isError() && reply.result.isRecord() && t_encoded.of == &reply.result.record();
                const QByteArray recorded = encoded ? std::move(t_encoded.json) : QByteArray();
                t_encoded = {};
                if (!encoded)
                    rpc::encodeReplyJson(reply, t_answerJson);
                const QByteArray& json = encoded ? recorded : t_answerJson;
                const bool compress = deflate && !(plainWhenSmall && json.size() <= kPlainReplyBytes);
                const QByteArray deflated = compress ? rpc::deflateBody(json) : QByteArray();
                if (compress)
                    res.set_header("Content-Encoding", rpc::kContentEncoding);
                const QByteArray& out = compress ? deflated : json;
                res.set_content(out.constData(), size_t(out.size()), rpc::kReplyContentType);
                if (t_answerJson.capacity() > kKeptAnswerBytes)
                    t_answerJson = QByteArray();
            };
            // The body is read where it lies; everything decoded from it is copied out of it.
            const QByteArray bytes = QByteArray::fromRawData(body.data(), qsizetype(body.size()));
            auto decoded = rpc::decodeRequestBody(bytes, rpc::isZlibStream(bytes), kLimits);
            if (!decoded) {
                answer(refusedBody(bytes, decoded.error));
                return;
            }
            rpc::Request request = std::move(*decoded);
            // The call holds what it needs of the body: a file uploaded does not stay in memory twice while its
            // call runs (and waits its turn for a picture's check or the database).
            std::string().swap(body);
            t_notification = request.notification;
            const FaultInjector::Decision fault =
                m_faults.enabled() ? m_faults.onCall(ReceivedCall{module, request.method, request.id, request.params})
                                   : FaultInjector::Decision{};
            if (fault.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
            // Headers promise a body that never comes: the client sees the connection break.
            auto breakConnection = [&res] {
                res.set_header("Connection", "close");
                res.set_content_provider(size_t(16), rpc::kReplyContentType,
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
            };
            if (fault.drop) {
                breakConnection();
                return;
            }
            const rpc::Reply reply = fault.failText
                                         ? rpc::Reply::failure(request.id, *fault.failText)
                                         : handle(module, request, QString::fromStdString(req.remote_addr));
            if (fault.dropAnswer) {
                breakConnection();
                return;
            }
            if (!m_options.quiet)
                qInfo().noquote() << module << request.method
                                  << (reply.isError() ? QStringLiteral("error ") + reply.error->text
                                                      : QString(QStringLiteral("ok")));
            // A notification is answered with nothing at all.
            if (request.notification) {
                res.status = 204;
                return;
            }
            answer(reply);
        };
    };
    m_http->Post(R"(/\$System)", rpcRoute(QStringLiteral("/$System")));
    m_http->Post(R"(/\$Business)", rpcRoute(QStringLiteral("/$Business")));
    autocomplete::mount(*m_http, *m_store);
    // The demo payment pages confirm payments without money: demo servers only.
    if (m_options.demo)
        payment::mountPages(*m_http, *m_store);
    // Static files of the self-update; the mount point refuses paths that leave the folder.
    m_http->set_mount_point("/update", QString(m_filesDir + QStringLiteral("/update")).toStdString());
    // Whatever escaped a call is still answered as a call, so that the client shows a message rather than a
    // broken connection.
    m_http->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        if (req.path != "/$System" && req.path != "/$Business") {
            res.status = 500;
            return;
        }
        // A notification is answered with nothing, whatever became of it.
        if (std::exchange(t_notification, false)) {
            res.status = 204;
            return;
        }
        res.status = 200;
        QByteArray out = rpc::encodeReplyJson(rpc::Reply::failure(rpc::Value(), kFailureText));
        if (http::acceptsDeflate(req)) {
            out = rpc::deflateBody(out);
            res.set_header("Content-Encoding", rpc::kContentEncoding);
        }
        res.set_content(out.constData(), size_t(out.size()), rpc::kReplyContentType);
    });
}

rpc::Value PlatformServer::runFunction(const FunctionEntry& f, const std::optional<Session>& session,
                                       const rpc::Record& args, const QString& clientAddress,
                                       const CallPreview* preview, const RightsRead* rights, ReplayStore::Call* call)
{
    const auto failed = [](const std::exception& e) {
        qWarning().noquote() << QStringLiteral("call failed:") << QString::fromStdString(e.what());
        rpc::Record r;
        r.set(QStringLiteral("Result"), false);
        r.set(QStringLiteral("Message"), kFailureText);
        return rpc::Value(std::move(r));
    };
    for (int attempt = 1;; ++attempt) {
        try {
            FunctionContext ctx{session, m_store->db(), args, *this, clientAddress, preview, rights};
            return f.handler(ctx);
        } catch (const DbError& e) {
            // Two writes that lock the same rows in another order (or a serialisation conflict): PostgreSQL rolls
            // one of them back. That one runs again from its start, its replay claim undone with its work, so the
            // write is still made once and the user never sees the conflict. A table derived from the documents
            // that was dropped under the running server is made again first, and the call runs again as well.
            const QList<const StartRepair*> repairs =
                e.gaveWay() ? QList<const StartRepair*>() : m_store->repairsFor(m_registry, e);
            if ((!e.gaveWay() && repairs.isEmpty()) || attempt == kAttemptsAfterGivingWay)
                return failed(e);
            if (call)
                call->restart();
            QSqlDatabase db = m_store->db();
            if (transactionLevel(db) > 0)
                endOwnTransaction(db, false);
            if (!repairs.isEmpty() && !m_store->repair(repairs))
                return failed(e);
            if (!m_options.quiet)
                qInfo().noquote() << QStringLiteral("call runs again:") << QString::fromStdString(e.what());
        } catch (const std::exception& e) {
            return failed(e);
        }
    }
}

rpc::Reply PlatformServer::handle(const QString& module, const rpc::Request& request, const QString& clientAddress)
{
    try {
        return dispatch(module, request, clientAddress);
    } catch (const std::exception& e) {
        // The database is away (stopped, restarting, unreachable): the session check or the replay look-up
        // failed before any function ran. The client shows the answer; the next call opens the connection again.
        qWarning().noquote() << QStringLiteral("call failed:") << QString::fromStdString(e.what());
        return rpc::Reply::failure(request.id, kFailureText);
    }
}

rpc::Reply PlatformServer::dispatch(const QString& module, const rpc::Request& request, const QString& clientAddress)
{
    const FunctionEntry* f = m_registry.function(module, request.method);
    if (!f)
        return rpc::Reply::failure(request.id, QStringLiteral("unknown function: ") + request.method, -32601);
    // Refused before any of it reaches the database, the session key included.
    if (const QString where = controlCharacterIn(request.params); !where.isEmpty())
        return rpc::Reply::failure(request.id, QStringLiteral("参数中含有不允许的控制字符：") + where, -32602);

    std::optional<Session> session;
    const rpc::Value* key = request.params.find(u"SessionKey");
    // The session check, the right check and what the function reads share one read transaction until it writes.
    std::optional<ReadSpan> reads;
    if (f->access == Access::Session)
        reads.emplace(m_store->db());
    // The rights the call checks are read with its session.
    std::optional<CallPreview> preview;
    RightsRead rights;
    if (f->preview && f->access != Access::PreLogin)
        preview = f->preview(request.params);
    if (f->access == Access::Session || (f->access == Access::Optional && key)) {
        Session s;
        if (preview)
            rights.asked = preview->rights;
        switch (m_sessions.check(key ? key->toText() : QString(), &s, rights.asked, &rights.held)) {
        case SessionManager::Check::Unknown:
            return rpc::Reply::failure(request.id, domain::session::expired);
        case SessionManager::Check::Displaced:
            return rpc::Reply::failure(request.id, domain::session::displaced);
        case SessionManager::Check::PasswordChanged:
            return rpc::Reply::failure(request.id, domain::session::passwordChanged);
        case SessionManager::Check::Disabled:
            return rpc::Reply::failure(request.id, domain::session::disabled);
        case SessionManager::Check::Valid:
            session = s;
            break;
        }
    }

    // Writes are recorded under the user (or, before login, in one shared scope) with the function and the id:
    // a client that reused an id for another call must not get that call's answer.
    if (request.id.isText() && request.id.text().size() > m_replay.limits().maxIdLength)
        return rpc::Reply::failure(request.id, QStringLiteral("invalid request: the id is too long"), -32600);
    // A function that only reads has no record to find and makes none.
    const bool replayable = isReplayable(request.id) && f->effect == Effect::MayWrite;
    const QString scope = session ? session->userGuid : QStringLiteral("-");
    const QString recordKey = module + u'/' + request.method + u'/' + request.id.toText();
    // Most "GetData" calls only read, and a read leaves no record to find: they skip the look-up. One that does
    // write, sent again, meets its first send's claim at its first write and is answered from that record below.
    const bool mayBeRead = module == u"/$Business" && request.method == u"GetData";
    if (replayable && !mayBeRead) {
        if (std::optional<rpc::Reply> stored = m_replay.recorded(scope, recordKey)) {
            stored->id = request.id;
            return *stored;
        }
    }
    std::optional<ReplayStore::Call> call;
    std::optional<ReplayStore::IdlessCall> idless;
    if (replayable)
        call.emplace(m_replay, scope, recordKey);
    else
        idless.emplace();
    rpc::Value result;
    try {
        result = runFunction(*f, session, request.params, clientAddress, preview ? &*preview : nullptr,
                             session ? &rights : nullptr, call ? &*call : nullptr);
    } catch (const ReplayStore::WriteWithoutId&) {
        return rpc::Reply::failure(request.id, QStringLiteral("invalid request: a call that writes needs an id"),
                                   -32600);
    } catch (const ReplayStore::ClaimTaken&) {
        // Another send of this call made the write: its answer is this one's too.
        call->abandon();
        if (std::optional<rpc::Reply> stored = m_replay.recorded(scope, recordKey)) {
            stored->id = request.id;
            return *stored;
        }
        return rpc::Reply::failure(request.id, QStringLiteral("请求正在处理中，请稍后再试。"));
    }
    rpc::Reply reply = result.isError() ? rpc::Reply::failure(request.id, result.errorText())
                                        : rpc::Reply::success(request.id, result);
    // A success that is recorded is encoded once: the record and the answer sent share the text.
    QByteArray encoded;
    if (call && !reply.isError() && reply.result.isRecord() && reply.result.record().boolean(u"Result")) {
        // Written in the worker's kept buffer, which the answer then shares until it is sent.
        rpc::encodeReplyJson(reply, t_answerJson);
        encoded = t_answerJson;
    }
    if (call && !call->finish(reply, encoded)) {
        rpc::Record r;
        r.set(QStringLiteral("Result"), false);
        r.set(QStringLiteral("Message"), kFailureText);
        reply = rpc::Reply::success(request.id, rpc::Value(std::move(r)));
    }
    // A send refused because another send of the same call made the write meanwhile (its checks saw that
    // write) gets that send's answer.
    if (call && (reply.isError() || !reply.result.record().boolean(u"Result"))) {
        if (std::optional<rpc::Reply> stored = m_replay.recorded(scope, recordKey)) {
            stored->id = request.id;
            return *stored;
        }
    }
    if (!encoded.isEmpty())
        t_encoded = {&reply.result.record(), std::move(encoded)};
    return reply;
}

} // namespace server
