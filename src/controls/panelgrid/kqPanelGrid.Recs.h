#pragma once
// Code values shared by the lists (status, record and invoice kinds), the general status wording, and the
// small pictures the panel-grid library carries inside the program (pager and tree glyphs, the two busy/link
// animations, the chat panel icons). All pictures are drawn by this program itself at first use.

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QLabel;
class QMovie;

namespace kq {

// Ids of the server's code tables: upper-case GUID text without braces, always compared exactly.
namespace codes {
inline constexpr char16_t recNew[] = u"C15925ED-E4ED-4A64-A4A7-5BAF233BEA9D";
inline constexpr char16_t recDraft[] = u"42AC2BA1-E924-4DB5-8BBD-84CD9EA64A08";
inline constexpr char16_t recLive[] = u"DB967F69-EF28-4B50-A773-099C1F10F9CF";
inline constexpr char16_t recDeleted[] = u"63A1E583-7503-4465-947F-1592AA1FA87D";
inline constexpr char16_t recVoided[] = u"F107ACEB-1DDB-44C1-A99E-CF04C7E07B5E";
inline constexpr char16_t invNone[] = u"B71D9B92-7677-48FA-8FED-0FFEEC363E6C";
inline constexpr char16_t invOrdinary[] = u"692AA887-893F-4F11-9EEF-F43E3C78473F";
inline constexpr char16_t invVat[] = u"BF90CC6F-1D4D-4713-9442-F41A065B8918";
inline constexpr char16_t ssHasSolution[] = u"133009F2-A397-47B0-AEB5-6645436E8796";
inline constexpr char16_t pstCancelled[] = u"01E723C1-5B2D-46D7-ACD2-A811DEB43A14";
inline constexpr char16_t pstNotSubmitted[] = u"3252B822-F51B-4AE6-907C-05990A311153";
inline constexpr char16_t pstPending[] = u"F1087F12-3098-4AC1-BB8D-35BF50659EE7";
inline constexpr char16_t pstConfirmed[] = u"2C1D71A2-E5E1-4778-A23D-EFA8855E1C64";
inline constexpr char16_t pstStockReady[] = u"5BBA4942-56C7-4161-A5DB-0AC1EB76F273";
inline constexpr char16_t pstShipped[] = u"A2E481F4-5D2F-4AFB-8F11-B7A78C90643F";
inline constexpr char16_t pstReceived[] = u"1E86CAA0-41E5-409A-9206-FD3F43D61B36";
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
