#include "server/JpegCheck.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <mutex>

#include <jpeglib.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace server {

namespace {

using namespace Qt::StringLiterals;

// What libjpeg allocates besides the coefficients: tables, one row of blocks per component and one output row at an
// eighth of the width. A row of the widest picture at an eighth takes a few tens of kilobytes.
constexpr qint64 kDecodeOverhead = 1024 * 1024;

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

// The scans read so far, counted as each one begins.
struct Progress {
    jpeg_progress_mgr pub;  // first: libjpeg hands this back as its own
    int scan = 0;           // the last scan counted
    qint64 reads = 0;       // reads of blocks by the scans so far, in 63rds of a read
    qint64 mostReads = 0;
};

// Called before each row of blocks that a multi-scan picture reads and each row it puts out: a scan beyond the
// last one allowed, or one that would read the picture's blocks more often than allowed, ends the decode before its
// data is read. A refinement of AC coefficients goes through each coefficient of its band in every block: one of
// the whole band costs three times what a first scan costs, so it counts as up to three reads of a block.
void onProgress(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* progress = reinterpret_cast<Progress*>(common->progress);
    if (info->input_scan_number == progress->scan)
        return;
    progress->scan = info->input_scan_number;
    if (progress->scan > kMaxJpegScans)
        onFatalError(common);
    const qint64 cost = info->Ah != 0 && info->Ss > 0 ? 63 + 2 * (info->Se - info->Ss + 1) : 63;
    for (int i = 0; i < info->comps_in_scan; ++i) {
        const jpeg_component_info* c = info->cur_comp_info[i];
        progress->reads += qint64(c->width_in_blocks) * c->height_in_blocks * cost;
    }
    if (progress->reads > progress->mostReads)
        onFatalError(common);
}

// The blocks of all components.
qint64 blocksOf(const jpeg_decompress_struct& info)
{
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += qint64(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    return blocks;
}

// The memory the decode of the picture whose header was read takes at most: the coefficients of the whole picture
// when its scans must all be read before the first row comes out, besides what every decode takes.
qint64 decodeNeeds(const jpeg_decompress_struct& info)
{
    qint64 bytes = kDecodeOverhead;
    if (info.progressive_mode || info.comps_in_scan < info.num_components) {
        // As the coefficient buffer is laid out: whole rows and columns of each component's blocks per MCU.
        for (int i = 0; i < info.num_components; ++i) {
            const jpeg_component_info& c = info.comp_info[i];
            const qint64 columns = (qint64(c.width_in_blocks) + c.h_samp_factor - 1) / c.h_samp_factor * c.h_samp_factor;
            const qint64 rows = (qint64(c.height_in_blocks) + c.v_samp_factor - 1) / c.v_samp_factor * c.v_samp_factor;
            bytes += columns * rows * qint64(sizeof(JBLOCK));
        }
    }
    return bytes;
}

// The coefficients of a picture held whole are freed memory of this thread's heap once the decode is over. Kept there
// (the server keeps freed memory for its next call), every worker that ever checked such a picture would hold its
// part of the budget for good: it goes back to the kernel before the budget counts it free.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

struct Reservation {
    qint64 bytes = 0;  // taken from the budget; given back by the caller of decode()
    bool busy = false; // the budget had no room in time
};

// The budget's part for a decode, taken between libjpeg calls (no jump can leave this function).
bool reserve(Reservation* r, qint64 bytes)
{
    if (bytes > kJpegDecodeMemory)
        return false;
    if (!decodeMemory().take(bytes)) {
        r->busy = true;
        return false;
    }
    r->bytes = bytes;
    return true;
}

// The length of the picture (up to and with its end marker) when the bytes decode as one complete picture within
// the bounds; 0 otherwise.
size_t decode(const unsigned char* data, unsigned long size, const JpegBounds& bounds, Reservation* reservation)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    Progress progress{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = &onFatalError;
    errors.pub.emit_message = &onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    progress.pub.progress_monitor = &onProgress;
    info.progress = &progress.pub;
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0
        || info.image_width > JDIMENSION(bounds.maxSide) || info.image_height > JDIMENSION(bounds.maxSide)
        || qint64(info.image_width) * info.image_height > bounds.maxPixels) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    const qint64 needs = decodeNeeds(info);
    if (!reserve(reservation, needs)) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    progress.mostReads = 63 * std::min(kMaxJpegReadsPerBlock * blocksOf(info), kMaxJpegBlockReads);
    // Should the estimate above ever fall short, libjpeg refuses to allocate the coefficients rather than take more.
    info.mem->max_memory_to_use = long(needs);
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < info.output_height) {
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return 0;
        }
    }
    jpeg_finish_decompress(&info);
    // The source stands right after the end marker.
    const size_t length = size - info.src->bytes_in_buffer;
    jpeg_destroy_decompress(&info);
    return length;
}

} // namespace

JpegCheck checkJpeg(const QByteArray& bytes, const JpegBounds& bounds)
{
    JpegCheck out;
    if (bytes.size() < 4)
        return out;
    Reservation reservation;
    const size_t length = decode(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<unsigned long>(bytes.size()), bounds, &reservation);
    if (reservation.bytes > kDecodeOverhead)
        releaseFreedMemory();
    if (reservation.bytes > 0)
        decodeMemory().give(reservation.bytes);
    if (reservation.busy)
        out.verdict = JpegCheck::Verdict::Busy;
    else if (length > 0) {
        out.verdict = JpegCheck::Verdict::Picture;
        out.length = qsizetype(length);
    }
    return out;
}

QString notJpegRefusal()
{
    return u"上传的图片不是JPG格式的图片。"_s;
}

QString jpegBusyRefusal()
{
    return u"服务器繁忙，请稍后再试。"_s;
}

} // namespace server
