/*
 * Implements the tab control's strip widgets and the entries of its tab menu. StripChild holds the
 * shared press, down and hover state and applies one press rule: a press starts it, moves keep
 * down equal to pointer-inside, and a release while down calls the virtual clicked. Subclasses
 * paint from that state with the shared face and glyph helpers and forward clicks as signals. The
 * scroller replaces the mouse handlers to track which half was pressed and to repeat clicks from a
 * timer. The menu button rebuilds its menu from tabMenuEntries on each display and sets the
 * control's tab index when an entry is triggered.
 */
#include "chat/tabs/TabStripChildren.h"

#include "chat/tabs/TabPaintRules.h"
#include "chat/tabs/kqPanelGrid.Tabs.h"
#include "platform/widgets/SetChanged.h"

#include <QCollator>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace kq {

// ---------------------------------------------------------------------------------------------------------------
// Common state

StripChild::StripChild(Tkqcustomtabcontrol* tabcontrol) : QWidget(tabcontrol), Ftabcontrol(tabcontrol)
{
    // The widget does not promise to paint every pixel, since some faces draw only a glyph.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Mouse tracking delivers moves without a pressed button, which the hover logic needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void StripChild::setFramecolor(const QColor& c)
{
    // Repaints only when the colour actually changes.
    if (ui::setChanged(Fframecolor, c))
        update();
}

bool StripChild::event(QEvent* e)
{
    // A click runs the owner's handlers (closing a conversation, moving the window); nothing may escape into the
    // event loop.
    try {
        return QWidget::event(e);
    } catch (const std::exception& ex) {
        qWarning() << "tab strip button:" << ex.what();
    } catch (...) {
        qWarning() << "tab strip button: unexpected failure in an event handler";
    }
    // After a handler throws, the press state is cleared so the button is not left drawn down. The
    // event still counts as handled.
    Fpressed = false;
    Fdown = false;
    return true;
}

void StripChild::enterEvent(QEnterEvent* e)
{
    Fmouseover = true;
    update();
    QWidget::enterEvent(e);
}

void StripChild::leaveEvent(QEvent* e)
{
    Fmouseover = false;
    update();
    QWidget::leaveEvent(e);
}

void StripChild::startPress()
{
    Fpressed = true;
    Fdown = true;
    update();
}

void StripChild::followPress(bool inside, bool hover)
{
    if (Fpressed) {
        // While pressed, down follows the pointer: leaving lifts the button and coming back pushes
        // it again, with one repaint per change.
        if (inside != Fdown) {
            Fdown = inside;
            update();
        }
    } else if (hover && !Fmouseover && inside) {
        Fmouseover = true;
        update();
    }
}

bool StripChild::endPress()
{
    // A release without a prior press, or after the pointer has left the button, is not a click.
    // In the second case the button is already drawn up.
    if (!Fpressed)
        return false;
    Fpressed = false;
    if (!Fdown)
        return false;
    Fdown = false;
    update();
    return true;
}

void StripChild::mousePressEvent(QMouseEvent* e)
{
    // With FleftButtonOnly set, right and middle presses are ignored; otherwise any button
    // presses.
    if (!FleftButtonOnly || e->button() == Qt::LeftButton)
        startPress();
}

void StripChild::mouseMoveEvent(QMouseEvent* e)
{
    followPress(rect().contains(e->position().toPoint()), FhoverOnMove);
}

void StripChild::mouseReleaseEvent(QMouseEvent* e)
{
    // clicked runs after the state is reset and a repaint is requested, so a handler that hides or
    // closes the widget finds it up.
    if (endPress())
        clicked(e);
}

QColor StripChild::symbolColor(bool enabled) const
{
    // A default symbol colour means built-in colours for both states, even when a disabled colour
    // is set. The disabled colour applies only alongside an explicit symbol colour.
    const QColor symbol = Ftabcontrol->Buttonsymbolcolor();
    if (isDefault(symbol))
        return defaultSymbolColor(enabled);
    if (enabled)
        return symbol;
    const QColor disabled = Ftabcontrol->Buttonsymbolcolordisabled();
    return isDefault(disabled) ? defaultSymbolColor(false) : disabled;
}

static ButtonFace faceFor(const Tkqcustomtabcontrol* c, bool enabled, bool hover, bool down)
{
    // Passes the control's button colours and gradient setting, so every strip button takes its
    // face from the same settings.
    return stripButtonFace(c->Buttoncolor(), c->Buttoncolordisabled(), c->Usegradients(), enabled, hover, down);
}

// ---------------------------------------------------------------------------------------------------------------
// Scroll arrows

Tkqtabscroller::Tkqtabscroller(Tkqcustomtabcontrol* tabcontrol) : StripChild(tabcontrol)
{
    setObjectName(QStringLiteral("Tkqtabscroller"));
}

void Tkqtabscroller::setOrientation(Qt::Orientation o)
{
    if (ui::setChanged(Forientation, o))
        update();
}

QRect Tkqtabscroller::Halfrect(Tkqtabscrollerbtn half) const
{
    // The halves overlap by one pixel to share a border. A width of 20 gives left = 11, so the
    // left half covers x 0–10 and the right half x 10–19.
    const int w = width(), h = height();
    if (Forientation == Qt::Horizontal) {
        const int left = w / 2 + 1;
        return half == Tkqtabscrollerbtn::Sbdownleft ? QRect(0, 0, left, h) : QRect(left - 1, 0, w - left + 1, h);
    }
    const int lower = h / 2 + 1;
    // Vertically, the lower half is the down-left one. A height of 20 gives it rows 9–19 and the
    // upper half rows 0–9.
    return half == Tkqtabscrollerbtn::Sbdownleft ? QRect(0, h - lower, w, lower) : QRect(0, 0, w, h - lower + 1);
}

Tkqtabscrollerbtn Tkqtabscroller::Halfat(QPoint pos) const
{
    if (!rect().contains(pos))
        return Tkqtabscrollerbtn::Sbnone;
    // Horizontally, points from width/2 onward belong to the up-right half; vertically, points up
    // to height/2 do.
    if (Forientation == Qt::Horizontal)
        return pos.x() >= width() / 2 ? Tkqtabscrollerbtn::Sbupright : Tkqtabscrollerbtn::Sbdownleft;
    return pos.y() <= height() / 2 ? Tkqtabscrollerbtn::Sbupright : Tkqtabscrollerbtn::Sbdownleft;
}

void Tkqtabscroller::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor frame = Lighter(Fframecolor, 30);
    for (Tkqtabscrollerbtn half : {Tkqtabscrollerbtn::Sbdownleft, Tkqtabscrollerbtn::Sbupright}) {
        // Each half takes its enabled state from the control, so one arrow can be greyed while the
        // other is live.
        const bool enabled = Ftabcontrol->Scrollerhalfenabled(half == Tkqtabscrollerbtn::Sbdownleft);
        const bool down = Fdown && Fpressedhalf == half;
        const bool hover = Fhoverhalf == half && Fmouseover;
        const QRect r = Halfrect(half);
        Drawstripbuttonface(p, r, faceFor(Ftabcontrol, enabled, hover, down), frame);
        ArrowDirection arrow;
        if (Forientation == Qt::Horizontal)
            arrow = half == Tkqtabscrollerbtn::Sbdownleft ? ArrowDirection::Left : ArrowDirection::Right;
        else
            arrow = half == Tkqtabscrollerbtn::Sbdownleft ? ArrowDirection::Down : ArrowDirection::Up;
        // A pressed half shifts its arrow one pixel down and right to look pushed.
        drawArrow(p, down ? r.translated(1, 1) : r, arrow, symbolColor(enabled));
    }
}

