// The link markers' beat: every frame the shared clock steps to repaints each marker in sight, so how often the
// picture changes is what an idle list of orders costs.

#include "controls/panelgrid/kqPanelGrid.GifWriter.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace kq;

namespace {

struct PaceFrames {
    QList<QImage> images;
    QList<int> delaysMs;
};

PaceFrames paceFramesOf(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    PaceFrames f;
    QImage image;
    while (reader.read(&image)) {
        f.images << image.convertToFormat(QImage::Format_ARGB32);
        f.delaysMs << reader.nextImageDelay();
    }
    return f;
}

TEST(MarkerPace, TheLinkMarkerChangesAtMostTwiceASecondAndEveryStepShowsSomethingNew)
{
    const PaceFrames f = paceFramesOf(gifFromStream(embeddedGifStream(1)));
    ASSERT_GE(f.images.size(), 2) << "it still moves";
    int cycleMs = 0;
    for (int d : f.delaysMs)
        cycleMs += d;
    const double stepsPerSecond = 1000.0 * double(f.images.size()) / cycleMs;
    EXPECT_LE(stepsPerSecond, 2.0) << "a beat of " << cycleMs << " ms in " << f.images.size() << " frames";
    EXPECT_LE(cycleMs, 1500) << "still a beat, not a rare blink";
    // A step to the same picture would repaint every marker for nothing.
    for (qsizetype i = 0; i < f.images.size(); ++i)
        EXPECT_NE(f.images[i], f.images[(i + 1) % f.images.size()]) << "frame " << i;
}

TEST(MarkerPace, EachFrameKeepsItsOwnDelay)
{
    QImage a(4, 4, QImage::Format_ARGB32);
    a.fill(Qt::red);
    QImage b = a;
    b.fill(Qt::blue);
    QImage c = a;
    c.fill(Qt::green);
    EXPECT_EQ(paceFramesOf(encodeAnimatedGif({a, b, c}, QList<int>{70, 10, 30})).delaysMs, QList<int>({700, 100, 300}));
    EXPECT_EQ(paceFramesOf(encodeAnimatedGif({a, b, c}, 15)).delaysMs, QList<int>({150, 150, 150}))
        << "one delay for every frame";
}

}  // namespace
