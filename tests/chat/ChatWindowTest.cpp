// The chat's page control, window, pop-ups and notice window, driven offscreen: pages marked or activated as
// messages come, the topic check's lines, the contact list, closing, pop-ups placed once, reminders parsed, the
// notice window's "我知道了".

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.KqMsgHint.h"
#include "chat/kqChat.TZHint.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "platform/core/MemTable.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// Two conversation ids used as topic and page ids; the second one's lower-case form checks that an
// open page is matched without regard to case.
const QString kWindowChatA = u"AAAAAAAA-0000-4000-8000-000000000001"_s;
const QString kWindowChatB = u"BBBBBBBB-0000-4000-8000-000000000002"_s;

// The pages' requests, answered from a script and recorded.
class FakeRequests : public kq::ChatRequests {
public:
    // One recorded request: the business name and the parameters it was sent with.
    struct Call {
        QString business;
        ParamText params;
    };
    QList<Call> calls;
    // The default script. HWX_NewChat gets five tables: result 0, an empty one, a row that pairs
    // ITEM-A with the ChatGUID that was sent, an empty one, and a row with ITEM-B. Any other
    // business gets a plain success. The returned bool becomes TOpenData::Result. Tests may swap
    // this out; a fresh FakeRequests().answer puts the default back.
    std::function<bool(const QString& business, const ParamText&, rpc::Value& reply)> answer =
        [](const QString& business, const ParamText& params, rpc::Value& reply) {
            if (business == u"HWX_NewChat") {
                // Side A is the conversation named by the topic id.
                const QString chat = params.value(u"ChatGUID");
                reply = ScriptedTransport::withTables(
                            {ScriptedTransport::table({u"result:i"_s}, {{rpc::Value(0)}}), rpc::Table{},
                             ScriptedTransport::table({u"ChatCropItemGUID"_s, u"ChatCropGUID"_s, u"ShortName"_s, u"Lever:i"_s},
                                                      {{rpc::Value(u"ITEM-A"_s), rpc::Value(chat), rpc::Value(u"澄湖汽配"_s), rpc::Value(2)}}),
                             rpc::Table{},
                             ScriptedTransport::table({u"ChatCropItemGUID"_s}, {{rpc::Value(u"ITEM-B"_s)}})})
                            .reply;
            } else {
                reply = ScriptedTransport::ok().reply;
            }
            return true;
        };
    // The call is recorded before it is answered, so a request whose answer fails still shows in
    // calls.
    void Opendata(QObject*, TOpenData& info, const ParamText& params, rpc::Value& reply) override
    {
        calls.append({info.Business, params});
        info.Result = answer(info.Business, params, reply);
    }
    // Downloads and uploads always fail and are not recorded, so calls holds only Opendata
    // requests.
    void Downloadfile(QObject*, TOpenData& info, const QString&, rpc::Value&) override { info.Result = false; }
    void Updatefile(QObject*, TOpenData& info, const QString&, const QString&, const QString&, const QString&,
                    rpc::Value&) override
    {
        info.Result = false;
    }
    // Business names in the order they were sent, for comparing whole call sequences.
    QStringList businesses() const
    {
        QStringList out;
        for (const Call& c : calls)
            out << c.business;
        return out;
    }
};

