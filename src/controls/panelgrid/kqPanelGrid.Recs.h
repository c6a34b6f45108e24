#pragma once
// Code values shared by the lists (status, record and invoice kinds), the general status wording, and the
// small pictures the panel-grid library carries inside the program (pager and tree glyphs, the two busy/link
// animations, the chat panel icons). All pictures are drawn by this program itself at first use.

#include "platform/core/Vocabulary.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QLabel;
class QMovie;

namespace kq {

// Ids of the server's code tables (the shared vocabulary).
namespace codes {
using namespace ::domain::codes;
}  // namespace codes

// Display text of a processing or record status id; "未知" for anything else (lower case included).
QString OrderStatusText(const QString& status);
// Display text of an invoice kind id ("不开票", "普通发票", "增值税发票"); empty for an unknown id.
QString InvoiceKindText(const QString& billType);

// A 16x16 badge for an invoice kind ("普" ordinary, "增" VAT); null for no invoice or an unknown id.
QPixmap invoiceKindIcon(const QString& billType);

// The glyph sets. An index outside the set gives a null pixmap.
//  buttonGlyph 0-4: pager first/prior/next/last/jump (16x16); 5: tree collapsed, 6: tree expanded (12x12).
//  embeddedPng 0-5: chat send panel icons (16x16); 6: group picture (40x40); 7: round icon (42x42);
//              8: member picture (34x34).
QPixmap buttonGlyph(int kind);
QPixmap embeddedPng(int index);
// GIF 0: 20x20 upload busy animation; GIF 1: 26x26 link marker. Stored like the program's other embedded
// streams: the GIF file preceded by its length as 4 little-endian bytes. Empty for another index.
QByteArray embeddedGifStream(int index);
// The GIF file inside a stream: the bytes themselves when they start with the GIF signature, else the
// bytes after a 4-byte length prefix.
QByteArray gifFromStream(const QByteArray& stream);

// Loaders with the library's index contract: an index out of range leaves the target untouched.
void LoadButtonGlyph(QAbstractButton* button, int kind);
void LoadPngFromHex(QAbstractButton* button, int index);
void LoadPngFromHex(QLabel* label, int index);
// Sets the movie's device to GIF `index` (the movie owns the buffer); returns false and leaves the movie
// alone for an index out of range.
bool LoadGifFromHex(QMovie* gif, int index);

}  // namespace kq
