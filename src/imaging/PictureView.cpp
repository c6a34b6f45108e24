/*
 * Base of the picture views: showPicture swaps the pixmap item and sets the scene rect to the
 * picture's size, and each resize re-runs the subclass's fitPicture.
 */
#include "imaging/PictureView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

#include <algorithm>

namespace imaging {

PictureView::PictureView(const QBrush& ground, QWidget* parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::SmoothPixmapTransform);
    setBackgroundBrush(ground);
    setAlignment(Qt::AlignCenter);
}

QGraphicsPixmapItem* PictureView::showPicture(const QImage& picture)
{
    m_picture = picture;
    delete m_pixmap;
    m_pixmap = picture.isNull() ? nullptr : scene()->addPixmap(QPixmap::fromImage(picture));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    return m_pixmap;
}

void PictureView::fitUnenlarged(int margin)
{
    resetTransform();
    if (m_picture.isNull())
        return;
    const QSize room = viewport()->size() - QSize(margin, margin);
    // With an 800×600 viewport and margin 4, room is 796×596; a 1592×1000 picture gets min(1, 0.5,
    // 0.596) = 0.5. A viewport no larger than the margin keeps the identity.
    const qreal scale = std::min({1.0, qreal(room.width()) / m_picture.width(), qreal(room.height()) / m_picture.height()});
    if (scale > 0)
        setTransform(QTransform::fromScale(scale, scale));
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fitPicture();
}

}  // namespace imaging
