#pragma once
// Large bodies are written and compressed in parts, each on a thread of its own, and the parts joined in order:
// the text and the stream are those one thread would make, ready in a fraction of the time. A part is large enough
// (a few megabytes, tens of thousands of cells) that starting its thread costs next to nothing beside it.

#include <QByteArray>
#include <QtGlobal>

#include <functional>

namespace rpc::parts {

// How many parts a job of `units` makes when each holds at least `minPart` units: one up to twice that, at most as
// many as the codec's threads (setCodecThreads).
int count(qsizetype units, qsizetype minPart);

// Runs job(i) for every i in [0, n): job(0) on the calling thread, the others on threads of their own. Returns when
// all have ended; an exception a job threw is thrown again here (the first, by part).
void run(int n, const std::function<void(int)>& job);

// Rows or bytes [from, to) of part i of n over `units`.
inline qsizetype from(int i, int n, qsizetype units) { return units * i / n; }

// `plain` as one zlib stream at the fastest level, compressed in n parts: each part a raw deflate that has the 32 KiB
// before it as its history, ended on a byte (a sync flush) but the last; the checksum is that of the whole text.
// Empty when zlib could not make a state.
QByteArray deflate(const QByteArray& plain, int n);

} // namespace rpc::parts
