#pragma once
// By default the C library gives freed memory at the top of a heap back to the kernel as soon as 128 KiB of it are
// free, and serves each block above 128 KiB from a mapping of its own that it unmaps on free. A program whose
// calls each build and drop a few MiB (a list of a thousand rows, read, encoded and sent) then takes a page fault
// for every page on every call again: about a fifth of the server's time on such a call, and a tenth of the
// client's reading of it. Freed memory up to the limits below stays with the program for the next call; what the
// program holds stays bounded by its largest moment.

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

// Call it first thing in main(), before any thread starts.
inline void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}

// A buffer of many megabytes about to be written for the first time (an answer's text, a reply inflated): its whole
// 2 MiB stretches are asked of the kernel as huge pages, a page fault each instead of 512. Writing a fresh 30 MB
// text otherwise cost more in page faults than in writing it. Where the kernel gives no huge pages, nothing changes.
inline void preferHugePages(void* data, qsizetype size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr quintptr huge = 2 * 1024 * 1024;
    if (size < qsizetype(2 * huge))
        return;
    const quintptr begin = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace platform
