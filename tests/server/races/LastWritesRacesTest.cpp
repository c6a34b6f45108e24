// Writes that decide on what they read, sent at once by several users of one workshop to two server processes on
// one database, on SQLite and on PostgreSQL: leaving a group chat never leaves a side without members; the first
// openings of a topic (or of two users' one-to-one chat) make one conversation; a line's custom values and its
// template copy are stored once; a line's configuration confirmation keeps one answer per element.

#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/DesignArea.h"
#include "server/areas/EnquiryArea.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;

namespace {

namespace lwcodes = server::enquiry::codes;

const QString lwCorpAccount = u"3100000001"_s;  // the demo workshop
constexpr int lwUsers = 6;

class LastWritesRaces : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        for (int i = 0; i < lwUsers; ++i) {
            accounts.push_back(srv.addAccount(lwCorpAccount, u"racer%1"_s.arg(i), u"Racer-2026-%1"_s.arg(i),
                                              {rights::enquiryPrices}));
            keys << srv.login(accounts.back());
            ASSERT_FALSE(keys.back().isEmpty());
        }
        corp = accounts.front().corpGuid;
        ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    }

    // The n-th call of a race, on the two server processes in turn, by the n-th user (round robin) unless one is
    // named.
    RaceCall call(int n, const QString& business, const QStringList& lines, int user = -1)
    {
        return {n % 2 ? second.baseUrl() : srv.baseUrl(),
                testsupport::getDataRequest(business, lines, keys[user < 0 ? n % lwUsers : user]), u"/$Business"_s,
                {}};
    }

    // "ok <the first row's field>" of an answer that succeeded, what went wrong otherwise.
    static QString outcome(const testsupport::RawResult& r, const QString& field)
    {
        if (!r.reply || r.reply->isError() || !r.reply->result.record().boolean(u"Result"))
            return testsupport::answerText(r);
        return u"ok "_s + testsupport::cell(testsupport::ServerFixture::dataset(r.reply->result.record(), 0), 0, field);
    }
    static std::string seen(int round, const QStringList& answers)
    {
        return "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
    }

    // A live enquiry of the workshop with one pending line of the demo part that has a custom-information template.
    QString newLine()
    {
        const QString enquiry = server::newGuid();
        const QString line = server::newGuid();
        srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, Status, InqStats, Lever, MaxSrlNo, CarType) "
                 u"VALUES (?, ?, ?, ?, ?, 2, 1, 0)"_s,
                 {enquiry, corp, QString(u"XJ-"_s + enquiry.left(8)), lwcodes::recLive, lwcodes::pstPending});
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, KQPartID, Lever, SerialNo, Num, Status, InqStats, "
                 u"Remark, CreMan, Credate, CfgCnfrm) VALUES (?, ?, ?, ?, 2, 1, 1, ?, ?, '', ?, ?, 0)"_s,
                 {line, corp, enquiry, server::kDemoDesignPart, lwcodes::recLive, lwcodes::pstPending,
                  accounts.front().userGuid, server::nowText()});
        return line;
    }

    testsupport::ServerFixture srv;
    QTemporaryDir files;
    testsupport::ServerProcess second;
    std::vector<testsupport::ServerFixture::Account> accounts;
    QStringList keys;
    QString corp;
};

ORVANE_ON_BOTH_DATABASES(LastWritesRaces);

