// The gate's workers under load: more are started while requests wait and the busy ones sleep in their calls, up to
// the cap, and every request is answered; calls that compute get no more workers than three per CPU. A header that
// comes in pieces waits for its rest without a worker. A function registered as only reading runs without a
// request-id record and cannot write.

#include "server/GatedHttpServer.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Requests that stay inside their handler until released, counting how many are inside at once.
struct HeldRequests {
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    int most = 0;
    bool released = false;

    void enter()
    {
        std::unique_lock lock(mutex);
        ++inside;
        most = std::max(most, inside);
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        --inside;
    }
    // Waits until `n` are inside together, or the deadline passed; the number inside then.
    int waitInside(int n, std::chrono::milliseconds deadline)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, deadline, [&] { return inside >= n; });
        return inside;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// A gate listening on a loopback port for one test; stopped and closed when the test ends, however it ends.
struct RunningGate {
    server::http::GatedHttpServer& gate;
    int port;
    std::thread listener;
    explicit RunningGate(server::http::GatedHttpServer& g)
        : gate(g), port(g.bind_to_any_port("127.0.0.1"))
    {
        if (port <= 0)
            return;
        listener = std::thread([this] { gate.listen_after_bind(); });
        while (!gate.is_running())
            std::this_thread::yield();
    }
    ~RunningGate()
    {
        gate.stop();
        if (listener.joinable())
            listener.join();
        gate.closeGate();
    }
};

struct GateCase {
    const char* name;
    int workers;
    int mostWorkers;
    int clients;
    int insideAtOnce; // requests inside their handler together before any was released
    int workersThen;  // as many as the requests held (each sleeps in its call), within the cap
};

class GateWorkers : public ::testing::TestWithParam<GateCase> {};

TEST_P(GateWorkers, RequestsBeyondTheStartingWorkersAreServedTogetherUpToTheCap)
{
    const GateCase& c = GetParam();
    server::http::GatedHttpServer gate(c.workers, {}, c.mostWorkers);
    HeldRequests held;
    gate.Post("/held", [&](const httplib::Request&, httplib::Response& res) {
        held.enter();
        res.set_content("done", "text/plain");
    });
    RunningGate running(gate);
    const int port = running.port;
    ASSERT_GT(port, 0);

    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < c.clients; ++i)
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(std::chrono::seconds(60));
            auto res = client.Post("/held", "x", "text/plain");
            if (res && res->status == 200 && res->body == "done")
                ++answered;
        });
    const auto deadline = std::chrono::milliseconds(testsupport::scaledMs(10000));
    EXPECT_EQ(held.waitInside(c.insideAtOnce, deadline), c.insideAtOnce);
    EXPECT_EQ(gate.workerCount(), c.workersThen);
    held.release();
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(answered.load(), c.clients);
    EXPECT_EQ(held.most, c.insideAtOnce);
}

