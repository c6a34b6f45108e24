#pragma once
// The controls the card lists put on their band templates: labels, buttons and pictures in the card font, tagged
// with the key their append and click events look for. The card font is the form's (passed in: the form font
// belongs to the frame, which this library sits below).

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "forms/cards/CardStyle.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <optional>

class MemTable;

namespace kq {
class TkqBand;
struct ButtonSpec;
struct ImageSpec;
struct LabelSpec;
struct TkqBandTemplate;
}  // namespace kq

namespace bandcontrols {

// The named colours a card cell's text can take.
enum class Ink { Ordinary, Warning, Link, Purple, Price };

// One cell of a card described as data: what kind of control, where, showing which text, field or tag, in which named
// look. A card's template is a table of these, built by CardLook::build in the table's order:
//   {Cell::field({292, 15, 190, 20}, u"DocNum"_s, u"询价单号："_s), Cell::label({834, 15, 160, 20}, tag).bold(), ...}
struct Cell {
    enum class Kind {
        Caption,  // a fixed text
        Field,    // a field of the band's record after its caption
        Label,    // filled by the form's append event
        Count,    // the number of sub-bands after its caption
        Header,   // a column head: the text centred on its fill
        Button,   // a flat command button
        Image,    // a clickable picture
    };
    Kind kind = Kind::Label;
    QRect at;
    QString text;  // the fixed text, the caption before a field or count, a button's caption
    QString field;
    QString key;  // the tag the form's append and click events look for
    Ink ink = Ink::Ordinary;  // buttons: Ordinary is the accent colour
    bool isBold = false;
    bool isBadge = false;  // white on the warning colour, centred
    Qt::Alignment alignment = {};  // none: the kind's own
    bool wraps = false;  // wrapped from the top left
    bool pointing = false;  // the pointing hand
    bool isHidden = false;  // kept for its value only
    QString hintText;
    QColor fill;  // a head's background
    QPixmap picture;  // an image's picture, a picture button's glyph
    // Looks beyond a kind's own, and the commands the control runs (the sender is the control).
    bool isUnderlined = false;
    std::optional<kq::TsumType> sumType;  // a count that sums instead (kqSum, kqSubsSum, kqSubsCount)
    QString sumField;
    bool isArrow = false;  // a picture that is not clicked keeps the arrow
    bool isAnimated = false;  // a picture that plays the link marker
    QColor colour;  // an ink outside the named ones (a list's own greys and links)
    QColor hotColour;  // the text's colour under the mouse; none: it keeps its colour
    QString secondKey;  // the tag's second value: what the append event puts before the text
    kq::TNotifyEvent click;
    kq::TNotifyEvent doubleClick;

    static Cell caption(QRect at, const QString& text, const QString& key = {});
    static Cell fieldOf(QRect at, const QString& field, const QString& caption = {}, const QString& key = {});
    static Cell label(QRect at, const QString& key);
    static Cell count(QRect at, const QString& caption);
    static Cell header(QRect at, const QString& text, const QColor& fill);
    static Cell button(QRect at, const QString& caption, const QString& key);
    static Cell image(QRect at, const QString& key, const QPixmap& picture = {});
    static Cell pictureButton(QRect at, const QPixmap& glyph, const QString& key);

    Cell in(Ink i) const { Cell c = *this; c.ink = i; return c; }
    Cell bold() const { Cell c = *this; c.isBold = true; return c; }
    Cell badge() const { Cell c = *this; c.isBadge = true; return c; }
    Cell aligned(Qt::Alignment a) const { Cell c = *this; c.alignment = a; return c; }
    Cell wrapped() const { Cell c = *this; c.wraps = true; return c; }
    Cell pointer() const { Cell c = *this; c.pointing = true; return c; }
    Cell hidden() const { Cell c = *this; c.isHidden = true; return c; }
    Cell hint(const QString& text) const { Cell c = *this; c.hintText = text; return c; }
    Cell tagged(const QString& k) const { Cell c = *this; c.key = k; return c; }
    Cell underlined() const { Cell c = *this; c.isUnderlined = true; return c; }
    // A count that sums `field` of the sub-bands, or counts their sub-bands, instead.
    Cell summing(kq::TsumType type, const QString& field = {}) const
    {
        Cell c = *this;
        c.sumType = type;
        c.sumField = field;
        return c;
    }
    Cell arrow() const { Cell c = *this; c.isArrow = true; return c; }
    Cell animated() const { Cell c = *this; c.isAnimated = true; return c; }
    Cell coloured(const QColor& ink) const { Cell c = *this; c.colour = ink; return c; }
    Cell clicked(kq::TNotifyEvent fn) const { Cell c = *this; c.click = std::move(fn); return c; }
    Cell doubleClicked(kq::TNotifyEvent fn) const { Cell c = *this; c.doubleClick = std::move(fn); return c; }
    Cell captioned(const QString& before) const { Cell c = *this; c.secondKey = before; return c; }
    Cell filled(const QColor& back) const { Cell c = *this; c.fill = back; return c; }
    Cell hot(const QColor& underMouse) const { Cell c = *this; c.hotColour = underMouse; return c; }

