/*
 * Decodes one embedded GIF into frames and per-frame delays once, and steps the frames of every
 * picture that joined it on a single timer. of() makes each clock on first request. Pictures join
 * for their life and leave when done, and a leave that empties the set stops the timer. wake(),
 * called when a picture is painted, starts the timer only if there are several frames, joined
 * pictures and no active timer. step() advances the frame, repaints the pictures in sight and
 * stops the timer when none is.
 */
#include "controls/panelgrid/kqPanelGrid.Animation.h"

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <memory>

namespace kq {

AnimationClock::AnimationClock(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QImage image;
    while (reader.read(&image)) {
        m_frames.push_back(QPixmap::fromImage(image));
        // Each frame shows at least 20 ms. Example: a delay of 0 becomes 20, and 100 stays 100.
        m_delays.push_back(std::max(reader.nextImageDelay(), 20));
    }
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::step);
}

AnimationClock* AnimationClock::of(int index)
{
    // There are only two slots, each made on first request; any other index gives nullptr.
    static std::array<std::unique_ptr<AnimationClock>, 2> clocks;
    if (index < 0 || index >= int(clocks.size()))
        return nullptr;
    if (!clocks[size_t(index)])
        clocks[size_t(index)].reset(new AnimationClock(gifFromStream(embeddedGifStream(index))));
    return clocks[size_t(index)].get();
}

void AnimationClock::join(TkqImage* picture)
{
    // A page joins and leaves hundreds of markers at once: a search of the list for each made that quadratic.
    m_pictures.insert(picture);
}

void AnimationClock::leave(TkqImage* picture)
{
    m_pictures.remove(picture);
    if (m_pictures.isEmpty())
        m_timer.stop();
}

void AnimationClock::wake()
{
    if (m_frames.size() > 1 && !m_pictures.isEmpty() && !m_timer.isActive())
        m_timer.start(m_delays[size_t(m_index)]);
}

void AnimationClock::step()
{
    if (m_frames.size() < 2)
        return;
    // Wraps around: with 3 frames, index 2 steps to 0. The interval then becomes the new frame's
    // own delay.
    m_index = (m_index + 1) % int(m_frames.size());
    bool seen = false;
    for (TkqImage* picture : m_pictures) {
        if (picture->inSight()) {
            picture->update();
            seen = true;
        }
    }
    if (seen)
        m_timer.setInterval(m_delays[size_t(m_index)]);
    else
        m_timer.stop();
}

}  // namespace kq