// A page control inside a 780×680 top-level window, with a logged-in user and corporation. Frm
// points at the window so that closing the last page can hide it.
class PageControlTest : public ::testing::Test {
protected:
    PageControlTest()
    {
        window.resize(780, 680);
        // The window is the Qt parent and deletes the page control, so the raw pointer below is
        // never freed by the fixture.
        pages = new kq::Tkqpagecontrol(ui, &window);
        pages->resize(780, 680);
        pages->Requests = &requests;
        pages->Logininfo.UserLogin = true;
        pages->Logininfo.UserGUID = u"11111111-2222-4333-8444-555555555555"_s;
        pages->Logininfo.CorpGUID = u"CCCCCCCC-2222-4333-8444-555555555555"_s;
        pages->Frm = &window;
        window.show();
    }
    // A conversation page as the poll thread opens one.
    void arrive(const QString& chat, const QString& text)
    {
        // Builds the data the poll thread would hand over for an incoming message. It carries a
        // sender, the text and the short name, and asks for the conversation's data to be opened.
        TInitSheetData init;
        init.AddType = 1;
        init.NeedOpenData = true;
        init.ChatID = chat;
        // InitType is 1 only while no page exists. The first test shows that this page is
        // activated, while later pages are built in the background and marked.
        init.InitType = pages->Pagecount() == 0 ? 1 : 0;
        init.MsgData.SenderID = u"S"_s;
        init.MsgData.Content = text;
        init.MsgData.CorpShortName = u"澄湖汽配"_s;
        TChatData topic;
        topic.ChatID = chat;
        topic.Level = 2;
        pages->Newpage(init, topic);
    }
    testsupport::FakeUiServices ui;
    QWidget window;
    kq::Tkqpagecontrol* pages = nullptr;
    FakeRequests requests;
};

}  // namespace

// Four messages arrive for two conversations. Only the two that create pages send a request.
TEST_F(PageControlTest, FirstPageIsActivatedLaterOnesMarkedAndMessagesAppended)
{
    arrive(kWindowChatA, u"第一条"_s);
    arrive(kWindowChatB, u"第二条"_s);
    ASSERT_EQ(pages->Pagecount(), 2);
    EXPECT_EQ(pages->Activepage(), pages->Getpage(0));
    // The page built in the background carries the new-message mark; the active one does not.
    EXPECT_TRUE(pages->Getpage(1)->Msghint());
    EXPECT_FALSE(pages->Getpage(0)->Msghint());

    // A message for the open, inactive page marks it and is appended; the page is not activated.
    pages->Getpage(1)->setMsghint(false);
    arrive(kWindowChatB, u"第三条"_s);
    EXPECT_EQ(pages->Pagecount(), 2);
    EXPECT_EQ(pages->Activepage(), pages->Getpage(0));
    EXPECT_TRUE(pages->Getpage(1)->Msghint());
    EXPECT_TRUE(pages->Getpage(1)->Messages()->toPlainText().contains(u"第三条"_s));
    EXPECT_TRUE(pages->Getpage(1)->Messages()->toPlainText().contains(u"第二条"_s));
    // The active page is never marked.
    arrive(kWindowChatA, u"第四条"_s);
    EXPECT_FALSE(pages->Getpage(0)->Msghint());
    // Messages for pages that are already open send no HWX_NewChat; only creating a page does.
    EXPECT_EQ(requests.businesses(), (QStringList{u"HWX_NewChat"_s, u"HWX_NewChat"_s}));
}

TEST_F(PageControlTest, ActivatingAnOpenPageRefreshesItsMembersWithTheFirstUser)
{
    arrive(kWindowChatA, u"a"_s);
    arrive(kWindowChatB, u"b"_s);
    // InitType 1 for a conversation that is already open: it activates the existing page instead
    // of adding one.
    TInitSheetData init;
    init.InitType = 1;
    init.AddType = 1;
    init.ChatID = kWindowChatB.toLower();  // compared without case
    TChatData chat;
    chat.DestUserIDs = {u"U1"_s, u"U2"_s};
    chat.DestUserCount = 2;
    pages->Newpage(init, chat);
    EXPECT_EQ(pages->Activepage(), pages->Getpage(1));
    ParamText regot = requests.calls.last().params;
    EXPECT_EQ(requests.calls.last().business, u"HWX_ReGetUser");
    // The item GUIDs come from the default HWX_NewChat answer for page B. DestUserCount is 2, but
    // only U1 is sent and the count is 1.
    EXPECT_EQ(regot.text(), u"ChatCropItemGUIDB=ITEM-B\r\nChatCropItemGUIDA=ITEM-A\r\nDESuserguidCount=1\r\nADDTYPE=1\r\n"
                            u"ResultDataset=1\r\nDESuserguid0=U1\r\n"_s);
    // With no users, the count is 0 and no DESuserguid0 key is added.
    chat.DestUserIDs.clear();
    chat.DestUserCount = 0;
    pages->Newpage(init, chat);
    EXPECT_EQ(requests.calls.last().params.value(u"DESuserguidCount"), u"0");
    EXPECT_FALSE(requests.calls.last().params.contains(u"DESuserguid0"));
}

