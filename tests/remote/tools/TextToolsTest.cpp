// The text checks, conversions, version texts and tables of uTools.
#include "remote/uTools.h"
#include "platform/core/Vocabulary.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// vt returns the one-character string of code 11 (vertical tab), which stands for each line break
// in the expected results.
QString vt()
{
    return QString(QChar(11));
}

struct TextCase {
    const char* name;
    QString input;
    QString expected;
};

struct BoolCase {
    const char* name;
    QString input;
    bool expected;
};

} // namespace

// CR LF, a lone CR and a lone LF each become one character 11.
TEST(FlattenLineBreaks, EveryLineBreakBecomesCharacter11)
{
    const TextCase cases[] = {
        {"crlf_cr_lf", QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a") + vt() + u"b" + vt() + u"c" + vt() + u"d"},
        // A lone LF (what Qt's text edits end lines with) must not start a new key=value line either.
        {"lone_lf", QStringLiteral("备注\n第二行"), QStringLiteral("备注") + vt() + u"第二行"},
        {"lf_cr_is_two_breaks", QStringLiteral("a\n\rb"), QStringLiteral("a") + vt() + vt() + u"b"},
        {"crlf_is_one_break", QStringLiteral("a\r\n\r\nb"), QStringLiteral("a") + vt() + vt() + u"b"},
        {"trailing", QStringLiteral("x\r\n"), QStringLiteral("x") + vt()},
        {"none", QStringLiteral("Name=1"), QStringLiteral("Name=1")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlattenLineBreaks(c.input), c.expected) << c.name;
}

// By these cases: the '@' must not come first, and a '.' must follow it, neither directly after it
// nor last. A later '@' or a doubled '.' does not spoil the address.
TEST(IsEmailAddress, AtAndPointPositions)
{
    const BoolCase cases[] = {
        {"shortest", QStringLiteral("a@b.c"), true},
        {"begins_with_at", QStringLiteral("@b.c"), false},
        {"point_right_after_at", QStringLiteral("a@.c"), false},
        {"point_last", QStringLiteral("a@b."), false},
        {"two_points", QStringLiteral("a@b..c"), true},
        {"no_at", QStringLiteral("ab.c"), false},
        {"no_point_after_at", QStringLiteral("a.b@c"), false},
        {"second_at_accepted", QStringLiteral("a@b@c.d"), true},
        {"empty", QString(), false},
        {"usual", QStringLiteral("service@example.com.cn"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmailAddress(c.input), c.expected) << c.name;
}

TEST(IsMobileNumber, OnlyTheLengthCounts)
{
    // Any eleven characters pass, letters too; ten and twelve fail.
    const BoolCase cases[] = {
        {"eleven_digits", QStringLiteral("13800138000"), true},
        {"eleven_anything", QStringLiteral("abcdefghijk"), true},
        {"ten", QStringLiteral("1380013800"), false},
        {"twelve", QStringLiteral("138001380001"), false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMobileNumber(c.input), c.expected) << c.name;
}

TEST(CharClassMask, AsciiLettersAndDigits)
{
    struct Case {
        const char* name;
        QString input;
        int expected;
    };
    // The result is 3 when an ASCII letter and an ASCII digit both occur, 1 when digits occur
    // without an ASCII letter, and 2 otherwise. The otherwise case covers empty text, symbols and
    // Chinese text. A fullwidth "ａ" is no letter, so "ａ1" gives 1.
    const Case cases[] = {
        {"letters_and_digits", QStringLiteral("abc123"), 3},
        {"letters_only", QStringLiteral("abcdef"), 2},
        {"empty", QString(), 2},
        {"digits_only", QStringLiteral("123456"), 1},
        {"chinese_and_digits", QStringLiteral("中文123"), 1},
        {"chinese_only", QStringLiteral("中文"), 2},
        {"upper_and_digit", QStringLiteral("Z9"), 3},
        {"fullwidth_letter_is_no_letter", QStringLiteral("ａ1"), 1},
        {"symbols", QStringLiteral("!@#$"), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharClassMask(c.input), c.expected) << c.name;
}

TEST(WrapEvery, PiecesJoinedByCrWithoutTrailingBreak)
{
    struct Case {
        const char* name;
        QString input;
        int n;
        QString expected;
    };
    // The text is cut every n characters before blanks are trimmed. For example " abcde " with n=3
    // cuts into " ab", "cde" and " ", which gives "ab\rcde". Characters are counted, not bytes, so
    // five Chinese characters with n=2 make three pieces.
    const Case cases[] = {
        {"two_pieces", QStringLiteral("abcdef"), 3, QStringLiteral("abc\rdef")},
        {"three_pieces", QStringLiteral("abcdefg"), 3, QStringLiteral("abc\rdef\rg")},
        {"shorter_than_n", QStringLiteral("ab"), 3, QStringLiteral("ab")},
        {"blanks_trimmed", QStringLiteral(" abcde "), 3, QStringLiteral("ab\rcde")},
        {"chinese", QStringLiteral("青枫鹿系统"), 2, QStringLiteral("青枫\r鹿系\r统")},
        {"empty", QString(), 3, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapEvery(c.input, c.n), c.expected) << c.name;
}

TEST(FormatFileSize, UnitsAndAtMostTwoDecimals)
{
    struct Case {
        qint64 size;
        const char* expected;
    };
    // Each unit is 1024 of the one below, and GB is the largest, so 2048 GB stays in GB. Trailing
    // zeros are dropped. For example 1058816 bytes is 1.00977 MB, shown as "1.01 MB". 1048575
    // bytes is 1023.999 KB, which rounds to "1024 KB" without moving up to MB.
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024 KB"}, // 1023.999 rounds to two decimals
        {1048576, "1 MB"},
        {1024 * 1024 + 10 * 1024, "1.01 MB"},
        {1073741824, "1 GB"},
        {qint64(1073741824) * 9 / 4, "2.25 GB"},
        {qint64(1073741824) * 2048, "2048 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize(c.size), QString::fromLatin1(c.expected)) << c.size;
}

TEST(VersionText, KindsAndEditionCode)
{
    const QString major = QString::number(ORVANE_VERSION_MAJOR);
    const QString minor = QString::number(ORVANE_VERSION_MINOR);
    const QString four = major + u'.' + minor + u'.' + QString::number(ORVANE_VERSION_PATCH) + u'.'
                         + QString::number(ORVANE_VERSION_TWEAK);
    // Kind 0 gives major.minor.patch.tweak and kind 1 gives major.minor. The flag prefixes "KH",
    // and any other kind gives an empty string.
    EXPECT_EQ(VersionText(0, false), four);
    EXPECT_EQ(VersionText(0, true), QStringLiteral("KH") + four);
    EXPECT_EQ(VersionText(1, false), major + u'.' + minor);
    EXPECT_EQ(VersionText(1, true), QStringLiteral("KH") + major + u'.' + minor);
    EXPECT_EQ(VersionText(2, true), QString());

    // The version parts must equal the same build macros the texts above are built from.
    const TFileVersion v = GetFileVersionParts();
    EXPECT_EQ(v.Major, ORVANE_VERSION_MAJOR);
    EXPECT_EQ(v.Minor, ORVANE_VERSION_MINOR);
    EXPECT_EQ(v.Release, ORVANE_VERSION_PATCH);
    EXPECT_EQ(v.Build, ORVANE_VERSION_TWEAK);
}

TEST(PartQualityText, BothDirectionsOfTheTable)
{
    // Ids map to names, and names map back to ids. The two short names "新件" and "旧件" map to the
    // grade ids pqGenuine and pqUsedGrade, not to pqNew and pqUsed. Unknown or empty text comes
    // back unchanged.
    const TextCase cases[] = {
        {"new_id", domain::codes::pqNew, QStringLiteral("新件")},
        {"used_id", domain::codes::pqUsed, QStringLiteral("旧件")},
        {"genuine_id", domain::codes::pqGenuine, QStringLiteral("原厂品质")},
        {"used_grade_id", domain::codes::pqUsedGrade, QStringLiteral("旧件品质")},
        {"oe_id", domain::codes::pqOESupplier, QStringLiteral("配套品牌")},
        {"imported_id", domain::codes::pqImported, QStringLiteral("进口品牌")},
        {"taiwan_id", domain::codes::pqTaiwan, QStringLiteral("台湾品牌")},
        {"domestic_id", domain::codes::pqDomestic, QStringLiteral("国产品牌")},
        {"new_name_gives_genuine", QStringLiteral("新件"), domain::codes::pqGenuine},
        {"used_name_gives_used_grade", QStringLiteral("旧件"), domain::codes::pqUsedGrade},
        {"genuine_name", QStringLiteral("原厂品质"), domain::codes::pqGenuine},
        {"used_grade_name", QStringLiteral("旧件品质"), domain::codes::pqUsedGrade},
        {"oe_name", QStringLiteral("配套品牌"), domain::codes::pqOESupplier},
        {"imported_name", QStringLiteral("进口品牌"), domain::codes::pqImported},
        {"taiwan_name", QStringLiteral("台湾品牌"), domain::codes::pqTaiwan},
        {"domestic_name", QStringLiteral("国产品牌"), domain::codes::pqDomestic},
        // Ids compare exactly: another spelling of a known id is not recognised.
        {"lower_case_id", QStringLiteral("d60f2b01-550d-4fd9-b6ac-e944d3546390"),
         QStringLiteral("d60f2b01-550d-4fd9-b6ac-e944d3546390")},
        {"braced_id", QStringLiteral("{") + domain::codes::pqNew + QStringLiteral("}"),
         QStringLiteral("{") + domain::codes::pqNew + QStringLiteral("}")},
        {"unknown", QStringLiteral("拆车件"), QStringLiteral("拆车件")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartQualityText(c.input), c.expected) << c.name;
}

TEST(PartQualityText, NewThereAndBackGivesGenuineName)
{
    // Because of that asymmetry, a round trip turns "新件" into "原厂品质", "旧件" into "旧件品质", and pqNew
    // into pqGenuine.
    EXPECT_EQ(PartQualityText(PartQualityText(QStringLiteral("新件"))), QStringLiteral("原厂品质"));
    EXPECT_EQ(PartQualityText(PartQualityText(QStringLiteral("旧件"))), QStringLiteral("旧件品质"));
    EXPECT_EQ(PartQualityText(PartQualityText(pqNew)), pqGenuine);
}

TEST(NewClientModule, ModulePathByKind)
{
    struct Case {
        int kind;
        QString path;
    };
    // Only kinds 0 and 1 get a module path.
    const Case cases[] = {
        {0, QStringLiteral("/$System")},
        {1, QStringLiteral("/$Business")},
        {2, QString()},
        {-1, QString()},
    };
    for (const auto& c : cases) {
        const ClientModule m = NewClientModule(c.kind);
        EXPECT_EQ(m.modulePath, c.path) << c.kind;
        // Two reposts and the three flags are set for every kind, including the ones with no path.
        EXPECT_EQ(m.maxReposts, 2) << c.kind;
        EXPECT_TRUE(m.fastCompression && m.autoSessions && m.syncEvents) << c.kind;
    }
}

TEST(ListHasNil, MissingOrNullItems)
{
    // The first overload takes pointers from find. A missing key, such as "Dataset0", gives a null
    // pointer, which counts as nil. find matches "resultcount" regardless of case.
    rpc::Record reply{{QStringLiteral("Result"), true}, {QStringLiteral("ResultCount"), 1}};
    EXPECT_FALSE(ListHasNil({reply.find(u"Result"), reply.find(u"resultcount")}));
    EXPECT_TRUE(ListHasNil({reply.find(u"Result"), reply.find(u"Dataset0")}));
    EXPECT_FALSE(ListHasNil(std::initializer_list<const rpc::Value*>{}));

    EXPECT_FALSE(ListHasNil(QList<rpc::Value>{rpc::Value(1), rpc::Value(QStringLiteral("x"))}));
    // In the value-list overload, a default-constructed Value counts as nil. An empty list of
    // either kind holds no nil.
    EXPECT_TRUE(ListHasNil(QList<rpc::Value>{rpc::Value(1), rpc::Value()}));
    EXPECT_FALSE(ListHasNil(QList<rpc::Value>{}));
}

TEST(NewGuidString, UpperCaseWithoutBracesAndNew)
{
    // Upper-case hex in 8-4-4-4-12 groups with no braces. Two calls in a row must differ.
    const QRegularExpression shape(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = NewGuidString();
    const QString b = NewGuidString();
    EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(shape.match(b).hasMatch()) << b.toStdString();
    EXPECT_NE(a, b);
}