INSTANTIATE_TEST_SUITE_P(Cases, GateWorkers,
                         ::testing::Values(GateCase{"grows_to_the_clients", 2, 8, 5, 5, 5},
                                           GateCase{"stops_at_the_cap", 2, 4, 7, 4, 4},
                                           GateCase{"fixed_without_a_cap", 3, 0, 5, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer larger than the socket takes at once, to a client that reads through a small receive buffer: it arrives
// whole and in order, header and body, however the sends were cut.
TEST(GateAnswers, ALargeAnswerToASlowReaderArrivesWhole)
{
    std::string body(200 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char('a' + (i * 7 + i / 251) % 26);
    server::http::GatedHttpServer gate(1, {});
    gate.Get("/big", [&body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
    // Accepted connections take the small send buffer from the listening socket.
    gate.set_socket_options([](socket_t s) {
        httplib::default_socket_options(s);
        const int smallSend = 8192;
        ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &smallSend, sizeof(smallSend));
    });
    RunningGate running(gate);
    ASSERT_GT(running.port, 0);

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(running.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    const std::string request = "GET /big HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), ssize_t(request.size()));
    // 200 kB do not fit into the two sockets' small buffers: the server's sends are cut wherever the reads make room.
    std::string got;
    char buf[1024];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof(buf), 0)) > 0;)
        got.append(buf, size_t(n));
    ::close(fd);
    const size_t headEnd = got.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_EQ(got.substr(0, got.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_NE(got.find("Content-Length: " + std::to_string(body.size())), std::string::npos);
    EXPECT_TRUE(got.compare(headEnd + 4, std::string::npos, body) == 0) << "body of " << got.size() - headEnd - 4;
}

// A kept-alive connection learns its addresses once; each request still sees those of its own connection, and a
// connection that comes after another (perhaps on the socket number the first one had) sees its own.
TEST(GateAddresses, EachRequestSeesTheAddressesOfItsOwnConnection)
{
    server::http::GatedHttpServer gate(1, {});
    gate.Post("/who", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.remote_addr + ":" + std::to_string(req.remote_port) + " " + req.local_addr + ":"
                            + std::to_string(req.local_port) + " " + req.get_header_value("REMOTE_PORT"),
                        "text/plain");
    });
    RunningGate running(gate);
    const int port = running.port;
    ASSERT_GT(port, 0);
    auto askTwice = [port] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        std::vector<std::string> answers;
        for (int i = 0; i < 2; ++i) {
            auto res = client.Post("/who", "x", "text/plain");
            answers.push_back(res && res->status == 200 ? res->body : std::string("no answer"));
        }
        return answers;
    };
    const std::vector<std::string> first = askTwice();
    const std::vector<std::string> second = askTwice();
    const std::string local = " 127.0.0.1:" + std::to_string(port) + " ";
    for (const std::vector<std::string>& answers : {first, second}) {
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0], answers[1]);
        EXPECT_EQ(answers[0].rfind("127.0.0.1:", 0), 0u) << answers[0];
        EXPECT_NE(answers[0].find(local), std::string::npos) << answers[0];
        // The header the HTTP layer sets names the same port as the request's field.
        const std::string remotePort = answers[0].substr(10, answers[0].find(' ') - 10);
        EXPECT_EQ(answers[0].substr(answers[0].rfind(' ') + 1), remotePort) << answers[0];
    }
    EXPECT_NE(first[0], second[0]);
}

// Calls that compute all the while: more workers would only make them take turns on the CPUs.
TEST(GateWorkersOnTheCpus, CallsThatComputeGetNoMoreWorkersThanFourPerCpu)
{
    constexpr int kCpus = 1;
    server::http::GatedHttpServer gate(1, {}, 8, kCpus);
    std::atomic<int> inside{0}, most{0};
    gate.Get("/compute", [&](const httplib::Request&, httplib::Response& res) {
        const int now = ++inside;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // 50 ms of this thread's own CPU time, however busy the machine is.
        timespec start{}, t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        volatile unsigned spin = 0;
        do {
            for (int i = 0; i < 10000; ++i)
                spin = spin + 1;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        } while ((t.tv_sec - start.tv_sec) * 1000 + (t.tv_nsec - start.tv_nsec) / 1000000 < 50);
        --inside;
        res.set_content("done", "text/plain");
    });
    RunningGate running(gate);
    const int port = running.port;
    ASSERT_GT(port, 0);

    constexpr int kClients = 6;
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            // Kept alive: a closing connection holds its worker until the client closes too, and a worker that
            // waits on its client is rightly replaced.
            client.set_keep_alive(true);
            client.set_read_timeout(std::chrono::seconds(60));
            // A request without a body goes out in one write. A body is sent after the header: on a loaded machine
            // the worker that took the header may wait for the body long enough to be rightly replaced.
            auto res = client.Get("/compute");
            if (res && res->status == 200 && res->body == "done")
                ++answered;
        });
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(answered.load(), kClients);
    EXPECT_LE(most.load(), server::http::GatedHttpServer::kRunningCallsPerCpu * kCpus);
    EXPECT_LE(gate.workerCount(), server::http::GatedHttpServer::kRunningCallsPerCpu * kCpus);
}

