/*
 * Panel widgets that paint a background, an optional gradient, a caption, and the border and strip
 * rectangles that planPanel works out. Hover and press flags swap the gradient colours; a press
 * with ClickColorChange raises the panel and grows it by 2 pixels on each side until release. A
 * click is emitted only for a left press and release inside the panel. TkqCustomPanel sets the
 * hover flag on enter and leave, and TBasePanel simply fills with its palette's window colour.
 */
#include "controls/panelgrid/kqPanelGrid.Panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <utility>

namespace kq {

TkqBasePanel::TkqBasePanel(QWidget* parent) : QWidget(parent)
{
    // Snapshot of the style colour at construction.
    m_defaultColor = m_style.Color;
}

void TkqBasePanel::clearPanelState()
{
    m_hovered = false;
    m_pressed = false;
    m_clickArmed = false;
    m_caption.clear();
}

void TkqBasePanel::setCaption(const QString& caption)
{
    m_caption = caption;
}

QColor TkqBasePanel::GradientStartColor() const
{
    // Pressed shows the on-click colour; hover swaps start and end.
    if (m_pressed)
        return m_style.GradientOnClickColor;
    return m_hovered ? m_style.GradientEndColor : m_style.GradientStartColor;
}

QColor TkqBasePanel::GradientEndColor() const
{
    return m_hovered ? m_style.GradientStartColor : m_style.GradientEndColor;
}

QColor TkqBasePanel::GradientOnClickColor() const
{
    if (!m_pressed)
        return m_style.GradientOnClickColor;
    // When pressed, the on-click colour returns the normal start colour, or the end colour when
    // hovered, so the two trade places.
    return m_hovered ? m_style.GradientEndColor : m_style.GradientStartColor;
}

int TkqBasePanel::restoreStripHeight() const
{
    // The strip's height is kept free at the bottom so planPanel puts the footer strips above it.
    return m_restoreStrip ? m_restoreStrip->height() : 0;
}

PanelPlan TkqBasePanel::paintPlan() const
{
    StripSettings s;
    s.width = width();
    s.height = height();
    // A width of zero or less is planned as 1.
    s.borderWidth = m_style.BorderLineWidthkq > 0 ? m_style.BorderLineWidthkq : 1;
    s.borderLines = m_style.BorderLine;
    s.hotLine = isHot();
    s.bigLine = m_style.BottomLimeBig;
    s.head1 = m_style.HeadLine1;
    s.head2 = m_style.HeadLine2;
    s.foot1 = m_style.FooterLine1;
    s.foot2 = m_style.FooterLine2;
    s.headHeight1 = m_style.HeadLineHeight1;
    s.headHeight2 = m_style.HeadLineHeight2;
    s.footHeight1 = m_style.FooterLineHeight1;
    s.footHeight2 = m_style.FooterLineHeight2;
    s.restoreStripHeight = restoreStripHeight();
    return planPanel(s);
}

void TkqBasePanel::paintCaption(QPainter& p)
{
    if (m_caption.isEmpty())
        return;
    p.setPen(m_style.FontColor);
    p.setFont(font());
    // Left and right are mirrored for right-to-left layouts; the text is always centred
    // vertically.
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), m_style.Alignment & Qt::AlignHorizontal_Mask);
    p.drawText(rect(), int(h | Qt::AlignVCenter | Qt::TextExpandTabs), m_caption);
}

void TkqBasePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPanel(p);
}

void TkqBasePanel::paintPanel(QPainter& p)
{
    const int W = width(), H = height();
    p.fillRect(rect(), backgroundColor());
    paintCaption(p);

    // The gradient covers the first caption, so the caption is drawn again afterwards.
    if (m_style.Gradient) {
        const auto [first, last] = gradientEnds(GradientStartColor(), GradientEndColor(), m_style.GradientPosition);
        const bool horizontal = m_style.GradientPosition == gpLeftToRight || m_style.GradientPosition == gpRightToLeft;
        // One-pixel columns for horizontal gradients and rows for vertical ones.
        const int n = horizontal ? W : H;
        for (int i = 0; i < n; ++i) {
            const QColor c = gradientAt(first, last, i, n);
            if (horizontal)
                p.fillRect(QRect(i, 0, 1, H), c);
            else
                p.fillRect(QRect(0, i, W, 1), c);
        }
        paintCaption(p);
    }

    // Painting settles a zero width to 1; it reads back as 1 from then on.
    if (m_style.BorderLineWidthkq == 0)
        m_style.BorderLineWidthkq = 1;
    const PanelPlan plan = paintPlan();
    const std::pair<QRect, QColor> lines[] = {
        {plan.borderTop, m_style.BorderColor},     {plan.borderLeft, m_style.BorderColor},
        {plan.borderRight, m_style.BorderColor},   {plan.borderBottom, m_style.BorderColor},
        {plan.hotLine, m_style.BottomLimeColor},   {plan.bigLine, m_style.BottomLimeBigColor},
        {plan.head1, m_style.HeadLineColor1},      {plan.head2, m_style.HeadLineColor2},
        {plan.foot1, m_style.FooterLineColor1},    {plan.foot2, m_style.FooterLineColor2},
    };
    // Null rectangles, for sides that are off or strips too small, are skipped.
    for (const auto& [r, colour] : lines)
        if (!r.isNull())
            p.fillRect(r, colour);
}

void TkqBasePanel::DoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    // The hook runs first, then the signal, then the click is armed and the pressed look applied.
    mouseWentDown(button, modifiers, pos);
    emit mouseDown(button, modifiers, pos);
    if (button == Qt::LeftButton)
        m_clickArmed = true;
    // Only the first press enlarges: m_keptBounds holds the bounds the release restores.
    if (m_style.ClickColorChange && !m_pressed) {
        raise();
        m_keptBounds = geometry();
        setGeometry(m_keptBounds.adjusted(-2, -2, 2, 2));
        m_pressed = true;
        repaint();
    }
}

void TkqBasePanel::doMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    mouseWentUp(button, modifiers, pos);
    emit mouseUp(button, modifiers, pos);
    if (m_pressed) {
        setGeometry(m_keptBounds);
        m_pressed = false;
        repaint();
    }
}

void TkqBasePanel::mousePressEvent(QMouseEvent* event)
{
    DoMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TkqBasePanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The click test uses the press state and position before doMouseUp restores the geometry.
    const bool click = m_clickArmed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_clickArmed = false;
    doMouseUp(event->button(), event->modifiers(), event->position().toPoint());
    if (click)
        Click();
}

void TkqBasePanel::Click()
{
    emit clicked();
}

TkqCustomPanel::TkqCustomPanel(QWidget* parent) : TkqBasePanel(parent) {}

void TkqCustomPanel::DoMouseEnter()
{
    m_hovered = true;
}

void TkqCustomPanel::DoMouseLeave()
{
    m_hovered = false;
}

void TkqCustomPanel::enterEvent(QEnterEvent*)
{
    DoMouseEnter();
}

void TkqCustomPanel::leaveEvent(QEvent*)
{
    DoMouseLeave();
}

TBasePanel::TBasePanel(QWidget* parent) : QWidget(parent)
{
    // Auto-fill makes the palette's window colour, set by setColor, the panel's background.
    setAutoFillBackground(true);
}

void TBasePanel::setColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

}  // namespace kq
