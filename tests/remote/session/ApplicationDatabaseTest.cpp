// The session data module against a scripted server: what each load sends, how the tables come out (also from
// replies that lack tables, columns or rows), the rights merge and check, and the query error.

#include "FakeSecretStore.h"

#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "remote/AppContext.h"
#include "remote/LoginStore.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScriptedTransport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCorp = QStringLiteral("8800000001");
const QString kQueryError = QStringLiteral("查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。");

// The scripted transport of the test support, answering GetData by "Business/DataAction"; a call without an
// answer gets Result False.
class ScriptedTransport : public testsupport::ScriptedTransport {
public:
    // Replies are keyed by BusinessName alone, or by "BusinessName/DataAction" when the call's
    // parameter text names a DataAction.
    QHash<QString, rpc::Value> replies;

    ScriptedTransport()
    {
        fallback = refused();
        onCall = [this](const remote::RpcCall& call) {
            // Calls other than GetData, such as the login, get the support class's default answer.
            if (call.method != u"GetData")
                return defaultAnswer(call);
            // For example, GetDistrict with DataAction=1 looks up "GetDistrict/1", while
            // GetRightsList, which sends no DataAction, is looked up as just "GetRightsList".
            const ParamText params = ParamText::fromText(call.params.text(u"Params"));
            QString key = call.params.text(u"BusinessName");
            if (params.contains(u"DataAction"))
                key += QLatin1Char('/') + params.value(u"DataAction");
            if (replies.contains(key))
                return remote::RpcOutcome::answered(replies.value(key));
            return defaultAnswer(call);
        };
    }

    // The parameter lines of a call, "|"-joined for readable failures.
    QString paramsOf(int index) const
    {
        // sent records every call in order, so index counts calls since the last clear.
        const ParamText params = ParamText::fromText(sent[index].params.text(u"Params"));
        QStringList lines;
        for (const auto& [k, v] : params.lines())
            lines << k + QLatin1Char('=') + v;
        return lines.join(QLatin1Char('|'));
    }
};

// The probe always reports reachable, so the remote access never treats the server as down.
class NeverDown : public remote::IConnectivityProbe {
public:
    bool isReachable() override { return true; }
};

rpc::Table table(const QList<rpc::Field>& fields, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    t.fields = fields;
    t.rows = rows;
    return t;
}

rpc::Record reply(const QList<rpc::Table>& datasets)
{
    // For two tables this gives ResultCount 2 and tables named Dataset0 and Dataset1, in the order
    // given.
    rpc::Record r{{QStringLiteral("Result"), true}, {QStringLiteral("ResultCount"), qint64(datasets.size())}};
    for (int i = 0; i < datasets.size(); ++i)
        r.set(QStringLiteral("Dataset") + QString::number(i), datasets[i]);
    return r;
}

const rpc::Field kRightId{QStringLiteral("RightID"), FieldType::Guid, 36};
const rpc::Field kEnabled{QStringLiteral("Enabled"), FieldType::Boolean, 0};

class ApplicationDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    testsupport::FakeUiServices uiFake;
    AppContext context;
    // Owned by remoteAccess after the move; the raw pointer stays valid for as long as
    // remoteAccess lives.
    ScriptedTransport* transport = nullptr;
    std::unique_ptr<TdmRemoteAccess> remoteAccess;
    std::unique_ptr<TdmApplicationDatabase> db;

    void SetUp() override
    {
        auto t = std::make_unique<ScriptedTransport>();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards.
        transport = t.get();
        remoteAccess = std::make_unique<TdmRemoteAccess>(context, std::move(t), std::make_unique<NeverDown>(),
                                                         remote::RemoteSettings{});
        // Services and remote access are registered before the database is built and then
        // registered itself; its login store lives in the temporary directory with a fake secret
        // store.
        context.setServices(uiFake);
        context.setRemote(*remoteAccess);
        db = std::make_unique<TdmApplicationDatabase>(context);
        context.setDatabase(*db);
        db->useLoginStore(dir.filePath(QStringLiteral("kqClient.ini")), std::make_unique<sessiontest::FakeSecretStore>());
    }

    void login(const QString& user)
    {
        ASSERT_TRUE(remoteAccess->UserLoginOperate(kCorp, user, QStringLiteral("pw")));
        // The login sends calls of its own; clearing sent makes the indices in each test count
        // only the loads.
        transport->sent.clear();
    }

    void serveRights(const QList<QList<rpc::Value>>& own, const QList<QList<rpc::Value>>& list)
    {
        // Both tables share the RightID and Enabled columns: the first holds the user's own
        // settings, the second the rights list.
        transport->replies.insert(QStringLiteral("GetRightsList"),
                                  reply({table({kRightId, kEnabled}, own), table({kRightId, kEnabled}, list)}));
    }
};

