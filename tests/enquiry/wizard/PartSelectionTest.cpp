// Page 2's rules without a widget: the catalogue search's words and request, the keyword report, the geometry of
// the result area, and what adding, editing and removing lines does to the display tables.

#include "enquiry/config/PartConfigRules.h"
#include "enquiry/wizard/PartSelection.h"
#include "remote/uTools.h"
#include "tests/enquiry/wizard/WizardTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace guideparts;
using wizardtest::kRecDeleted;
using wizardtest::kRecLive;

namespace {

// Tests guideparts functions without widgets: splitting search text into words and building the
// request, the keyword report request, the result area's column and height arithmetic, prompt
// texts, and the line operations over wizardtest::Tables. The line tests seed saved lines in
// Tables, pass t.parts() to the functions, and fill a Dialog's temporary part and configuration
// tables for applyPartConfig. applyPartConfig copies these into the display tables, numbers new
// lines after t.maxSerialNo and calls back once per added line. An empty id means adding, and a
// line id means editing that line.
struct WordsCase {
    const char* name;
    QString text;
    QStringList words;
};

class SearchWords : public ::testing::TestWithParam<WordsCase> {};

// KeyName carries the text as typed, KEY1 to KEYn carry the words and count gives their number n,
// with no KEYn+1 present. For example, "前 刹车片 " gives KEY1, KEY2 and count 2, while blanks only
// give count 0 and no KEY1.
TEST_P(SearchWords, SplitAtBlanksWithTheRestTrimmed)
{
    const WordsCase& c = GetParam();
    EXPECT_EQ(searchWords(c.text), c.words);
    const ParamText p = searchParams(c.text);
    EXPECT_EQ(p.value(u"KeyName"), c.text);
    EXPECT_EQ(p.value(u"count"), QString::number(c.words.size()));
    for (int i = 0; i < c.words.size(); ++i)
        EXPECT_EQ(p.value(QString(u"KEY"_s + QString::number(i + 1))), c.words[i]);
    EXPECT_FALSE(p.contains(QString(u"KEY"_s + QString::number(c.words.size() + 1))));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchWords,
    ::testing::Values(WordsCase{"TwoWords", u"前 刹车片"_s, {u"前"_s, u"刹车片"_s}},
                      WordsCase{"TrailingBlank", u"前 刹车片 "_s, {u"前"_s, u"刹车片"_s}},
                      WordsCase{"TwoBlanks", u"前  刹车片"_s, {u"前"_s, u"刹车片"_s}},
                      WordsCase{"OneWord", u"刹车片"_s, {u"刹车片"_s}},
                      WordsCase{"ThreeWords", u"左 前 门"_s, {u"左"_s, u"前"_s, u"门"_s}},
                      // A leading blank would make an empty first word, which asks for nothing: left out.
                      WordsCase{"LeadingBlank", u" 前 刹车片"_s, {u"前"_s, u"刹车片"_s}},
                      WordsCase{"OnlyBlanks", u"   "_s, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys appear in a fixed order, each pair ended by CRLF, with the words placed between KeyName and
// count.
TEST(PartSearch, RequestTextsAsSent)
{
    EXPECT_EQ(searchParams(u"前 刹车片"_s).text(),
              u"Type=3\r\nKind=1\r\nKeyName=前 刹车片\r\nKEY1=前\r\nKEY2=刹车片\r\ncount=2\r\nDataAction=2\r\n"
              "ResultDataset=1\r\n"_s);
    EXPECT_EQ(keywordReportParams(u"P-1"_s, u"刹车"_s).text(),
              u"DataAction=5\r\nDocEntry=P-1\r\nKeyName=刹车\r\nResultDataset=0\r\n"_s);
    // A line break typed into the search can never add a key of its own.
    EXPECT_FALSE(searchParams(u"刹车\r\nDataAction=9"_s).text().contains(u"\r\nDataAction=9"_s));
}

// Columns follow the width but never fall below one, so a width of 0 still gives 1. Height counts
// rows: 3 and 3, or 1 and 1, give one row at 69, while 4 and 3 need two rows at 126, so each extra
// row adds 57.
TEST(PartSearch, ResultAreaGeometry)
{
    EXPECT_EQ(resultColumns(765), 3);
    EXPECT_EQ(resultColumns(209), 1);
    EXPECT_EQ(resultColumns(0), 1);
    EXPECT_EQ(resultColumns(420), 2);
    EXPECT_EQ(resultAreaHeight(4, 3), 126);
    EXPECT_EQ(resultAreaHeight(3, 3), 69);
    EXPECT_EQ(resultAreaHeight(1, 1), 69);
}

// newQuality uses an ASCII colon and changedQuality a full-width one; each is matched exactly.
TEST(PartSearch, Texts)
{
    EXPECT_EQ(guideparts::text::confirmDelete(u"前刹车片"_s), u"是否确定删除 前刹车片 的信息？"_s);
    EXPECT_EQ(guideparts::text::configCaption(u"前刹车片"_s), u"前刹车片 配置表"_s);
    EXPECT_EQ(guideparts::text::newQuality(u"新件"_s), u"品质:新件"_s);
    EXPECT_EQ(guideparts::text::changedQuality(u"拆车件"_s), u"品质：拆车件"_s);
}

// ---- lines ---------------------------------------------------------------------------------------------------------

struct Dialog {
    MemTable parts;
    MemTable config;
    Dialog()
    {
        partconfig::createTempPartTable(parts);
        partconfig::createTempConfigTable(config);
    }
    // Each part row carries Num 2, which the added lines are checked to copy; quality defaults to
    // pqNew.
    void part(const QString& id, const QString& partId, const QString& name, const QString& quality = pqNew)
    {
        partconfig::AppendTempPart(parts, {id, partId, name, u"2"_s, u"PN"_s, u"备注"_s, quality});
    }
    void option(const QString& id, const QString& name, const QString& value, int order)
    {
        // The two ids are built from name and value, so every dialog row has non-empty ids, which
        // the editing test later sees cleared.
        config.appendRecord(RowValues{id, name, value, QString(u"C-"_s + name), QString(u"V-"_s + value), order});
    }
};

TEST(PartLines, NewLinesTakeTheNextNumbersAndDeletionsNeverRenumber)
{
    wizardtest::Tables t;
    t.addSavedLine(u"L-1"_s, 1, u"P-1"_s, u"前刹车片"_s, pqNew);
    t.addSavedLine(u"L-3"_s, 3, u"P-3"_s, u"机油滤清器"_s, pqNew);
    auto tables = t.parts();

    Dialog d;
    d.part(u"L-A"_s, u"P-9"_s, u"后视镜"_s);
    d.part(u"L-B"_s, u"P-8"_s, u"后视镜镜片"_s, pqUsed);  // a linked part configured with it
    d.option(u"L-A"_s, u"颜色"_s, u"黑"_s, 0);
    d.option(u"L-B"_s, u"位置"_s, u"左"_s, 0);
    QList<LineView> added;
    // Stored lines are 1 and 3, so the two added lines take 4 and 5 after the highest number
    // rather than the free 2, and maxSerialNo moves to 5.
    applyPartConfig(tables, d.parts, d.config, QString(), [&](const LineView& l) { added << l; });
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0].SerialNo, 4);
    EXPECT_EQ(added[1].SerialNo, 5);
    EXPECT_EQ(added[1].CstQlt, pqUsed);
    EXPECT_EQ(t.maxSerialNo, 5);
    EXPECT_EQ(t.rowsOf(t.config, u"DocEntry", u"L-A"_s), 1);
    EXPECT_EQ(t.rowsOf(t.config, u"DocEntry", u"L-B"_s), 1);
    const int a = lineRow(t.lines, u"L-A"_s);
    EXPECT_EQ(lineOf(t.lines, a).Num, u"2"_s);
    EXPECT_EQ(lineOf(t.lines, a).PartType, 0);
    EXPECT_EQ(lineOf(t.lines, a).Status, kRecLive);

    // Removing a saved line keeps it as deleted; removing a new one drops it with its configuration.
    EXPECT_TRUE(removeLine(tables, u"L-3"_s));
    EXPECT_EQ(lineOf(t.lines, lineRow(t.lines, u"L-3"_s)).Status, kRecDeleted);
    // removeLine returns true when it marks a saved line deleted and false when it drops a new
    // one; liveLineCount then counts L-1 and L-B.
    EXPECT_FALSE(removeLine(tables, u"L-A"_s));
    EXPECT_EQ(lineRow(t.lines, u"L-A"_s), -1);
    EXPECT_EQ(t.rowsOf(t.config, u"DocEntry", u"L-A"_s), 0);
    EXPECT_EQ(liveLineCount(t.lines), 2);

    // The next line gets 6, the others keep theirs.
    LineView manual;
    manual.DocEntry = u"L-M"_s;
    manual.Name = u"手工件"_s;
    manual.PartType = 1;
    // appendLine returns 6 although 4 was dropped, so numbers are never reused.
    EXPECT_EQ(appendLine(tables, manual), 6);
    EXPECT_EQ(lineOf(t.lines, lineRow(t.lines, u"L-1"_s)).SerialNo, 1);
    EXPECT_EQ(lineOf(t.lines, lineRow(t.lines, u"L-B"_s)).SerialNo, 5);
    EXPECT_EQ(lineOf(t.lines, lineRow(t.lines, u"L-M"_s)).PartType, 1);
}

TEST(PartLines, EditingWritesOverTheStoredRowsInOrder)
{
    wizardtest::Tables t;
    t.addSavedLine(u"L-1"_s, 1, u"P-1"_s, u"前刹车片"_s, pqNew);
    t.addConfig(u"L-1"_s, u"品牌"_s, u"原厂"_s, 0);
    t.addConfig(u"L-1"_s, u"颜色"_s, u"红"_s, 1);
    auto tables = t.parts();

    // More rows than stored: the stored ones are written over, the rest appended.
    Dialog more;
    more.part(u"L-1"_s, u"P-1"_s, u"前刹车片"_s, pqUsed);
    more.option(u"L-1"_s, u"品牌"_s, u"博世"_s, 0);
    more.option(u"L-1"_s, u"颜色"_s, u"黑"_s, 1);
    more.option(u"L-1"_s, u"颜色"_s, u"白"_s, 2);
    int added = 0;
    // Editing L-1 calls back for no line and keeps maxSerialNo at 1, while quality and Num come
    // from the dialog.
    applyPartConfig(tables, more.parts, more.config, u"L-1"_s, [&](const LineView&) { ++added; });
    EXPECT_EQ(added, 0);
    EXPECT_EQ(t.maxSerialNo, 1);
    EXPECT_EQ(lineOf(t.lines, 0).CstQlt, pqUsed);
    EXPECT_EQ(lineOf(t.lines, 0).Num, u"2"_s);
    EXPECT_EQ(t.rowsOf(t.config, u"DocEntry", u"L-1"_s), 3);
    EXPECT_EQ(t.config.value(0, u"DatarowID").toString(), u"R-L-10"_s);  // the stored row keeps its id
    EXPECT_EQ(t.config.value(0, u"value").toString(), u"博世"_s);
    EXPECT_EQ(configText(t.config, u"L-1"_s), u"品牌：博世  颜色：黑  颜色：白"_s);

    // Fewer rows: the leftovers keep their text but lose their ids.
    Dialog fewer;
    fewer.part(u"L-1"_s, u"P-1"_s, u"前刹车片"_s);
    fewer.option(u"L-1"_s, u"品牌"_s, u"原厂"_s, 0);
    // An empty callback is passed since an edit adds no line. Row 0 takes the one option, and rows
    // 1 and 2 keep their earlier text, so the count remains 3.
    applyPartConfig(tables, fewer.parts, fewer.config, u"L-1"_s, {});
    EXPECT_EQ(t.rowsOf(t.config, u"DocEntry", u"L-1"_s), 3);
    EXPECT_EQ(t.config.value(1, u"value").toString(), u"黑"_s);
    EXPECT_EQ(t.config.value(1, u"ConfigID").toString(), QString());
    EXPECT_EQ(t.config.value(1, u"CfgValueID").toString(), QString());
    EXPECT_EQ(t.config.value(2, u"ConfigID").toString(), QString());
}

TEST(PartLines, ConfigurationTextSkipsBlankValuesAndIgnoresTheFilter)
{
    wizardtest::Tables t;
    t.addConfig(u"L-1"_s, u"品牌"_s, u" 原厂 "_s, 0);
    t.addConfig(u"L-1"_s, u"颜色"_s, u"  "_s, 1);
    t.addConfig(u"L-2"_s, u"位置"_s, u"左"_s, 0);
    t.addConfig(u"L-1"_s, u"位置"_s, u"右"_s, 2);
    t.config.setFilterText(u"DocEntry = 'L-2'"_s);
    t.config.setFiltered(true);
    // The blank-only value is skipped and the others are trimmed. Rows of L-1 are read past the
    // L-2 filter, and both the filter and its one visible row are left as they were.
    EXPECT_EQ(configText(t.config, u"L-1"_s), u"品牌：原厂  位置：右"_s);
    EXPECT_EQ(configText(t.config, u"L-9"_s), QString());
    EXPECT_TRUE(t.config.filtered());
    EXPECT_EQ(t.config.recordCount(), 1);
}

TEST(PartLines, RemovingDropsTheLinesValueRowAndLiveLinesAreCountedPerCataloguePart)
{
    wizardtest::Tables t;
    t.addSavedLine(u"L-1"_s, 1, u"P-1"_s, u"前刹车片"_s, pqNew);
    auto tables = t.parts();
    LineView second;
    second.DocEntry = u"L-2"_s;
    second.KQPartID = u"P-1"_s;
    appendLine(tables, second);
    t.userData.append();
    t.userData.setValue(u"RecordGUID", u"L-2"_s);
    t.userData.post();
    // L-2 is a second line for catalogue part P-1, with a userData row keyed by its id. Dropping
    // the new line L-2 removes that row, P-1 stays live through L-1, and only marking L-1 deleted
    // ends it.
    EXPECT_TRUE(hasLiveLine(t.lines, u"P-1"_s));
    removeLine(tables, u"L-2"_s);
    EXPECT_EQ(t.userData.recordCount(), 0);
    EXPECT_TRUE(hasLiveLine(t.lines, u"P-1"_s));
    removeLine(tables, u"L-1"_s);
    EXPECT_FALSE(hasLiveLine(t.lines, u"P-1"_s));
}

}  // namespace
