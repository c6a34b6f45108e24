/*
 * A picture view on which the user draws rectangles, ellipses, lines, arrows and text as scene
 * items over an image. Each item carries its Tool in item data and is listed in m_objects in
 * creation order; annotations() reads them back as Annotation values. With a tool chosen, a press
 * makes a translucent draft, moves reshape it, and the release replaces it with a real item if the
 * drag was long enough; the tool then returns to None. Each added annotation first pushes a
 * snapshot of all annotations onto the undo list. merged() paints everything onto the picture, and
 * bakeAnnotations makes that the new picture.
 */
#include "imaging/AnnotationView.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace imaging {

namespace {

// The item data key under which makeItem stores the Tool as an int, and from which shapeOf reads
// it.
constexpr int kShapeRole = 0;
// A drag shorter than this (screen pixels) draws no box, ellipse or line.
constexpr qreal kMinimumDrag = 3;
const QString kNewText = QStringLiteral("文字");

Tool shapeOf(const QGraphicsItem* item)
{
    return Tool(item->data(kShapeRole).toInt());
}

QPen penFor(const Annotation& a)
{
    // The pen width is in scene units. Lines and arrows get round caps; boxes keep the default
    // cap.
    QPen pen(a.color, a.penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    if (a.shape == Tool::Arrow || a.shape == Tool::Line)
        pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The head of an arrow: long enough to read at a glance for thin pens, never longer than the arrow itself.
QPolygonF arrowHead(const QLineF& line, qreal penWidth)
{
    // For example, pen 2 gives max(10, 12) = 12, pen 4 gives 20, and an 8-long arrow caps the head
    // at 8. A zero-length line gives no head.
    const qreal length = std::min(std::max(penWidth * 5, 12.0), line.length());
    if (length <= 0)
        return {};
    const qreal halfWidth = length * 0.45;
    const QPointF tip = line.p2();
    // back points from the tip toward the start. along reaches length back from the tip, and
    // across is perpendicular to it with length halfWidth. For a line from (0,0) to (100,0) with
    // length 12, the corners are (100,0), (88,-5.4) and (88,5.4).
    const QLineF back = QLineF(tip, line.p1()).unitVector();
    const QPointF along = (back.p2() - back.p1()) * length;
    const QPointF across(-along.y() * halfWidth / length, along.x() * halfWidth / length);
    const QPointF base = tip + along;
    return QPolygonF({tip, base + across, base - across});
}

// An arrow object in the scene: a line item (so it moves, selects and is drafted like a line) painted with a head.
class ArrowItem : public QGraphicsLineItem {
public:
    ArrowItem(const QLineF& line, const QPen& pen)
        : QGraphicsLineItem(line)
    {
        setPen(pen);
    }
    QRectF boundingRect() const override
    {
        // The head and wide caps reach past the line's own rectangle, so the bounds grow by
        // pen*3+6 on each side: 12 for pen 2.
        const qreal grow = pen().widthF() * 3 + 6;
        return QGraphicsLineItem::boundingRect().adjusted(-grow, -grow, grow, grow);
    }
    QPainterPath shape() const override
    {
        // The head is part of the shape, so a click on the head hits the item.
        QPainterPath path = QGraphicsLineItem::shape();
        path.addPolygon(arrowHead(line(), pen().widthF()));
        return path;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // This replaces the line item's own painting, so the selection outline has to be drawn
        // here.
        drawArrow(*painter, line(), pen());
        if (isSelected()) {
            painter->setPen(QPen(Qt::gray, 0, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QGraphicsLineItem::boundingRect());
        }
    }
};

}  // namespace

void drawArrow(QPainter& painter, const QLineF& line, const QPen& pen)
{
    // The painter's state is restored at the end, so callers such as merged() keep their pen,
    // brush and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF head = arrowHead(line, pen.widthF());
    // The shaft stops inside the head, so a wide round cap does not poke out of its tip.
    QLineF shaft = line;
    if (!head.isEmpty() && line.length() > 0)
        shaft.setLength(std::max<qreal>(0, line.length() - QLineF(head[0], (head[1] + head[2]) / 2).length() / 2));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(shaft);
    if (!head.isEmpty()) {
        // The head is filled with the pen colour and outlined at half the pen width, but never
        // thinner than 1.
        QPen edge(pen.color(), std::max<qreal>(1, pen.widthF() / 2));
        edge.setJoinStyle(Qt::MiterJoin);
        painter.setPen(edge);
        painter.setBrush(pen.color());
        painter.drawPolygon(head);
    }
    painter.restore();
}

AnnotationView::AnnotationView(QWidget* parent) : PictureView(QColor(0xF0, 0xF0, 0xF0), parent)
{
    setRenderHint(QPainter::Antialiasing);
    // The view font's family is used for every text item that makeItem creates.
    m_fontFamily = font().family();
}

void AnnotationView::setPicture(const QImage& picture)
{
    // A new picture removes every object and the whole undo history.
    clearObjects();
    m_undo.clear();
    m_undoPos = 0;
    if (QGraphicsPixmapItem* shown = showPicture(picture)) {
        // Placed below z 0 so every annotation item draws over the picture.
        shown->setZValue(-1);
        shown->setTransformationMode(Qt::SmoothTransformation);
    }
    fitPicture();
}

void AnnotationView::setTool(Tool tool)
{
    // Choosing the same tool again does nothing and emits no signal.
    if (m_tool == tool)
        return;
    m_tool = tool;
    // Choosing a drawing tool clears the selection. Choosing None keeps it.
    if (tool != Tool::None)
        scene()->clearSelection();
    viewport()->setCursor(tool == Tool::None ? Qt::ArrowCursor : Qt::CrossCursor);
    emit toolChanged(tool);
}

QList<Annotation> AnnotationView::annotations() const
{
    QList<Annotation> out;
    // The list order is the creation order. Undo snapshots keep it, and merged() paints in it.
    for (const QGraphicsItem* item : m_objects) {
        Annotation a;
        a.shape = shapeOf(item);
        switch (a.shape) {
        case Tool::Rectangle:
        case Tool::Ellipse: {
            const auto* shape = static_cast<const QAbstractGraphicsShapeItem*>(item);
            // Moving an item changes its pos, not its rect, so the position is added back to give
            // scene coordinates.
            a.rect = (a.shape == Tool::Rectangle ? static_cast<const QGraphicsRectItem*>(item)->rect()
                                                 : static_cast<const QGraphicsEllipseItem*>(item)->rect())
                         .translated(item->pos());
            a.color = shape->pen().color();
            a.penWidth = shape->pen().widthF();
            break;
        }
        case Tool::Arrow:
        case Tool::Line: {
            const auto* line = static_cast<const QGraphicsLineItem*>(item);
            a.line = line->line().translated(item->pos());
            a.color = line->pen().color();
            a.penWidth = line->pen().widthF();
            break;
        }
        case Tool::Text: {
            const auto* text = static_cast<const QGraphicsTextItem*>(item);
            // Only the top-left corner of this rect is used when the item is rebuilt; the size
            // just records the text's extent.
            a.rect = QRectF(item->pos(), text->boundingRect().size());
            a.text = text->toPlainText();
            a.color = text->defaultTextColor();
            a.fontPixels = text->font().pixelSize();
            break;
        }
        case Tool::None:
            break;
        }
        out.append(a);
    }
    return out;
}

QGraphicsItem* AnnotationView::makeItem(const Annotation& a)
{
    QGraphicsItem* item = nullptr;
    // Every case except None adds its item to the scene. None returns before any flags are set.
    switch (a.shape) {
    case Tool::Rectangle:
        item = scene()->addRect(a.rect, penFor(a), Qt::NoBrush);
        break;
    case Tool::Ellipse:
        item = scene()->addEllipse(a.rect, penFor(a), Qt::NoBrush);
        break;
    case Tool::Arrow:
        item = new ArrowItem(a.line, penFor(a));
        scene()->addItem(item);
        break;
    case Tool::Line:
        item = scene()->addLine(a.line, penFor(a));
        break;
    case Tool::Text: {
        QFont font(m_fontFamily);
        // The size is rounded and kept at least 1: 0.4 gives 1, 12.6 gives 13.
        font.setPixelSize(std::max(1, qRound(a.fontPixels)));
        auto* text = scene()->addText(a.text, font);
        text->setDefaultTextColor(a.color);
        text->setPos(a.rect.topLeft());
        // Text items can be edited in place once they have focus.
        text->setTextInteractionFlags(Qt::TextEditorInteraction);
        item = text;
        break;
    }
    case Tool::None:
        return nullptr;
    }
    item->setData(kShapeRole, int(a.shape));
    item->setFlag(QGraphicsItem::ItemIsMovable);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    m_objects.append(item);
    return item;
}

void AnnotationView::addAnnotation(const Annotation& annotation)
{
    if (annotation.shape == Tool::None)
        return;
    // The snapshot is taken before the item is added, so undo goes back to the state without it.
    pushUndoStep();
    makeItem(annotation);
    emit annotationAdded();
}

void AnnotationView::pushUndoStep()
{
    // The newest snapshot goes to the front. The list is cut to m_undoLimit when that is positive;
    // zero or less means no limit. Every push starts undo again from the newest snapshot.
    m_undo.prepend(annotations());
    if (m_undoLimit > 0 && m_undo.size() > m_undoLimit)
        m_undo.resize(m_undoLimit);
    m_undoPos = 0;
}

void AnnotationView::setScreenTextPixels(qreal pixels)
{
    m_screenTextPixels = pixels;
    // Only the text item being edited changes size. Screen pixels become scene pixels: 24 at scale
    // 2 gives 12.
    for (QGraphicsItem* item : std::as_const(m_objects)) {
        if (shapeOf(item) != Tool::Text || !item->hasFocus())
            continue;
        auto* text = static_cast<QGraphicsTextItem*>(item);
        QFont font = text->font();
        font.setPixelSize(std::max(1, qRound(pixels / viewScale())));
        text->setFont(font);
    }
}

bool AnnotationView::undo()
{
    if (m_undo.isEmpty())
        return false;
    // Three adds leave [s2, s1, s0]. The first undo restores s2 (the state before the third add),
    // the next restores s1, and from then on s0 is restored each time.
    restore(m_undo.at(m_undoPos));
    if (m_undoPos < m_undo.size() - 1)
        ++m_undoPos;
    return true;
}

void AnnotationView::restore(const QList<Annotation>& annotations)
{
    // Items are rebuilt through makeItem, which pushes no undo step.
    clearObjects();
    for (const Annotation& a : annotations)
        makeItem(a);
}

void AnnotationView::clearObjects()
{
    // The draft is removed and drawing stops, so a drag in progress ends here.
    if (m_draft) {
        scene()->removeItem(m_draft);
        delete m_draft;
        m_draft = nullptr;
    }
    m_drawing = false;
    for (QGraphicsItem* item : std::as_const(m_objects)) {
        scene()->removeItem(item);
        delete item;
    }
    m_objects.clear();
}

QImage AnnotationView::merged() const
{
    // Without a picture the result is a null image.
    if (m_picture.isNull())
        return {};
    // Painting happens on a premultiplied copy, which is converted at the end to a format with or
    // without alpha to match the source.
    QImage out = m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Annotation& a : annotations()) {
        switch (a.shape) {
        case Tool::Rectangle:
            p.setPen(penFor(a));
            p.setBrush(Qt::NoBrush);
            p.drawRect(a.rect);
            break;
        case Tool::Ellipse:
            p.setPen(penFor(a));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(a.rect);
            break;
        case Tool::Arrow:
            drawArrow(p, a.line, penFor(a));
            break;
        case Tool::Line:
            p.setPen(penFor(a));
            p.drawLine(a.line);
            break;
        case Tool::Text: {
            // Drawn by the same text layout the view shows, so the merged text sits where the user saw it.
            const auto it = std::find_if(m_objects.cbegin(), m_objects.cend(), [&](const QGraphicsItem* item) {
                return shapeOf(item) == Tool::Text && item->pos() == a.rect.topLeft()
                    && static_cast<const QGraphicsTextItem*>(item)->toPlainText() == a.text;
            });
            if (it == m_objects.cend())
                break;
            const auto* text = static_cast<const QGraphicsTextItem*>(*it);
            p.save();
            p.translate(text->pos());
            // The document's own layout without cursor or selection: only the text itself is merged.
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, a.color);
            text->document()->documentLayout()->draw(&p, context);
            p.restore();
            break;
        }
        case Tool::None:
            break;
        }
    }
    p.end();
    return out.convertToFormat(m_picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void AnnotationView::bakeAnnotations()
{
    // This goes through setPicture, so the objects and the undo history are cleared as well.
    setPicture(merged());
}

Annotation AnnotationView::draftFrom(QPointF a, QPointF b) const
{
    Annotation d;
    d.shape = m_tool;
    d.color = m_color;
    // Sizes are divided by the view scale so they look the same on screen at any zoom: a screen
    // pen of 4 at scale 0.5 gives 8 in scene units.
    d.penWidth = m_screenPenWidth / viewScale();
    d.fontPixels = m_screenTextPixels / viewScale();
    d.rect = QRectF(a, b).normalized();
    d.line = QLineF(a, b);
    return d;
}

void AnnotationView::mousePressEvent(QMouseEvent* event)
{
    // With no tool, another button or no picture, the press goes to the default handling, which
    // selects and moves items.
    if (m_tool == Tool::None || event->button() != Qt::LeftButton || m_picture.isNull()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // The start point is kept within the picture: (-5, 30) on a 100x50 picture becomes (0, 30).
    m_start = clamped(mapToScene(event->position().toPoint()));
    if (m_tool == Tool::Text) {
        Annotation a = draftFrom(m_start, m_start);
        a.text = kNewText;
        addAnnotation(a);
        // The new text is selected for typing over it, as a user expects of a fresh text box.
        auto* text = static_cast<QGraphicsTextItem*>(m_objects.last());
        text->setFocus();
        QTextCursor cursor(text->document());
        cursor.select(QTextCursor::Document);
        text->setTextCursor(cursor);
        setTool(Tool::None);
        event->accept();
        return;
    }
    m_drawing = true;
    Annotation d = draftFrom(m_start, m_start);
    // The draft is drawn translucent with alpha 160. The final item uses the full colour.
    d.color.setAlpha(160);
    if (d.shape == Tool::Arrow) {
        m_draft = new ArrowItem(d.line, penFor(d));
        scene()->addItem(m_draft);
    } else if (d.shape == Tool::Line) {
        m_draft = scene()->addLine(d.line, penFor(d));
    } else {
        // Rectangles and ellipses both use a rectangle item as their draft.
        m_draft = scene()->addRect(d.rect, penFor(d));
    }
    event->accept();
}

void AnnotationView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drawing) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF here = clamped(mapToScene(event->position().toPoint()));
    // ArrowItem keeps the line item's type, so this cast also matches the arrow draft.
    if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(m_draft))
        line->setLine(QLineF(m_start, here));
    else if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(m_draft))
        rect->setRect(QRectF(m_start, here).normalized());
    event->accept();
}

void AnnotationView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawing) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const QPointF end = clamped(mapToScene(event->position().toPoint()));
    scene()->removeItem(m_draft);
    delete m_draft;
    m_draft = nullptr;
    m_drawing = false;
    // The drag is measured in screen pixels. A 2-unit scene drag is too short at scale 1 but
    // counts at scale 2 (4 pixels).
    const qreal drag = QLineF(m_start, end).length() * viewScale();
    if (drag >= kMinimumDrag)
        addAnnotation(draftFrom(m_start, end));
    // The tool returns to None after every release, even when nothing was drawn.
    setTool(Tool::None);
    event->accept();
}

void AnnotationView::fitPicture()
{
    fitUnenlarged(m_fitMargin);
}

qreal AnnotationView::viewScale() const
{
    // m11 is the horizontal scale. A value of zero or less becomes 1, so callers that divide by it
    // never divide by zero.
    const qreal s = transform().m11();
    return s > 0 ? s : 1.0;
}

QPointF AnnotationView::clamped(QPointF p) const
{
    return {std::clamp<qreal>(p.x(), 0, m_picture.width()), std::clamp<qreal>(p.y(), 0, m_picture.height())};
}

}  // namespace imaging
