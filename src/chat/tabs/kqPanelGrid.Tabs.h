/*
 * Declares a QWidget that keeps its own tab list, current and hot-tracked indices, drag state and
 * a TabLayout, and paints the tabs and card itself. Callers edit the list through Tabdatalist()
 * and then call Invalidatetabs(). Geometry queries such as Gettabrect, Tabatpos, Getrowrect and
 * Getdisplayrect, and the Layout() accessor, answer from that layout. Each customisable step comes
 * in two forms: a std::function hook that returns its results through reference arguments
 * (allowchange, handled, color), and a protected virtual Do... operation a subclass overrides. The
 * strip children and the two timers are held as raw pointers that start null.
 */
#pragma once
// The chat's tab control: tabs along one side, a card with the page area beside them, optional window buttons on
// the strip. It also serves as the title bar of a borderless window (dragging moves the window unless Lockmove).
// The page control derives from it, fills the tab list from its visible pages and overrides the virtual hooks.

#include "chat/tabs/TabTypes.h"
#include "chat/tabs/TabLayout.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kq {

// Only pointers to these four classes are held here, so forward declarations are enough and this
// header does not pull in their definitions.
class Tkqtabscroller;
class Tkqtabcontrolclosebutton;
class Tkqactivetabclosebutton;
class Tkqtabmenubutton;

// Scroll direction of a dragged tab held outside the control: -1 backward, +1 forward, 0 none.
int dragScrollDirection(Tkqtaborientation orientation, Tkqtabsequence sequence, QPoint pos, QSize size);

class Tkqcustomtabcontrol : public QWidget {
    Q_OBJECT

public:
    // The parent is optional; a null parent leaves the control top-level, the case where it serves
    // as a borderless window's title bar.
    explicit Tkqcustomtabcontrol(QWidget* parent = nullptr);
    ~Tkqcustomtabcontrol() override;

    // Captions that come from data (company names, nicknames) must not turn "&" into an accelerator.
    static QString Datacaption(const QString& text);

    // Tabs. Whoever changes the list calls Invalidatetabs() afterwards.
    Tkqtabdatalist& Tabdatalist() { return Ftabdatalist; }
    // The const overload lets const readers walk the tabs without being able to change them.
    const Tkqtabdatalist& Tabdatalist() const { return Ftabdatalist; }
    // Counts every entry in the list, with no filtering of its own.
    int Tabcount() const { return Ftabdatalist.Count(); }

