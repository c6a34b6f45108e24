/*
 * Provides the light items a band paints itself (captioned labels, buttons, check boxes and
 * images) and two real widgets (a speed button and a check box) that report through the same
 * ControlEvents callbacks. An item is not a widget. It keeps a geometry in its band's coordinates
 * and repaints by asking the band to update that rectangle, so nothing is drawn while the item is
 * hidden or the band is not visible. Pointer and key input reach an item through calls such as
 * hoverEnter, pressed, released, doubleClicked and keyClicked, and paint(QPainter&) draws it with
 * the band's style and palette. clearForReuse returns an item to its freshly made settings while
 * keeping its band and geometry.
 */
#include "controls/panelgrid/kqPanelGrid.CtrLib.h"

#include "controls/panelgrid/kqPanelGrid.Animation.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/widgets/SetChanged.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

namespace kq {

namespace {

// A painted item's font: its own settings over its band's font (the application's when it has no band).
QFont bandItemFont(const TkqBand* band, const std::optional<QFont>& own)
{
    // Only the attributes set on the item's own font override the inherited one. For example, a
    // font that sets only bold gives the band's family and size in bold.
    const QFont inherited = band ? band->font() : QApplication::font();
    return own ? own->resolve(inherited) : inherited;
}

// Both can fire. The callback gets the position the caller passes in, while the menu always opens
// at the event's global position.
void firePopup(QObject* sender, const ControlEvents& ev, QContextMenuEvent* e, QPoint pos)
{
    if (ev.OnContextPopup)
        ev.OnContextPopup(sender, pos);
    if (ev.PopupMenu)
        ev.PopupMenu->popup(e->globalPos());
}

// A widget passes the event's own local position.
void firePopup(QWidget* w, const ControlEvents& ev, QContextMenuEvent* e)
{
    firePopup(w, ev, e, e->pos());
}

}  // namespace

// An item answers with its band. A widget answers with its parent, but only when that parent is a
// band. Anything else, and null, gives nullptr.
TkqBand* bandOf(QObject* sender)
{
    if (auto* item = qobject_cast<TkqBandItem*>(sender))
        return item->band();
    if (auto* w = qobject_cast<QWidget*>(sender))
        return qobject_cast<TkqBand*>(w->parentWidget());
    return nullptr;
}

// ---- TkqBandItem -----------------------------------------------------------------------------------------

// Not a child object of its band: the band frees its items itself. A child would cost a child event to the band as it
// is made and a place in the band's list of children, for each of the thousands of items of a page.
TkqBandItem::TkqBandItem(TkqBand* band) : m_band(band) {}

TkqBand* TkqBandItem::band() const
{
    return m_band;
}

QWidget* TkqBandItem::parentWidget() const
{
    return band();
}

// Nothing is invalidated for a hidden item or an item without a band, and only the item's
// rectangle of the band is repainted.
void TkqBandItem::update()
{
    // A band being filled is not shown yet (most bands of a long list never are): its items' setters repaint nothing.
    if (TkqBand* b = band(); b && !m_hidden && b->isVisible())
        b->update(m_geometry);
}

// The old area is invalidated before the new rectangle is stored, and the new area after it, so
// both the vacated and the covered parts are redrawn.
void TkqBandItem::setGeometry(const QRect& r)
{
    if (r == m_geometry)
        return;
    update();
    m_geometry = r;
    update();
}

// When hiding, update() runs before m_hidden is set, because update() does nothing once the item
// is hidden. When showing, it runs after m_hidden is cleared. A hovered item that disappears is
// reported to the band through itemHidden.
void TkqBandItem::setVisible(bool visible)
{
    if (visible == !m_hidden)
        return;
    if (!visible)
        update();
    m_hidden = !visible;
    if (visible)
        update();
    if (!visible && m_hover)
        if (TkqBand* b = band())
            b->itemHidden(this);
}

void TkqBandItem::setEnabled(bool on)
{
    if (ui::setChanged(m_enabled, on))
        update();
}

bool TkqBandItem::isVisible() const
{
    const TkqBand* b = band();
    return !m_hidden && b && b->isVisible();
}

// The band itself counts as the ancestor; otherwise the band's own visibility up to that ancestor
// decides.
bool TkqBandItem::isVisibleTo(const QWidget* ancestor) const
{
    const TkqBand* b = band();
    if (m_hidden || !b)
        return false;
    return b == ancestor || b->isVisibleTo(ancestor);
}

void TkqBandItem::hoverEnter()
{
    if (events.OnMouseEnter)
        events.OnMouseEnter(this);
    m_hover = true;
}

void TkqBandItem::hoverLeave()
{
    if (events.OnMouseLeave)
        events.OnMouseLeave(this);
    m_hover = false;
}

// A disabled item ignores the press entirely. Only a left press arms a click; any other button
// disarms one left armed earlier.
void TkqBandItem::pressed(QMouseEvent* event, const QPoint& pos)
{
    if (!m_enabled)
        return;
    if (events.OnMouseDown)
        events.OnMouseDown(this, event->button(), event->modifiers(), pos);
    m_clickArmed = event->button() == Qt::LeftButton;
}

// OnMouseUp may delete the item, and the QPointer detects that before any member is read. A click
// needs a left press that armed it, a left release, and a release point inside rect(). A press
// dragged out and released outside gives no click. The arm is always cleared here.
bool TkqBandItem::releasedAsClick(QMouseEvent* event, const QPoint& pos)
{
    if (!m_enabled) {
        m_clickArmed = false;
        return false;
    }
    QPointer<TkqBandItem> self(this);
    if (events.OnMouseUp)
        events.OnMouseUp(this, event->button(), event->modifiers(), pos);
    if (!self)
        return false;
    const bool click = m_clickArmed && event->button() == Qt::LeftButton && rect().contains(pos);
    m_clickArmed = false;
    return click;
}

// The guard is checked again because releasedAsClick may return after OnMouseUp deleted the item
// only when that deletion was caught; self keeps OnClick off a freed item.
void TkqBandItem::released(QMouseEvent* event, const QPoint& pos)
{
    QPointer<TkqBandItem> self(this);
    if (releasedAsClick(event, pos) && self && events.OnClick)
        events.OnClick(this);
}

// Disarming means the release that follows the double-click is not also taken as a click.
void TkqBandItem::doubleClicked()
{
    if (!m_enabled)
        return;
    m_clickArmed = false;
    if (events.OnDblClick)
        events.OnDblClick(this);
}

// An item with no OnClick treats a key activation as a double-click.
void TkqBandItem::keyClicked()
{
    if (!m_enabled)
        return;
    if (events.OnClick)
        events.OnClick(this);
    else
        doubleClicked();
}

void TkqBandItem::contextMenu(QContextMenuEvent* event, const QPoint& pos)
{
    if (!m_enabled)
        return;
    firePopup(this, events, event, pos);
}

// Geometry and band are kept; tags, callbacks, tool tip, cursor and state flags return to a new
// item's values.
void TkqBandItem::clearForReuse()
{
    tags = ControlTags();
    events = ControlEvents();
    m_toolTip.clear();
    m_toolTipDuration = -1;
    m_cursor.reset();
    m_hidden = false;
    m_enabled = true;
    m_hover = false;
    m_clickArmed = false;
}

// ---- TkqBandCaptioned ------------------------------------------------------------------------------------

template <class Item>
void TkqBandCaptioned<Item>::setText(const QString& text)
{
    // Repaints only when ui::setChanged reports a new value.
    if (ui::setChanged(m_text, text))
        this->update();
}

template <class Item>
QFont TkqBandCaptioned<Item>::font() const
{
    return bandItemFont(this->band(), m_font);
}

template <class Item>
void TkqBandCaptioned<Item>::setFont(const QFont& font)
{
    // Always repaints, with no comparison to the previous font.
    m_font = font;
    this->update();
}

// The template's members are defined in this file, so only these two instantiations exist for
// other files to use.
template class TkqBandCaptioned<TkqBandItem>;
template class TkqBandCaptioned<TkqBandPressable>;

// ---- TkqDBLable ------------------------------------------------------------------------------------------

TkqDBLable::TkqDBLable(TkqBand* band) : TkqBandCaptioned<TkqBandItem>(band) {}

void TkqDBLable::setFontColor(const QColor& c)
{
    if (ui::setChanged(m_fontColor, c))
        update();
}

void TkqDBLable::setBackground(bool transparent, const QColor& colour)
{
    m_background = colour;
    m_transparent = transparent;
    update();
}

void TkqDBLable::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

void TkqDBLable::setAlignment(Qt::Alignment a)
{
    // Only alignment bits are kept, so text flags passed in here never reach drawText.
    m_alignment = a & (Qt::AlignVertical_Mask | Qt::AlignHorizontal_Mask);
    update();
}

void TkqDBLable::adjustSize()
{
    // As a label's size hint: centring is left out, so that no half pixel rounds the size; a wrapping text is
    // tried at the width of 80 average characters.
    const QFontMetrics fm(font());
    int flags = int(m_alignment & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    // An unwrapped text is measured in a box 2000 wide; a wrapped one starts at 80 average
    // characters.
    int w = m_wordWrap ? fm.averageCharWidth() * 80 : 2000;
    QRect br = fm.boundingRect(0, 0, w, 2000, flags, m_text);
    // Two narrowing tries make a short wrapped text less wide. With an average char width of 7, w
    // is 560. A result under 4 lines and wider than 280 is measured again at 280. Then one under 2
    // lines and wider than 140 is measured at 140.
    if (m_wordWrap && br.height() < 4 * fm.lineSpacing() && br.width() > w / 2)
        br = fm.boundingRect(0, 0, w / 2, 2000, flags, m_text);
    if (m_wordWrap && br.height() < 2 * fm.lineSpacing() && br.width() > w / 4)
        br = fm.boundingRect(0, 0, w / 4, 2000, flags, m_text);
    resize(br.width(), br.height());
}

void TkqDBLable::paint(QPainter& p)
{
    if (isHidden() || geometry().isEmpty())
        return;
    const TkqBand* b = band();
    // An opaque label fills its whole rectangle before the text is drawn.
    if (!m_transparent)
        p.fillRect(geometry(), m_background);
    if (!m_text.isEmpty()) {
        p.setFont(font());
        const Qt::LayoutDirection direction = b ? b->layoutDirection() : Qt::LeftToRight;
        int flags = int(QStyle::visualAlignment(direction, m_alignment)) | Qt::TextExpandTabs;
        if (m_wordWrap)
            flags |= Qt::TextWordWrap;
        // A disabled band draws through its style, which renders the text as disabled. The label's
        // colour is set as WindowText in every colour group of the band's palette first.
        if (!b || b->isEnabled()) {
            p.setPen(textColour());
            p.drawText(geometry(), flags, m_text);
        } else {
            QPalette pal = b->palette();
            pal.setColor(QPalette::WindowText, textColour());
            b->QWidget::style()->drawItemText(&p, geometry(), flags, pal, false, m_text, QPalette::WindowText);
        }
    }
    if (BorderLine) {
        // A width of 0 is written back as 1, so a label with borders always shows them at least
        // one pixel wide.
        if (BorderLineWidthkq == 0)
            BorderLineWidthkq = 1;
        StripSettings s;
        s.width = geometry().width();
        s.height = geometry().height();
        s.borderWidth = BorderLineWidthkq;
        s.borderLines = BorderLine;
        // planPanel returns rectangles relative to the label's top-left. They are shifted into
        // band coordinates, and a null rectangle (a side not asked for) is skipped.
        const PanelPlan plan = planPanel(s);
        for (const QRect& r : {plan.borderTop, plan.borderLeft, plan.borderRight, plan.borderBottom})
            if (!r.isNull())
                p.fillRect(r.translated(geometry().topLeft()), BorderColor);
    }
}

void TkqDBLable::hoverEnter()
{
    if (events.OnMouseEnter)
        events.OnMouseEnter(this);
    // With ParentHot the band takes the hover and m_hover stays as it is. Otherwise the label
    // highlights itself only when MouseHot is set, and only once per entry.
    if (ParentHot) {
        if (TkqBand* b = band())
            b->DoMouseEnter();
    } else if (MouseHot && !m_hover) {
        m_hover = true;
        update();
    }
}

void TkqDBLable::hoverLeave()
{
    if (events.OnMouseLeave)
        events.OnMouseLeave(this);
    if (ParentHot) {
        // Moving from the label onto the rest of its band sends the band no new enter: it stays hovered.
        if (TkqBand* b = band(); b && !b->underMouse())
            b->DoMouseLeave();
    } else if (m_hover) {
        m_hover = false;
        update();
    }
}

void TkqDBLable::released(QMouseEvent* event, const QPoint& pos)
{
    QPointer<TkqDBLable> self(this);
    if (releasedAsClick(event, pos) && self)
        clickedByUser();
}

// OnClick may delete the label, so the band's DoClick runs only while self is still alive.
void TkqDBLable::clickedByUser()
{
    QPointer<TkqDBLable> self(this);
    if (events.OnClick)
        events.OnClick(this);
    if (self && DoParentClick)
        if (TkqBand* b = band())
            b->DoClick();
}

// With an OnClick the band's DoClick may follow as well. Without one, the key acts as a
// double-click, which can reach the band's DoDBLClick instead.
void TkqDBLable::keyClicked()
{
    if (!isEnabled())
        return;
    if (events.OnClick)
        clickedByUser();
    else
        doubleClicked();
}

// The base method runs the label's OnDblClick first; the band's DoDBLClick follows only if the
// label survived it.
void TkqDBLable::doubleClicked()
{
    if (!isEnabled())
        return;
    QPointer<TkqDBLable> self(this);
    TkqBandItem::doubleClicked();
    if (self && DoParentDBLClick)
        if (TkqBand* b = band())
            b->DoDBLClick();
}

// Defaults for reuse: left and vertically centred text, transparent, black text, no borders, no
// sum and no parent forwarding.
void TkqDBLable::clearForReuse()
{
    TkqBandItem::clearForReuse();
    kqFieldName.clear();
    FieldCaption.clear();
    FieldValue.clear();
    RecNo = 0;
    ParentHot = MouseHot = DoParentClick = DoParentDBLClick = sumUsed = false;
    sumType = kqSum;
    sumSubField.clear();
    CtlAlign = kqAlNone;
    BorderLine = 0;
    BorderLineWidthkq = 0;
    BorderColor = QColor(0, 0, 0);
    sumValue = Money();
    m_text.clear();
    m_font.reset();
    m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_fontColor = m_mouseHotColor = QColor(0, 0, 0);
    m_background = QColor();
    m_transparent = true;
    m_wordWrap = false;
}

// ---- TkqBandPressable ------------------------------------------------------------------------------------

bool TkqBandPressable::initStyleOption(QStyleOption& opt) const
{
    const TkqBand* b = band();
    // False means nothing to paint, and the callers return at once. Because of this, b is never
    // null in their code that follows.
    if (isHidden() || geometry().isEmpty() || !b)
        return false;
    // initFrom copies the band's palette, direction and state. The band's own hover and focus are
    // removed, because they describe the band, not this item. The item's own hover (only while
    // enabled) and pressed state are then added.
    opt.initFrom(b);
    opt.rect = geometry();
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (!isEnabled()) {
        opt.state &= ~QStyle::State_Enabled;
        opt.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    if (m_hover && isEnabled())
        opt.state |= QStyle::State_MouseOver;
    if (m_down)
        opt.state |= QStyle::State_Sunken;
    return true;
}

void TkqBandPressable::clearForReuse()
{
    TkqBandItem::clearForReuse();
    m_down = false;
}

void TkqBandPressable::hoverEnter()
{
    TkqBandItem::hoverEnter();
    m_hover = true;
    update();
}

void TkqBandPressable::hoverLeave()
{
    TkqBandItem::hoverLeave();
    m_hover = false;
    // Leaving while pressed also drops the sunken look. The arm stays, but a release outside the
    // item is still no click.
    m_down = false;
    update();
}

void TkqBandPressable::pressed(QMouseEvent* event, const QPoint& pos)
{
    TkqBandItem::pressed(event, pos);
    // The pressed look is shown only for an enabled item and a left press, the same case that arms
    // a click.
    if (isEnabled() && event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
}

void TkqBandPressable::released(QMouseEvent* event, const QPoint& pos)
{
    QPointer<TkqBandPressable> self(this);
    // The sunken look ends before the click runs, so a handler that repaints sees the button
    // raised.
    if (m_down) {
        m_down = false;
        update();
    }
    if (releasedAsClick(event, pos) && self)
        userClicked();
}

// ---- TkqBandButton ---------------------------------------------------------------------------------------

TkqBandButton::TkqBandButton(TkqBand* band) : TkqBandCaptioned<TkqBandPressable>(band)
{
    // The same cursor is set again in clearForReuse, so a reused button keeps it.
    setCursor(Qt::PointingHandCursor);
}

QColor TkqBandButton::textColor() const
{
    if (m_textColor.isValid())
        return m_textColor;
    const TkqBand* b = band();
    // Without its own colour the button uses the palette's ButtonText, from the band or, if there
    // is no band, from the application.
    return (b ? b->palette() : QApplication::palette()).color(QPalette::ButtonText);
}

void TkqBandButton::setTextColor(const QColor& c)
{
    if (ui::setChanged(m_textColor, c))
        update();
}

void TkqBandButton::setFlat(bool flat)
{
    if (ui::setChanged(m_flat, flat))
        update();
}

void TkqBandButton::setGlyph(const QPixmap& glyph)
{
    m_icon = QIcon(glyph);
    // A null glyph leaves the icon size invalid, and paint then falls back to the style's small
    // icon size.
    m_iconSize = glyph.isNull() ? QSize() : glyph.size();
    update();
}

void TkqBandButton::click()
{
    if (!isEnabled())
        return;
    const TkqBand* b = band();
    // The scope object lives until click returns, so OnClick runs inside it; with no band it is
    // given nullptr.
    TkqPanelGrid::HandlerScope handling(b ? b->BGridPanel() : nullptr);
    if (events.OnClick)
        events.OnClick(this);
}

void TkqBandButton::paint(QPainter& p)
{
    // What a tool button of the same settings gives its style to paint.
    QStyleOptionToolButton opt;
    if (!initStyleOption(opt))
        return;
    TkqBand* b = band();
    // Raised unless pressed; flat buttons also get AutoRaise, so the style draws their frame only
    // while hovered or pressed.
    if (!m_down)
        opt.state |= QStyle::State_Raised;
    if (m_flat)
        opt.state |= QStyle::State_AutoRaise;
    if (m_textColor.isValid())
        opt.palette.setColor(QPalette::ButtonText, m_textColor);
    const QFont f = font();
    opt.font = f;
    opt.fontMetrics = QFontMetrics(f);
    opt.text = m_text;
    opt.icon = m_icon;
    const int small = b->QWidget::style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, b);
    opt.iconSize = m_iconSize.isValid() ? m_iconSize : QSize(small, small);
    // Text beside the icon only when both are present; otherwise the icon-only style is used,
    // whether it is the icon or the text that is missing.
    opt.toolButtonStyle = m_icon.isNull() || m_text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    opt.subControls = QStyle::SC_ToolButton;
    opt.activeSubControls = QStyle::SC_None;
    opt.features = QStyleOptionToolButton::None;
    opt.arrowType = Qt::NoArrow;
    // The painter's state is saved because the font set here must not carry over to the band's
    // other items.
    p.save();
    p.setFont(f);
    b->QWidget::style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, b);
    p.restore();
}

void TkqBandButton::clearForReuse()
{
    TkqBandPressable::clearForReuse();
    setCursor(Qt::PointingHandCursor);
    m_text.clear();
    m_font.reset();
    m_textColor = QColor();
    m_icon = QIcon();
    m_iconSize = QSize();
    m_flat = true;
}

void TkqBandButton::userClicked()
{
    if (events.OnClick)
        events.OnClick(this);
}

// ---- TkqBandCheckBox -------------------------------------------------------------------------------------

TkqBandCheckBox::TkqBandCheckBox(TkqBand* band) : TkqBandPressable(band) {}

void TkqBandCheckBox::setState(Qt::CheckState s)
{
    // A two-state box stores a partial state as Checked.
    if (s == Qt::PartiallyChecked && !m_tristate)
        s = Qt::Checked;
    if (ui::setChanged(m_state, s))
        update();
}

void TkqBandCheckBox::click()
{
    if (!isEnabled())
        return;
    // A tristate box cycles through the enum's order: Unchecked (0), PartiallyChecked (1), Checked
    // (2), and back to 0.
    if (m_tristate)
        setState(Qt::CheckState((int(m_state) + 1) % 3));
    else
        setState(m_state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    TkqBand* b = band();
    TkqPanelGrid::HandlerScope handling(b ? b->BGridPanel() : nullptr);
    // The band's own check box tells its band first, as a connection made with the box would (one per band cost
    // more than the rest of the box's making).
    QPointer<TkqBandCheckBox> self(this);
    if (b && b->m_checkBox == this)
        b->onCheckBoxClicked();
    // onCheckBoxClicked may delete the box, so the signal is emitted only while it still exists.
    if (self)
        emit OnKqClick();
}

void TkqBandCheckBox::paint(QPainter& p)
{
    // What a check box without a caption gives its style to paint.
    QStyleOptionButton opt;
    if (!initStyleOption(opt))
        return;
    TkqBand* b = band();
    // Partial is drawn as the style's "no change" mark; otherwise on or off.
    if (m_state == Qt::PartiallyChecked)
        opt.state |= QStyle::State_NoChange;
    else
        opt.state |= m_state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    b->QWidget::style()->drawControl(QStyle::CE_CheckBox, &opt, &p, b);
}


// ---- TKqSpeedButton --------------------------------------------------------------------------------------

TKqSpeedButton::TKqSpeedButton(QWidget* parent) : QToolButton(parent)
{
    // A borderless button until hovered, which never takes focus; its clicks reach OnClick through
    // the connection below.
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] {
        if (events.OnClick)
            events.OnClick(this);
    });
}

void TKqSpeedButton::setGlyph(const QPixmap& glyph)
{
    setIcon(QIcon(glyph));
    // A null glyph clears the icon and keeps the last icon size.
    if (!glyph.isNull())
        setIconSize(glyph.size());
    // The style follows the text as it stands now; text set later does not change it.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TKqSpeedButton::contextMenuEvent(QContextMenuEvent* event)
{
    firePopup(this, events, event);
}

void TKqSpeedButton::enterEvent(QEnterEvent* event)
{
    if (events.OnMouseEnter)
        events.OnMouseEnter(this);
    QToolButton::enterEvent(event);
}

void TKqSpeedButton::leaveEvent(QEvent* event)
{
    if (events.OnMouseLeave)
        events.OnMouseLeave(this);
    QToolButton::leaveEvent(event);
}

void TKqSpeedButton::mousePressEvent(QMouseEvent* event)
{
    if (events.OnMouseDown)
        events.OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
    QToolButton::mousePressEvent(event);
}

void TKqSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    // OnMouseUp may delete the button, so QToolButton's own release handling, which emits clicked,
    // runs only if it survived.
    QPointer<TKqSpeedButton> self(this);
    if (events.OnMouseUp)
        events.OnMouseUp(this, event->button(), event->modifiers(), event->position().toPoint());
    if (self)
        QToolButton::mouseReleaseEvent(event);
}

void TKqSpeedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (events.OnDblClick)
        events.OnDblClick(this);
    QToolButton::mouseDoubleClickEvent(event);
}