TEST_F(PageControlTest, OnactiveSkipsOnlyTheActivationMadeWhileBuilding)
{
    arrive(kWindowChatA, u"a"_s);
    arrive(kWindowChatB, u"b"_s);  // built in the background
    int activeA = 0, activeB = 0;
    // Connected after both pages are built, so the counters see only later activations.
    QObject::connect(pages->Getpage(0), &kq::Tkqtabsheet::Onactive, [&] { ++activeA; });
    QObject::connect(pages->Getpage(1), &kq::Tkqtabsheet::Onactive, [&] { ++activeB; });
    // Page B was built in the background, so the user's first visit to it emits Onactive once.
    pages->setActivepage(pages->Getpage(1));
    EXPECT_EQ(activeB, 1) << "the user's first visit of a page built in the background loads it";
    // Going forward from the last of two pages wraps round to page 0. That activation counts for
    // A, because only the activation made while A was being built is skipped.
    pages->Selectnextpage(true);
    EXPECT_EQ(pages->Activepage(), pages->Getpage(0));
    EXPECT_EQ(activeA, 1);
    // Two steps back from page 0 go to page 1 and then to page 0 again.
    pages->Selectnextpage(false);
    pages->Selectnextpage(false);
    EXPECT_EQ(pages->Activepage(), pages->Getpage(0)) << "cycling wraps round";
}