namespace {

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    // A read that waits longer than any limit here has failed.
    timeval limit{testsupport::scaledMs(20000) / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    return fd;
}

// What the server sends until it closes the connection; the socket is closed then.
std::string readAll(int fd)
{
    std::string got;
    char buf[1024];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof(buf), 0)) > 0;)
        got.append(buf, size_t(n));
    ::close(fd);
    return got;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

// The start of a header is read and kept with its connection while the rest has not come: the rest completes the
// request, whose body then reaches the handler whole; and a header that stops half-way has no worker look at it
// again and again while it waits (a worker that did would burn a CPU until the deadline), and is cut off then.
TEST(GateWaiting, AHeaderThatStopsHalfWayWaitsWithoutAWorkerAndItsRestCompletesTheRequest)
{
    server::http::GatedHttpServer::Timing timing;
    timing.headerSeconds = 1;
    server::http::GatedHttpServer gate(1, timing);
    gate.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("got " + req.body, "text/plain");
    });
    RunningGate running(gate);
    ASSERT_GT(running.port, 0);

    const int completed = connectTo(running.port);
    ASSERT_GE(completed, 0);
    const std::string start = "POST /echo HTTP/1.1\r\nHost: x\r\n";
    const std::string rest = "Content-Length: 5\r\nConnection: close\r\n\r\nhello";
    ASSERT_EQ(::send(completed, start.data(), start.size(), 0), ssize_t(start.size()));
    // Meanwhile the gate's one worker answers a request on another connection.
    const int other = connectTo(running.port);
    ASSERT_GE(other, 0);
    const std::string otherRequest =
        "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nConnection: close\r\n\r\nx";
    ASSERT_EQ(::send(other, otherRequest.data(), otherRequest.size(), 0), ssize_t(otherRequest.size()));
    const std::string otherAnswer = readAll(other);
    EXPECT_NE(otherAnswer.find("\r\n\r\ngot x"), std::string::npos) << otherAnswer;
    ASSERT_EQ(::send(completed, rest.data(), rest.size(), 0), ssize_t(rest.size()));
    const std::string answer = readAll(completed);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("\r\n\r\ngot hello"), std::string::npos) << answer;

    const int stalled = connectTo(running.port);
    ASSERT_GE(stalled, 0);
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    ASSERT_EQ(::send(stalled, start.data(), start.size(), 0), ssize_t(start.size()));
    // Closed at the header's deadline: the read ends with nothing (not with the read's own limit).
    char c = 0;
    errno = 0;
    const ssize_t n = ::recv(stalled, &c, 1, 0);
    const int why = errno;
    ::close(stalled);
    EXPECT_TRUE(n == 0 || (n < 0 && why == ECONNRESET)) << n << " " << why;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = processCpuSeconds() - cpuBefore;
    EXPECT_GE(wall, 0.5);
    EXPECT_LT(cpu, 0.1 * wall) << "the process computed " << cpu << " s of the " << wall << " s the header waited";
}

TEST(ReadsOnlyFunctions, RunWithoutARequestRecordAndCannotWrite)
{
    ServerFixture srv;
    srv.options().registerAreas = [](server::Registry& r) {
        r.addTable({u"TRDO"_s, {{u"K"_s, FieldType::Guid, 36}}, u"K"_s, {}, {}});
        r.addFunction(u"/$System"_s, u"TestReadsOnlyWrite"_s, [](server::FunctionContext& c) {
            server::WriteTransaction t(c.db);
            server::exec(c.db, u"INSERT INTO TRDO (K) VALUES (?)"_s, {server::newGuid()});
            t.commit();
            return rpc::Value(rpc::Record{{u"Result"_s, true}});
        }, server::Access::PreLogin, server::Effect::ReadsOnly);
    };
    ASSERT_TRUE(srv.start());

    const rpc::Reply update = srv.call(u"/$System"_s, u"CheckUpdate"_s, {{u"Code"_s, u"KH"}}, rpc::Value(u"U-1"_s));
    ASSERT_FALSE(update.isError()) << update.error->text.toStdString();
    EXPECT_TRUE(update.result.record().boolean(u"Result"));

    const rpc::Reply write = srv.call(u"/$System"_s, u"TestReadsOnlyWrite"_s, {}, rpc::Value(u"W-1"_s));
    ASSERT_TRUE(write.isError());
    EXPECT_EQ(write.error->text, u"invalid request: a call that writes needs an id");
    EXPECT_EQ(srv.count(u"TRDO"_s), 0);
    EXPECT_EQ(srv.count(u"ReplayRecords"_s), 0);
}

} // namespace

