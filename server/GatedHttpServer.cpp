#include "server/GatedHttpServer.h"

#include "server/DeadlineStream.h"

#include <fcntl.h>
#include <sched.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::http {

namespace {

using Clock = std::chrono::steady_clock;
using gate::DeadlineStream;
using gate::kMaxHeaderBytes;

// The least time between two sweeps of the deadlines.
constexpr auto kSweepStep = std::chrono::milliseconds(250);
// How often the watcher looks at the busy workers while every worker is busy; after this many looks without a
// request left waiting it sleeps until every worker is busy again.
constexpr auto kWatchStep = std::chrono::milliseconds(5);
constexpr int kQuietLooks = 40;

} // namespace

int GatedHttpServer::cpusOfProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0)
        return int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&set));
}

namespace {

// Whether a thread of this process is asleep (waiting for something other than a CPU) as the system sees it now.
// A thread whose state cannot be read counts as asleep: workers are then added as if every busy one waited.
bool threadAsleep(int tid)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/self/task/%d/stat", tid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (n <= 0)
        return true;
    // "tid (name) S ...": the name may hold spaces and parentheses, the state follows its last ')'.
    const std::string_view stat(text, size_t(n));
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos || close + 2 >= stat.size())
        return true;
    const char state = stat[close + 2];
    return state != 'R';
}

void closeSocket(socket_t sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// Whether the system holds `bytes` bytes sent on the TCP connection since it was accepted (acknowledged or still
// queued). The C library's tcp_info stops short of the count of acknowledged bytes; the system's goes on with it.
bool sentAtLeast(socket_t sock, std::uint64_t bytes)
{
    struct {
        tcp_info base;
        std::uint64_t pacingRate, maxPacingRate, bytesAcked;
    } info{};
    socklen_t len = sizeof(info);
    int queued = 0;
    if (::getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 || len < sizeof(info)
        || ::ioctl(sock, SIOCOUTQ, &queued) != 0 || queued < 0)
        return false;
    return info.bytesAcked + std::uint64_t(queued) >= bytes;
}

// A connection whose answer went out lingers at the gate before its close: bytes still unread at close() make the
// system reset the connection, and the reset can throw the answer away before the client read it (a body refused
// half-way while the client goes on sending it, over a slow link or from a client that reads only once it has sent
// everything). Its write side is shut, and what the client still sends is read and dropped until it closes its
// side, stays quiet this long, or the whole linger is over: a client that never stops sending holds no worker and
// is cut off at that bound.
constexpr auto kLingerQuiet = std::chrono::seconds(2);
constexpr auto kLingerMost = std::chrono::seconds(10);
// Dropped in one turn of a worker; a socket with more to drop waits for its next turn behind the others.
constexpr size_t kDrainBytes = 256 * 1024;

// Reads and drops what a lingering connection sent; false once the client closed its side (or the connection broke).
bool drain(socket_t sock, std::vector<char>& sink)
{
    for (size_t dropped = 0; dropped < kDrainBytes;) {
        const ssize_t n = ::recv(sock, sink.data(), sink.size(), MSG_DONTWAIT);
        if (n > 0)
            dropped += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

} // namespace

GatedHttpServer::GatedHttpServer(int workers, Timing timing, int mostWorkers, int cpus)
    : m_timing(timing)
    , m_mostWorkers(std::max({1, workers, mostWorkers}))
    , m_runningCalls(kRunningCallsPerCpu * (cpus > 0 ? cpus : cpusOfProcess()))
{
    // The accept loop's own queue only hands sockets to the gate.
    new_task_queue = [] { return new httplib::ThreadPool(1); };
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    // Level-triggered: once written at closing, the wake pipe stays readable and wakes every worker.
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = m_wake[0];
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake[0], &ev);
    // Armed for the first deadline of the waiting sockets (scheduleSweep): a quiet server is not woken at all.
    m_sweepTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    epoll_event tick{};
    tick.events = EPOLLIN | EPOLLONESHOT;
    tick.data.fd = m_sweepTimer;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_sweepTimer, &tick);
    for (int i = 0; i < std::max(1, workers); ++i)
        grow();
    if (m_mostWorkers > std::max(1, workers))
        m_watcher = std::thread([this] { watch(); });
}

