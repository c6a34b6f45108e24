#pragma once
// The source view of a picture: fitted to the view, with a rectangle selected by mouse (drawn white and red)
// that the picture can be cropped to. The selection is kept in the picture's pixels.

#include "imaging/PictureView.h"

#include <QRect>

class QGraphicsRectItem;

namespace imaging {

class CropView : public PictureView {
    Q_OBJECT
public:
    explicit CropView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);  // clears the selection

    // The selection within the picture (empty when nothing is selected).
    QRect selection() const { return m_selection; }
    bool hasSelection() const { return !m_selection.isEmpty(); }
    void setSelection(const QRect& rect);
    void clearSelection() { setSelection({}); }

    // The picture cut to the selection, or the whole picture without one.
    QImage cropped() const;

signals:
    void selectionChanged(const QRect& selection);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void fitPicture() override;

private:
    QPoint pixelAt(QPoint viewPoint) const;

    QGraphicsRectItem* m_outline = nullptr;  // white under …
    QGraphicsRectItem* m_dashes = nullptr;   // … red dashes
    QRect m_selection;
    bool m_selecting = false;
    QPoint m_anchor;
};

}  // namespace imaging
