#pragma once
// Paint decisions of the tab control as pure functions (which colour, which bar, which line), plus the few drawing
// primitives the control and its strip children share. The QPainter code that uses them stays thin.

#include "chat/tabs/TabLayout.h"

#include <QColor>
#include <QPainter>

namespace kq {

// The message-hint marker colour ($0083CDFA, an orange).
QColor messageHintColor();

// One line of the background gradient: channel by channel round((1 - t) * first + t * second), t = pos / extent.
// An extent of 0 gives the first colour.
QColor gradientLineColor(const QColor& first, const QColor& second, int pos, int extent);

// Paints the background gradient line by line. The vertical directions cover the top h + 1 lines (h = Tabheight,
// or 25 when that is 0); the rest of the control takes the gradient's last colour instead of staying unpainted.
void Paintgradientbackground(QPainter& p, QSize size, const QColor& backgroundcolor, const QColor& endcolor,
                             TGradientPosition align, int tabheight);

struct TabFillInput {
    bool Usecoloredtabs = false;
    QColor Tabcolor;            // the tab's own colour
    QColor ControlColor;        // the control's colour
    Tkqtabcolors Tabcolors;
    bool Hot = false;           // Hottrack on, style Htstab and this is the hot tab
    Tkqtabhottrackcolorsource Hottrackcolorsource = Tkqtabhottrackcolorsource::Htcstabcolor;
    TkqHotTrackColorType Hottrackcolortype = TkqHotTrackColorType::htctActual;
    QColor Hottrackcolor;
    bool Current = false;
    bool Usegradients = true;
    bool Msghint = false;
};

struct TabFill {
    bool Gradient = false;      // true: Face at the outer end, Edge where the tab meets the card
    QColor Solid;               // fill when not a gradient
    QColor Face;
    QColor Edge;
};

TabFill tabFill(const TabFillInput& in);

// The coloured bar along a tab's outer edge: none, the highlight bar of the current tab, or the hot-track bar.
enum class TabEdgeBar { None, Highlight, Hot };

struct TextColorInput {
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

struct TextColorChoice {
    Tkqtextstyle Style = Tkqtextstyle::Tsunselected;
    QColor Color;
    TabEdgeBar Bar = TabEdgeBar::None;
    QColor BarColor;
};

TextColorChoice tabTextColor(const TextColorInput& in);

// The accelerator of a caption: the character after a single "&" (lower case), or a null QChar.
QChar mnemonicChar(const QString& caption);

// The strip-button face for its state (what Drawstripbuttonface paints).
struct ButtonFace {
    bool Gradient = false;      // two-tone, Light at the top, Dark at the bottom, inside a 1-pixel frame
    QColor Light;
    QColor Dark;
    QColor Fill;                // flat and disabled faces
};

ButtonFace stripButtonFace(const QColor& buttoncolor, const QColor& buttoncolordisabled, bool usegradients,
                              bool enabled, bool hover, bool down);
void Drawstripbuttonface(QPainter& p, const QRect& rect, const ButtonFace& face, const QColor& framecolor);

// Glyphs of the strip children.
enum class ArrowDirection { Left, Right, Up, Down };
void drawArrow(QPainter& p, const QRect& box, ArrowDirection direction, const QColor& color);
void drawCloseCross(QPainter& p, const QRect& box, const QColor& color);
// The maximise, minimise and restore glyphs, 2-pixel pen on the client rectangle (Close draws nothing here: its
// cross is drawCloseCross).
void drawWindowGlyph(QPainter& p, const QRect& client, WindowButtonType buttontype);
// Built-in symbol colours when the control leaves them at clDefault.
QColor defaultSymbolColor(bool enabled);

// A line of the card frame: an outline segment or one of the two shadow lines (alpha 30 and 15 toward black).
struct FrameLine {
    QPoint From;
    QPoint To;
    int ShadowAlpha = 0;        // 0: outline colour
};

struct CardFrameInput {
    EdgeRect Card;                  // Getrowrect(row)
    Tkqtaborientation Orientation = Tkqtaborientation::Totop;
    bool Standard = true;
    bool Showfullframe = true;
    bool Showshadow = true;
    bool Gap = false;           // row 0 with a current tab in view: leave the tab's opening
    QPoint GapFrom, GapTo;      // end points of the current tab's outline
};

std::vector<FrameLine> cardFrameLines(const CardFrameInput& in);

// The drop marker of tab dragging: an arrowhead pointing at the strip from outside, at the target tab's edge that
// faces the insertion point, kept inside the control.
QPolygon dropMarker(const TabLayout& layout, int target, bool leadingEdge, QSize control);

}  // namespace kq
