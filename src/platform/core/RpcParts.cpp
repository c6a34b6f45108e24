#include "platform/core/RpcParts_p.h"
#include "platform/core/Adler32.h"
#include "platform/core/RpcCodec.h"

#include <QScopeGuard>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace rpc {

namespace {
// The cores the process may run on, at most four: past that a part's thread gains little against the memory it
// shares.
int defaultThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

std::atomic<int>& threads()
{
    static std::atomic<int> n{defaultThreads()};
    return n;
}
} // namespace

void setCodecThreads(int n)
{
    threads().store(n > 0 ? n : defaultThreads(), std::memory_order_relaxed);
}

int codecThreads()
{
    return threads().load(std::memory_order_relaxed);
}

namespace parts {

int count(qsizetype units, qsizetype minPart)
{
    if (minPart <= 0 || units < 2 * minPart)
        return 1;
    return int(std::min<qsizetype>(codecThreads(), units / minPart));
}

void run(int n, const std::function<void(int)>& job)
{
    std::vector<std::exception_ptr> thrown(size_t(std::max(n, 1)));
    auto guarded = [&](int i) {
        try {
            job(i);
        } catch (...) {
            thrown[size_t(i)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> others;
        others.reserve(size_t(std::max(n - 1, 0)));
        for (int i = 1; i < n; ++i) {
            try {
                others.emplace_back(guarded, i);
            } catch (const std::system_error&) {
                // No thread to be had (the process is at its limit): the part runs here.
                guarded(i);
            }
        }
        guarded(0);
    } // the threads are joined here
    for (const std::exception_ptr& e : thrown)
        if (e)
            std::rethrow_exception(e);
}

namespace {
constexpr qsizetype kWindow = qsizetype(1) << MAX_WBITS;

// Part i of `plain` as raw deflate, false when zlib could not make the state.
bool deflatePart(const QByteArray& plain, int i, int n, QByteArray& out)
{
    const qsizetype begin = from(i, n, plain.size());
    const qsizetype end = from(i + 1, n, plain.size());
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const auto endState = qScopeGuard([&zs] { deflateEnd(&zs); });
    const auto* bytes = reinterpret_cast<const Bytef*>(plain.constData());
    // What the one stream would have behind it here, so that the part finds the same matches.
    if (const qsizetype history = std::min(kWindow, begin);
        history > 0 && deflateSetDictionary(&zs, bytes + begin - history, uInt(history)) != Z_OK)
        return false;
    // The bound holds the part when it ends the stream; a sync flush adds its empty stored block.
    out.resize(qsizetype(deflateBound(&zs, uLong(end - begin))) + 16);
    zs.next_in = const_cast<Bytef*>(bytes + begin);
    zs.avail_in = uInt(end - begin);
    const int flush = i + 1 == n ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
        zs.avail_out = uInt(out.size() - qsizetype(zs.total_out));
        const int rc = deflate(&zs, flush);
        if (rc == Z_STREAM_END || (flush == Z_SYNC_FLUSH && rc == Z_OK && zs.avail_in == 0 && zs.avail_out > 0))
            break;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return false;
        out.resize(out.size() * 2);
    }
    out.truncate(qsizetype(zs.total_out));
    return true;
}
} // namespace

QByteArray deflate(const QByteArray& plain, int n)
{
    std::vector<QByteArray> compressed(static_cast<size_t>(n));
    std::vector<quint32> sums(size_t(n), 1);
    std::atomic<bool> failed = false;
    run(n, [&](int i) {
        const qsizetype begin = from(i, n, plain.size());
        sums[size_t(i)] = platform::adler32(1, plain.constData() + begin, from(i + 1, n, plain.size()) - begin);
        if (!deflatePart(plain, i, n, compressed[size_t(i)]))
            failed = true;
    });
    if (failed)
        return {};
    qsizetype total = 6;
    for (const QByteArray& c : compressed)
        total += c.size();
    QByteArray out;
    out.reserve(total);
    // The header zlib writes at the fastest level: deflate, a 32 KiB window, no dictionary.
    out.append(char(0x78)).append(char(0x01));
    uLong sum = sums[0];
    for (int i = 0; i < n; ++i) {
        out.append(compressed[size_t(i)]);
        const qsizetype length = from(i + 1, n, plain.size()) - from(i, n, plain.size());
        if (i > 0)
            sum = adler32_combine(sum, sums[size_t(i)], z_off_t(length));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((sum >> shift) & 0xFF));
    return out;
}

} // namespace parts
} // namespace rpc