    // --- properties --------------------------------------------------------------------------------------------
    bool Aligntabs() const { return Faligntabs; }
    // Setters declared virtual let the page control react to the change. The inline ones
    // (setAllowtabdragging, setDragindicatorcolor, setLockmove, setSorttabmenu) only store the
    // value and start no repaint or relayout.
    virtual void setAligntabs(bool v);
    bool Allowtabdragging() const { return Fallowtabdragging; }
    void setAllowtabdragging(bool v) { Fallowtabdragging = v; }
    QColor Backgroundcolor() const { return Fbackgroundcolor; }
    virtual void setBackgroundcolor(const QColor& v);
    bool Boldcurrenttab() const { return Fboldcurrenttab; }
    virtual void setBoldcurrenttab(bool v);
    QColor Buttoncolor() const { return Fbuttoncolor; }
    virtual void setButtoncolor(const QColor& v);
    QColor Buttoncolordisabled() const { return Fbuttoncolordisabled; }
    virtual void setButtoncolordisabled(const QColor& v);
    QColor Buttonsymbolcolor() const { return Fbuttonsymbolcolor; }
    virtual void setButtonsymbolcolor(const QColor& v);
    QColor Buttonsymbolcolordisabled() const { return Fbuttonsymbolcolordisabled; }
    virtual void setButtonsymbolcolordisabled(const QColor& v);
    QColor Color() const { return Fcolor; }
    // setColor, setEndcolor and setGradientalign are out-of-line but not virtual, so a subclass
    // cannot intercept them.
    void setColor(const QColor& v);
    int Cutcornersize() const { return Fcutcornersize; }
    virtual void setCutcornersize(int v);
    QColor Dragindicatorcolor() const { return Fdragindicatorcolor; }
    void setDragindicatorcolor(const QColor& v) { Fdragindicatorcolor = v; }
    QColor Endcolor() const { return Fendcolor; }
    void setEndcolor(const QColor& v);
    QColor Flatcolor() const { return Fflatcolor; }
    virtual void setFlatcolor(const QColor& v);
    int Flatcoloradjustment() const { return Fflatcoloradjustment; }
    virtual void setFlatcoloradjustment(int v);
    TGradientPosition Gradientalign() const { return Fgradientalign; }
    void setGradientalign(TGradientPosition v);
    bool Hottrack() const { return Fhottrack; }
    virtual void setHottrack(bool v);
    QColor Hottrackcolor() const { return Fhottrackcolor; }
    virtual void setHottrackcolor(const QColor& v);
    Tkqtabhottrackcolorsource Hottrackcolorsource() const { return Fhottrackcolorsource; }
    virtual void setHottrackcolorsource(Tkqtabhottrackcolorsource v);
    TkqHotTrackColorType Hottrackcolortype() const { return Fhottrackcolortype; }
    virtual void setHottrackcolortype(TkqHotTrackColorType v);
    // No public setter: the hot index changes only inside the class (setHot), and it is -1 when no
    // tab is hot.
    int Hottrackindex() const { return Fhottrackindex; }
    Tkqtabhottrackstyle Hottrackstyle() const { return Fhottrackstyle; }
    virtual void setHottrackstyle(Tkqtabhottrackstyle v);
    Tkqhorizontalalignment Imagealignment() const { return Fimagealignment; }
    virtual void setImagealignment(Tkqhorizontalalignment v);
    Tkqverticalalignment Imagealignmentvertical() const { return Fimagealignmentvertical; }
    virtual void setImagealignmentvertical(Tkqverticalalignment v);
    int Imagemargin() const { return Fimagemargin; }
    virtual void setImagemargin(int v);
    Tkqimageposition Imageposition() const { return Fimageposition; }
    virtual void setImageposition(Tkqimageposition v);
    // The image list: images of one size; an empty list means none.
    const QList<QPixmap>& Images() const { return Fimages; }
    virtual void setImages(const QList<QPixmap>& images);
    bool Lockmove() const { return Flockmove; }
    void setLockmove(bool v) { Flockmove = v; }
    int Margin() const { return Fmargin; }
    virtual void setMargin(int v);
    bool Multiline() const { return Fmultiline; }
    virtual void setMultiline(bool v);
    bool Parentbackgroundcolor() const { return Fparentbackgroundcolor; }
    virtual void setParentbackgroundcolor(bool v);
    int Rowindent() const { return Frowindent; }
    virtual void setRowindent(int v);
    int Rowoverlap() const { return Frowoverlap; }
    virtual void setRowoverlap(int v);
    bool Showcardframe() const { return Fshowcardframe; }
    virtual void setShowcardframe(bool v);
    bool Showclosebutton() const { return Fshowclosebutton; }
    virtual void setShowclosebutton(bool v);
    bool Showclosebuttononactivetab() const { return Fshowclosebuttononactivetab; }
    virtual void setShowclosebuttononactivetab(bool v);
    bool Showfocusrect() const { return Fshowfocusrect; }
    virtual void setShowfocusrect(bool v);
    bool Showfullframe() const { return Fshowfullframe; }
    virtual void setShowfullframe(bool v);
    bool Showmaxwinbutton() const { return Fshowmaxwinbutton; }
    // The window-button setters are not virtual; the buttons themselves are built through
    // ensureWindowButton.
    void setShowmaxwinbutton(bool v);
    bool Showminwinbutton() const { return Fshowminwinbutton; }
    void setShowminwinbutton(bool v);
    bool Showmenubutton() const { return Fshowmenubutton; }
    virtual void setShowmenubutton(bool v);
    bool Showshadow() const { return Fshowshadow; }
    virtual void setShowshadow(bool v);
    bool Softcorners() const { return Fsoftcorners; }
    virtual void setSoftcorners(bool v);
    bool Sorttabmenu() const { return Fsorttabmenu; }
    void setSorttabmenu(bool v) { Fsorttabmenu = v; }
    const Tkqtabcolors& Tabcolors() const { return Ftabcolors; }
    virtual void setTabcolors(const Tkqtabcolors& v);
    int Tabheight() const { return Ftabheight; }
    virtual void setTabheight(int v);
    bool Tabhints() const { return Ftabhints; }
    virtual void setTabhints(bool v);
    int Tabindex() const { return Ftabindex; }
    virtual void setTabindex(int value);
    Tkqtaborientation Taborientation() const { return Ftaborientation; }
    virtual void setTaborientation(Tkqtaborientation v);
    int Taboverlap() const { return Ftaboverlap; }
    virtual void setTaboverlap(int v);
    int Tabregioncachesize() const { return Ftabregioncachesize; }
    virtual void setTabregioncachesize(int v);
    Tkqtabsequence Tabsequence() const { return Ftabsequence; }
    virtual void setTabsequence(Tkqtabsequence v);
    Tkqtabstyle Tabstyle() const { return Ftabstyle; }
    virtual void setTabstyle(Tkqtabstyle v);
    int Tabwidth() const { return Ftabwidth; }
    virtual void setTabwidth(int v);
    Tkqhorizontalalignment Textalignment() const { return Ftextalignment; }
    virtual void setTextalignment(Tkqhorizontalalignment v);
    Tkqverticalalignment Textalignmentvertical() const { return Ftextalignmentvertical; }
    virtual void setTextalignmentvertical(Tkqverticalalignment v);
    const Tkqtextcolors& Textcolors() const { return Ftextcolors; }
    virtual void setTextcolors(const Tkqtextcolors& v);
    TOrientation Textorientation() const { return Ftextorientation; }
    virtual void setTextorientation(TOrientation v);
    bool Transparent() const { return Ftransparent; }
    virtual void setTransparent(bool v);
    bool Usecoloredtabs() const { return Fusecoloredtabs; }
    virtual void setUsecoloredtabs(bool v);
    bool Usegradients() const { return Fusegradients; }
    virtual void setUsegradients(bool v);
    // Returns only the hint stored by setHint, never a tab's own; Hintat is the call that picks
    // between the two.
    QString Hint() const { return Foriginalhint; }
    void setHint(const QString& v);
    // The hint shown at a point: the tab's own with Tabhints (none over an empty part of the strip), else Hint.
    QString Hintat(QPoint pos);