// ---- TkqImage --------------------------------------------------------------------------------------------

TkqImage::TkqImage(TkqBand* band) : TkqBandItem(band) {}

// An image still joined to an animation clock leaves it before it is destroyed.
TkqImage::~TkqImage()
{
    if (m_animation)
        m_animation->leave(this);
}

void TkqImage::clearForReuse()
{
    TkqBandItem::clearForReuse();
    DoParentMouseDown = DoParentMouseUp = false;
    CtlAlign = kqAlNone;
    m_pixmap = QPixmap();
    m_imageIndex = 0;
    m_userGif = false;
    // Leaving the clock makes a reused image static again until setUserGif(true) is called.
    if (m_animation) {
        m_animation->leave(this);
        m_animation = nullptr;
    }
}

void TkqImage::setPixmap(const QPixmap& picture)
{
    m_pixmap = picture;
    update();
}

void TkqImage::setImageIndex(int index)
{
    // The index is stored first, because ReloadImage refuses to load anything while m_imageIndex
    // is -1.
    m_imageIndex = index;
    ReloadImage(index);
}

void TkqImage::ReloadImage(int index)
{
    TkqBand* b = band();
    // An empty list, an index of -1, or an index out of range keeps the current picture unchanged.
    if (!b || b->ImageList.isEmpty() || m_imageIndex == -1 || index < 0 || index >= b->ImageList.size())
        return;
    QPixmap pm = b->ImageList.at(index);
    if (pm.isNull())
        return;
    const QImage img = pm.toImage();
    const QColor corner = img.pixelColor(0, 0);
    // An opaque top-left pixel is taken as the background colour, and every pixel of that colour
    // is masked out. A picture whose corner is already not fully opaque keeps its own alpha.
    if (corner.alpha() == 255)
        pm.setMask(pm.createMaskFromColor(corner, Qt::MaskInColor));
    setPixmap(pm);
}

