// The conversation page driven offscreen over scripted requests: titles and members as the topic's kind wants
// them, refused topics, the send flow (pictures, then the text, one header), failed and empty sends, file uploads
// and their display, leaving a group, the invitation and the member card.

#include "chat/pages/kqPanelGrid.SelectUser.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.MembersPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "tests/chat/pages/PageFixture.h"
#include "tests/support/DialogDriver.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace pagetest;

namespace {

// Builds a solid-colour RGB32 image of the given size, for the tests to put in the message editor.
// Only its size is checked later: picture(300, 120) must come back as a 300x120 picture.
QImage picture(int w, int h, QColor c = QColor(200, 60, 40))
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

// Returns a message view's text line by line. Each image sits in the document as an object
// replacement character, so those characters are removed first. That way a line holding only a
// picture reads as an empty string, and text lines compare as plain strings.
QStringList viewLines(QTextEdit* view)
{
    return view->toPlainText().remove(QChar(QChar::ObjectReplacementCharacter)).split(u'\n');
}

// Counts image fragments over every block of the document. It tests the char format of each
// fragment, so the count does not depend on how text and pictures are split into blocks.
int imagesIn(QTextDocument* doc)
{
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++n;
    return n;
}

}  // namespace

// The service topic keeps the order suffix in its title label but not in its caption. Cropinfoa
// holds the counterpart's conversation and item, and Cropinfob holds the own side's item and
// company.
TEST_F(PageTest, ServiceTopicShowsBothSidesAndItsTitles)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Caption(), u"专属客服:澄湖汽配");
    EXPECT_EQ(page->FLbcropshortname->text(), u"专属客服:澄湖汽配5号订单");
    EXPECT_EQ(page->Cropinfoa.ChatCorpID, kChat);
    EXPECT_EQ(page->Cropinfoa.ChatTopicID, kItemA);
    EXPECT_EQ(page->Cropinfob.ChatTopicID, kItemB);
    EXPECT_EQ(page->Cropinfob.CorpID, kMyCorp);
    // The leave button shows on this topic. On the one-to-one topic below it is hidden.
    EXPECT_TRUE(page->ChartPanel->FOutbtn->isVisibleTo(page));
    kq::TMembersPage* members = page->membersPage();
    ASSERT_TRUE(members);
    // Both sides are listed here: the counterpart in list a with one band and the own side in list
    // b with two bands, two rows a page.
    EXPECT_FALSE(members->ownSideOnly());
    EXPECT_EQ(members->FGroplbshortnamea->text(), u"澄湖汽配");
    EXPECT_EQ(members->FGroplbshortnameb->text(), u"青枫示范汽修");
    EXPECT_EQ(members->FGropgridpanela.grid->bands().size(), 1);
    EXPECT_EQ(members->FGropgridpanelb.grid->bands().size(), 2);
    EXPECT_EQ(members->FGropgridpanelb.grid->MaxRow, 2);
    EXPECT_EQ(page->sideBUserIds(), (QStringList{kMe, kColleague}));
    // The four information pages, the document page's tab shown outside the "GS" edition.
    ASSERT_EQ(page->FPagectlinfo->Pagecount(), 4);
    QStringList captions;
    for (int i = 0; i < 4; ++i)
        captions << page->infoPage(i)->Caption();
    EXPECT_EQ(captions, (QStringList{u"参与人员"_s, u"单据信息"_s, u"共享文件"_s, u"消息记录"_s}));
    EXPECT_TRUE(page->infoPage(1)->Tabvisible());
    // The members page, index 0, is active when the page opens.
    EXPECT_EQ(page->FPagectlinfo->Activepage(), page->infoPage(0));

    // The window and the page control get one fixed size so that the saved screenshot always has
    // the same dimensions.
    window.resize(980, 640);
    pages->resize(980, 640);
    testsupport::saveScreenshot(&window, u"chat_conversation_page"_s);
}

TEST_F(PageTest, OneToOneTopicIsTitledWithTheOtherMemberAndCannotBeLeft)
{
    // Level 0 on the scripted topic gives the one-to-one case. Both the caption and the title then
    // carry the other member's name, with no suffix.
    requests.topic.level = 0;
    kq::TConversationSheet* page = open(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Caption(), u"小王");
    EXPECT_EQ(page->FLbcropshortname->text(), u"小王");
    EXPECT_FALSE(page->ChartPanel->FOutbtn->isVisibleTo(page));
    EXPECT_EQ(page->Cropinfoa.ChatCorpID, kChat) << "the page is still found by its conversation";
    // The page control finds the page by the conversation id, even though its title is now a
    // person's name.
    EXPECT_EQ(pages->Pageofchat(kChat), page);
    // Internal topics show the own side alone, eight a page.
    kq::TMembersPage* members = page->membersPage();
    EXPECT_TRUE(members->ownSideOnly());
    EXPECT_EQ(members->FGropgridpanelb.grid->MaxRow, 8);
    // With the counterpart side hidden, the own caption moves to the top (y 0) and the own grid
    // box takes the space, 428 pixels high at this size.
    EXPECT_EQ(members->FGropcaptionb->y(), 0);
    EXPECT_EQ(members->FGropgridpanelb.box->height(), 428);
}