GatedHttpServer::~GatedHttpServer()
{
    closeGate();
    if (m_wake[0] >= 0) {
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }
    if (m_epoll >= 0)
        ::close(m_epoll);
    if (m_sweepTimer >= 0)
        ::close(m_sweepTimer);
}

void GatedHttpServer::closeGate()
{
    if (m_closing.exchange(true))
        return;
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "x", 1);
    {
        std::lock_guard lock(m_watchMutex);
        m_watchWake.notify_all();
    }
    if (m_watcher.joinable())
        m_watcher.join();
    // Each worker ends its request in hand first. No worker is added once the gate is closing (grow() looks under
    // the same lock), so the ones taken here are all there are.
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(m_workersMutex);
        workers.swap(m_workers);
    }
    for (const auto& w : workers)
        if (w->thread.joinable())
            w->thread.join();
    for (Shard& shard : m_shards) {
        std::lock_guard lock(shard.mutex);
        for (const auto& [sock, waiting] : shard.waiting)
            closeSocket(sock);
        shard.waiting.clear();
    }
}

int GatedHttpServer::workerCount()
{
    std::lock_guard lock(m_workersMutex);
    return int(m_workers.size());
}

void GatedHttpServer::grow()
{
    std::lock_guard lock(m_workersMutex);
    if (m_closing || int(m_workers.size()) >= m_mostWorkers)
        return;
    // Counted idle from its start: the watcher must not add another before it waits.
    ++m_idle;
    auto w = std::make_unique<Worker>();
    Worker& me = *w;
    me.thread = std::thread([this, &me] { workerLoop(me); });
    m_workers.push_back(std::move(w));
}