void TkqImage::setUserGif(bool on)
{
    m_userGif = on;
    // Turning the flag off only clears it; a clock already joined stays joined.
    if (!on)
        return;
    if (!m_animation) {
        m_animation = AnimationClock::of(1);
        m_animation->join(this);
    }
    show();
    update();
}

bool TkqImage::inSight() const
{
    const TkqBand* b = band();
    if (isHidden() || !b || !b->isVisible() || b->window()->isMinimized())
        return false;
    // The picture clipped by its band and by each widget it lies in up to the window: what a scroll area shows of
    // it. Siblings that may cover it are left to the paint's own clipping; asking for them (the visible region)
    // cost more than the repaint it would save, on every step of the animation.
    QRect r = geometry();
    // Each step clips to a widget's rectangle, then moves into its parent's coordinates. For
    // example, a 32×32 picture at y 200 in a band at y -150 in a 100-high viewport becomes y 50 to
    // 82 there, so it is still in sight.
    for (const QWidget* w = b; w; w = w->parentWidget()) {
        r &= w->rect();
        if (r.isEmpty() || w->isWindow())
            break;
        r.translate(w->pos());
    }
    return !r.isEmpty();
}

void TkqImage::paint(QPainter& p)
{
    if (isHidden() || geometry().isEmpty())
        return;
    QPixmap shown = m_pixmap;
    // While animated, the clock's current frame replaces the still picture, and wake() is called
    // on every paint of the image.
    if (m_animation) {
        shown = m_animation->frame();
        m_animation->wake();
    }
    if (shown.isNull())
        return;
    // Centred, as a picture label shows it.
    const QSize size = shown.deviceIndependentSize().toSize();
    p.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, geometry()), shown);
}

