#pragma once
// The controls the card lists put on their band templates: labels, buttons and pictures in the card font, tagged
// with the key their append and click events look for. The card font is the form's (passed in: the form font
// belongs to the frame, which this library sits below).

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class MemTable;

namespace kq {
struct ButtonSpec;
struct ImageSpec;
struct LabelSpec;
struct TkqBandTemplate;
}  // namespace kq

namespace bandcontrols {

// The look of a card list's controls: the font of its cards and the colours of plain text and of buttons.
struct CardLook {
    QFont font;
    QColor ink;
    QColor accent;

    // The card font, made bold or underlined.
    QFont cardFont(bool bold = false, bool underline = false) const;
    // A label in the card font and ink, tagged `key` (none when empty).
    kq::LabelSpec& label(kq::TkqBandTemplate& t, QRect r, const QString& key = {}) const;
    // A flat button in the card font and the accent colour, tagged `key`.
    kq::ButtonSpec& button(kq::TkqBandTemplate& t, QRect r, const QString& caption, const QString& key) const;
};

// A clickable picture tagged `key`.
kq::ImageSpec& image(kq::TkqBandTemplate& t, QRect r, const QString& key, const QPixmap& picture = {});

// A field of the table's current record as text.
QString text(MemTable* t, const char16_t* field);

}  // namespace bandcontrols
