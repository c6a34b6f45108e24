// How the picture forms read a pictures reply: thumbnails and full-size pictures by field name in any letter case,
// missing fields empty, and a thumbnail's picture found by its link.

#include "enquiry/pictures/PictureRules.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

// Every named column lands in the ThumbnailRow field of the same name, and CorpKind is read as a
// number.
TEST(PictureRows, ThumbnailsReadEveryFieldAndLeaveMissingOnesEmpty)
{
    const rpc::Table small = ScriptedTransport::table(
        {u"DocEntry"_s, u"FileID"_s, u"DocID"_s, u"FilGrpID"_s, u"Name"_s, u"LinkNum"_s, u"CorpKind"_s},
        {{rpc::Value(u"S1"_s), rpc::Value(u"F1"_s), rpc::Value(u"D1"_s), rpc::Value(u"G1"_s), rpc::Value(u"刹车片"_s),
          rpc::Value(u"L1"_s), rpc::Value(qint64(2))}});
    const QList<pictures::ThumbnailRow> rows = pictures::thumbnailRows(small);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].DocEntry, u"S1"_s);
    EXPECT_EQ(rows[0].FileID, u"F1"_s);
    EXPECT_EQ(rows[0].DocID, u"D1"_s);
    EXPECT_EQ(rows[0].FilGrpID, u"G1"_s);
    EXPECT_EQ(rows[0].Name, u"刹车片"_s);
    EXPECT_EQ(rows[0].LinkNum, u"L1"_s);
    EXPECT_EQ(rows[0].CorpKind, 2);

    // A lower-case "linknum" column still fills LinkNum. Absent columns leave strings empty and
    // CorpKind 0.
    const QList<pictures::ThumbnailRow> bare =
        pictures::thumbnailRows(ScriptedTransport::table({u"linknum"_s}, {{rpc::Value(u"L2"_s)}}));
    ASSERT_EQ(bare.size(), 1);
    EXPECT_EQ(bare[0].LinkNum, u"L2"_s);
    EXPECT_TRUE(bare[0].DocEntry.isEmpty());
    EXPECT_EQ(bare[0].CorpKind, 0);
}

// Two rows share link L1; the first in row order must win.
TEST(PictureRows, PicturesAreFoundByTheirLinkTheFirstOneWinning)
{
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 30));
    const rpc::Table large = ScriptedTransport::table(
        {u"LinkNum"_s, u"DocEntry"_s, u"FileID"_s, u"Remark"_s, u"name"_s, u"CreManName"_s, u"CorpID"_s,
         u"FileSize"_s, u"Credate"_s},
        {{rpc::Value(u"L1"_s), rpc::Value(u"B1"_s), rpc::Value(u"F1"_s), rpc::Value(u"左前"_s), rpc::Value(u"大图"_s),
          rpc::Value(u"李华"_s), rpc::Value(u"C1"_s), rpc::Value(qint64(2048)), rpc::Value(when)},
         {rpc::Value(u"L1"_s), rpc::Value(u"B2"_s), {}, {}, {}, {}, {}, {}, {}}});
    const QList<pictures::PictureRow> rows = pictures::pictureRows(large);
    ASSERT_EQ(rows.size(), 2);
    // pictureOfLink points into rows, so the pointer is valid only while rows lives.
    const pictures::PictureRow* first = pictures::pictureOfLink(rows, u"L1"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DocEntry, u"B1"_s);
    EXPECT_EQ(first->FileID, u"F1"_s);
    EXPECT_EQ(first->Remark, u"左前"_s);
    EXPECT_EQ(first->Name, u"大图"_s);
    EXPECT_EQ(first->CreManName, u"李华"_s);
    EXPECT_EQ(first->CorpID, u"C1"_s);
    EXPECT_EQ(first->FileSize, 2048);
    EXPECT_EQ(first->Credate, when);
    EXPECT_FALSE(rows[1].Credate.isValid());
    // A link that no row carries gives nullptr.
    EXPECT_EQ(pictures::pictureOfLink(rows, u"L9"_s), nullptr);
    // linkIds collects the FileID column in row order.
    EXPECT_EQ(pictures::linkIds(ScriptedTransport::table({u"FileID"_s}, {{rpc::Value(u"A"_s)}, {rpc::Value(u"B"_s)}})),
              (QStringList{u"A"_s, u"B"_s}));
}
