/*
 * Handles everything about the tab control except painting: it turns properties and tab data into
 * a TabLayout, keeps the current tab valid, places the page widgets and the strip children, grabs
 * mnemonic shortcuts and forwards its hooks to optional callbacks. Setters either call
 * Invalidatetabs, which marks the layout dirty, queues a recalculation and schedules a repaint, or
 * Repainttabs, which only repaints. ensureLayout recalculates on demand before any geometry query
 * or paint, so callers never see stale rectangles. Recalctabs copies each tab's rectangle and row
 * back into the tab data, moves the current tab to a usable one and realigns the pages.
 * setTabindex asks Canchangetab, and through it the Onchanging callback, except while the index is
 * locked or Fchangingdone is set.
 */
#include "chat/tabs/kqPanelGrid.Tabs.h"

#include "chat/tabs/TabPaintRules.h"
#include "chat/tabs/TabStripChildren.h"
#include "platform/widgets/SetChanged.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcutEvent>

namespace kq {

// Doubles every ampersand so a caption shows it literally instead of as a mnemonic marker; for
// example, "A&B" becomes "A&&B".
QString Tkqcustomtabcontrol::Datacaption(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

Tkqcustomtabcontrol::Tkqcustomtabcontrol(QWidget* parent) : QWidget(parent)
{
    resize(300, 100);
    // A tab stop; a click takes the focus only on the current tab (mouse press), so clicking through
    // conversations leaves the focus in the page.
    setFocusPolicy(Qt::TabFocus);
    // Mouse tracking gives move events with no button held, which hot tracking needs. The opaque
    // attribute tells Qt that paintEvent covers the whole widget; setTransparent clears it.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    Fhottracktimer = new QTimer(this);
    Fhottracktimer->setInterval(60);
    connect(Fhottracktimer, &QTimer::timeout, this, &Tkqcustomtabcontrol::hotTrackTick);
    // Has an effect only while Fparentbackgroundcolor is set.
    takeParentColor();
}

Tkqcustomtabcontrol::~Tkqcustomtabcontrol()
{
    // The timer is stopped before the control goes away, so no further hotTrackTick is scheduled.
    Fhottracktimer->stop();
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

TabLayoutProps Tkqcustomtabcontrol::layoutProps() const
{
    // Collects every property that affects geometry for TabLayout. The image size comes from the
    // first image, or is an empty size when there are no images.
    TabLayoutProps p;
    p.Taborientation = Ftaborientation;
    p.Tabsequence = Ftabsequence;
    p.Tabstyle = Ftabstyle;
    p.Textorientation = Ftextorientation;
    p.Multiline = Fmultiline;
    p.Aligntabs = Faligntabs;
    p.Tabheight = Ftabheight;
    p.Tabwidth = Ftabwidth;
    p.Margin = Fmargin;
    p.Rowindent = Frowindent;
    p.Rowoverlap = Frowoverlap;
    p.Taboverlap = Ftaboverlap;
    p.Cutcornersize = Fcutcornersize;
    p.Imagemargin = Fimagemargin;
    p.Imageposition = Fimageposition;
    p.Imagesize = Fimages.isEmpty() ? QSize() : Fimages.first().deviceIndependentSize().toSize();
    p.Softcorners = Fsoftcorners;
    p.Showshadow = Fshowshadow;
    p.Showfullframe = Fshowfullframe;
    p.Showcardframe = Fshowcardframe;
    p.Showclosebuttononactivetab = Fshowclosebuttononactivetab;
    p.Boldcurrenttab = Fboldcurrenttab;
    p.Showclosebutton = Fshowclosebutton;
    p.Showmaxwinbutton = Fshowmaxwinbutton;
    p.Showminwinbutton = Fshowminwinbutton;
    p.Showmenubutton = Fshowmenubutton;
    return p;
}

void Tkqcustomtabcontrol::Invalidatetabs()
{
    // Frecalcqueued collapses a burst of changes into one queued recalculation; three setters in a
    // row queue a single lambda. Because the lambda is tied to this control, it is dropped if the
    // control is destroyed first.
    Fcalcneeded = true;
    // Recalculate before the next paint (queued ahead of the update request), so strip children are placed
    // outside of painting.
    if (!Frecalcqueued) {
        Frecalcqueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                Frecalcqueued = false;
                ensureLayout();
            },
            Qt::QueuedConnection);
    }
    update();
}

void Tkqcustomtabcontrol::ensureLayout()
{
    // A list changed without Invalidatetabs must not leave the geometry indexing past it.
    if (Flayout.Count() != Tabcount())
        Fcalcneeded = true;
    if (Fcalcneeded)
        Recalctabs();
}

// Returns the layout after any pending recalculation.
const TabLayout& Tkqcustomtabcontrol::Layout()
{
    ensureLayout();
    return Flayout;
}

void Tkqcustomtabcontrol::Recalctabs()
{
    if (!Fcalcneeded)
        return;
    // The flag is cleared before the work, so the ensureLayout inside setTabindex below does not
    // recalculate again.
    Fcalcneeded = false;
    std::vector<TabLayoutInput> inputs;
    inputs.reserve(Tabcount());
    for (int i = 0; i < Tabcount(); ++i) {
        const Tkqtabdata* t = Ftabdatalist.Getitem(i);
        inputs.push_back({t->Caption, t->Visible, t->Enabled, t->Imageindex});
    }
    // The current tab and the previous first-in-view tab go in, so the layout can keep the view
    // steady. Ffirstinview and each tab's Rawrect and Row are read back from the result.
    Flayout.calculate(layoutProps(), inputs, size(), FontTextMeasurer(font()), Ftabindex, Ffirstinview);
    Ffirstinview = Flayout.firstInView();
    for (int i = 0; i < Tabcount(); ++i) {
        Tkqtabdata* t = Ftabdatalist.Getitem(i);
        t->Rawrect = Flayout.Rawrect(i);
        t->Row = Flayout.Row(i);
    }

    // Keep a valid current tab: the next selectable one at or after it, else the nearest before it.
    const int n = Tabcount();
    if (Flayout.firstVisible() >= 0 && Ftabindex >= 0) {
        // The current tab itself needs only to be visible and enabled; any other candidate must
        // also pass Canchangetab, which includes the Onchanging veto.
        auto usable = [&](int i) {
            if (i == Ftabindex) {
                const Tkqtabdata* t = Ftabdatalist.Getitem(i);
                return t->Visible && t->Enabled;
            }
            return Canchangetab(i);
        };
        int found = -1;
        for (int i = Ftabindex; i < n && found < 0; ++i)
            if (usable(i))
                found = i;
        // std::min covers an index left past the end after tabs were removed. For example, with n
        // = 4 and Ftabindex = 5, the forward search finds nothing and the backward search starts
        // at 3. If nothing is found, found stays -1 and the current tab is cleared.
        for (int i = std::min(Ftabindex, n - 1); i >= 0 && found < 0; --i)
            if (usable(i))
                found = i;
        if (found != Ftabindex) {
            // Fchangingdone makes setTabindex accept the choice without asking Canchangetab a
            // second time.
            Fchangingdone = true;
            setTabindex(found);
            Fchangingdone = false;
        }
    }

    const QRect display = Flayout.Getdisplayrect().qrect();
    // Pages are re-laid out only when the display rectangle actually moved or resized.
    if (display != Fprevdisplayrect) {
        Fprevdisplayrect = display;
        Aligncontrols(display);
    }
    placeStripChildren();
    updateShortcuts();
    update();
}

void Tkqcustomtabcontrol::Aligncontrols(const QRect& displayrect)
{
    // Every direct child widget except the strip children and separate top-level windows is given
    // the display rectangle, so pages fill the card area. Onaligncontrols is emitted afterwards.
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || isStripChild(w) || w->isWindow())
            continue;
        w->setGeometry(displayrect);
    }
    placeStripChildren();
    emit Onaligncontrols();
}

