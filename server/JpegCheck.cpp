#include "server/JpegCheck.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <jpeglib.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace server {

namespace {

using namespace Qt::StringLiterals;

// What libjpeg allocates besides the coefficients: tables, one row of blocks per component and the rows of samples
// at an eighth of the size. A row of the widest picture at an eighth takes a few tens of kilobytes.
constexpr qint64 kDecodeOverhead = 1024 * 1024;
// What reading a header may take before the check has its part of the budget: the decoder's own structures and
// the tables, a few kilobytes.
constexpr qint64 kHeaderMemory = 64 * 1024;
// A coefficient that is not zero, as the check gives it back to the decoder: the decoder asks of an earlier
// coefficient only whether it is zero (or, in arithmetic coding, whether it is at the bits of an earlier pass, at
// most the 13th), and this one is at all of them.
constexpr JCOEF kNonZero = 0x4000;

// The memory budget of the process's checks. A check takes what its picture needs before libjpeg allocates it and
// gives it back when done; one that finds too little waits for the checks before it (each is bounded in time).
class DecodeMemory {
public:
    bool take(qint64 bytes)
    {
        std::unique_lock lock(m_lock);
        const bool free = m_freed.wait_for(lock, std::chrono::milliseconds(kJpegMemoryWaitMs),
                                           [&] { return m_used + bytes <= kJpegDecodeMemory; });
        if (free)
            m_used += bytes;
        return free;
    }