void Tkqtabscroller::click(Tkqtabscrollerbtn half)
{
    if (half == Tkqtabscrollerbtn::Sbdownleft)
        emit Ondownleftclick();
    else if (half == Tkqtabscrollerbtn::Sbupright)
        emit Onuprightclick();
}

void Tkqtabscroller::mousePressEvent(QMouseEvent* e)
{
    // This does not call StripChild's handler. A press is taken only over a half, and that half is
    // remembered for down-tracking and repeat clicks.
    Fpressedhalf = Halfat(e->position().toPoint());
    if (Fpressedhalf == Tkqtabscrollerbtn::Sbnone)
        return;
    startPress();
    // The repeat timer is created once, parented to the scroller, and restarted at each press with
    // the 400 ms initial delay.
    if (!Frepeattimer) {
        Frepeattimer = new QTimer(this);
        connect(Frepeattimer, &QTimer::timeout, this, &Tkqtabscroller::Timertick);
    }
    Frepeattimer->setInterval(400);
    Frepeattimer->start();
}

void Tkqtabscroller::Timertick()
{
    // The first tick shortens the interval to 100 ms for the following repeats.
    if (Frepeattimer)
        Frepeattimer->setInterval(100);
    // Ticks while the pointer is outside the pressed half click nothing but keep the timer
    // running, so moving back resumes the repeats.
    if (!Fdown || !Fpressed)
        return;
    try {
        click(Fpressedhalf);
    } catch (const std::exception& ex) {
        // A failing click must not keep repeating nor escape the event loop.
        if (Frepeattimer)
            Frepeattimer->stop();
        qWarning() << "tab scroller:" << ex.what();
    } catch (...) {
        if (Frepeattimer)
            Frepeattimer->stop();
        qWarning() << "tab scroller: click failed";
    }
}