bool Tkqcustomtabcontrol::isStripChild(const QObject* o) const
{
    return o == Fscroller || o == Fclosebutton || o == Fmaxwinbutton || o == Fminwinbutton
           || o == Factivetabclosebutton || o == Fmenubutton;
}

void Tkqcustomtabcontrol::placeStripChildren()
{
    const StripChildRects r = Flayout.stripChildRects();
    const QColor frame = Stripframecolor();
    // The scroller is created the first time the layout needs it and is kept from then on. When it
    // is not needed, it is moved just off the widget's top-left corner rather than hidden.
    if (Flayout.scrollerNeeded() && !Fscroller) {
        Fscroller = new Tkqtabscroller(this);
        // Up/right scrolls forward in standard sequence (backward on right-hand tabs); reverse swaps.
        connect(Fscroller, &Tkqtabscroller::Onuprightclick, this, [this] {
            // Forward means the up/right half scrolls forward for top, bottom and left tabs in
            // standard sequence. On right-hand tabs it means the opposite, and the reversed
            // sequence swaps both cases.
            const bool forward = (Ftaborientation != Tkqtaborientation::Toright) == (Ftabsequence == Tkqtabsequence::Tsstandard);
            Scrolltabs(forward);
        });
        connect(Fscroller, &Tkqtabscroller::Ondownleftclick, this, [this] {
            const bool forward = (Ftaborientation != Tkqtaborientation::Toright) == (Ftabsequence == Tkqtabsequence::Tsstandard);
            Scrolltabs(!forward);
        });
    }
    if (Fscroller) {
        Fscroller->setFramecolor(frame);
        const bool horizontal = Ftaborientation == Tkqtaborientation::Totop || Ftaborientation == Tkqtaborientation::Tobottom;
        Fscroller->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
        if (Flayout.scrollerNeeded() && !r.Scroller.isEmpty()) {
            Fscroller->setGeometry(r.Scroller.qrect());
            Fscroller->show();
            Fscroller->raise();
        } else {
            Fscroller->move(-(Fscroller->width() + 1), -(Fscroller->height() + 1));
        }
        Fscroller->update();
    }
    // Each window button and the menu button is shown only when its property is on and the layout
    // gave it a non-empty rectangle; otherwise it is hidden. Its frame colour is refreshed on
    // every call.
    auto place = [&](StripChild* child, bool shown, const EdgeRect& rect) {
        if (!child)
            return;
        child->setFramecolor(frame);
        if (shown && !rect.isEmpty()) {
            child->setGeometry(rect.qrect());
            child->show();
            child->raise();
        } else {
            child->hide();
        }
        child->update();
    };
    place(Fclosebutton, Fshowclosebutton, r.CloseButton);
    place(Fmaxwinbutton, Fshowmaxwinbutton, r.MaxWinButton);
    place(Fminwinbutton, Fshowminwinbutton, r.MinWinButton);
    place(Fmenubutton, Fshowmenubutton, r.MenuButton);
    updateActiveCloseButton();
}

