// The server's picture check against files crafted to hold it, beside its floor: a picture as the client makes it
// (1000 × 1000), a registration photograph checked the same way, and photographs as cameras write them (progressive,
// in 4:2:0 and in full colour resolution, and one of 62 scans), which must all be taken. Each file is checked once
// and by eight threads at once, in a process of its own (forked before anything else runs), which reports the most
// memory it held, what it grew by while checking, what the decoder of one check and of all the checks at once asked
// of its memory manager, the most processor time one check took and the time all took; a crafted file must stay
// within 64 MB and a second per check. Then the peak of a server process while 16 and 32 clients upload a photograph
// (or the crafted file that holds the most memory) before login at once, on SQLite. Then the login as a user meets
// the check while pre-login uploads of the worst crafted files run, eight at once, against logins alone: through a
// second server process on the same database, on SQLite (where a check inside a transaction held the database's
// write lock) and on PostgreSQL.
//
//     bench_pictures [--smoke] [--sqlite-only]

#include "platform/core/HeapTuning.h"
#include "server/JpegCheck.h"
#include "server/Store.h"
#include "server/areas/RegistrationArea.h"
#include "tests/support/CraftedJpegs.h"
#include "tests/support/PhotoJpegs.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/RaceClients.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

namespace j = testsupport::jpegs;

struct Sample {
    const char* name;
    QByteArray bytes;
    server::JpegBounds bounds;
    bool crafted;
};

// What a process that checked a file reports.
struct Report {
    long startKb = 0;       // resident when it began checking
    long peakKb = 0;        // the most it held
    double mostCpuMs = 0;   // the most processor time of one check
    double wallMs = 0;      // all checks, from first start to last end
    int pictures = 0;       // checks that found a picture
    int refused = 0;        // checks that found none
    int busy = 0;           // checks that found no memory in time
    int tooLarge = 0;       // checks that found a picture beyond the bounds
    qint64 heldByOne = 0;   // the most the decoder of one check asked for (JpegCheckCounts)
    qint64 heldByAll = 0;   // the most the decoders of all the checks asked for at one moment
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long residentKb()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// `threads` checks of the sample at once, in a child process.
Report checkInChild(const Sample& s, int threads)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        Report r;
        r.startKb = residentKb();
        std::vector<double> cpu(static_cast<size_t>(threads), 0.0);
        std::vector<server::JpegCheck::Verdict> verdicts(static_cast<size_t>(threads));
        std::barrier start(threads + 1);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&, i] {
                start.arrive_and_wait();
                const double before = threadCpuMs();
                verdicts[size_t(i)] = server::checkJpeg(s.bytes, s.bounds).verdict;
                cpu[size_t(i)] = threadCpuMs() - before;
            });
        QElapsedTimer wall;
        start.arrive_and_wait();
        wall.start();
        for (std::thread& t : workers)
            t.join();
        r.wallMs = double(wall.nsecsElapsed()) / 1e6;
        r.mostCpuMs = *std::max_element(cpu.begin(), cpu.end());
        for (server::JpegCheck::Verdict v : verdicts) {
            r.pictures += v == server::JpegCheck::Verdict::Picture;
            r.refused += v == server::JpegCheck::Verdict::NotPicture;
            r.busy += v == server::JpegCheck::Verdict::Busy;
            r.tooLarge += v == server::JpegCheck::Verdict::TooLarge;
        }
        r.heldByOne = server::jpegCheckCounts().mostHeldByOne;
        r.heldByAll = server::jpegCheckCounts().mostHeldByAll;
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        r.peakKb = u.ru_maxrss;
        const bool written = write(pipeFds[1], &r, sizeof r) == ssize_t(sizeof r);
        _exit(written ? 0 : 1);
    }
    close(pipeFds[1]);
    Report r;
    if (read(pipeFds[0], &r, sizeof r) != ssize_t(sizeof r))
        r = {};
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return r;
}