    void give(qint64 bytes)
    {
        {
            std::lock_guard lock(m_lock);
            m_used -= bytes;
        }
        m_freed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_freed;
    qint64 m_used = 0;
};

DecodeMemory& decodeMemory()
{
    static DecodeMemory memory;
    return memory;
}

// The checks begun, and what their decoders have asked for: all of them now, and the most.
std::atomic<qint64> g_checks{0};
std::atomic<qint64> g_heldByAll{0};
std::atomic<qint64> g_mostByAll{0};
std::atomic<qint64> g_mostByOne{0};

void raiseTo(std::atomic<qint64>& most, qint64 value)
{
    qint64 seen = most.load();
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
}

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the decoder below.
// Only plain C data lives between setjmp and the jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onFatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// A warning (a truncated stream, corrupt data that libjpeg would paper over) already decides that the bytes are not
// one complete picture: the decode stops there rather than reading on with the gaps filled in.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        onFatalError(info);
}

// The coefficients of one component of a picture whose scans must all be read before its first row comes out: a
// bit for each, set where it is not zero, and the rows of blocks that the decoder reads or writes now in full. The
// decoder reaches them only through access_virt_barray, one row of blocks (a row of MCUs) after the other.
struct BitArray {
    JDIMENSION columns = 0;
    JDIMENSION rows = 0;
    JDIMENSION maxAccess = 0;
    quint64* bits = nullptr;           // a word per block
    JBLOCKROW window = nullptr;        // the rows in full
    JBLOCKARRAY windowRows = nullptr;  // pointers to them, as the decoder takes them
    JDIMENSION windowSize = 0;         // rows the window has room for
    JDIMENSION first = 0;              // the rows in it now
    JDIMENSION count = 0;
    bool written = false;              // handed out for writing since they were put in it
    BitArray* next = nullptr;
};

// One check's decode: its part of the budget, what its decoder asked for, why it stopped, and the functions of
// the memory manager that the counting ones below call.
struct Decode {
    qint64 part = kHeaderMemory;
    qint64 held = 0;
    bool tooLarge = false;
    BitArray* arrays = nullptr;
    void* (*allocSmall)(j_common_ptr, int, size_t) = nullptr;
    void* (*allocLarge)(j_common_ptr, int, size_t) = nullptr;
    JSAMPARRAY (*allocSarray)(j_common_ptr, int, JDIMENSION, JDIMENSION) = nullptr;
    JBLOCKARRAY (*allocBarray)(j_common_ptr, int, JDIMENSION, JDIMENSION) = nullptr;
    void (*realize)(j_common_ptr) = nullptr;
};

Decode& decodeOf(j_common_ptr info)
{
    return *static_cast<Decode*>(info->client_data);
}

// Counts an allocation the decoder is about to make; beyond the check's part the decode stops instead.
void count(j_common_ptr info, qint64 bytes)
{
    Decode& d = decodeOf(info);
    if (d.held + bytes > d.part) {
        d.tooLarge = true;
        onFatalError(info);
    }
    d.held += bytes;
    raiseTo(g_mostByAll, g_heldByAll += bytes);
    raiseTo(g_mostByOne, d.held);
}

void* countedSmall(j_common_ptr info, int pool, size_t size)
{
    count(info, qint64(size));
    return decodeOf(info).allocSmall(info, pool, size);
}

void* countedLarge(j_common_ptr info, int pool, size_t size)
{
    count(info, qint64(size));
    return decodeOf(info).allocLarge(info, pool, size);
}

JSAMPARRAY countedSarray(j_common_ptr info, int pool, JDIMENSION samples, JDIMENSION rows)
{
    count(info, qint64(samples) * rows * qint64(sizeof(JSAMPLE)) + qint64(rows) * qint64(sizeof(JSAMPROW)));
    return decodeOf(info).allocSarray(info, pool, samples, rows);
}

JBLOCKARRAY countedBarray(j_common_ptr info, int pool, JDIMENSION blocks, JDIMENSION rows)
{
    count(info, qint64(blocks) * rows * qint64(sizeof(JBLOCK)) + qint64(rows) * qint64(sizeof(JBLOCKROW)));
    return decodeOf(info).allocBarray(info, pool, blocks, rows);
}

jvirt_barray_ptr requestBits(j_common_ptr info, int pool, boolean, JDIMENSION columns, JDIMENSION rows,
                             JDIMENSION maxAccess)
{
    if (pool != JPOOL_IMAGE || columns == 0 || rows == 0 || maxAccess == 0)
        onFatalError(info);
    auto* a = static_cast<BitArray*>(info->mem->alloc_small(info, JPOOL_IMAGE, sizeof(BitArray)));
    *a = BitArray{};
    a->columns = columns;
    a->rows = rows;
    a->maxAccess = maxAccess;
    Decode& d = decodeOf(info);
    a->next = d.arrays;
    d.arrays = a;
    return reinterpret_cast<jvirt_barray_ptr>(a);
}

void realizeBits(j_common_ptr info)
{
    for (BitArray* a = decodeOf(info).arrays; a; a = a->next) {
        if (a->bits)
            continue;
        const size_t bytes = size_t(a->columns) * a->rows * sizeof(quint64);
        a->bits = static_cast<quint64*>(info->mem->alloc_large(info, JPOOL_IMAGE, bytes));
        std::memset(a->bits, 0, bytes);
    }
    decodeOf(info).realize(info);
}

void pack(BitArray* a)
{
    for (JDIMENSION r = 0; r < a->count; ++r) {
        const JBLOCKROW row = a->windowRows[r];
        quint64* bits = a->bits + size_t(a->first + r) * a->columns;
        for (JDIMENSION c = 0; c < a->columns; ++c) {
            quint64 mask = 0;
            for (int k = 0; k < DCTSIZE2; ++k)
                mask |= quint64(row[c][k] != 0) << k;
            bits[c] = mask;
        }
    }
}

void unpack(BitArray* a)
{
    for (JDIMENSION r = 0; r < a->count; ++r) {
        const JBLOCKROW row = a->windowRows[r];
        const quint64* bits = a->bits + size_t(a->first + r) * a->columns;
        std::memset(row, 0, size_t(a->columns) * sizeof(JBLOCK));
        for (JDIMENSION c = 0; c < a->columns; ++c)
            for (quint64 mask = bits[c]; mask != 0; mask &= mask - 1)
                row[c][std::countr_zero(mask)] = kNonZero;
    }
}

JBLOCKARRAY accessBits(j_common_ptr info, jvirt_barray_ptr ptr, JDIMENSION first, JDIMENSION count,
                       boolean writable)
{
    auto* a = reinterpret_cast<BitArray*>(ptr);
    if (!a->bits || count == 0 || count > a->maxAccess || first > a->rows || count > a->rows - first)
        onFatalError(info);
    if (a->count == 0 || first != a->first || count > a->count) {
        if (a->written)
            pack(a);
        if (count > a->windowSize) {
            a->window = static_cast<JBLOCKROW>(
                info->mem->alloc_large(info, JPOOL_IMAGE, size_t(count) * a->columns * sizeof(JBLOCK)));
            a->windowRows = static_cast<JBLOCKARRAY>(
                info->mem->alloc_small(info, JPOOL_IMAGE, size_t(count) * sizeof(JBLOCKROW)));
            for (JDIMENSION r = 0; r < count; ++r)
                a->windowRows[r] = a->window + size_t(r) * a->columns;
            a->windowSize = count;
        }
        a->first = first;
        a->count = count;
        a->written = false;
        unpack(a);
    }
    a->written = a->written || writable;
    return a->windowRows;
}

// The decoder's memory goes through the counting functions, and whole pictures into bits.
void countAllocations(j_decompress_ptr info, Decode* d)
{
    info->client_data = d;
    jpeg_memory_mgr* mem = info->mem;
    d->allocSmall = mem->alloc_small;
    d->allocLarge = mem->alloc_large;
    d->allocSarray = mem->alloc_sarray;
    d->allocBarray = mem->alloc_barray;
    d->realize = mem->realize_virt_arrays;
    mem->alloc_small = &countedSmall;
    mem->alloc_large = &countedLarge;
    mem->alloc_sarray = &countedSarray;
    mem->alloc_barray = &countedBarray;
    mem->request_virt_barray = &requestBits;
    mem->realize_virt_arrays = &realizeBits;
    mem->access_virt_barray = &accessBits;
}

// The scans read so far, counted as each one begins.
struct Progress {
    jpeg_progress_mgr pub;  // first: libjpeg hands this back as its own
    int scan = 0;           // the last scan counted
    qint64 reads = 0;       // reads of blocks by the scans so far, in 63rds of a read
};

// Called before each row of blocks that a multi-scan picture reads and each row it puts out: a scan beyond the
// last one allowed, or one that would make the picture's reads of blocks too many, ends the decode before its data
// is read. A refinement of AC coefficients goes through each coefficient of its band in every block: one of the
// whole band costs three times what a first scan costs, so it counts as up to three reads of a block.
void onProgress(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* progress = reinterpret_cast<Progress*>(common->progress);
    if (info->input_scan_number == progress->scan)
        return;
    progress->scan = info->input_scan_number;
    const qint64 cost = info->Ah != 0 && info->Ss > 0 ? 63 + 2 * (info->Se - info->Ss + 1) : 63;
    for (int i = 0; i < info->comps_in_scan; ++i) {
        const jpeg_component_info* c = info->cur_comp_info[i];
        progress->reads += qint64(c->width_in_blocks) * c->height_in_blocks * cost;
    }
    if (progress->scan > kMaxJpegScans || progress->reads > 63 * kMaxJpegBlockReads) {
        decodeOf(common).tooLarge = true;
        onFatalError(common);
    }
}

// Whether the picture's scans must all be read before its first row comes out.
bool heldWhole(const jpeg_decompress_struct& info)
{
    return info.progressive_mode || info.comps_in_scan < info.num_components;
}

// The memory the decode of the picture whose header was read takes at most: the bits of the coefficients and a row
// of blocks of each component when the picture is held whole, besides what every decode takes.
qint64 decodeNeeds(const jpeg_decompress_struct& info)
{
    qint64 bytes = kDecodeOverhead;
    if (heldWhole(info)) {
        // As the coefficient buffer is laid out: whole rows and columns of each component's blocks per MCU.
        for (int i = 0; i < info.num_components; ++i) {
            const jpeg_component_info& c = info.comp_info[i];
            const qint64 columns = (qint64(c.width_in_blocks) + c.h_samp_factor - 1) / c.h_samp_factor * c.h_samp_factor;
            const qint64 rows = (qint64(c.height_in_blocks) + c.v_samp_factor - 1) / c.v_samp_factor * c.v_samp_factor;
            bytes += columns * rows * qint64(sizeof(quint64)) + columns * c.v_samp_factor * qint64(sizeof(JBLOCK))
                     + qint64(sizeof(BitArray)) + c.v_samp_factor * qint64(sizeof(JBLOCKROW));
        }
    }
    return bytes;
}

// Freed memory of this thread's heap once the decode is over goes back to the kernel before the budget counts it
// free: kept there (the server keeps freed memory for its next call), every worker that ever checked a large
// picture would hold its part of the budget for good.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

struct Outcome {
    size_t length = 0;     // of the picture, when the bytes are one
    qint64 taken = 0;      // taken from the budget; given back by the caller of decode()
    bool busy = false;     // the budget had no room in time
    bool tooLarge = false; // beyond the bounds
};

// The budget's part for a decode, taken between libjpeg calls (no jump can leave this function).
bool reserve(Outcome* out, qint64 bytes)
{
    if (bytes > kJpegDecodeMemory) {
        out->tooLarge = true;
        return false;
    }
    if (!decodeMemory().take(bytes)) {
        out->busy = true;
        return false;
    }
    out->taken = bytes;
    return true;
}

// Decodes the bytes within the bounds; the outcome's length is the picture's (up to and with its end marker) when
// they are one complete picture.
// `counted` lives outside, as what libjpeg's jump may leave behind must.
void decode(const unsigned char* data, unsigned long size, const JpegBounds& bounds, Outcome* out, Decode* counted)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    Progress progress{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = &onFatalError;
    errors.pub.emit_message = &onMessage;
    if (setjmp(errors.jump)) {
        out->tooLarge = out->tooLarge || counted->tooLarge;
        jpeg_destroy_decompress(&info);
        g_heldByAll -= counted->held;
        return;
    }
    jpeg_create_decompress(&info);
    countAllocations(&info, counted);
    progress.pub.progress_monitor = &onProgress;
    info.progress = &progress.pub;
    jpeg_mem_src(&info, data, size);
    const bool header = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0;
    if (!header || info.image_width > JDIMENSION(bounds.maxSide) || info.image_height > JDIMENSION(bounds.maxSide)
        || qint64(info.image_width) * info.image_height > bounds.maxPixels) {
        out->tooLarge = header;
        jpeg_destroy_decompress(&info);
        g_heldByAll -= counted->held;
        return;
    }
    const qint64 needs = decodeNeeds(info);
    if (!reserve(out, needs)) {
        jpeg_destroy_decompress(&info);
        g_heldByAll -= counted->held;
        return;
    }
    counted->part = needs;
    info.do_block_smoothing = FALSE; // it would read the coefficients themselves, which the check does not keep
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < info.output_height) {
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            g_heldByAll -= counted->held;
            return;
        }
    }
    jpeg_finish_decompress(&info);
    // The source stands right after the end marker.
    out->length = size - info.src->bytes_in_buffer;
    jpeg_destroy_decompress(&info);
    g_heldByAll -= counted->held;
}

} // namespace

