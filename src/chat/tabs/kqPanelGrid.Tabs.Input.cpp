// Mouse, keyboard, accelerators, hot tracking, tab dragging and owner-window moving of the tab control.

#include "chat/tabs/kqPanelGrid.Tabs.h"

#include "chat/tabs/TabPaintRules.h"
#include "chat/tabs/TabStripChildren.h"
#include "platform/widgets/SetChanged.h"

#include <QApplication>
#include <QDebug>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QToolTip>
#include <QWindow>

#include <exception>

namespace kq {

// Returns -1, 0 or 1 according to which end of the strip the pointer has left the control by; a
// positive value makes Dragscrolltick call Scrolltabs(true). For a top or bottom strip, x = -4
// gives -1 and x = width gives 1. Toleft counts a pointer above the control as 1, the opposite of
// Toright, and Tsreverse negates the result.
int dragScrollDirection(Tkqtaborientation orientation, Tkqtabsequence sequence, QPoint pos, QSize size)
{
    int dir = 0;
    switch (orientation) {
    case Tkqtaborientation::Totop:
    case Tkqtaborientation::Tobottom:
        dir = pos.x() < 0 ? -1 : pos.x() >= size.width() ? 1 : 0;
        break;
    case Tkqtaborientation::Toleft:
        dir = pos.y() < 0 ? 1 : pos.y() >= size.height() ? -1 : 0;
        break;
    case Tkqtaborientation::Toright:
        dir = pos.y() < 0 ? -1 : pos.y() >= size.height() ? 1 : 0;
        break;
    }
    return sequence == Tkqtabsequence::Tsreverse ? -dir : dir;
}

bool Tkqcustomtabcontrol::event(QEvent* e)
{
    // Hooks run user code; nothing may escape into the event loop.
    try {
        switch (e->type()) {
        case QEvent::ToolTip: {
            auto* he = static_cast<QHelpEvent*>(e);
            const QString text = Hintat(he->pos());
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), text, this);
            return true;
        }
        case QEvent::Shortcut: {
            auto* se = static_cast<QShortcutEvent*>(e);
            // An unknown shortcut id yields a null QChar, which skips the loop and hands the event
            // to QWidget.
            const QChar key = Fshortcuts.value(se->shortcutId());
            for (int i = 0; i < Tabcount() && !key.isNull(); ++i) {
                const Tkqtabdata* t = Ftabdatalist.Getitem(i);
                // The first enabled, visible tab whose caption mnemonic matches takes the
                // shortcut.
                if (!t->Enabled || !t->Visible || mnemonicChar(t->Caption) != key)
                    continue;
                if (focusPolicy() & Qt::TabFocus)
                    setFocus(Qt::ShortcutFocusReason);
                Fkeyboardcues = true;
                setTabindex(i);
                // setTabindex can be refused, so Dotabclick runs only if tab i is current
                // afterwards.
                if (Ftabindex == i)
                    Dotabclick();
                return true;
            }
            return QWidget::event(e);
        }
        case QEvent::FontChange:
            Invalidatetabs();
            return QWidget::event(e);
        case QEvent::ParentChange:
            takeParentColor();
            return QWidget::event(e);
        case QEvent::ChildAdded:
            // A page added later must be aligned too: forget the last page area so the next layout realigns.
            if (static_cast<QChildEvent*>(e)->child()->isWidgetType()) {
                Fprevdisplayrect = QRect();
                Invalidatetabs();
            }
            return QWidget::event(e);
        default:
            return QWidget::event(e);
        }
    } catch (const std::exception& ex) {
        qWarning() << "tab control:" << ex.what();
    } catch (...) {
        qWarning() << "tab control: unexpected failure in an event handler";
    }
    // This line is reached only after a caught exception, and the event is reported as handled.
    return true;
}

QString Tkqcustomtabcontrol::Hintat(QPoint pos)
{
    if (!Ftabhints)
        return Foriginalhint;
    // There are three outcomes: a tab's own hint over a tab, no hint over the empty strip, and the
    // control's own hint elsewhere or when tab hints are off.
    const int i = Tabatpos(pos.x(), pos.y());
    if (i >= 0)
        return Ftabdatalist.Getitem(i)->Hint;
    if (Flayout.Gettabarea().contains(pos.x(), pos.y()))
        return {};  // an empty part of the strip shows no hint
    return Foriginalhint;
}

