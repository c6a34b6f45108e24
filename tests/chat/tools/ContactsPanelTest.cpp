// The chat contacts: the band values of persons and group chats, what a double-click opens (nothing for a level-2
// group chat of the own company or a row of unknown kind, a fresh topic per person), the two service chats with
// the default staff member as fallback; the panel filled each time it opens, searched, and its entries.

#include "chat/tools/ContactsRules.h"
#include "chat/tools/kqChat.Contacts.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/core/MemTable.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingChat.h"
#include "platform/core/Vocabulary.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace chat::tools;
using testsupport::ScriptedTransport;

namespace {

// Distinct fixed identifiers: the expectations compare band fields and chat arguments for
// equality, so each constant must differ from the others.
const QString kOwnCorp = u"C0000000-0000-4000-8000-000000000001"_s;
const QString kOtherCorp = u"C0000000-0000-4000-8000-000000000002"_s;
const QString kWang = u"A0000000-0000-4000-8000-00000000000A"_s;
const QString kLi = u"A0000000-0000-4000-8000-00000000000B"_s;
const QString kGroupTopic = u"G0000000-0000-4000-8000-000000000001"_s;
const QString kGroupChat = u"D0000000-0000-4000-8000-000000000001"_s;

// Builds the server's contact reply: two person rows of kind "1" with state "1" and "0", and one
// group row of kind "2" that also carries a topic, a company, an integer lever and Chattype of 1,
// and a group chat id.
rpc::Table contactTable()
{
    return ScriptedTransport::table(
        {u"USERTYPE"_s, u"USERGUID"_s, u"Name"_s, u"ShowName"_s, u"state"_s, u"DepID"_s, u"ChatGUID"_s, u"CropGUID"_s,
         u"lever:i"_s, u"Chattype:i"_s, u"ChatCropGUID"_s},
        {{rpc::Value(u"1"_s), rpc::Value(kWang), rpc::Value(u"wangwu"_s), rpc::Value(u"王五"_s), rpc::Value(u"1"_s),
          rpc::Value(kOwnCorp), rpc::Value(), rpc::Value(), rpc::Value(), rpc::Value(), rpc::Value()},
         {rpc::Value(u"1"_s), rpc::Value(kLi), rpc::Value(u"lisi"_s), rpc::Value(u"李四"_s), rpc::Value(u"0"_s),
          rpc::Value(kOwnCorp), rpc::Value(), rpc::Value(), rpc::Value(), rpc::Value(), rpc::Value()},
         {rpc::Value(u"2"_s), rpc::Value(), rpc::Value(u"配件采购群"_s), rpc::Value(u"配件采购群"_s), rpc::Value(u"1"_s),
          rpc::Value(kOwnCorp), rpc::Value(kGroupTopic), rpc::Value(kOwnCorp), rpc::Value(1), rpc::Value(1),
          rpc::Value(kGroupChat)}});
}

// The second table of the contact reply, with one row for the own company; the panel test expects
// it to become the grid's single master band.
rpc::Table groupTable()
{
    return ScriptedTransport::table({u"DocEntry"_s, u"Name"_s}, {{rpc::Value(kOwnCorp), rpc::Value(u"青枫示范汽修"_s)}});
}

TEST(ContactBands, PersonAndGroupChatValues)
{
    MemTable t;
    // contactBandData reads the table's current row, so the test moves to the first row and then
    // to the last.
    rpc::tableToMemTable(contactTable(), t);
    t.first();
    // For the person row the user id and the shown name, not the account name, land in UserData2
    // and UserData3; UserData5 stays empty and the kind "1" ends in UserData6.
    EXPECT_EQ(contactBandData(t, kOwnCorp), (ContactBandData{u"1"_s, kWang, u"王五"_s, kOwnCorp, {}, u"1"_s}));
    t.last();
    // For the group row the topic goes to UserData1, lever and Chattype become the texts "1" and
    // "1", the group chat id goes to UserData5 and the kind "2" to UserData6.
    EXPECT_EQ(contactBandData(t, kOwnCorp),
              (ContactBandData{kGroupTopic, kOwnCorp, u"1"_s, u"1"_s, kGroupChat, u"2"_s}));
}

TEST(ContactChats, WhatADoubleClickOpens)
{
    // A group band: lever "3" and Chattype "1" are parsed to the integers 3 and 1, the band's own
    // topic and group chat id are kept, and the fresh topic "NEW" goes unused.
    const ContactBandData group{kGroupTopic, kOtherCorp, u"3"_s, u"1"_s, kGroupChat, u"2"_s};
    EXPECT_EQ(chatForContact(group, kOwnCorp, u"NEW"_s),
              (ChatArgs{kGroupTopic, kOtherCorp, {}, {}, 3, 1, kGroupChat, {}}));
    // A level-2 group chat of the own company opens nothing; of another company it opens.
    ContactBandData document = group;
    document.UserData3 = u"2"_s;
    document.UserData2 = kOwnCorp;
    // The result is an optional; it is empty when the double-click should open nothing.
    EXPECT_FALSE(chatForContact(document, kOwnCorp, u"NEW"_s));
    document.UserData2 = kOtherCorp;
    EXPECT_TRUE(chatForContact(document, kOwnCorp, u"NEW"_s));
    // A level that is no number counts as 0.
    ContactBandData odd = group;
    odd.UserData3 = u"x"_s;
    EXPECT_EQ(chatForContact(odd, kOwnCorp, u"NEW"_s)->Lever, 0);

    const ContactBandData person{u"1"_s, kWang, u"王五"_s, kOwnCorp, {}, u"1"_s};
    // A person band gets the fresh topic passed in, its user id as addressee, lever 1 and Chattype
    // 0, whatever UserData3 holds.
    EXPECT_EQ(chatForContact(person, kOwnCorp, u"NEW"_s), (ChatArgs{u"NEW"_s, kOwnCorp, kWang, {}, 1, 0, {}, {}}));
    ContactBandData unknown = group;
    unknown.UserData6 = u"3"_s;
    // Kind "3" is neither a person ("1") nor a group ("2"), so nothing opens.
    EXPECT_FALSE(chatForContact(unknown, kOwnCorp, u"NEW"_s));
}

TEST(ServiceChats, ExclusiveServiceAndComplaints)
{
    const QString me = u"E1234567-89AB-4CDE-8F01-23456789ABCD"_s;
    const QString staff = u"5EED0000-0000-4000-8000-000000000005"_s;
    testsupport::RecordingChat facade;
    // Only staff member 1 is known, so the service chat gets a named addressee and the complaints
    // chat must fall back.
    facade.staff[1] = staff;
    openExclusiveServiceChat(facade, me);
    openComplaintsChat(facade, me);
    ASSERT_EQ(facade.chats.size(), 2);
    // Each opener asks for its staff member once, in call order: the exclusive service asks for 1,
    // the complaints chat for 2.
    EXPECT_EQ(facade.staffAsked, (QList<int>{1, 2}));
    const testsupport::ChatCall& service = facade.chats[0];
    // The service chat reuses the user's own id as its topic.
    EXPECT_EQ(service.chatguid, me);
    EXPECT_EQ(service.CorpGUID, domain::codes::corpPlatform);
    EXPECT_EQ(service.DesUserGUID, staff);
    EXPECT_EQ(service.lever, 10);
    EXPECT_EQ(service.chattype, 2);
    EXPECT_EQ(service.chatCorp, domain::codes::corpPlatform);
    const testsupport::ChatCall& complaints = facade.chats[1];
    // The complaints topic drops the first character of the same id: 36 characters become 35, so
    // the two service chats of one user get different topics.
    EXPECT_EQ(complaints.chatguid, me.mid(1));
    EXPECT_EQ(complaints.chatguid.size(), 35);
    // No staff member named: the default one.
    EXPECT_EQ(complaints.DesUserGUID, domain::codes::userDefaultService);
    EXPECT_EQ(complaints.lever, 9);
    EXPECT_EQ(complaints.chattype, 2);
}

class ContactsPanel : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // The recording facade is installed before the panel is built, so every chat call the
        // panel makes lands in facade.
        client.context.setChat(&facade);
        panel = std::make_unique<TfrmChatContacts>(client.context);
        // A fixed size and a shown panel: QWidget::isVisible on the grid is only true while its
        // ancestors are shown, which the visibility checks rely on.
        panel->resize(260, 480);
        panel->show();
    }
    void TearDown() override
    {
        // The panel goes first, while the facade it may still call is installed.
        panel.reset();
        // The facade is the test's: the client must not free it.
        client.context.setChat(nullptr);
    }
    // The grid also holds a master band; only bands whose CountUserData1 is "3" are counted as
    // contact entries, kept in grid order.
    QList<kq::TkqBand*> contactBands() const
    {
        QList<kq::TkqBand*> out;
        for (kq::TkqBand* b : panel->grid->bands())
            if (b->CountUserData1 == u"3")
                out << b;
        return out;
    }

    testsupport::ScriptedClient client;
    // Declared after client and so destroyed before it; TearDown detaches it from the client's
    // context first.
    testsupport::RecordingChat facade;
    std::unique_ptr<TfrmChatContacts> panel;
};