void TkqImage::pressed(QMouseEvent* event, const QPoint& pos)
{
    // A disabled image neither arms a click nor passes the press on to the band.
    if (!isEnabled())
        return;
    TkqBandItem::pressed(event, pos);
    if (DoParentMouseDown)
        if (TkqBand* b = band())
            b->DoMouseDown(event->button(), event->modifiers(), pos);
}

void TkqImage::released(QMouseEvent* event, const QPoint& pos)
{
    QPointer<TkqImage> self(this);
    // The click is decided before the band's mouse-up, and OnClick runs after it. Both self checks
    // keep a deletion made in either callback from reaching this image.
    const bool click = releasedAsClick(event, pos);
    if (!self)
        return;
    if (DoParentMouseUp)
        if (TkqBand* b = band())
            b->doMouseUp(event->button(), event->modifiers(), pos);
    if (self && click && events.OnClick)
        events.OnClick(this);
}

// ---- TkqCustomCheckBox -----------------------------------------------------------------------------------

TkqCustomCheckBox::TkqCustomCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // Starting size of a new box; a layout or a later resize can change it.
    resize(97, 17);
    // clicked comes only from the user (or click()), after the state changed; setCheckState stays silent.
    connect(this, &QCheckBox::clicked, this, &TkqCustomCheckBox::OnKqClick);
}

void TkqCustomCheckBox::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    // After the box paints itself, a band parent paints through a painter on the box, so the
    // band's own drawing can appear over it.
    if (auto* band = qobject_cast<TkqBand*>(parentWidget())) {
        QPainter p(this);
        band->paintItemsOver(p, this);
    }
}

}  // namespace kq
