#pragma once
// The tab control's layout engine: measures tabs, assigns rows, places them along the chosen side, decides whether
// a single row scrolls, places the strip children, computes cards and the page area, and finds the tab under a
// point. No widgets: text is measured through TabTextMeasurer, so tests run it with fixed metrics.
//
// Tabs are laid out in top-oriented strip coordinates (x along the strip from the sequence start, y across it
// from the strip's outer edge) and mapped into control coordinates by Maptabpoint.

#include "chat/tabs/TabTypes.h"

#include <QFont>
#include <QPoint>
#include <QPolygon>
#include <QSize>

#include <vector>

namespace kq {

class TabTextMeasurer {
public:
    virtual ~TabTextMeasurer() = default;
    // Width of one line of text that carries no accelerator marks any more.
    virtual int textWidth(const QString& line, bool bold) const = 0;
    // Height of one text line ("the height of the letter A").
    virtual int lineHeight(bool bold) const = 0;
};

// Measures with a real font (the control's tab font).
class FontTextMeasurer : public TabTextMeasurer {
public:
    explicit FontTextMeasurer(const QFont& font) : Ffont(font) {}
    int textWidth(const QString& line, bool bold) const override;
    int lineHeight(bool bold) const override;

private:
    QFont Ffont;
};

// Caption text helpers shared by measuring and painting.
QStringList splitCaptionLines(const QString& caption);
// Removes accelerator marks: "&x" -> "x", "&&" -> "&".
QString stripMnemonics(const QString& line);

// The property snapshot the layout depends on.
struct TabLayoutProps {
    Tkqtaborientation Taborientation = Tkqtaborientation::Totop;
    Tkqtabsequence Tabsequence = Tkqtabsequence::Tsstandard;
    Tkqtabstyle Tabstyle = Tkqtabstyle::Tssingleslant;
    TOrientation Textorientation = TOrientation::orHorizontal;
    bool Multiline = false;
    bool Aligntabs = false;
    int Tabheight = 0;
    int Tabwidth = 0;
    int Margin = 0;
    int Rowindent = 5;
    int Rowoverlap = 5;
    int Taboverlap = -1;
    int Cutcornersize = 6;
    int Imagemargin = 2;
    Tkqimageposition Imageposition = Tkqimageposition::Ipleft;
    QSize Imagesize;                 // size of the image list's images; invalid when there is no image list
    bool Softcorners = false;
    bool Showshadow = true;
    bool Showfullframe = true;
    bool Showcardframe = true;
    bool Showclosebuttononactivetab = false;
    bool Boldcurrenttab = false;
    bool Showclosebutton = false;
    bool Showmaxwinbutton = false;
    bool Showminwinbutton = false;
    bool Showmenubutton = false;
    // A strip with no tabs still gives its window buttons their size, so a borderless window without
    // conversations can still be closed and minimised.
    bool Sizebuttonswithouttabs = true;
};

struct TabLayoutInput {
    QString Caption;
    bool Visible = true;
    bool Enabled = true;
    int Imageindex = -1;
};

struct StripChildRects {
    EdgeRect CloseButton;
    EdgeRect MaxWinButton;
    EdgeRect MinWinButton;
    EdgeRect MenuButton;
    EdgeRect Scroller;
};

class TabLayout {
public:
    // Calctablayout + Checkscrollerneeded + the first tab in view (the steps of a recalculation), then puts the
    // current tab's row next to the card and brings the current tab into a scrolled row. Tabindex and firstInView are the control's current values.
    void calculate(const TabLayoutProps& props, const std::vector<TabLayoutInput>& tabs, QSize controlSize,
                   const TabTextMeasurer& measurer, int tabindex, int firstinview);

    // Results.
    int fixedDimension() const { return Ffixeddimension; }
    int rowCount() const { return Frowextent; }
    bool scrollerNeeded() const { return Fscrollerneeded; }
    int firstInView() const { return Ffirstinview; }
    int Tabindex() const { return Ftabindex; }
    int Count() const { return static_cast<int>(Ftabs.size()); }
    EdgeRect Rawrect(int index) const;
    int Row(int index) const;
    bool Visible(int index) const;
    const TabLayoutProps& props() const { return Fprops; }

    // Current tab: grows (round and square corners), is hit first, and its row sits next to the card.
    void setCurrent(int tabindex);
    void setFirstInView(int index) { Ffirstinview = index; }
    bool setRegionCacheCapacity(int capacity) { return Fregioncache.setCapacity(capacity); }

    // Derived measures.
    int slant(int x) const;
    int Stripdepth() const;
    EdgeRect Gettabarea() const;
    int stripLength() const;
    int Buttonwidth() const { return Fbuttonwidth; }
    int Buttonheight() const { return Fbuttonheight; }
    int scrollOffset() const;

    bool Tabinview(int index) const;
    QPoint Maptabpoint(int x, int y) const;
    EdgeRect Gettabrect(int index) const;
    QPolygon Gettabshape(int index) const;
    QRegion Gettabregion(int index);
    int Tabatpos(int x, int y);
    EdgeRect Getrowrect(int row) const;
    EdgeRect Getdisplayrect() const;
    StripChildRects stripChildRects() const;
    int Getextentofalltabs() const;

    // Single-row scrolling. Answers whether the first tab in view moved.
    bool Scrolltabs(bool forward);
    // Brings a tab into a scrolled single row; answers whether the view moved. Never passes the tab itself, so a
    // tab that can never be wholly in view ends as the first in view instead of running off the list.
    bool bringIntoView(int index);
    // The scroller's halves: back while a tab lies before the first tab in view, forward while the last tab is not
    // wholly shown.
    bool canScrollBack() const { return Ffirstinview != 0; }
    bool canScrollForward() const;

    int firstVisible() const;
    int lastVisible() const;

    // Content rectangle of a tab (painting and the current-tab close button); focusCues shrinks it for the focus
    // rectangle.
    EdgeRect contentRect(int index, bool focusCues) const;
    // Box of the current tab's close button; empty when the tab carries none.
    EdgeRect activeCloseButtonBox(int index, bool focusCues) const;

private:
    bool horizontalStrip() const;
    bool reverse() const { return Fprops.Tabsequence == Tkqtabsequence::Tsreverse; }
    bool roundOrSquare() const;
    int stripButtonsRoom() const;
    QSize measureContent(const TabLayoutInput& tab, const TabTextMeasurer& m, bool bold) const;
    QSize minimumContent(const TabTextMeasurer& m, bool bold) const;
    QSize shapedSize(QSize content) const;
    void assignRows(const std::vector<int>& lengths, int depth);
    void placeRowsY();
    void alignRows(int rowCount);
    void rotateCurrentRow();
    void chooseFirstinview(int oldFirst);

    struct Geom {
        EdgeRect Rawrect;
        int Row = 0;
        bool Visible = true;
    };

    TabLayoutProps Fprops;
    std::vector<Geom> Ftabs;
    QSize Fsize;
    int Ffixeddimension = 0;
    int Frowextent = 1;
    bool Fscrollerneeded = false;
    int Ffirstinview = 0;
    int Ftabindex = -1;
    int Fbuttonwidth = 0;
    int Fbuttonheight = 0;
    Tkqtabregioncache Fregioncache;
};

}  // namespace kq
