#pragma once
// A picture viewer on a white ground: fitted to the view when shown, zoomed with the mouse wheel around the
// pointer, scrolled by dragging.

#include "imaging/PictureView.h"

namespace imaging {

class ZoomImageView : public PictureView {
    Q_OBJECT
public:
    explicit ZoomImageView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);

    // Fits the whole picture into the view (never enlarged past its own size).
    void fitToView();
    // Scale of the picture on screen (1 = one picture pixel per screen pixel).
    qreal zoom() const;
    // Multiplies the zoom, kept between 5 % and 800 %.
    void zoomBy(qreal factor);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Fits the picture again unless the user zoomed.
    void fitPicture() override;

private:
    bool m_userZoomed = false;
};

}  // namespace imaging
