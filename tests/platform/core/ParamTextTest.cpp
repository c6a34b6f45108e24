// The GetData parameter text: CR LF after every line, ResultDataset, and values that cannot break lines.

#include "platform/core/ParamText.h"

#include "platform/core/Money.h"

#include <gtest/gtest.h>

TEST(ParamText, EveryLineEndsWithCrLfTheLastToo)
{
    ParamText p;
    // add returns the ParamText itself, so calls chain, and integers are written in decimal.
    p.add(QStringLiteral("DataAction"), 3).add(QStringLiteral("ResultDataset"), 1);
    p.add(QStringLiteral("PartName"), QStringLiteral("刹车片"));
    EXPECT_EQ(p.text(), QStringLiteral("DataAction=3\r\nResultDataset=1\r\nPartName=刹车片\r\n"));
    // An empty ParamText gives empty text, with no lone CR LF.
    EXPECT_EQ(ParamText().text(), QString());
}

TEST(ParamText, AMemoWithLfCrAndCrLfStaysOnOneLine)
{
    ParamText p;
    // CR LF, a lone CR and a lone LF each become one character 11, so the value stays on its key's
    // line.
    p.add(QStringLiteral("Remark"), QStringLiteral("第一行\r\n第二行\r第三行\n第四行"));
    p.add(QStringLiteral("Num"), 2);
    const QString vt(QChar(11));
    EXPECT_EQ(p.text(), QStringLiteral("Remark=第一行") + vt + QStringLiteral("第二行") + vt + QStringLiteral("第三行") + vt +
                            QStringLiteral("第四行\r\nNum=2\r\n"));
    // Parsing therefore still finds exactly two lines.
    EXPECT_EQ(ParamText::parse(p.text()).size(), 2);
}

TEST(ParamText, AValueCannotAddAKey)
{
    struct Case {
        const char* name;
        QString value;
    };
    // Each value tries to smuggle in a second DataAction line, or an empty one, through a
    // different kind of line break.
    const Case cases[] = {
        {"lone LF of a text edit", QStringLiteral("x\nDataAction=99")},
        {"CR LF", QStringLiteral("x\r\nDataAction=99")},
        {"lone CR", QStringLiteral("x\rDataAction=99")},
        {"trailing line break", QStringLiteral("x\r\n")},
    };
    for (const Case& c : cases) {
        ParamText p;
        p.add(QStringLiteral("DataAction"), 3).add(QStringLiteral("Remark"), c.value);
        const auto lines = ParamText::parse(p.text());
        ASSERT_EQ(lines.size(), 2) << c.name;
        EXPECT_EQ(lines[0], (ParamText::Line{QStringLiteral("DataAction"), QStringLiteral("3")})) << c.name;
        EXPECT_EQ(lines[1].first, QStringLiteral("Remark")) << c.name;
        EXPECT_EQ(ParamText::fromText(p.text()).value(u"DataAction"), QStringLiteral("3")) << c.name;
    }
}

