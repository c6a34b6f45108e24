#pragma once
// By default the C library gives freed memory at the top of a heap back to the kernel as soon as 128 KiB of it are
// free, and serves each block above 128 KiB from a mapping of its own that it unmaps on free. A program whose
// calls each build and drop a few MiB (a list of a thousand rows, read, encoded and sent) then takes a page fault
// for every page on every call again: about a fifth of the server's time on such a call, and a tenth of the
// client's reading of it. Freed memory up to the limits below stays with the program for the next call; what the
// program holds stays bounded by its largest moment.

#if defined(__GLIBC__)
#include <malloc.h>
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

} // namespace platform
