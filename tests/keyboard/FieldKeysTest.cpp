// The fields that take only some characters (digits, a licence's letters) refuse the others with a beep, yet the
// keys that type none stay theirs as in every field: Tab moves on, Delete deletes, Escape closes the dialog.

#include "aftersales/returns/uReturnGoodsSet.h"
#include "company/uCompanyRegister.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::pressOnFocus;

namespace {

// One field under test: the form that holds it, the QLineEdit's object name, characters that must
// each be refused, and characters that must be kept as typed.
struct RestrictedField {
    const char* name;
    std::function<std::unique_ptr<QWidget>(AppContext&)> make;
    const char* field;
    QString refused;   // typed and refused
    QString accepted;  // typed and kept
};

// GoogleTest prints a parameter through this overload, so failure messages show only the case's
// name instead of the raw bytes of the struct and its std::function.
void PrintTo(const RestrictedField& f, std::ostream* os)
{
    *os << f.name;
}

class RestrictedFieldKeys : public ::testing::TestWithParam<RestrictedField> {};

}  // namespace

TEST_P(RestrictedFieldKeys, KeysThatTypeNothingKeepTheirWork)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    const RestrictedField& p = GetParam();
    const std::unique_ptr<QWidget> form = p.make(client.context);
    auto* field = form->findChild<QLineEdit*>(QLatin1String(p.field));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(testsupport::showActive(form.get()));
    field->setFocus(Qt::TabFocusReason);
    // Emptied first because the refused keys are checked against an empty text.
    field->clear();
    // Reset so the counts below cover only the keys this test types.
    client.ui.beeps = 0;

    QTest::keyClicks(field, p.refused);
    EXPECT_EQ(field->text(), QString());
    // One beep per refused character: "a-" gives 2.
    EXPECT_EQ(client.ui.beeps, p.refused.size());
    client.ui.beeps = 0;
    QTest::keyClicks(field, p.accepted);
    EXPECT_EQ(field->text(), p.accepted);
    pressOnFocus(Qt::Key_Home);
    // Home then Delete drops the first kept character: "12" leaves "2", "91A-4" leaves "1A-4".
    pressOnFocus(Qt::Key_Delete);
    EXPECT_EQ(field->text(), p.accepted.mid(1));

    QWidget* next = pressOnFocus(Qt::Key_Tab);
    EXPECT_NE(next, field) << "Tab stays in " << p.field;
    // Shift+Tab from the next stop must land back in this field, so the field is a Tab stop both
    // ways.
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), field);
    pressOnFocus(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Escape leaves the dialog open";
    // Tab, Delete and Escape since the last reset must not have beeped.
    EXPECT_EQ(client.ui.beeps, 0);
    form->hide();
}

// The lambda turns each case's name into the test's suffix, e.g.
// RestrictedFieldKeys.KeysThatTypeNothingKeepTheirWork/RegisterLicence.
INSTANTIATE_TEST_SUITE_P(
    Fields, RestrictedFieldKeys,
    ::testing::Values(
        RestrictedField{"ReturnQuantity", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmReturnGoodsSet>(c); },
                        "edtNum", u"a-"_s, u"12"_s},
        RestrictedField{"RegisterPhone", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyRegister>(c); },
                        "edtMobile", u"a-"_s, u"138"_s},
        RestrictedField{"RegisterLicence", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyRegister>(c); },
                        "edtLicense", u"#,"_s, u"91A-4"_s}),
    [](const ::testing::TestParamInfo<RestrictedField>& info) { return std::string(info.param.name); });
