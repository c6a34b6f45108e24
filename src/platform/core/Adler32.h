#pragma once
// The Adler-32 checksum that ends a zlib stream (RFC 1950), summed sixteen bytes at a step. zlib's own sums a byte
// at a time: on a reply of a few dozen kilobytes that was a fifth of inflating it.

#include <QtGlobal>

namespace platform {

// The checksum of n bytes continued from `adler` (1 before the first byte), as zlib's adler32() gives it.
quint32 adler32(quint32 adler, const char* data, qsizetype n);

} // namespace platform