bool GatedHttpServer::requestsWaiting() const
{
    // The poll set is readable while a socket in it is ready and armed: a request nobody took yet.
    pollfd p{m_epoll, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

int GatedHttpServer::runningCalls()
{
    std::lock_guard lock(m_workersMutex);
    int running = 0;
    for (const auto& w : m_workers) {
        const int tid = w->tid.load();
        // A worker that is free (or just started) takes the waiting request: the watcher, which saw none free a
        // moment ago, was late, and another worker would be one too many.
        if (!w->busy.load() || tid == 0)
            return m_runningCalls;
        const std::uint64_t call = w->calls.load() + 1;
        if (!threadAsleep(tid)) {
            w->asleepIn = 0;
            ++running;
        } else if (w->asleepIn != call) {
            // Asleep for a moment (a lock passed from hand to hand, a page read) is not yet waiting: the same call
            // must be found asleep at the next look too.
            w->asleepIn = call;
            ++running;
        }
        if (running >= m_runningCalls)
            break;
    }
    return running;
}

void GatedHttpServer::watch()
{
    int quiet = 0;
    while (!m_closing) {
        {
            std::unique_lock lock(m_watchMutex);
            if (quiet >= kQuietLooks) {
                m_watcherAsleep = true;
                m_watchWake.wait(lock, [this] { return m_closing || m_idle.load() <= 0; });
                m_watcherAsleep = false;
                quiet = 0;
            } else {
                m_watchWake.wait_for(lock, kWatchStep, [this] { return m_closing.load(); });
            }
        }
        if (m_closing)
            break;
        if (m_idle.load() > 0 || !requestsWaiting()) {
            ++quiet;
            continue;
        }
        quiet = 0;
        if (runningCalls() < m_runningCalls)
            grow();
    }
}

bool GatedHttpServer::process_and_close_socket(socket_t sock)
{
    wait(sock, Clock::now() + std::chrono::seconds(m_timing.headerSeconds), Kept{});
    return true;
}

void GatedHttpServer::wait(socket_t sock, Clock::time_point deadline, Kept kept)
{
    if (m_closing) {
        closeSocket(sock);
        return;
    }
    // Armed under the lock, as a claim is taken: whoever claims the socket next is ordered after this thread's last
    // use of it (it may close the socket at once, and its number may then be a new connection's).
    {
        Shard& shard = shardOf(sock);
        std::lock_guard lock(shard.mutex);
        shard.waiting[sock] = Waiting{.deadline = deadline, .lingerEnd = {}, .kept = std::move(kept), .early = {}};
        arm(sock);
    }
    sweepBy(deadline);
}

std::uint64_t GatedHttpServer::waitDuringAnswer(socket_t sock, Clock::time_point deadline, Kept kept,
                                                std::uint64_t answerEnd)
{
    const std::uint64_t token = m_senders.fetch_add(1) + 1;
    {
        Shard& shard = shardOf(sock);
        std::lock_guard lock(shard.mutex);
        shard.waiting[sock] = Waiting{.deadline = deadline,
                                      .claimed = true,
                                      .lingerEnd = {},
                                      .kept = std::move(kept),
                                      .early = {},
                                      .answering = true,
                                      .answerEnd = answerEnd,
                                      .sender = token};
        arm(sock);
    }
    sweepBy(deadline);
    return token;
}

bool GatedHttpServer::finishAnswer(socket_t sock, std::uint64_t token, bool sent)
{
    Shard& shard = shardOf(sock);
    std::unique_lock lock(shard.mutex);
    const auto it = shard.waiting.find(sock);
    // Taken over: the connection is another worker's now (and the socket perhaps closed), so it is not touched.
    if (it == shard.waiting.end() || !it->second.answering || it->second.sender != token)
        return false;
    Waiting& waiting = it->second;
    waiting.answering = false;
    if (!sent) {
        // Nobody took it over (the answer never went out whole): it is still this worker's to close.
        shard.waiting.erase(it);
        lock.unlock();
        closeSocket(sock);
        return false;
    }
    // Bytes came while the claim was held: this worker looks at them. Otherwise the connection waits, armed since
    // before the send.
    if (std::exchange(waiting.again, false))
        return true;
    waiting.claimed = false;
    return false;
}

void GatedHttpServer::linger(socket_t sock)
{
    ::shutdown(sock, SHUT_WR);
    if (m_closing) {
        closeSocket(sock);
        return;
    }
    const Clock::time_point now = Clock::now();
    const Clock::time_point deadline = now + kLingerQuiet;
    {
        Shard& shard = shardOf(sock);
        std::lock_guard lock(shard.mutex);
        shard.waiting[sock] =
            Waiting{.deadline = deadline, .lingering = true, .lingerEnd = now + kLingerMost, .kept = {}, .early = {}};
        arm(sock);
    }
    sweepBy(deadline);
}

void GatedHttpServer::sweepBy(Clock::time_point when)
{
    if (when.time_since_epoch().count() >= m_sweepDueNs.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(m_sweepMutex);
    if (when < m_sweepDue)
        scheduleSweep(when);
}

// One shot: one worker is woken for the socket, at once when bytes are there already (a kept-alive client's next
// request), and no other until the socket is armed again. A socket stays in the poll set from its first wait to its
// close, so a kept-alive connection costs one call here per request. Called under the lock of the socket's shard.
void GatedHttpServer::arm(socket_t sock)
{
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    ev.data.fd = sock;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_MOD, sock, &ev) != 0 && errno == ENOENT)
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, sock, &ev);
}

// A worker claims a waiting socket before it reads it: true for the one caller that gets it (several workers may
// have been woken for it, or for an earlier socket of the same number). A socket claimed already is looked at again
// by its holder, since the bytes this caller was woken for may be the ones its holder did not see.
bool GatedHttpServer::claim(socket_t sock, bool& lingering, std::string& early)
{
    Shard& shard = shardOf(sock);
    std::lock_guard lock(shard.mutex);
    const auto it = shard.waiting.find(sock);
    if (it == shard.waiting.end())
        return false;
    if (it->second.claimed) {
        // The worker that holds it is still on its way out of the send of the last answer: once every byte of that
        // answer is with the system, whatever this worker sends comes after it.
        if (it->second.answering && sentAtLeast(sock, it->second.answerEnd)) {
            it->second.answering = false;
            lingering = false;
            early = std::move(it->second.early);
            return true;
        }
        it->second.again = true;
        return false;
    }
    it->second.claimed = true;
    lingering = it->second.lingering;
    early = std::move(it->second.early);
    return true;
}

