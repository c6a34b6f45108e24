// The wire codec against its floor: decoding a 1,000-row users list reply (as the server sends it) against zlib
// inflate + QJsonDocument::fromJson of the same bytes, and encoding it against QJsonDocument::toJson + deflate at
// the fastest level. Both floors build Qt's own JSON values only; ours builds the typed values the program reads.
// The same for the replies a list waits for at each page change: the details of ten enquiries and of ten purchase
// orders with their lines, as the server answered them for the demo company (tests/wire/data).

#include "bench/support/Ratios.h"
#include "platform/core/HeapTuning.h"
#include "platform/core/LocalZone.h"
#include "platform/core/RpcCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>

#include <zlib.h>

namespace {

// Builds n rows of nine columns with fresh uppercase GUIDs, so two calls never give the same
// table. Worked for i = 3: DocNum "YH000003", StaffID "S3" (only rows where i % 3 == 0 get one),
// Enabled true (false only when i % 7 == 0), Remark empty (set only when i % 5 == 0). Credate is
// start plus i × 3607 s plus (i % 1000) ms, so i = 2 gives 10:00:14.002.
rpc::Table usersTable(int n)
{
    using FT = FieldType;
    rpc::Table t;
    t.fields = {{QStringLiteral("DocEntry"), FT::Guid, 36},   {QStringLiteral("DocNum"), FT::String, 20},
                {QStringLiteral("Name"), FT::String, 50},     {QStringLiteral("ShowName"), FT::String, 50},
                {QStringLiteral("StaffName"), FT::String, 50}, {QStringLiteral("StaffID"), FT::String, 36},
                {QStringLiteral("Enabled"), FT::Boolean, 0},  {QStringLiteral("Remark"), FT::Memo, 0},
                {QStringLiteral("Credate"), FT::DateTime, 0}};
    // A local-time start, so every Credate row holds a local date-time.
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0), Qt::LocalTime);
    t.rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        t.rows.append({rpc::Value(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
                       rpc::Value(QStringLiteral("YH%1").arg(i, 6, 10, QLatin1Char('0'))),
                       rpc::Value(QStringLiteral("user%1").arg(i)), rpc::Value(QStringLiteral("用户%1号").arg(i)),
                       rpc::Value(QStringLiteral("员工%1").arg(i)), i % 3 ? rpc::Value(QString()) : rpc::Value(QStringLiteral("S%1").arg(i)),
                       rpc::Value(i % 7 != 0), rpc::Value(i % 5 ? QString() : QStringLiteral("备注：\"维修\"第%1行\n").arg(i)),
                       rpc::Value(start.addSecs(qint64(i) * 3607).addMSecs(i % 1000))});
    }
    return t;
}

// Built once on first use and shared by every benchmark, so all of them work on the same rows and
// the same GUIDs.
const rpc::Reply& reply()
{
    static const rpc::Reply r = [] {
        rpc::Record rec;
        rec.set(QStringLiteral("Result"), true);
        rec.set(QStringLiteral("ResultCount"), 1);
        rec.set(QStringLiteral("Dataset0"), usersTable(1000));
        return rpc::Reply::success(rpc::Value(QStringLiteral("6C1E0A55-7A51-4E0C-9A5B-0E3A1C2D4F60")), rpc::Value(rec));
    }();
    return r;
}

// Encoded once: the decode benchmarks time only decoding. The floor decode feeds these same bytes
// to zlibInflate.
const QByteArray& body()
{
    static const QByteArray b = rpc::encodeReplyBody(reply());
    return b;
}

