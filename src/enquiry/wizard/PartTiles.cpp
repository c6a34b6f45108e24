/*
 * Widgets for page 2's tile lists. FlowLayout places tiles left to right and wraps them into rows,
 * inside a TileScrollBox that scrolls vertically only. TileList keeps one keyboard tile, which the
 * arrow, Home and End keys move and Enter, Space and Delete act on; Tile::paintEvent draws its
 * focus frame while the list has focus. Mouse presses on a tile make it the keyboard tile too, so
 * mouse and keys share one position. PartTile shows a wizard line with its number, name, quality
 * and delete button, and CatalogueTile shows a search result with an add button. Both report
 * actions through signals.
 */
#include "enquiry/wizard/PartTiles.h"

#include "enquiry/wizard/PartSelection.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/TypedKeys.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace guideparts;

namespace guide {

// ---- FlowLayout --------------------------------------------------------------------------------------------------

FlowLayout::FlowLayout(QWidget* parent, int margin, int spacing) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt hands back null once the list is empty, which ends the loop. Only the layout items
    // are deleted here.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// The minimum is the widest and tallest single item plus the margins, since the rest can wrap onto
// further rows.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

// Example: for an area 430 wide, with tiles 210 wide and spacing 6, the first tile goes at x 0 and
// the second at 216 (216+210 = 426 ≤ 430). The third (432+210) wraps. The lineHeight check keeps
// the first item of a row from wrapping, even when it is wider than the area.
int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        // Hidden widgets take no place in the flow.
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        if (x + hint.width() > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_spacing;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // The returned height runs from rect's top to the last row's bottom, including both margins.
    return y + lineHeight - rect.y() + m.bottom();
}

// ---- TileScrollBox -----------------------------------------------------------------------------------------------

TileScrollBox::TileScrollBox(QWidget* parent) : QScrollArea(parent)
{
    // A resizable inner widget follows the viewport's width, so the flow layout rewraps when the
    // box is resized.
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list of tiles inside is the Tab stop, not the box around it.
    setFocusPolicy(Qt::NoFocus);
}

void TileScrollBox::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    // Each wheel event moves a fixed 10 pixels, whatever its delta's size, with a downward turn
    // scrolling down. Accepting the event keeps a parent from scrolling as well.
    bar->setValue(bar->value() + (event->angleDelta().y() < 0 ? 10 : -10));
    event->accept();
}

// The lowest byte is red, then green, then blue: for example, 0x00332211 gives red 0x11, green
// 0x22 and blue 0x33.
QColor tileColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

namespace {

void paintBackground(QFrame* frame, quint32 bgr)
{
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, tileColor(bgr));
    frame->setPalette(pal);
    // Without autoFillBackground, the palette's Window colour would not be painted.
    frame->setAutoFillBackground(true);
}

QToolButton* iconButton(ui::Glyph glyph, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(ui::glyphIcon(glyph));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(20, 20);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    // Reached by the keys through the list it stands in (Enter adds, Delete deletes), not by Tab of its own.
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QFrame* separator(QWidget* parent, int x, int y, int height)
{
    auto* line = new QFrame(parent);
    // The 5-pixel-wide frame shows only its left border, which draws a 1-pixel vertical line at x.
    line->setGeometry(x, y, 5, height);
    line->setStyleSheet(QStringLiteral("border-left: 1px solid #B8C2CE;"));
    return line;
}

}  // namespace

// ---- Tile and TileList ---------------------------------------------------------------------------------------------

namespace {

TileList* listOf(const QWidget* tile)
{
    // Tiles are direct children of the TileList; any other parent gives null.
    return qobject_cast<TileList*>(tile->parentWidget());
}

}  // namespace

void Tile::mousePressEvent(QMouseEvent* event)
{
    if (TileList* list = listOf(this))
        list->setKeyTile(this);
    QFrame::mousePressEvent(event);
}

void Tile::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const TileList* list = listOf(this);
    // The frame is drawn only for the keyboard tile and only while its list has focus.
    if (!list || !list->hasFocus() || list->keyTile() != this)
        return;
    // Inside the tile, above a strip along its lower edge that covers its last pixels.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    // Without the property, the inset reads as 0. For a 210×50 PartTile with inset 5, the frame
    // spans (1,1) to 208×43, above the lower strip.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1 - property("keyFrameInset").toInt()));
}

TileList::TileList(const QString& name, int margin, int spacing, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // Parenting the layout to this widget installs it, which tiles() and keyTile() rely on through
    // layout().
    new FlowLayout(this, margin, spacing);
    // The list takes no focus until tilesChanged finds tiles in it.
    setFocusPolicy(Qt::NoFocus);
}

QList<Tile*> TileList::tiles() const
{
    QList<Tile*> shown;
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* t = qobject_cast<Tile*>(layout()->itemAt(i)->widget()); t && !t->isHidden())
            shown << t;
    return shown;
}

