/*
 * Runs several RPC calls or form posts against a live server at the same moment and collects each
 * outcome, and starts a server as a separate process. raceCalls gives each call its own thread and
 * holds every thread at a shared gate until all have arrived, then releases them together; each
 * result lands at its call's index. answerText reduces one RawResult to the text a race test
 * compares. ServerProcess::start launches the program on port 0 and reads the chosen port from the
 * first line it prints, and the destructor stops a running process with SIGTERM.
 */
#include "tests/support/RaceClients.h"

#include "server/Store.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

// Each call builds its own httplib client, so each call uses a connection of its own; the
// 60-second read timeout leaves room for answers slowed by the other calls.
RawResult post(const RaceCall& call)
{
    const QUrl url(call.baseUrl);
    httplib::Client client(url.host().toStdString(), url.port());
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(60, 0);
    RawResult r;
    // A page post sends an empty form body and keeps only the status; an RPC call posts the
    // encoded request to the module path with the Content-Encoding header.
    const QByteArray body = call.pagePath.isEmpty() ? rpc::encodeRequestBody(call.request) : QByteArray();
    httplib::Result res = call.pagePath.isEmpty()
                              ? client.Post(call.module.toStdString(), {{"Content-Encoding", rpc::kContentEncoding}},
                                            body.constData(), size_t(body.size()), rpc::kContentType)
                              : client.Post(call.pagePath.toStdString(), std::string(),
                                            "application/x-www-form-urlencoded");
    // With no HTTP answer, only transportError is set and httpStatus stays 0, which answerText
    // reports as a transport failure.
    if (!res) {
        r.transportError = QString::fromStdString(httplib::to_string(res.error()));
        return r;
    }
    r.httpStatus = res->status;
    if (!call.pagePath.isEmpty())
        return r;
    const QByteArray bytes = QByteArray::fromStdString(res->body);
    // The body is inflated only when its bytes look like a zlib stream, so a body that httplib
    // already inflated still decodes.
    auto decoded = rpc::decodeReplyBody(bytes, rpc::isZlibStream(bytes));
    if (!decoded)
        r.transportError = u"undecodable reply: "_s + decoded.error;
    else
        r.reply = *decoded;
    return r;
}

} // namespace

// With zero calls the main thread's wait succeeds at once and an empty vector is returned.
std::vector<RawResult> raceCalls(const std::vector<RaceCall>& calls)
{
    std::vector<RawResult> results(calls.size());
    std::mutex mutex;
    std::condition_variable go;
    size_t ready = 0;
    bool released = false;
    std::vector<std::thread> threads;
    threads.reserve(calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        threads.emplace_back([&, i] {
            {
                std::unique_lock lock(mutex);
                ++ready;
                go.notify_all();
                // notify_all also wakes the threads already waiting here; they recheck `released`
                // and go back to waiting until the main thread sets it.
                go.wait(lock, [&] { return released; });
            }
            // The post runs outside the lock so all calls proceed at once; each thread writes only
            // its own slot, and join makes those writes visible before return.
            results[i] = post(calls[i]);
        });
    }
    {
        std::unique_lock lock(mutex);
        // With 12 calls the main thread passes only after the twelfth thread has counted itself,
        // so none can start its post early.
        go.wait(lock, [&] { return ready == calls.size(); });
        released = true;
    }
    go.notify_all();
    for (std::thread& t : threads)
        t.join();
    return results;
}

