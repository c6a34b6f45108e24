#pragma once
// The panel grid's arithmetic, free of widgets: where a new band goes, how the key lists of a sub-band level
// pair up, the pager's record numbers, how a filter text splits into words, and how a panel's lines, strips
// and gradient are laid out. The widgets only apply what these functions compute.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace kq {

// ---- placement of a new band ---------------------------------------------------------------------------

struct BandBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int level = 0;  // BandLevel
};

struct PlaceRequest {
    BandBox previous;              // the band placed last (the master template at the start of a build)
    bool previousIsTemplate = false;
    int templateLeft = 0;          // the new band's template left
    int width = 0;
    int height = 0;
    int level = 0;
    int spacing = 0;
    int gridWidth = 0;
};

// Flows left to right while the band fits and is not of a higher level than the band before it; otherwise
// starts a new row at the template's left. The first band after the (moved-away) template always starts a
// new row: going beside the template would put it at the template's negative top, out of sight.
QPoint placeBand(const PlaceRequest& r);

// ---- key lists -----------------------------------------------------------------------------------------

// A key list is one field name, or names each followed by ";" (text after the last ";" is not used).
QStringList splitKeyList(const QString& list);

struct KeyPair {
    QString detailField;   // KeyField: field of the sub-band level's table
    QString parentField;   // KeyFieldParent: field of the parent level's table
};
// Pairs the i-th names of both lists; a list shorter than the other ends the pairing.
QList<KeyPair> keyPairs(const QString& keyField, const QString& keyFieldParent);


// ---- pager arithmetic (record numbers are 1-based; m = MaxRow > 0) -------------------------------------

int pageOfRecord(int recNo, int maxRow);
int pageCount(int recordCount, int maxRow);
int priorPageRecord(int maxRow, int pageIndex);
int nextPageRecord(int maxRow, int pageIndex, int recordCount);
int lastPageRecord(int maxRow, int recordCount);
struct JumpTarget {
    int pageIndex = 0;
    int recNo = 0;
};
// nullopt when n is the shown page (nothing happens).
std::optional<JumpTarget> jumpTarget(int n, int pageIndex, int maxRow, int recordCount);
inline bool isValidRecord(int recNo, int recordCount) { return recNo >= 1 && recNo <= recordCount; }

// ---- filter words --------------------------------------------------------------------------------------

// Splits at blanks (and control characters) and commas; a part in double quotes stays one word, with ""
// inside standing for one quote. Empty items are dropped: an empty word matches nothing.
QStringList splitFilterWords(const QString& text);
bool matchesAnyWord(const QString& caption, const QStringList& words);

// ---- panel painting plan -------------------------------------------------------------------------------

enum TGradientPosition { gpLeftToRight, gpTopToBottom, gpRightToLeft, gpBottomToTop };
enum TBorderLineKind { blLeft = 1, blTop = 2, blRight = 4, blBottom = 8 };
using TBorderLine = int;  // a set of TBorderLineKind bits

// One channel mixed as start*(1-t)+end*t and rounded to the nearest integer, ties to even.
int mixChannel(int from, int to, double t);
// Colour of pixel column (or row) i of n for a gradient running from `first` at i=0 to `last` at i=n-1.
QColor gradientAt(const QColor& first, const QColor& last, int i, int n);
// The colour at the left/top edge and at the right/bottom edge for the panel's direction: left-to-right and
// top-to-bottom start with GradientEndColor; the other two with GradientStartColor.
std::pair<QColor, QColor> gradientEnds(const QColor& start, const QColor& end, TGradientPosition pos);

struct StripSettings {
    int width = 0;
    int height = 0;
    int borderWidth = 1;  // BorderLineWidthkq after the 0 -> 1 rule
    TBorderLine borderLines = 0;
    bool hotLine = false;  // BottomLime on and hovered
    bool bigLine = false;  // BottomLimeBig
    bool head1 = false, head2 = false, foot1 = false, foot2 = false;
    int headHeight1 = 0, headHeight2 = 0, footHeight1 = 0, footHeight2 = 0;
    int restoreStripHeight = 0;  // the filter's restore strip at the bottom (0: none)
};

// Rectangles in pixel terms: right and bottom exclusive, so adjacent pieces meet without overlapping.
struct PanelPlan {
    QRect borderTop, borderLeft, borderRight, borderBottom;  // null when that side is off
    QRect hotLine;
    QRect bigLine;
    QRect head1, head2, foot1, foot2;
};
PanelPlan planPanel(const StripSettings& s);

// ---- band control geometry -----------------------------------------------------------------------------

struct BandControlInput {
    int bandHeight = 0;
    int borderWidth = 0;
    int head1 = 0, head2 = 0, foot1 = 0, foot2 = 0;  // enabled strip heights, 0 when off
    bool bigLine = false;
    bool showTreeButton = false;
    bool showCheckBox = false;
};
struct BandControlGeometry {
    QRect treeButton;  // null when hidden
    QRect checkBox;    // null when hidden
};
BandControlGeometry bandControlGeometry(const BandControlInput& in);

}  // namespace kq
