// GUID texts, delimited text and the INI reader.

#include "platform/core/DelimitedText.h"
#include "platform/core/Guid.h"
#include "platform/core/IniText.h"

#include <QLocale>
#include <gtest/gtest.h>

// New GUID texts must be 36 characters long, upper case, without braces, pass the strict check and
// differ between two calls.
TEST(Guid, NewGuidsAreUpperCaseWithoutBracesAndDistinct)
{
    const QString a = guid::newGuidString();
    const QString b = guid::newGuidString();
    EXPECT_EQ(a.size(), 36);
    EXPECT_EQ(a, a.toUpper());
    EXPECT_FALSE(a.contains(QLatin1Char('{')));
    EXPECT_TRUE(guid::isGuidText(a));
    EXPECT_NE(a, b);
}

// The strict check accepts only upper-case 36-character text with hyphens in the standard places.
// Passing true also allows lower case, but braces, wrong length, a misplaced hyphen, a non-hex
// digit or an empty text still fail both checks.
TEST(Guid, StrictCheck)
{
    struct Case {
        const char* name;
        QString text;
        bool strict;
        bool lenient;
    };
    const Case cases[] = {
        {"upper", QStringLiteral("F92E806A-EE5D-40ED-AABA-343031C95E28"), true, true},
        {"lower", QStringLiteral("f92e806a-ee5d-40ed-aaba-343031c95e28"), false, true},
        {"braces", QStringLiteral("{F92E806A-EE5D-40ED-AABA-343031C95E28}"), false, false},
        {"short", QStringLiteral("F92E806A-EE5D-40ED-AABA-343031C95E2"), false, false},
        {"hyphen moved", QStringLiteral("F92E806AE-E5D-40ED-AABA-343031C95E28"), false, false},
        {"not hex", QStringLiteral("G92E806A-EE5D-40ED-AABA-343031C95E28"), false, false},
        {"path", QStringLiteral("../../../../../../../../etc/passwd/abc"), false, false},
        {"empty", QString(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guid::isGuidText(c.text), c.strict) << c.name;
        EXPECT_EQ(guid::isGuidText(c.text, true), c.lenient) << c.name;
    }
}

// Each case gives a text, the split options and the items expected from delimited::split.
TEST(DelimitedText, SplitsLikeTheStringListsOfThePlatform)
{
    struct Case {
        const char* name;
        QString text;
        delimited::Options options;
        QStringList items;
    };
    // The default options split on blanks as well as on commas, as the "blank separates" case
    // shows. The three-field form sets delimiter, quote character and strict mode, and strict mode
    // keeps blanks inside items.
    const delimited::Options comma;
    const delimited::Options strict{QLatin1Char(','), QLatin1Char('"'), true};
    const delimited::Options semicolon{QLatin1Char(';'), QLatin1Char('"'), true};
    const Case cases[] = {
        {"plain", QStringLiteral("a,b,c"), comma, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"blank separates when not strict", QStringLiteral("a b,c"), comma,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"blank kept when strict", QStringLiteral(" a b ,c"), strict, {QStringLiteral(" a b "), QStringLiteral("c")}},
        {"quoted with delimiter and doubled quote", QStringLiteral("\"a,b\",\"say \"\"hi\"\"\""), comma,
         {QStringLiteral("a,b"), QStringLiteral("say \"hi\"")}},
        {"trailing delimiter adds empty", QStringLiteral("a,"), comma, {QStringLiteral("a"), QString()}},
        {"empty between", QStringLiteral("a,,b"), strict, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"unclosed quote takes the rest", QStringLiteral("\"abc,def"), comma, {QStringLiteral("abc,def")}},
        {"other delimiter", QStringLiteral("DocEntry;DatarowID"), semicolon,
         {QStringLiteral("DocEntry"), QStringLiteral("DatarowID")}},
        {"empty text", QString(), comma, {}},
        {"chinese", QStringLiteral("刹车片,机油"), comma, {QStringLiteral("刹车片"), QStringLiteral("机油")}},
    };
    // Other rules the cases pin down: a doubled quote inside quotes stands for one quote
    // character, a trailing delimiter adds an empty item, an unclosed quote takes the rest of the
    // text, and an empty text gives no items at all.
    for (const Case& c : cases)
        EXPECT_EQ(delimited::split(c.text, c.options), c.items) << c.name;
}

// commaText quotes only items that would not split back unchanged, meaning items with a blank, a
// comma or a quote, and it doubles embedded quotes. The result is checked to split back into the
// same six items.
TEST(DelimitedText, JoinQuotesWhatWouldNotSplitBack)
{
    const QStringList items{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("x,y"), QStringLiteral("q\"q"),
                            QString(), QStringLiteral("z")};
    const QString text = delimited::commaText(items);
    EXPECT_EQ(text, QStringLiteral("a,\"b c\",\"x,y\",\"q\"\"q\",,z"));
    EXPECT_EQ(delimited::splitCommaText(text), items);
    // A list holding one empty item becomes two quote characters. Written plain it would be empty
    // text, which splits into no items, so the item would be lost.
    EXPECT_EQ(delimited::commaText({QString()}), QStringLiteral("\"\""));
    const delimited::Options strict{QLatin1Char(','), QLatin1Char('"'), true};
    // In strict mode a blank is not a delimiter, so join leaves "b c" unquoted.
    EXPECT_EQ(delimited::join({QStringLiteral("b c"), QStringLiteral("d")}, strict), QStringLiteral("b c,d"));
}

// The input carries a UTF-8 byte order mark, CRLF and LF line ends, comments starting with ; and
// #, a repeated key and a second header for the same section in another case.
TEST(IniText, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const QByteArray bytes = "\xEF\xBB\xBF; update manifest\r\n"
                             "[Version]\r\n"
                             "Version = 2016.1\r\n"
                             "Build=$1F\r\n"
                             "Info=修复若干问题\r\n"
                             "Info=second one is ignored\r\n"
                             "\r\n"
                             "[Files]\n"
                             "Count=3\n"
                             "Bad=12abc\n"
                             "Neg=-4\n"
                             "# comment\n"
                             "[version]\n"
                             "Extra=yes\n";
    const IniText ini = IniText::fromUtf8(bytes);
    // The later [version] header merges into the first section instead of adding a third, so only
    // two sections are listed and the first spelling is kept.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Version"), QStringLiteral("Files")}));
    EXPECT_TRUE(ini.hasSection(QStringLiteral("VERSION")));
    EXPECT_EQ(ini.readString(QStringLiteral("version"), QStringLiteral("INFO")), QStringLiteral("修复若干问题"));
    EXPECT_EQ(ini.readFloat(QStringLiteral("Version"), QStringLiteral("Version")), 2016.1);
    // A $ prefix marks hexadecimal, so $1F reads as 31.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Version"), QStringLiteral("Build")), 31);
    EXPECT_EQ(ini.readInteger(QStringLiteral("files"), QStringLiteral("count")), 3);
    // A value with trailing non-digits is not read as a number, so the given default -1 comes
    // back.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Files"), QStringLiteral("Bad"), -1), -1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Files"), QStringLiteral("Neg")), -4);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Files"), QStringLiteral("Missing"), 7), 7);
    EXPECT_EQ(ini.readString(QStringLiteral("Nope"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Version"), QStringLiteral("Extra")));
    // The four keys are Version, Build, Info and Extra: the second Info is ignored and Extra comes
    // from the merged [version] section.
    EXPECT_EQ(ini.keys(QStringLiteral("Version")).size(), 4);
}

// A German default locale uses a comma as decimal separator, but readFloat still reads 1.5 and
// rejects 1,5. The saved locale is restored at the end so later tests are unaffected.
TEST(IniText, FloatsIgnoreTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const IniText ini = IniText::fromText(QStringLiteral("[S]\nA=1.5\nB=1,5\n"));
    EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("A")), 1.5);
    EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("B"), -1.0), -1.0);
    QLocale::setDefault(saved);
}
