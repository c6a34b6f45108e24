#pragma once
// The plain-HTTP server with a gate in front of its workers. A connection waits at the gate (one poll set of every
// waiting socket, watched by the idle workers) until the whole header of its next request has arrived; only then
// does the worker that saw it take it, and the request must be read completely within a deadline. A client that
// sends its header a byte at a time, or opens a connection and says nothing, holds no worker and is closed at the
// deadline; between the requests of a kept-alive connection the socket goes back to the gate (before the answer is
// sent, when it leaves in one piece: the client's next request then finds a worker even while the one that answered
// has lost its CPU to the client it woke). The worker that sees a request serves it itself: no hand-over from
// thread to thread on the way of an answer.
//
// The gate starts with a few workers and adds more only while requests wait and fewer of the busy workers can run
// than three per CPU of the process: a worker that sleeps inside its call (on the database, the disk, a lock or a
// slow client) does not count, one that computes does, and so does one that waits for a CPU other programs hold.
// More than one per CPU, so that a CPU has another call to go on with while one is held up for a moment (the send of
// an answer hands the CPU to the client it wakes), and so that on a machine shared with other work the server keeps
// its share of the CPUs: with two per CPU, 200 clients on a busy machine got half the answers a plain server with a
// thread per connection gave. Workers far beyond that which all compute add nothing but turns: each call then waits
// for every other worker's time slice, and under a few hundred clients a call taken at the end of a slice waited a
// hundred milliseconds and more; with four per CPU, 200 clients on a machine that was otherwise quiet saw one call in
// a hundred wait over four times as long as the median one (three: about three and a half times; two: two and a half,
// at the cost above). The workers are added up to a cap (each worker that ran a call keeps a database connection); a
// quiet server keeps only what it started with.

#include <httplib.h>

#include <array>
#include <cstdint>
#include <limits>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server::http {

// The two ends of a connection as the system names them (a port below 0: not asked yet). A kept-alive connection
// keeps them from one request to the next.
struct ConnectionAddresses {
    std::string remoteIp;
    int remotePort = -1;
    std::string localIp;
    int localPort = -1;
};

class GatedHttpServer : public httplib::Server {
public:
    // Busy workers that may compute at once, per CPU.
    static constexpr int kRunningCallsPerCpu = 3;

    struct Timing {
        int headerSeconds = 10;     // from the first wait to a complete request header
        int requestSeconds = 30;    // reading a whole request once a worker has it
        int keepAliveSeconds = 5;   // an idle kept-alive connection waits this long for its next request
        int writeSeconds = 30;
    };

    // `workers` run from the start; more are added under load up to `mostWorkers` (no fewer than `workers`).
    // `cpus`: the CPUs the calls compute on (0: the ones the process may run on).
    GatedHttpServer(int workers, Timing timing, int mostWorkers = 0, int cpus = 0);
    ~GatedHttpServer() override;

    // Closes the waiting connections and waits for the requests the workers are handling. Call after stop().
    void closeGate();

    // Runs on each request once its header is read, before it is routed (set before the server listens).
    void setRequestSetup(std::function<void(httplib::Request&)> setup) { m_setup = std::move(setup); }

    // Workers started so far.
    int workerCount();

