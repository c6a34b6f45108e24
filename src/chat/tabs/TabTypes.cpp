/*
 * Implements the value types declared alongside: EdgeRect conversions, fixed system colours, HSL
 * lightness arithmetic, the owning tab record list and a most-recently-used cache of tab regions
 * keyed by rectangle. Lighter, Darker and Adjusted all go through one lightness shift. The list
 * keeps each record behind a unique_ptr, so Indexof and Remove find records by pointer identity.
 */
#include "chat/tabs/TabTypes.h"

#include <algorithm>

namespace kq {

EdgeRect EdgeRect::normalized() const
{
    // Orders the edges so Left <= Right and Top <= Bottom; {5, 8, 2, 3} becomes {2, 3, 5, 8}.
    return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
}

QRect EdgeRect::qrect() const
{
    if (isEmpty())
        return {};
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

EdgeRect EdgeRect::fromQRect(const QRect& r)
{
    // QRect::right() is left + width - 1, so the exclusive right edge is rebuilt from the width:
    // QRect(2, 0, 3, 1) gives Right 5.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

namespace syscolor {
QColor btnFace() { return QColor(240, 240, 240); }
QColor btnShadow() { return QColor(160, 160, 160); }
QColor highlight() { return QColor(0, 120, 215); }
QColor window() { return QColor(255, 255, 255); }
QColor btnText() { return QColor(0, 0, 0); }
QColor grayText() { return QColor(109, 109, 109); }
}  // namespace syscolor

static QColor withLightness(const QColor& c, int delta)
{
    // An invalid colour is clDefault, and it passes through unchanged so "use the built-in colour"
    // survives the arithmetic.
    if (!c.isValid())
        return c;
    int h = 0, s = 0, l = 0, a = 0;
    c.getHsl(&h, &s, &l, &a);
    const int nl = std::clamp(l + delta, 0, 255);
    // When clamping leaves the lightness as it was, the original colour is returned and no HSL
    // round trip can shift its RGB values.
    if (nl == l)
        return c;
    return QColor::fromHsl(h, s, nl, a).toRgb();
}

QColor Lighter(const QColor& c, int n) { return withLightness(c, n); }
QColor Darker(const QColor& c, int n) { return withLightness(c, -n); }

QColor Adjusted(const QColor& c, int n)
{
    if (n > 0)
        return Lighter(c, n);
    if (n < 0)
        return Darker(c, -n);
    return c;
}

QColor Complement(const QColor& c)
{
    int h = c.hslHue();
    if (h < 0)
        h = 0;
    // Integer rounding gives (140 * 255 + 120) / 240 = 35820 / 240 = 149 on QColor's 0..255 scale.
    const int lightness = (140 * 255 + 120) / 240;  // 140 of 240 steps
    return QColor::fromHsl((h + 180) % 360, 255, lightness).toRgb();
}

bool closeToWhite(const QColor& c)
{
    if (!c.isValid())
        return false;
    int hue = c.hslHue();
    if (hue < 0)
        hue = 0;
    // Converts the hue to 240 steps with rounding, and the distance wraps round the circle: hue
    // 350 becomes 233, which is 7 steps from 0.
    const int hue240 = (hue * 240 + 180) / 360;
    const int hueDistance = std::min(hue240, 240 - hue240);
    return hueDistance <= 20 && 255 - c.lightness() <= 60;
}

void Tkqtabdata::Assign(const Tkqtabdata& source)
{
    Caption = source.Caption;
    Disabledindex = source.Disabledindex;
    Imageindex = source.Imageindex;
    Color = source.Color;
    Enabled = source.Enabled;
    Visible = source.Visible;
    Hint = source.Hint;
}

int Tkqtabdatalist::Add(const Tkqtabdata& item)
{
    Ftablist.push_back(std::make_unique<Tkqtabdata>(item));
    return Count() - 1;
}

void Tkqtabdatalist::Insert(int index, const Tkqtabdata& item)
{
    // Out-of-range indices are clamped: -5 inserts first, and anything past Count() appends.
    index = std::clamp(index, 0, Count());
    Ftablist.insert(Ftablist.begin() + index, std::make_unique<Tkqtabdata>(item));
}

void Tkqtabdatalist::Delete(int index)
{
    if (index >= 0 && index < Count())
        Ftablist.erase(Ftablist.begin() + index);
}

int Tkqtabdatalist::Remove(const Tkqtabdata* item)
{
    const int i = Indexof(item);
    if (i >= 0)
        Delete(i);
    return i;
}

int Tkqtabdatalist::Indexof(const Tkqtabdata* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (Ftablist[i].get() == item)
            return i;
    return -1;
}

Tkqtabdata* Tkqtabdatalist::Getitem(int index) const
{
    return index >= 0 && index < Count() ? Ftablist[index].get() : nullptr;
}

void Tkqtabdatalist::Setitem(int index, const Tkqtabdata& value)
{
    if (index >= 0 && index < Count())
        Ftablist[index] = std::make_unique<Tkqtabdata>(value);
}

void Tkqtabdatalist::Move(int curindex, int newindex)
{
    if (curindex == newindex || curindex < 0 || curindex >= Count() || newindex < 0 || newindex >= Count())
        return;
    // newindex is the final position: with A, B, C, Move(0, 2) erases A to give B, C, then inserts
    // it at 2 to give B, C, A.
    auto item = std::move(Ftablist[curindex]);
    Ftablist.erase(Ftablist.begin() + curindex);
    Ftablist.insert(Ftablist.begin() + newindex, std::move(item));
}

void Tkqtabdatalist::Assign(const Tkqtabdatalist& other)
{
    if (&other == this)
        return;
    // Copies go through Tkqtabdata::Assign, so Rawrect, Row and Msghint start at their defaults in
    // this list.
    Clear();
    for (const auto& item : other.Ftablist) {
        Tkqtabdata copy;
        copy.Assign(*item);
        Add(copy);
    }
}

const QRegion* Tkqtabregioncache::Find(const EdgeRect& rect) const
{
    for (const Item& item : Fcache)
        if (item.Tabrect == rect)
            return &item.Tabregion;
    return nullptr;
}

void Tkqtabregioncache::Add(const EdgeRect& rect, const QRegion& region)
{
    // A known rectangle moves to the front and a new one is inserted at the front, so the back
    // holds the least recently added entry.
    auto it = std::find_if(Fcache.begin(), Fcache.end(), [&](const Item& i) { return i.Tabrect == rect; });
    if (it != Fcache.end()) {
        std::rotate(Fcache.begin(), it, it + 1);
    } else {
        Fcache.insert(Fcache.begin(), Item{rect, region});
    }
    if (Fcapacity != -1 && Count() > Fcapacity)
        Fcache.pop_back();
}

bool Tkqtabregioncache::setCapacity(int value)
{
    // Zero and values below -1 are refused. Shrinking drops entries from the back, the least
    // recently added first.
    if (value < -1 || value == 0)
        return false;
    Fcapacity = value;
    if (Fcapacity != -1)
        while (Count() > Fcapacity)
            Fcache.pop_back();
    return true;
}

}  // namespace kq
