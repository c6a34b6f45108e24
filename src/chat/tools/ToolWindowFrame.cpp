/*
 * Gives the chat's borderless tool windows their frame and their dragging. DragPanel first asks
 * the window system to move the window; when that is refused, it moves the top-level window by the
 * offset kept at the press until the button is released. ToolHeader is such a panel with a caption
 * and a close button. makeToolFrame applies the shared style sheet and returns the inner column
 * that the caller fills.
 */
#include "chat/tools/ToolWindowFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace chat::tools {

DragPanel::DragPanel(QWidget* parent) : QWidget(parent)
{
    // Without this attribute a plain QWidget subclass does not paint a style-sheet background.
    setAttribute(Qt::WA_StyledBackground);
}

void DragPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The window system moves the window where it can (X11, Wayland); elsewhere the window follows the mouse.
    QWindow* handle = window()->windowHandle();
    // When the system takes the drag, no manual tracking starts, and m_canMove stays false.
    if (handle && handle->startSystemMove())
        return;
    m_canMove = true;
    // Offset of the press from the window corner: a press at (500,300) with the window at
    // (400,250) stores (100,50), and a move to (520,310) puts the window at (420,260).
    m_downPoint = event->globalPosition().toPoint() - window()->pos();
}

void DragPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_canMove)
        window()->move(event->globalPosition().toPoint() - m_downPoint);
    QWidget::mouseMoveEvent(event);
}

void DragPanel::mouseReleaseEvent(QMouseEvent* event)
{
    m_canMove = false;
    QWidget::mouseReleaseEvent(event);
}

ToolHeader::ToolHeader(const QString& caption, int height, QWidget* parent) : DragPanel(parent)
{
    setObjectName(QStringLiteral("pnlHeader"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 1, 3, 0);
    row->setSpacing(4);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    // Plain text, so a caption containing markup is shown as typed.
    m_caption->setTextFormat(Qt::PlainText);
    row->addWidget(m_caption, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setAutoRaise(true);
    m_close->setFixedSize(28, 24);
    row->addWidget(m_close, 0, Qt::AlignTop);
    // Closes the top-level window, not just the header.
    connect(m_close, &QToolButton::clicked, this, [this] { window()->close(); });
}

QString toolWindowStyle()
{
    return QStringLiteral(
        "#toolFrame { background: white; border: 1px solid #7f9db9; }"
        "#pnlHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a90d9, stop:1 #2f6fb8); }"
        "#pnlHeader QLabel { color: white; font-weight: bold; }"
        "#pnlHeader QToolButton { color: white; border: none; font-size: 14px; }"
        "#pnlHeader QToolButton:hover { background: #e04343; }"
        "#pnlBottom { background: #eef3fa; border-top: 1px solid #d5deea; }");
}

QVBoxLayout* makeToolFrame(QWidget* window, const QString& extraStyle)
{
    // extraStyle comes after the shared rules, so its rules win over shared rules of the same
    // specificity.
    window->setStyleSheet(toolWindowStyle() + extraStyle);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(window);
    frame->setObjectName(QStringLiteral("toolFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    // The 1px margin keeps the frame's 1px border visible around the window's parts.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    return column;
}

}  // namespace chat::tools