Tile* TileList::keyTile() const
{
    // A remembered tile counts only while it is still shown and still in this layout; otherwise
    // the result is null.
    return m_key && !m_key->isHidden() && layout()->indexOf(m_key.data()) >= 0 ? m_key.data() : nullptr;
}

void TileList::setKeyTile(Tile* tile)
{
    // The previous tile is read before m_key changes, so it can repaint and lose its frame.
    Tile* before = keyTile();
    m_key = tile;
    if (before && before != tile)
        before->update();
    if (!tile)
        return;
    // Keeping the index lets tilesChanged pick the tile at the same position after the keyboard
    // tile is removed.
    m_keyIndex = int(tiles().indexOf(tile));
    tile->update();
    // Only the nearest enclosing scroll area scrolls the tile into view.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QScrollArea*>(w)) {
            box->ensureWidgetVisible(tile, 0, 0);
            break;
        }
}

void TileList::tilesChanged()
{
    const QList<Tile*> shown = tiles();
    // The keyboard's tile gone: the one that took its place, or the last one.
    if (!keyTile() && !shown.isEmpty())
        setKeyTile(shown.value(qMin(m_keyIndex, int(shown.size()) - 1)));
    // Focus is handed on before the policy drops to NoFocus, so an emptied list does not keep it.
    if (shown.isEmpty() && hasFocus())
        focusNextChild();
    setFocusPolicy(shown.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

Tile* TileList::neighbour(int key) const
{
    const QList<Tile*> shown = tiles();
    Tile* from = keyTile();
    const qsizetype at = shown.indexOf(from);
    if (shown.isEmpty() || at < 0)
        return nullptr;
    switch (key) {
    case Qt::Key_Left:
        // value() gives null past either end, so Left on the first tile leaves the keyboard tile
        // where it is.
        return shown.value(at - 1);
    case Qt::Key_Right:
        return shown.value(at + 1);
    case Qt::Key_Home:
        return shown.first();
    case Qt::Key_End:
        return shown.last();
    default:
        break;
    }
    // Up and Down: the nearest row above or below, and on it the tile nearest to the one the keys are on.
    const bool down = key == Qt::Key_Down;
    const QRect here = from->geometry();
    Tile* best = nullptr;
    for (Tile* t : shown) {
        const QRect there = t->geometry();
        // Down skips tiles whose top is at or above the current tile's centre; Up skips those
        // whose bottom is at or below it.
        if (down ? there.top() <= here.center().y() : there.bottom() >= here.center().y())
            continue;
        if (!best) {
            best = t;
            continue;
        }
        const QRect b = best->geometry();
        // A negative gap means t's row is nearer than best's. On the same row, the tile whose
        // centre is horizontally closer wins.
        const int rowGap = down ? there.top() - b.top() : b.top() - there.top();
        if (rowGap < 0 || (rowGap == 0 && qAbs(there.center().x() - here.center().x())
                                              < qAbs(b.center().x() - here.center().x())))
            best = t;
    }
    return best;
}

void TileList::keyPressEvent(QKeyEvent* event)
{
    // Only plain keys, as ui::isPlainKey judges them, are handled, and only while there is a
    // keyboard tile. Anything else goes to QWidget.
    Tile* tile = ui::isPlainKey(*event) ? keyTile() : nullptr;
    if (!tile) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (Tile* to = neighbour(event->key()))
            setKeyTile(to);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Auto-repeat is ignored, so holding the key adds or deletes only once.
        if (!event->isAutoRepeat() && tile->isEnabled())
            tile->activate();
        break;
    case Qt::Key_Delete:
        if (!event->isAutoRepeat() && tile->isEnabled())
            tile->deleteByKey();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only handled keys are accepted; the default branch returned earlier after passing the key
    // on.
    event->accept();
}

void TileList::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const QList<Tile*> shown = tiles();
    // With no keyboard tile, the first tile is taken. Otherwise the same tile is set again, which
    // scrolls it into view and repaints its frame.
    if (!keyTile() && !shown.isEmpty())
        setKeyTile(shown.first());
    else
        setKeyTile(keyTile());  // into sight, framed
}

void TileList::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The repaint drops the frame, because paintEvent draws it only while the list has focus.
    if (Tile* t = keyTile())
        t->update();
}

// ---- PartTile ----------------------------------------------------------------------------------------------------