void Tkqcustomtabcontrol::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::PaletteChange)
        takeParentColor();
    QWidget::changeEvent(e);
}

void Tkqcustomtabcontrol::showEvent(QShowEvent* e)
{
    // Watching the top-level window lets a maximise or restore done elsewhere update the window
    // button glyph. A control that is itself the window gets no filter.
    if (QWidget* w = window(); w != this)
        w->installEventFilter(this);
    updateMaxGlyph();
    QWidget::showEvent(e);
}

bool Tkqcustomtabcontrol::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window() && e->type() == QEvent::WindowStateChange)
        updateMaxGlyph();
    return QWidget::eventFilter(watched, e);
}

void Tkqcustomtabcontrol::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Invalidatetabs();
}

void Tkqcustomtabcontrol::focusInEvent(QFocusEvent* e)
{
    // Keyboard cues are switched on only when focus comes by Tab or Backtab, not by mouse or by
    // code.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        Fkeyboardcues = true;
    updateActiveCloseButton();
    Repainttabs();
    QWidget::focusInEvent(e);
}

void Tkqcustomtabcontrol::focusOutEvent(QFocusEvent* e)
{
    Repainttabs();
    QWidget::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse

void Tkqcustomtabcontrol::mousePressEvent(QMouseEvent* e)
{
    ensureLayout();
    const QPoint pos = e->position().toPoint();
    // Window moving is armed on every press unless it is locked. FDonwpoint is global because the
    // window itself moves under the pointer.
    Fcanmove = !Flockmove;
    Fmovestarted = false;
    FDonwpoint = e->globalPosition().toPoint();

    const int i = Flayout.Tabatpos(pos.x(), pos.y());
    const bool enabledTab = i >= 0 && Ftabdatalist.Getitem(i)->Enabled;
    if (enabledTab) {
        // A press on the current tab first takes focus. If the active window still does not give
        // the control focus, the press stops before the tab, the drag index and the press position
        // are touched.
        if ((focusPolicy() & Qt::TabFocus) && i == Ftabindex) {
            setFocus(Qt::MouseFocusReason);
            if (window()->isActiveWindow() && !hasFocus())
                return;
        }
        setTabindex(i);
        if (Ftabindex == i)
            Dotabclick();
    }
    // Recorded even for -1 or a disabled tab; mouseMoveEvent checks that the tab is enabled again
    // before starting a drag.
    Frawdragtabindex = i;
    Fdragpresspos = pos;
    // A left press on a tab that may be dragged starts a tab drag; the window moves only from elsewhere, because
    // the window system's move takes the pointer away from the control.
    if (Fallowtabdragging && enabledTab && e->button() == Qt::LeftButton)
        Fcanmove = false;
    e->accept();
}

void Tkqcustomtabcontrol::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();

    if (Fcanmove && e->buttons() != Qt::NoButton) {
        // Once the pointer has travelled the start distance, the window system is asked to move
        // the window. If it accepts, Fcanmove drops and the manual move below stays idle.
        if (!Fmovestarted && (global - FDonwpoint).manhattanLength() >= QApplication::startDragDistance()) {
            Fmovestarted = true;
            QWindow* handle = window()->windowHandle();
            if (handle && handle->startSystemMove())
                Fcanmove = false;  // the window system moves the window from here on
        }
        // Manual fallback: each event adds the pointer's travel since the anchor and then resets
        // the anchor, so anchor (100, 100) and pointer (104, 103) move the window by (4, 3).
        if (Fmovestarted && Fcanmove) {
            QWidget* w = window();
            w->move(w->pos() + (global - FDonwpoint));
            FDonwpoint = global;
        }
    }

    // Hot tracking pauses while a tab is dragged, and setHot runs only when the hovered tab
    // changes.
    if ((Fhottrack || Ftabhints) && !Fdragging) {
        const int i = Tabatpos(pos.x(), pos.y());
        if (i < 0) {
            if (Ftabhints && Fhottrackindex >= 0)
                QToolTip::hideText();
            endHotTracking();
        } else if (i != Fhottrackindex) {
            setHot(i);
        }
    }

    if (Fallowtabdragging && (e->buttons() & Qt::LeftButton) && Frawdragtabindex >= 0
        && Frawdragtabindex < Tabcount() && Ftabdatalist.Getitem(Frawdragtabindex)->Enabled) {
        // The start distance is measured in control coordinates from the press point. Once the
        // drag starts, hot tracking ends so no hot tab is painted during the drag.
        if (!Fdragging && (pos - Fdragpresspos).manhattanLength() >= QApplication::startDragDistance()) {
            if (Dotabdragging(Frawdragtabindex)) {
                Fdragging = true;
                endHotTracking();
            } else {
                Frawdragtabindex = -1;  // refused: ask once per press
            }
        }
        if (Fdragging)
            dragOver(pos);
    }
    e->accept();
}