TEST_F(PageControlTest, TopicCheckSendsOnlyTheFirstDestinationUser)
{
    struct Case {
        const char* name;
        QStringList users;
        QString chatto;
    };
    // No users, one user and three users. Chatto is expected only when there is a user, and it
    // always holds the first one.
    const Case cases[] = {{"none", {}, {}}, {"one", {u"U1"_s}, u"U1"_s}, {"three", {u"U1"_s, u"U2"_s, u"U3"_s}, u"U1"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.calls.clear();
        TChatData chat;
        chat.ChatID = u"T-1"_s;
        chat.DestCorpID = u"D"_s;
        chat.Level = 2;
        chat.ChatType = 2;
        chat.DestUserIDs = c.users;
        chat.DestUserCount = int(c.users.size());
        // The check's answer: CorpAID is read from ChatGUID (T-9) and CorpBID from ChatCropGUID.
        requests.answer = [](const QString&, const ParamText&, rpc::Value& reply) {
            reply = ScriptedTransport::withTables({ScriptedTransport::table(
                                                       {u"ChatGUID"_s, u"ChatCropGUID"_s}, {{rpc::Value(u"T-9"_s), rpc::Value(kWindowChatA)}})})
                        .reply;
            return true;
        };
        const TCheckData check = pages->Hwx_check(chat);
        ASSERT_EQ(requests.calls.size(), 1);
        // Order stays empty because the TChatData sets none. Lever and Chattype carry Level and
        // ChatType.
        QString expected = u"ChatMe=11111111-2222-4333-8444-555555555555\r\nCropGUID=CCCCCCCC-2222-4333-8444-555555555555\r\n"
                           u"DESCropGUID=D\r\nOrder=\r\nLever=2\r\nChattype=2\r\nChatGUID=T-1\r\nResultDataset=1\r\n"_s;
        if (!c.chatto.isEmpty())
            expected += u"Chatto="_s + c.chatto + u"\r\n"_s;
        EXPECT_EQ(requests.calls[0].params.text(), expected);
        EXPECT_EQ(check.CorpAID, u"T-9");
        EXPECT_EQ(check.CorpBID, kWindowChatA);
    }
    // Not logged in: nothing is sent and nothing is answered.
    requests.calls.clear();
    // The Userlogin hook decides, not Logininfo.UserLogin, which is still true here.
    pages->Userlogin = [] { return false; };
    EXPECT_FALSE(pages->Hwx_check(TChatData{}).Answered);
    EXPECT_TRUE(requests.calls.isEmpty());
}

TEST_F(PageControlTest, ContactsNeedRowsInBothTablesAndTheLastPageClosesTheWindow)
{
    MemTable contacts, groups;
    // A contact table already holding one row, so the test can show that a failed load leaves it
    // unchanged.
    contacts.loadFrom({{u"Name"_s, FieldType::String, 20}}, {{u"旧"_s}});
    // One user row but an empty DocEntry table. With either table empty the load fails.
    requests.answer = [](const QString&, const ParamText&, rpc::Value& reply) {
        reply = ScriptedTransport::withTables({ScriptedTransport::table({u"USERGUID"_s}, {{rpc::Value(u"U1"_s)}}),
                                               ScriptedTransport::table({u"DocEntry"_s}, {})})
                    .reply;
        return true;
    };
    EXPECT_FALSE(pages->Openuserdata(contacts, groups, u"1"_s));
    EXPECT_EQ(contacts.recordCount(), 1);
    EXPECT_EQ(requests.calls[0].params.text(), u"ChatCorpGUID=CCCCCCCC-2222-4333-8444-555555555555\r\nResultDataset=1\r\n"
                                               u"DataAction=1\r\n"_s);

    // Restores the default script so that arrive can build a page.
    requests.answer = FakeRequests().answer;
    arrive(kWindowChatA, u"a"_s);
    ASSERT_EQ(pages->Pagecount(), 1);
    // Closing the only page leaves none, and the Frm window is hidden.
    pages->Closeactivetab();
    EXPECT_EQ(pages->Pagecount(), 0);
    EXPECT_FALSE(window.isVisible());
}

// ---- The window --------------------------------------------------------------------------------------------------

class ChatWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client must be logged in first, since the window is built over its context and
        // session.
        ASSERT_TRUE(client.login());
        auto transport = std::make_unique<ScriptedTransport>();
        // The transport is owned by ChatRpc inside the window; net only observes it, to script
        // answers and read what was sent.
        net = transport.get();
        window = std::make_unique<chat::TFrmHWXChat>(
            client.context, std::make_unique<chat::ChatRpc>(*client.remote, std::move(transport),
                                                            std::make_unique<testsupport::ScriptedProbe>(), chat::ChatCallPolicy()));
    }
    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    std::unique_ptr<chat::TFrmHWXChat> window;
};

TEST_F(ChatWindowTest, RefusedDocumentTopicOpensNothing)
{
    // A refused order check (result 1), a dropped connection and an empty table. Each must open
    // nothing and never reach the topic check.
    for (auto answer : {ScriptedTransport::withTables({ScriptedTransport::table({u"result:i"_s}, {{rpc::Value(1)}})}),
                        ScriptedTransport::dropped(), ScriptedTransport::withTables({rpc::Table{}})}) {
        net->sent.clear();
        net->on(u"HWX_CheckOrder"_s, -1, answer);
        EXPECT_EQ(window->OpenChat(u"T-1"_s, u"D"_s, QString(), u"O"_s, 2, 2, kWindowChatA, u"P-1"_s), -1);
        EXPECT_FALSE(window->isVisible());
        // The slash stops names such as HWX_CheckOrder from matching the filter.
        EXPECT_EQ(net->businessesSent().filter(u"HWX_Check/"_s).size(), 0);
    }
    // An unanswered topic check opens nothing either.
    net->on(u"HWX_CheckOrder"_s, -1, ScriptedTransport::withTables({ScriptedTransport::table({u"result:i"_s}, {{rpc::Value(0)}})}));
    net->on(u"HWX_Check"_s, -1, ScriptedTransport::errorText(u"boom"_s));
    EXPECT_EQ(window->OpenChat(u"T-1"_s, u"D"_s, QString(), u"O"_s, 2, 2, kWindowChatA, u"P-1"_s), -1);
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 0);
}

