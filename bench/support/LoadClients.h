#pragma once
// Many kept-alive HTTP clients on loopback posting for a while, each its own request body: throughput, latency
// percentiles and errors. The load benchmarks share it.

#include "platform/core/RpcCodec.h"

#include <httplib.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace bench {

struct Figures {
    double perSecond = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    long errors = 0;
    long answered = 0;
    // CPU per answered call: the server's (the process but the clients) and the clients'; CPUs the server kept busy.
    double serverCpuUs = 0, clientCpuUs = 0, serverCpus = 0;
};

// What the clients of one measured while saw: the latency of every answered call, the errors and how long it took.
// The samples of several whiles add up (bench_load takes turns between the server and its floor).
struct Samples {
    std::vector<double> latenciesMs;
    long errors = 0;
    double seconds = 0;
    // CPU time of the whole process and of the client threads alone over the measured while: what is left is the
    // server's (when it runs in the process), and tells a server that costs more per call from one that gets
    // less of a busy machine.
    double processCpuSeconds = 0, clientCpuSeconds = 0;

    void add(const Samples& more)
    {
        latenciesMs.insert(latenciesMs.end(), more.latenciesMs.begin(), more.latenciesMs.end());
        errors += more.errors;
        seconds += more.seconds;
        processCpuSeconds += more.processCpuSeconds;
        clientCpuSeconds += more.clientCpuSeconds;
    }
};

inline Figures figuresOf(Samples s)
{
    Figures f;
    std::sort(s.latenciesMs.begin(), s.latenciesMs.end());
    const std::vector<double>& all = s.latenciesMs;
    f.errors = s.errors;
    f.answered = long(all.size());
    f.perSecond = s.seconds > 0 ? double(all.size()) / s.seconds : 0;
    if (s.seconds > 0)
        f.serverCpus = (s.processCpuSeconds - s.clientCpuSeconds) / s.seconds;
    if (!all.empty()) {
        f.serverCpuUs = (s.processCpuSeconds - s.clientCpuSeconds) * 1e6 / double(all.size());
        f.clientCpuUs = s.clientCpuSeconds * 1e6 / double(all.size());
        f.p50Ms = all[all.size() / 2];
        f.p99Ms = all[std::min(all.size() - 1, size_t(double(all.size()) * 0.99))];
        f.maxMs = all.back();
    }
    return f;
}

inline double cpuSeconds(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Client i posts bodyOf(i) to `module` again and again for `warmUp` seconds, then for `seconds` that are measured:
// what a server does once, as its workers come and open their database connections, is not what it does under
// a steady load.
inline Samples loadSamples(int port, const char* module, const std::function<QByteArray(int)>& bodyOf, int clients,
                           double seconds, double warmUp = 1)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<long> errors(static_cast<size_t>(clients), 0L);
    std::vector<double> clientCpu(static_cast<size_t>(clients), 0.0);
    std::vector<QByteArray> bodies;
    for (int i = 0; i < clients; ++i)
        bodies.push_back(bodyOf(i));
    std::vector<std::thread> threads;
    Clock::time_point measured, end;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_decompress(false);
            c.set_connection_timeout(10);
            c.set_read_timeout(10);
            const httplib::Headers h{{"Content-Encoding", rpc::kContentEncoding},
                                     {"Accept-Encoding", rpc::kContentEncoding}};
            const QByteArray& body = bodies[size_t(i)];
            auto& lat = latencies[size_t(i)];
            lat.reserve(100000);
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            double cpuAtStart = -1;
            while (Clock::now() < end) {
                const auto t0 = Clock::now();
                if (cpuAtStart < 0 && t0 >= measured)
                    cpuAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                auto res = c.Post(module, h, body.constData(), size_t(body.size()), rpc::kContentType);
                const auto t1 = Clock::now();
                if (t0 < measured)
                    continue;
                if (!res || res->status != 200 || res->body.empty())
                    ++errors[size_t(i)];
                else
                    lat.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            if (cpuAtStart >= 0)
                clientCpu[size_t(i)] = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart;
        });
    }
    while (ready < clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    measured = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmUp));
    end = measured + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    go = true;
    std::this_thread::sleep_until(measured);
    const double processCpuAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto& t : threads)
        t.join();
    // The calls that started inside the measured while, over the time from its start to the last answer.
    Samples s;
    s.seconds = std::chrono::duration<double>(Clock::now() - measured).count();
    s.processCpuSeconds = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart;
    for (int i = 0; i < clients; ++i) {
        s.latenciesMs.insert(s.latenciesMs.end(), latencies[size_t(i)].begin(), latencies[size_t(i)].end());
        s.errors += errors[size_t(i)];
        s.clientCpuSeconds += clientCpu[size_t(i)];
    }
    return s;
}

inline Figures load(int port, const char* module, const std::function<QByteArray(int)>& bodyOf, int clients,
                    double seconds, double warmUp = 1)
{
    return figuresOf(loadSamples(port, module, bodyOf, clients, seconds, warmUp));
}

inline void print(const char* what, const Figures& f)
{
    std::printf("%-34s %10.0f/s  p50 %8.2f ms  p99 %8.2f ms  max %8.2f ms  answered %8ld  errors %ld\n", what,
                f.perSecond, f.p50Ms, f.p99Ms, f.maxMs, f.answered, f.errors);
    std::printf("%-34s CPU per call: server %6.1f us, clients %6.1f us; the server kept %.1f CPUs busy\n", "",
                f.serverCpuUs, f.clientCpuUs, f.serverCpus);
    std::fflush(stdout);
}

}  // namespace bench