// Every member of a group's side leaves at once, round after round: all but one leave, the last is told so and
// stays, and the side keeps exactly that member.
TEST_P(LastWritesRaces, MembersLeavingAGroupAtOnceLeaveItsLastMember)
{
    for (int round = 0; round < 6; ++round) {
        const QString topic = server::newGuid();
        QStringList open{u"chattype=1"_s, u"Lever=2"_s, u"ChatGUID="_s + topic, u"OrderCaption=班组"_s, u"CropGUID="_s,
                         u"DESCropGUID="_s, u"addUserCropGUID="_s, u"MYUserGuid="_s, u"UserLever=1"_s,
                         u"DESUserCount="_s + QString::number(lwUsers - 1), u"ResultDataset=1"_s};
        for (int i = 1; i < lwUsers; ++i)
            open << u"DESUserGuid%1="_s.arg(i - 1) + accounts[size_t(i)].userGuid;
        ASSERT_FALSE(srv.getData(u"HWX_NewChat"_s, open, keys[0]).isError());
        const QString chat = srv.scalar(u"SELECT ChatCropGUID FROM HWXChats WHERE ChatGUID = ?"_s, {topic}).toString();
        const QString side = srv.scalar(u"SELECT ChatCropItemGUID FROM HWXChatSides WHERE ChatCropGUID = ? "
                                        u"AND CropGUID = ?"_s,
                                        {chat, corp})
                                 .toString();
        ASSERT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropItemGUID = ?"_s, {side}), lwUsers);

        std::vector<RaceCall> calls;
        for (int i = 0; i < lwUsers; ++i)
            calls.push_back(call(i, u"HWX_OutChat"_s, {u"ChatCropItemGUID="_s + side, u"ResultDataset=1"_s}));
        QStringList answers;
        for (const testsupport::RawResult& r : testsupport::raceCalls(calls))
            answers << outcome(r, u"Result"_s);
        EXPECT_EQ(answers.count(u"ok 0"_s), lwUsers - 1) << seen(round, answers);
        EXPECT_EQ(answers.count(u"ok 2"_s), 1) << seen(round, answers);
        EXPECT_EQ(srv.count(u"HWXChatMembers"_s, u"ChatCropItemGUID = ?"_s, {side}), 1) << seen(round, answers);
    }
}

// First openings meeting: eight of a new topic at once, and eight of two users' one-to-one chat (each sending a
// topic id of its own, as the client does): each makes one conversation, and every opening is answered with it.
TEST_P(LastWritesRaces, FirstOpeningsAtOnceMakeOneConversation)
{
    const QString me = accounts[0].userGuid;
    const QString other = accounts[1].userGuid;
    const auto check = [](const QString& topic, int type, const QString& to) {
        return QStringList{u"ChatMe="_s, u"CropGUID="_s, u"DESCropGUID="_s, u"Order="_s, u"Lever=2"_s,
                           u"Chattype="_s + QString::number(type), u"ChatGUID="_s + topic, u"Chatto="_s + to,
                           u"ResultDataset=1"_s};
    };
    const struct {
        const char* name;
        bool pair;  // the calls are the first two users' (call n by user n % 2), else every user's
        // The lines of the n-th call of a round, about the round's topic.
        std::function<QStringList(int n, const QString& topic)> lines;
        // The conversations the round's openings are about.
        QString where;
        std::function<QVariantList(const QString& topic)> values;
    } cases[] = {
        {"a topic", false, [&](int, const QString& topic) { return check(topic, 2, QString()); }, u"ChatGUID = ?"_s,
         [](const QString& topic) { return QVariantList{topic}; }},
        {"a one-to-one chat", true,
         [&](int n, const QString&) { return check(server::newGuid(), 0, n % 2 ? me : other); },
         u"Chattype = 0 AND ChatCropGUID IN (SELECT a.ChatCropGUID FROM HWXChatMembers a JOIN HWXChatMembers b "
         u"ON b.ChatCropGUID = a.ChatCropGUID WHERE a.UserGUID = ? AND b.UserGUID = ?)"_s,
         [&](const QString&) { return QVariantList{me, other}; }},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 4; ++round) {
            const QString topic = server::newGuid();
            std::vector<RaceCall> calls;
            for (int i = 0; i < 8; ++i)
                calls.push_back(c.pair ? call(i / 2, u"HWX_Check"_s, c.lines(i, topic), i % 2)
                                       : call(i, u"HWX_Check"_s, c.lines(i, topic)));
            QStringList answers;
            for (const testsupport::RawResult& r : testsupport::raceCalls(calls))
                answers << outcome(r, u"ChatCropGUID"_s);
            const std::string what = std::string(c.name) + ", " + seen(round, answers);
            EXPECT_EQ(srv.count(u"HWXChats"_s, c.where, c.values(topic)), 1) << what;
            EXPECT_TRUE(answers.first().startsWith(u"ok "_s)) << what;
            EXPECT_EQ(answers.count(answers.first()), answers.size()) << what;
            // The next round of the one-to-one case starts over.
            if (c.pair)
                srv.exec(u"DELETE FROM HWXChats WHERE "_s + c.where, c.values(topic));
        }
    }
}

