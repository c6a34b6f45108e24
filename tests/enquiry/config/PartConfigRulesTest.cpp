// The configuration sheet's rules without a dialog: the parameter texts as sent, the quantity, caption and
// description rules, the part-number filter, the choice grid's values, and the rows collected from a grid.

#include "enquiry/config/PartConfigRules.h"
#include "forms/ConfigChoiceGrid.h"
#include "platform/core/MemTable.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace partconfig;
using forms::ChoiceRow;
using forms::ConfigChoiceGrid;

namespace {

// Part id sent as DocEntry in the parameter texts and shared by both temporary parts in the
// removal case.
const QString kPart = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;
// Rules line id sent as DocEntry when a manual part is registered, and written as DocEntry on
// every collected configuration row.
const QString kRulesLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;

// A multiple-choice row whose caption carries the leading '*' of a required item, with three
// options. When added after the brand row, it sits at index 1.
ChoiceRow colourRow()
{
    return {u"C0000000-0000-4000-8000-000000000001"_s, u"*颜色："_s, ChoiceRow::Multiple,
            {{u"C1000000-0000-4000-8000-000000000001"_s, u"红"_s},
             {u"C1000000-0000-4000-8000-000000000002"_s, u"黑"_s},
             {u"C1000000-0000-4000-8000-000000000003"_s, u"白"_s}}};
}

// A single-choice row whose caption has no '*', with two options. Option position 1 is the id used
// as the chosen brand below.
ChoiceRow brandRow()
{
    return {u"C0000000-0000-4000-8000-000000000002"_s, u"品牌："_s, ChoiceRow::Single,
            {{u"C2000000-0000-4000-8000-000000000001"_s, u"原厂"_s}, {u"C2000000-0000-4000-8000-000000000002"_s, u"博世"_s}}};
}

// Flattens each record into its six fields, joined by '|' in a fixed order, so a whole table
// compares as one string list. Empty fields leave nothing between the bars, for example "…|品牌||…".
QStringList rowTexts(MemTable& t)
{
    QStringList out;
    for (int r = 0; r < t.recordCount(); ++r) {
        QStringList cells;
        for (const QString& f : {u"DocEntry"_s, u"name"_s, u"Value"_s, u"ConfigID"_s, u"CfgValueID"_s, u"ShowOrder"_s})
            cells << t.value(r, f).toString();
        out << cells.join(u'|');
    }
    return out;
}

}  // namespace

// Each key=value line ends in CRLF, the last one included, and ResultDataset=1 always comes last.
// The search text and the name lose their leading and trailing spaces. DataAction 1, 2, 6 and 3
// tell the four requests apart.
TEST(PartConfigRules, ParameterTextsAreSentExactly)
{
    EXPECT_EQ(partConfigParams(kPart).text(), u"DataAction=1\r\nDocEntry="_s + kPart + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(linkConfigParams(kPart).text(), u"DataAction=2\r\nDocEntry="_s + kPart + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(standardNameParams(u"  前刹车片 "_s).text(), u"DataAction=6\r\nSearchText=前刹车片\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(registerManualPartParams(kRulesLine, u" 门饰板 "_s).text(),
              u"DataAction=3\r\nDocEntry="_s + kRulesLine + u"\r\nName=门饰板\r\nResultDataset=1\r\n"_s);
}

// std::nullopt means the text is accepted. The number check comes before the range check: "-2"
// parses as a whole number and gets the below-one message. "12a", "1.5" and an empty text fail
// parsing and get the bad-number message instead.
TEST(PartConfigRules, QuantityMustBeAWholeNumberOfAtLeastOne)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {"one", u"1"_s, std::nullopt},          {"four_digits", u"9999"_s, std::nullopt},
        {"zero", u"0"_s, u"数量不能小于1"_s},      {"negative", u"-2"_s, u"数量不能小于1"_s},
        {"empty", QString(), u"请输入正确的数字！"_s},       {"letters", u"abc"_s, u"请输入正确的数字！"_s},
        {"digits_then_letter", u"12a"_s, u"请输入正确的数字！"_s}, {"decimal", u"1.5"_s, u"请输入正确的数字！"_s},
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with the case name, since all cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quantityError(c.text), c.error);
    }
    // The two messages are also exposed as constants, so dialogs and these expectations use the
    // same text.
    EXPECT_EQ(kBadNumber, u"请输入正确的数字！"_s);
    EXPECT_EQ(kNumberBelowOne, u"数量不能小于1"_s);
}