TEST_F(ApplicationDatabaseTest, EveryLoadSendsItsBusinessAndParameterLines)
{
    login(QStringLiteral("li"));
    db->GetCompany();
    db->GetCurrentUserRights();
    db->GetDistrict2();
    db->GetSelfArea();
    db->GetMainUIValues();
    db->GetMainUINews();
    // Six loads give six GetData calls, in call order.
    ASSERT_EQ(transport->sent.size(), 6);
    const QList<std::pair<QString, QStringList>> expected{
        {QStringLiteral("GetCompanyInfo"), {QStringLiteral("DataAction=3"), QStringLiteral("ResultDataset=1")}},
        {QStringLiteral("GetRightsList"), {QStringLiteral("ResultDataset=1")}},
        {QStringLiteral("GetDistrict"), {QStringLiteral("DataAction=1"), QStringLiteral("ResultDataset=1")}},
        {QStringLiteral("GetDistrict"), {QStringLiteral("DataAction=4"), QStringLiteral("ResultDataset=1")}},
        {QStringLiteral("GetDataForMainUI"),
         {QStringLiteral("DataAction=0"), QStringLiteral("ResultDataset=1"), QStringLiteral("VersionCode=KH")}},
        {QStringLiteral("GetDataForMainUI"),
         {QStringLiteral("DataAction=11"), QStringLiteral("ResultDataset=1"), QStringLiteral("VersionCode=KH")}},
    };
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(transport->sent[i].method, QStringLiteral("GetData"));
        EXPECT_EQ(transport->sent[i].params.find(u"BusinessName")->text(), expected[i].first);
        EXPECT_EQ(transport->paramsOf(i).toStdString(), expected[i].second.join(QLatin1Char('|')).toStdString()) << i;
    }
    // Every one of them failed (the script answers Result False): one message each.
    EXPECT_EQ(uiFake.texts(), QStringList(6, kQueryError));
}

TEST_F(ApplicationDatabaseTest, FailedLoadShowsTheMessageOnceAndKeepsTheTable)
{
    login(QStringLiteral("li"));
    transport->replies.insert(
        QStringLiteral("GetDistrict/1"),
        reply({table({{QStringLiteral("DocEntry"), FieldType::Guid, 36}, {QStringLiteral("name"), FieldType::String, 100}},
                     {{QStringLiteral("3D1E0F4A-0000-4000-8000-000000000011"), QStringLiteral("北京市")}})}));
    // The first load fills one row; after the reply is removed, the second load fails, shows the
    // message once and leaves that row in place.
    ASSERT_TRUE(db->GetDistrict2());
    transport->replies.remove(QStringLiteral("GetDistrict/1"));
    EXPECT_FALSE(db->GetDistrict2());
    EXPECT_EQ(uiFake.texts(), QStringList{kQueryError});
    ASSERT_EQ(db->kbmtblDistrict2->recordCount(), 1);
    EXPECT_EQ(db->kbmtblDistrict2->value(0, u"name").toString(), QStringLiteral("北京市"));
}