PartTile::PartTile(const QString& lineId, int serialNo, const QString& name, const QString& qualityText, bool green,
                   QWidget* parent)
    : Tile(parent), m_green(green)
{
    setObjectName(QStringLiteral("PartTile"));
    // The tooltip carries the line id.
    setToolTip(lineId);
    setAccessibleName(name);
    setFixedSize(kTileWidth, kTileHeight);
    setFrameShape(QFrame::NoFrame);
    paintBackground(this, green ? kGreenColor : kWhiteColor);
    setCursor(Qt::PointingHandCursor);
    // The 5-pixel line along the lower edge keeps tiles apart in the list; the focus frame stays above it.
    setProperty("keyFrameInset", 5);
    auto* bottom = new QFrame(this);
    bottom->setGeometry(0, kTileHeight - 5, kTileWidth, 5);
    bottom->setStyleSheet(QStringLiteral("background: #E4E9EF;"));

    lblNo = new QLabel(QString::number(serialNo), this);
    lblNo->setObjectName(QStringLiteral("lblNo"));
    lblNo->setGeometry(kTileSpacing, kTileSpacing, 29, 16);
    lblNo->setAlignment(Qt::AlignCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(11);
    lblNo->setFont(mono);
    lblNo->setStyleSheet(QStringLiteral("color: white; background: #FF0000;"));

    // The right 41 pixels hold the separator and the delete button.
    const int right = 41;
    lblName = new QLabel(name, this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setToolTip(name);
    lblName->setGeometry(kTileSpacing + 35, kTileSpacing - 2, kTileWidth - right - (kTileSpacing + 35), 20);
    // The label shows the name elided to its width; the full name stays in its tooltip.
    lblName->setText(lblName->fontMetrics().elidedText(name, Qt::ElideRight, lblName->width()));

    lblQuality = new QLabel(text::newQuality(qualityText), this);
    lblQuality->setObjectName(QStringLiteral("lblQuality"));
    lblQuality->setGeometry(kTileSpacing, 4 * kTileSpacing + 1, kTileWidth - right - kTileSpacing, 18);
    lblQuality->setStyleSheet(QStringLiteral("color: #4A5563;"));

    separator(this, kTileWidth - right, kTileSpacing, kTileHeight - 2 * kTileSpacing);
    btnDelete = iconButton(ui::Glyph::Delete, text::deletePart, this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Example: x = 169 + (41−20)/2 + 2 = 181 and y = (50−5−20)/2 = 12, centring the button in the
    // right column above the strip.
    btnDelete->move(kTileWidth - right + (right - btnDelete->width()) / 2 + 2, (kTileHeight - 5 - btnDelete->height()) / 2);
    connect(btnDelete, &QToolButton::clicked, this, [this] { emit deleteRequested(this); });

    // A left release reaching any of these labels also asks for editing.
    for (QLabel* l : {lblNo, lblName, lblQuality})
        l->installEventFilter(this);
}

void PartTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The release counts only inside the tile, so dragging off before letting go does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit editRequested(this);
}

bool PartTile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit editRequested(this);
        // The filter consumes the release, so the label does not handle it further.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// ---- CatalogueTile -------------------------------------------------------------------------------------------------

CatalogueTile::CatalogueTile(const QString& catalogueId, const QString& name, QWidget* parent) : Tile(parent)
{
    setObjectName(QStringLiteral("CatalogueTile"));
    setToolTip(catalogueId);
    setAccessibleName(name);
    setFixedSize(kTileWidth, kTileHeight);
    setFrameShape(QFrame::Box);
    // setChosen only sets the colours, so it runs before the label exists.
    setChosen(false);
    setCursor(Qt::PointingHandCursor);

    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setToolTip(name);
    // The label leaves the right 50 pixels for the separator and the add button.
    lblName->setGeometry(kTileSpacing, (kTileHeight - 20) / 2 - 2, kTileWidth - 50 - kTileSpacing - 2, 20);
    lblName->setText(lblName->fontMetrics().elidedText(name, Qt::ElideRight, lblName->width()));
    lblName->installEventFilter(this);

    separator(this, kTileWidth - 50, 5, kTileHeight - 12);
    btnAdd = iconButton(ui::Glyph::Add, text::addPart, this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->move(kTileWidth - 33 - 2, (kTileHeight - btnAdd->height()) / 2 - 3);
    connect(btnAdd, &QToolButton::clicked, this, [this] { emit clicked(this); });
}

// The name comes from the tooltip because the label's text may be elided.
QString CatalogueTile::partName() const { return lblName->toolTip(); }

void CatalogueTile::setChosen(bool chosen)
{
    m_chosen = chosen;
    const quint32 colour = chosen ? kChosenColor : kWhiteColor;
    paintBackground(this, colour);
    // A styled frame draws its own background: the colour goes into its style too.
    setStyleSheet(QStringLiteral("#CatalogueTile { border: 1px solid #C8D0DA; background: %1; }")
                      .arg(tileColor(colour).name()));
}

void CatalogueTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(this);
}

void CatalogueTile::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    emit hovered(this);
}

bool CatalogueTile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit clicked(this);
        return true;
    }
    // An Enter on the label is reported as hovering but not consumed.
    if (event->type() == QEvent::Enter)
        emit hovered(this);
    return QFrame::eventFilter(watched, event);
}

}  // namespace guide
