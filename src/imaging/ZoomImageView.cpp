/*
 * Shows one picture, smoothly scaled and scrolled by dragging, and fits it to the view until the
 * user zooms. setPicture clears m_userZoomed and fits the picture. The wheel and zoomBy scale the
 * view's transform and set that flag, so fitPicture, called once the widget is shown, then leaves
 * the user's zoom alone.
 */
#include "imaging/ZoomImageView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QWheelEvent>

namespace imaging {

namespace {
constexpr qreal kMinZoom = 0.05;
constexpr qreal kMaxZoom = 8.0;
constexpr qreal kWheelStep = 1.25;
}  // namespace

ZoomImageView::ZoomImageView(QWidget* parent) : PictureView(Qt::white, parent)
{
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

void ZoomImageView::setPicture(const QImage& picture)
{
    if (QGraphicsPixmapItem* shown = showPicture(picture))
        shown->setTransformationMode(Qt::SmoothTransformation);
    m_userZoomed = false;
    fitToView();
}

void ZoomImageView::fitToView()
{
    fitUnenlarged(2);
}

qreal ZoomImageView::zoom() const
{
    return transform().m11();
}

void ZoomImageView::zoomBy(qreal factor)
{
    // The target is clamped first and the view is then scaled by target over current: at zoom 7, a
    // factor of 1.25 gives 8, a step of 8/7.
    const qreal next = std::clamp(zoom() * factor, kMinZoom, kMaxZoom);
    if (zoom() > 0)
        scale(next / zoom(), next / zoom());
    m_userZoomed = true;
}

void ZoomImageView::wheelEvent(QWheelEvent* event)
{
    // One step for each 120 units of wheel angle; a smaller turn goes to the base class and
    // scrolls instead.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0 || m_picture.isNull()) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    zoomBy(std::pow(kWheelStep, steps));
    event->accept();
}

void ZoomImageView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    fitPicture();
}

void ZoomImageView::fitPicture()
{
    if (!m_userZoomed)
        fitToView();
}

}  // namespace imaging
