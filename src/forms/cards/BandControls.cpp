/*
 * Builds card band templates from descriptions. CardLook's builders each add one label or button
 * to a TkqBandTemplate in the card font and ink, tagged with a key in ConstUserData1. build walks
 * a list of Cell values, picks a builder by kind, lays the cell's looks over the result and hands
 * it to a finish overload. The readers text, rowsWithKey and elidedText keep caches in static
 * state, which a table's own signals clear when its fields or rows change.
 */
#include "forms/cards/BandControls.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Template.h"
#include "platform/core/MemTable.h"

#include <QFontMetrics>
#include <QHash>
#include <QSet>

#include <string>

namespace bandcontrols {

QFont CardLook::cardFont(bool bold, bool underline) const
{
    QFont f = font;
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// Every label builder goes through here, so each label starts in the card font and ink with its
// key in ConstUserData1. The other builders then override only what their kind changes.
kq::LabelSpec& CardLook::label(kq::TkqBandTemplate& t, QRect r, const QString& key) const
{
    kq::LabelSpec& l = t.addLabel(r);
    l.tags.ConstUserData1 = key;
    l.Font = font;
    l.FontColor = ink;
    return l;
}

kq::LabelSpec& CardLook::centred(kq::TkqBandTemplate& t, QRect r, const QString& key) const
{
    kq::LabelSpec& l = label(t, r, key);
    l.Alignment = Qt::AlignCenter;
    return l;
}

kq::LabelSpec& CardLook::caption(kq::TkqBandTemplate& t, QRect r, const QString& text, const QString& key) const
{
    kq::LabelSpec& l = label(t, r, key);
    l.caption = text;
    return l;
}

kq::LabelSpec& CardLook::field(kq::TkqBandTemplate& t, QRect r, const QString& fieldName, const QString& fieldCaption,
                               const QString& key) const
{
    kq::LabelSpec& l = label(t, r, key);
    l.kqFieldName = fieldName;
    l.FieldCaption = fieldCaption;
    return l;
}

// Built as a caption first; the link blue then replaces the ink that label set.
kq::LabelSpec& CardLook::link(kq::TkqBandTemplate& t, QRect r, const QString& key, const QString& text) const
{
    kq::LabelSpec& l = caption(t, r, text, key);
    l.FontColor = cardstyle::linkBlue;
    l.Cursor = Qt::PointingHandCursor;
    return l;
}

// No field name is given. sumUsed, sumType and sumSubField make the label show a summary of the
// sub-bands instead.
kq::LabelSpec& CardLook::summary(kq::TkqBandTemplate& t, QRect r, const QString& key, const QString& fieldCaption,
                                 kq::TsumType type, const QString& sumField) const
{
    kq::LabelSpec& l = field(t, r, {}, fieldCaption, key);
    l.sumUsed = true;
    l.sumType = type;
    l.sumSubField = sumField;
    return l;
}

kq::LabelSpec& CardLook::header(kq::TkqBandTemplate& t, QRect r, const QString& text, const QColor& background,
                                const QString& key) const
{
    kq::LabelSpec& l = caption(t, r, text, key);
    l.Transparent = false;
    l.Color = background;
    l.FontColor = cardstyle::headerInk;
    l.Alignment = Qt::AlignCenter;
    return l;
}

kq::ButtonSpec& CardLook::button(kq::TkqBandTemplate& t, QRect r, const QString& caption, const QString& key) const
{
    kq::ButtonSpec& b = t.addButton(r, caption);
    b.Font = font;
    b.FontColor = accent;
    b.tags.ConstUserData1 = key;
    return b;
}

namespace {

// Named inks map to CardStyle colours. Ordinary falls back to the caller's colour: the accent for
// buttons, the ink for labels.
QColor inkColour(Ink ink, const QColor& ordinary)
{
    switch (ink) {
    case Ink::Warning: return cardstyle::warningRed;
    case Ink::Link: return cardstyle::linkBlue;
    case Ink::Purple: return cardstyle::purple;
    case Ink::Price: return cardstyle::priceRed;
    case Ink::Ordinary: break;
    }
    return ordinary;
}

}  // namespace

namespace {

// Fills the shared fields in one place; the named makers below differ only in which text, field
// and key they pass.
Cell cellOf(Cell::Kind kind, QRect at, const QString& text, const QString& field, const QString& key)
{
    Cell c;
    c.kind = kind;
    c.at = at;
    c.text = text;
    c.field = field;
    c.key = key;
    return c;
}

}  // namespace

Cell Cell::caption(QRect at, const QString& text, const QString& key)
{
    return cellOf(Kind::Caption, at, text, {}, key);
}

Cell Cell::fieldOf(QRect at, const QString& field, const QString& caption, const QString& key)
{
    // A field cell keeps its caption in text and the field name in field, matching the order in
    // which build passes them to CardLook::field.
    return cellOf(Kind::Field, at, caption, field, key);
}

Cell Cell::label(QRect at, const QString& key)
{
    return cellOf(Kind::Label, at, {}, {}, key);
}

Cell Cell::count(QRect at, const QString& caption)
{
    return cellOf(Kind::Count, at, caption, {}, {});
}

Cell Cell::header(QRect at, const QString& text, const QColor& fill)
{
    Cell c = cellOf(Kind::Header, at, text, {}, {});
    c.fill = fill;
    return c;
}

Cell Cell::button(QRect at, const QString& caption, const QString& key)
{
    return cellOf(Kind::Button, at, caption, {}, key);
}

Cell Cell::image(QRect at, const QString& key, const QPixmap& picture)
{
    Cell c = cellOf(Kind::Image, at, {}, {}, key);
    c.picture = picture;
    return c;
}

Cell Cell::pictureButton(QRect at, const QPixmap& glyph, const QString& key)
{
    // A picture button is a Button cell with no caption. Its glyph travels in picture, and finish
    // sets it as the button's Glyph.
    Cell c = cellOf(Kind::Button, at, {}, {}, key);
    c.picture = glyph;
    return c;
}

// Order matters. Each kind's builder sets its defaults, then ink, bold, badge, wrap, explicit
// alignment and pointer are laid on, and finish runs last. So a badge that also wraps ends up
// top-left, and a non-empty alignment beats both.
void CardLook::build(kq::TkqBandTemplate& t, const QList<Cell>& cells) const
{
    for (const Cell& c : cells) {
        if (c.kind == Cell::Kind::Button) {
            kq::ButtonSpec& b = button(t, c.at, c.text, c.key);
            b.FontColor = inkColour(c.ink, accent);
            if (c.isBold)
                b.Font = cardFont(true);
            b.Hint = c.hintText;
            b.Visible = !c.isHidden;
            finish(b, c);
            continue;
        }
        if (c.kind == Cell::Kind::Image) {
            kq::ImageSpec& i = image(t, c.at, c.key, c.picture);
            i.Hint = c.hintText;
            finish(i, c);
            continue;
        }
        kq::LabelSpec* l = nullptr;
        switch (c.kind) {
        case Cell::Kind::Caption: l = &caption(t, c.at, c.text, c.key); break;
        case Cell::Kind::Field: l = &field(t, c.at, c.field, c.text, c.key); break;
        case Cell::Kind::Count: l = &summary(t, c.at, c.key, c.text, kq::kqCount); break;
        case Cell::Kind::Header: l = &header(t, c.at, c.text, c.fill, c.key); break;
        default: l = &label(t, c.at, c.key); break;
        }
        if (c.kind != Cell::Kind::Header)
            l->FontColor = inkColour(c.ink, ink);
        if (c.isBold)
            l->Font = cardFont(true);
        // A badge overrides the ink just set with white on warning red and centres its text.
        if (c.isBadge) {
            l->Transparent = false;
            l->Color = cardstyle::warningRed;
            l->FontColor = cardstyle::white;
            l->Alignment = Qt::AlignCenter;
        }
        if (c.wraps) {
            l->WordWrap = true;
            l->Alignment = Qt::AlignLeft | Qt::AlignTop;
        }
        if (c.alignment)
            l->Alignment = c.alignment;
        if (c.pointing)
            l->Cursor = Qt::PointingHandCursor;
        l->Hint = c.hintText;
        l->Visible = !c.isHidden;
        finish(*l, c);
    }
}

Cell Cell::total(QRect at, const QString& key, const QString& caption, kq::TsumType type, const QString& sumField)
{
    // Built as a count, then given the key and the sum type. finish swaps the count's kqCount for
    // this type.
    return count(at, caption).tagged(key).summing(type, sumField);
}

// The looks and commands a cell carries beyond its kind's, laid over what build made of it.
void CardLook::finish(kq::LabelSpec& l, const Cell& c) const
{
    // A custom colour beats both the named ink and a badge's white.
    if (c.colour.isValid())
        l.FontColor = c.colour;
    if (c.isUnderlined)
        l.Font = cardFont(c.isBold, true);
    // Headers are skipped here because header() already painted the fill as their strip.
    if (c.fill.isValid() && c.kind != Cell::Kind::Header) {
        l.Transparent = false;
        l.Color = c.fill;
    }
    if (c.hotColour.isValid()) {
        l.MouseHot = true;
        l.MouseHotColor = c.hotColour;
    }
    // Replaces the type that summary() set, so a Count cell can sum a field instead.
    if (c.sumType) {
        l.sumType = *c.sumType;
        l.sumSubField = c.sumField;
    }
    if (!c.secondKey.isEmpty())
        l.tags.ConstUserData2 = c.secondKey;
    l.events.OnClick = c.click;
    l.events.OnDblClick = c.doubleClick;
}

void CardLook::finish(kq::ButtonSpec& b, const Cell& c) const
{
    if (c.colour.isValid())
        b.FontColor = c.colour;
    // The glyph is assigned even when empty, so text buttons get an empty picture.
    b.Glyph = c.picture;
    b.events.OnClick = c.click;
    b.events.OnDblClick = c.doubleClick;
}

void CardLook::finish(kq::ImageSpec& i, const Cell& c) const
{
    if (c.isArrow)
        i.Cursor = Qt::ArrowCursor;
    if (c.isAnimated)
        i.UserGif = true;
    i.events.OnClick = c.click;
    i.events.OnDblClick = c.doubleClick;
}

void cardFrame(kq::TkqBandTemplate& t, const QColor& back, int headLine)
{
    t.style.Color = back;
    // Both the style colour and DEFAULTCOLOR take the back colour, here and in setUpLevel.
    t.DEFAULTCOLOR = back;
    t.style.BorderLine = kq::blLeft | kq::blTop | kq::blRight | kq::blBottom;
    t.style.BorderColor = cardstyle::cardBorder;
    t.style.HeadLine1 = true;
    t.style.HeadLineHeight1 = headLine;
    t.style.HeadLineColor1 = cardstyle::accent;
}

void setUpLevel(kq::TkqBandTemplate& t, const Level& level)
{
    t.DataSource = level.data;
    t.KeyFieldParent = level.parentKey;
    t.KeyField = level.key;
    t.GuidField = level.guid;
    t.CountUserData1 = level.kind;
    t.BandLevel = level.level;
    t.Left = level.left;
    t.Width = level.width;
    t.Height = level.height;
    t.spacing = level.spacing;
    t.style.Color = level.back;
    t.DEFAULTCOLOR = level.back;
    t.style.BorderLine = level.border;
    t.style.BorderColor = level.borderColour;
}

kq::ImageSpec& image(kq::TkqBandTemplate& t, QRect r, const QString& key, const QPixmap& picture)
{
    kq::ImageSpec& i = t.addImage(r);
    i.tags.ConstUserData1 = key;
    i.Picture = picture;
    i.Cursor = Qt::PointingHandCursor;
    return i;
}

namespace {

// Row numbers for each key value, in ascending order, because rows are appended while scanning
// from row 0.
struct KeyIndex {
    QHash<QString, QList<int>> rows;
};

// What the cards keep of a table between lookups: the columns of the field names asked for, and row indexes by key
// field. The columns go when the table's fields may have changed; the row indexes when anything in it changes.
struct Kept {
    QHash<QString, int> columns;
    QHash<QString, KeyIndex> byKey;
};

QHash<MemTable*, Kept>& kept()
{
    static QHash<MemTable*, Kept> all;
    return all;
}

// Hooks each table's signals once, as recorded in watched, and returns its cache entry, creating
// an empty one on first use. Activation and structure changes drop everything, since column
// indexes may shift; row and field changes drop only the row indexes. watched is kept apart from
// the cache because dropAll removes the entry while the connections stay. On destruction both are
// removed, so a new table at the same address is hooked again.
Kept& keptFor(MemTable* table)
{
    static QSet<MemTable*> watched;
    if (!watched.contains(table)) {
        watched.insert(table);
        const auto dropAll = [table] { kept().remove(table); };
        const auto dropRows = [table] {
            if (auto it = kept().find(table); it != kept().end())
                it->byKey.clear();
        };
        QObject::connect(table, &MemTable::activeChanged, table, dropAll);
        QObject::connect(table, &MemTable::structureChanged, table, dropAll);
        QObject::connect(table, &MemTable::rowsReset, table, dropRows);
        QObject::connect(table, &MemTable::rowChanged, table, dropRows);
        QObject::connect(table, &MemTable::fieldChanged, table, dropRows);
        QObject::connect(table, &QObject::destroyed, [table] {
            kept().remove(table);
            watched.remove(table);
        });
    }
    return kept()[table];
}

}  // namespace

QString text(MemTable* t, const char16_t* field)
{
    // A card reads a dozen fields of its record by name; finding a column by name compares it with every field.
    const QString name = QString::fromRawData(reinterpret_cast<const QChar*>(field), int(std::char_traits<char16_t>::length(field)));
    Kept& k = keptFor(t);
    auto it = k.columns.constFind(name);
    if (it == k.columns.constEnd())
        it = k.columns.insert(QString(name.constData(), name.size()), t->fieldIndex(name));
    return t->field(*it).asString();
}

void keepFields(kq::TkqBand* band, MemTable* t, std::initializer_list<const char16_t*> fields)
{
    // Field i of the list goes to UserData i+1. With two fields, the first lands in UserData1 and
    // the second in UserData2, while UserData3 to UserData20 keep their values.
    QString* kept[] = {&band->UserData1,  &band->UserData2,  &band->UserData3,  &band->UserData4,  &band->UserData5,
                       &band->UserData6,  &band->UserData7,  &band->UserData8,  &band->UserData9,  &band->UserData10,
                       &band->UserData11, &band->UserData12, &band->UserData13, &band->UserData14, &band->UserData15,
                       &band->UserData16, &band->UserData17, &band->UserData18, &band->UserData19, &band->UserData20};
    Q_ASSERT(fields.size() <= std::size(kept));
    QString** to = kept;
    for (const char16_t* field : fields)
        **to++ = text(t, field);
}

QString elidedText(const QFont& font, const QString& text, int width)
{
    // The outer key joins font.key(), a slash and the width, so the same text cut at 120 and at
    // 140 pixels is kept twice.
    static QHash<QString, QHash<QString, QString>> byFontAndWidth;
    static int kept = 0;
    // The counter spans all fonts. Once it passes 2000 cuts, the whole cache is thrown away before
    // the lookup rather than trimmed.
    if (kept > 2000) {
        byFontAndWidth.clear();
        kept = 0;
    }
    QHash<QString, QString>& cuts = byFontAndWidth[font.key() + QLatin1Char('/') + QString::number(width)];
    auto it = cuts.constFind(text);
    if (it == cuts.constEnd()) {
        it = cuts.insert(text, QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
        ++kept;
    }
    return *it;
}

QList<int> rowsWithKey(MemTable* table, const QString& keyField, const QString& key)
{
    // A null or inactive table gives an empty list and nothing is cached.
    if (!table || !table->active())
        return {};
    QHash<QString, KeyIndex>& byField = keptFor(table).byKey;
    auto it = byField.find(keyField);
    // A field's index is built on its first request by scanning every row once. Later keys of the
    // same field are hash lookups until the table changes.
    if (it == byField.end()) {
        KeyIndex index;
        const int column = table->fieldIndex(keyField);
        // An unknown field stores an empty index, so every key then returns an empty list without
        // rescanning.
        if (column >= 0)
            for (int r = 0; r < table->recordCount(); ++r)
                index.rows[table->cell(r, column).toString()].append(r);
        it = byField.insert(keyField, std::move(index));
    }
    return it->rows.value(key);
}

}  // namespace bandcontrols