TEST_F(ApplicationDatabaseTest, CompanyWithoutRowsLeavesAnEmptyTableThatReadsBlank)
{
    login(QStringLiteral("li"));
    transport->replies.insert(
        QStringLiteral("GetCompanyInfo/3"),
        reply({table({{QStringLiteral("Name"), FieldType::String, 100}, {QStringLiteral("BlHisID"), FieldType::Guid, 36}},
                     {{QStringLiteral("示例汽修有限公司"), QStringLiteral("B1B1B1B1-0000-4000-8000-000000000001")}})}));
    ASSERT_TRUE(db->GetCompany());
    EXPECT_EQ(db->kbmtblCompany->fieldByName(u"Name").asString(), QStringLiteral("示例汽修有限公司"));

    transport->replies.insert(QStringLiteral("GetCompanyInfo/3"),
                              reply({table({{QStringLiteral("Name"), FieldType::String, 100}}, {})}));
    ASSERT_TRUE(db->GetCompany());
    EXPECT_EQ(db->kbmtblCompany->recordCount(), 0);
    EXPECT_EQ(db->kbmtblCompany->fieldCount(), 0);
    EXPECT_EQ(db->kbmtblCompany->fieldByName(u"BlHisID").asString(), QString());
    EXPECT_EQ(db->kbmtblCompany->fieldByName(u"Name").asString(), QString());

    // A reply that carries no table at all is read the same way.
    transport->replies.insert(QStringLiteral("GetCompanyInfo/3"), rpc::Record{{QStringLiteral("Result"), true}});
    ASSERT_TRUE(db->GetCompany());
    EXPECT_EQ(db->kbmtblCompany->fieldCount(), 0);
    // None of these replies counts as a failure, so no message is shown.
    EXPECT_TRUE(uiFake.messages.isEmpty());
}