    // --- hooks with "var" arguments (the page control overrides the virtual Do... operations) ------------------
    std::function<void(int newindex, bool& allowchange)> Onchanging;
    // A handler that sets color should also set handled, which tells the caller to use that color
    // for the tab in that text style.
    std::function<void(int tabindex, Tkqtextstyle style, QColor& color, bool& handled)> Ongettextcolor;
    // In the three painting hooks, setting handled reports that the handler painted the given
    // rect.
    std::function<void(QPainter& canvas, const QRect& rect, bool& handled)> Onpaintbackground;
    std::function<void(QPainter& canvas, int row, const QRect& rect, bool& handled)> Onpaintcardbackground;
    std::function<void(QPainter& canvas, int tabindex, const QRect& rect, bool& handled)> Onpainttabbackground;
    // Setting allowdrag to false stops the given tab from being dragged.
    std::function<void(int tabindex, bool& allowdrag)> Ontabdragging;

    // --- operations ---------------------------------------------------------------------------------------------
    void Closeactivetab();
    // Hidealltabs and Showalltabs do nothing in this class; only a subclass gives them an effect.
    virtual void Hidealltabs() {}
    virtual void Showalltabs() {}
    virtual void Invalidatetabs();
    void Recalctabs();
    int Tabatpos(int x, int y);
    bool Tabindexinview(int index);
    int Getextentofalltabs();
    QRect Gettabrect(int index);
    QRect Getdisplayrect();
    QRect Getrowrect(int row);
    void Scrolltabs(bool forward);
    bool Canchangetab(int index);
    virtual void Change();
    // Unlike the other getters it is not const, which leaves it free to bring the layout up to
    // date before returning it. The reference points at state inside this control.
    const TabLayout& Layout();

    // Strip children (created on first need); exposed for the page control and tests.
    Tkqtabscroller* Scroller() const { return Fscroller; }
    Tkqtabcontrolclosebutton* CloseButton() const { return Fclosebutton; }
    Tkqtabcontrolclosebutton* MaxWinButton() const { return Fmaxwinbutton; }
    Tkqtabcontrolclosebutton* MinWinButton() const { return Fminwinbutton; }
    Tkqactivetabclosebutton* Activetabclosebutton() const { return Factivetabclosebutton; }
    Tkqtabmenubutton* MenuButton() const { return Fmenubutton; }
    // Both timers are exposed so tests can check or drive them; Dragscrolltick can be called
    // directly instead of waiting for a timeout.
    QTimer* Dragscrolltimer() const { return Fscrolltimer; }
    QTimer* Hottracktimer() const { return Fhottracktimer; }
    // True only while a tab drag is under way.
    bool Dragging() const { return Fdragging; }
    // The tab position a drop would move the dragged tab to; it starts at -1.
    int Droptarget() const { return Flastmovetabindex; }
    QPolygon Dropmarkerpolygon() const { return Fdropmarker; }

    // Used by the strip children.
    bool Scrollerhalfenabled(bool downleft);
    // Computed on each call, not stored: the flat color passed through Adjusted with
    // Fflatcoloradjustment, so it follows both of those setters.
    QColor Stripframecolor() const { return Adjusted(Fflatcolor, Fflatcoloradjustment); }
    bool Keyboardcues() const { return Fkeyboardcues; }

