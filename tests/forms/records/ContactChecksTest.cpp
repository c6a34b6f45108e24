// The contact checks the record dialogs share: one table of cases for the phone family under both rules on
// empty phones, the numbered landlines of a responsible person, e-mail and post codes.

#include "forms/records/ContactChecks.h"

#include <gtest/gtest.h>

using namespace contactchecks;

namespace {

// One row of the phone table: the rule for all-empty phones, the landline's area code, number and
// extension, the three mobiles, and the text and field of the expected failure.
struct PhoneCase {
    const char* name;
    EmptyPhones rule;
    const char16_t* area;
    const char16_t* number;
    const char16_t* extension;
    const char16_t* mobile1;
    const char16_t* mobile2;
    const char16_t* mobile3;
    const char16_t* expected;  // nullptr: accepted
    // Ignored when the case is accepted.
    Field focus;
};

class PhoneFamily : public ::testing::TestWithParam<PhoneCase> {};

// Short names for the two rules, so each case row stays compact.
constexpr auto Skip = EmptyPhones::SkipChecks;
constexpr auto Refuse = EmptyPhones::Refuse;

}  // namespace

TEST_P(PhoneFamily, FirstFailingCheckDecides)
{
    const PhoneCase c = GetParam();
    // The landline parts and the mobiles go in as two groups; an empty literal becomes an empty
    // string.
    const Check result =
        checkPhones({QString::fromUtf16(c.area), QString::fromUtf16(c.number), QString::fromUtf16(c.extension)},
                    {QString::fromUtf16(c.mobile1), QString::fromUtf16(c.mobile2), QString::fromUtf16(c.mobile3)},
                    c.rule);
    if (!c.expected) {
        // On an unexpected failure, its text is streamed into the test message.
        EXPECT_FALSE(result.has_value()) << result->text.toStdString();
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, QString::fromUtf16(c.expected));
    EXPECT_EQ(result->focus, c.focus);
}