// Starts from an output buffer eight times the input and doubles it each time it fills. The loop
// runs while inflate returns Z_OK and ends on the stream's end or on any other code. Example: 10
// KB in gives an 80 KB buffer; for a 100 KB result it fills at 80 KB, grows to 160 KB, and is cut
// back to 100 KB.
QByteArray zlibInflate(const QByteArray& in)
{
    z_stream zs{};
    inflateInit(&zs);
    QByteArray out;
    out.resize(in.size() * 8);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        // Grows only when every byte written so far has filled the buffer.
        if (zs.total_out == uLong(out.size()))
            out.resize(out.size() * 2);
        // The output pointer is set again on each pass because a resize can move the buffer's
        // data.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = uInt(out.size() - qsizetype(zs.total_out));
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    out.truncate(qsizetype(zs.total_out));
    inflateEnd(&zs);
    return out;
}

// compressBound is the worst-case size, so one compress2 call always has room. It writes the real
// length back into n. Z_BEST_SPEED is zlib's fastest level.
QByteArray zlibDeflate(const QByteArray& in)
{
    uLongf n = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(n), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.constData()),
              uLong(in.size()), Z_BEST_SPEED);
    out.truncate(qsizetype(n));
    return out;
}

void BM_WireDecode(benchmark::State& state)
{
    for (auto _ : state) {
        // The same body is decoded on every pass. A failed decode marks the run skipped instead of
        // timing an error path.
        auto r = rpc::decodeReplyBody(body());
        if (!r)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(r);
    }
    // The compressed size of the body, in KB.
    state.counters["deflated_KB"] = double(body().size()) / 1024;
}
BENCHMARK(BM_WireDecode)->Unit(benchmark::kMillisecond);