void Tkqcustomtabcontrol::mouseReleaseEvent(QMouseEvent* e)
{
    // A drag ends with a drop at the release point, and all other press state is reset for the
    // next press.
    if (Fdragging)
        endTabDrag(true, e->position().toPoint());
    Frawdragtabindex = -1;
    Fcanmove = false;
    Fmovestarted = false;
    e->accept();
}

void Tkqcustomtabcontrol::leaveEvent(QEvent* e)
{
    if (Ftabhints)
        QToolTip::hideText();
    endHotTracking();
    QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// Hot tracking

void Tkqcustomtabcontrol::setHot(int index)
{
    Fhottrackindex = index;
    if (Fhottrack)
        update(Flayout.Gettabarea().adjusted(0, 0, 1, 1).qrect());
    if (Ftabhints)
        QToolTip::hideText();
    // The timer drives hotTrackTick, which ends hot tracking when the pointer leaves without a
    // leave event.
    if (!Fhottracktimer->isActive())
        Fhottracktimer->start();
}

void Tkqcustomtabcontrol::endHotTracking()
{
    Fhottracktimer->stop();
    if (ui::setChanged(Fhottrackindex, -1))
        update(Flayout.Gettabarea().adjusted(0, 0, 1, 1).qrect());
}

void Tkqcustomtabcontrol::hotTrackTick()
{
    // The window buttons lie over row 0: moving onto them sends the control no leave, so the pointer is checked.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    // Hot tracking ends when the pointer is outside the control, over no tab, or over a child
    // widget such as a window button.
    if (!rect().contains(pos) || Tabatpos(pos.x(), pos.y()) < 0 || childAt(pos) != nullptr)
        endHotTracking();
}

// ---------------------------------------------------------------------------------------------------------------
// Tab dragging

void Tkqcustomtabcontrol::dragOver(QPoint pos)
{
    Flastdragpos = pos;
    const int i = Flayout.Tabatpos(pos.x(), pos.y());
    // Off every tab the scroll timer starts. It is created on first need and first fires after 400
    // ms, and Dragscrolltick then shortens the interval to 300 ms.
    if (i < 0) {
        if (!Fscrolltimer) {
            Fscrolltimer = new QTimer(this);
            connect(Fscrolltimer, &QTimer::timeout, this, &Tkqcustomtabcontrol::Dragscrolltick);
        }
        if (!Fscrolltimer->isActive()) {
            Fscrolltimer->setInterval(400);
            Fscrolltimer->start();
        }
    }
    // Marker work happens only when the tab under the pointer changes, so moves within one tab
    // cause no repaint.
    if (i != Flastmovetabindex) {
        if (!Fdropmarker.isEmpty()) {
            update(Fdropmarker.boundingRect().adjusted(-1, -1, 1, 1));
            Fdropmarker.clear();
        }
        // No marker is drawn over the current tab or off the strip. A target before the current
        // tab gets the marker on its leading edge.
        const bool accept = i >= 0 && i != Ftabindex;
        if (accept)
            Drawdragindicator(i, i < Ftabindex);
        Flastmovetabindex = i;
    }
}

void Tkqcustomtabcontrol::Drawdragindicator(int target, bool leadingEdge)
{
    // The repaint area is the marker's bounds widened by one pixel on each side, the same margin
    // used when the marker is erased.
    Fdropmarker = dropMarker(Flayout, target, leadingEdge, size());
    update(Fdropmarker.boundingRect().adjusted(-1, -1, 1, 1));
}

void Tkqcustomtabcontrol::Dragscrolltick()
{
    if (Fscrolltimer)
        Fscrolltimer->setInterval(300);
    if (!Fdragging)
        return;
    // dir is 0 while the pointer is inside the control, so a timer left running after the pointer
    // returns to the strip ticks without effect.
    const int dir = dragScrollDirection(Ftaborientation, Ftabsequence, Flastdragpos, size());
    if (dir != 0)
        Scrolltabs(dir > 0);
}

void Tkqcustomtabcontrol::endTabDrag(bool drop, QPoint pos)
{
    // The marker and timer are cleared whether or not this is a drop. Only a drop on a tab other
    // than the current one reaches Movetab.
    if (Fscrolltimer)
        Fscrolltimer->stop();
    if (!Fdropmarker.isEmpty()) {
        update(Fdropmarker.boundingRect().adjusted(-1, -1, 1, 1));
        Fdropmarker.clear();
    }
    Fdragging = false;
    Flastmovetabindex = -1;
    if (!drop)
        return;
    const int i = Tabatpos(pos.x(), pos.y());
    if (i >= 0 && i != Ftabindex)
        Movetab(i);
}

// ---------------------------------------------------------------------------------------------------------------
// Keyboard

void Tkqcustomtabcontrol::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only the first navigation key triggers a new layout; later keys find the cues already
        // on.
        if (!Fkeyboardcues) {
            Fkeyboardcues = true;
            Invalidatetabs();  // the focus rectangle takes room in the content
        }
        keyStep(e->key());
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void Tkqcustomtabcontrol::keyStep(int key)
{
    const int n = Tabcount();
    if (n == 0)
        return;
    ensureLayout();
    const bool standard = Ftabsequence == Tkqtabsequence::Tsstandard;
    const bool toleft = Ftaborientation == Tkqtaborientation::Toleft;
    int target = Ftabindex;
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        // Home scans from index 0 unless the strip runs against index order: Toleft with the
        // standard sequence, or any other orientation reversed. For Totop standard, swap is false,
        // so Home scans from 0 and End from n - 1.
        const bool swap = (toleft && standard) || (!toleft && !standard);
        const bool fromStart = (key == Qt::Key_Home) != swap;
        for (int k = 0; k < n; ++k) {
            const int i = fromStart ? k : n - 1 - k;
            // Reaching the current tab stops the scan, so Home or End changes nothing when every
            // tab before the current one refuses Canchangetab.
            if (i == Ftabindex)
                break;
            if (Canchangetab(i)) {
                target = i;
                break;
            }
        }
    } else {
        bool forwardKey;
        if (toleft)
            forwardKey = standard ? (key == Qt::Key_Left || key == Qt::Key_Up) : (key == Qt::Key_Right || key == Qt::Key_Down);
        else
            forwardKey = standard ? (key == Qt::Key_Right || key == Qt::Key_Down) : (key == Qt::Key_Left || key == Qt::Key_Up);
        // At most one round: with no current tab the walk never comes back to it, and every tab may refuse.
        int i = Ftabindex;
        for (int step = 0; step < n; ++step) {
            // Steps wrap at both ends: with n = 3 and current tab 2, a forward step goes to 0.
            i = forwardKey ? (i + 1 >= n ? 0 : i + 1) : (i - 1 < 0 ? n - 1 : i - 1);
            if (i == Ftabindex)
                break;
            if (Canchangetab(i)) {
                target = i;
                break;
            }
        }
    }
    if (target != Ftabindex) {
        // Fchangingdone is raised only for the duration of the setTabindex call.
        Fchangingdone = true;
        setTabindex(target);
        Fchangingdone = false;
        Dotabclick();
    }
}

}  // namespace kq