// Parts are trimmed, so blanks count as empty. A landline number must have 7 or 8 digits, checked
// before the area code. Under Skip, a row with no number and no first mobile passes whatever else
// it holds. A mobile must have exactly 11 characters of any kind; 10 and 13 fail. A number without
// an area code, or an extension with neither, focuses AreaCode.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneFamily,
    ::testing::Values(
        PhoneCase{"NothingGivenIsSkipped", Skip, u"", u"", u"", u"", u"", u"", nullptr, Field::None},
        PhoneCase{"AreaCodeAloneUnreportedWhenSkipped", Skip, u"020", u"", u"", u"", u"", u"", nullptr, Field::None},
        PhoneCase{"ExtensionAloneUnreportedWhenSkipped", Skip, u"", u"", u"88", u"", u"", u"", nullptr, Field::None},
        PhoneCase{"BadSecondMobileUnreportedWhenSkipped", Skip, u"", u"", u"", u"", u"123", u"", nullptr, Field::None},
        PhoneCase{"NothingGivenIsRefused", Refuse, u"", u"", u"", u"", u"", u"", u"电话和手机不能同时为空",
                  Field::Telephone},
        PhoneCase{"BlanksCountAsEmpty", Refuse, u" ", u"  ", u"", u"   ", u"", u"", u"电话和手机不能同时为空",
                  Field::Telephone},
        PhoneCase{"SixDigits", Skip, u"020", u"123456", u"", u"", u"", u"", u"电话号码必须是7位或者8位",
                  Field::Telephone},
        PhoneCase{"NineDigits", Refuse, u"020", u"123456789", u"", u"", u"", u"", u"电话号码必须是7位或者8位",
                  Field::Telephone},
        PhoneCase{"LengthBeforeAreaCode", Skip, u"", u"12345", u"", u"", u"", u"", u"电话号码必须是7位或者8位",
                  Field::Telephone},
        PhoneCase{"SevenDigitsWithArea", Skip, u"020", u"1234567", u"", u"", u"", u"", nullptr, Field::None},
        PhoneCase{"EightDigitsTrimmed", Skip, u"020", u" 12345678 ", u"", u"", u"", u"", nullptr, Field::None},
        PhoneCase{"NumberWithoutAreaCode", Skip, u"", u"12345678", u"", u"", u"", u"",
                  u"您录入了电话号码，请录入正确的电话区号", Field::AreaCode},
        PhoneCase{"AreaCodeWithoutNumberWhenMobileGiven", Skip, u"020", u"", u"", u"13800001111", u"", u"",
                  u"您录入了电话区号，请录入正确的电话号码", Field::Telephone},
        PhoneCase{"ExtensionWithoutNumber", Refuse, u"020", u"", u"12", u"13800001111", u"", u"",
                  u"您录入了电话区号，请录入正确的电话号码", Field::Telephone},
        PhoneCase{"ExtensionWithoutAreaOrNumber", Refuse, u"", u"", u"12", u"13800001111", u"", u"",
                  u"您录入了电话分机，请录入正确的电话区号和电话号码", Field::AreaCode},
        PhoneCase{"ExtensionWithBoth", Skip, u"020", u"1234567", u"12", u"", u"", u"", nullptr, Field::None},
        PhoneCase{"MobileTooShort", Skip, u"", u"", u"", u"1380000111", u"", u"", u"请输入有效的手机号码！",
                  Field::Mobile1},
        PhoneCase{"SecondMobileChecked", Refuse, u"020", u"1234567", u"", u"13800001111", u"138", u"",
                  u"请输入有效的手机号码！", Field::Mobile2},
        PhoneCase{"ThirdMobileChecked", Skip, u"", u"", u"", u"13800001111", u"", u"1380000111122",
                  u"请输入有效的手机号码！", Field::Mobile3},
        PhoneCase{"MobileOnlyAccepted", Refuse, u"", u"", u"", u"13800001111", u"", u"", nullptr, Field::None},
        PhoneCase{"ElevenCharactersOfAnyKind", Skip, u"", u"", u"", u"1380000abcd", u"", u"", nullptr, Field::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty entries are skipped and the rest trimmed. The first entry of wrong length decides, and its
// position names the field, so a bad third entry fails on Landline3.
TEST(ContactChecks, LandlinesOfAPersonCountOnlyTheirLength)
{
    EXPECT_FALSE(checkLandlineLengths({QString(), QStringLiteral("1234567"), QStringLiteral(" 12345678 ")}));
    EXPECT_EQ(checkLandlineLengths({QStringLiteral("1234567"), QString(), QStringLiteral("123")}),
              (Failure{QStringLiteral("电话号码必须是7位或者8位"), Field::Landline3}));
    // With two bad entries, the first one is reported.
    EXPECT_EQ(checkLandlineLengths({QStringLiteral("123456789"), QStringLiteral("1")}),
              (Failure{QStringLiteral("电话号码必须是7位或者8位"), Field::Landline1}));
}

TEST(ContactChecks, EmailAndPostCode)
{
    // An empty address passes; a given one is trimmed first.
    EXPECT_FALSE(checkEmail(QString()));
    EXPECT_FALSE(checkEmail(QStringLiteral(" wang@car.cn ")));
    // An address with no dot after the at sign fails, and so does one with nothing before the at
    // sign.
    EXPECT_EQ(checkEmail(QStringLiteral("wang@carcn")), (Failure{QStringLiteral("请输入正确的电子邮箱！"), Field::Email}));
    EXPECT_EQ(checkEmail(QStringLiteral("@car.cn")), (Failure{QStringLiteral("请输入正确的电子邮箱！"), Field::Email}));

    // Empty or blank post codes pass, and six digits pass.
    EXPECT_FALSE(checkPostCode(QString()));
    EXPECT_FALSE(checkPostCode(QStringLiteral("   ")));
    EXPECT_FALSE(checkPostCode(QStringLiteral("510000")));
    // Trimming comes first, so " 5100 " has four characters and fails.
    for (const QString& shortCode : {QStringLiteral("5"), QStringLiteral("51000"), QStringLiteral(" 5100 ")})
        EXPECT_EQ(checkPostCode(shortCode), (Failure{QStringLiteral("请输入正确的邮政编码！"), Field::PostCode})) << shortCode.toStdString();
}
