#include "enquiry/wizard/PartTiles.h"

#include "enquiry/wizard/PartSelection.h"
#include "platform/widgets/GlyphIcons.h"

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
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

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

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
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
    return y + lineHeight - rect.y() + m.bottom();
}

// ---- TileScrollBox -----------------------------------------------------------------------------------------------

TileScrollBox::TileScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TileScrollBox::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (event->angleDelta().y() < 0 ? 10 : -10));
    event->accept();
}

QColor tileColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

namespace {

void paintBackground(QFrame* frame, quint32 bgr)
{
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, tileColor(bgr));
    frame->setPalette(pal);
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
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QFrame* separator(QWidget* parent, int x, int y, int height)
{
    auto* line = new QFrame(parent);
    line->setGeometry(x, y, 5, height);
    line->setStyleSheet(QStringLiteral("border-left: 1px solid #B8C2CE;"));
    return line;
}

}  // namespace

// ---- PartTile ----------------------------------------------------------------------------------------------------

PartTile::PartTile(const QString& lineId, int serialNo, const QString& name, const QString& qualityText, bool green,
                   QWidget* parent)
    : QFrame(parent), m_green(green)
{
    setObjectName(QStringLiteral("PartTile"));
    setToolTip(lineId);
    setFixedSize(kTileWidth, kTileHeight);
    setFrameShape(QFrame::NoFrame);
    paintBackground(this, green ? kGreenColor : kWhiteColor);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    // The 5-pixel line along the lower edge keeps tiles apart in the list.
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

    const int right = 41;
    lblName = new QLabel(name, this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setToolTip(name);
    lblName->setGeometry(kTileSpacing + 35, kTileSpacing - 2, kTileWidth - right - (kTileSpacing + 35), 20);
    lblName->setText(lblName->fontMetrics().elidedText(name, Qt::ElideRight, lblName->width()));

    lblQuality = new QLabel(text::newQuality(qualityText), this);
    lblQuality->setObjectName(QStringLiteral("lblQuality"));
    lblQuality->setGeometry(kTileSpacing, 4 * kTileSpacing + 1, kTileWidth - right - kTileSpacing, 18);
    lblQuality->setStyleSheet(QStringLiteral("color: #4A5563;"));

    separator(this, kTileWidth - right, kTileSpacing, kTileHeight - 2 * kTileSpacing);
    btnDelete = iconButton(ui::Glyph::Delete, text::deletePart, this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->move(kTileWidth - right + (right - btnDelete->width()) / 2 + 2, (kTileHeight - 5 - btnDelete->height()) / 2);
    connect(btnDelete, &QToolButton::clicked, this, [this] { emit deleteRequested(this); });

    for (QLabel* l : {lblNo, lblName, lblQuality})
        l->installEventFilter(this);
}

void PartTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit editRequested(this);
}

bool PartTile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit editRequested(this);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void PartTile::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QFrame::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            emit editRequested(this);
        break;
    case Qt::Key_Delete:
        if (!event->isAutoRepeat())
            emit deleteRequested(this);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusNeighbour(-1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusNeighbour(1);
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PartTile::focusNeighbour(int step)
{
    QLayout* list = parentWidget() ? parentWidget()->layout() : nullptr;
    if (!list)
        return;
    QList<PartTile*> tiles;
    for (int i = 0; i < list->count(); ++i)
        if (auto* t = qobject_cast<PartTile*>(list->itemAt(i)->widget()); t && !t->isHidden() && t->isEnabled())
            tiles << t;
    const qsizetype to = tiles.indexOf(this) + step;
    if (to >= 0 && to < tiles.size())
        tiles[to]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void PartTile::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // Above the strip along the lower edge, which covers the tile's last pixels.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -6));
}

void PartTile::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

void PartTile::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

// ---- CatalogueTile -------------------------------------------------------------------------------------------------

CatalogueTile::CatalogueTile(const QString& catalogueId, const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CatalogueTile"));
    setToolTip(catalogueId);
    setFixedSize(kTileWidth, kTileHeight);
    setFrameShape(QFrame::Box);
    setChosen(false);
    setCursor(Qt::PointingHandCursor);

    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setToolTip(name);
    lblName->setGeometry(kTileSpacing, (kTileHeight - 20) / 2 - 2, kTileWidth - 50 - kTileSpacing - 2, 20);
    lblName->setText(lblName->fontMetrics().elidedText(name, Qt::ElideRight, lblName->width()));
    lblName->installEventFilter(this);

    separator(this, kTileWidth - 50, 5, kTileHeight - 12);
    btnAdd = iconButton(ui::Glyph::Add, text::addPart, this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->move(kTileWidth - 33 - 2, (kTileHeight - btnAdd->height()) / 2 - 3);
    connect(btnAdd, &QToolButton::clicked, this, [this] { emit clicked(this); });
}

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
    emit hovered();
}

bool CatalogueTile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit clicked(this);
        return true;
    }
    if (event->type() == QEvent::Enter)
        emit hovered();
    return QFrame::eventFilter(watched, event);
}

}  // namespace guide