// A kept-alive connection goes back to the gate before its answer is sent, so that its next request finds a worker
// while the one that answered may have lost its CPU to the client. Requests that follow their answers at once, over
// many connections and fewer workers, each get their own answer, in order, on the connection they came on.
TEST(GateAnswers, EachRequestThatFollowsItsAnswerAtOnceGetsItsOwnAnswer)
{
    server::http::GatedHttpServer gate(3, {});
    gate.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("got " + req.body, "text/plain");
    });
    RunningGate running(gate);
    const int port = running.port;
    ASSERT_GT(port, 0);
    constexpr int kConnections = 12;
    constexpr int kRequests = 300;
    std::vector<std::vector<std::string>> wrong(kConnections);
    std::vector<std::thread> clients;
    for (int c = 0; c < kConnections; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(testsupport::scaledMs(10000) / 1000);
            for (int i = 0; i < kRequests; ++i) {
                const std::string body = std::to_string(c) + "/" + std::to_string(i);
                auto res = client.Post("/echo", body, "text/plain");
                const std::string got = res ? std::to_string(res->status) + " " + res->body : "no answer";
                if (got != "200 got " + body)
                    wrong[size_t(c)].push_back(body + " -> " + got);
            }
        });
    for (std::thread& t : clients)
        t.join();
    for (int c = 0; c < kConnections; ++c)
        EXPECT_TRUE(wrong[size_t(c)].empty()) << wrong[size_t(c)].size() << " wrong, first: " << wrong[size_t(c)].front();
}

// A request that is already there when its connection goes back to the gate (sent before the answer to the one
// before it came) is answered after that answer, on the same connection, whichever worker takes it.
TEST(GateAnswers, ARequestSentBeforeTheAnswerToTheOneBeforeIsAnsweredAfterIt)
{
    server::http::GatedHttpServer gate(2, {});
    HeldRequests held;
    gate.Post("/first", [&held](const httplib::Request&, httplib::Response& res) {
        held.enter();
        res.set_content("first answer", "text/plain");
    });
    gate.Post("/second", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("second answer", "text/plain");
    });
    RunningGate running(gate);
    ASSERT_GT(running.port, 0);
    const int fd = connectTo(running.port);
    ASSERT_GE(fd, 0);
    const std::string first = "POST /first HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\na";
    const std::string second = "POST /second HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nConnection: close\r\n\r\nb";
    ASSERT_EQ(::send(fd, first.data(), first.size(), 0), ssize_t(first.size()));
    ASSERT_EQ(held.waitInside(1, std::chrono::milliseconds(testsupport::scaledMs(10000))), 1)
        << "the first request did not reach its handler";
    // On loopback the bytes are at the server's socket once the send returns: they wait there while the first
    // answer is made, and wake another worker as soon as the connection is back at the gate.
    ASSERT_EQ(::send(fd, second.data(), second.size(), 0), ssize_t(second.size()));
    held.release();
    const std::string got = readAll(fd);
    const size_t one = got.find("\r\n\r\nfirst answer");
    const size_t two = got.find("\r\n\r\nsecond answer");
    ASSERT_NE(one, std::string::npos) << got;
    ASSERT_NE(two, std::string::npos) << got;
    EXPECT_LT(one, two) << got;
    EXPECT_EQ(got.rfind("HTTP/1.1 200 OK", 0), 0u) << got;
}