bool checkTable(const std::vector<Sample>& samples)
{
    std::printf("\nThe picture check, in a process of its own per row (RSS in MB; CPU: the most one check took)\n");
    std::printf("%-58s %8s %4s %7s %7s %7s %7s %9s %9s  %s\n", "file", "bytes", "at", "peak", "grew", "held1",
                "heldAll", "CPU ms", "wall ms", "verdicts");
    bool within = true;
    for (const Sample& s : samples) {
        for (int threads : {1, 8}) {
            const Report r = checkInChild(s, threads);
            const double grewMb = double(r.peakKb - r.startKb) / 1024.0;
            const bool ok = s.crafted ? grewMb < 64.0 && r.mostCpuMs < 1000.0 : r.pictures == threads;
            within = within && ok;
            std::printf("%-58s %8lld %4d %7.1f %7.1f %7.1f %7.1f %9.1f %9.1f  %d picture, %d refused, %d too large, "
                        "%d busy%s\n",
                        s.name, qlonglong(s.bytes.size()), threads, double(r.peakKb) / 1024.0, grewMb,
                        double(r.heldByOne) / 1048576.0, double(r.heldByAll) / 1048576.0, r.mostCpuMs, r.wallMs,
                        r.pictures, r.refused, r.tooLarge, r.busy, ok ? "" : "  <-- beyond the bound");
        }
    }
    std::printf("(grew: the most resident memory of the process less what it held before the checks began; held1, "
                "heldAll: the most the decoder of one check, and of all at once, asked of its memory manager)\n");
    std::fflush(stdout);
    return within;
}

struct Spread {
    double median = 0, max = 0;
    int failed = 0;
    QString firstFailure;
};

// `count` logins one after the other through `baseUrl`.
Spread logins(const testsupport::ServerFixture& srv, const QString& baseUrl,
              const testsupport::ServerFixture::Account& a, int count)
{
    std::vector<double> ms;
    Spread s;
    for (int i = 0; i < count; ++i) {
        const rpc::Record params{{u"corp"_s, a.corpAccount}, {u"user"_s, a.userAccount}, {u"pass"_s, a.password},
                                 {u"appkey"_s, srv.appKey()}, {u"code"_s, u"KH"_s}};
        QElapsedTimer t;
        t.start();
        const testsupport::RawResult r = testsupport::postCall(
            baseUrl, u"/$System"_s, rpc::Request{rpc::Value(u"bench-login-"_s + server::newGuid()), u"Login"_s, params},
            120000);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!r.reply || r.reply->isError() || !r.reply->result.record().boolean(u"Result")) {
            if (s.failed++ == 0)
                s.firstFailure = testsupport::answerText(r);
        }
    }
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.max = ms.back();
    return s;
}

