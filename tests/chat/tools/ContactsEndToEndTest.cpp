// The contacts panel against the real server with the real chat facade: the company's colleague listed under the
// company and found by the search, and a double-click opening the one-to-one chat.

#include "chat/tools/kqChat.Contacts.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/tools/LiveChatFixture.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ContactsEndToEnd = LiveChatFixture;

TEST_F(ContactsEndToEnd, FilledFromTheServerSearchedAndOpened)
{
    chat::tools::TfrmChatContacts panel(client.context);
    panel.resize(260, 420);
    panel.show();
    panel.panelOpening();
    ASSERT_TRUE(panel.grid->isVisible());
    ASSERT_EQ(panel.grid->masterBands().size(), 1);
    QList<kq::TkqBand*> people;
    for (kq::TkqBand* b : panel.grid->bands())
        if (b->CountUserData1 == u"3" && b->UserData6 == u"1")
            people << b;
    ASSERT_EQ(people.size(), 1) << "the administrator sees the demo colleague";
    const QString colleague =
        client.srv.scalar(u"SELECT UserGUID FROM Users WHERE UserAccount = ? AND CorpGUID = ?"_s,
                          {testsupport::demo::kUser, client.remote->CorpGUID()})
            .toString();
    EXPECT_EQ(people[0]->UserData2, colleague);
    EXPECT_EQ(people[0]->UserData4, client.remote->CorpGUID());

    panel.edtSearch->setText(u"lihua"_s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(panel.edtSearch, &release);
    EXPECT_EQ(panel.grid->markedBand(), people[0]->IndexNextBand.data());
    testsupport::saveScreenshot(&panel, u"chat_contacts_demo"_s);

    // A double-click opens the one-to-one chat: the server holds it with both as members.
    people[0]->DoDBLClick();
    EXPECT_EQ(client.srv.count(u"HWXChats"_s, u"Chattype = 0"_s), 1);
    EXPECT_EQ(client.srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {colleague}), 1);
    EXPECT_EQ(client.srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {client.remote->UserGUID()}), 1);
}

}  // namespace