// A new line's custom values linked to its part and saved by several users at once: every save is stored, the
// line has one value row with the saved value and one copy of its part's template.
TEST_P(LastWritesRaces, ALinesFirstValueSavesAtOnceKeepOneRowAndOneTemplateCopy)
{
    const int templateRows = srv.count(u"DesignTemplates"_s, u"PartGUID = ?"_s, {server::kDemoDesignPart});
    ASSERT_GT(templateRows, 0);
    for (int round = 0; round < 4; ++round) {
        const QString line = newLine();
        std::vector<RaceCall> calls;
        for (int i = 0; i < 8; ++i)
            calls.push_back(i % 2 ? call(i, u"GetDesginInfo"_s, {u"DataAction=4"_s, u"PartGuid="_s + line,
                                                                  u"pstr=info1='前轮'"_s, u"ResultDataset=0"_s})
                                  : call(i, u"GetDesginInfo"_s, {u"DataAction=16"_s, u"dataCount=1"_s,
                                                                  u"RecordGuid1="_s + line,
                                                                  u"PartGuid1="_s + server::kDemoDesignPart,
                                                                  u"ResultDataset=0"_s}));
        QStringList answers;
        for (const testsupport::RawResult& r : testsupport::raceCalls(calls))
            answers << testsupport::answerText(r);
        EXPECT_EQ(answers.count(QString()), 8) << seen(round, answers);
        EXPECT_EQ(srv.count(u"DesignValues"_s, u"RecordGUID = ?"_s, {line}), 1) << seen(round, answers);
        EXPECT_EQ(srv.scalar(u"SELECT info1 FROM DesignValues WHERE RecordGUID = ?"_s, {line}).toString(), u"前轮"_s);
        EXPECT_EQ(srv.count(u"DesignLineTemplates"_s, u"LineGUID = ?"_s, {line}), templateRows) << seen(round, answers);
    }
}

// A line's quality, quantity and chosen values confirmed by several users at once: each element keeps one answer,
// and the line can then be confirmed.
TEST_P(LastWritesRaces, ConfirmationsOfALineAtOnceKeepOneAnswerPerElement)
{
    for (int round = 0; round < 4; ++round) {
        const QString line = newLine();
        const QString enquiry = srv.scalar(u"SELECT InquiryID FROM OIPD WHERE DocEntry = ?"_s, {line}).toString();
        QStringList values;
        for (int v = 0; v < 2; ++v) {
            values << server::newGuid();
            srv.exec(u"INSERT INTO OIPD3 (DatarowID, CorpGUID, DocEntry, InquiryID, ConfigID, CfgValueID, ShowOrder, "
                     u"Name, CfgValue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {values.last(), corp, line, enquiry, server::newGuid(), server::newGuid(), v, u"包装"_s,
                      u"原厂"_s});
        }
        std::vector<RaceCall> calls;
        for (int i = 0; i < 8; ++i) {
            if (i % 4 < 2)
                calls.push_back(call(i, u"GetInquiryDocumentsPT"_s,
                                     {u"DataAction=14"_s, u"DocEntry="_s + line, u"Status=1"_s,
                                      u"CHName="_s + (i % 4 ? u"品质"_s : u"数量"_s), u"ResultDataset=0"_s}));
            else
                calls.push_back(call(i, u"GetInquiryDocumentsPT"_s,
                                     {u"DataAction=12"_s, u"DatarowID="_s + values[i % 2], u"Confirmed=1"_s,
                                      u"ResultDataset=0"_s}));
        }
        QStringList answers;
        for (const testsupport::RawResult& r : testsupport::raceCalls(calls))
            answers << testsupport::answerText(r);
        EXPECT_EQ(answers.count(QString()), 8) << seen(round, answers);
        for (const QString& name : {u"品质"_s, u"数量"_s})
            EXPECT_EQ(srv.count(u"LineBaseConfirms"_s, u"DocEntry = ? AND CHName = ?"_s, {line, name}), 1)
                << seen(round, answers);
        for (const QString& value : std::as_const(values))
            EXPECT_EQ(srv.count(u"LineItemConfirms"_s, u"DatarowID = ?"_s, {value}), 1) << seen(round, answers);
        const rpc::Reply confirmed = srv.getData(u"GetCofirmPartConfig"_s,
                                                 {u"DataAction=11"_s, u"DocEntry="_s + line, u"ResultDataset=0"_s},
                                                 keys[0]);
        EXPECT_TRUE(!confirmed.isError() && confirmed.result.record().boolean(u"Result"));
        EXPECT_EQ(srv.scalar(u"SELECT CfgCnfrm FROM OIPD WHERE DocEntry = ?"_s, {line}).toInt(), 1);
    }
}

} // namespace