// A required item gets a leading '*'; every caption ends in a full-width colon. itemName strips
// both back off, and requiredMessage builds on the bare name.
TEST(PartConfigRules, CaptionsNamesAndTheRequiredMessage)
{
    EXPECT_EQ(itemCaption(u"颜色"_s, true), u"*颜色："_s);
    EXPECT_EQ(itemCaption(u"品牌"_s, false), u"品牌："_s);
    EXPECT_EQ(itemName(u"*颜色："_s, true), u"颜色"_s);
    EXPECT_EQ(itemName(u"品牌："_s, false), u"品牌"_s);
    EXPECT_EQ(requiredMessage(u"*颜色："_s, true), u"颜色为必选项目"_s);
}

// asciiOnly drops every non-ASCII character and keeps the rest in order: "é-€x" keeps only '-' and
// 'x'. refusedPartNoCharacter is probed at the neighbouring code points 0x20AB and 0x20AC, which
// fall on opposite sides of its rule.
TEST(PartConfigRules, PartNumberKeepsAsciiOnlyAndDescriptionsUseTheSystemsLineBreak)
{
    EXPECT_EQ(asciiOnly(u"ab中文12"_s), u"ab12"_s);
    EXPECT_EQ(asciiOnly(u"é-€x"_s), u"-x"_s);
    EXPECT_TRUE(refusedPartNoCharacter(QChar(0x20AC)));
    EXPECT_TRUE(refusedPartNoCharacter(u'中'));
    EXPECT_FALSE(refusedPartNoCharacter(QChar(0x20AB)));

    // A memo of only whitespace gives an empty remark. LF becomes CRLF with no break appended
    // after the last line, and memoFromRemark turns CRLF back into LF.
    EXPECT_EQ(remarkFromMemo(u"   \n  "_s), QString());
    EXPECT_EQ(remarkFromMemo(u"左前轮\n有异响"_s), u"左前轮\r\n有异响"_s);
    EXPECT_EQ(remarkFromMemo(u"一行"_s), u"一行"_s) << "no line break after the last line";
    EXPECT_EQ(memoFromRemark(u"左前轮\r\n有异响"_s), u"左前轮\n有异响"_s);
}

// A stored id that matches no option leaves every button unchecked, yet hasChoice stays true and
// singleValue returns the id unchanged. Only an empty value clears the choice.
TEST(ConfigChoiceGrid, SingleChoiceKeepsAStoredIdThatNoOptionCarries)
{
    ConfigChoiceGrid grid;
    // addRow returns the row index that every later call on this grid takes.
    const int brand = grid.addRow(brandRow());
    EXPECT_FALSE(grid.hasChoice(brand));

    grid.setSingleValue(brand, u"C2000000-0000-4000-8000-000000000002"_s);
    // buttons(row) lists the buttons in option order, so index 1 belongs to the second option's
    // id.
    EXPECT_TRUE(grid.buttons(brand)[1]->isChecked());

    const QString removed = u"C2000000-0000-4000-8000-0000000000FF"_s;
    grid.setSingleValue(brand, removed);
    EXPECT_FALSE(grid.buttons(brand)[0]->isChecked());
    EXPECT_FALSE(grid.buttons(brand)[1]->isChecked());
    EXPECT_TRUE(grid.hasChoice(brand)) << "a stored choice still counts as chosen";
    EXPECT_EQ(grid.singleValue(brand), removed);

    grid.setSingleValue(brand, QString());
    EXPECT_FALSE(grid.hasChoice(brand));
}

