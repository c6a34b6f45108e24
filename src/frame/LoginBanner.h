#pragma once
// The picture slider at the top of the login form: five drawn banners that change every 3000 ms, after the last
// back to the first. The pictures are painted, not loaded: each slide is a small description (colours, texts)
// that one free function paints, so a slide can be drawn into an image as well as onto the form.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QTimer>
#include <QWidget>

class LoginBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInterval = 3000;
    static constexpr int kSlideCount = 5;

    explicit LoginBanner(QWidget* parent = nullptr);

    int currentSlide() const { return m_current; }
    void setCurrentSlide(int index);
    // Advances to the next picture (after the last: the first).
    void next();

    QTimer* timer() { return &m_timer; }

    // What one slide shows.
    struct Slide {
        QColor skyTop, skyBottom;   // background gradient
        QColor hillFar, hillNear;   // the two ranges of hills
        QColor accent;              // leaves and the indicator
        QString title;
        QString subtitle;
    };
    static const QList<Slide>& slides();

    // Paints one slide into a rectangle (free of widget state, so it can be drawn into an image).
    static void paintSlide(QPainter& painter, const QRect& rect, const Slide& slide, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_current = 0;
};
