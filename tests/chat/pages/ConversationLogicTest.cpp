// What a conversation page decides without a widget: titles by level and kind, the order of the topic opening's
// lines, the text a message is sent with, the size of a sent picture, the name a shared file is saved under, the
// caption of a new group and the platform's account on a card.

#include "chat/pages/ConversationLogic.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the title table: the level and chat type go in, and the bar and tab texts the page
// should show for the company 澄湖汽配 and the order caption 5号订单 come out.
struct TitleCase {
    const char* name;
    int level;
    int chatType;
    QString bar;
    QString tab;
};

class TopicTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TopicTitleTest, BarAndTabFollowLevelAndKind)
{
    const TitleCase& c = GetParam();
    const chatpages::TopicTitles t = chatpages::topicTitles(c.level, c.chatType, u"澄湖汽配"_s, u"5号订单"_s);
    EXPECT_EQ(t.bar, c.bar);
    EXPECT_EQ(t.tab, c.tab);
}

// Levels 10, 9 and 11 add a prefix to both texts, while 5, 8 and 12 add none. With chat type 2 the
// bar joins the company to the order caption; with type 1 it shows the caption alone. The tab
// shows the company in every case except level 1.
INSTANTIATE_TEST_SUITE_P(
    Levels, TopicTitleTest,
    ::testing::Values(TitleCase{"InternalGroupShowsTheServerCaption", 1, 1, u"内部群聊:5号订单"_s, u"5号订单"_s},
                      TitleCase{"ExclusiveServiceBetweenCompanies", 10, 2, u"专属客服:澄湖汽配5号订单"_s,
                                u"专属客服:澄湖汽配"_s},
                      TitleCase{"QuotingWithinTheCompany", 2, 1, u"正在报价:5号订单"_s, u"正在报价:澄湖汽配"_s},
                      TitleCase{"Complaints", 9, 2, u"投诉与建议:澄湖汽配5号订单"_s, u"投诉与建议:澄湖汽配"_s},
                      TitleCase{"EnquiryTalk", 11, 2, u"询价沟通:澄湖汽配5号订单"_s, u"询价沟通:澄湖汽配"_s},
                      TitleCase{"LevelFiveHasNoPrefix", 5, 2, u"澄湖汽配5号订单"_s, u"澄湖汽配"_s},
                      TitleCase{"LevelEightHasNoPrefix", 8, 1, u"5号订单"_s, u"澄湖汽配"_s},
                      TitleCase{"LevelTwelveHasNoPrefix", 12, 2, u"澄湖汽配5号订单"_s, u"澄湖汽配"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConversationRequests, TopicOpeningSendsItsLinesInOrderWithEveryDestinationUser)
{
    TChatData chat;
    chat.ChatType = 2;
    chat.Level = 10;
    chat.ChatID = u"TOPIC-1"_s;
    chat.OrderCaption = u"5号订单"_s;
    chat.DestCorpID = u"D-CORP"_s;
    chat.AddUserCorpID = u"A-CORP"_s;
    chat.DestUserIDs = {u"U1"_s, u"U2"_s, u"U3"_s};
    // Three ids are given but the count is 2, so only DESUserGuid0 and DESUserGuid1 appear and U3
    // is dropped.
    chat.DestUserCount = 2;  // only the counted ones go
    TLoginData me;
    me.UserGUID = u"ME"_s;
    me.CorpGUID = u"MY-CORP"_s;
    // The lines are compared as one string, so their order matters as well as their values.
    EXPECT_EQ(chatpages::newChatParams(chat, me).text(),
              u"chattype=2\r\nLever=10\r\nChatGUID=TOPIC-1\r\nOrderCaption=5号订单\r\nCropGUID=MY-CORP\r\n"
              u"DESCropGUID=D-CORP\r\naddUserCropGUID=A-CORP\r\nMYUserGuid=ME\r\nUserLever=1\r\nDESUserCount=2\r\n"
              u"ResultDataset=1\r\nDESUserGuid0=U1\r\nDESUserGuid1=U2\r\n"_s);
    // The B item is written before the A item, the count comes from the list's length (1), and
    // ADDTYPE echoes the last argument.
    EXPECT_EQ(chatpages::regetUserParams(u"IA"_s, u"IB"_s, {u"U1"_s}, 2).text(),
              u"ChatCropItemGUIDB=IB\r\nChatCropItemGUIDA=IA\r\nDESuserguidCount=1\r\nADDTYPE=2\r\n"
              u"ResultDataset=1\r\nDESuserguid0=U1\r\n"_s);
}

struct ContentCase {
    const char* name;
    QString typed;
    QString sent;
};

class MessageContentTest : public ::testing::TestWithParam<ContentCase> {};

// A line break in any form ends its segment with character 11, including the last segment. A
// single line is left as it is.
TEST_P(MessageContentTest, EveryBreakBecomesAVerticalTab)
{
    EXPECT_EQ(chatpages::messageContent(GetParam().typed), GetParam().sent);
}

// Character 11 is the vertical tab that every sent line break turns into.
const QString VT(QChar(11));
INSTANTIATE_TEST_SUITE_P(
    Texts, MessageContentTest,
    ::testing::Values(ContentCase{"SingleLineUnchanged", u"你好 a=b"_s, u"你好 a=b"_s},
                      ContentCase{"CrLfLines", u"a\r\nb"_s, u"a"_s + VT + u"b"_s + VT},
                      ContentCase{"EditLineFeeds", u"a\nb\nc"_s, u"a"_s + VT + u"b"_s + VT + u"c"_s + VT},
                      ContentCase{"LoneCarriageReturn", u"a\rb"_s, u"a"_s + VT + u"b"_s + VT},
                      ContentCase{"SelectionParagraphSeparator", u"a"_s + QChar(0x2029) + u"b"_s,
                                  u"a"_s + VT + u"b"_s + VT},
                      ContentCase{"InjectedKeyStaysInTheValue", u"hi\nSendManGUID=X"_s,
                                  u"hi"_s + VT + u"SendManGUID=X"_s + VT}),
    [](const auto& info) { return std::string(info.param.name); });

// Because the typed line break becomes a vertical tab, the second line cannot act as a key of its
// own.
TEST(ConversationRequests, MessageLinesKeepTheirOrderAndAnInjectedLineStaysInsideContent)
{
    TLoginData me;
    me.UserGUID = u"ME"_s;
    me.CorpGUID = u"MY-CORP"_s;
    TCorpData a;
    a.Level = 10;
    a.ChatCorpID = u"CHAT"_s;
    const ParamText p = chatpages::sendMsgParams(me, a, u"hi\nSendManGUID=X"_s, u"PIC"_s, u"FILE"_s, u"报价.xlsx"_s);
    EXPECT_EQ(p.text(), u"RecGUID=\r\nSendManGUID=ME\r\nChartType=10\r\nAboutID=CHAT\r\nContent=hi"_s + VT
                            + u"SendManGUID=X"_s + VT
                            + u"\r\nPicguid=PIC\r\nGTfileguid=FILE\r\nGTfileName=报价.xlsx\r\nChatCropGUID=CHAT\r\n"
                              u"CropGUID=MY-CORP\r\nResultDataset=0\r\n"_s);
    // The eleven keys written above parse back to eleven entries. A twelfth entry would mean the
    // injected SendManGUID had split off as a separate key.
    EXPECT_EQ(ParamText::parse(p.text()).size(), 11);
}

TEST(ConversationDisplay, SentPicturesFitTheAreaLessItsMargin)
{
    // An area of 500 allows a width of 380, so 800×600 is scaled by 380/800 and its height becomes
    // 600×0.475 = 285.
    EXPECT_EQ(chatpages::sentPictureSize(QSize(800, 600), 500), QSize(380, 285));
    // A picture that already fits is not enlarged.
    EXPECT_EQ(chatpages::sentPictureSize(QSize(380, 100), 500), QSize(380, 100));
    // Scaling 381×3 gives a height of about 2.99, and the result expects 3 rather than 2.
    EXPECT_EQ(chatpages::sentPictureSize(QSize(381, 3), 500), QSize(380, 3));
    // The failed text is quoted unchanged, with its spaces and CRLF kept, and a blank line is
    // added before the failure notice.
    EXPECT_EQ(chatpages::sendFailedText(u"  hello \r\n"_s), u"您的信息：  hello \r\n\r\n发送失败！");
}

TEST(ConversationDisplay, HeaderLineAndDefaultGroupCaptionAtAFixedClock)
{
    TLoginData me;
    me.CorpShortName = u"青枫示范汽修"_s;
    me.UserShortName = u"管理员"_s;
    const QDateTime at(QDate(2024, 12, 10), QTime(9, 5, 7));
    // In the header the hour is not zero-padded, so 9:05:07 prints as written.
    EXPECT_EQ(chatpages::ownHeader(me, at), u"青枫示范汽修(管理员)： 2024-12-10 9:05:07");
    EXPECT_EQ(chatpages::defaultGroupCaption(QDateTime(QDate(2024, 12, 10), QTime(22, 51, 30))),
              u"临时沟通241210 22:51");
    EXPECT_EQ(chatpages::defaultGroupCaption(at), u"临时沟通241210 09:05");
}

struct SaveCase {
    const char* name;
    QString chosen;
    QString shared;
    QString target;
};

class SharedFileTargetTest : public ::testing::TestWithParam<SaveCase> {};

// The shared file's extension is added only when the chosen path does not already end with it,
// compared without regard to case. Only the final suffix counts, a dot inside a folder name is
// ignored, and a shared name with no extension adds nothing.
TEST_P(SharedFileTargetTest, TheExtensionIsAppendedWhenTheNameLacksIt)
{
    EXPECT_EQ(chatpages::sharedFileTarget(GetParam().chosen, GetParam().shared), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SharedFileTargetTest,
    ::testing::Values(SaveCase{"TypedWithoutExtension", u"/home/u/报价单"_s, u"报价单.xlsx"_s, u"/home/u/报价单.xlsx"_s},
                      SaveCase{"TypedWithExtension", u"/home/u/a.xlsx"_s, u"报价单.xlsx"_s, u"/home/u/a.xlsx"_s},
                      SaveCase{"ExtensionInOtherCase", u"/home/u/a.XLSX"_s, u"报价单.xlsx"_s, u"/home/u/a.XLSX"_s},
                      SaveCase{"ExtensionInsideTheNameOnly", u"/home/u/a.xlsx.bak"_s, u"b.xlsx"_s,
                               u"/home/u/a.xlsx.bak.xlsx"_s},
                      SaveCase{"SharedFileWithoutExtension", u"/home/u/readme"_s, u"README"_s, u"/home/u/readme"_s},
                      SaveCase{"DotInAServerFolderIsNoExtension", u"/home/u/x"_s, u"../v1.2/README"_s,
                               u"/home/u/x"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConversationDisplay, ThePlatformsAccountIsShownByName)
{
    // The first account is replaced by a name, while any other account text is returned as it was
    // given.
    EXPECT_EQ(chatpages::cardAccountText(u"7304815926"_s), u"澄岚商联网平台");
    EXPECT_EQ(chatpages::cardAccountText(u"3100000002"_s), u"3100000002");
}

}  // namespace