// A member list answered with another party's members besides the counterpart's: that party is listed under its
// own company between the two, each list two members a page, all inside the page; an answer without it goes back
// to two lists.
TEST_F(PageTest, AThirdPartysMembersAreListedUnderTheirCompanyBetweenTheTwoSides)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    kq::TMembersPage* members = page->membersPage();
    // A third item id and a platform user id, both in UUID form, that appear nowhere in the
    // fixture's scripted members.
    const QString itemC = u"CCCCCCCC-1111-4000-8000-000000000001"_s;
    const QString platformUser = u"44444444-2222-4333-8444-555555555555"_s;
    // answer(withThird) installs a reply used for every request. The first table holds the
    // counterpart's row under kItemA and, when asked, the platform user's row under itemC, each
    // with its company short name. The second table holds the own member for kItemB.
    const auto answer = [&](bool withThird) {
        QList<QList<rpc::Value>> rows{{rpc::Value(kOther), rpc::Value(u"老周"_s), rpc::Value(kItemA),
                                       rpc::Value(u"澄湖汽配"_s)}};
        if (withThird)
            rows.append({rpc::Value(platformUser), rpc::Value(u"平台客服"_s), rpc::Value(itemC),
                         rpc::Value(u"澄岚平台"_s)});
        const QStringList columns{u"UserGUID"_s, u"userCaption"_s, u"ChatCropItemGUID"_s, u"ShortName"_s};
        // The lambda captures rows and columns by value because it is called after answer() has
        // returned and its locals are gone.
        requests.answer = [rows, columns](const QString&, const ParamText&, rpc::Value& reply) {
            reply = ScriptedTransport::withTables({ScriptedTransport::table(columns, rows),
                                                   membersTable({{kMe, u"管理员"_s}}, kItemB)})
                        .reply;
            return true;
        };
    };
    // Reads the userCaption column of every record in a member table, in row order, so the lists
    // can be compared as name lists.
    const auto names = [](MemTable& t) {
        QStringList out;
        for (int row = 0; row < t.recordCount(); ++row)
            out << t.cell(row, t.fieldIndex(u"userCaption")).toString();
        return out;
    };
    // The window is sized and shown so the members page is laid out for real. The y positions and
    // the height bound checked below are measured on that layout.
    window.resize(780, 680);
    pages->resize(780, 680);
    window.show();

    answer(true);
    // Regetuser asks for the members again and rebuilds the lists from whichever answer is
    // installed at that moment.
    page->Regetuser(kItemA, kItemB, {}, 1);
    ASSERT_TRUE(members->showsThirdParty());
    EXPECT_EQ(names(members->FGropkbmtablea), QStringList{u"老周"_s});
    EXPECT_EQ(members->FGroplbshortnamec->text(), u"澄岚平台"_s);
    EXPECT_EQ(names(members->FGropkbmtablec), QStringList{u"平台客服"_s});
    EXPECT_EQ(names(members->FGropkbmtableb), QStringList{u"管理员"_s});
    // The three captions and their grid boxes must run top to bottom in this order.
    // geometry().bottom() is the last pixel row of a widget, so a strictly greater y means the
    // widgets do not overlap.
    const QList<QWidget*> topDown{members->FGropcaptiona, members->FGropgridpanela.box, members->FGropcaptionc,
                                  members->FGropgridpanelc.box, members->FGropcaptionb, members->FGropgridpanelb.box};
    for (qsizetype i = 0; i < topDown.size(); ++i) {
        EXPECT_TRUE(topDown[i]->isVisibleTo(members)) << i;
        if (i > 0)
            EXPECT_GT(topDown[i]->y(), topDown[i - 1]->geometry().bottom()) << i;
    }
    EXPECT_LE(members->FGropgridpanelb.box->geometry().bottom(), members->height()) << "the own list stays inside";
    EXPECT_EQ(members->FGropgridpanela.grid->MaxRow, 2);
    // The third list has one band, for its single platform member.
    EXPECT_EQ(members->FGropgridpanelc.grid->bands().size(), 1);
    testsupport::saveScreenshot(&window, u"chat_three_parties"_s);

    // Without the third party's row, list c and its caption hide again. List a goes back to four
    // rows a page, and the own caption sits directly under list a's box, at its bottom plus one.
    answer(false);
    page->Regetuser(kItemA, kItemB, {}, 1);
    EXPECT_FALSE(members->showsThirdParty());
    EXPECT_FALSE(members->FGropcaptionc->isVisibleTo(members));
    EXPECT_FALSE(members->FGropgridpanelc.box->isVisibleTo(members));
    EXPECT_EQ(members->FGropgridpanela.grid->MaxRow, 4);
    EXPECT_EQ(members->FGropcaptionb->y(), members->FGropgridpanela.box->geometry().bottom() + 1);
}