TEST_F(ApplicationDatabaseTest, OwnRightsOverrideTheListOrAreAppended)
{
    login(QStringLiteral("li"));
    // Own settings replace list entries with the same id, list-only ids stay and own-only ids are
    // appended: three list rows plus one appended give four.
    serveRights({{rights::purchase, true}, {rights::delivery, false}, {rights::userManage, true}},
                {{rights::purchase, false}, {rights::delivery, true}, {rights::payment, true}});
    ASSERT_TRUE(db->GetCurrentUserRights());
    EXPECT_EQ(db->mtCustomRight->recordCount(), 4);
    struct Row {
        const char* name;
        QString id;
        bool expected;
    };
    const QList<Row> rows{
        {"own setting wins over the list (granted)", rights::purchase, true},
        {"own setting wins over the list (withdrawn)", rights::delivery, false},
        {"only in the list", rights::payment, true},
        {"only in the own settings: appended", rights::userManage, true},
        {"in neither", rights::vehicles, false},
        {"lower-case id against an upper-case row", rights::purchase.toLower(), false},
        {"blank id", QStringLiteral("  "), false},
        {"id with a blank around it", rights::purchase + QLatin1Char(' '), false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(db->CheckOperateRights(r.id), r.expected) << r.name;
}

TEST_F(ApplicationDatabaseTest, RightsReplyWithoutListStillMergesTheOwnSettings)
{
    login(QStringLiteral("li"));
    // With only one table, the list is missing and the own settings alone are merged.
    transport->replies.insert(QStringLiteral("GetRightsList"),
                              reply({table({kRightId, kEnabled}, {{rights::companyInfo, true}})}));
    ASSERT_TRUE(db->GetCurrentUserRights());
    EXPECT_TRUE(db->CheckOperateRights(rights::companyInfo));
    EXPECT_FALSE(db->CheckOperateRights(rights::purchase));
}

TEST_F(ApplicationDatabaseTest, AdministratorHoldsEveryRightInAnyLetterCase)
{
    // This account, in any letter case, holds every right, even for an empty or unknown id; a
    // different name such as "keeper" does not.
    for (const QString& account : {QStringLiteral("KEEPR"), QStringLiteral("KeePr"), QStringLiteral("keepr")}) {
        login(account);
        EXPECT_TRUE(db->CheckOperateRights(rights::purchase)) << qPrintable(account);
        EXPECT_TRUE(db->CheckOperateRights(QString())) << qPrintable(account);
        EXPECT_TRUE(db->CheckOperateRights(QStringLiteral("not a right"))) << qPrintable(account);
    }
    login(QStringLiteral("keeper"));
    EXPECT_FALSE(db->CheckOperateRights(rights::purchase));
}

TEST_F(ApplicationDatabaseTest, FailedRightsLoadRefusesEveryGuardedFeature)
{
    login(QStringLiteral("li"));
    // Without a scripted reply the load gets Result False and fails, and from then on every right
    // is refused.
    EXPECT_FALSE(db->GetCurrentUserRights());
    for (const QString& id : rights::all())
        EXPECT_FALSE(db->CheckOperateRights(id));
}

TEST_F(ApplicationDatabaseTest, GateShowsTheRefusalTexts)
{
    login(QStringLiteral("li"));
    serveRights({{rights::purchase, true}}, {});
    ASSERT_TRUE(db->GetCurrentUserRights());
    // Each refused check shows one message: require fails for a right not granted, requireAny
    // passes when any listed right is held, and requireRightsAdmin refuses this user, giving two
    // messages in all.
    RightsGate gate(*db, uiFake);
    EXPECT_TRUE(gate.require(rights::purchase));
    EXPECT_TRUE(gate.requireAny({rights::priceManage, rights::purchase}));
    EXPECT_TRUE(uiFake.messages.isEmpty());
    EXPECT_FALSE(gate.require(rights::delivery));
    EXPECT_EQ(uiFake.lastText(), QStringLiteral("对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。"));
    EXPECT_FALSE(gate.requireRightsAdmin());
    EXPECT_EQ(uiFake.lastText(), QStringLiteral("您没有权限进行操作，如果您要进行操作，请联系管理员。"));
    EXPECT_EQ(uiFake.messages.size(), 2);
}

TEST_F(ApplicationDatabaseTest, NewsSetsTheServerDateAndThePreviousEntryDate)
{
    login(QStringLiteral("li"));
    const QDateTime server(QDate(2026, 12, 12), QTime(9, 30));
    const rpc::Table news = table({{QStringLiteral("Title"), FieldType::String, 100},
                                   {QStringLiteral("AutoShowW"), FieldType::Integer, 0}},
                                  {{QStringLiteral("系统升级通知"), qint64(1)}});
    const rpc::Table date = table({{QStringLiteral("pServerDate"), FieldType::DateTime, 0}}, {{server}});
    transport->replies.insert(QStringLiteral("GetDataForMainUI/11"), reply({news, date}));
    ASSERT_TRUE(db->GetMainUINews());
    EXPECT_EQ(db->ServerDate, server);
    // On this user's first news query the previous entry date is set one day before the server
    // date.
    EXPECT_EQ(db->LastEnterDate, server.addDays(-1));  // the first news query of this user
    EXPECT_EQ(db->kbmtblNews->fieldByName(u"Title").asString(), QStringLiteral("系统升级通知"));

    // The next query: the previous entry date is the server date of the last one. A reply without the date
    // table keeps the server date it had.
    transport->replies.insert(QStringLiteral("GetDataForMainUI/11"), reply({news}));
    ASSERT_TRUE(db->GetMainUINews());
    EXPECT_EQ(db->ServerDate, server);
    EXPECT_EQ(db->LastEnterDate, server);
    EXPECT_TRUE(uiFake.messages.isEmpty());
}

TEST_F(ApplicationDatabaseTest, RememberedLoginsBelongToTheSessionCompany)
{
    login(QStringLiteral("li"));
    // The entry is given another company account, yet the last company stays the session's and
    // loading the session company's list finds the entry, so remembered logins are stored under
    // the session company.
    db->AddUser(QStringLiteral("9900000009"), QStringLiteral("li"), QStringLiteral("pw"), true);
    EXPECT_EQ(db->LastCorpAccount(), kCorp);
    db->LoginAccountList().clear();
    db->LoadUserList(kCorp);
    ASSERT_EQ(db->LoginAccountList().size(), 1);
    EXPECT_EQ(db->LoginAccountList()[0].UserPassword, QStringLiteral("pw"));
    EXPECT_TRUE(db->canKeepPasswords());
}

}  // namespace
