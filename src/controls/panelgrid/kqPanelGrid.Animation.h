#pragma once
// One clock for every animated picture of the card lists. A page can carry dozens of link markers; each with a
// movie of its own decoded the GIF again and woke the program on a timer of its own. Here the frames are decoded
// once and one timer steps them. A step repaints only the pictures that can be seen, each its own rectangle; when
// none can, the clock sleeps until one of them is painted again (scrolled into sight, its window restored).

#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <vector>

namespace kq {

class TkqImage;

class AnimationClock : public QObject {
    Q_OBJECT
public:
    // The clock of embedded GIF `index` (see embeddedGifStream); nullptr for an index without an animation.
    static AnimationClock* of(int index);

    int frameCount() const { return int(m_frames.size()); }
    int frameIndex() const { return m_index; }
    QPixmap frame() const { return m_frames.empty() ? QPixmap() : m_frames[size_t(m_index)]; }
    QSize frameSize() const { return m_frames.empty() ? QSize() : m_frames.front().size(); }
    bool isRunning() const { return m_timer.isActive(); }
    // An animated picture joins for its life; a painted one wakes the clock.
    void join(TkqImage* picture);
    void leave(TkqImage* picture);
    void wake();
    // Steps to the next frame and repaints the pictures in sight (what the timer does).
    void step();

private:
    explicit AnimationClock(const QByteArray& gif);
    std::vector<QPixmap> m_frames;
    std::vector<int> m_delays;
    QSet<TkqImage*> m_pictures;
    int m_index = 0;
    QTimer m_timer;
};

}  // namespace kq