TEST_F(PageTest, DocumentPageIsHiddenInTheGsEdition)
{
    // The edition is set on the page control before the page is created. The document tab, info
    // page 1, is then hidden.
    pages->Edition = u"GS"_s;
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->infoPage(1)->Tabvisible());
}

TEST_F(PageTest, RefusedTopicsTellWhyRemoveThePageAndCloseTheWindowWithTheLast)
{
    // Refusal codes 1 and 2 each show their own message, and no page is added. ui is cleared each
    // round so texts() holds just that message. The window is shown again each round because the
    // previous round closed it.
    for (const auto& [result, text] : {std::pair{1, u"您没有权限进入此沟通话题"_s}, std::pair{2, u"此询价沟通话题已经过期!"_s}}) {
        window.show();
        ui.clear();
        requests.topic.result = result;
        EXPECT_EQ(open(2), nullptr);
        EXPECT_EQ(ui.texts(), QStringList{text});
        EXPECT_EQ(pages->Pagecount(), 0);
        EXPECT_FALSE(window.isVisible()) << "the last page went: the window closed";
    }
    // With another conversation open the window stays.
    window.show();
    // Result 0 lets the first page open. Result 1 then refuses the second request, for
    // conversation OTHER. One page remains, so the window stays visible.
    requests.topic.result = 0;
    ASSERT_TRUE(open(2));
    requests.topic.result = 1;
    // A page request for a conversation id other than the one already open.
    TInitSheetData init;
    init.AddType = 1;
    init.NeedOpenData = true;
    init.InitType = 1;
    init.ChatID = u"OTHER"_s;
    pages->Newpage(init, TChatData{});
    EXPECT_EQ(pages->Pagecount(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PageTest, TwoPicturesAndTextGoAsTwoPictureMessagesThenTheTextUnderOneHeader)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    kq::Tchartpanel* panel = page->ChartPanel;
    // The panel and its view get fixed sizes so the expected picture width is predictable. For
    // example, if the view is 500 wide, the 800-pixel picture shows 380 wide, because the view
    // width less 120 is kept.
    panel->resize(500, 500);
    panel->FMsgShow->resize(500, 300);
    // The editor holds a picture, two lines of text, then a second picture.
    panel->FMsgEditor->AddBitmapToDisplay(picture(800, 600));
    panel->FMsgEditor->insertPlainText(u"请看这两张图\n左前大灯"_s);
    panel->FMsgEditor->AddBitmapToDisplay(picture(100, 50));
    // Calls are cleared so businesses() lists only the requests made by this send.
    requests.calls.clear();
    panel->FSendbtn->click();

    // Each picture is uploaded and then sent as its own message, in editor order. The text goes
    // last, as a single message.
    EXPECT_EQ(requests.businesses(), (QStringList{u"Upload"_s, u"HWX_SendMsg"_s, u"Upload"_s, u"HWX_SendMsg"_s,
                                                  u"HWX_SendMsg"_s}));
    const auto sends = requests.callsOf(u"HWX_SendMsg"_s);
    ASSERT_EQ(sends.size(), 3);
    for (int i = 0; i < 2; ++i) {
        // Picture messages carry a picture id and empty content, and the two ids differ.
        EXPECT_FALSE(sends[i].params.value(u"Picguid").isEmpty());
        EXPECT_EQ(sends[i].params.value(u"Content"), u"");
    }
    EXPECT_NE(sends[0].params.value(u"Picguid"), sends[1].params.value(u"Picguid"));
    // Line breaks go out as character 11, one after each line including the last. For example,
    // "a\nb" is sent as "a", 11, "b", 11.
    EXPECT_EQ(sends[2].params.value(u"Content"), u"请看这两张图"_s + QChar(11) + u"左前大灯"_s + QChar(11));
    EXPECT_EQ(sends[2].params.value(u"Picguid"), u"");
    EXPECT_EQ(sends[2].params.value(u"ChatCropGUID"), kChat);
    // The text message is sent with ChartType 10, from kMe to conversation kChat.
    EXPECT_EQ(sends[2].params.value(u"ChartType"), u"10");
    EXPECT_EQ(sends[2].params.value(u"SendManGUID"), kMe);
    // The temporary pictures are gone; the input is empty.
    ASSERT_EQ(requests.uploads.size(), 2);
    // Each uploaded file was a temporary file named with the zv_ prefix, and each one has been
    // deleted by the end of the send.
    for (const QString& f : requests.uploads) {
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(u"zv_"_s)) << f.toStdString();
        EXPECT_FALSE(QFileInfo::exists(f));
    }
    EXPECT_TRUE(panel->FMsgEditor->toPlainText().isEmpty());

    const QStringList lines = viewLines(panel->FMsgShow);
    // The sender header with its time appears exactly once and opens the view, even though three
    // messages went out.
    EXPECT_EQ(lines.count(u"青枫示范汽修(管理员)： 2024-12-10 22:51:07"_s), 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.first(), u"青枫示范汽修(管理员)： 2024-12-10 22:51:07");
    // The text's two lines close the view, split at the breaks that were typed.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{u"请看这两张图"_s, u"左前大灯"_s}));
    EXPECT_EQ(imagesIn(panel->FMsgShow->document()), 2);
    // The wide picture fits the area less its margin.
    QTextBlock b = panel->FMsgShow->document()->begin();
    // Tracks the largest image width in the view. That is the 800-pixel picture, scaled down; the
    // 100-pixel one is narrower.
    int widest = 0;
    for (; b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                widest = std::max(widest, int(it.fragment().charFormat().toImageFormat().width()));
    EXPECT_EQ(widest, panel->FMsgShow->width() - 120);
}

// The pages ask and tell the user through the services their page control was given, like every form through its
// context, not through whatever services the program has installed meanwhile.
TEST_F(PageTest, PagesUseTheServicesOfTheirPageControl)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    // A second fake services object created after the page exists. The empty-input message must
    // still reach the fixture's ui and not this object.
    testsupport::FakeUiServices installedLater;
    page->ChartPanel->FSendbtn->click();
    EXPECT_EQ(ui.lastText(), u"请先输入您要发送的内容。");
    EXPECT_TRUE(installedLater.messages.isEmpty());
}

