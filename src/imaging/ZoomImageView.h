#pragma once
// A picture viewer on a white ground: fitted to the view when shown, zoomed with the mouse wheel around the
// pointer, scrolled by dragging.

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

namespace imaging {

class ZoomImageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit ZoomImageView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }

    // Fits the whole picture into the view (never enlarged past its own size).
    void fitToView();
    // Scale of the picture on screen (1 = one picture pixel per screen pixel).
    qreal zoom() const;
    // Multiplies the zoom, kept between 5 % and 800 %.
    void zoomBy(qreal factor);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    QGraphicsPixmapItem* m_pixmap = nullptr;
    bool m_userZoomed = false;
};

}  // namespace imaging
