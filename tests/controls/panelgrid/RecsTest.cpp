// Status texts, the library's own pictures and animations, and the row-number header.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"
#include "platform/core/Vocabulary.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QMovie>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kq;

namespace {

// One status id and the exact text OrderStatusText must return for it; the name labels the
// generated test.
struct StatusCase {
    const char* name;
    QString id;
    QString text;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusText : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusText, MapsTheIdExactly)
{
    EXPECT_EQ(OrderStatusText(GetParam().id), GetParam().text);
}

// Only the exact code strings map to a status. The lower-case spelling (per its case name), the
// braced form, the empty id and the live-record code all fall back to "未知".
INSTANTIATE_TEST_SUITE_P(
    Recs, StatusText,
    ::testing::Values(
        StatusCase{"Voided", domain::codes::recVoided, QStringLiteral("已作废")},
        StatusCase{"Cancelled", domain::codes::pstCancelled, QStringLiteral("已取消")},
        StatusCase{"NotSubmitted", domain::codes::pstNotSubmitted, QStringLiteral("未提交")},
        StatusCase{"Pending", domain::codes::pstPending, QStringLiteral("确认中")},
        StatusCase{"Confirmed", domain::codes::pstConfirmed, QStringLiteral("已报价/确认")},
        StatusCase{"StockReady", domain::codes::pstStockReady, QStringLiteral("完成备货")},
        StatusCase{"Shipped", domain::codes::pstShipped, QStringLiteral("已发货")},
        StatusCase{"Received", domain::codes::pstReceived, QStringLiteral("已收货")},
        StatusCase{"PendingLowerCase", QStringLiteral("f1087f12-3098-4ac1-bb8d-35bf50659ee7"), QStringLiteral("未知")},
        StatusCase{"Braced", QStringLiteral("{") + domain::codes::pstPending + QStringLiteral("}"), QStringLiteral("未知")},
        StatusCase{"Empty", QString(), QStringLiteral("未知")},
        StatusCase{"LiveIsNoProcessingStatus", codes::recLive, QStringLiteral("未知")}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown invoice code gives empty text rather than a fallback. The no-invoice kind has no
// icon, while the other two have 16×16 icons.
TEST(Recs, InvoiceKinds)
{
    EXPECT_EQ(InvoiceKindText(codes::invNone), QStringLiteral("不开票"));
    EXPECT_EQ(InvoiceKindText(codes::invOrdinary), QStringLiteral("普通发票"));
    EXPECT_EQ(InvoiceKindText(codes::invVat), QStringLiteral("增值税发票"));
    EXPECT_TRUE(InvoiceKindText(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(invoiceKindIcon(codes::invVat).size(), QSize(16, 16));
    EXPECT_EQ(invoiceKindIcon(codes::invOrdinary).size(), QSize(16, 16));
    EXPECT_TRUE(invoiceKindIcon(codes::invNone).isNull());
}

// Glyphs 0 to 4 are 16×16 and glyphs 5 and 6 are 12×12. The embedded PNGs 6, 7 and 8 each have
// their own size.
TEST(Recs, GlyphsHaveTheirSizesAndOutOfRangeLeavesTheControl)
{
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(buttonGlyph(i).size(), QSize(16, 16)) << i;
    EXPECT_EQ(buttonGlyph(5).size(), QSize(12, 12));
    EXPECT_EQ(buttonGlyph(6).size(), QSize(12, 12));
    EXPECT_EQ(embeddedPng(6).size(), QSize(40, 40));
    EXPECT_EQ(embeddedPng(7).size(), QSize(42, 42));
    EXPECT_EQ(embeddedPng(8).size(), QSize(34, 34));

    QToolButton button;
    LoadButtonGlyph(&button, 2);
    // QIcon has no equality, so the cache key shows whether an icon was replaced. Glyph 7, glyph
    // -1 and PNG 9 must leave it as it was, while PNG 0 must replace it.
    const qint64 before = button.icon().cacheKey();
    LoadButtonGlyph(&button, 7);
    LoadButtonGlyph(&button, -1);
    LoadPngFromHex(&button, 9);
    EXPECT_EQ(button.icon().cacheKey(), before);
    LoadPngFromHex(&button, 0);
    EXPECT_NE(button.icon().cacheKey(), before);
}

// The embedded stream starts with a 4-byte little-endian length equal to the bytes after it.
// gifFromStream strips that prefix to leave data starting with "GIF89a", and it returns data that
// already has no prefix unchanged.
TEST(Recs, GifsLoadWithAndWithoutTheLengthPrefix)
{
    const QByteArray stream = embeddedGifStream(1);
    ASSERT_GT(stream.size(), 4);
    const quint32 length = quint8(stream[0]) | quint8(stream[1]) << 8 | quint8(stream[2]) << 16 | quint8(stream[3]) << 24;
    EXPECT_EQ(int(length), stream.size() - 4);
    EXPECT_TRUE(gifFromStream(stream).startsWith("GIF89a"));
    EXPECT_EQ(gifFromStream(gifFromStream(stream)), gifFromStream(stream)) << "an unprefixed GIF is taken as is";

    QMovie gif1;
    ASSERT_TRUE(LoadGifFromHex(&gif1, 1));
    ASSERT_TRUE(gif1.isValid());
    gif1.jumpToFrame(0);
    EXPECT_EQ(gif1.currentImage().size(), QSize(26, 26));
    EXPECT_GT(gif1.frameCount(), 1);

    // The encoder's pixels survive a decode: the disc's orange at its rim, transparency in the corner.
    const QImage frame = gif1.currentImage().convertToFormat(QImage::Format_ARGB32);
    // The checked pixels prove the decoded colour and transparency. The corner and the final pixel
    // at 25, 25 must be fully transparent.
    EXPECT_EQ(frame.pixelColor(13, 6), QColor(0xE0, 0x78, 0x18));
    EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(25, 25).alpha(), 0) << "the last pixel, after several clear codes";

    QMovie gif0;
    ASSERT_TRUE(LoadGifFromHex(&gif0, 0));
    gif0.jumpToFrame(0);
    EXPECT_EQ(gif0.currentImage().size(), QSize(20, 20));

    // Index 2 must fail and set no device on the movie.
    QMovie untouched;
    EXPECT_FALSE(LoadGifFromHex(&untouched, 2));
    EXPECT_FALSE(untouched.device());
}

// Source values run from 100 down to 89, so an ascending sort reverses the rows. Row numbers
// follow the view's row position, so view row 0 still shows "1". The model tester only warns about
// proxy inconsistencies.
TEST(RowNumbers, FollowTheViewOrderAndMarkTheSelectedRow)
{
    QStandardItemModel model(12, 1);
    for (int r = 0; r < 12; ++r)
        model.setItem(r, 0, new QStandardItem(QString::number(100 - r)));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    QTableView view;
    auto* header = new TkqRowNumberHeader(&view);
    view.setVerticalHeader(header);
    view.setModel(&proxy);
    EXPECT_EQ(header->cellFor(0).text, QStringLiteral("1"));
    EXPECT_EQ(header->cellFor(9).text, QStringLiteral("10"));
    proxy.sort(0, Qt::AscendingOrder);  // the source's last row comes first
    EXPECT_EQ(header->cellFor(0).text, QStringLiteral("1"));

    // The selected row's number is drawn bold in pure red, and other rows stay plain.
    view.selectRow(2);
    const RowNumberCell selected = header->cellFor(2);
    EXPECT_TRUE(selected.font.bold());
    EXPECT_EQ(selected.color, QColor(255, 0, 0));
    EXPECT_FALSE(header->cellFor(3).font.bold());

    // DrawIndicatorRowNumber shows a zero-based row as a one-based number and keeps the given
    // colour when the row is not selected.
    const RowNumberCell plain = DrawIndicatorRowNumber(4, false, QFont(), QColor(10, 20, 30));
    EXPECT_EQ(plain.text, QStringLiteral("5"));
    EXPECT_EQ(plain.color, QColor(10, 20, 30));
}

}  // namespace
