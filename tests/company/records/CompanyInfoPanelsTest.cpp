// "完善企业信息" against the demo server: the invoice type loaded decides which radio button is checked and which
// panels show; a company without a type opens as the dialog starts (the VAT fields shown, the mode list hidden),
// and a type the user then checks sets the panels.

#include "CompanyFixture.h"

#include "company/info/uCompanyWellRegister.h"
#include "platform/core/Vocabulary.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct InfoPanelsCase {
    const char* name;
    QString billType;
    const char* checked;  // the checked radio's object name; "" for none
    bool vatShown;
    bool modeShown;
};

class CompanyInfoPanels : public companytest::CompanyRecords {};

TEST_F(CompanyInfoPanels, TheLoadedTypeChecksItsButtonAndSetsThePanels)
{
    const InfoPanelsCase cases[] = {
        {"NoType", u""_s, "", true, false},
        {"None", domain::codes::invNone, "rbNone", false, false},
        {"Ordinary", domain::codes::invOrdinary, "rbOrdinary", false, true},
        {"Vat", domain::codes::invVat, "rbVat", true, true},
    };
    for (const InfoPanelsCase& c : cases) {
        SCOPED_TRACE(c.name);
        client.srv.exec(u"UPDATE BCPL SET BillType = ? WHERE DocEntry = ?"_s, {c.billType, companytest::kDemoCorp});
        TFrmCompanyWellRegister f(client.context);
        f.GetDetail();
        ASSERT_TRUE(f.loaded());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        for (QRadioButton* rb : {f.rbNone, f.rbOrdinary, f.rbVat})
            EXPECT_EQ(rb->isChecked(), rb->objectName() == QLatin1String(c.checked)) << rb->objectName().toStdString();
        EXPECT_EQ(f.pnlVat->isVisible(), c.vatShown);
        EXPECT_EQ(f.pnlDefMode->isVisible(), c.modeShown);
        if (!*c.checked) {
            EXPECT_TRUE(testsupport::saveScreenshot(&f, u"company-info-no-invoice-type"_s));
        }
    }
}

TEST_F(CompanyInfoPanels, ATypeCheckedAfterALoadWithoutOneSetsThePanels)
{
    client.srv.exec(u"UPDATE BCPL SET BillType = '' WHERE DocEntry = ?"_s, {companytest::kDemoCorp});
    TFrmCompanyWellRegister f(client.context);
    f.GetDetail();
    ASSERT_TRUE(f.loaded());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.rbNone->click();
    EXPECT_FALSE(f.pnlVat->isVisible());
    EXPECT_FALSE(f.pnlDefMode->isVisible());
    f.rbOrdinary->click();
    EXPECT_FALSE(f.pnlVat->isVisible());
    EXPECT_TRUE(f.pnlDefMode->isVisible());
    f.rbVat->click();
    EXPECT_TRUE(f.pnlVat->isVisible());
    EXPECT_TRUE(f.pnlDefMode->isVisible());
}

}  // namespace
