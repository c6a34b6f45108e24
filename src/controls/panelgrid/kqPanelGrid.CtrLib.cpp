#include "controls/panelgrid/kqPanelGrid.CtrLib.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace kq {

namespace {

void firePopup(QWidget* w, const ControlEvents& ev, QContextMenuEvent* e)
{
    if (ev.OnContextPopup)
        ev.OnContextPopup(w, e->pos());
    if (ev.PopupMenu)
        ev.PopupMenu->popup(e->globalPos());
}

void paintBorder(QWidget* w, TBorderLine lines, int& width, const QColor& colour)
{
    if (!lines)
        return;
    if (width == 0)
        width = 1;
    StripSettings s;
    s.width = w->width();
    s.height = w->height();
    s.borderWidth = width;
    s.borderLines = lines;
    const PanelPlan plan = planPanel(s);
    QPainter p(w);
    for (const QRect& r : {plan.borderTop, plan.borderLeft, plan.borderRight, plan.borderBottom})
        if (!r.isNull())
            p.fillRect(r, colour);
}

}  // namespace

// ---- TkqDBLable ------------------------------------------------------------------------------------------

TkqDBLable::TkqDBLable(QWidget* parent) : QLabel(parent)
{
    // Record values are shown as typed: never interpreted as markup.
    setTextFormat(Qt::PlainText);
    applyFontColour();
}

TkqBand* TkqDBLable::band() const
{
    return qobject_cast<TkqBand*>(parentWidget());
}

void TkqDBLable::setFontColor(const QColor& c)
{
    if (c == m_fontColor)
        return; // the palette already shows it
    m_fontColor = c;
    applyFontColour();
}

void TkqDBLable::applyFontColour()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_hover && MouseHot ? m_mouseHotColor : m_fontColor);
    setPalette(pal);
}

void TkqDBLable::setBackground(bool transparent, const QColor& colour)
{
    m_background = colour;
    setAutoFillBackground(!transparent);
    if (!transparent) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colour);
        setPalette(pal);
    }
    update();
}

void TkqDBLable::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    paintBorder(this, BorderLine, BorderLineWidthkq, BorderColor);
}

void TkqDBLable::enterEvent(QEnterEvent* event)
{
    if (events.OnMouseEnter)
        events.OnMouseEnter(this);
    if (ParentHot) {
        if (TkqBand* b = band())
            b->DoMouseEnter();
    } else if (MouseHot) {
        m_hover = true;
        applyFontColour();
    }
    QLabel::enterEvent(event);
}

void TkqDBLable::leaveEvent(QEvent* event)
{
    if (events.OnMouseLeave)
        events.OnMouseLeave(this);
    if (ParentHot) {
        // Moving from the label onto the rest of its band sends the band no new enter: it stays hovered.
        if (TkqBand* b = band(); b && !b->underMouse())
            b->DoMouseLeave();
    } else if (m_hover) {
        m_hover = false;
        applyFontColour();
    }
    QLabel::leaveEvent(event);
}

void TkqDBLable::mousePressEvent(QMouseEvent* event)
{
    if (events.OnMouseDown)
        events.OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
    m_clickArmed = event->button() == Qt::LeftButton;
}

void TkqDBLable::mouseReleaseEvent(QMouseEvent* event)
{
    if (events.OnMouseUp)
        events.OnMouseUp(this, event->button(), event->modifiers(), event->position().toPoint());
    const bool click = m_clickArmed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_clickArmed = false;
    if (!click)
        return;
    QPointer<TkqDBLable> self(this);
    if (events.OnClick)
        events.OnClick(this);
    if (self && DoParentClick)
        if (TkqBand* b = band())
            b->DoClick();
}

void TkqDBLable::mouseDoubleClickEvent(QMouseEvent*)
{
    QPointer<TkqDBLable> self(this);
    if (events.OnDblClick)
        events.OnDblClick(this);
    if (self && DoParentDBLClick)
        if (TkqBand* b = band())
            b->DoDBLClick();
}

void TkqDBLable::contextMenuEvent(QContextMenuEvent* event)
{
    firePopup(this, events, event);
}

// ---- TKqSpeedButton --------------------------------------------------------------------------------------

TKqSpeedButton::TKqSpeedButton(QWidget* parent) : QToolButton(parent)
{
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
    if (!glyph.isNull())
        setIconSize(glyph.size());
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

TkqImage::TkqImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

TkqBand* TkqImage::band() const
{
    return qobject_cast<TkqBand*>(parentWidget());
}

void TkqImage::setImageIndex(int index)
{
    m_imageIndex = index;
    ReloadImage(index);
}

void TkqImage::ReloadImage(int index)
{
    TkqBand* b = band();
    if (!b || b->ImageList.isEmpty() || m_imageIndex == -1 || index < 0 || index >= b->ImageList.size())
        return;
    QPixmap pm = b->ImageList.at(index);
    if (pm.isNull())
        return;
    const QImage img = pm.toImage();
    const QColor corner = img.pixelColor(0, 0);
    if (corner.alpha() == 255)
        pm.setMask(pm.createMaskFromColor(corner, Qt::MaskInColor));
    setPixmap(pm);
}

void TkqImage::setUserGif(bool on)
{
    m_userGif = on;
    if (!on)
        return;
    if (!m_movie) {
        m_movie = new QMovie(this);
        LoadGifFromHex(m_movie, 1);
        setMovie(m_movie);
    }
    m_movie->start();
    show();
}

void TkqImage::setPicture(const QPixmap& picture)
{
    setPixmap(picture);
}

void TkqImage::mousePressEvent(QMouseEvent* event)
{
    if (events.OnMouseDown)
        events.OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
    m_clickArmed = event->button() == Qt::LeftButton;
    if (DoParentMouseDown)
        if (TkqBand* b = band())
            b->DoMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TkqImage::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<TkqImage> self(this);
    if (events.OnMouseUp)
        events.OnMouseUp(this, event->button(), event->modifiers(), event->position().toPoint());
    if (!self)
        return;
    if (DoParentMouseUp)
        if (TkqBand* b = band())
            b->doMouseUp(event->button(), event->modifiers(), event->position().toPoint());
    if (!self)
        return;
    const bool click = m_clickArmed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_clickArmed = false;
    if (click && events.OnClick)
        events.OnClick(this);
}

void TkqImage::mouseDoubleClickEvent(QMouseEvent*)
{
    if (events.OnDblClick)
        events.OnDblClick(this);
}

void TkqImage::enterEvent(QEnterEvent* event)
{
    if (events.OnMouseEnter)
        events.OnMouseEnter(this);
    QLabel::enterEvent(event);
}

void TkqImage::leaveEvent(QEvent* event)
{
    if (events.OnMouseLeave)
        events.OnMouseLeave(this);
    QLabel::leaveEvent(event);
}

void TkqImage::contextMenuEvent(QContextMenuEvent* event)
{
    firePopup(this, events, event);
}

// ---- TkqLine ---------------------------------------------------------------------------------------------

TkqLine::TkqLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TkqLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), PenColor);
}

// ---- TkqCustomCheckBox -----------------------------------------------------------------------------------

TkqCustomCheckBox::TkqCustomCheckBox(QWidget* parent) : QCheckBox(parent)
{
    resize(97, 17);
    // clicked comes only from the user (or click()), after the state changed; setCheckState stays silent.
    connect(this, &QCheckBox::clicked, this, &TkqCustomCheckBox::OnKqClick);
}

}  // namespace kq