void Tkqtabscroller::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (Fpressed) {
        // While pressed, down requires the pointer to be inside the originally pressed half;
        // moving onto the other half does not switch halves.
        const bool down = Halfrect(Fpressedhalf).contains(pos) && rect().contains(pos);
        if (down != Fdown) {
            Fdown = down;
            update();
        }
        return;
    }
    // The first unpressed move sets the hover flag from the pointer position and repaints.
    if (!Fmouseover) {
        Fmouseover = rect().contains(pos);
        update();
    }
    const Tkqtabscrollerbtn hover = Halfat(pos);
    if (hover != Fhoverhalf) {
        Fhoverhalf = hover;
        update();
    }
}

void Tkqtabscroller::mouseReleaseEvent(QMouseEvent*)
{
    // A release always stops the repeats. If the pointer is still inside the pressed half, it then
    // clicks once more.
    if (Frepeattimer)
        Frepeattimer->stop();
    if (endPress())
        click(Fpressedhalf);
}

void Tkqtabscroller::leaveEvent(QEvent* e)
{
    // The hovered half is cleared before the base class clears the hover flag and repaints.
    Fhoverhalf = Tkqtabscrollerbtn::Sbnone;
    StripChild::leaveEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// Window buttons

Tkqtabcontrolclosebutton::Tkqtabcontrolclosebutton(Tkqcustomtabcontrol* tabcontrol, WindowButtonType buttontype)
    : StripChild(tabcontrol), Fbuttontype(buttontype)
{
}

void Tkqtabcontrolclosebutton::setButtontype(WindowButtonType t)
{
    if (ui::setChanged(Fbuttontype, t))
        update();
}

void Tkqtabcontrolclosebutton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Hover and down come from the shared press state, and the frame is drawn 30 lighter than
    // Fframecolor.
    Drawstripbuttonface(p, rect(), faceFor(Ftabcontrol, isEnabled(), Fmouseover, Fdown), Lighter(Fframecolor, 30));
    if (Fbuttontype == WindowButtonType::Close) {
        // The cross sits 4 pixels inside the button and shifts one pixel when down; the other
        // glyphs use the full rect.
        const QRect box = rect().adjusted(4, 4, -4, -4);
        drawCloseCross(p, Fdown ? box.translated(1, 1) : box, symbolColor(isEnabled()));
    } else {
        drawWindowGlyph(p, rect(), Fbuttontype);
    }
}

void Tkqtabcontrolclosebutton::clicked(QMouseEvent*)
{
    emit Onclose();
}

// ---------------------------------------------------------------------------------------------------------------
// Close button on the current tab

Tkqactivetabclosebutton::Tkqactivetabclosebutton(Tkqcustomtabcontrol* tabcontrol) : StripChild(tabcontrol)
{
    setObjectName(QStringLiteral("Tkqactivetabclosebutton"));
    // Qt does not erase the background before painting, so when the button is not hovered, only
    // the cross is drawn over what lies beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    // Only the left button presses it, and hover comes only from entering it, not from moves.
    FleftButtonOnly = true;
    FhoverOnMove = false;
}

void Tkqactivetabclosebutton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect box = rect();
    if (Fdown)
        box.translate(1, 1);
    // When hovered, it gets a full button face with the cross in the highlight-bar colour.
    // Otherwise only the cross is drawn, in the symbol colour or, when that is default, the frame
    // colour.
    if (Fmouseover) {
        Drawstripbuttonface(p, rect(), faceFor(Ftabcontrol, true, true, Fdown), Fframecolor);
        drawCloseCross(p, box, Ftabcontrol->Tabcolors().Highlightbar);
    } else {
        const QColor symbol = Ftabcontrol->Buttonsymbolcolor();
        drawCloseCross(p, box, isDefault(symbol) ? Fframecolor : symbol);
    }
}

void Tkqactivetabclosebutton::clicked(QMouseEvent* e)
{
    // Hover is refreshed from the release position before the signal is emitted.
    Fmouseover = rect().contains(e->position().toPoint());
    emit Onclose();  // may close the tab and hide this button
}

// ---------------------------------------------------------------------------------------------------------------
// Tab menu

