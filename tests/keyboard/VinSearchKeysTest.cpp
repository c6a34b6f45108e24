// The VIN searches by keyboard alone, against the server's demo data: the VIN typed, Enter to "搜索", Enter on it
// searches once; and Tab through the dialogs follows their layout.

#include "tests/enquiry/VehicleFixture.h"

#include "enquiry/uCarModelSelection.h"
#include "enquiry/uVINFastSearch.h"
#include "tests/support/KeyboardWalk.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace vehicletest;
using testsupport::pressOnFocus;

namespace {

// One library model: no dialog asks which.
const QString kOneModelVin = u"LSVAM4187C2184750"_s;

using VinSearchKeys = VehicleFixture;

}  // namespace

TEST_F(VinSearchKeys, TheQuickSearchRunsFromTheKeyboard)
{
    TFrmVINFastSearch f(context);
    ASSERT_TRUE(testsupport::showActive(&f));
    f.edtVIN->setFocus();
    QTest::keyClicks(f.edtVIN, kOneModelVin);
    auto* search = testsupport::findChild<QPushButton>(&f, u"btnSearch"_s);
    EXPECT_EQ(pressOnFocus(Qt::Key_Return), search);
    EXPECT_TRUE(logRows().isEmpty());

    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(logRows().size(), 1) << "one Enter, one search";
    EXPECT_TRUE(logRows().first().startsWith(kOneModelVin + u'|'));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&f));
}

TEST_F(VinSearchKeys, TheModelChoiceSearchesTheVinFromTheKeyboard)
{
    TFrmCarModelSelection f(context);
    ASSERT_TRUE(testsupport::showActive(&f));
    ASSERT_TRUE(f.edtVIN->hasFocus());
    QTest::keyClicks(f.edtVIN, kOneModelVin);
    EXPECT_EQ(testsupport::controlName(pressOnFocus(Qt::Key_Return)), u"btnSearch"_s);
    EXPECT_TRUE(logRows().isEmpty());

    pressOnFocus(Qt::Key_Return);
    ASSERT_EQ(logRows().size(), 1) << "one Enter, one search";
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.btnSelect->isEnabled()) << "the decoded model can be taken";
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&f));
}