TEST_F(ContactsPanel, StaysHiddenUntilTheServerAnswersThenFillsEachOpening)
{
    // No reply is set yet, so this load fails.
    panel->panelOpening();
    EXPECT_FALSE(panel->grid->isVisible()) << "no contacts yet: the grid stays hidden and nothing is said";
    EXPECT_TRUE(client.ui.messages.isEmpty());

    // From now on the load answers with the three contacts and the one group.
    facade.contacts = std::make_pair(contactTable(), groupTable());
    panel->panelOpening();
    EXPECT_TRUE(panel->grid->isVisible());
    // Every opening loads, the failed first one included: 2 loads.
    EXPECT_EQ(facade.contactLoads, 2);
    // The single row of the group table becomes the only master band.
    ASSERT_EQ(panel->grid->masterBands().size(), 1);
    const QList<kq::TkqBand*> contacts = contactBands();
    ASSERT_EQ(contacts.size(), 3);
    EXPECT_EQ(contacts[0]->UserData2, kWang);
    EXPECT_EQ(contacts[0]->UserData3, u"王五");
    // UserData4 holds the logged-in company.
    EXPECT_EQ(contacts[0]->UserData4, client.remote->CorpGUID());
    // The band colour follows the state column: "1" yellow, "0" grey.
    EXPECT_EQ(contacts[0]->style().GradientStartColor, QColor(255, 255, 0));
    EXPECT_EQ(contacts[1]->style().GradientStartColor, QColor(128, 128, 128));
    // The group row keeps its topic and group chat id on the band, as contactBandData builds them.
    EXPECT_EQ(contacts[2]->UserData1, kGroupTopic);
    EXPECT_EQ(contacts[2]->UserData5, kGroupChat);
    testsupport::saveScreenshot(panel.get(), u"chat_contacts_panel"_s);

    // Opening again loads the lists anew; a reply without rows keeps what was shown.
    facade.contacts.reset();
    panel->panelOpening();
    // The third opening loads again even though it then keeps the old bands.
    EXPECT_EQ(facade.contactLoads, 3);
    EXPECT_TRUE(panel->grid->isVisible());
    EXPECT_EQ(contactBands().size(), 3);
}

