#pragma once
// Paint decisions of the tab control as pure functions (which colour, which bar, which line), plus the few drawing
// primitives the control and its strip children share. The QPainter code that uses them stays thin.

#include "chat/tabs/kqPanelGrid.Tabs.Layout.h"

#include <QColor>
#include <QPainter>

namespace kq {

// The message-hint marker colour (platform value $0083CDFA).
QColor Msghintcolor();

// One line of the background gradient: channel by channel round((1 - t) * first + t * second), t = pos / extent.
// An extent of 0 gives the first colour.
QColor Gradientlinecolor(const QColor& first, const QColor& second, int pos, int extent);

// Paints the background gradient line by line. The vertical directions cover the top h + 1 lines (h = Tabheight,
// or 25 when that is 0); the rest of the control takes the gradient's last colour instead of staying unpainted.
void Paintgradientbackground(QPainter& p, QSize size, const QColor& backgroundcolor, const QColor& endcolor,
                             TGradientPosition align, int tabheight);

struct Tkqtabfillinput {
    bool Usecoloredtabs = false;
    QColor Tabcolor;            // the tab's own colour
    QColor Controlcolor;        // the control's colour
    Tkqtabcolors Tabcolors;
    bool Hot = false;           // Hottrack on, style Htstab and this is the hot tab
    Tkqtabhottrackcolorsource Hottrackcolorsource = Tkqtabhottrackcolorsource::Htcstabcolor;
    TkqHotTrackColorType Hottrackcolortype = TkqHotTrackColorType::htctActual;
    QColor Hottrackcolor;
    bool Current = false;
    bool Usegradients = true;
    bool Msghint = false;
};

struct Tkqtabfill {
    bool Gradient = false;      // true: Face at the outer end, Edge where the tab meets the card
    QColor Solid;               // fill when not a gradient
    QColor Face;
    QColor Edge;
};

Tkqtabfill Tabfill(const Tkqtabfillinput& in);

enum class Tkqtabbar { None, Highlight, Hot };

struct Tkqtextcolorinput {
    bool Enabled = true;
    bool Hot = false;           // Hottrack on and this is the hot tab (any hot-track style)
    bool Current = false;
    Tkqtabhottrackstyle Hottrackstyle = Tkqtabhottrackstyle::Htstab;
    Tkqtabhottrackcolorsource Hottrackcolorsource = Tkqtabhottrackcolorsource::Htcstabcolor;
    TkqHotTrackColorType Hottrackcolortype = TkqHotTrackColorType::htctActual;
    QColor Hottrackcolor;
    bool Hottrack = true;
    Tkqtextcolors Textcolors;
    Tkqtabcolors Tabcolors;
    QColor Tabcolor;
};

struct Tkqtextcolorchoice {
    Tkqtextstyle Style = Tkqtextstyle::Tsunselected;
    QColor Color;
    Tkqtabbar Bar = Tkqtabbar::None;
    QColor Barcolor;
};

Tkqtextcolorchoice Tabtextcolor(const Tkqtextcolorinput& in);

// The accelerator of a caption: the character after a single "&" (lower case), or a null QChar.
QChar Mnemonicchar(const QString& caption);

// The strip-button face for its state (Drawstripbuttonface steps 1 to 4).
struct Tkqbuttonface {
    bool Gradient = false;      // two-tone, Light at the top, Dark at the bottom, inside a 1-pixel frame
    QColor Light;
    QColor Dark;
    QColor Fill;                // flat and disabled faces
};

Tkqbuttonface Stripbuttonface(const QColor& buttoncolor, const QColor& buttoncolordisabled, bool usegradients,
                              bool enabled, bool hover, bool down);
void Drawstripbuttonface(QPainter& p, const QRect& rect, const Tkqbuttonface& face, const QColor& framecolor);

// Glyphs of the strip children.
enum class Tkqarrow { Left, Right, Up, Down };
void Drawarrow(QPainter& p, const QRect& box, Tkqarrow direction, const QColor& color);
void Drawclosecross(QPainter& p, const QRect& box, const QColor& color);
// Types 1 (maximise), 2 (minimise) and 3 (restore), 2-pixel pen on the client rectangle.
void Drawwindowglyph(QPainter& p, const QRect& client, int buttontype);
// Built-in symbol colours when the control leaves them at clDefault.
QColor Defaultsymbolcolor(bool enabled);

// A line of the card frame: an outline segment or one of the two shadow lines (alpha 30 and 15 toward black).
struct Tkqframeline {
    QPoint From;
    QPoint To;
    int Shadowalpha = 0;        // 0: outline colour
};

struct Tkqcardframeinput {
    Ltrb Card;                  // Getrowrect(row)
    Tkqtaborientation Orientation = Tkqtaborientation::Totop;
    bool Standard = true;
    bool Showfullframe = true;
    bool Showshadow = true;
    bool Gap = false;           // row 0 with a current tab in view: leave the tab's opening
    QPoint Gapfrom, Gapto;      // end points of the current tab's outline
};

std::vector<Tkqframeline> Cardframelines(const Tkqcardframeinput& in);

// The drop marker of tab dragging: an arrowhead pointing at the strip from outside, at the target tab's edge that
// faces the insertion point, kept inside the control.
QPolygon Dropmarker(const Tkqtablayout& layout, int target, bool leadingEdge, QSize control);

}  // namespace kq
