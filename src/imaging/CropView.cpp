/*
 * A picture view fitted to the viewport without scroll bars, where a left-button drag selects a
 * rectangle in picture pixels. Press anchors the drag and clears the old selection. Move rebuilds
 * the rectangle through setSelection, which clips it, updates both outline items and emits
 * selectionChanged only on change. cropped copies that area.
 */
#include "imaging/CropView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>

namespace imaging {

CropView::CropView(QWidget* parent) : PictureView(Qt::white, parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::CrossCursor);

    QPen white(Qt::white, 0);
    // A solid white line under red dashes (higher z) keeps the border visible on light and dark
    // pictures; width 0 makes both cosmetic, one screen pixel at any zoom.
    m_outline = scene()->addRect(QRectF(), white);
    QPen red(QColor(0xE0, 0x20, 0x20), 0, Qt::DashLine);
    m_dashes = scene()->addRect(QRectF(), red);
    m_outline->setZValue(1);
    m_dashes->setZValue(2);
    m_outline->setVisible(false);
    m_dashes->setVisible(false);
}

void CropView::setPicture(const QImage& picture)
{
    showPicture(picture);
    clearSelection();
    fitPicture();
}

void CropView::setSelection(const QRect& rect)
{
    // A rect (-5,-5,20,20) on a 10×10 picture clips to (0,0,10,10); a rect wholly outside clips to
    // empty and is stored as a null QRect.
    const QRect within = rect.normalized() & QRect(QPoint(0, 0), m_picture.size());
    const QRect next = within.isEmpty() ? QRect() : within;
    m_outline->setRect(next);
    m_dashes->setRect(next);
    m_outline->setVisible(!next.isEmpty());
    m_dashes->setVisible(!next.isEmpty());
    if (next == m_selection)
        return;
    m_selection = next;
    emit selectionChanged(m_selection);
}

QImage CropView::cropped() const
{
    return hasSelection() ? m_picture.copy(m_selection) : m_picture;
}

QPoint CropView::pixelAt(QPoint viewPoint) const
{
    const QPointF p = mapToScene(viewPoint);
    // Clamps to 0…width, not width − 1, because the result is a pixel corner; a drag to the far
    // edge still includes the last column.
    return {std::clamp(qRound(p.x()), 0, m_picture.width()), std::clamp(qRound(p.y()), 0, m_picture.height())};
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_picture.isNull()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Every left press starts a new selection, so a click without a drag leaves nothing selected.
    m_selecting = true;
    m_anchor = pixelAt(event->position().toPoint());
    clearSelection();
    event->accept();
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPoint here = pixelAt(event->position().toPoint());
    // The points are pixel corners: the selection covers the pixels between them.
    const int left = std::min(m_anchor.x(), here.x()), right = std::max(m_anchor.x(), here.x());
    const int top = std::min(m_anchor.y(), here.y()), bottom = std::max(m_anchor.y(), here.y());
    // Equal corners give zero width or height, which setSelection turns into no selection.
    setSelection(QRect(left, top, right - left, bottom - top));
    event->accept();
}

void CropView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_selecting) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    event->accept();
}

void CropView::fitPicture()
{
    resetTransform();
    if (m_picture.isNull())
        return;
    fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
}

}  // namespace imaging
