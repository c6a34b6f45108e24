#pragma once
// A chat page control as the chat window makes it, with the conversation page as its page kind, over requests
// answered from a script and recorded; the tool windows and the clock replaced by recorders.

#include "chat/pages/ChatPageTools.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace pagetest {

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

inline const QString kMe = u"11111111-2222-4333-8444-555555555555"_s;
inline const QString kColleague = u"22222222-2222-4333-8444-555555555555"_s;
inline const QString kOther = u"33333333-2222-4333-8444-555555555555"_s;
inline const QString kMyCorp = u"CCCCCCCC-2222-4333-8444-555555555555"_s;
inline const QString kOtherCorp = u"DDDDDDDD-2222-4333-8444-555555555555"_s;
inline const QString kChat = u"AAAAAAAA-0000-4000-8000-000000000001"_s;
inline const QString kItemA = u"AAAAAAAA-1111-4000-8000-000000000001"_s;
inline const QString kItemB = u"BBBBBBBB-1111-4000-8000-000000000001"_s;

// The answer of "HWX_NewChat" for a topic.
struct Topic {
    int level = 10;
    QString caption = u"5号订单"_s;
    QString shortNameA = u"澄湖汽配"_s;
    QString shortNameB = u"青枫示范汽修"_s;
    QList<std::pair<QString, QString>> membersA = {{kOther, u"老周"_s}};
    QList<std::pair<QString, QString>> membersB = {{kMe, u"管理员"_s}, {kColleague, u"小王"_s}};
    int result = 0;
};

rpc::Value newChatReply(const Topic& t);
rpc::Table membersTable(const QList<std::pair<QString, QString>>& members, const QString& item);

class FakeRequests : public kq::ChatRequests {
public:
    struct Call {
        QString business;
        ParamText params;
    };
    QList<Call> calls;
    QStringList uploads;  // the full names of the pictures uploaded
    Topic topic;
    // Answers a business call; by default HWX_NewChat from `topic`, everything else Result True.
    std::function<bool(const QString& business, const ParamText&, rpc::Value& reply)> answer;
    std::function<bool(const QString& fullName, rpc::Value& reply)> upload;
    QString uploadRefusal;  // not empty: the uploads are refused by their check with this text, nothing is sent
    std::function<bool(const QString& fileId, rpc::Value& reply)> download;

    FakeRequests();
    void Opendata(QObject*, TOpenData& info, const ParamText& params, rpc::Value& reply) override;
    void Downloadfile(QObject*, TOpenData& info, const QString& fileGuid, rpc::Value& reply) override;
    void Updatefile(QObject*, TOpenData& info, const QString&, const QString&, const QString& fullName,
                    const QString&, rpc::Value& reply) override;
    QStringList businesses() const;
    QList<Call> callsOf(const QString& business) const;
};

class PageTest : public ::testing::Test {
protected:
    PageTest();
    ~PageTest() override;
    // Opens a conversation as the chat window does; the page, or null when it was refused.
    kq::TConversationSheet* open(int chatType = 2, int initType = 1);

    testsupport::FakeUiServices ui;
    QWidget window;
    kq::Tkqpagecontrol* pages = nullptr;
    FakeRequests requests;
    chatpages::PageTools savedTools;
    QList<QImage> picturesShown;
    QList<chat::UserCardData> cardsShown;
    QImage screenshot;
    QDateTime clock = QDateTime(QDate(2024, 12, 10), QTime(22, 51, 7));
};

}  // namespace pagetest
