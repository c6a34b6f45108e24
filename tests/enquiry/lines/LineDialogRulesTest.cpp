// What the line dialogs decide without a window: the item band's flow, the box states as loaded and stored,
// the reminders by kind and the configuration rows matched by exact ids.

#include "enquiry/lines/LineDialogRules.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace linedialogs;
using testsupport::ScriptedTransport;

namespace {

// Item count, band width in pixels, and the expected top-left corner of each box in order.
struct FlowCase {
    const char* name;
    int count;
    int bandWidth;
    QList<QPoint> positions;
};

class ItemFlow : public ::testing::TestWithParam<FlowCase> {};

// Converts the scripted table into a MemTable, the form configRows reads.
void toTable(const rpc::Table& source, MemTable& target)
{
    rpc::tableToMemTable(source, target);
}

}  // namespace

// Boxes step 151 pixels across and 41 down, and a box stays in the row while its right edge, x +
// 150, fits the band. With width 452 the third box ends at 452 and fits; with 451 it wraps. With
// 639 the fifth box would end at 754, so it starts row two.
TEST_P(ItemFlow, PlacesBoxesAsTheBandAllows)
{
    EXPECT_EQ(itemBoxPositions(GetParam().count, GetParam().bandWidth), GetParam().positions);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ItemFlow,
    ::testing::Values(
        FlowCase{"band_639_four_then_a_new_row", 6, 639, {{0, 0}, {151, 0}, {302, 0}, {453, 0}, {0, 41}, {151, 41}}},
        FlowCase{"exactly_room_for_the_next", 3, 452, {{0, 0}, {151, 0}, {302, 0}}},
        FlowCase{"one_short_of_room", 3, 451, {{0, 0}, {151, 0}, {0, 41}}},
        FlowCase{"narrower_than_two_boxes", 3, 200, {{0, 0}, {0, 41}, {0, 82}}},
        FlowCase{"no_items", 0, 639, {}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// An unconfirmed line loads Unanswered whatever its stored answer. When stored, only Ticked
// becomes "1", so Unanswered is stored the same as Crossed.
TEST(LineDialogRules, StatesAsLoadedAndAsStored)
{
    EXPECT_EQ(loadedState(false, true), Unanswered);
    EXPECT_EQ(loadedState(false, false), Unanswered);
    EXPECT_EQ(loadedState(true, true), Ticked);
    EXPECT_EQ(loadedState(true, false), Crossed);
    EXPECT_EQ(storedAnswer(Ticked), u"1"_s);
    EXPECT_EQ(storedAnswer(Crossed), u"0"_s);
    EXPECT_EQ(storedAnswer(Unanswered), u"0"_s);
}

// Kinds "3", "4", an empty kind and "9" produce no reminder. Kind "4" still has captions, while
// "9" has none.
TEST(LineDialogRules, OnlyEnquiryAndPurchaseRemarksRemindAnybody)
{
    for (const QString& kind : {u"3"_s, u"4"_s, u""_s, u"9"_s}) {
        EXPECT_FALSE(reminderFor(kind, u"示例汽修"_s, u"XJ1"_s, u"前刹车片"_s, u"ID"_s).has_value());
    }
    EXPECT_FALSE(captionsOfKind(u"9"_s).has_value());
    EXPECT_EQ(captionsOfKind(u"4"_s)->form, u"详细退货原因"_s);
}

// Ids match case-sensitively: the lowercase value "黑" and its choice are ignored, leaving options
// "红" then "白". The chosen V1 and V3 give positions {0, 1} by option order. A caption without the
// required flag gets only the colon.
TEST(LineDialogRules, ConfigurationRowsMatchItemsByExactIds)
{
    const QString item = u"B0000000-0000-4000-8000-00000000000A"_s;
    const QString lower = u"b0000000-0000-4000-8000-00000000000a"_s;
    MemTable items, values, chosen;
    toTable(ScriptedTransport::table({u"ConfigID"_s, u"name"_s, u"Required:b"_s, u"SelModel:i"_s},
                                     {{item, u"颜色"_s, false, 1}}),
            items);
    toTable(ScriptedTransport::table({u"DocEntry"_s, u"value"_s, u"DatarowID"_s},
                                     {{item, u"红"_s, u"V1"_s}, {lower, u"黑"_s, u"V2"_s}, {item, u"白"_s, u"V3"_s}}),
            values);
    toTable(ScriptedTransport::table({u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder:i"_s},
                                     {{item, u"V3"_s, 1}, {lower, u"V2"_s, 0}, {item, u"V1"_s, 0}}),
            chosen);
    const QList<ConfigRowChoice> rows = configRows(items, values, chosen);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].row.caption, u"颜色："_s);
    ASSERT_EQ(rows[0].row.options.size(), 2);
    EXPECT_EQ(rows[0].row.options[1].caption, u"白"_s);
    EXPECT_EQ(rows[0].positions, (QList<int>{0, 1}));

    // An empty item table yields no rows at all.
    MemTable closed;
    EXPECT_TRUE(configRows(closed, values, chosen).isEmpty());
}
