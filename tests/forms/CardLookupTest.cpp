// The card lists' look-ups in a page's tables: a field of the current record by name, and the rows of a side table
// by key, both kept between cards and dropped when the table changes.

#include "forms/cards/BandControls.h"
#include "platform/core/MemTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<MemTable> pictures(const QList<RowValues>& rows)
{
    auto t = std::make_unique<MemTable>();
    t->loadFrom({{QStringLiteral("DocID"), FieldType::String, 36}, {QStringLiteral("PartImgNum"), FieldType::Integer, 0}},
                rows);
    return t;
}

TEST(CardLookup, RowsWithAKeyComeInTableOrderAndNoneForAnUnknownKey)
{
    auto t = pictures({{QStringLiteral("P1"), 2}, {QStringLiteral("P2"), 0}, {QStringLiteral("P1"), 5}});
    EXPECT_EQ(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P1")), (QList<int>{0, 2}));
    EXPECT_EQ(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P2")), (QList<int>{1}));
    EXPECT_TRUE(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P9")).isEmpty());
    EXPECT_TRUE(bandcontrols::rowsWithKey(t.get(), QStringLiteral("NoSuchField"), QStringLiteral("P1")).isEmpty());
    EXPECT_TRUE(bandcontrols::rowsWithKey(nullptr, QStringLiteral("DocID"), QStringLiteral("P1")).isEmpty());
}

TEST(CardLookup, ATableThatChangesIsReadAgain)
{
    auto t = pictures({{QStringLiteral("P1"), 2}});
    ASSERT_EQ(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P1")).size(), 1);

    // The next page's rows.
    const FieldDefs defs = t->fieldDefs();
    t->loadFrom(defs, {{QStringLiteral("P2"), 1}, {QStringLiteral("P1"), 3}, {QStringLiteral("P1"), 4}});
    EXPECT_EQ(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P1")), (QList<int>{1, 2}));

    // A key edited in place.
    ASSERT_TRUE(t->setRecNo(1));
    t->edit();
    t->fieldByName(u"DocID").setAsString(QStringLiteral("P1"));
    t->post();
    EXPECT_EQ(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P1")), (QList<int>{0, 1, 2}));

    // A filter shows fewer rows: the rows are those shown.
    t->setFilterText(QStringLiteral("PartImgNum=4"));
    t->setFiltered(true);
    EXPECT_EQ(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P1")), (QList<int>{0}));

    t->close();
    EXPECT_TRUE(bandcontrols::rowsWithKey(t.get(), QStringLiteral("DocID"), QStringLiteral("P1")).isEmpty());
}

TEST(CardLookup, AFieldIsReadByNameFromTheCurrentRecordAlsoAfterTheFieldsChange)
{
    auto t = pictures({{QStringLiteral("P1"), 2}, {QStringLiteral("P2"), 7}});
    ASSERT_TRUE(t->setRecNo(2));
    EXPECT_EQ(bandcontrols::text(t.get(), u"PartImgNum"), QStringLiteral("7"));
    EXPECT_EQ(bandcontrols::text(t.get(), u"partimgnum"), QStringLiteral("7")) << "names are read as the table reads them";
    EXPECT_EQ(bandcontrols::text(t.get(), u"Missing"), QString());

    // The same names in another order of fields.
    t->loadFrom({{QStringLiteral("PartImgNum"), FieldType::Integer, 0}, {QStringLiteral("DocID"), FieldType::String, 36}},
                {{9, QStringLiteral("P3")}});
    ASSERT_TRUE(t->setRecNo(1));
    EXPECT_EQ(bandcontrols::text(t.get(), u"PartImgNum"), QStringLiteral("9"));
    EXPECT_EQ(bandcontrols::text(t.get(), u"DocID"), QStringLiteral("P3"));
}

}  // namespace