// Gives a claimed socket back to the gate and arms it again (bytes that came since the look wake a worker at once),
// unless bytes came meanwhile: then false, and the claim is still held. A lingering socket that was not quiet gets
// its quiet time again, within its bound; its deadline only moves later, so the sweep due for the earlier one
// finds the new one.
bool GatedHttpServer::release(socket_t sock, std::string& early)
{
    Shard& shard = shardOf(sock);
    std::lock_guard lock(shard.mutex);
    Waiting& waiting = shard.waiting.at(sock);
    if (std::exchange(waiting.again, false))
        return false;
    waiting.early = std::move(early);
    if (waiting.lingering)
        waiting.deadline = std::min(Clock::now() + kLingerQuiet, waiting.lingerEnd);
    waiting.claimed = false;
    arm(sock);
    return true;
}

// A claimed socket leaves the gate. It stays in the poll set, unarmed, until it waits again or is closed.
GatedHttpServer::Kept GatedHttpServer::take(socket_t sock)
{
    Shard& shard = shardOf(sock);
    std::lock_guard lock(shard.mutex);
    const auto it = shard.waiting.find(sock);
    if (it == shard.waiting.end())
        return {};
    Kept kept = std::move(it->second.kept);
    shard.waiting.erase(it);
    return kept;
}

void GatedHttpServer::workerLoop(Worker& me)
{
    me.tid = int(::gettid());
    std::vector<char> chunk(kMaxHeaderBytes);
    while (!m_closing) {
        epoll_event ev{};
        // One event at a time: the other ready sockets stay for the other idle workers. No time-out: the sweep
        // timer wakes one worker when the deadlines are due, so idle workers cost nothing however many there are.
        const int n = ::epoll_wait(m_epoll, &ev, 1, -1);
        if (m_closing)
            break;
        if (n != 1 || ev.data.fd == m_wake[0])
            continue;
        if (ev.data.fd == m_sweepTimer) {
            sweep();
            continue;
        }
        bool lingering = false;
        std::string early;
        if (!claim(ev.data.fd, lingering, early))
            continue;
        me.calls.fetch_add(1);
        me.busy = true;
        // The last idle worker is busy now: the next request would wait for a worker to come free. The watcher
        // decides whether another one helps.
        if (m_idle.fetch_sub(1) == 1 && m_watcherAsleep.load()) {
            std::lock_guard lock(m_watchMutex);
            m_watchWake.notify_one();
        }
        const socket_t sock = ev.data.fd;
        while (lingering) {
            if (!drain(sock, chunk)) {
                take(sock);
                ::close(sock);
            } else if (!release(sock, early)) {
                continue;
            }
            break;
        }
        while (!lingering) {
            // What came is read and kept with the connection until its header is complete: the bytes leave the
            // socket, so a header that stops half-way does not wake a worker again until more of it comes, and the
            // request is not read from the socket a second time once it is served.
            const size_t before = early.size();
            const ssize_t got = ::recv(sock, chunk.data(), kMaxHeaderBytes - before, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                take(sock);
                closeSocket(sock);
                break;
            }
            if (got > 0)
                early.append(chunk.data(), size_t(got));
            if (got > 0 && early.find("\r\n\r\n", before >= 3 ? before - 3 : 0) != std::string::npos) {
                // Claimed again when the next request came while the answer went out.
                if (serve(sock, take(sock), std::exchange(early, {})))
                    continue;
            } else if (early.size() >= kMaxHeaderBytes) {
                take(sock);
                closeSocket(sock); // a header longer than any request of ours
            } else if (!release(sock, early)) {
                continue;
            }
            break;
        }
        // Idle before it is no longer busy: in between, the watcher would see a worker short and add one.
        ++m_idle;
        me.busy = false;
    }
}

