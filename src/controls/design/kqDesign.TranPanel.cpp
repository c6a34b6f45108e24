/*
 * Overlays that each lie over one design control, 2 pixels wider on each side, and carry the
 * designer's mouse and key work. Any move or resize first sets the overlay's bounds, and
 * placeControl then puts the control inside it. Overlays are linked through NextPanel with
 * FirstPanel as the head, and chain() walks that list for selecting, for dragging the selected
 * group and for deleting. A press selects, a move drags or resizes by the side handles, a release
 * snaps tops to the grid inside a designer panel, and Delete goes to the panel's DeleteCtl or,
 * without a panel, removes the selection locally.
 */
#include "controls/design/kqDesign.TranPanel.h"

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignCtl.h"
#include "controls/design/kqDesign.DesignCtrInfo.h"
#include "platform/widgets/Colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kq {

TGlass::TGlass(QWidget* parent) : QWidget(parent)
{
    // See-through: the covered control shows, only the handles are drawn over it.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(QStringLiteral("双击进入设置窗口"));
}

TGlass::~TGlass() = default;

void TGlass::setCTL(QWidget* control)
{
    m_ctl = control;
    if (control)
        fitToControl();
}

TkqDesignControl* TGlass::designControl() const
{
    return asDesignControl(m_ctl.data());
}

void TGlass::setSelected(bool on)
{
    IsFocus = on;
    update();
}

void TGlass::placeControl()
{
    if (m_ctl)
        m_ctl->setGeometry(x() + 2, y(), width() - 4, height());
}

void TGlass::fitToControl()
{
    if (!m_ctl)
        return;
    const QRect c = m_ctl->geometry();
    setGeometry(c.x() - 2, c.y(), c.width() + 4, c.height());
    update();
}

void TGlass::moveWithControl(int left, int top)
{
    update();
    move(left, top);
    placeControl();
}

void TGlass::setBounds(int left, int top, int width, int height)
{
    update();
    setGeometry(left, top, width, height);
    placeControl();
}

QList<TGlass*> TGlass::chain(TGlass* first)
{
    QList<TGlass*> out;
    // The walk ends at a null link or at an overlay already listed, so each overlay appears at
    // most once.
    for (TGlass* g = first; g && !out.contains(g); g = g->NextPanel.data())
        out << g;
    return out;
}

TGlass* TGlass::chainHead()
{
    // When the head is gone (or none was set), this overlay stands as the head, and only the chain
    // from here on is walked.
    return FirstPanel ? FirstPanel.data() : this;
}

QList<TGlass*> TGlass::draggedGroup()
{
    QList<TGlass*> group;
    for (TGlass* g : chain(chainHead()))
        if (g->IsFocus)
            group << g;
    if (!group.contains(this))
        group << this;
    return group;
}

QRect TGlass::leftHandle() const
{
    // The handles are 6×6 and centred in height. Example: height 20 gives a handle top of 7 (rows
    // 7…12).
    return {0, height() / 2 - 3, kHandleSize, kHandleSize};
}

QRect TGlass::rightHandle() const
{
    return {width() - kHandleSize, height() / 2 - 3, kHandleSize, kHandleSize};
}

bool TGlass::inHandle(const QPoint& p, bool right) const
{
    // The hit area is a little larger than the drawn handle: rows height/2 − 3 … height/2 + 3 and
    // 7 columns, both ends included. Example: height 20 accepts y 7…13.
    const int top = height() / 2 - 3;
    const int bottom = height() / 2 + 3;
    if (p.y() < top || p.y() > bottom)
        return false;
    return right ? (p.x() >= width() - kHandleSize && p.x() <= width()) : (p.x() >= 0 && p.x() <= kHandleSize);
}

void TGlass::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = IsFocus ? ui::bgrColor(0x0000FF) : ui::bgrColor(0xFF0000);
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(rightHandle()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawEllipse(QRectF(leftHandle()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The painter ends before OnPaint, so the callback can open its own painter on this widget.
    p.end();
    if (OnPaint)
        OnPaint(this);
}

void TGlass::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    FBeginMovePoint = event->position().toPoint();
    // A press on an unselected overlay makes it the only selection in the chain. A press on a
    // selected one keeps the whole selection, so the group can be dragged.
    if (!IsFocus) {
        for (TGlass* g : chain(chainHead()))
            g->setSelected(false);
        setSelected(true);
        setFocus(Qt::MouseFocusReason);
    }
    CanMove = true;
    // A press outside both handles keeps mtMove, which every release restores.
    if (inHandle(FBeginMovePoint, true))
        movetype = mtRight;
    else if (inHandle(FBeginMovePoint, false))
        movetype = mtLeft;
}

void TGlass::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    setCursor(inHandle(pos, true) || inHandle(pos, false) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (!CanMove)
        return;
    // The offset is measured from the press point in the overlay's own coordinates. Because the
    // overlay follows the cursor, each event moves it only by the step since the last one.
    const int dx = pos.x() - FBeginMovePoint.x();
    const int dy = pos.y() - FBeginMovePoint.y();
    switch (movetype) {
    case mtMove:
        for (TGlass* g : draggedGroup())
            g->moveWithControl(g->x() + dx, g->y() + dy);
        break;
    case mtRight:
        // The right edge follows the cursor: width = cursor x + 6, never below kMinSize.
        setBounds(x(), y(), qMax(kMinSize, pos.x() + kHandleSize), qMax(kMinSize, height()));
        break;
    case mtLeft:
        // The left edge moves by dx and the width changes the other way. Example: x=40, w=100,
        // dx=−5 gives x=35, w=105.
        setBounds(x() + dx, y(), qMax(kMinSize, width() - dx), qMax(kMinSize, height()));
        break;
    default:
        break;
    }
}

void TGlass::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (CanMove) {
        for (TGlass* g : draggedGroup())
            if (qobject_cast<TDesginPanel*>(g->parentWidget()))
                g->moveWithControl(g->x(), snapTop(g->y()));
    }
    CanMove = false;
    movetype = mtMove;
}

void TGlass::mouseDoubleClickEvent(QMouseEvent* event)
{
    CanMove = false;
    event->accept();
    // A new dialog per double-click; it frees itself when closed and holds only guarded pointers, so the
    // control and this overlay may go while it is open.
    auto* dialog = new TFrmDesignInfo(nullptr);
    const QPoint global = event->globalPosition().toPoint();
    // The dialog's bottom edge is placed at the double-click point.
    dialog->move(global.x(), global.y() - dialog->height());
    dialog->ShowInfo(CtlType, m_ctl.data(), this);
    if (!dialog->isVisible())
        dialog->deleteLater();
    CanMove = false;
}

void TGlass::leaveEvent(QEvent* event)
{
    // Leaving the overlay ends a drag or resize, so the next one needs a new press.
    CanMove = false;
    QWidget::leaveEvent(event);
}

void TGlass::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
    if (event->key() != Qt::Key_Delete || event->isAutoRepeat())
        return;
    if (auto* panel = qobject_cast<TDesginPanel*>(parentWidget())) {
        panel->DeleteCtl();
        return;
    }
    // Without a designer panel, the selected overlays and their controls are removed with no
    // server call, since the callback answers true for every id.
    deleteSelectedOverlays(chainHead(), [](const QString&) { return true; });
}

}  // namespace kq