TEST_F(PageTest, FailedTextSendsEmptyInputsAndUploadErrors)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    kq::Tchartpanel* panel = page->ChartPanel;

    // Nothing typed at all.
    panel->FSendbtn->click();
    EXPECT_EQ(ui.lastText(), u"请先输入您要发送的内容。");

    // Only breaks and blanks: nothing sent, the input cleared.
    requests.calls.clear();
    panel->FMsgEditor->setPlainText(u"\n  \n"_s);
    panel->FSendbtn->click();
    // Input made only of breaks and blanks sends no request at all.
    EXPECT_TRUE(requests.calls.isEmpty());
    EXPECT_TRUE(panel->FMsgEditor->toPlainText().isEmpty());

    // A text the server does not take.
    requests.answer = [](const QString&, const ParamText&, rpc::Value& reply) {
        reply = rpc::Record{{u"Result"_s, false}};
        return false;
    };
    panel->FMsgEditor->setPlainText(u"hello"_s);
    panel->FSendbtn->click();
    EXPECT_EQ(viewLines(panel->FMsgShow).mid(viewLines(panel->FMsgShow).size() - 2),
              (QStringList{u"您的信息：hello"_s, u"发送失败！"_s}));

    // An upload refused before it was sent ends the send there: the text stays, nothing more goes.
    requests.calls.clear();
    // The scripted upload refuses with this text, and the user is shown the text unchanged.
    requests.uploadRefusal = u"上传文件不能大于5M"_s;
    panel->FMsgEditor->setPlainText(u"看图"_s);
    panel->FMsgEditor->AddBitmapToDisplay(picture(20, 20));
    panel->FSendbtn->click();
    EXPECT_EQ(requests.businesses(), QStringList{u"Upload"_s});
    EXPECT_EQ(ui.lastText(), u"上传文件不能大于5M");
    EXPECT_TRUE(panel->FMsgEditor->toPlainText().contains(u"看图"_s));
    // The temporary picture is still deleted after a refused upload.
    EXPECT_FALSE(QFileInfo::exists(requests.uploads.last()));
}

