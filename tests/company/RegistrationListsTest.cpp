// The registration's province and district lists open under their combo, not laid over it from the screen's top
// edge. A picture of the form with the province list open is saved (the list is a window of its own, drawn in at
// its place).

#include "RegisterFixture.h"

#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace registertest;

namespace {

// Each test gets a form on the scripted client's context, with its region lists loaded from the
// test data path before the form is shown. The test waits until the form is exposed, so the
// on-screen positions mapped below are real.
class RegistrationLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TFrmCompanyRegister>(client.context);
        loadRegions(*form, files.dataPath());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    testsupport::ScriptedClient client;
    RegisterFiles files;
    std::unique_ptr<TFrmCompanyRegister> form;
};

TEST_F(RegistrationLists, EachRegionListOpensUnderItsField)
{
    // Picking a province fills the city combo, and picking the first city fills the district
    // combo, so all three lists have entries when opened.
    ASSERT_GT(form->cbbDistrict2->count(), 10);
    form->cbbDistrict2->setCurrentIndex(form->cbbDistrict2->findText(u"广东省"_s));
    ASSERT_GT(form->cbbDistrict3->count(), 0);
    form->cbbDistrict3->setCurrentIndex(0);
    ASSERT_GT(form->cbbDistrict4->count(), 0);
    for (QComboBox* combo : {form->cbbDistrict2, form->cbbDistrict3, form->cbbDistrict4}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        combo->showPopup();
        // The view's window is the popup itself. Its geometry is in screen coordinates, so it can
        // be compared with the field mapped through mapToGlobal.
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(testsupport::waitFor([&] { return popup->isVisible(); }));
        const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        // QRect::bottom() is top + height - 1. A field from 100 with height 24 ends at 123, so a
        // list starting at 124 passes, and one drawn from the screen's top edge fails.
        EXPECT_GE(popup->geometry().top(), field.bottom()) << "list at " << popup->geometry().top()
                                                          << ", field from " << field.top() << " to " << field.bottom();
        // Allows up to 2 pixels between the left edges of the list and the field.
        EXPECT_LE(std::abs(popup->geometry().left() - field.left()), 2);
        if (combo == form->cbbDistrict2) {
            const QRect formArea(form->mapToGlobal(QPoint(0, 0)), form->size());
            // The union is used so the picture also covers the part of the list that hangs below
            // the form.
            const QRect both = formArea.united(popup->geometry());
            QImage shot(both.size(), QImage::Format_ARGB32);
            shot.fill(Qt::white);
            {
                QPainter p(&shot);
                p.drawPixmap(formArea.topLeft() - both.topLeft(), form->grab());
                // form->grab() does not hold the popup, which is a separate window, so the popup
                // is drawn over the form at its offset inside the union.
                p.drawPixmap(popup->geometry().topLeft() - both.topLeft(), popup->grab());
            }
            // The composed image is put into a label sized to it, because saveScreenshot takes a
            // widget.
            QLabel shown;
            shown.setPixmap(QPixmap::fromImage(shot));
            shown.resize(shown.sizeHint());
            EXPECT_TRUE(testsupport::saveScreenshot(&shown, u"registration-province-list-open"_s));
        }
        // The popup is closed before the next combo opens its own.
        combo->hidePopup();
    }
}

}  // namespace