void Tkqcustomtabcontrol::updateActiveCloseButton()
{
    if (!Factivetabclosebutton)
        return;
    // Focus cues change the box, matching the content rectangle that the painter uses.
    const EdgeRect box = Flayout.activeCloseButtonBox(Ftabindex, Fkeyboardcues && Fshowfocusrect);
    if (Fshowclosebuttononactivetab && Ftabindex >= 0 && !box.isEmpty()) {
        Factivetabclosebutton->setFramecolor(Stripframecolor());
        Factivetabclosebutton->setGeometry(box.qrect());
        Factivetabclosebutton->show();
        Factivetabclosebutton->raise();
    } else {
        Factivetabclosebutton->hide();
    }
}

void Tkqcustomtabcontrol::updateShortcuts()
{
    // The hash serves as a set of the distinct mnemonic characters among all captions.
    QHash<QChar, bool> wanted;
    for (int i = 0; i < Tabcount(); ++i) {
        const QChar c = mnemonicChar(Ftabdatalist.Getitem(i)->Caption);
        if (!c.isNull())
            wanted.insert(c, true);
    }
    QList<QChar> have = Fshortcuts.values();
    std::sort(have.begin(), have.end());
    QList<QChar> want = wanted.keys();
    std::sort(want.begin(), want.end());
    // When the sorted set matches the characters already grabbed, nothing changes. Otherwise every
    // shortcut is released and one is grabbed for each character, with Fshortcuts mapping each
    // shortcut id to its character.
    if (have == want)
        return;
    for (auto it = Fshortcuts.cbegin(); it != Fshortcuts.cend(); ++it)
        releaseShortcut(it.key());
    Fshortcuts.clear();
    for (QChar c : want) {
        const QKeySequence seq = QKeySequence::mnemonic(QStringLiteral("&") + c);
        if (!seq.isEmpty())
            Fshortcuts.insert(grabShortcut(seq), c);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Current tab

bool Tkqcustomtabcontrol::Canchangetab(int index)
{
    // The cheap checks come first: range, then visible and enabled. The Onchanging callback is
    // asked only after they pass and may veto the change.
    if (Tabcount() == 0 || index < 0 || index >= Tabcount())
        return false;
    const Tkqtabdata* t = Ftabdatalist.Getitem(index);
    if (!t->Visible || !t->Enabled)
        return false;
    bool allow = true;
    Dochanging(index, allow);
    return allow;
}

void Tkqcustomtabcontrol::setTabindex(int value)
{
    // While Tabindexlocked() is true, the value is stored as given: no range check, no layout, no
    // repaint and no signals.
    if (Tabindexlocked()) {
        Ftabindex = value;
        return;
    }
    ensureLayout();
    // An index out of range clears the current tab. This path emits neither Onchange nor
    // Onpagechange.
    if (value < 0 || value >= Tabcount()) {
        Ftabindex = -1;
        Flayout.setCurrent(-1);
        Repainttabs();
    } else {
        // The same index, a choice Recalctabs already checked, or a change Canchangetab allows
        // passes. A refused change leaves everything as it was apart from the button refresh at
        // the end.
        const bool allowed = value == Ftabindex || Fchangingdone || Canchangetab(value);
        bool changed = false;
        bool scrolled = false;
        if (allowed) {
            changed = value != Ftabindex;
            Ftabindex = value;
            Flayout.setCurrent(value);
            // setCurrent can change the tab geometry, so each tab's rectangle and row are copied
            // back again.
            for (int i = 0; i < Tabcount(); ++i) {
                Tkqtabdata* t = Ftabdatalist.Getitem(i);
                t->Rawrect = Flayout.Rawrect(i);
                t->Row = Flayout.Row(i);
            }
            scrolled = Flayout.bringIntoView(value);
            Ffirstinview = Flayout.firstInView();
        }
        if (scrolled || changed) {
            Repainttabs();
            placeStripChildren();
        }
        // Onchange is emitted before Onpagechange.
        if (changed) {
            Change();
            Dopagechange();
        }
    }
    // The window buttons are repainted and the active-tab close button is repositioned on every
    // call, whether or not the tab changed.
    for (StripChild* c : {static_cast<StripChild*>(Fclosebutton), static_cast<StripChild*>(Fmaxwinbutton),
                             static_cast<StripChild*>(Fminwinbutton), static_cast<StripChild*>(Fmenubutton)})
        if (c)
            c->update();
    updateActiveCloseButton();
}

void Tkqcustomtabcontrol::Change() { emit Onchange(); }
void Tkqcustomtabcontrol::Dopagechange() { emit Onpagechange(); }
void Tkqcustomtabcontrol::Dotabclick() { emit Ontabclick(); }
void Tkqcustomtabcontrol::Dotaborderchange(int oldindex, int newindex) { emit Ontaborderchange(oldindex, newindex); }

void Tkqcustomtabcontrol::Dochanging(int newindex, bool& allowchange)
{
    // With no callback set, allowchange keeps its incoming value.
    if (Onchanging)
        Onchanging(newindex, allowchange);
}

void Tkqcustomtabcontrol::Dogettextcolor(int tabindex, Tkqtextstyle style, bool& handled, QColor& color)
{
    // The callback's arguments come in a different order from this method's: colour before
    // handled.
    if (Ongettextcolor)
        Ongettextcolor(tabindex, style, color, handled);
}

void Tkqcustomtabcontrol::Dopaintbackground(QPainter& canvas, const QRect& rect, bool& handled)
{
    // Each paint forwarder leaves handled false when no callback is set, so the default painting
    // runs.
    if (Onpaintbackground)
        Onpaintbackground(canvas, rect, handled);
}

void Tkqcustomtabcontrol::Dopaintcardbackground(QPainter& canvas, int row, bool& handled, const QRect& rect)
{
    if (Onpaintcardbackground)
        Onpaintcardbackground(canvas, row, rect, handled);
}

void Tkqcustomtabcontrol::Dopainttabbackground(QPainter& canvas, int tabindex, bool& handled, const QRect& rect)
{
    if (Onpainttabbackground)
        Onpainttabbackground(canvas, tabindex, rect, handled);
}

bool Tkqcustomtabcontrol::Dotabdragging(int tabindex)
{
    // Dragging is allowed unless a callback says otherwise.
    bool allow = true;
    if (Ontabdragging)
        Ontabdragging(tabindex, allow);
    return allow;
}

void Tkqcustomtabcontrol::Repainttabs()
{
    update();
}

void Tkqcustomtabcontrol::Closeactivetab()
{
    // Does nothing when there is no current tab.
    if (Ftabindex != -1)
        Removeactivetab();
}

int Tkqcustomtabcontrol::Tabatpos(int x, int y)
{
    // Every query below runs ensureLayout first, so it reflects changes whose queued recalculation
    // has not run yet.
    ensureLayout();
    return Flayout.Tabatpos(x, y);
}

bool Tkqcustomtabcontrol::Tabindexinview(int index)
{
    ensureLayout();
    return index >= 0 && index < Tabcount() && Flayout.Tabinview(index);
}

int Tkqcustomtabcontrol::Getextentofalltabs()
{
    ensureLayout();
    return Flayout.Getextentofalltabs();
}

QRect Tkqcustomtabcontrol::Gettabrect(int index)
{
    ensureLayout();
    return Flayout.Gettabrect(index).qrect();
}

QRect Tkqcustomtabcontrol::Getdisplayrect()
{
    ensureLayout();
    return Flayout.Getdisplayrect().qrect();
}

QRect Tkqcustomtabcontrol::Getrowrect(int row)
{
    ensureLayout();
    return Flayout.Getrowrect(row).qrect();
}

void Tkqcustomtabcontrol::Scrolltabs(bool forward)
{
    ensureLayout();
    if (Flayout.Scrolltabs(forward)) {
        Ffirstinview = Flayout.firstInView();
        Repainttabs();
        placeStripChildren();
    }
    updateActiveCloseButton();
    // Onscrolledtabs is emitted even when the layout could not scroll.
    emit Onscrolledtabs();
}

bool Tkqcustomtabcontrol::Scrollerhalfenabled(bool downleft)
{
    ensureLayout();
    const bool standard = Ftabsequence == Tkqtabsequence::Tsstandard;
    const bool toright = Ftaborientation == Tkqtaborientation::Toright;
    // Maps a scroller half to a direction, consistent with the click handlers in
    // placeStripChildren. For top tabs in standard sequence, the down/left half tests
    // canScrollBack; on right-hand tabs it tests canScrollForward; the reversed sequence swaps
    // both.
    const bool downleftUsesA = (standard && !toright) || (!standard && toright);
    const bool useA = downleft ? downleftUsesA : !downleftUsesA;
    return useA ? Flayout.canScrollBack() : Flayout.canScrollForward();
}

// ---------------------------------------------------------------------------------------------------------------
// Properties

void Tkqcustomtabcontrol::propertyChanged(bool recalc)
{
    // A geometry change needs a full relayout; any other change only needs a repaint.
    if (recalc)
        Invalidatetabs();
    else
        Repainttabs();
}

// Setting an equal value returns early, so no relayout or repaint follows. Recalc chooses between
// Invalidatetabs and Repainttabs.
#define KQ_SETTER(Name, Type, Field, Recalc)      \
    void Tkqcustomtabcontrol::set##Name(Type v)   \
    {                                             \
        if (Field == v)                           \
            return;                               \
        Field = v;                                \
        propertyChanged(Recalc);                  \
    }

// Negative values are ignored without notice. Every accepted change relayouts.
#define KQ_SETTER_NONNEG(Name, Field)            \
    void Tkqcustomtabcontrol::set##Name(int v)   \
    {                                            \
        if (v < 0 || Field == v)                 \
            return;                              \
        Field = v;                               \
        propertyChanged(true);                   \
    }

// The properties passed true alter geometry; the colour, gradient and hot-tracking ones further
// down only repaint.
KQ_SETTER(Boldcurrenttab, bool, Fboldcurrenttab, true)
KQ_SETTER(Showcardframe, bool, Fshowcardframe, true)
KQ_SETTER(Softcorners, bool, Fsoftcorners, true)
KQ_SETTER(Taboverlap, int, Ftaboverlap, true)
KQ_SETTER(Textorientation, TOrientation, Ftextorientation, true)
KQ_SETTER(Taborientation, Tkqtaborientation, Ftaborientation, true)
KQ_SETTER(Tabsequence, Tkqtabsequence, Ftabsequence, true)
KQ_SETTER(Tabstyle, Tkqtabstyle, Ftabstyle, true)
KQ_SETTER(Textalignment, Tkqhorizontalalignment, Ftextalignment, true)
KQ_SETTER(Textalignmentvertical, Tkqverticalalignment, Ftextalignmentvertical, true)
KQ_SETTER(Imagealignment, Tkqhorizontalalignment, Fimagealignment, true)
KQ_SETTER(Imagealignmentvertical, Tkqverticalalignment, Fimagealignmentvertical, true)
KQ_SETTER(Imageposition, Tkqimageposition, Fimageposition, true)
KQ_SETTER(Multiline, bool, Fmultiline, true)
KQ_SETTER(Buttoncolor, const QColor&, Fbuttoncolor, false)
KQ_SETTER(Buttoncolordisabled, const QColor&, Fbuttoncolordisabled, false)
KQ_SETTER(Buttonsymbolcolor, const QColor&, Fbuttonsymbolcolor, false)
KQ_SETTER(Buttonsymbolcolordisabled, const QColor&, Fbuttonsymbolcolordisabled, false)
KQ_SETTER(Hottrackcolor, const QColor&, Fhottrackcolor, false)
KQ_SETTER(Hottrackcolorsource, Tkqtabhottrackcolorsource, Fhottrackcolorsource, false)
KQ_SETTER(Hottrackcolortype, TkqHotTrackColorType, Fhottrackcolortype, false)
KQ_SETTER(Hottrackstyle, Tkqtabhottrackstyle, Fhottrackstyle, false)
KQ_SETTER(Usegradients, bool, Fusegradients, false)
KQ_SETTER(Usecoloredtabs, bool, Fusecoloredtabs, false)
KQ_SETTER(Tabcolors, const Tkqtabcolors&, Ftabcolors, false)
KQ_SETTER(Textcolors, const Tkqtextcolors&, Ftextcolors, false)
KQ_SETTER_NONNEG(Imagemargin, Fimagemargin)
KQ_SETTER_NONNEG(Margin, Fmargin)
KQ_SETTER_NONNEG(Rowindent, Frowindent)
KQ_SETTER_NONNEG(Rowoverlap, Frowoverlap)
KQ_SETTER_NONNEG(Tabheight, Ftabheight)
KQ_SETTER_NONNEG(Tabwidth, Ftabwidth)

#undef KQ_SETTER
#undef KQ_SETTER_NONNEG

void Tkqcustomtabcontrol::setAligntabs(bool v)
{
    // The value is always stored, but a relayout follows only in multiline mode; setMultiline
    // relayouts when that mode is turned on later.
    if (!ui::setChanged(Faligntabs, v))
        return;
    if (Fmultiline)
        Invalidatetabs();
}

void Tkqcustomtabcontrol::setBackgroundcolor(const QColor& v)
{
    // Setting an explicit colour stops the control following its parent's colour, even if the
    // value is unchanged.
    Fparentbackgroundcolor = false;
    if (ui::setChanged(Fbackgroundcolor, v))
        Repainttabs();
}

void Tkqcustomtabcontrol::setColor(const QColor& v)
{
    if (ui::setChanged(Fcolor, v))
        Repainttabs();
}

void Tkqcustomtabcontrol::setEndcolor(const QColor& v)
{
    if (ui::setChanged(Fendcolor, v))
        update();
}

void Tkqcustomtabcontrol::setGradientalign(TGradientPosition v)
{
    if (ui::setChanged(Fgradientalign, v))
        update();
}

void Tkqcustomtabcontrol::setCutcornersize(int v)
{
    // The value is stored for every style, but only the cut-corner style relayouts; setTabstyle
    // relayouts when that style is chosen later.
    if (v < 0 || Fcutcornersize == v)
        return;
    Fcutcornersize = v;
    if (Ftabstyle == Tkqtabstyle::Tscutcorner)
        Invalidatetabs();
}

void Tkqcustomtabcontrol::setFlatcolor(const QColor& v)
{
    if (!ui::setChanged(Fflatcolor, v))
        return;
    // placeStripChildren re-reads Stripframecolor() for every strip child.
    placeStripChildren();
    Repainttabs();
}

void Tkqcustomtabcontrol::setFlatcoloradjustment(int v)
{
    if (!ui::setChanged(Fflatcoloradjustment, v))
        return;
    placeStripChildren();
    Repainttabs();
}

void Tkqcustomtabcontrol::setHottrack(bool v)
{
    Fhottrack = v;
    // Hot tracking ends only when neither hot tracking nor tab hints remain on.
    if (!v && !Ftabhints)
        endHotTracking();
}

void Tkqcustomtabcontrol::setTabhints(bool v)
{
    Ftabhints = v;
    if (!v && !Fhottrack)
        endHotTracking();
}

void Tkqcustomtabcontrol::setImages(const QList<QPixmap>& images)
{
    // Any new image list triggers a relayout, since the first image's size sizes every tab.
    Fimages = images;
    Invalidatetabs();
}

void Tkqcustomtabcontrol::setParentbackgroundcolor(bool v)
{
    if (!ui::setChanged(Fparentbackgroundcolor, v))
        return;
    if (v)
        takeParentColor();
}

void Tkqcustomtabcontrol::takeParentColor()
{
    if (!Fparentbackgroundcolor)
        return;
    // Follows the parent's window colour, or the system button face when there is no parent.
    const QColor c = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : syscolor::btnFace();
    if (ui::setChanged(Fbackgroundcolor, c))
        Repainttabs();
}

void Tkqcustomtabcontrol::setShowfullframe(bool v)
{
    if (!ui::setChanged(Fshowfullframe, v))
        return;
    // The shadow is kept only with a full frame: turning the full frame off also turns the shadow
    // off.
    if (!v)
        Fshowshadow = false;
    Invalidatetabs();
}

void Tkqcustomtabcontrol::setShowshadow(bool v)
{
    if (!ui::setChanged(Fshowshadow, v))
        return;
    // Turning the shadow on turns the full frame on with it, keeping that rule.
    if (v)
        Fshowfullframe = true;
    Invalidatetabs();
}

void Tkqcustomtabcontrol::setShowfocusrect(bool v)
{
    if (ui::setChanged(Fshowfocusrect, v))
        update();
}

void Tkqcustomtabcontrol::setTransparent(bool v)
{
    if (!ui::setChanged(Ftransparent, v))
        return;
    // A transparent control paints no background, so Qt must not treat the widget as opaque.
    setAttribute(Qt::WA_OpaquePaintEvent, !v);
    Repainttabs();
}

void Tkqcustomtabcontrol::setTabregioncachesize(int v)
{
    if (!Flayout.setRegionCacheCapacity(v))
        return;  // only -1 (keep all) or a positive size
    // The field changes only when the layout accepts the capacity.
    Ftabregioncachesize = v;
}

void Tkqcustomtabcontrol::setHint(const QString& v)
{
    // The hint is only stored; nothing is repainted.
    Foriginalhint = v;
}

Tkqtabcontrolclosebutton* Tkqcustomtabcontrol::ensureWindowButton(Tkqtabcontrolclosebutton*& field,
                                                                  WindowButtonType type)
{
    // Each button is created once, named, and connected to its handler. Maximise and Restore share
    // the Fmaxwinbutton field, which is already assigned here, so updateMaxGlyph sees the new
    // button.
    if (!field) {
        field = new Tkqtabcontrolclosebutton(this, type);
        switch (type) {
        case WindowButtonType::Close:
            field->setObjectName(QStringLiteral("Fclosebutton"));
            connect(field, &Tkqtabcontrolclosebutton::Onclose, this, &Tkqcustomtabcontrol::Frmcloseclick);
            break;
        case WindowButtonType::Maximise:
        case WindowButtonType::Restore:
            field->setObjectName(QStringLiteral("Fmaxwinbutton"));
            connect(field, &Tkqtabcontrolclosebutton::Onclose, this, &Tkqcustomtabcontrol::Maxwinclick);
            updateMaxGlyph();
            break;
        case WindowButtonType::Minimise:
            field->setObjectName(QStringLiteral("Fminwinbutton"));
            connect(field, &Tkqtabcontrolclosebutton::Onclose, this, &Tkqcustomtabcontrol::Minwinclick);
            break;
        }
    }
    return field;
}

void Tkqcustomtabcontrol::setShowclosebutton(bool v)
{
    // The button is created the first time it is shown and is kept afterwards; turning the
    // property off only clears the flag, which the layout then uses to hide it.
    if (v)
        ensureWindowButton(Fclosebutton, WindowButtonType::Close);
    if (ui::setChanged(Fshowclosebutton, v))
        Invalidatetabs();
}

void Tkqcustomtabcontrol::setShowmaxwinbutton(bool v)
{
    if (v)
        ensureWindowButton(Fmaxwinbutton, WindowButtonType::Maximise);
    if (ui::setChanged(Fshowmaxwinbutton, v))
        Invalidatetabs();
}

void Tkqcustomtabcontrol::setShowminwinbutton(bool v)
{
    if (v)
        ensureWindowButton(Fminwinbutton, WindowButtonType::Minimise);
    if (ui::setChanged(Fshowminwinbutton, v))
        Invalidatetabs();
}

void Tkqcustomtabcontrol::setShowmenubutton(bool v)
{
    if (v && !Fmenubutton)
        Fmenubutton = new Tkqtabmenubutton(this);
    if (ui::setChanged(Fshowmenubutton, v))
        Invalidatetabs();
}

void Tkqcustomtabcontrol::setShowclosebuttononactivetab(bool v)
{
    if (v && !Factivetabclosebutton) {
        // The button starts hidden until updateActiveCloseButton gives it a place on the current
        // tab.
        Factivetabclosebutton = new Tkqactivetabclosebutton(this);
        Factivetabclosebutton->hide();
        connect(Factivetabclosebutton, &Tkqactivetabclosebutton::Onclose, this, &Tkqcustomtabcontrol::Closeactivetab);
    }
    if (ui::setChanged(Fshowclosebuttononactivetab, v))
        Invalidatetabs();
}

// ---------------------------------------------------------------------------------------------------------------
// Window buttons

void Tkqcustomtabcontrol::Frmcloseclick()
{
    emit Onfrmclose(Fclosebutton);
}

void Tkqcustomtabcontrol::Maxwinclick()
{
    // The signal goes out before the window state changes. A maximised, minimised or full-screen
    // window returns to normal and shows the maximise glyph; any other window is maximised and
    // shows the restore glyph.
    emit Onmaxwin(Fmaxwinbutton);
    QWidget* w = window();
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        w->showNormal();
        Fmaxwinbutton->setButtontype(WindowButtonType::Maximise);
    } else {
        w->showMaximized();
        Fmaxwinbutton->setButtontype(WindowButtonType::Restore);
    }
}

void Tkqcustomtabcontrol::Minwinclick()
{
    emit Onminwin(Fminwinbutton);
    window()->showMinimized();
}

void Tkqcustomtabcontrol::updateMaxGlyph()
{
    // The glyph follows the window state also when it changes by other means (double click on a title, keys).
    if (!Fmaxwinbutton)
        return;
    const Qt::WindowStates s = window()->windowState();
    // While the window is minimised, the glyph is left as it is.
    if (s & Qt::WindowMinimized)
        return;
    Fmaxwinbutton->setButtontype((s & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? WindowButtonType::Restore
                                                                                 : WindowButtonType::Maximise);
}

}  // namespace kq