TEST_F(PageTest, AConversationClosedWhileAPictureIsSentSendsNothingMore)
{
    // A QPointer, so the test can see the page being deleted during the send.
    QPointer<kq::TConversationSheet> page = open(2);
    ASSERT_TRUE(page);
    kq::Tchartpanel* panel = page->ChartPanel;
    panel->FMsgEditor->setPlainText(u"两张图"_s);
    panel->FMsgEditor->AddBitmapToDisplay(picture(20, 20));
    panel->FMsgEditor->AddBitmapToDisplay(picture(30, 30));
    // Every upload succeeds with file id F-1.
    requests.upload = [](const QString&, rpc::Value& reply) {
        reply = rpc::Record{{u"Result"_s, true}, {u"FileID"_s, u"F-1"_s}};
        return true;
    };
    requests.answer = [&](const QString& business, const ParamText&, rpc::Value& reply) {
        reply = rpc::Record{{u"Result"_s, true}};
        if (business == u"HWX_SendMsg")
            delete page.data();  // the user closed the conversation while its first picture went out
        return true;
    };
    requests.calls.clear();
    panel->FSendbtn->click();
    // The page is gone, and only the first picture's upload and message went out. The second
    // picture and the text were never sent.
    EXPECT_FALSE(page);
    EXPECT_EQ(requests.businesses(), (QStringList{u"Upload"_s, u"HWX_SendMsg"_s}));
}

TEST_F(PageTest, AClipboardOfFormattedTextAlonePastesAndSendsItsText)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    kq::Tchartpanel* panel = page->ChartPanel;
    // Mime data holding HTML only. The assert confirms it has no plain text, so the paste has to
    // take its text from the HTML. QClipboard::setMimeData takes ownership of this object.
    auto* copied = new QMimeData;
    copied->setHtml(u"<html><body><p>左前<b>大灯</b>总成</p></body></html>"_s);
    ASSERT_FALSE(copied->hasText());
    QGuiApplication::clipboard()->setMimeData(copied);

    // The editor's paste action drops the bold markup and keeps only the text.
    panel->FMsgEditor->FMipaste->trigger();
    EXPECT_EQ(panel->FMsgEditor->toPlainText(), u"左前大灯总成"_s);
    requests.calls.clear();
    panel->FSendbtn->click();
    // The pasted text counts as content, so the empty-input message must not appear.
    EXPECT_FALSE(ui.texts().contains(u"请先输入您要发送的内容。"_s)) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(requests.callsOf(u"HWX_SendMsg"_s).size(), 1);
    EXPECT_TRUE(requests.callsOf(u"HWX_SendMsg"_s).first().params.value(u"Content").startsWith(u"左前大灯总成"_s));
}

TEST_F(PageTest, TheCalculatorButtonStartsTheFirstInstalledCalculatorOrSaysThereIsNone)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    kq::Tchartpanel* panel = page->ChartPanel;
    EXPECT_TRUE(panel->FJsqbtn->isVisibleTo(panel));
    EXPECT_EQ(panel->FJsqbtn->toolTip(), u"系统计算器"_s);
    // asked records each list of names handed to startProgram, and started records the program
    // that ran. The fake starts the first name in the list that is in installed.
    QList<QStringList> asked;
    QStringList installed, started;
    chatpages::tools().startProgram = [&](const QStringList& programs) {
        asked << programs;
        for (const QString& p : programs)
            if (installed.contains(p)) {
                started << p;
                return true;
            }
        return false;
    };

    // None installed: the user is told so.
    panel->FJsqbtn->click();
    ASSERT_EQ(asked.size(), 1);
    // The first name the button asks for is gnome-calculator.
    EXPECT_EQ(asked[0].first(), u"gnome-calculator"_s);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(ui.lastText(), u"没有找到系统计算器，请先安装一个计算器程序。"_s);

    // Two of the usual ones installed: the first of the list starts, silently.
    ui.messages.clear();
    // With both installed, kcalc starts and nothing is shown. Because the fake takes the first
    // installed name in list order, kcalc must come before xcalc in the button's list.
    installed = {u"xcalc"_s, u"kcalc"_s};
    panel->FJsqbtn->click();
    EXPECT_EQ(started, QStringList{u"kcalc"_s});
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(StartProgram, TheFirstInstalledOfTheNamesStarts)
{
    // Two scripts on the search path; the second one of the list is the first that exists.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a shell script that touches its mark file in dir, then makes it executable for the
    // owner. An ASSERT inside this lambda returns only from the lambda, not from the test.
    const auto script = [&](const QString& name, const QString& mark) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"#!/bin/sh\ntouch '%1'\n"_s.arg(dir.filePath(mark)).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    script(u"orvane-test-calc-b"_s, u"b-started"_s);
    script(u"orvane-test-calc-c"_s, u"c-started"_s);
    const QByteArray path = qgetenv("PATH");
    // The temporary directory goes first on PATH, so the scripts are found there. The old PATH is
    // put back at the end of the test.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);

    // Name a is absent and b is present, so b runs and the call returns true. c is never run,
    // which the missing c-started mark below confirms.
    EXPECT_TRUE(chatpages::startFirstInstalled({u"orvane-test-calc-a"_s, u"orvane-test-calc-b"_s, u"orvane-test-calc-c"_s}));
    // The program runs on its own: wait for its mark, with a deadline.
    EXPECT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(dir.filePath(u"b-started"_s)); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"c-started"_s)));
    // A list with no installed name returns false, and so does an empty list.
    EXPECT_FALSE(chatpages::startFirstInstalled({u"orvane-test-calc-a"_s}));
    EXPECT_FALSE(chatpages::startFirstInstalled({}));
    qputenv("PATH", path);
}