TEST_F(ChatWindowTest, RequestsRefusedByTheirChecksTellTheUserAndSendNothing)
{
    // A page's query or download: the check's text in an error box over the window.
    TOpenData query;
    // A business name made only of blanks is refused before anything is sent.
    query.Business = u"  "_s;
    rpc::Value reply;
    window->Opendata(nullptr, query, ParamText(), reply);
    EXPECT_FALSE(query.Result);
    EXPECT_EQ(client.ui.texts(), QStringList{u"业务逻辑名称不能为空！"_s});
    EXPECT_EQ(client.ui.messages.last().icon, ui::Icon::Error);

    client.ui.clear();
    TOpenData download;
    window->Downloadfile(nullptr, download, u" "_s, reply);
    EXPECT_FALSE(download.Result);
    EXPECT_EQ(client.ui.texts(), QStringList{u"输入参数不能为空！"_s});

    // An upload: the text goes back to the panel that asked, which shows it; the window shows nothing.
    client.ui.clear();
    TOpenData upload;
    // A missing local file is refused. Its text goes back in upload.Error instead of a message
    // box.
    window->Updatefile(nullptr, upload, chat::kFgChatPicture, u"BMP"_s, u"/nonexistent/a.jpg"_s, u"BMP"_s, reply);
    EXPECT_FALSE(upload.Result);
    EXPECT_EQ(upload.Error, u"找不到准备上传的文件！");
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(net->sent.isEmpty());

    // An accepted query answers as before.
    net->on(u"HWX_QryMsg"_s, -1, ScriptedTransport::ok());
    TOpenData accepted;
    accepted.Business = u"HWX_QryMsg"_s;
    window->Opendata(nullptr, accepted, ParamText(), reply);
    EXPECT_TRUE(accepted.Result);
    EXPECT_TRUE(accepted.Error.isEmpty());
    EXPECT_TRUE(reply.isRecord());
}

TEST_F(ChatWindowTest, ServiceStaffAndCloseAll)
{
    // An empty SievID table makes GetServiceStaff return an empty string.
    net->on(u"HWX_GetZSKF"_s, 1, ScriptedTransport::withTables({ScriptedTransport::table({u"SievID"_s}, {})}));
    EXPECT_EQ(window->GetServiceStaff(1), u"");
    EXPECT_EQ(net->paramsOf(u"HWX_GetZSKF"_s, 1).value(0).text(),
              u"DataAction=1\r\nCrop="_s + client.net->corpGuid + u"\r\nResultDataset=1\r\n"_s);

    // Scripts the topic check and the page's HWX_NewChat for one conversation, then opens it as
    // the platform's service chat. A result of 0 means it opened.
    auto open = [&](const QString& chat) {
        net->on(u"HWX_Check"_s, -1, ScriptedTransport::withTables({ScriptedTransport::table(
                                         {u"ChatGUID"_s, u"ChatCropGUID"_s}, {{rpc::Value(u"T"_s), rpc::Value(chat)}})}));
        net->on(u"HWX_NewChat"_s, -1, ScriptedTransport::withTables(
                                          {ScriptedTransport::table({u"result:i"_s}, {{rpc::Value(0)}}), rpc::Table{},
                                           ScriptedTransport::table({u"ChatCropGUID"_s, u"ShortName"_s, u"Lever:i"_s},
                                                                    {{rpc::Value(chat), rpc::Value(u"澄岚平台"_s), rpc::Value(10)}})}));
        return window->OpenChat(u"T"_s, chat::kCorpPlatform, u"U"_s, QString(), 10, 2, chat::kCorpPlatform, QString());
    };
    ASSERT_EQ(open(kWindowChatA), 0);
    ASSERT_EQ(open(kWindowChatB), 0);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
    // The page caption joins a fixed label with the ShortName from the HWX_NewChat answer.
    EXPECT_EQ(window->kqpgcntrlChat->Getpage(0)->Caption(), u"专属客服:澄岚平台");
    testsupport::saveScreenshot(window.get(), u"chat_window_two_pages"_s);

    // With two pages the close asks first. No keeps both pages; Yes closes them all and hides the
    // window.
    client.ui.answers = {ui::No};
    window->frmCloseClick();
    EXPECT_EQ(client.ui.messages.last().text, u"您确定要关闭所有沟通窗口吗?");
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 2);
    client.ui.answers = {ui::Yes};
    window->frmCloseClick();
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 0);
    EXPECT_FALSE(window->isVisible());

    // With one page there is no question.
    open(kWindowChatA);
    const qsizetype shown = client.ui.messages.size();
    window->frmCloseClick();
    EXPECT_EQ(client.ui.messages.size(), shown);
    EXPECT_EQ(window->kqpgcntrlChat->Pagecount(), 0);
}

