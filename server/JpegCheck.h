#pragma once
// Whether bytes sent as a picture are a JPEG picture: proven by decoding the whole compressed stream with
// libjpeg, not by looking at the first bytes (a signature is easily put in front of anything). The picture is
// decoded at an eighth of its size, which still reads every coefficient of the stream but keeps the work small.
//
// The bytes come from anybody, before login too, so the decode is bounded before it begins: a header that claims
// more pixels than the kind of picture can have is refused as soon as it is read; a picture whose scans must all be
// held at once (progressive, or one scan per component) first takes the memory of its coefficients from one budget
// that every check of the process shares, and is refused when it needs more than the whole budget; the decode
// stops at the first sign of corrupt data, and before a scan that would make the picture's scans too many or read
// its blocks too often. A check holds no database transaction: it may take a while, and nothing may wait on it.

#include "platform/core/FileGroups.h"

#include <QByteArray>
#include <QString>

namespace server {

// The largest picture of a kind.
struct JpegBounds {
    int maxSide = 0;       // width and height each
    qint64 maxPixels = 0;  // width × height
};

// A document's pictures are the squares the client makes of them, never larger than the large one of a pair.
inline constexpr JpegBounds kDocumentPictureBounds{filegroups::kLargePictureSide,
                                                   qint64(filegroups::kLargePictureSide) * filegroups::kLargePictureSide};

// The memory that all the checks of a process running at once may give the coefficients of the pictures they hold
// whole, and how long a check waits for its part of it.
inline constexpr qint64 kJpegDecodeMemory = 32 * 1024 * 1024;
inline constexpr int kJpegMemoryWaitMs = 30 * 1000;
// More scans than any encoder makes of a picture (a progressive colour picture has about ten); more reads of each
// block by all the scans together (a progressive picture's scans read each block about ten times, refinements
// counted as up to three reads: see JpegCheck.cpp); and at most as many block reads in all as a sequential picture
// of 64 Mi pixels in four components takes. With the bounds of the kind they bound the work of a check.
inline constexpr int kMaxJpegScans = 64;
inline constexpr qint64 kMaxJpegReadsPerBlock = 32;
inline constexpr qint64 kMaxJpegBlockReads = 4 * 1024 * 1024;

struct JpegCheck {
    enum class Verdict {
        Picture,     // one complete JPEG picture within the bounds, decoded without a warning
        NotPicture,  // anything else
        Busy,        // the shared memory did not become free in time: nothing was decided
    };
    Verdict verdict = Verdict::NotPicture;
    // The picture's own bytes, from its start marker to its end marker: bytes after them are no part of it.
    qsizetype length = 0;
};

JpegCheck checkJpeg(const QByteArray& bytes, const JpegBounds& bounds);

// The answers of an upload whose bytes are not such a picture, and of a check that found no memory.
QString notJpegRefusal();
QString jpegBusyRefusal();

} // namespace server
