// Tab through the business forms as they open follows their layout: down the form, and along a line from left to
// right, box by box. Each form is made on a scripted session and walked with real Tab presses.

#include "aftersales/cancel/uCancelGoodsSet.h"
#include "aftersales/returns/uReturnGoodsSet.h"
#include "company/account/uApplyRefund.h"
#include "company/info/uCompanyWellRegister.h"
#include "company/uCompanyRegister.h"
#include "company/accounts/uCompanyBankDetail.h"
#include "company/accounts/uCompanyDlvAdressDetail.h"
#include "company/owners/uCarOwnerCompanyDetail.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "company/staff/uCompanyStaff.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "enquiry/config/uPartManualEnter.h"
#include "enquiry/pictures/uImageDetail.h"
#include "enquiry/pictures/uImageManage.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "frame/uUserDetail.h"
#include "frame/uUserManagement.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "purchasing/cart/uShopCart.h"
#include "purchasing/payment/uRechargeEdit.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One form to walk: the name used in test names and messages, and a factory that builds the form
// on the session's context; the unique_ptr destroys the form when the test ends.
struct TabOrderForm {
    const char* name;
    std::function<std::unique_ptr<QWidget>(AppContext&)> make;
};

// Shows only the form's name in failure messages, instead of the bytes of the factory.
void PrintTo(const TabOrderForm& form, std::ostream* os)
{
    *os << form.name;
}

class TabOrderOfForms : public ::testing::TestWithParam<TabOrderForm> {};

}  // namespace

TEST_P(TabOrderOfForms, FollowsTheLayout)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    // Each instance builds its form on a new logged-in scripted session, so no form sees state
    // left by another.
    const std::unique_ptr<QWidget> form = GetParam().make(client.context);
    // expandedTo takes the larger value in each dimension, e.g. a hint of 300×200 with a minimum
    // of 400×150 gives 400×200, so the layout is walked at a size the form accepts.
    form->resize(form->sizeHint().expandedTo(form->minimumSize()));
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(form.get()));
    form->hide();
}

// Each instance is named after its form, e.g. Forms/TabOrderOfForms.FollowsTheLayout/TFrmShopCart,
// so the names must stay unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Forms, TabOrderOfForms,
    ::testing::Values(
    TabOrderForm{"TFrmCarOwnerDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCarOwnerDetail>(c); }},
    TabOrderForm{"TFrmCarOwnerCompanyDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCarOwnerCompanyDetail>(c); }},
    TabOrderForm{"TFrmCompanyBankDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyBankDetail>(c); }},
    TabOrderForm{"TFrmCompanyDepartDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyDepartDetail>(c); }},
    TabOrderForm{"TFrmCompanyDlvAdressDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyDlvAdressDetail>(c); }},
    TabOrderForm{"TFrmCompanyStaff", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyStaff>(c); }},
    TabOrderForm{"TFrmUserDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmUserDetail>(c); }},
    TabOrderForm{"TFrmUserManagement", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmUserManagement>(c); }},
    TabOrderForm{"TFrmPartManualEnter", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmPartManualEnter>(c); }},
    TabOrderForm{"TFrmApplyRefund", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmApplyRefund>(c); }},
    TabOrderForm{"TFrmRechargeEdit", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmRechargeEdit>(c); }},
    TabOrderForm{"TFrmPurchaseNumSet", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmPurchaseNumSet>(c); }},
    TabOrderForm{"TFrmCancelGoodsSet", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCancelGoodsSet>(c); }},
    TabOrderForm{"TFrmReturnGoodsSet", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmReturnGoodsSet>(c); }},
    TabOrderForm{"TFrmEnquiryGuide", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmEnquiryGuide>(c); }},
    TabOrderForm{"TFrmShopCart", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmShopCart>(c); }},
    TabOrderForm{"TFrmCompanyWellRegister", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyWellRegister>(c); }},
    TabOrderForm{"TFrmCompanyRegister", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmCompanyRegister>(c); }},
    TabOrderForm{"TFrmImageDetail", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmImageDetail>(c); }},
    TabOrderForm{"TFrmImageManage", [](AppContext& c) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmImageManage>(c); }}),
    [](const ::testing::TestParamInfo<TabOrderForm>& info) { return std::string(info.param.name); });

// Enter in the vehicle dialog's fields goes where Tab goes, the read-only system number included, up to the QQ
// field (whose Enter opens the owner-company picker).
TEST(TabOrderOfVehicleDialog, EnterFollowsTheTabOrderUpToTheQqField)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    TFrmCarOwnerDetail f(client.context);
    // Set up as for a new vehicle before the walk, so the Tab round covers the fields shown in
    // that mode.
    f.TableAction = taAppend;
    f.GetDetail();
    // The Tab round is recorded first; the Enter stops are then compared with its beginning.
    const QStringList tabStops = testsupport::controlNames(testsupport::walkTab(&f).visited);
    const auto qq = tabStops.indexOf(QStringLiteral("edtQQ"));
    // indexOf gives -1 when edtQQ is not in the round; more than zero also ensures at least one
    // step comes before it.
    ASSERT_GT(qq, 0);
    // The Enter walk starts at edtName and is compared from index 0 of the Tab round, so edtName
    // must be the round's first stop.
    f.edtName->setFocus();
    QStringList enterStops{testsupport::controlName(QApplication::focusWidget())};
    // Stops once the list holds qq + 1 names, e.g. qq 5 gives six names ending at edtQQ, so Return
    // is never pressed on edtQQ itself.
    while (enterStops.size() <= qq) {
        const QString next = testsupport::controlName(testsupport::pressOnFocus(Qt::Key_Return));
        // If Enter leaves the focus where it is, the loop ends instead of pressing forever, and
        // the shorter list then fails the comparison below.
        if (next == enterStops.last())
            break;
        enterStops << next;
    }
    EXPECT_EQ(enterStops, tabStops.mid(0, qq + 1));
}

// 注册帐号 opens on the company's name, where the user starts typing; ✕ stays in the Tab round where it stands, the
// terms' glyphs are reached, and Escape leaves the dialog.
TEST(RegistrationByKeys, OpensOnTheCompanysNameAndEscapeLeavesIt)
{
    // There is no login: the dialog is made as it is opened from the login screen.
    testsupport::ScriptedClient client;
    TFrmCompanyRegister f(client.context);
    ASSERT_TRUE(testsupport::showActive(&f));
    EXPECT_EQ(testsupport::focusName(), QStringLiteral("edtName"));
    const QStringList round = testsupport::controlNames(testsupport::walkTab(&f).visited);
    EXPECT_TRUE(round.contains(QStringLiteral("imgClose"))) << round.join(QStringLiteral(" → ")).toStdString();
    // It opens from the login, outside the program's entries: the keyboard's rule is held here.
    EXPECT_EQ(testsupport::keyboardRuleFindings(&f), QStringList());
    // The terms behind the glyph in the name are read by keys.
    f.edtName->setFocus(Qt::TabFocusReason);
    // One Tab from edtName lands on btnTerms, so the terms button comes right after the name in
    // the round.
    EXPECT_EQ(testsupport::controlName(testsupport::pressOnFocus(Qt::Key_Tab)), QStringLiteral("btnTerms"));
    testsupport::pressOnFocus(Qt::Key_Space);
    // Exactly one dialog run means Space on btnTerms opened the terms once.
    EXPECT_EQ(client.ui.dialogsRun.size(), 1) << "the terms show";
    // Focus returns to an ordinary field, so Escape is tested from where the user types and not
    // from the terms button.
    f.edtName->setFocus(Qt::TabFocusReason);
    testsupport::pressOnFocus(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}