TEST_F(ChatWindowTest, PopupsForMessagesNoticesAndReminders)
{
    // Kind 0 is the plain new-message pop-up, and it has no close button.
    window->newHint(0);
    ASSERT_TRUE(window->FNewMessage);
    EXPECT_TRUE(window->FNewMessage->isVisible());
    EXPECT_EQ(window->FNewMessage->windowTitle(), u"新消息");
    EXPECT_EQ(window->FNewMessage->LblText->text(), u"您有新的消息");
    EXPECT_FALSE(window->FNewMessage->BtnClose->isVisibleTo(window->FNewMessage));
    // A second hint while the pop-up is visible does not place it again.
    window->FNewMessage->move(10, 10);
    window->newHint(0);
    EXPECT_EQ(window->FNewMessage->pos(), QPoint(10, 10)) << "a visible pop-up is left where it is";

    // "查看" restores the minimised chat window.
    window->showMinimized();
    window->FNewMessage->BtnView->click();
    EXPECT_FALSE(window->FNewMessage->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    // Kind 3 is a reminder. Its text is split at "||" into the label and the order type, and it is
    // set to close itself.
    window->newHint(3, u"青枫示范汽修向您提交了采购单||1"_s);
    QPointer<chat::TFrmKqMsgHint> order = window->FNewOrder;
    ASSERT_TRUE(order);
    EXPECT_EQ(order->LblText->text(), u"青枫示范汽修向您提交了采购单");
    EXPECT_EQ(order->OrderType, 1);
    EXPECT_TRUE(order->AutoClose);
    // The label shows plain text, so markup in a reminder is not interpreted.
    EXPECT_EQ(order->LblText->textFormat(), Qt::PlainText);
    testsupport::saveScreenshot(order, u"chat_reminder_popup"_s);
    // A zero interval makes the pop-up finish rising on the next timer turn.
    order->TmrPopup->setInterval(0);
    order->TmrPopup->start();
    ASSERT_TRUE(testsupport::waitFor([&] { return !order->TmrPopup->isActive(); })) << "risen";
    EXPECT_FALSE(order->TmrClose->isActive()) << "edition KH never closes a pop-up by itself";
    order->BtnClose->click();
    // The QPointer becomes null once the closed pop-up is deleted.
    EXPECT_TRUE(testsupport::waitFor([&] { return order.isNull(); })) << "a closed reminder pop-up is freed";
}

TEST(ChatReminderText, LabelAndOrderType)
{
    struct Case {
        QString text;
        QString label;
        int type;
    };
    // The label is the text before the first "||". The type is the number after it only when there
    // is exactly one separator followed by a number; otherwise it is -1. For example, "a||b||2"
    // gives "a" and -1.
    for (const Case& c : {Case{u"abc||1"_s, u"abc"_s, 1}, Case{u"abc||0"_s, u"abc"_s, 0}, Case{u"abc"_s, u"abc"_s, -1},
                          Case{u"abc||x"_s, u"abc"_s, -1}, Case{u"a||b||2"_s, u"a"_s, -1}, Case{u"abc||"_s, u"abc"_s, -1}}) {
        const chat::ReminderText r = chat::parseReminder(c.text);
        EXPECT_EQ(r.label, c.label) << qPrintable(c.text);
        EXPECT_EQ(r.orderType, c.type) << qPrintable(c.text);
    }
}

TEST(ChatToast, SelfClosingOnlyInEditionPT)
{
    // The same pop-up in two editions: only PT starts the close timer after rising.
    for (const QString& edition : {u"KH"_s, u"PT"_s}) {
        chat::TFrmKqMsgHint hint;
        hint.Edition = edition;
        hint.AutoClose = true;
        // Placed in an 800×600 work area, the risen pop-up's bottom edge sits at y = 600.
        hint.placeIn(QRect(0, 0, 800, 600));
        hint.TmrPopup->setInterval(0);
        hint.popup();
        ASSERT_TRUE(testsupport::waitFor([&] { return !hint.TmrPopup->isActive(); })) << "risen";
        EXPECT_EQ(hint.TmrClose->isActive(), edition == u"PT") << qPrintable(edition);
        EXPECT_EQ(hint.y(), 600 - hint.height()) << "risen onto the work area's bottom edge";
    }
}

TEST(ChatNotices, EveryNoticeMustBeViewedBeforeTheyAreMarkedRead)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    std::atomic<bool> pending{true};
    // The window shares the pending flag with its owner and clears it once the notices are marked
    // read.
    chat::TFrmTZHint notices(client.context, pending);
    notices.setNotices({{u"1"_s, u"平台通知"_s, u"<b>欢迎</b>"_s, u"0"_s, u"G1"_s},
                        {u"2"_s, u"维护通知"_s, u"今晚维护"_s, u"0"_s, u"G2"_s}});
    notices.show();
    // The notice body is shown literally, so "<b>" appears as text.
    EXPECT_EQ(notices.Edit1->text(), u"平台通知") << "the first notice is shown at once";
    EXPECT_EQ(notices.RichEdit1->toPlainText(), u"<b>欢迎</b>");
    testsupport::saveScreenshot(&notices, u"chat_notice_window"_s);
    // The second notice has not been viewed yet, so OK only warns. Nothing is sent and the flag
    // stays set.
    notices.BtnOk->click();
    EXPECT_EQ(client.ui.messages.last().text, u"您还有未查看的通知!");
    EXPECT_TRUE(client.net->paramsOf(u"HWX_MsgHint"_s).isEmpty());
    EXPECT_TRUE(pending.load());

    // Selecting the second row counts as viewing it. The mark-read request is then made to fail by
    // a dropped connection.
    notices.List->setCurrentRow(1);
    client.net->on(u"HWX_MsgHint"_s, 2, ScriptedTransport::dropped());
    client.probe->reachable = [] { return true; };
    notices.BtnOk->click();
    const QList<ParamText> sent = client.net->paramsOf(u"HWX_MsgHint"_s, 2);
    ASSERT_FALSE(sent.isEmpty());
    // Every notice's GUID is sent, quoted and comma-separated, in list order.
    EXPECT_EQ(sent[0].value(u"datarowid"), u"'G1','G2'");
    EXPECT_FALSE(pending.load()) << "cleared also when the request failed";
    EXPECT_FALSE(notices.isVisible());
}