std::vector<TabMenuEntry> tabMenuEntries(const Tkqtabdatalist& tabs, bool sorted, int tabindex)
{
    std::vector<TabMenuEntry> out;
    for (int i = 0; i < tabs.Count(); ++i) {
        const Tkqtabdata* t = tabs.Getitem(i);
        // Hidden tabs are left out, but Tag keeps each tab's index in the full list, so skipping
        // or sorting never changes which tab an entry selects.
        if (!t->Visible)
            continue;
        TabMenuEntry e;
        e.Caption = t->Caption;
        e.Enabled = t->Enabled;
        e.Checked = i == tabindex;
        e.Hint = t->Hint;
        // A disabled tab shows its disabled image unless that index is -1.
        e.Imageindex = (!t->Enabled && t->Disabledindex != -1) ? t->Disabledindex : t->Imageindex;
        e.Tag = i;
        out.push_back(e);
    }
    if (sorted) {
        // Sorting uses QCollator's locale order and ignores case. stable_sort keeps equal captions
        // in tab order.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(out.begin(), out.end(), [&](const TabMenuEntry& a, const TabMenuEntry& b) {
            return collator.compare(a.Caption, b.Caption) < 0;
        });
    }
    return out;
}

Tkqtabmenubutton::Tkqtabmenubutton(Tkqcustomtabcontrol* tabcontrol) : StripChild(tabcontrol)
{
    setObjectName(QStringLiteral("Tkqtabmenubutton"));
}

void Tkqtabmenubutton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Drawstripbuttonface(p, rect(), faceFor(Ftabcontrol, isEnabled(), Fmouseover, Fdown), Lighter(Fframecolor, 30));
    ArrowDirection arrow = ArrowDirection::Down;
    switch (Ftabcontrol->Taborientation()) {
    case Tkqtaborientation::Totop: arrow = ArrowDirection::Down; break;
    case Tkqtaborientation::Toleft: arrow = ArrowDirection::Right; break;
    case Tkqtaborientation::Tobottom: arrow = ArrowDirection::Up; break;
    case Tkqtaborientation::Toright: arrow = ArrowDirection::Left; break;
    }
    drawArrow(p, Fdown ? rect().translated(1, 1) : rect(), arrow, symbolColor(isEnabled()));
}

void Tkqtabmenubutton::clicked(QMouseEvent*)
{
    Displaymenu();
}

QPoint Tkqtabmenubutton::Preparemenu()
{
    // One menu is created on first use and cleared and refilled on each preparation, so it lists
    // the tabs as they are at that moment.
    if (!Fmenu)
        Fmenu = new QMenu(this);
    Fmenu->clear();
    const auto& images = Ftabcontrol->Images();
    // The action handlers hold a guarded pointer, so a trigger after the control is gone does
    // nothing.
    QPointer<Tkqcustomtabcontrol> control(Ftabcontrol);
    for (const TabMenuEntry& e :
         tabMenuEntries(Ftabcontrol->Tabdatalist(), Ftabcontrol->Sorttabmenu(), Ftabcontrol->Tabindex())) {
        QAction* a = Fmenu->addAction(e.Caption);
        a->setEnabled(e.Enabled);
        // Only the current tab's entry is checkable, so no other entry shows a check mark.
        a->setCheckable(e.Checked);
        a->setChecked(e.Checked);
        a->setToolTip(e.Hint);
        a->setData(e.Tag);
        // An out-of-range image index leaves the entry without an icon.
        if (e.Imageindex >= 0 && e.Imageindex < images.size())
            a->setIcon(QIcon(images.at(e.Imageindex)));
        const int tag = e.Tag;
        connect(a, &QAction::triggered, this, [control, tag] {
            if (control)
                control->setTabindex(tag);
        });
    }
    // The anchor corner depends on orientation and sequence. For top tabs in standard sequence it
    // is the bottom-right corner, with the menu shifted left by its width so its right edge meets
    // the button's right edge.
    const bool rev = Ftabcontrol->Tabsequence() == Tkqtabsequence::Tsreverse;
    QPoint at;
    bool rightAligned = false;
    switch (Ftabcontrol->Taborientation()) {
    case Tkqtaborientation::Totop:
        at = rev ? QPoint(0, height()) : QPoint(width() - 1, height());
        rightAligned = !rev;
        break;
    case Tkqtaborientation::Toleft:
        at = QPoint(width(), 0);
        break;
    case Tkqtaborientation::Tobottom:
        at = rev ? QPoint(0, 0) : QPoint(width(), 0);
        rightAligned = !rev;
        break;
    case Tkqtaborientation::Toright:
        at = QPoint(0, 0);
        rightAligned = true;
        break;
    }
    QPoint global = mapToGlobal(at);
    // The shift uses the menu's size hint, taken after the entries are added, so it reflects the
    // filled menu.
    if (rightAligned)
        global.rx() -= Fmenu->sizeHint().width();
    return global;
}

void Tkqtabmenubutton::Displaymenu()
{
    const QPoint at = Preparemenu();
    // popup shows the menu without blocking; a chosen entry acts through the triggered connections
    // made in Preparemenu.
    Fmenu->popup(at);
}

}  // namespace kq