    // The CPUs this process may run on.
    static int cpusOfProcess();

private:
    bool process_and_close_socket(socket_t sock) override;
    // What a kept-alive connection carries from one request to the next.
    struct Kept {
        ConnectionAddresses addresses;
        std::uint64_t sentBytes = 0;  // sent on it since it was accepted
    };
    void wait(socket_t sock, std::chrono::steady_clock::time_point deadline, Kept kept);
    // Sends the rest of the client's bytes to the gate to be dropped before the close (after an answer that ends the
    // connection).
    void linger(socket_t sock);
    void arm(socket_t sock);
    struct Worker;
    void workerLoop(Worker& me);
    // Adds workers while requests wait and the busy ones sleep in their calls (a thread of its own).
    void watch();
    // Busy workers that can run now (not asleep in their call since the last look); all it allows when one is free.
    int runningCalls();
    bool requestsWaiting() const;
    // `early` takes the bytes of the connection's next request read so far (its header is not complete yet).
    bool claim(socket_t sock, bool& lingering, std::string& early);
    // On success the connection keeps `early` (moved from) for the next look.
    bool release(socket_t sock, std::string& early);
    // Takes the connection out of the gate, with what it kept.
    Kept take(socket_t sock);
    // True when the connection is claimed by this worker again: its next request came while the answer went out.
    bool serve(socket_t sock, Kept kept, std::string early);
    // The connection goes back to the gate, armed, while the worker still holds it and sends the answer whose last
    // byte is the connection's `answerEnd`th; returns the worker's token for finishAnswer().
    std::uint64_t waitDuringAnswer(socket_t sock, std::chrono::steady_clock::time_point deadline, Kept kept,
                                   std::uint64_t answerEnd);
    // After that answer's send: true when the claim is still this worker's and the next request came meanwhile.
    bool finishAnswer(socket_t sock, std::uint64_t token, bool sent);
    void sweep();
    // Arms the sweep timer for `when` unless it is armed for that time or earlier already.
    void sweepBy(std::chrono::steady_clock::time_point when);
    // Arms the sweep timer for `when` (under m_sweepMutex).
    void scheduleSweep(std::chrono::steady_clock::time_point when);
    // Starts one more worker unless the cap is reached or the gate is closing.
    void grow();

    // A waiting connection. A worker reads its socket only while it holds the connection's claim: another thread may
    // close an unclaimed socket, and its number may then be a new connection's.
    struct Waiting {
        std::chrono::steady_clock::time_point deadline;
        bool claimed = false;
        bool again = false;  // bytes came while the claim was held: look once more before giving the claim back
        // Answered and closing: what comes is dropped, and the deadline is the end of the quiet time.
        bool lingering = false;
        std::chrono::steady_clock::time_point lingerEnd;  // the latest close of a lingering connection
        Kept kept;
        std::string early;  // the start of the next request, read before its header was complete
        // Claimed by a worker that is sending the connection's last answer, whose last byte is the answerEnd-th the
        // connection sent; sender is that worker's token. Another worker that the next request wakes takes the claim
        // over once the system holds every byte of that answer: the sender may lose its CPU to the client it woke
        // right after the send, and the client's next request would wait for it to get the CPU back.
        bool answering = false;
        std::uint64_t answerEnd = 0;
        std::uint64_t sender = 0;
    };

    // The waiting connections, in shards by socket number: every request of every kept-alive connection passes
    // through here three times (claim, take, wait), and under a few hundred clients one lock for all of them was
    // where the workers queued.
    struct alignas(64) Shard {
        std::mutex mutex;
        std::unordered_map<socket_t, Waiting> waiting;
    };
    static constexpr size_t kShards = 64;
    Shard& shardOf(socket_t sock) { return m_shards[size_t(sock) % kShards]; }

    Timing m_timing;
    std::function<void(httplib::Request&)> m_setup;
    std::array<Shard, kShards> m_shards;
    int m_wake[2] = {-1, -1};
    int m_epoll = -1;
    int m_sweepTimer = -1;
    std::mutex m_sweepMutex;
    std::chrono::steady_clock::time_point m_sweepDue = std::chrono::steady_clock::time_point::max(); // m_sweepMutex
    // m_sweepDue as nanoseconds of the clock, read without the lock to skip it when the timer is armed early enough.
    std::atomic<std::int64_t> m_sweepDueNs{std::numeric_limits<std::int64_t>::max()};
    // A worker as the watcher sees it.
    struct Worker {
        std::atomic<int> tid{0};
        std::atomic<bool> busy{false};
        std::atomic<std::uint64_t> calls{0};  // calls taken so far: tells one call from the next
        std::uint64_t asleepIn = 0;           // the watcher's: the call it last saw this worker asleep in (+1; 0: none)
        std::thread thread;
    };

    std::atomic<bool> m_closing{false};
    std::atomic<std::uint64_t> m_senders{0};  // tokens of answering workers
    std::atomic<int> m_idle{0};  // workers waiting for a request
    int m_mostWorkers = 1;
    int m_runningCalls = 2;  // busy workers that may compute at once
    std::mutex m_workersMutex;
    std::vector<std::unique_ptr<Worker>> m_workers;  // under m_workersMutex
    // The watcher sleeps on m_watchWake once the workers have been idle a while; the worker that takes the last idle
    // place wakes it.
    std::thread m_watcher;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    std::atomic<bool> m_watcherAsleep{false};
};

} // namespace server::http