void loginTable(testsupport::Database database, const std::vector<QByteArray>& worst, int count)
{
    QTemporaryDir files;
    testsupport::ServerFixture srv;
    srv.options().database = database;
    srv.options().registrationUploadsPerAddress = 100000;
    if (!srv.start()) {
        std::printf("\n%s: the server did not start\n", testsupport::databaseName(database).c_str());
        return;
    }
    const auto account = srv.addAccount(u"3100000071"_s, u"clerk"_s, u"Pw-71-bench"_s);
    testsupport::ServerProcess second;
    if (!second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path())) {
        std::printf("\n%s: the second server process did not start\n", testsupport::databaseName(database).c_str());
        return;
    }
    const Spread aloneSecond = logins(srv, second.baseUrl(), account, count);
    const Spread aloneFirst = logins(srv, srv.baseUrl(), account, count);

    // Eight clients upload the worst crafted files before login, over and over, to the first process.
    std::atomic<bool> stop{false};
    std::atomic<int> uploads{0}, notRefused{0};
    std::vector<std::thread> uploaders;
    for (int i = 0; i < 8; ++i)
        uploaders.emplace_back([&, i] {
            for (int n = 0; !stop.load(); ++n) {
                const QByteArray& bytes = worst[size_t(i + n) % worst.size()];
                const testsupport::RawResult r = testsupport::postCall(
                    srv.baseUrl(), u"/$System"_s,
                    rpc::Request{rpc::Value(u"bench-upload-"_s + server::newGuid()), u"Upload"_s,
                                 testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s, bytes)},
                    120000);
                ++uploads;
                if (!r.reply || r.reply->isError() || r.reply->result.record().boolean(u"Result"))
                    ++notRefused;
            }
        });
    const Spread duringSecond = logins(srv, second.baseUrl(), account, count);
    const Spread duringFirst = logins(srv, srv.baseUrl(), account, count);
    stop = true;
    for (std::thread& t : uploaders)
        t.join();

    std::printf("\nLogins on %s (ms; %d each, one after the other)\n", testsupport::databaseName(database).c_str(), count);
    std::printf("%-56s %9s %9s %7s\n", "", "median", "max", "failed");
    const auto row = [](const char* what, const Spread& s) {
        std::printf("%-56s %9.1f %9.1f %7d %s\n", what, s.median, s.max, s.failed, qPrintable(s.firstFailure));
    };
    row("alone, through the second process", aloneSecond);
    row("alone, through the first process", aloneFirst);
    row("during crafted pre-login uploads, second process", duringSecond);
    row("during crafted pre-login uploads, first process", duringFirst);
    std::printf("(uploads meanwhile: %d, each refused but %d)\n", uploads.load(), notRefused.load());
    std::fflush(stdout);
}