TEST_F(PageTest, FileUploadsAnnounceTheFileAndTheDisplayStaysUntilTheLastEnds)
{
    // Postupload is replaced, so each upload is only queued here with its callback. The test then
    // finishes the uploads by hand, in the order it chooses.
    QList<std::pair<TCallBackUpdateFile, std::function<void(const TUploadResult&)>>> posted;
    pages->Postupload = [&](const TCallBackUpdateFile& r, QObject*, std::function<void(const TUploadResult&)> cb) {
        posted.append({r, std::move(cb)});
    };
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    kq::Tchartpanel* panel = page->ChartPanel;
    QTemporaryDir dir;
    const QString a = dir.filePath(u"报价单.xlsx"_s), b = dir.filePath(u"照片.zip"_s);
    for (const QString& f : {a, b}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The open-file dialog answers a, then b, one answer per click.
    ui.openFileAnswers = {a, b};
    panel->FSendfilebtn->click();
    panel->FSendfilebtn->click();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].first.FileName, a);
    // The upload request carries the chosen path and the kind kFgChatPicture.
    EXPECT_EQ(posted[0].first.KindID, chat::kFgChatPicture);
    // While uploads run, the toolbar grows to kToolBarUploadHeight and the label names the latest
    // file, b.
    EXPECT_EQ(panel->FCtrpnl->height(), kq::Tchartpanel::kToolBarUploadHeight);
    ASSERT_TRUE(panel->FUflable);
    EXPECT_EQ(panel->FUflable->text(), u"文件【"_s + b + u"】正在上传中。"_s);
    testsupport::saveScreenshot(page, u"chat_conversation_uploading"_s);

    // The first one fails at the server: nothing written, the display stays for the second.
    const QString before = panel->FMsgShow->toPlainText();
    requests.calls.clear();
    // The callbacks are called directly, so a finishes, with a failure, before b.
    posted[0].second(TUploadResult{0, a, false, rpc::Record{{u"Result"_s, false}}, {}});
    EXPECT_EQ(panel->FMsgShow->toPlainText(), before);
    EXPECT_TRUE(requests.calls.isEmpty());
    EXPECT_TRUE(panel->FUflable);

    // When b succeeds, one HWX_SendMsg announces its file id F-1 and its base name, and the view
    // gets a success line. Because b was the last upload, the label goes and the toolbar returns
    // to kToolBarHeight.
    posted[1].second(TUploadResult{0, b, true, rpc::Record{{u"Result"_s, true}, {u"FileID"_s, u"F-1"_s}}, {}});
    ASSERT_EQ(requests.callsOf(u"HWX_SendMsg"_s).size(), 1);
    const ParamText sent = requests.callsOf(u"HWX_SendMsg"_s).first().params;
    EXPECT_EQ(sent.value(u"Content"), u"管理员上传了照片.zip到文件共享");
    EXPECT_EQ(sent.value(u"GTfileguid"), u"F-1");
    EXPECT_EQ(sent.value(u"GTfileName"), u"照片.zip");
    EXPECT_EQ(viewLines(panel->FMsgShow).last(), u"您的文件 "_s + b + u" 上传成功!"_s);
    EXPECT_FALSE(panel->FUflable);
    EXPECT_EQ(panel->FCtrpnl->height(), kq::Tchartpanel::kToolBarHeight);
}

