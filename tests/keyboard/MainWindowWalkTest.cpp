// The main window of the whole program by keyboard, logged in to the server's demo company: Tab goes through the
// contacts beside the work area on into the form in front, whether or not there are contacts to show.

#include "app/FormRegistration.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "frame/uMain.h"
#include "remote/ProcessState.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MainWindowByKeys, TabGoesPastTheContactsWithoutAnyToShow)
{
    ResetTerminateRequest();
    testsupport::LoggedInClient client;
    client.srv.options().demo = true;
    ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
    app::registerProgramForms(client.registry);
    TFrmMain main(client.context, client.registry);
    main.resize(1280, 900);
    ASSERT_TRUE(testsupport::showActive(&main));
    ASSERT_TRUE(testsupport::waitFor([&] { return main.delayStartupTag() == 1; }));

    auto* search = main.pcRight->findChild<QLineEdit*>(u"edtSearch"_s);
    auto* next = main.pcRight->findChild<QPushButton*>(u"btnNext"_s);
    auto* contacts = main.pcRight->findChild<kq::TkqPanelGrid*>(u"grdContacts"_s);
    ASSERT_TRUE(search && next && contacts);
    ASSERT_TRUE(contacts->isHidden()) << "the session has no contacts to show";

    // The round from the work area's tabs reaches the contacts' search and "下一个" and goes on from there into the
    // form in front (whose own controls Tab then goes round, as in any window of the work area).
    const testsupport::TabWalk walk = testsupport::walkTab(&main);
    const QString names = testsupport::controlNames(walk.visited).join(u" → "_s);
    EXPECT_EQ(walk.stuckIn, nullptr) << "Tab stays in " << testsupport::controlName(walk.stuckIn).toStdString()
                                     << " after " << names.toStdString();
    const qsizetype at = walk.visited.indexOf(next);
    ASSERT_GE(at, 1) << names.toStdString();
    EXPECT_EQ(walk.visited.value(at - 1), search) << names.toStdString();
    ASSERT_GT(walk.visited.size(), at + 1) << names.toStdString();
    EXPECT_TRUE(main.findListForm(TFrmMain::kHomeListForm)->isAncestorOf(walk.visited.value(at + 1))) << names.toStdString();

    // Shift+Tab goes back from "下一个" to the search.
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testsupport::pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier), search);
    main.hide();
}