void BM_FloorDecode(benchmark::State& state)
{
    for (auto _ : state) {
        // The floor checks nothing: a failed parse still gives a (null) document.
        QJsonDocument d = QJsonDocument::fromJson(zlibInflate(body()));
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_FloorDecode)->Unit(benchmark::kMillisecond);

void BM_WireEncode(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray b = rpc::encodeReplyBody(reply());
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_WireEncode)->Unit(benchmark::kMillisecond);

void BM_FloorEncode(benchmark::State& state)
{
    // Qt's document is built once, outside the timed loop, from our JSON text of the same reply.
    // Only writing the text and deflating it are timed.
    const QJsonDocument doc = QJsonDocument::fromJson(rpc::encodeReplyJson(reply()));
    for (auto _ : state) {
        QByteArray b = zlibDeflate(doc.toJson(QJsonDocument::Compact));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_FloorEncode)->Unit(benchmark::kMillisecond);

// The details replies, as JSON text (as they were sent, before compression).
const QByteArray& detailsJson(qsizetype which)
{
    // Both files are read once, index 0 the enquiries' details and 1 the orders'. A missing file
    // ends the program, since every details benchmark needs it.
    static const QList<QByteArray> json = [] {
        QList<QByteArray> out;
        for (const char* name : {"enquiry-details.reply.json", "order-details.reply.json"}) {
            QFile f(QStringLiteral(ORVANE_SOURCE_DIR "/tests/wire/data/") + QString::fromLatin1(name));
            if (!f.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", name);
            out.append(f.readAll());
        }
        return out;
    }();
    return json.at(which);
}

const rpc::Reply& detailsReply(qsizetype which)
{
    // Each reply is decoded from its JSON once. The program aborts if the JSON does not decode or
    // does not round-trip.
    static const QList<rpc::Reply> replies = [] {
        QList<rpc::Reply> out;
        for (qsizetype i = 0; i < 2; ++i) {
            auto r = rpc::decodeReplyJson(detailsJson(i));
            if (!r)
                qFatal("cannot decode a details reply: %s", qPrintable(r.error));
            // What is timed writes what the server sent, byte for byte.
            if (rpc::encodeReplyJson(*r) != detailsJson(i))
                qFatal("a details reply is not written back as it was sent");
            out.append(*r);
        }
        return out;
    }();
    return replies.at(which);
}

const QByteArray& detailsBody(qsizetype which)
{
    // The deflated bodies are built once, in the same 0/1 order as detailsJson.
    static const QList<QByteArray> bodies{rpc::deflateBody(detailsJson(0)), rpc::deflateBody(detailsJson(1))};
    return bodies.at(which);
}

// Argument 0: the enquiries' details; 1: the purchase orders'.
void BM_DetailsDecode(benchmark::State& state)
{
    // state.range(0) picks the reply: 0 for enquiries, 1 for orders. Its body is fetched before
    // the timed loop.
    const QByteArray& b = detailsBody(state.range(0));
    for (auto _ : state) {
        auto r = rpc::decodeReplyBody(b);
        if (!r)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(r);
    }
    // Unlike deflated_KB, this counts the uncompressed JSON text.
    state.counters["json_KB"] = double(detailsJson(state.range(0)).size()) / 1024;
}
BENCHMARK(BM_DetailsDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DetailsFloorDecode(benchmark::State& state)
{
    const QByteArray& b = detailsBody(state.range(0));
    for (auto _ : state) {
        QJsonDocument d = QJsonDocument::fromJson(zlibInflate(b));
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DetailsFloorDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DetailsEncode(benchmark::State& state)
{
    const rpc::Reply& r = detailsReply(state.range(0));
    for (auto _ : state) {
        QByteArray b = rpc::encodeReplyBody(r);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_DetailsEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DetailsFloorEncode(benchmark::State& state)
{
    // The floor parses the same JSON text once, outside the loop.
    const QJsonDocument doc = QJsonDocument::fromJson(detailsJson(state.range(0)));
    for (auto _ : state) {
        QByteArray b = zlibDeflate(doc.toJson(QJsonDocument::Compact));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_DetailsFloorEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The date-time texts alone: one per row of the list above.
void BM_DateTimeFromWire(benchmark::State& state)
{
    // The texts are written before timing, one per row from its last column (Credate), so 1,000
    // parses are timed per pass.
    QStringList texts;
    for (const auto& row : reply().result.record().value(u"Dataset0").table().rows)
        texts.append(rpc::dateTimeToWire(row.last().dateTime()));
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(rpc::dateTimeFromWire(t));
}
BENCHMARK(BM_DateTimeFromWire)->Unit(benchmark::kMicrosecond);

void BM_DateTimeToWire(benchmark::State& state)
{
    QList<QDateTime> values;
    // The same 1,000 Credate values, collected before timing.
    for (const auto& row : reply().result.record().value(u"Dataset0").table().rows)
        values.append(row.last().dateTime());
    for (auto _ : state)
        for (const QDateTime& v : values)
            benchmark::DoNotOptimize(rpc::dateTimeToWire(v));
}
BENCHMARK(BM_DateTimeToWire)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    platform::keepLocalZoneLoaded(); // as the programs do
    platform::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    // Each entry pairs a benchmark with its floor by their registered names. The "/0" and "/1"
    // suffixes are the arguments each benchmark was registered with, so they must match the Arg
    // calls above.
    return bench::runWithRatios(argc, argv,
                                {{"decode 1,000-row reply / inflate + QJsonDocument", "BM_WireDecode", "BM_FloorDecode", 2.0, true},
                                 {"encode 1,000-row reply / QJsonDocument + deflate", "BM_WireEncode", "BM_FloorEncode", 1.3, true},
                                 {"decode enquiries' details / inflate + QJsonDocument", "BM_DetailsDecode/0", "BM_DetailsFloorDecode/0", 0, true},
                                 {"decode orders' details / inflate + QJsonDocument", "BM_DetailsDecode/1", "BM_DetailsFloorDecode/1", 0, true},
                                 {"encode enquiries' details / QJsonDocument + deflate", "BM_DetailsEncode/0", "BM_DetailsFloorEncode/0", 0, true},
                                 {"encode orders' details / QJsonDocument + deflate", "BM_DetailsEncode/1", "BM_DetailsFloorEncode/1", 0, true}});
}
