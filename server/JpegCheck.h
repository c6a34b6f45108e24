#pragma once
// Whether bytes sent as a picture are a JPEG picture: proven by decoding the whole compressed stream with
// libjpeg, not by looking at the first bytes (a signature is easily put in front of anything). The picture is
// decoded at an eighth of its size, which still reads every coefficient of the stream but keeps the work small.
//
// The bytes come from anybody, before login too, so the decode is bounded before it begins: a header that claims
// more pixels than the kind of picture can have is refused as soon as it is read. A picture whose scans must all be
// read before its first row comes out (progressive, or one scan per component) is not held whole: reading a scan
// depends on no more of the coefficients read before it than whether each one is zero, so the check keeps one bit
// per coefficient (a sixteenth of the coefficients themselves) and only the row of blocks being read in full. Every
// check first takes what its decode will hold from one budget that all the checks of the process share, and waits
// its turn while the others hold it; the decoder's allocations are counted against that part and stop the decode
// should they ever go beyond it. The decode stops at the first sign of corrupt data, and before a scan that would
// make the picture's scans too many or its work too long. A check holds no database transaction: it may take a
// while, and nothing may wait on it.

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

// The memory that all the checks of a process running at once may give their decodes, and how long a check waits
// for its part of it. One check never needs more than about 30 MB (a picture of 64 Mi pixels in three components
// at full colour resolution): a picture that would is refused as too large.
inline constexpr qint64 kJpegDecodeMemory = 32 * 1024 * 1024;
inline constexpr int kJpegMemoryWaitMs = 30 * 1000;
// More scans than any encoder makes of a picture (a progressive colour picture has about ten; one that sends each
// band in many small scans a few dozen), and at most as many block reads by all its scans as a progressive photograph
// of about 20 Mi pixels takes, counting the refinement of a block's whole band as three reads (see JpegCheck.cpp).
// With the bounds of the kind they bound the work of a check.
inline constexpr int kMaxJpegScans = 64;
inline constexpr qint64 kMaxJpegBlockReads = 8 * 1024 * 1024;

struct JpegCheck {
    enum class Verdict {
        Picture,     // one complete JPEG picture within the bounds, decoded without a warning
        NotPicture,  // anything else
        TooLarge,    // a JPEG stream so far, but beyond the bounds: more pixels, scans or work than are taken
        Busy,        // the shared memory did not become free in time: nothing was decided
    };
    Verdict verdict = Verdict::NotPicture;
    // The picture's own bytes, from its start marker to its end marker: bytes after them are no part of it.
    qsizetype length = 0;
};

JpegCheck checkJpeg(const QByteArray& bytes, const JpegBounds& bounds);

// The answer of an upload whose check found no picture it takes; empty for a picture.
QString jpegRefusal(JpegCheck::Verdict verdict);
// The answers of an upload whose bytes are not a JPEG picture, of one beyond the bounds, and of a check that found no
// memory.
QString notJpegRefusal();
QString jpegTooLargeRefusal();
QString jpegBusyRefusal();

// What the checks of the process have done since it began or since the last reset: how many began to decode, and
// what their decoders have asked of their memory managers (the coefficients' bits and rows included), in bytes:
// the most that one check held, and the most that all of them held at one moment.
struct JpegCheckCounts {
    qint64 checks = 0;
    qint64 mostHeldByOne = 0;
    qint64 mostHeldByAll = 0;
};
JpegCheckCounts jpegCheckCounts();
void resetJpegCheckCounts();

} // namespace server