TEST_F(ContactsPanel, DoubleClicksOpenConversationsWithAFreshTopicPerPerson)
{
    facade.contacts = std::make_pair(contactTable(), groupTable());
    panel->panelOpening();
    const QList<kq::TkqBand*> contacts = contactBands();
    ASSERT_EQ(contacts.size(), 3);
    // Two double-clicks on the same person open two conversations with different topics.
    contacts[0]->DoDBLClick();
    contacts[0]->DoDBLClick();
    ASSERT_EQ(facade.chats.size(), 2);
    EXPECT_EQ(facade.chats[0].DesUserGUID, kWang);
    EXPECT_EQ(facade.chats[0].CorpGUID, client.remote->CorpGUID());
    EXPECT_EQ(facade.chats[0].lever, 1);
    EXPECT_EQ(facade.chats[0].chattype, 0);
    EXPECT_NE(facade.chats[0].chatguid, facade.chats[1].chatguid);
    // The picture of a band opens the band's conversation too.
    QTest::mouseDClick(contacts[2], Qt::LeftButton, {}, contacts[2]->FristImage()->pos() + QPoint(4, 4));
    ASSERT_EQ(facade.chats.size(), 3);
    EXPECT_EQ(facade.chats[2].chatguid, kGroupTopic);
    // The group band opens with its stored topic and its group chat id.
    EXPECT_EQ(facade.chats[2].chatCorp, kGroupChat);
}

TEST_F(ContactsPanel, SearchMarksAsTheUserTypesAndNextNeedsAKeyword)
{
    facade.contacts = std::make_pair(contactTable(), groupTable());
    panel->panelOpening();
    // With the search box empty, Next shows the keyword prompt and searches nothing.
    panel->btnNext->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"请输入搜索关键字"_s});
    // Typed through an input method: the text arrives, then the key is released.
    panel->edtSearch->setText(u"李"_s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u"李"_s);
    QApplication::sendEvent(panel->edtSearch, &release);
    const QList<kq::TkqBand*> contacts = contactBands();
    ASSERT_EQ(contacts.size(), 3);
    // The mark moved past the band it found: the next search starts after 李四.
    EXPECT_EQ(panel->grid->markedBand(), contacts[1]->IndexNextBand.data());
    panel->btnNext->click();
    // With a keyword typed, Next searches instead of prompting: the one message is still the
    // earlier prompt.
    EXPECT_EQ(client.ui.messages.size(), 1);
}

}  // namespace