void GatedHttpServer::scheduleSweep(Clock::time_point when)
{
    m_sweepDue = when;
    m_sweepDueNs.store(when.time_since_epoch().count(), std::memory_order_relaxed);
    const auto ns = std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::nanoseconds>(when - Clock::now()).count());
    itimerspec once{};
    once.it_value.tv_sec = time_t(ns / 1'000'000'000);
    once.it_value.tv_nsec = long(ns % 1'000'000'000);
    ::timerfd_settime(m_sweepTimer, 0, &once, nullptr);
}

// Closes the connections whose header did not come in time; a late close is only a slow client's.
void GatedHttpServer::sweep()
{
    std::uint64_t expirations = 0;
    (void)!::read(m_sweepTimer, &expirations, sizeof(expirations));
    const auto now = Clock::now();
    std::vector<socket_t> late;
    // Disarmed before the look, so that a connection that starts waiting meanwhile in a shard already looked at
    // arms the timer for its own deadline.
    {
        std::lock_guard lock(m_sweepMutex);
        m_sweepDue = Clock::time_point::max();
        m_sweepDueNs.store(std::numeric_limits<std::int64_t>::max(), std::memory_order_relaxed);
    }
    Clock::time_point next = Clock::time_point::max();
    for (Shard& shard : m_shards) {
        std::lock_guard lock(shard.mutex);
        // Claimed together with the look at their deadlines: a socket of the same number may be a new connection
        // by the time a later claim came.
        for (auto& [sock, waiting] : shard.waiting) {
            if (now >= waiting.deadline && !waiting.claimed) {
                waiting.claimed = true;
                late.push_back(sock);
            } else {
                next = std::min(next, waiting.deadline);
            }
        }
    }
    // A late socket another worker holds is looked at again a little later.
    if (next != Clock::time_point::max())
        sweepBy(std::max(next, now + kSweepStep));
    for (socket_t sock : late) {
        take(sock);
        closeSocket(sock);
    }
    // One shot, like the sockets: the next tick wakes one worker, and only once this sweep is done.
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.fd = m_sweepTimer;
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_sweepTimer, &ev);
}

bool GatedHttpServer::serve(socket_t sock, Kept kept, std::string early)
{
    DeadlineStream stream(sock, Clock::now() + std::chrono::seconds(m_timing.requestSeconds), m_timing.writeSeconds,
                          std::move(kept.addresses), kept.sentBytes, std::move(early));
    bool closed = false;
    bool ok = process_request(stream, m_closing.load(), closed, m_setup);
    const auto keepAlive = [&] {
        return Clock::now() + std::chrono::seconds(std::max(m_timing.keepAliveSeconds, 1));
    };
    // An answer that leaves in one piece on a connection that stays: the connection is back at the gate before the
    // send, so that the client's next request finds a worker even while this one has lost its CPU to the client.
    if (ok && !closed && !m_closing && svr_sock_ != INVALID_SOCKET && stream.holdsWholeAnswer()
        && !stream.closesConnection() && !stream.hasBuffered()) {
        const std::uint64_t token = waitDuringAnswer(sock, keepAlive(),
                                                     Kept{stream.takeAddresses(), stream.sentBytesOnceFlushed()},
                                                     stream.sentBytesOnceFlushed());
        const bool sent = stream.flush();
        return finishAnswer(sock, token, sent);
    }
    ok = stream.flush() && ok;
    // A request refused half-way (a body over the cap) fails after its answer went out, or ends with an answer that
    // closes the connection: that answer must still reach the client, so the close is the graceful one, and the
    // unread rest of the body is dropped, never read as the next request.
    if (m_closing || svr_sock_ == INVALID_SOCKET || (!ok && !stream.answered())) {
        closeSocket(sock);
        return false;
    }
    if (!ok || closed || stream.closesConnection() || stream.hasBuffered()) {
        linger(sock);
        return false;
    }
    wait(sock, keepAlive(), Kept{stream.takeAddresses(), stream.sentBytes()});
    return false;
}

} // namespace server::http
