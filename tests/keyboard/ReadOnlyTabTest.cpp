// A read-only field of any kind is no Tab stop, and comes back into the Tab round once it may be typed in again; a
// read-only text that offers its links to the keys stays one.

#include "tests/support/KeyboardWalk.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One kind of field under test: how to build it inside a parent, how to switch it read-only and
// back, and whether the Tab round should still stop on it while it is read-only.
struct ReadOnlyCase {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    std::function<void(QWidget*, bool)> setReadOnly;
    bool staysAStop;  // read-only and still a Tab stop
};

// GoogleTest calls PrintTo to show a parameter in failure messages; printing only the name keeps
// them readable, since the std::function members would otherwise be shown as raw bytes.
void PrintTo(const ReadOnlyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadOnlyFieldsOnTab : public ::testing::TestWithParam<ReadOnlyCase> {};

// Builds a case for any field type with setReadOnly(bool); the static_cast in the second lambda
// relies on the widget coming from the first lambda of the same call, so both must be made
// together here.
template <class Field>
ReadOnlyCase fieldCase(const char* name, bool staysAStop = false)
{
    return {name, [](QWidget* parent) -> QWidget* { return new Field(parent); },
            [](QWidget* w, bool on) { static_cast<Field*>(w)->setReadOnly(on); }, staysAStop};
}

}  // namespace

TEST_P(ReadOnlyFieldsOnTab, LeaveTheRoundWhileReadOnly)
{
    const ReadOnlyCase& c = GetParam();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("前"), &window);
    // The field sits between two buttons, so a walk starting at 前 shows at once whether it is
    // skipped: the round reads 前, 后 instead of 前, field, 后.
    QWidget* field = c.make(&window);
    field->setObjectName(QStringLiteral("field"));
    auto* after = new QPushButton(QStringLiteral("后"), &window);
    for (QWidget* w : {static_cast<QWidget*>(before), field, static_cast<QWidget*>(after)})
        column->addWidget(w);
    const auto round = [&] { return testsupport::controlNames(testsupport::walkTab(&window, before).visited); };
    const QStringList all{QStringLiteral("前"), QStringLiteral("field"), QStringLiteral("后")};

    // Read-only, then editable, then read-only again checks that the change takes effect both
    // ways, not only that the field starts outside the round.
    c.setReadOnly(field, true);
    EXPECT_EQ(round(), c.staysAStop ? all : (QStringList{QStringLiteral("前"), QStringLiteral("后")}));
    c.setReadOnly(field, false);
    EXPECT_EQ(round(), all);
    c.setReadOnly(field, true);
    EXPECT_EQ(round().contains(QStringLiteral("field")), c.staysAStop);
}

// The last argument names each instance after its case, e.g.
// Kinds/ReadOnlyFieldsOnTab.LeaveTheRoundWhileReadOnly/Line; GoogleTest accepts only letters,
// digits and underscores there, which is why the names carry no blanks.
INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyFieldsOnTab,
                         ::testing::Values(fieldCase<QLineEdit>("Line"), fieldCase<QSpinBox>("Number"),
                                           fieldCase<QDateEdit>("Date"), fieldCase<QPlainTextEdit>("Memo"),
                                           fieldCase<QTextBrowser>("LinksByKeys", true)),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });
