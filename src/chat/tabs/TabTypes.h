#pragma once
// Value types of the chat's tab control: enumerations, the per-tab record and its list, the two colour sets,
// the colour arithmetic every layer shares, and the small cache of tab outline regions.

#include <QColor>
#include <QRegion>
#include <QString>

#include <memory>
#include <vector>

namespace kq {

enum class Tkqtaborientation { Totop, Toleft, Tobottom, Toright };
enum class Tkqtabsequence { Tsstandard, Tsreverse };
enum class Tkqtabstyle { Tssingleslant, Tsdoubleslant, Tscutcorner, Tsroundcorners, Tsbackslant, Tssquarecorners };
enum class TOrientation { orHorizontal, orVertical };
enum class Tkqimageposition { Ipleft, Iptop, Ipright, Ipbottom, Ipback, Ipstretch };
enum class Tkqhorizontalalignment { Haleft, Hacenter, Haright };
enum class Tkqverticalalignment { Vatop, Vacenter, Vabottom };
enum class Tkqtabhottrackstyle { Htstab, Htstext, Htstabbar };
enum class Tkqtabhottrackcolorsource { Htcstabcolor, Htcshottrackcolorprop };
enum class TkqHotTrackColorType { htctComplement, htctActual };
enum class Tkqtextstyle { Tshottrack, Tsselected, Tsunselected, Tsdisabled };
enum class TGradientPosition { gpLeftToRight, gpTopToBottom, gpRightToLeft, gpBottomToTop };
// What a window button of the strip does and shows; Maximise and Restore are one button whose glyph follows the
// window state.
enum class WindowButtonType { Close = 0, Maximise = 1, Minimise = 2, Restore = 3 };

// A rectangle in left, top, right, bottom terms. Right and bottom are the first coordinates outside the area when
// it is filled; outlines are drawn through the corner points themselves. Converting to QRect happens only at the
// widget boundary (qrect()), where the exclusive right/bottom become QRect's width/height.
struct EdgeRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int width() const { return Right - Left; }
    constexpr int height() const { return Bottom - Top; }
    constexpr bool isEmpty() const { return Right <= Left || Bottom <= Top; }
    // The one "inside" rule of the tab control: left and top edges belong to the area, right and bottom do not.
    constexpr bool contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    EdgeRect normalized() const;
    EdgeRect adjusted(int dl, int dt, int dr, int db) const { return {Left + dl, Top + dt, Right + dr, Bottom + db}; }
    EdgeRect translated(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    QRect qrect() const;                // the filled area: pixels Left..Right-1, Top..Bottom-1
    static EdgeRect fromQRect(const QRect& r);
    friend constexpr bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

// System colours with fixed values, so the look and pixel tests do not depend on the desktop theme.
namespace syscolor {
QColor btnFace();
QColor btnShadow();
QColor highlight();
QColor window();
QColor btnText();
QColor grayText();
}  // namespace syscolor

// "Use the built-in colour": an invalid QColor.
inline QColor clDefault() { return QColor(); }
inline bool isDefault(const QColor& c) { return !c.isValid(); }

// Luminance arithmetic on the 0..255 lightness scale (QColor's lightness() does not scale value like lighter()).
QColor Lighter(const QColor& c, int n);
QColor Darker(const QColor& c, int n);
QColor Adjusted(const QColor& c, int n);
// The colour half-way round the hue circle, at full saturation and luminance 140 of 240.
QColor Complement(const QColor& c);
// Near white: lightness within 60 of white (>= 195) and hue within 20 of 240 steps of white's hue, which we take as
// 0 (an achromatic colour has hue 0 here).
bool closeToWhite(const QColor& c);

struct Tkqtabdata {
    QString Caption;
    QColor Color = syscolor::btnFace();
    int Disabledindex = -1;
    bool Enabled = true;
    QString Hint;
    int Imageindex = -1;
    EdgeRect Rawrect;       // copied from the layout after each recalculation
    bool Visible = true;
    int Row = 0;        // copied from the layout after each recalculation
    bool Msghint = false;

    // Copies the attributes a tab owner sets; layout results and the message hint stay.
    void Assign(const Tkqtabdata& source);
};

class Tkqtabdatalist {
public:
    int Add(const Tkqtabdata& item);
    void Insert(int index, const Tkqtabdata& item);
    void Delete(int index);
    int Remove(const Tkqtabdata* item);
    void Clear() { Ftablist.clear(); }
    Tkqtabdata* First() { return Ftablist.empty() ? nullptr : Ftablist.front().get(); }
    Tkqtabdata* Last() { return Ftablist.empty() ? nullptr : Ftablist.back().get(); }
    int Indexof(const Tkqtabdata* item) const;
    Tkqtabdata* Getitem(int index) const;
    void Setitem(int index, const Tkqtabdata& value);
    void Move(int curindex, int newindex);
    int Count() const { return static_cast<int>(Ftablist.size()); }
    void Assign(const Tkqtabdatalist& other);

private:
    std::vector<std::unique_ptr<Tkqtabdata>> Ftablist;
};

struct Tkqtabcolors {
    QColor Highlightbar = syscolor::highlight();
    QColor Shadow = syscolor::btnFace();
    QColor Unselected = syscolor::window();
    friend bool operator==(const Tkqtabcolors&, const Tkqtabcolors&) = default;
};

struct Tkqtextcolors {
    QColor Disabled = syscolor::grayText();
    QColor Selected = syscolor::btnText();
    QColor Unselected = syscolor::btnText();
    friend bool operator==(const Tkqtextcolors&, const Tkqtextcolors&) = default;
};

// Most-recently-used regions keyed by tab rectangle.
class Tkqtabregioncache {
public:
    const QRegion* Find(const EdgeRect& rect) const;
    void Add(const EdgeRect& rect, const QRegion& region);
    void Clear() { Fcache.clear(); }
    int Count() const { return static_cast<int>(Fcache.size()); }
    int Capacity() const { return Fcapacity; }
    // -1 keeps every region; other values below 1 are refused (answer false, capacity unchanged).
    bool setCapacity(int value);

private:
    struct Item {
        EdgeRect Tabrect{-1, -1, -1, -1};
        QRegion Tabregion;
    };
    std::vector<Item> Fcache;
    int Fcapacity = 1;
};

}  // namespace kq
