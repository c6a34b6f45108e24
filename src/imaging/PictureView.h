#pragma once
// What the picture views share: one picture in a scene of its own size, centred on a plain ground, scaled
// smoothly, and fitted again whenever the view changes size.

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

namespace imaging {

class PictureView : public QGraphicsView {
    Q_OBJECT
public:
    QImage picture() const { return m_picture; }

protected:
    PictureView(const QBrush& ground, QWidget* parent);

    // Shows `picture` in place of the one shown; its item (null for a null picture).
    QGraphicsPixmapItem* showPicture(const QImage& picture);
    // Scales the view so that the whole picture fits with `margin` pixels to spare, never past its own size.
    void fitUnenlarged(int margin);
    // Fits the picture to the view's new size (a view may keep a zoom the user chose).
    virtual void fitPicture() = 0;

    void resizeEvent(QResizeEvent* event) override;

    QImage m_picture;
    QGraphicsPixmapItem* m_pixmap = nullptr;
};

}  // namespace imaging