    // One step of the drag scroll timer (also run by its timeout).
    void Dragscrolltick();

    // A fixed 300 by 100, whatever the number of tabs or the current layout.
    QSize sizeHint() const override { return {300, 100}; }

signals:
    void Onchange();
    void Onpagechange();
    void Ontabclick();
    // The three window-button signals carry the sender, so one slot can serve several controls and
    // tell them apart.
    void Onfrmclose(QObject* sender);
    void Onmaxwin(QObject* sender);
    void Onminwin(QObject* sender);
    void Onscrolledtabs();
    void Onaligncontrols();
    // Carries the tab's position before and after a reorder.
    void Ontaborderchange(int oldindex, int newindex);

protected:
    // Virtual operations the page control overrides.
    virtual void Dochanging(int newindex, bool& allowchange);
    // The argument order differs from the Ongettextcolor hook: handled comes before color here.
    // Keep this in mind when overriding.
    virtual void Dogettextcolor(int tabindex, Tkqtextstyle style, bool& handled, QColor& color);
    virtual void Dotabclick();
    virtual void Repainttabs();
    virtual void Dopaintbackground(QPainter& canvas, const QRect& rect, bool& handled);
    // Here too handled comes before rect, the reverse of the Onpaintcardbackground and
    // Onpainttabbackground hooks.
    virtual void Dopaintcardbackground(QPainter& canvas, int row, bool& handled, const QRect& rect);
    virtual void Dopainttabbackground(QPainter& canvas, int tabindex, bool& handled, const QRect& rect);
    // leadingEdge chooses which side of the target tab the marker is drawn on.
    virtual void Drawdragindicator(int target, bool leadingEdge);
    // Empty here: this class holds no pages, so removing the active one is left to a subclass.
    virtual void Removeactivetab() {}
    // Newindex is a tab position; a page control with hidden pages maps it to its page.
    virtual void Movetab(int newindex) { Q_UNUSED(newindex); }
    // Returns false in the base class, so the current index is never locked unless a subclass says
    // otherwise.
    virtual bool Tabindexlocked() { return false; }
    virtual void Dopagechange();
    virtual void Dotaborderchange(int oldindex, int newindex);
    // Returns its answer as a bool, unlike the Ontabdragging hook, which uses a reference flag.
    virtual bool Dotabdragging(int tabindex);
    // Child controls (the pages) fill the page area.
    virtual void Aligncontrols(const QRect& displayrect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Both event and eventFilter are overridden; eventFilter sees events of the objects this
    // control watches, and isStripChild tests whether an object is one of its own strip children.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TabLayoutProps layoutProps() const;
    void ensureLayout();
    void placeStripChildren();
    void updateActiveCloseButton();
    void endHotTracking();
    void setHot(int index);
    void hotTrackTick();
    void dragOver(QPoint pos);
    void endTabDrag(bool drop, QPoint pos);
    void keyStep(int key);
    void updateShortcuts();
    void takeParentColor();
    void updateMaxGlyph();
    bool isStripChild(const QObject* o) const;
    void Frmcloseclick();
    void Maxwinclick();
    void Minwinclick();
    Tkqtabcontrolclosebutton* ensureWindowButton(Tkqtabcontrolclosebutton*& field, WindowButtonType type);
    // The recalc flag separates changes that need a new layout from changes that need only a
    // repaint.
    void propertyChanged(bool recalc);

    // Painting (kqPanelGrid.Tabs.PaintEvent.cpp).
    void Drawtabs(QPainter& p);
    void Drawtab(QPainter& p, int index, bool hint);
    void Drawtabbackground(QPainter& p, int index, const QRect& rect, bool hint);
    void Drawtabcontent(QPainter& p, int index);
    void Drawcard(QPainter& p, int row);
    void Drawtaboutline(QPainter& p, int index);

    // The list is edited directly through Tabdatalist(), so the class learns of changes only
    // through Invalidatetabs().
    Tkqtabdatalist Ftabdatalist;
    TabLayout Flayout;
    // Starts at -1, before any tab is current.
    int Ftabindex = -1;
    int Ffirstinview = 0;
    int Fhottrackindex = -1;
    // Starts true, so the layout counts as stale until it is first computed.
    bool Fcalcneeded = true;
    bool Frecalcqueued = false;
    bool Fchangingdone = false;
    bool Fkeyboardcues = false;
    QRect Fprevdisplayrect;

    // Properties.
    bool Faligntabs = false;
    bool Fallowtabdragging = false;
    // The color defaults come from the platform's system palette (syscolor) rather than fixed
    // values, except the drag indicator and hot-track colors.
    QColor Fbackgroundcolor = syscolor::btnFace();
    bool Fboldcurrenttab = false;
    QColor Fbuttoncolor = syscolor::btnFace();
    // Three button colors start at clDefault() rather than a concrete color.
    QColor Fbuttoncolordisabled = clDefault();
    QColor Fbuttonsymbolcolor = clDefault();
    QColor Fbuttonsymbolcolordisabled = clDefault();
    QColor Fcolor = syscolor::btnFace();
    int Fcutcornersize = 6;
    QColor Fdragindicatorcolor = QColor(80, 80, 80);
    QColor Fendcolor = syscolor::btnFace();
    QColor Fflatcolor = syscolor::btnShadow();
    int Fflatcoloradjustment = 0;
    TGradientPosition Fgradientalign = TGradientPosition::gpLeftToRight;
    bool Fhottrack = true;
    QColor Fhottrackcolor = QColor(240, 155, 20);
    Tkqtabhottrackcolorsource Fhottrackcolorsource = Tkqtabhottrackcolorsource::Htcstabcolor;
    TkqHotTrackColorType Fhottrackcolortype = TkqHotTrackColorType::htctActual;
    Tkqtabhottrackstyle Fhottrackstyle = Tkqtabhottrackstyle::Htstab;
    Tkqhorizontalalignment Fimagealignment = Tkqhorizontalalignment::Hacenter;
    Tkqverticalalignment Fimagealignmentvertical = Tkqverticalalignment::Vacenter;
    int Fimagemargin = 2;
    Tkqimageposition Fimageposition = Tkqimageposition::Ipleft;
    QList<QPixmap> Fimages;
    bool Flockmove = false;
    int Fmargin = 0;
    bool Fmultiline = false;
    bool Fparentbackgroundcolor = true;
    int Frowindent = 5;
    int Frowoverlap = 5;
    bool Fshowcardframe = true;
    bool Fshowclosebutton = false;
    bool Fshowclosebuttononactivetab = false;
    bool Fshowfocusrect = true;
    bool Fshowfullframe = true;
    bool Fshowmaxwinbutton = false;
    bool Fshowminwinbutton = false;
    bool Fshowmenubutton = false;
    bool Fshowshadow = true;
    bool Fsoftcorners = false;
    bool Fsorttabmenu = true;
    Tkqtabcolors Ftabcolors;
    int Ftabheight = 0;
    bool Ftabhints = false;
    Tkqtaborientation Ftaborientation = Tkqtaborientation::Totop;
    int Ftaboverlap = -1;
    int Ftabregioncachesize = 1;
    Tkqtabsequence Ftabsequence = Tkqtabsequence::Tsstandard;
    Tkqtabstyle Ftabstyle = Tkqtabstyle::Tssingleslant;
    int Ftabwidth = 0;
    Tkqhorizontalalignment Ftextalignment = Tkqhorizontalalignment::Hacenter;
    Tkqverticalalignment Ftextalignmentvertical = Tkqverticalalignment::Vacenter;
    Tkqtextcolors Ftextcolors;
    TOrientation Ftextorientation = TOrientation::orHorizontal;
    bool Ftransparent = false;
    bool Fusecoloredtabs = false;
    bool Fusegradients = true;
    QString Foriginalhint;

    // Strip children.
    Tkqtabscroller* Fscroller = nullptr;
    Tkqtabcontrolclosebutton* Fclosebutton = nullptr;
    Tkqtabcontrolclosebutton* Fmaxwinbutton = nullptr;
    Tkqtabcontrolclosebutton* Fminwinbutton = nullptr;
    Tkqactivetabclosebutton* Factivetabclosebutton = nullptr;
    Tkqtabmenubutton* Fmenubutton = nullptr;

    // Timers.
    QTimer* Fhottracktimer = nullptr;
    QTimer* Fscrolltimer = nullptr;

    // Owner-window moving.
    bool Fcanmove = false;
    bool Fmovestarted = false;
    QPoint FDonwpoint;          // global position of the press, then of the last move
    // Tab dragging.
    int Frawdragtabindex = -1;
    bool Fdragging = false;
    // The press point, kept separately from the last drag position so both are available during a
    // drag.
    QPoint Fdragpresspos;
    QPoint Flastdragpos;
    int Flastmovetabindex = -1;
    // The polygon Dropmarkerpolygon returns; it is returned by value, so callers receive a copy.
    QPolygon Fdropmarker;
    // Accelerators: shortcut id -> key character.
    QHash<int, QChar> Fshortcuts;
};

}  // namespace kq