// What a process holds, from /proc: "VmRSS" now, "VmHWM" the most it has held.
long statusKb(qint64 pid, const char* field)
{
    QFile f(u"/proc/%1/status"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The server process's peak while `count` clients upload the file before login at once, each into a server of its
// own (a fresh process shows its own peak). The address may make all the uploads: its window's count starts below
// zero.
void peakTable(const std::vector<Sample>& samples, const std::vector<int>& counts)
{
    std::printf("\nThe server process while clients upload a file before login at once, SQLite (RSS in MB)\n");
    std::printf("%-58s %4s %7s %7s %9s  %s\n", "file", "at", "before", "peak", "wall ms", "answers");
    for (const Sample& s : samples) {
        for (int count : counts) {
            testsupport::ServerFixture srv;
            QTemporaryDir files;
            testsupport::ServerProcess process;
            if (!srv.start()
                || !process.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path())) {
                std::printf("%-58s %4d  the server did not start\n", s.name, count);
                continue;
            }
            srv.exec(u"INSERT INTO AddressLimits (Address, Kind, WindowStart, Calls) VALUES ('127.0.0.1', 'Upload', ?, ?)"_s,
                     {server::nowMs(), -1000000});
            std::vector<testsupport::RaceCall> calls;
            for (int i = 0; i < count; ++i)
                calls.push_back({process.baseUrl(),
                                 rpc::Request{rpc::Value(u"peak-"_s + server::newGuid()), u"Upload"_s,
                                              testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s,
                                                                                      s.bytes)},
                                 u"/$System"_s, {}});
            const long before = statusKb(process.pid(), "VmRSS:");
            QElapsedTimer wall;
            wall.start();
            const std::vector<testsupport::RawResult> answers = testsupport::raceCalls(calls);
            const double wallMs = double(wall.nsecsElapsed()) / 1e6;
            const long peak = statusKb(process.pid(), "VmHWM:");
            QMap<QString, int> texts;
            for (const testsupport::RawResult& r : answers) {
                const bool stored = r.reply && !r.reply->isError() && r.reply->result.record().boolean(u"Result");
                ++texts[stored ? u"stored"_s : testsupport::answerText(r)];
            }
            QStringList summary;
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                summary << u"%1 %2"_s.arg(it.value()).arg(it.key());
            std::printf("%-58s %4d %7.1f %7.1f %9.1f  %s\n", s.name, count, double(before) / 1024.0,
                        double(peak) / 1024.0, wallMs, qPrintable(summary.join(u"; "_s)));
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The heap as the server keeps it.
    platform::keepFreedMemoryForReuse();
    // The floor's pictures are painted and written with Qt's JPEG writer, as the client writes them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bool smoke = false, postgres = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke"))
            smoke = true;
        else if (!std::strcmp(argv[i], "--sqlite-only"))
            postgres = false;
    }
    const server::JpegBounds document = server::kDocumentPictureBounds;
    const server::JpegBounds registration = server::kRegistrationPictureBounds;
    // The crafted files against the widest bounds a file may meet before login (a registration's), where a document's
    // would refuse them sooner.
    const std::vector<Sample> samples{
        {"floor: a picture as the client makes it, 1000 x 1000", testsupport::registration::sampleJpeg(1000, 1000),
         document, false},
        {"floor: a registration photograph, 4000 x 3000", testsupport::registration::sampleJpeg(4000, 3000),
         registration, false},
        {"floor: a progressive picture, 1000 x 1000, 10 scans", j::manyScans(1000, 1000, 3, 10), document, false},
        {"a photograph, 4000 x 3000, progressive 4:2:0", j::photo(4000, 3000, j::Sampling::S420, true), registration,
         false},
        {"a photograph, 4032 x 3024, progressive 4:4:4", j::photo(4032, 3024, j::Sampling::S444, true), registration,
         false},
        {"a progressive picture of 62 scans, 1000 x 1000", j::progressiveOfScans(1000, 1000, 62), document, false},
        {"progressive claim, 20000 x 20000, 1 component", j::progressiveClaim(20000, 20000, 1), registration, true},
        {"progressive claim, 20000 x 20000, 3 components", j::progressiveClaim(20000, 20000, 3), registration, true},
        {"progressive claim, 20000 x 20000, 4 components", j::progressiveClaim(20000, 20000, 4), registration, true},
        {"one scan per component, 20000 x 20000", j::oneScanPerComponent(20000, 20000, 3), registration, true},
        {"1000 scans without data, 20000 x 20000", j::manyScans(20000, 20000, 1, 1000, false), registration, true},
        {"1000 scans, 2304 x 2304 (the most memory)", j::manyScans(2304, 2304, 3, 1000), registration, true},
        {"refinements, 3968 x 3968 (the most work)", j::refinementScans(3968, 3968, 1, 60), registration, true},
        {"refinements, 1000 x 1000, 4 components (a document's)", j::refinementScans(1000, 1000, 4, 60), document,
         true},
    };
    const bool within = checkTable(samples);

    namespace p = testsupport::jpegs;
    const std::vector<Sample> photos{
        {"a photograph, 4000 x 3000, baseline 4:2:0", p::photo(4000, 3000, p::Sampling::S420, false), registration,
         false},
        {"a photograph, 4000 x 3000, progressive 4:2:0", p::photo(4000, 3000, p::Sampling::S420, true), registration,
         false},
        {"a photograph, 4032 x 3024, progressive 4:4:4", p::photo(4032, 3024, p::Sampling::S444, true), registration,
         false},
        {"1000 scans, 2304 x 2304 (crafted)", j::manyScans(2304, 2304, 3, 1000), registration, true},
    };
    peakTable(photos, smoke ? std::vector<int>{16} : std::vector<int>{16, 32});

    const std::vector<QByteArray> worst{j::manyScans(2304, 2304, 3, 1000), j::refinementScans(3968, 3968, 1, 60),
                                        j::progressiveClaim(20000, 20000, 4)};
    const int count = smoke ? 3 : 20;
    loginTable(testsupport::Database::SQLite, worst, count);
    if (postgres) {
        QString why;
        if (testsupport::PostgresCluster::instance(&why))
            loginTable(testsupport::Database::PostgreSQL, worst, count);
        else
            std::printf("\nPostgreSQL: skipped (%s)\n", qPrintable(why));
    }
    return within ? 0 : 1;
}
