// The checks of the login-user forms and the parameter texts they send.

#include "frame/UserFormValidator.h"

#include <gtest/gtest.h>

using namespace userforms;

using namespace Qt::StringLiterals;

namespace {

// One password case: the test name, the typed text and the expected refusal, where a null expected
// means checkPassword must report no failure.
struct PasswordCase {
    const char* name;
    const char16_t* password;
    const char16_t* expected;  // nullptr: accepted
};

// This fixture has no state. Each PasswordCase runs as its own test, named by its name field
// through the instantiation's name generator.
class PasswordRule : public ::testing::TestWithParam<PasswordCase> {};

}  // namespace

// An accepted case must yield an empty Check. A refused one must carry the exact message, with
// focus on the Field passed in, here Password.
TEST_P(PasswordRule, FirstFailingCheckDecides)
{
    const PasswordCase c = GetParam();
    const Check result = checkPassword(QString::fromUtf16(c.password), Field::Password);
    if (!c.expected) {
        EXPECT_FALSE(result.has_value());
    } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->text, QString::fromUtf16(c.expected));
        EXPECT_EQ(result->focus, Field::Password);
    }
}

// The length check decides before the letters-and-digits check: "ab12c" is refused for length
// although it holds both. "  ab1  " has seven characters yet fails the length check, so blanks are
// not counted. Full-width digits do not count as digits, and symbols such as "#" neither count nor
// block.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordRule,
    ::testing::Values(PasswordCase{"LettersAndDigits", u"abc123", nullptr},
                      PasswordCase{"UpperCaseCounts", u"ABC123", nullptr},
                      PasswordCase{"OtherCharactersNeitherCountNorBlock", u"a1#$%^", nullptr},
                      PasswordCase{"LettersOnly", u"abcdef", u"密码必须含有数字和字母，字母不区分大小写。"},
                      PasswordCase{"DigitsOnly", u"123456", u"密码必须含有数字和字母，字母不区分大小写。"},
                      PasswordCase{"FiveCharacters", u"ab12c", u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"},
                      PasswordCase{"ShortAndLettersOnly", u"ab", u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"},
                      PasswordCase{"BlanksDoNotCount", u"  ab1  ", u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"},
                      PasswordCase{"FullWidthDigitsAreNoDigits", u"abcd１２", u"密码必须含有数字和字母，字母不区分大小写。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both texts pass the rule, so only a case-sensitive comparison can tell them apart. The reset and
// the detail form word the mismatch differently, but both put focus on Password.
TEST(UserChecks, ConfirmationDifferingOnlyInCaseIsAMismatch)
{
    const Check reset = checkNewPasswords(QStringLiteral("Abc123"), QStringLiteral("abc123"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->text, u"新密码两次录入不一致，请重新录入新密码。"_s);
    EXPECT_EQ(reset->focus, Field::Password);

    // In these initialisers the fields run in this order: new-user flag, name, staff, show name,
    // password, confirmation.
    UserDetailInput in{true, QStringLiteral("wang1"), QStringLiteral("王五"), QStringLiteral("王五"),
                       QStringLiteral("Abc123"), QStringLiteral("abc123")};
    EXPECT_EQ(checkUserDetail(in), (Failure{u"用户密码与确认密码不一致！"_s, Field::Password}));
}

// Each field is checked against the rule before the two are compared, and a refused confirmation
// puts focus on Confirm. Surrounding blanks are dropped before comparing: " abc123" matches
// "abc123 ".
TEST(UserChecks, ResetChecksConfirmationRulesBeforeTheMismatch)
{
    EXPECT_EQ(checkNewPasswords(QStringLiteral("abc123"), QStringLiteral("abcdef")),
              (Failure{u"密码必须含有数字和字母，字母不区分大小写。"_s, Field::Confirm}));
    EXPECT_EQ(checkNewPasswords(QStringLiteral("abcdef"), QStringLiteral("abc123")),
              (Failure{u"密码必须含有数字和字母，字母不区分大小写。"_s, Field::Password}));
    EXPECT_FALSE(checkNewPasswords(QStringLiteral(" abc123"), QStringLiteral("abc123 ")));
}

TEST(UserChecks, DetailChecksRunInOrder)
{
    struct Row {
        UserDetailInput in;
        Failure expected;
    };
    const QString pw = QStringLiteral("abc123");
    // The rows follow the order of the checks: a blank name, then a name that is not letters and
    // digits (underscore or CJK), then a blank staff, an empty show name, the reserved name in any
    // letter case, and last the password rule. The last row fails the rule before any mismatch is
    // looked at.
    const Row rows[] = {
        {{true, u"  "_s, {}, {}, pw, pw}, {u"请输入用户账户名"_s, Field::Name}},
        {{true, u"wang_5"_s, {}, {}, pw, pw}, {u"用户名只能由字母或数字组成！"_s, Field::Name}},
        {{true, u"王五"_s, u"王五"_s, u"王五"_s, pw, pw}, {u"用户名只能由字母或数字组成！"_s, Field::Name}},
        {{true, u"wang5"_s, u" "_s, u"王五"_s, pw, pw}, {u"请选择对应职员"_s, Field::Staff}},
        {{true, u"wang5"_s, u"王五"_s, u""_s, pw, pw}, {u"请输入用户对外显示的名称"_s, Field::ShowName}},
        {{true, u"KeePr"_s, u"王五"_s, u"王五"_s, pw, pw}, {u"用户名不能为“keepr”"_s, Field::Name}},
        {{true, u"wang5"_s, u"王五"_s, u"王五"_s, u"abc"_s, u"abc"_s}, {u"密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。"_s, Field::Password}},
        {{true, u"wang5"_s, u"王五"_s, u"王五"_s, u"abcdef "_s, u"abcdef"_s}, {u"密码必须含有数字和字母，字母不区分大小写。"_s, Field::Password}},
    };
    // Streaming the name labels which row failed.
    for (const Row& r : rows)
        EXPECT_EQ(checkUserDetail(r.in), r.expected) << r.in.name.toStdString();
    // An edited user has no password fields, and its name may be the administrator's own.
    EXPECT_FALSE(checkUserDetail({false, u"keepr"_s, u"管理员"_s, u"管理员"_s, {}, {}}));
}

// The old password is checked before the new ones: a blank one, then one refused as wrong, then
// the mismatch of the new pair.
TEST(UserChecks, OwnChangeRefusesShortOrDifferentOldPasswords)
{
    // "ab1" is always wrong, even when it is what the session holds.
    EXPECT_EQ(checkOwnPasswordChange(u"ab1"_s, u"ab1"_s, u"abc123"_s, u"abc123"_s),
              (Failure{u"原密码输入错误。"_s, Field::OldPassword}));
    EXPECT_EQ(checkOwnPasswordChange(u"  "_s, u"old123"_s, u"abc123"_s, u"abc123"_s),
              (Failure{u"请输入原密码"_s, Field::OldPassword}));
    EXPECT_EQ(checkOwnPasswordChange(u"old124"_s, u"old123"_s, u"abc123"_s, u"abc123"_s),
              (Failure{u"原密码输入错误。"_s, Field::OldPassword}));
    EXPECT_EQ(checkOwnPasswordChange(u"old123"_s, u"old123"_s, u"abc123"_s, u"abc124"_s),
              (Failure{u"新密码两次录入不一致，请重新录入新密码。"_s, Field::Password}));
    EXPECT_FALSE(checkOwnPasswordChange(u"old123"_s, u"old123"_s, u"abc123"_s, u"abc123"_s));
}

TEST(UserParams, RequestTextsAreExact)
{
    // In this initialiser the fields run: doc entry, name, show name, staff id, enabled, remark.
    // The remark's surrounding blanks are trimmed and its line break is sent as "\v".
    UserRecord u{u"D-1"_s, u"wang5"_s, u"王五"_s, u"S-1"_s, false, u"  第一行\n第二行  "_s};
    // Each request text is "Key=Value" lines, each ending in CRLF, with DataAction first. Password
    // appears only for a new user, never in the edit text.
    EXPECT_EQ(newUserParams(u, u"abc123"_s).text(),
              u"DataAction=1\r\nDocEntry=D-1\r\nName=wang5\r\nShowName=王五\r\nStaffID=S-1\r\nPassword=abc123\r\n"
              u"Enabled=0\r\nRemark=第一行\v第二行\r\n"_s);
    EXPECT_EQ(editUserParams(u).text(),
              u"DataAction=2\r\nDocEntry=D-1\r\nName=wang5\r\nShowName=王五\r\nStaffID=S-1\r\nEnabled=0\r\n"
              u"Remark=第一行\v第二行\r\n"_s);
    // A new user's name check (true) uses action 9 and leaves out DocEntry. An existing user's
    // (false) uses 10 and sends DocEntry, as shown in the next case.
    EXPECT_EQ(nameCheckParams(u"D-1"_s, u"wang5"_s, true).text(), u"DataAction=9\r\nName=wang5\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(nameCheckParams(u"D-1"_s, u"wang5"_s, false).text(),
              u"DataAction=10\r\nDocEntry=D-1\r\nName=wang5\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(listParams(u"C-1"_s).text(), u"DataAction=3\r\nCorpGUID=C-1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(deleteParams(u"D-1"_s).text(), u"DataAction=5\r\nDocEntry=D-1\r\n"_s);
    EXPECT_EQ(resetPasswordParams(u"D-1"_s, u"abc123"_s).text(), u"DataAction=6\r\nDocEntry=D-1\r\nPassword=abc123\r\n"_s);
    EXPECT_EQ(ownPasswordParams(u"U-1"_s, u"old123"_s, u"abc123"_s).text(),
              u"DataAction=6\r\nDocEntry=U-1\r\nPassword=abc123\r\nOldPassword=old123\r\n"_s);
    // A null name still writes the key, with an empty value.
    EXPECT_EQ(imeParams(QString()).text(), u"DataAction=8\r\nDefImeName=\r\n"_s);
}
