// The message area of a conversation in the order of its times: a message a poll hands over late goes in above the
// entries of later times (also above an own send and a message of several lines), messages of one time keep the
// order they came in, an own send and its failure line are entries of the time they show, and both parties of a
// conversation, whose messages arrive in different orders, see it in the same order.

#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "tests/chat/pages/PageFixture.h"

#include <QTextBlock>

using namespace pagetest;

namespace {

QDateTime at16(int minute, int second)
{
    return QDateTime(QDate(2024, 12, 10), QTime(16, minute, second));
}

TMsgData received(const QString& corp, const QString& sender, const QDateTime& when, const QString& text)
{
    TMsgData m;
    m.SenderID = kOther;
    m.SenderName = sender;
    m.CorpShortName = corp;
    m.ChatCorpID = kChat;
    m.Content = text;
    m.Credate = when;
    return m;
}

QStringList linesOf(kq::TConversationSheet* page)
{
    QStringList out;
    for (QTextBlock b = page->ChartPanel->FMsgShow->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

class OrderedMessages : public PageTest {
protected:
    void send(kq::TConversationSheet* page, const QDateTime& when, const QString& text)
    {
        clock = when;
        page->ChartPanel->FMsgEditor->setPlainText(text);
        page->ChartPanel->FSendbtnClick();
    }
    // Opens the conversation as the given party (its company and user short names).
    kq::TConversationSheet* openAs(const QString& corp, const QString& user)
    {
        pages->Logininfo.CorpShortName = corp;
        pages->Logininfo.UserShortName = user;
        return open();
    }
};

TEST_F(OrderedMessages, AMessageHandedOverLateStandsWhereItsTimeIs)
{
    kq::TConversationSheet* page = open();
    ASSERT_TRUE(page);
    page->Addmsgto(received(u"澄湖汽配"_s, u"老周"_s, at16(4, 0), u"第一条"_s));
    send(page, at16(4, 6), u"我的回复"_s);
    page->Addmsgto(received(u"澄湖汽配"_s, u"老周"_s, at16(4, 10), u"第三条"_s));
    // Late: a message of two lines from before the own send, and one of the same time as the first.
    page->Addmsgto(received(u"澄湖汽配"_s, u"老周"_s, at16(4, 3), u"第二条\n还有一行"_s));
    page->Addmsgto(received(u"澄湖汽配"_s, u"小李"_s, at16(4, 0), u"同时到的"_s));
    // The server's answer of a failed send: an entry of the time it was tried.
    requests.answer = [](const QString&, const ParamText&, rpc::Value& reply) {
        reply = rpc::Record{{u"Result"_s, false}};
        return true;
    };
    send(page, at16(4, 8), u"没发出去"_s);

    EXPECT_EQ(linesOf(page), (QStringList{u"澄湖汽配(老周)： 2024-12-10 16:04:00"_s, u"第一条"_s,
                                          u"澄湖汽配(小李)： 2024-12-10 16:04:00"_s, u"同时到的"_s,
                                          u"澄湖汽配(老周)： 2024-12-10 16:04:03"_s, u"第二条"_s, u"还有一行"_s,
                                          u"青枫示范汽修(管理员)： 2024-12-10 16:04:06"_s, u"我的回复"_s,
                                          u"您的信息：没发出去"_s, u"发送失败！"_s,
                                          u"澄湖汽配(老周)： 2024-12-10 16:04:10"_s, u"第三条"_s}))
        << linesOf(page).join(u'|').toStdString();
}

TEST_F(OrderedMessages, BothPartiesSeeTheConversationInTheOrderOfItsTimes)
{
    // K30 sends at 16:04:06; F25's message of 16:04:00 reaches K30 only at the next poll.
    kq::TConversationSheet* k30 = openAs(u"青枫示范汽修"_s, u"K30"_s);
    ASSERT_TRUE(k30);
    send(k30, at16(4, 6), u"收到，马上安排"_s);
    k30->Addmsgto(received(u"澄湖汽配"_s, u"F25"_s, at16(4, 0), u"前刹车片有货吗？"_s));
    k30->Addmsgto(received(u"澄湖汽配"_s, u"F25"_s, at16(4, 10), u"好的"_s));
    const QStringList seenByK30 = linesOf(k30);
    pages->Closepage(k30);

    // F25 sent first, then got K30's answer, then answered it.
    kq::TConversationSheet* f25 = openAs(u"澄湖汽配"_s, u"F25"_s);
    ASSERT_TRUE(f25);
    send(f25, at16(4, 0), u"前刹车片有货吗？"_s);
    f25->Addmsgto(received(u"青枫示范汽修"_s, u"K30"_s, at16(4, 6), u"收到，马上安排"_s));
    send(f25, at16(4, 10), u"好的"_s);

    const QStringList expected{u"澄湖汽配(F25)： 2024-12-10 16:04:00"_s,     u"前刹车片有货吗？"_s,
                               u"青枫示范汽修(K30)： 2024-12-10 16:04:06"_s, u"收到，马上安排"_s,
                               u"澄湖汽配(F25)： 2024-12-10 16:04:10"_s,     u"好的"_s};
    EXPECT_EQ(seenByK30, expected) << seenByK30.join(u'|').toStdString();
    EXPECT_EQ(linesOf(f25), expected) << linesOf(f25).join(u'|').toStdString();
}

}  // namespace