JpegCheck checkJpeg(const QByteArray& bytes, const JpegBounds& bounds)
{
    JpegCheck out;
    if (bytes.size() < 4)
        return out;
    ++g_checks;
    Outcome outcome;
    Decode counted;
    decode(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()), bounds,
           &outcome, &counted);
    if (outcome.taken > kDecodeOverhead)
        releaseFreedMemory();
    if (outcome.taken > 0)
        decodeMemory().give(outcome.taken);
    if (outcome.busy)
        out.verdict = JpegCheck::Verdict::Busy;
    else if (outcome.tooLarge)
        out.verdict = JpegCheck::Verdict::TooLarge;
    else if (outcome.length > 0) {
        out.verdict = JpegCheck::Verdict::Picture;
        out.length = qsizetype(outcome.length);
    }
    return out;
}

QString jpegRefusal(JpegCheck::Verdict verdict)
{
    switch (verdict) {
    case JpegCheck::Verdict::Picture:
        return {};
    case JpegCheck::Verdict::TooLarge:
        return jpegTooLargeRefusal();
    case JpegCheck::Verdict::Busy:
        return jpegBusyRefusal();
    case JpegCheck::Verdict::NotPicture:
        break;
    }
    return notJpegRefusal();
}

QString notJpegRefusal()
{
    return u"上传的图片不是JPG格式的图片。"_s;
}

QString jpegTooLargeRefusal()
{
    return u"上传的图片过大或过于复杂，请缩小图片后重新上传。"_s;
}

QString jpegBusyRefusal()
{
    return u"服务器繁忙，请稍后再试。"_s;
}

JpegCheckCounts jpegCheckCounts()
{
    return {g_checks.load(), g_mostByOne.load(), g_mostByAll.load()};
}

void resetJpegCheckCounts()
{
    g_checks = 0;
    g_mostByOne = 0;
    g_mostByAll = g_heldByAll.load();
}

} // namespace server