    // A sum of the sub-bands (`type`: their count, or the sum of `sumField`) after its caption, tagged `key`.
    static Cell total(QRect at, const QString& key, const QString& caption, kq::TsumType type,
                      const QString& sumField = {});
};

// The one set of builders of the card lists' controls: the font of a list's cards (the form's) with the named
// colours of CardStyle. Each says what a control is; the look of that kind is decided here.
struct CardLook {
    QFont font;
    QColor ink = cardstyle::ink;
    QColor accent = cardstyle::accent;

    // The card font, made bold or underlined.
    QFont cardFont(bool bold = false, bool underline = false) const;
    // A label in the card font and ink, tagged `key` (none when empty), filled by the form's append event.
    kq::LabelSpec& label(kq::TkqBandTemplate& t, QRect r, const QString& key = {}) const;
    // A label with its text centred, tagged `key`: a cell of a card's table row.
    kq::LabelSpec& centred(kq::TkqBandTemplate& t, QRect r, const QString& key) const;
    // A label showing a fixed text.
    kq::LabelSpec& caption(kq::TkqBandTemplate& t, QRect r, const QString& text, const QString& key = {}) const;
    // A label showing `fieldName` of the band's record after `fieldCaption`.
    kq::LabelSpec& field(kq::TkqBandTemplate& t, QRect r, const QString& fieldName, const QString& fieldCaption = {},
                         const QString& key = {}) const;
    // A label the user clicks to open more: link blue, the pointing hand.
    kq::LabelSpec& link(kq::TkqBandTemplate& t, QRect r, const QString& key, const QString& text = {}) const;
    // A summary of the sub-bands after `fieldCaption` (a sum of `sumField`, or a count).
    kq::LabelSpec& summary(kq::TkqBandTemplate& t, QRect r, const QString& key, const QString& fieldCaption,
                           kq::TsumType type, const QString& sumField = {}) const;
    // A column head: its text centred on the `background` strip, in the head ink.
    kq::LabelSpec& header(kq::TkqBandTemplate& t, QRect r, const QString& text, const QColor& background,
                          const QString& key = {}) const;
    // A flat button in the card font and the accent colour, tagged `key`.
    kq::ButtonSpec& button(kq::TkqBandTemplate& t, QRect r, const QString& caption, const QString& key) const;
    // Adds the cells to the template, in order.
    void build(kq::TkqBandTemplate& t, const QList<Cell>& cells) const;
    // The cells' further looks and commands on what build made of them.
    void finish(kq::LabelSpec& l, const Cell& c) const;
    void finish(kq::ButtonSpec& b, const Cell& c) const;
    void finish(kq::ImageSpec& i, const Cell& c) const;
};

// The frame of a card level: the table and keys its bands show, their size and colours. A level's template is set
// from one of these and its cells are built onto it:
//   bandcontrols::setUpLevel(v, {.data = vehicles, .parentKey = u"DocEntry"_s, .key = u"PurchaseID"_s,
//                                .guid = u"PSCVID"_s, .kind = u"CarType"_s, .level = 1, .width = 967, .height = 54,
//                                .back = vehicleBack});
struct Level {
    MemTable* data = nullptr;
    QString parentKey{};  // the parent level's field(s) its rows hang by
    QString key{};        // this level's field(s) that match them
    QString guid{};       // the field that names a band's record
    QString kind{};       // what the band events tell this level's bands apart by
    int level = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    int spacing = 0;
    QColor back = cardstyle::white;  // the band, also where a band has no colour of its own
    kq::TBorderLine border = kq::blLeft | kq::blRight | kq::blBottom;
    QColor borderColour = cardstyle::cardBorder;
};
void setUpLevel(kq::TkqBandTemplate& t, const Level& level);

// A line of card text, a small picture and a command button at (x, y), in the named sizes.
inline QRect textAt(int x, int y, int width) { return QRect(x, y, width, cardstyle::textHeight); }
inline QRect iconAt(int x, int y) { return QRect(x, y, cardstyle::iconSize, cardstyle::iconSize); }
inline QRect buttonAt(int x, int y, int width) { return QRect(x, y, width, cardstyle::buttonHeight); }

// The frame of a card's top band: `back` behind it, a border all round in the card border colour, and an accent line
// of `headLine` pixels along its top.
void cardFrame(kq::TkqBandTemplate& t, const QColor& back, int headLine);

// A clickable picture tagged `key`.
kq::ImageSpec& image(kq::TkqBandTemplate& t, QRect r, const QString& key, const QPixmap& picture = {});

// A field of the table's current record as text.
QString text(MemTable* t, const char16_t* field);

// Keeps these fields of the table's current record on the band as it is made, as UserData1, UserData2, … in order
// (twenty at most): what the band's append and click events read of its record later.
void keepFields(kq::TkqBand* band, MemTable* t, std::initializer_list<const char16_t*> fields);

// `text` cut to `width` pixels of `font` with "…" at its end (the whole text when it fits). A page shows the same
// names on many cards, and cutting one lays its text out: each cut is kept.
QString elidedText(const QFont& font, const QString& text, int width);

// The shown rows (0-based) of `table` whose `keyField` reads `key`, in the table's order. Cards look up their rows in
// a page's side tables (configuration values, picture counts, remarks): scanning a table for every card made a page
// cost its cards times its rows. The rows are read once per table and field and kept until the table changes.
QList<int> rowsWithKey(MemTable* table, const QString& keyField, const QString& key);

}  // namespace bandcontrols