// Three clicks, one on the brand row and two on the colour row, emit choiceChanged three times,
// and currentRow follows the last row clicked. Once read-only, a click changes neither the value
// nor the signal count.
TEST(ConfigChoiceGrid, ClicksChooseAndReadOnlyGridsIgnoreThem)
{
    ConfigChoiceGrid grid;
    grid.addRow(colourRow());
    const int brand = grid.addRow(brandRow());
    // Shown so that the simulated mouse clicks reach the buttons.
    grid.show();
    QSignalSpy changed(&grid, &ConfigChoiceGrid::choiceChanged);

    QTest::mouseClick(grid.buttons(brand)[0], Qt::LeftButton);
    EXPECT_EQ(grid.singleValue(brand), u"C2000000-0000-4000-8000-000000000001"_s);
    QTest::mouseClick(grid.buttons(0)[2], Qt::LeftButton);
    QTest::mouseClick(grid.buttons(0)[0], Qt::LeftButton);
    // Positions come back ascending whatever the click order: clicking 2 and then 0 reads {0, 2}.
    EXPECT_EQ(grid.tickedPositions(0), (QList<int>{0, 2}));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(grid.currentRow(), 0);

    grid.setReadOnly(true);
    QTest::mouseClick(grid.buttons(brand)[1], Qt::LeftButton);
    EXPECT_EQ(grid.singleValue(brand), u"C2000000-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(changed.count(), 3);
}

// The list holds one "1" or "0" flag per row index. With nothing chosen, flags {"0","1"} give 1
// and {"1","1"} give 0. After ticking colour position 2, or when no row is flagged, the result is
// -1.
TEST(ConfigChoiceGrid, FirstUnsetRequiredRowFollowsTheRequiredList)
{
    ConfigChoiceGrid grid;
    grid.addRow(brandRow());
    grid.addRow(colourRow());
    EXPECT_EQ(firstUnsetRequiredRow(grid, {u"0"_s, u"1"_s}), 1);
    EXPECT_EQ(firstUnsetRequiredRow(grid, {u"1"_s, u"1"_s}), 0);
    grid.setTickedPositions(1, {2});
    EXPECT_EQ(firstUnsetRequiredRow(grid, {u"0"_s, u"1"_s}), -1);
    EXPECT_EQ(firstUnsetRequiredRow(grid, {u"0"_s, u"0"_s}), -1);
}

// Each chosen option becomes one record holding the rules line, the caption without '*' and colon,
// the option caption, the item id, the option id and a ShowOrder. The single brand choice records
// ShowOrder 0 although its option sits at position 1. Ticked colours record their positions 0 and
// 2. A stored id without an option keeps the id with an empty Value.
TEST(PartConfigRules, CollectConfigRowsGivesOneRowPerChoice)
{
    struct Case {
        const char* name;
        QString single;        // the brand row's value
        QList<int> ticked;     // the colour row's positions
        QStringList rows;
    };
    // Item ids are taken from the same row builders, so the expected rows follow any change to
    // them.
    const QString brandItem = brandRow().itemId, colourItem = colourRow().itemId;
    const QString bosch = u"C2000000-0000-4000-8000-000000000002"_s;
    const Case cases[] = {
        {"nothing_chosen", {}, {}, {}},
        {"single_choice", bosch, {}, {kRulesLine + u"|品牌|博世|"_s + brandItem + u"|"_s + bosch + u"|0"_s}},
        {"multiple_choice_0_and_2",
         {},
         {0, 2},
         {kRulesLine + u"|颜色|红|"_s + colourItem + u"|C1000000-0000-4000-8000-000000000001|0"_s,
          kRulesLine + u"|颜色|白|"_s + colourItem + u"|C1000000-0000-4000-8000-000000000003|2"_s}},
        {"stored_id_without_option",
         u"C2000000-0000-4000-8000-0000000000FF"_s,
         {},
         {kRulesLine + u"|品牌||"_s + brandItem + u"|C2000000-0000-4000-8000-0000000000FF|0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigChoiceGrid grid;
        grid.addRow(brandRow());
        grid.addRow(colourRow());
        grid.setSingleValue(0, c.single);
        grid.setTickedPositions(1, c.ticked);
        MemTable table;
        // Gives the table the six fields that rowTexts reads.
        createTempConfigTable(table);
        // Colour is flagged required, yet in nothing_chosen it stays unset and the table still
        // ends up empty: collecting does not enforce the flags.
        CollectConfigRows(grid, {u"0"_s, u"1"_s}, kRulesLine, table);
        EXPECT_EQ(rowTexts(table), c.rows);
    }
}

// Removal deletes the part record whose first field is the given id, and every configuration
// record with that DocEntry. The remaining records keep their order.
TEST(PartConfigRules, RemovingAPartTakesItsConfigurationRowsAndNothingElse)
{
    MemTable parts, configs;
    createTempPartTable(parts);
    createTempConfigTable(configs);
    const QString a = u"AAAAAAAA-0000-4000-8000-000000000001"_s, b = u"BBBBBBBB-0000-4000-8000-000000000002"_s;
    // Both parts share kPart, so removal has to go by the temporary id, not by the part.
    AppendTempPart(parts, {a, kPart, u"前刹车盘"_s, u"1"_s, {}, {}, {}});
    AppendTempPart(parts, {b, kPart, u"前刹车盘"_s, u"1"_s, {}, {}, {}});
    // Interleaved a, b, a, b so that the matching records are not adjacent; the two b records must
    // survive as records 0 and 1.
    for (const QString& id : {a, b, a, b})
        configs.appendRecord({id, u"安装位置"_s, u"左"_s, {}, {}, u"0"_s});
    removeTempPart(parts, configs, a);
    ASSERT_EQ(parts.recordCount(), 1);
    EXPECT_EQ(parts.value(0, u"DocEntry").toString(), b);
    EXPECT_EQ(configs.recordCount(), 2);
    EXPECT_EQ(configs.value(0, u"DocEntry").toString(), b);
    EXPECT_EQ(configs.value(1, u"DocEntry").toString(), b);
}