rpc::Request getDataRequest(const QString& business, const QStringList& lines, const QString& sessionKey,
                            const QString& requestId)
{
    // Lines are joined with CR LF and end with one more, e.g. {"A=1","B=2"} gives
    // "A=1\r\nB=2\r\nthe", an empty list gives just "\r\n".
    return rpc::Request{rpc::Value(requestId.isEmpty() ? u"race-"_s + server::newGuid() : requestId), u"GetData"_s,
                        rpc::Record{{u"BusinessName"_s, business},
                                    {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                    {u"SessionKey"_s, sessionKey}}};
}

rpc::Request updateDataRequest(const QList<RaceChangeLog>& logs, const QString& sessionKey)
{
    rpc::Record params;
    // Each log's fields carry its index as a suffix: two logs give TableName0, KeyField0, Delta0,
    // TableName1, KeyField1, Delta1 and UpdateCount 2.
    for (qsizetype i = 0; i < logs.size(); ++i) {
        const QString n = QString::number(i);
        params.set(u"TableName"_s + n, logs[i].table);
        params.set(u"KeyField"_s + n, logs[i].keyField);
        params.set(u"Delta"_s + n, rpc::deltaToValue(logs[i].delta));
    }
    params.set(u"UpdateCount"_s, qint64(logs.size()));
    params.set(u"SessionKey"_s, sessionKey);
    return rpc::Request{rpc::Value(u"race-"_s + server::newGuid()), u"UpdateData"_s, params};
}

QString answerText(const RawResult& r)
{
    // The checks run in order: a page answer (no reply, no error, a status), a transport failure,
    // an RPC error, Result false, an empty first table (empty text), then the first row. cell
    // gives "<missing>" when MsgID is absent, so only Msg is returned.
    if (!r.reply && r.transportError.isEmpty() && r.httpStatus != 0)
        return u"HTTP "_s + QString::number(r.httpStatus);  // a page's answer
    if (!r.reply)
        return u"transport: "_s + r.transportError;
    if (r.reply->isError())
        return u"error: "_s + r.reply->error->text;
    const rpc::Record& rec = r.reply->result.record();
    if (!rec.boolean(u"Result"))
        return u"Result false: "_s + rec.text(u"Message");
    const rpc::Table t = ServerFixture::dataset(rec, 0);
    if (t.rows.isEmpty())
        return {};
    const QString msg = cell(t, 0, u"Msg");
    const QString id = cell(t, 0, u"MsgID");
    return id == u"<missing>" ? msg : id + u'|' + msg;
}

ServerProcess::~ServerProcess()
{
    // Only a running process gets SIGTERM; the destructor then waits up to the scaled 10 seconds
    // and sends nothing more.
    if (m_proc.state() == QProcess::Running) {
        ::kill(pid_t(m_proc.processId()), SIGTERM);
        m_proc.waitForFinished(scaledMs(10000));
    }
}

std::string ServerProcess::state() const
{
    // A process that is still starting counts as running too.
    if (m_proc.state() != QProcess::NotRunning)
        return "the server runs";
    if (m_proc.exitStatus() == QProcess::CrashExit)
        return "the server crashed";
    return "the server exited with " + std::to_string(m_proc.exitCode());
}

int listeningPort(QProcess& proc, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Polls in slices of at most 200 ms until a whole line arrives. It returns 0 once the scaled
    // timeout is spent or the process is no longer running.
    while (!proc.canReadLine()) {
        const int left = scaledMs(timeoutMs) - int(t.elapsed());
        if (left <= 0 || proc.state() != QProcess::Running)
            return 0;
        proc.waitForReadyRead(std::min(left, 200));
    }
    bool ok = false;
    // A first line that is not a number gives 0, as a missing one does.
    const int port = QString::fromLatin1(proc.readLine()).trimmed().toInt(&ok);
    return ok ? port : 0;
}

bool ServerProcess::start(const QString& program, const QString& location, const QString& filesDir, bool demo)
{
    // The program takes a free port itself: one picked here and handed over could be taken by a server of another
    // test in between, whose answers this one would then get.
    m_proc.setProgram(program);
    QStringList args{u"--db"_s, location, u"--port"_s, u"0"_s, u"--files"_s, filesDir, u"--quiet"_s};
    if (demo)
        args << u"--demo"_s;
    m_proc.setArguments(args);
    // Standard error goes to the test's own output, while standard output stays readable for the
    // port line.
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start();
    if (!m_proc.waitForStarted(scaledMs(10000)))
        return false;
    // The demo seed hashes passwords at full strength before the port is taken.
    const int port = listeningPort(m_proc, 60000);
    if (port <= 0)
        return false;
    // The base URL always names the loopback address.
    m_base = u"http://127.0.0.1:"_s + QString::number(port);
    return true;
}

} // namespace testsupport
