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

ZoomImageView::ZoomImageView(QWidget* parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(Qt::white);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAlignment(Qt::AlignCenter);
}

void ZoomImageView::setPicture(const QImage& picture)
{
    m_picture = picture;
    delete m_pixmap;
    m_pixmap = picture.isNull() ? nullptr : scene()->addPixmap(QPixmap::fromImage(picture));
    if (m_pixmap)
        m_pixmap->setTransformationMode(Qt::SmoothTransformation);
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    m_userZoomed = false;
    fitToView();
}

void ZoomImageView::fitToView()
{
    resetTransform();
    if (m_picture.isNull())
        return;
    const QSize room = viewport()->size() - QSize(2, 2);
    const qreal scale = std::min({1.0, qreal(room.width()) / m_picture.width(), qreal(room.height()) / m_picture.height()});
    if (scale > 0)
        setTransform(QTransform::fromScale(scale, scale));
}

qreal ZoomImageView::zoom() const
{
    return transform().m11();
}

void ZoomImageView::zoomBy(qreal factor)
{
    const qreal next = std::clamp(zoom() * factor, kMinZoom, kMaxZoom);
    if (zoom() > 0)
        scale(next / zoom(), next / zoom());
    m_userZoomed = true;
}

void ZoomImageView::wheelEvent(QWheelEvent* event)
{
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
    if (!m_userZoomed)
        fitToView();
}

void ZoomImageView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (!m_userZoomed)
        fitToView();
}

}  // namespace imaging
