#pragma once
// A small writer of looping animated GIFs for the library's own animations. Qt reads GIFs but cannot write
// them, and the two animations are simple enough to encode here: at most 127 colours plus transparency,
// and LZW data written as plain 8-bit codes with a clear code often enough that the code width never grows.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace kq {

// All frames must have the size of the first. Pixels with alpha below 128 become transparent. Each frame shows for
// its own delay (the last delay given goes for the frames beyond).
QByteArray encodeAnimatedGif(const QList<QImage>& frames, const QList<int>& delayCentiseconds);
inline QByteArray encodeAnimatedGif(const QList<QImage>& frames, int delayCentiseconds)
{
    return encodeAnimatedGif(frames, QList<int>{delayCentiseconds});
}

}  // namespace kq