TEST_F(PageTest, LeavingAGroupKeepsThePageForTheLastOwnMemberAndClosesItOtherwise)
{
    kq::TConversationSheet* page = open(1);
    ASSERT_TRUE(page);
    QPointer<kq::TConversationSheet> guard(page);
    // HWX_OutChat answers Result 2, which the page reports as the own side having a single member,
    // and the page stays. Every other request gets a new-chat reply built from the fixture's
    // topic.
    requests.answer = [this](const QString& business, const ParamText&, rpc::Value& reply) {
        if (business == u"HWX_OutChat")
            reply = ScriptedTransport::withTables({ScriptedTransport::table({u"Result:i"_s}, {{rpc::Value(2)}})}).reply;
        else
            reply = newChatReply(requests.topic);
        return true;
    };
    // Only the first confirmation is scripted as No. The second click goes on to send the leave
    // request.
    ui.answers = {ui::No};
    page->ChartPanel->FOutbtn->click();
    EXPECT_TRUE(requests.callsOf(u"HWX_OutChat"_s).isEmpty()) << "answered No";
    page->ChartPanel->FOutbtn->click();
    ASSERT_EQ(requests.callsOf(u"HWX_OutChat"_s).size(), 1);
    // The leave request sends the own item kItemB and the own user, as CRLF-separated name=value
    // lines ending with ResultDataset=1.
    EXPECT_EQ(requests.callsOf(u"HWX_OutChat"_s)[0].params.text(),
              u"ChatCropItemGUID="_s + kItemB + u"\r\nmyuserguid="_s + kMe + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(ui.lastText(), u"无法退出,因为该群内本方只有一个人");
    EXPECT_EQ(pages->Pagecount(), 1);

    // Another conversation is active meanwhile: leaving closes this one, not the active one.
    requests.answer = [this](const QString& business, const ParamText&, rpc::Value& reply) {
        // Now HWX_OutChat answers Result 0, so leaving goes through. HWX_NewChat still opens the
        // other page.
        reply = business == u"HWX_NewChat" ? newChatReply(requests.topic)
                                           : ScriptedTransport::withTables({ScriptedTransport::table(
                                                                                {u"Result:i"_s}, {{rpc::Value(0)}})})
                                                 .reply;
        return true;
    };
    TInitSheetData other;
    other.AddType = 1;
    other.InitType = 1;
    other.ChatID = u"OTHER"_s;
    pages->Newpage(other, TChatData{});
    ASSERT_EQ(pages->Pagecount(), 2);
    // The page just opened is the active one, not the group page being left.
    kq::Tkqtabsheet* active = pages->Activepage();
    ASSERT_NE(active, page);
    page->ChartPanel->FOutbtn->click();
    EXPECT_EQ(pages->Pagecount(), 1);
    EXPECT_EQ(pages->Getpage(0), active);
    // The page leaves the control at once but is deleted later. The test waits up to 2000 ms for
    // the guard to clear.
    testsupport::waitFor([&] { return guard.isNull(); }, 2000);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PageTest, InvitingOnAOneToOneChatAnsweredNoOrCancelledChangesNothing)
{
    requests.topic.level = 0;
    kq::TConversationSheet* page = open(0);
    ASSERT_TRUE(page);
    requests.calls.clear();
    // Answering No to the question about starting a new group sends no request at all.
    ui.answers = {ui::No};
    page->ChartPanel->FAdduserbtn->click();
    EXPECT_TRUE(requests.calls.isEmpty());
    EXPECT_EQ(ui.messages.last().text, u"当前对话不能直接添加成员,您要建立新群吗？");
    EXPECT_EQ(ui.messages.last().caption, u"确认信息");

    // Yes, then the picker closed: the contacts were read, nothing else.
    ui.answers = {ui::Yes};
    // Rejecting the picker leaves only the contacts request, ChatDoMYclNew, and no page opens.
    ui.dialogHandler = [](QDialog*) { return int(QDialog::Rejected); };
    page->ChartPanel->FAdduserbtn->click();
    EXPECT_EQ(requests.businesses(), QStringList{u"ChatDoMYclNew"_s});
    EXPECT_EQ(pages->Pagecount(), 1);
}

TEST_F(PageTest, InvitingToAGroupAddsThePickedUsersToTheOpenConversation)
{
    kq::TConversationSheet* page = open(1);
    ASSERT_TRUE(page);
    // The contacts reply lists two users of the own company plus a company table. Every other
    // request gets a plain ok.
    requests.answer = [](const QString& business, const ParamText&, rpc::Value& reply) {
        if (business == u"ChatDoMYclNew") {
            reply = ScriptedTransport::withTables(
                        {ScriptedTransport::table({u"USERGUID"_s, u"Name"_s, u"ShowName"_s, u"state"_s, u"DepID"_s},
                                                  {{rpc::Value(kColleague), rpc::Value(u"王五"_s), rpc::Value(u"小王"_s),
                                                    rpc::Value(u"1"_s), rpc::Value(kMyCorp)},
                                                   {rpc::Value(kOther), rpc::Value(u"赵六"_s), rpc::Value(u"小赵"_s),
                                                    rpc::Value(u"0"_s), rpc::Value(kMyCorp)}}),
                         ScriptedTransport::table({u"DocEntry"_s, u"Name"_s},
                                                  {{rpc::Value(kMyCorp), rpc::Value(u"青枫示范汽修"_s)}})})
                        .reply;
        } else {
            reply = ScriptedTransport::ok().reply;
        }
        return true;
    };
    requests.calls.clear();
    // Ticks the band whose UserData2 is kOther, presses the add button and returns the result the
    // dialog ends with.
    ui.dialogHandler = [](QDialog* d) {
        auto* picker = qobject_cast<kq::TfrmKqSelectUser*>(d);
        for (kq::TkqBand* b : picker->grid->bands())
            if (b->UserData2 == kOther)
                b->CtlCheckBtn()->setChecked(true);
        picker->btnAdd->click();
        return d->result();
    };
    page->ChartPanel->FAdduserbtn->click();
    // After the pick, a single HWX_ReGetUser goes out, with ADDTYPE 2 and both sides' items. No
    // new conversation is created.
    ASSERT_EQ(requests.businesses(), (QStringList{u"ChatDoMYclNew"_s, u"HWX_ReGetUser"_s}));
    const ParamText p = requests.callsOf(u"HWX_ReGetUser"_s).first().params;
    EXPECT_EQ(p.value(u"ADDTYPE"), u"2");
    EXPECT_EQ(p.value(u"ChatCropItemGUIDA"), kItemA);
    EXPECT_EQ(p.value(u"ChatCropItemGUIDB"), kItemB);
    // The members that were there stay ticked; the new one follows in list order.
    EXPECT_EQ(p.value(u"DESuserguidCount"), u"2");
    EXPECT_EQ(p.value(u"DESuserguid0"), kColleague);
    EXPECT_EQ(p.value(u"DESuserguid1"), kOther);
    EXPECT_EQ(pages->Pagecount(), 1);
}

TEST_F(PageTest, MemberCardScreenshotAndPicturesGoToTheirTools)
{
    kq::TConversationSheet* page = open(2);
    ASSERT_TRUE(page);
    // Only HWX_GetUserInfo is answered; every other request fails.
    requests.answer = [](const QString& business, const ParamText&, rpc::Value& reply) {
        if (business != u"HWX_GetUserInfo")
            return false;
        reply = ScriptedTransport::withTables(
                    {ScriptedTransport::table({u"DocNum"_s, u"showname"_s, u"Mobile1"_s, u"Telephone"_s, u"Name"_s,
                                               u"Address"_s},
                                              {{rpc::Value(u"7304815926"_s), rpc::Value(u"老周"_s),
                                                rpc::Value(u"13800000000"_s), rpc::Value(u"0571-1234"_s),
                                                rpc::Value(u"澄岚平台"_s), rpc::Value(u"杭州"_s)}})})
                    .reply;
        return true;
    };
    // The first band of the counterpart list is kOther. Clicking it asks HWX_GetUserInfo for that
    // user and shows one card.
    kq::TkqBand* member = page->membersPage()->FGropgridpanela.grid->bands().value(0);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->UserData1, kOther);
    member->DoClick();
    ASSERT_EQ(cardsShown.size(), 1);
    EXPECT_EQ(requests.callsOf(u"HWX_GetUserInfo"_s).first().params.value(u"MyUserGuid"), kOther);
    // The card's DocNum shows a fixed text, not the scripted DocNum column value. The other fields
    // are copied from the reply.
    EXPECT_EQ(cardsShown[0].DocNum, u"澄岚商联网平台");
    EXPECT_EQ(cardsShown[0].showname, u"老周");
    EXPECT_EQ(cardsShown[0].Mobile1, u"13800000000");
    EXPECT_EQ(cardsShown[0].Telephone, u"0571-1234");
    EXPECT_EQ(cardsShown[0].Address, u"杭州");

    // The screenshot goes into the input; a cancelled one adds nothing.
    page->ChartPanel->SnapScreen();
    // With no screenshot set on the fixture, SnapScreen adds nothing to the editor.
    EXPECT_TRUE(page->ChartPanel->FMsgEditor->pictures().isEmpty());
    // Once a 300x120 shot is set, the cut button adds it as one picture at its full size.
    screenshot = picture(300, 120);
    page->ChartPanel->FCutpicbtn->click();
    ASSERT_EQ(page->ChartPanel->FMsgEditor->pictures().size(), 1);
    EXPECT_EQ(page->ChartPanel->FMsgEditor->pictures()[0].size(), QSize(300, 120));

    // A picture file that is none.
    QTemporaryDir dir;
    QFile bad(dir.filePath(u"bad.png"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // The open-file dialog answers a .png name that holds text bytes. The format message is shown
    // and the editor keeps its single picture.
    ui.openFileAnswers = {bad.fileName()};
    page->ChartPanel->FSendpicbtn->click();
    EXPECT_EQ(ui.lastText(), u"不能识别图片格式。");
    EXPECT_EQ(page->ChartPanel->FMsgEditor->pictures().size(), 1);
}
