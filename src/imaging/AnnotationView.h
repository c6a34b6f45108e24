#pragma once
// The annotation view: a picture with boxes, ellipses, arrows and texts drawn on it by mouse, one object per
// tool press, a multi-level undo of the objects, and the merge of the objects into the picture. Scene
// coordinates are the picture's pixels, so what the view shows is what the merge writes.

#include "imaging/PictureView.h"

#include <QLineF>
#include <QList>
#include <QRectF>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QPainter;
class QPen;

namespace imaging {

enum class Tool { None, Rectangle, Ellipse, Arrow, Text, Line };

// One annotation object as plain values (what an undo step keeps).
struct Annotation {
    Tool shape = Tool::Rectangle;
    QRectF rect;      // box and ellipse; the text's top-left corner is rect.topLeft()
    QLineF line;      // arrow (from its tail to its head) and line
    QColor color = Qt::black;
    qreal penWidth = 2;
    QString text;     // text objects
    qreal fontPixels = 16;

    bool operator==(const Annotation&) const = default;
};

// Draws an arrow: the shaft and a filled head at line.p2(), sized by the pen's width. The view and the merge draw
// arrows with this one function, so the stored picture shows the arrow the user saw.
void drawArrow(QPainter& painter, const QLineF& line, const QPen& pen);

class AnnotationView : public PictureView {
    Q_OBJECT
public:
    explicit AnnotationView(QWidget* parent = nullptr);

    // A new picture: objects and undo steps are cleared and the picture is shown scaled down to the view.
    void setPicture(const QImage& picture);

    // The tool for the next object; it falls back to None once the object is drawn.
    void setTool(Tool tool);
    Tool tool() const { return m_tool; }
    // The pen (and text) colour of the next object.
    void setColor(const QColor& color) { m_color = color; }
    QColor color() const { return m_color; }
    // The font of new texts; the size is chosen by the view from its zoom.
    void setTextFamily(const QString& family) { m_fontFamily = family; }
    // Line width and text height of new objects in screen pixels (2 and 16 unless set). A new text height
    // applies at once to the text being typed.
    void setScreenPenWidth(qreal width) { m_screenPenWidth = width; }
    void setScreenTextPixels(qreal pixels);
    // The most undo steps kept (the oldest go first); 0 keeps every step.
    void setUndoLimit(int steps) { m_undoLimit = steps; }
    // The room kept around the picture when it is fitted into the view (4 pixels unless set); 0 shows a
    // picture as large as the view at its own size.
    void setFitMargin(int pixels) { m_fitMargin = pixels; fitPicture(); }

    QList<Annotation> annotations() const;
    // Adds an object as the mouse would (with an undo step).
    void addAnnotation(const Annotation& annotation);

    // Restores the objects to the undo step at the current position, then moves one step further back unless
    // it is at the oldest step. False when there is nothing to undo.
    bool undo();
    int undoPosition() const { return m_undoPos; }
    int undoSteps() const { return int(m_undo.size()); }

    // The picture with the objects drawn into it, anti-aliased, at the picture's own size.
    QImage merged() const;
    // Makes the merged picture the view's picture: the objects and their undo steps are gone, so a second
    // merge draws nothing twice.
    void bakeAnnotations();

signals:
    void toolChanged(imaging::Tool tool);
    void annotationAdded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void fitPicture() override;

private:
    void pushUndoStep();
    void restore(const QList<Annotation>& annotations);
    QGraphicsItem* makeItem(const Annotation& annotation);
    Annotation draftFrom(QPointF a, QPointF b) const;
    void clearObjects();
    QPointF clamped(QPointF scenePoint) const;
    qreal viewScale() const;

    QList<QGraphicsItem*> m_objects;
    QList<QList<Annotation>> m_undo;  // newest first
    int m_undoPos = 0;
    Tool m_tool = Tool::None;
    QColor m_color = Qt::black;
    QString m_fontFamily;
    bool m_drawing = false;
    QPointF m_start;
    QGraphicsItem* m_draft = nullptr;
    qreal m_screenPenWidth = 2;
    qreal m_screenTextPixels = 16;
    int m_undoLimit = 0;
    int m_fitMargin = 4;
};

}  // namespace imaging