TEST(ParamText, FlattenLineBreaksMapsPairsAndLoneBreaks)
{
    const QString vt(QChar(11));
    EXPECT_EQ(ParamText::flattenLineBreaks(QStringLiteral("a\r\nb\rc\nd")),
              QStringLiteral("a") + vt + QStringLiteral("b") + vt + QStringLiteral("c") + vt + QStringLiteral("d"));
    // Only CR followed by LF counts as a pair; LF then CR is two separate breaks.
    EXPECT_EQ(ParamText::flattenLineBreaks(QStringLiteral("\n\r")), vt + vt);  // LF then CR is two breaks
    EXPECT_EQ(ParamText::flattenLineBreaks(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(ParamText, UpdateTableSetsResultDatasetZeroAddingTheLineWhenMissing)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 10).add(QStringLiteral("DocEntry"), QStringLiteral("X"));
    // Without a ResultDataset line, one is appended with the value 0.
    p.prepareForUpdateTable();
    EXPECT_TRUE(p.text().endsWith(QStringLiteral("\r\nResultDataset=0\r\n")));

    ParamText q;
    q.add(QStringLiteral("resultdataset"), 1).add(QStringLiteral("A"), 1);
    q.prepareForUpdateTable();
    // An existing key is found without regard to case, and its value is replaced in place, keeping
    // the key's spelling and position.
    EXPECT_EQ(q.text(), QStringLiteral("resultdataset=0\r\nA=1\r\n"));
    q.setResultDataset(true);
    EXPECT_EQ(q.value(u"ResultDataset"), QStringLiteral("1"));
}

TEST(ParamText, KeptSearchLinesAndValuesWithEquals)
{
    ParamText kept;
    // addLine takes a ready "key=value" line and splits it at the first '=', so the value is
    // "a=b"; the LF in the next line is flattened like any value.
    kept.addLine(QStringLiteral("PartName=a=b"));
    kept.addLine(QStringLiteral("Plate=京A\n12345"));
    ParamText p;
    // The count line comes first, followed by the kept lines in order.
    p.add(QStringLiteral("SearchPPCount"), kept.count()).append(kept);
    const auto lines = ParamText::parse(p.text());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], (ParamText::Line{QStringLiteral("PartName"), QStringLiteral("a=b")}));
    EXPECT_EQ(lines[2].second, QStringLiteral("京A") + QChar(11) + QStringLiteral("12345"));
    p.add(QStringLiteral("Amount"), Money::fromUnits(123455000));
    // Lookup and removal ignore case, and a Money value is written in its plain form.
    EXPECT_EQ(p.value(u"amount"), QStringLiteral("12345.5"));
    p.remove(u"partname");
    EXPECT_FALSE(p.contains(u"PartName"));
}

TEST(ParamText, ParserSplitsOnCrLfOnly)
{
    // Only CR LF splits lines, so "x\ny" stays one value. The empty line, the line with no '=' and
    // the one with a blank key are dropped, " Padded " is trimmed to Padded, and "C=" gives an
    // empty value: four lines in all.
    const auto lines = ParamText::parse(u"A=1\r\nB=x\ny\r\n\r\nNoEquals\r\n =blank key\r\n Padded =v\r\nC=");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], (ParamText::Line{QStringLiteral("B"), QStringLiteral("x\ny")}));
    EXPECT_EQ(lines[2], (ParamText::Line{QStringLiteral("Padded"), QStringLiteral("v")}));
    EXPECT_EQ(lines[3], (ParamText::Line{QStringLiteral("C"), QString()}));
}

TEST(ParamText, AKeyGivenAgainIsReportedAndNotReadTwice)
{
    // duplicateKey holds the first repeated key as spelled in its repeat, and neither repeated
    // line appears in lines.
    const ParamText::Reading r = ParamText::read(u"DataAction=3\r\nCorpGUID=A\r\ncorpguid=B\r\nDataAction=4\r\n");
    EXPECT_EQ(r.lines, (QList<ParamText::Line>{{QStringLiteral("DataAction"), QStringLiteral("3")},
                                               {QStringLiteral("CorpGUID"), QStringLiteral("A")}}));
    EXPECT_EQ(r.duplicateKey, QStringLiteral("corpguid"));
    EXPECT_TRUE(ParamText::read(u"A=1\r\nB=1\r\n").duplicateKey.isEmpty());
}

TEST(ParamText, LineBreaksComeBackAsTypedInATextEdit)
{
    const QString vt(QChar(11));
    // What a text edit gives comes back unchanged; the other line ends become the text edit's own.
    const QString typed = QStringLiteral("夜班\n周末\n");
    // LF, as a text edit gives it, comes back unchanged, while CR LF and a lone CR both come back
    // as LF.
    EXPECT_EQ(ParamText::restoreLineBreaks(ParamText::flattenLineBreaks(typed)), typed);
    EXPECT_EQ(ParamText::restoreLineBreaks(ParamText::flattenLineBreaks(QStringLiteral("a\r\nb\rc"))),
              QStringLiteral("a\nb\nc"));
    // Each character 11 becomes one LF, including at the very start and end.
    EXPECT_EQ(ParamText::restoreLineBreaks(vt + QStringLiteral("x") + vt + vt), QStringLiteral("\nx\n\n"));
    EXPECT_EQ(ParamText::restoreLineBreaks(QStringLiteral("plain")), QStringLiteral("plain"));
}
