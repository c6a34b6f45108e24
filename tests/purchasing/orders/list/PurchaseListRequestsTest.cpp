// The purchase-order list's request lines without the form: the filter lines a search makes (which conditions go,
// in which order, as typed), the list kinds' status choices and the key lines of the details request.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "purchasing/orders/PurchaseListRequests.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchaselist;

namespace {

// One parameterized case: the name becomes the test's suffix through the naming lambda at the end
// of the suite, so each name must be unique and a valid identifier; `lines` holds the exact filter
// lines expected, in order.
struct FilterCase {
    const char* name;
    SearchInput input;
    QStringList lines;
};

// Returns a copy with `moreShown` set, so the further conditions (document number, dates,
// logistics, settlement) are taken into account; without it they are dropped, as the
// HiddenFurtherConditions case shows.
SearchInput more(SearchInput in)
{
    in.moreShown = true;
    return in;
}

class FilterLines : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterLines, FollowTheHead)
{
    // Whole lists are compared, so both which lines appear and their order are checked.
    EXPECT_EQ(searchLines(GetParam().input), GetParam().lines);
}

// Dates go out as yyyy-MM-dd text, as the EveryConditionInItsOrder case shows.
const QDate kFrom(2026, 11, 3), kTo(2026, 12, 9);

// The cases show these rules. A part name of only spaces or tabs gives no line. Other text is sent
// with its surrounding spaces kept. A document number of only spaces gives no line. The first
// choice "不限" in logistics or settlement gives no line. A nullopt date gives no line for that end
// of the range, while the other end is still sent.
INSTANTIATE_TEST_SUITE_P(
    PurchaseList, FilterLines,
    ::testing::Values(
        FilterCase{"Nothing", {}, {}},
        FilterCase{"BlankPartNameIsNoCondition", {{u"   "_s, u"\t"_s, {}, false, {}, {}, {}}, {}, {}}, {}},
        FilterCase{"TextsGoAsTyped", {{u" 刹车片 "_s, u"沪A 3K"_s, {}, false, {}, {}, {}}, {}, {}}, {u"PartName= 刹车片 "_s, u"PlateNum=沪A 3K"_s}},
        FilterCase{"VehicleGoesWithoutTheFurtherConditions",
                   {{{}, {}, u"C0000000-0000-4000-8000-000000000001"_s, false, {}, {}, {}}, {}, {}},
                   {u"KQOwnID=C0000000-0000-4000-8000-000000000001"_s}},
        FilterCase{"HiddenFurtherConditionsAreNotSent",
                   {{u"滤清器"_s, {}, {}, false, u"CG2612"_s, kFrom, kTo}, u"快递"_s, u"转账"_s},
                   {u"PartName=滤清器"_s}},
        FilterCase{"EveryConditionInItsOrder",
                   {{u"滤清器"_s, u"粤B"_s, u"C1"_s, true, u"CG2612"_s, kFrom, kTo}, u"快递"_s, u"转账"_s},
                   {u"PartName=滤清器"_s, u"PlateNum=粤B"_s, u"KQOwnID=C1"_s, u"DocNum=CG2612"_s,
                    u"CredateF=2026-11-03"_s, u"CredateE=2026-12-09"_s, u"Logistics=快递"_s, u"Settlment=转账"_s}},
        FilterCase{"AnyChoiceAndUntickedDatesAreNotSent",
                   more({{{}, {}, {}, false, u"  "_s, std::nullopt, kTo}, u"不限"_s, u"不限"_s}),
                   {u"CredateE=2026-12-09"_s}},
        FilterCase{"OnlyTheSettlement", more({{{}, {}, {}, false, {}, {}, {}}, u"不限"_s, u"代收"_s}),
                   {u"Settlment=代收"_s}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(PurchaseListLines, AFilterValueNeverAddsALineOfItsOwn)
{
    // A newline in a value would read as a new key line once the lines are joined. Feeding them
    // through `ParamText` checks that only one key results and that the newline comes back as
    // `\x0b`, so "DocKind=1" stays part of PartName.
    SearchInput in;
    in.partName = u"刹车片\nDocKind=1"_s;
    ParamText p;
    for (const QString& line : searchLines(in))
        p.addLine(line);
    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.value(u"PartName"), u"刹车片\x0b"_s + u"DocKind=1"_s);
    EXPECT_FALSE(p.text().contains(u"\nDocKind"_s));
}

TEST(PurchaseListLines, StatusChoicesOfBothKinds)
{
    using namespace kq::codes;
    const QList<StatusChoice> own = statusChoices(false);
    const QList<StatusChoice> expected{{u"全部状态"_s, {}},
                                       {u"确认中"_s, pstPending},
                                       {u"已取消采购"_s, pstCancelled},
                                       {u"已确认"_s, pstConfirmed},
                                       {u"完成备货"_s, pstStockReady},
                                       {u"已发货"_s, pstShipped},
                                       {u"已收货"_s, pstReceived}};
    EXPECT_EQ(own, expected);
    // Each index of the own list maps to that entry's status, so index 0 ("全部状态") gives an empty
    // status; -1, with nothing chosen, gives empty too.
    for (int i = 0; i < own.size(); ++i)
        EXPECT_EQ(statusOfChoice(false, i), own.at(i).status);
    EXPECT_EQ(statusOfChoice(false, -1), QString());

    EXPECT_EQ(statusChoices(true), (QList<StatusChoice>{{u"整单作废"_s, u"0"_s}, {u"部分作废"_s, u"1"_s}}));
    // The voided list sends "0" or "1", never a status id, whatever is chosen.
    EXPECT_EQ(statusOfChoice(true, 0), u"0"_s);
    EXPECT_EQ(statusOfChoice(true, 1), u"1"_s);
    // Out-of-range indices still yield one of the two values: 5 gives "1", -1 gives "0".
    EXPECT_EQ(statusOfChoice(true, 5), u"1"_s);
    EXPECT_EQ(statusOfChoice(true, -1), u"0"_s);
}

TEST(PurchaseListLines, ChoicesOfTheFurtherConditions)
{
    // The first entry "不限" in each list is the choice that searchLines leaves out of the filter.
    EXPECT_EQ(settlementChoices(), (QStringList{u"不限"_s, u"代收"_s, u"转账"_s}));
    EXPECT_EQ(logisticsChoices(),
              (QStringList{u"不限"_s, u"汽运"_s, u"快递"_s, u"大巴"_s, u"铁路"_s, u"空运"_s, u"其它"_s}));
}

TEST(PurchaseListLines, ListAndDetailKeyLines)
{
    // Both keys are always written, PchStats even when empty, each line ended by CRLF; the list
    // kind sets DocKind to 0 or 1.
    EXPECT_EQ(listLines(kOwnList, {}).text(), u"DocKind=0\r\nPchStats=\r\n"_s);
    EXPECT_EQ(listLines(kVoidedList, u"1"_s).text(), u"DocKind=1\r\nPchStats=1\r\n"_s);

    // detailKeys numbers the DocEntry rows from 1 in table order, not sorted order: the ...003 id
    // is first and so becomes PurchaseID1. It ends with the row count.
    MemTable ids;
    ids.loadFrom({{u"DocEntry"_s, FieldType::String, 36}},
                 {{u"A0000000-0000-4000-8000-000000000003"_s}, {u"A0000000-0000-4000-8000-000000000001"_s}});
    EXPECT_EQ(detailKeys(ids).text(), u"PurchaseID1=A0000000-0000-4000-8000-000000000003\r\n"
                                      u"PurchaseID2=A0000000-0000-4000-8000-000000000001\r\nDocEntryCount=2\r\n"_s);
    MemTable none;
    none.loadFrom({{u"DocEntry"_s, FieldType::String, 36}}, {});
    // An empty table still sends the count line, with value 0.
    EXPECT_EQ(detailKeys(none).text(), u"DocEntryCount=0\r\n"_s);
}

}  // namespace
