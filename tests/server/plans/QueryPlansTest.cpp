// The statements behind the document lists and the dashboard keep to their indexes as a company grows: with the
// demo workshop grown to a few thousand enquiries and orders beside other companies (the server started again, so
// that it took its statistics), every statement that the lists' calls (count, ids of the first and the last page,
// details of a page) and the dashboard run is planned by SQLite without a full scan of a document table, a page's
// details never read the company's rows to find ten documents, a page is never sorted out of the whole company, and
// the dashboard has no per-row (correlated) subquery. The workshop's chat grows alike (a conversation of thousands of
// messages, thousands of notices over years): its counts and pages keep to their indexes too, and no page is sorted
// out of all of a user's notices or a conversation's messages. So does its register of thousands of vehicles.

#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "tests/support/ChatClones.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DocumentClones.h"
#include "tests/support/PgPlans.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/VehicleClones.h"

#include <QDate>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// The tables that grow with the companies' business: none of them may be read whole by a list, a page or a lookup.
const QStringList kDocumentTables{u"OIDD"_s,          u"OIPD"_s,          u"OIPQ"_s,          u"OIPD3"_s,
                                  u"OPOR"_s,          u"POR1"_s,          u"OPAY"_s,          u"ImagePairs"_s,
                                  u"HWXChats"_s,      u"HWXChatSides"_s,  u"HWXChatMembers"_s, u"HWXMessages"_s,
                                  u"HWXInbox"_s,      u"HWXHints"_s,      u"HWXHintInbox"_s,  u"District"_s,
                                  u"OSCL"_s,          u"OCGA"_s,          u"ORTA"_s,          u"POSK"_s,
                                  u"ODLN"_s,          u"ORTR"_s,          u"MCOI"_s,          u"MCOI1"_s,
                                  u"BCPL12"_s,        u"DashOwner"_s,     u"DashPart"_s};

struct Statement {
    Statement(QString sql, QVariantList values, QStringList settings = {})
        : sql(std::move(sql)), values(std::move(values)), settings(std::move(settings))
    {
    }
    QString sql;
    QVariantList values;
    QStringList settings; // the SET LOCALs of its transaction that the server ran before it
};

struct PlanLine {
    int id = 0;
    int parent = 0;
    QString detail;
};

class QueryPlansTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGrown(testsupport::Database::SQLite); }
    // The demo server on `database`, its workshop grown to a few thousand documents beside other companies and
    // started again, so that it took its statistics. As years leave a workshop, what is older than a month is
    // settled (orders received or cancelled …) and the last month holds every state.
    static void startGrown(testsupport::Database database)
    {
        const bool pg = database == testsupport::Database::PostgreSQL;
        srv = new ServerFixture;
        ASSERT_TRUE(srv->startDemo(database));
        testsupport::DocumentClones clones(srv->db(), pg);
        clones.takeTemplates();
        clones.setYears({.liveDays = 30});
        clones.seedOthers(40);
        clones.growTo(3000);
        testsupport::ChatClones(srv->db(), pg).growTo(3000);
        testsupport::VehicleClones(srv->db(), pg).growTo(3000);
        if (pg)
            QSqlQuery(srv->db()).exec(u"VACUUM ANALYZE"_s);
        srv->stop();
        ASSERT_TRUE(srv->start());
    }
    static void TearDownTestSuite()
    {
        delete srv;
        srv = nullptr;
    }

    // The statements with values that the calls ran, those that read a document table.
    std::vector<Statement> statementsOf(const std::function<void()>& calls)
    {
        QMutex mutex;
        std::vector<Statement> seen;
        QStringList settings;
        server::setStatementObserver([&](const QString& sql, const QVariantList& values) {
            QMutexLocker lock(&mutex);
            const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
            if (head == u"BEGIN"_s || head == u"COMMIT"_s || (head == u"ROLLBACK"_s && !sql.contains(u"SAVEPOINT"_s)))
                settings.clear();
            else if (sql.trimmed().startsWith(u"SET LOCAL "_s, Qt::CaseInsensitive))
                settings << sql.trimmed();
            seen.push_back({sql, values, settings});
        });
        calls();
        server::setStatementObserver({});
        std::vector<Statement> out;
        for (const Statement& s : seen)
            if (!tablesIn(s.sql).isEmpty() && (s.sql.trimmed().startsWith(u"SELECT"_s, Qt::CaseInsensitive)
                                               || s.sql.trimmed().startsWith(u"WITH"_s, Qt::CaseInsensitive)))
                out.push_back(s);
        return out;
    }

    // The document tables a statement names, with their aliases.
    static QStringList tablesIn(const QString& sql)
    {
        static const QStringList keywords{u"WHERE"_s, u"JOIN"_s, u"LEFT"_s, u"ON"_s, u"GROUP"_s, u"ORDER"_s,
                                          u"INNER"_s, u"UNION"_s, u"LIMIT"_s, u"AND"_s, u"SET"_s};
        QStringList names;
        for (const QString& t : kDocumentTables) {
            const QRegularExpression use(u"\\b(?:FROM|JOIN|UPDATE)\\s+"_s + t
                                             + u"\\b(?:\\s+(?:AS\\s+)?([A-Za-z_]\\w*))?"_s,
                                         QRegularExpression::CaseInsensitiveOption);
            for (auto it = use.globalMatch(sql); it.hasNext();) {
                const auto m = it.next();
                names << t;
                if (!m.captured(1).isEmpty() && !keywords.contains(m.captured(1).toUpper()))
                    names << m.captured(1);
            }
        }
        names.removeDuplicates();
        return names;
    }

    static std::vector<PlanLine> planOf(const Statement& s)
    {
        QSqlQuery q(srv->db());
        EXPECT_TRUE(q.prepare(u"EXPLAIN QUERY PLAN "_s + s.sql)) << s.sql.toStdString();
        for (const QVariant& v : s.values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << s.sql.toStdString();
        std::vector<PlanLine> lines;
        while (q.next())
            lines.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(3).toString()});
        return lines;
    }

    static QString text(const std::vector<PlanLine>& plan)
    {
        QString out;
        for (const PlanLine& l : plan)
            out += u"  "_s + l.detail + u'\n';
        return out;
    }

    // What is wrong with the plan of one statement; empty when nothing is.
    static QString faultsOf(const Statement& s, bool dashboard)
    {
        const std::vector<PlanLine> plan = planOf(s);
        const QStringList tables = tablesIn(s.sql);
        static const QRegularExpression scan(u"^SCAN (\\w+)"_s);
        static const QRegularExpression byCompany(u"^SEARCH (\\w+) USING (?:COVERING )?INDEX \\w+ \\(CorpGUID=\\?\\)$"_s);
        // All the rows of a company, a user or a conversation, or those of a range of dates or numbers among them.
        static const QRegularExpression byOwner(
            u"^SEARCH (\\w+) USING (?:COVERING )?INDEX \\w+ "
            u"\\((?:CorpGUID|CorpID|UserGUID|ChatCropGUID)=\\?(?: AND \\w+[<>]\\?)*\\)$"_s);
        const bool details = !dashboard && s.sql.contains(u"IN (?"_s);
        const bool paged = s.sql.contains(u"LIMIT ?"_s);
        QStringList faults;
        for (const PlanLine& l : plan) {
            if (const auto m = scan.match(l.detail); m.hasMatch() && tables.contains(m.captured(1)))
                faults << u"scans "_s + m.captured(1);
            if (const auto m = byCompany.match(l.detail); m.hasMatch() && details && tables.contains(m.captured(1)))
                faults << u"reads the company's "_s + m.captured(1) + u" to find the ids it names"_s;
            if (dashboard && l.detail.contains(u"CORRELATED"_s))
                faults << u"has a per-row subquery"_s;
            if (paged && l.detail.startsWith(u"USE TEMP B-TREE FOR ORDER BY"_s)) {
                // Sorting is fine for the few rows of a page, not for the select that reads all the rows of a
                // company, a user or a conversation.
                for (const PlanLine& other : plan)
                    if (other.parent == l.parent && byOwner.match(other.detail).hasMatch())
                        faults << u"sorts all its owner's rows for one page"_s;
            }
        }
        if (faults.isEmpty())
            return {};
        return faults.join(u", "_s) + u"\n"_s + s.sql + u"\n"_s + text(plan);
    }

    void expectIndexed(const std::vector<Statement>& statements, bool dashboard = false)
    {
        ASSERT_FALSE(statements.empty());
        for (const Statement& s : statements) {
            const QString f = faultsOf(s, dashboard);
            EXPECT_TRUE(f.isEmpty()) << f.toStdString();
        }
    }

    rpc::Record getData(const QString& business, const QStringList& lines)
    {
        const rpc::Reply r = srv->getData(business, lines, key);
        EXPECT_FALSE(r.isError());
        const rpc::Record answer = r.result.record();
        EXPECT_TRUE(answer.boolean(u"Result")) << answer.text(u"Message").toStdString();
        return answer;
    }
    QStringList idsOf(const rpc::Record& answer, const QString& column = u"DocEntry"_s)
    {
        return testsupport::column(ServerFixture::dataset(answer, 0), column);
    }
    qint64 countOf(const rpc::Record& answer, const QString& column = u"count"_s)
    {
        return testsupport::cell(ServerFixture::dataset(answer, 0), 0, column).toLongLong();
    }

    // Every statement of a list's calls (its count, the ids of its first and last page, the details of both) keeps
    // to its indexes; the list has grown to more than `grown` documents.
    void expectListIndexed(const testsupport::ListCalls& list, const QString& idColumn, qint64 grown)
    {
        qint64 count = 0;
        QStringList first, last;
        const auto statements = statementsOf([&] {
            count = countOf(getData(list.business, list.count()));
            first = idsOf(getData(list.business, list.page(10, 10)), idColumn);
            last = idsOf(getData(list.business, list.page(testsupport::ListCalls::lastTop(count), count)), idColumn);
            getData(list.business, list.details(first));
            getData(list.business, list.details(last));
        });
        EXPECT_GT(count, grown) << "the list has grown";
        EXPECT_FALSE(first.isEmpty());
        EXPECT_FALSE(last.isEmpty());
        expectIndexed(statements);
    }

    // The statements of a chat list's calls as the client makes them: its count, its first and its last page (the
    // list has grown to more than `grown` rows).
    std::vector<Statement> pagedStatements(const testsupport::ListCalls& list, qint64 grown)
    {
        qint64 count = 0;
        const auto statements = statementsOf([&] {
            count = countOf(getData(list.business, list.count()), u"CountNum"_s);
            const rpc::Table first =
                ServerFixture::dataset(getData(list.business, list.page(list.pageSize, list.pageSize)), 0);
            const rpc::Table last =
                ServerFixture::dataset(getData(list.business, list.page(list.lastTopOf(count), count)), 0);
            EXPECT_EQ(first.rows.size(), list.pageSize);
            EXPECT_EQ(last.rows.size(), list.lastTopOf(count));
        });
        EXPECT_GT(count, grown) << "the list has grown";
        return statements;
    }

    void SetUp() override
    {
        key = srv->loginDemoUser();
        ASSERT_FALSE(key.isEmpty());
    }
    // The calls that follow go as the workshop's administrator, who holds every right of the after-sales lists.
    void asAdministrator()
    {
        key = srv->login({testsupport::demo::kCorpGuid, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                          testsupport::demo::kAdminPassword});
        ASSERT_FALSE(key.isEmpty());
    }

    static ServerFixture* srv;
    QString key;
};

ServerFixture* QueryPlansTest::srv = nullptr;

// The document lists as the client calls them: the open and the voided enquiries and orders.
struct DocumentList {
    const char* name;
    testsupport::ListCalls calls;
    bool voided;
};
const DocumentList kDocumentLists[] = {
    {"enquiries", testsupport::enquiryList(), false},
    {"voided enquiries",
     {u"GetInquiryDocumentsNew"_s, {u"DocKind=1"_s, u"InqStats="_s, u"ResultDataset=1"_s}, u"IqryDocEntry"_s, {}},
     true},
    {"orders", testsupport::orderList(), false},
    {"voided orders",
     {u"GetPurchaseDocumentsNew"_s, {u"DocKind=1"_s, u"PchStats="_s, u"ResultDataset=1"_s}, u"PurchaseID"_s,
      {u"DocKind=1"_s, u"PchStats="_s}},
     true},
};

// The lists of what follows an order, as the client calls them: its delivery notes, cancellation and return
// applications and returns (those waiting).
struct FollowingList {
    const char* name;
    testsupport::ListCalls calls;
    QString idColumn; // of a page's ids
};
const FollowingList kFollowingLists[] = {
    {"delivery notes", testsupport::deliveryList(), u"DocEntry"_s},
    {"pending cancellations", testsupport::cancellationList(), u"DatarowID"_s},
    {"return applications", testsupport::returnApplicationList(), u"DatarowID"_s},
    {"returns", testsupport::returnList(), u"DatarowID"_s},
};

TEST_F(QueryPlansTest, EveryCallOfTheDocumentListsUsesItsIndexes)
{
    for (const DocumentList& doc : kDocumentLists) {
        SCOPED_TRACE(doc.name);
        expectListIndexed(doc.calls, u"DocEntry"_s, 100);
    }
}

TEST_F(QueryPlansTest, EveryCallOfTheListsThatFollowAnOrderUsesItsIndexes)
{
    asAdministrator();
    for (const FollowingList& list : kFollowingLists) {
        SCOPED_TRACE(list.name);
        expectListIndexed(list.calls, list.idColumn, 20);
    }
}

// The payment records of a date range (all of them): their count and the rows of the first and the last page.
TEST_F(QueryPlansTest, ThePaymentRecordsAreCountedAndPagedByTheirIndex)
{
    asAdministrator();
    const QDate today = QDate::currentDate();
    const QStringList range{u"Fromdate="_s + today.addYears(-30).toString(Qt::ISODate),
                            u"Todate="_s + today.addDays(1).toString(Qt::ISODate)};
    qint64 count = 0;
    const auto statements = statementsOf([&] {
        count = countOf(getData(u"GetPaymentOnline"_s, QStringList{u"DataAction=1"_s} + range), u"CountNum"_s);
        getData(u"GetPaymentOnline"_s, QStringList{u"DataAction=2"_s, u"TopNum=10"_s, u"MaxNum=10"_s} + range);
        getData(u"GetPaymentOnline"_s, QStringList{u"DataAction=2"_s,
                                                   u"TopNum=%1"_s.arg(testsupport::ListCalls::lastTop(count)),
                                                   u"MaxNum=%1"_s.arg(count)}
                                           + range);
    });
    EXPECT_GT(count, 100) << "the records have grown";
    expectIndexed(statements);
}

// The chat of the workshop's user grown over years (a conversation of thousands of messages, thousands of notices
// of several kinds): the history window's and the conversation page's counts and pages of its messages, the notices
// of one kind over all time and over a year, and the window's searches of the kinds and of the conversations.
struct ChatList {
    const char* name;
    testsupport::ListCalls calls;
    qint64 grown;
    bool whole; // all the conversation's messages or all the notices of a kind received
};

std::vector<ChatList> chatLists()
{
    const QString chat = testsupport::ChatClones::longConversation();
    const QString kind = testsupport::ChatClones::noticeKinds().value(2);
    const QDate today = QDate::currentDate();
    const QString tomorrow = today.addDays(1).toString(Qt::ISODate);
    return {{"history window's messages", testsupport::historyMessages(chat), 2000, true},
            {"conversation page's messages", testsupport::conversationMessages(chat), 2000, true},
            {"notices of a kind over all time",
             testsupport::historyNotices(kind, today.addYears(-30).toString(Qt::ISODate), tomorrow), 400, true},
            {"notices of a kind over a year",
             testsupport::historyNotices(kind, today.addYears(-1).toString(Qt::ISODate), tomorrow), 50, false}};
}

TEST_F(QueryPlansTest, EveryPagedCallOfTheChatUsesItsIndexes)
{
    for (const ChatList& list : chatLists()) {
        SCOPED_TRACE(list.name);
        expectIndexed(pagedStatements(list.calls, list.grown));
    }
    const QDate today = QDate::currentDate();
    const QString tomorrow = today.addDays(1).toString(Qt::ISODate);
    for (const QString& from : {today.toString(Qt::ISODate), today.addYears(-30).toString(Qt::ISODate)}) {
        SCOPED_TRACE(from.toStdString());
        expectIndexed(statementsOf([&] {
            const rpc::Record kinds = getData(u"HWX_MsgListNew"_s, testsupport::noticeKindsSearch(from, tomorrow));
            getData(u"HWX_MsgListNew"_s, testsupport::conversationSearch(from, tomorrow));
            if (from != today.toString(Qt::ISODate)) {
                EXPECT_EQ(testsupport::column(ServerFixture::dataset(kinds, 0), u"HintCaption"_s).size(),
                          testsupport::ChatClones::noticeKinds().size());
            }
        }));
    }
}

// The vehicle register of thousands of vehicles, as the enquiry wizard and the vehicle list page it (all of them, and
// those a search finds): the count and each page keep to the register's index, and a page reads no more of the
// company's vehicles than its own nine whole (the owner companies it answers beside them are those of its vehicles).
TEST_F(QueryPlansTest, TheVehicleRegisterIsCountedAndPagedByItsIndex)
{
    const QString oneInTen = testsupport::VehicleClones::searchOneInTen();
    for (const auto& [keyword, grown] : {std::pair{QString(), 2000}, std::pair{oneInTen, 200}}) {
        SCOPED_TRACE(keyword.toStdString());
        const auto statements = pagedStatements(testsupport::vehicleList(keyword), grown);
        expectIndexed(statements);
        for (const Statement& s : statements) {
            // The rows a page of all of them passes over are read from the index alone.
            if (keyword.isEmpty() && s.sql.contains(u"LIMIT ?"_s)) {
                const QString plan = text(planOf(s));
                EXPECT_TRUE(plan.contains(u"USING COVERING INDEX IX_MCOI_Page (CorpID=?)"_s))
                    << s.sql.toStdString() << "\n" << plan.toStdString();
            }
            if (tablesIn(s.sql).contains(u"MCOI"_s)) {
                EXPECT_TRUE(s.sql.contains(u"COUNT(*)"_s) || s.sql.contains(u"LIMIT ?"_s))
                    << "reads all the company's vehicles for a page: " << s.sql.toStdString();
            }
        }
    }
}

// Every client asks every few seconds for its user's unread notices and order reminders: each is read from the
// index of what the user has not read yet, in the order it came, not found among the thousands the user has read.
TEST_F(QueryPlansTest, ThePollsOfTheUnreadNoticesReadOnlyTheUnread)
{
    for (const int action : {1, 3}) {
        SCOPED_TRACE(action);
        const auto statements = statementsOf([&] {
            getData(u"HWX_MsgHint"_s, {u"DataAction=%1"_s.arg(action),
                                       u"MyUserGUID="_s + testsupport::demo::kUserGuid, u"ResultDataset=1"_s});
        });
        ASSERT_EQ(statements.size(), 1u);
        const QString plan = text(planOf(statements[0]));
        EXPECT_TRUE(plan.contains(u"USING INDEX IX_HWXHintInbox_Unread (UserGUID=? AND Kind=? AND DatarowState=?)"_s))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"TEMP B-TREE"_s)) << plan.toStdString();
    }
}

// The history window opens on today's conversations: each of the user's conversations is searched for the day's
// messages by its date index, not read from its first message on.
TEST_F(QueryPlansTest, TheHistoryWindowsSearchOfADayReadsOnlyThatDaysMessages)
{
    const QDate today = QDate::currentDate();
    const auto statements = statementsOf([&] {
        getData(u"HWX_MsgListNew"_s, testsupport::conversationSearch(today.toString(Qt::ISODate),
                                                                      today.addDays(1).toString(Qt::ISODate)));
    });
    QStringList messages;
    for (const Statement& s : statements)
        for (const PlanLine& l : planOf(s))
            if (l.detail.contains(u"HWXMessages"_s) || l.detail.startsWith(u"SEARCH msg "_s))
                messages << l.detail;
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(u"(ChatCropGUID=? AND credate>? AND credate<?)"_s)) << messages[0].toStdString();
}

// A page's picture counts come with the rows they count (the documents, their lines), each counted by the picture
// links' index of their document, not in statements of their own.
TEST_F(QueryPlansTest, APagesPictureCountsComeWithItsRowsByTheIndexOfTheirDocument)
{
    for (const DocumentList& doc : kDocumentLists) {
        if (doc.voided)
            continue;
        SCOPED_TRACE(doc.name);
        const testsupport::ListCalls& list = doc.calls;
        const QStringList first = idsOf(getData(list.business, list.page(10, 10)));
        ASSERT_EQ(first.size(), 10);
        const auto statements = statementsOf([&] { getData(list.business, list.details(first)); });
        QStringList counted;
        for (const Statement& s : statements) {
            if (!s.sql.contains(u"ImagePairs"_s))
                continue;
            EXPECT_TRUE(s.sql.contains(u"AS CarImgNum"_s) || s.sql.contains(u"AS PartImgNum"_s)) << s.sql.toStdString();
            EXPECT_FALSE(s.sql.contains(u"GROUP BY DocID"_s)) << "a statement of its own: " << s.sql.toStdString();
            const QString plan = text(planOf(s));
            EXPECT_TRUE(plan.contains(u"USING COVERING INDEX IX_ImagePairs_DocLink (DocID=? AND FilGrpID=?)"_s))
                << s.sql.toStdString() << "\n" << plan.toStdString();
            counted << (s.sql.contains(u"AS CarImgNum"_s) ? u"documents"_s : u"lines"_s);
        }
        EXPECT_EQ(counted, (QStringList{u"documents"_s, u"lines"_s}));
    }
}

TEST_F(QueryPlansTest, TheDashboardIsCountedWithoutScansOrPerRowSubqueries)
{
    const auto statements = statementsOf([&] {
        getData(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s});
    });
    expectIndexed(statements, true);
}

// The lookups of the conversations, the purchase solutions, the enquiry wizard and the addresses, as those areas
// write them: each finds its rows by an index however many documents, lines and conversations there are.
TEST_F(QueryPlansTest, TheLookupsOfTheOtherAreasUseTheirIndexes)
{
    const QString corp = testsupport::demo::kCorpGuid;
    const QString id = u"0F6B0C59-94B8-4C1B-8A59-2B6A3C9E0D11"_s;
    const QString sides = u"(SELECT CropGUID FROM HWXChatSides WHERE ChatCropGUID = ?)"_s;
    const std::vector<Statement> lookups{
        // A conversation's documents, by their topic or a line's.
        {u"SELECT d.DocEntry, COALESCE(d.CarTypeName, ''), d.DocNum, d.InqStats FROM OIDD d WHERE (d.ChatGUID = ? OR "
         u"d.DocEntry IN (SELECT l.InquiryID FROM OIPD l WHERE l.ChatGUID = ?)) AND d.CorpGUID IN "_s
             + sides + u" ORDER BY d.Credate, d.DocEntry"_s,
         {id, id, id}},
        {u"SELECT o.DocEntry, COALESCE((SELECT d.CarTypeName FROM POR1 l JOIN OIDD d ON d.DocEntry = l.InquiryID "
         u"WHERE l.DocEntry = o.DocEntry ORDER BY l.SerialNo LIMIT 1), ''), o.DocNum, o.PchStats FROM OPOR o "
         u"WHERE (o.ChatGUID = ? OR o.DocEntry IN (SELECT l.DocEntry FROM POR1 l WHERE l.ChatGUID = ?)) "
         u"AND o.CorpGUID IN "_s
             + sides + u" ORDER BY o.Credate, o.DocEntry"_s,
         {id, id, id}},
        // The members on one side of a conversation.
        {u"SELECT COUNT(*) FROM HWXChatMembers WHERE ChatCropItemGUID = ?"_s, {id}},
        {u"SELECT UserGUID, userCaption, ChatCropItemGUID FROM HWXChatMembers WHERE ChatCropItemGUID = ? "
         u"ORDER BY userCaption, UserGUID"_s,
         {id}},
        // A solution's new order: its ids are not taken.
        {u"SELECT (SELECT COUNT(*) FROM OPOR WHERE DocEntry = ? OR LastLkID = ?) + "
         u"(SELECT COUNT(*) FROM POSK WHERE LinkID = ?)"_s,
         {id, id, id}},
        // The wizard's lines of an enquiry with their quotations.
        {u"SELECT l.DocEntry, (SELECT COUNT(*) FROM OIPQ q WHERE q.InquiryID = l.InquiryID AND q.DocEntry = l.DocEntry "
         u"AND q.IsEftv = 1) AS PrcNum FROM OIPD l WHERE l.Status <> ? AND l.InquiryID = ? AND l.CorpGUID = ? "
         u"ORDER BY l.SerialNo"_s,
         {id, id, corp}},
        // An address's regions.
        {u"SELECT DocEntry FROM District WHERE name = ? AND Level = ?"_s, {u"广州市"_s, 2}},
        // The wizard keeps to the company's own enquiries and lines among those a request names.
        {u"SELECT DocEntry FROM OIDD WHERE COALESCE(OIDD.CorpGUID, '') = ? AND DocEntry IN (?, ?)"_s, {corp, id, id}},
        {u"SELECT DocEntry FROM OIPD WHERE COALESCE(OIPD.CorpGUID, '') = ? AND DocEntry IN (?, ?)"_s, {corp, id, id}},
        // The pictures of the documents an enquiry copies from.
        {u"SELECT LinkNum AS FileID FROM ImagePairs WHERE FilGrpID = ? AND COALESCE(ImagePairs.CorpGUID, '') = ? "
         u"AND DocID IN (?, ?) ORDER BY Credate, LinkNum"_s,
         {1, corp, id, id}},
        // The parts of a delivery note received.
        {u"UPDATE POR1 SET PchStats = ? WHERE COALESCE(POR1.CorpGUID, '') = ? AND DatarowID IN (?, ?)"_s,
         {id, corp, id, id}},
    };
    expectIndexed(lookups);
}

// The lookups of one vehicle, one order or one value keep to an index of what they name however many the company
// has: a vehicle's model history and the checks that a plate, VIN or nickname is free; the account book's balances
// (its goods payments in transit) and its tabs of a range of days; an order's source solution and what it took from
// the balance (read when it is cancelled). None reads the company's rows to find its own.
TEST_F(QueryPlansTest, TheLookupsOfOneVehicleOrOrderFindItByWhatTheyName)
{
    asAdministrator();
    const QString vehicle = u"CF000000-0000-4000-8000-000000000005"_s; // a grown one with a model history
    const QDate today = QDate::currentDate();
    std::vector<Statement> statements = statementsOf([&] {
        const rpc::Record record =
            getData(u"GetCarOwner"_s, {u"DataAction=2"_s, u"DocEntry="_s + vehicle, u"ResultDataset=1"_s});
        EXPECT_EQ(ServerFixture::dataset(record, 2).rows.size(), 1) << "the vehicle's model history";
        for (const int check : {9, 10, 11})
            getData(u"GetCarOwner"_s, {u"DataAction=%1"_s.arg(check), u"SearchText=客户100的车"_s,
                                       u"DocEntry="_s + vehicle, u"ResultDataset=1"_s});
        getData(u"GetAcountForCust"_s, {u"DataAction=1"_s, u"ResultDataset=1"_s});
        for (int tab = 1; tab <= 4; ++tab)
            getData(u"GetAcountForCust"_s, {u"DataAction=2"_s, u"DocKind=%1"_s.arg(tab),
                                            u"FromDate="_s + today.addMonths(-1).toString(Qt::ISODate),
                                            u"ToDate="_s + today.addDays(1).toString(Qt::ISODate),
                                            u"ResultDataset=1"_s});
    });
    // As the cancellation of an order reads them.
    const QString corp = testsupport::demo::kCorpGuid;
    const QString order = u"0F6B0C59-94B8-4C1B-8A59-2B6A3C9E0D11"_s;
    statements.push_back({u"SELECT OldOrderID FROM POSK WHERE NewOrderID = ? AND CorpGUID = ?"_s, {order, corp}});
    statements.push_back(
        {u"SELECT Debits, Credits FROM BCPL12 WHERE CorpGUID = ? AND LnkDocKd = ? AND LnkDocID IN (?)"_s,
         {corp, server::balance::linkOrder, order}});
    expectIndexed(statements);
    static const QRegularExpression byOwner(
        u"^SEARCH (\\w+) USING (?:COVERING )?INDEX \\w+ \\((?:CorpGUID|CorpID)=\\?\\)$"_s);
    for (const Statement& s : statements) {
        for (const PlanLine& l : planOf(s)) {
            const auto m = byOwner.match(l.detail);
            EXPECT_FALSE(m.hasMatch() && tablesIn(s.sql).contains(m.captured(1)))
                << "reads the company's " << m.captured(1).toStdString() << " to find its own: "
                << s.sql.toStdString() << "\n" << text(planOf(s)).toStdString();
        }
    }
}

// On PostgreSQL, which plans a page's details once for any values: no statement of the details of a list, which
// names its rows by their keys, reaches them through the company index. PostgreSQL estimates a company's rows as an
// average company's, and a page of a large company then read all its orders for each of its rows.
class PgQueryPlansTest : public QueryPlansTest {
protected:
    static void SetUpTestSuite() { startGrown(testsupport::Database::PostgreSQL); }

    // Every statement of the details of the first page of `list` that names its rows by their keys.
    void expectDetailsByKey(const testsupport::ListCalls& list, const QString& idColumn)
    {
        const QStringList first = idsOf(getData(list.business, list.page(10, 10)), idColumn);
        ASSERT_EQ(first.size(), 10);
        const auto statements = statementsOf([&] { getData(list.business, list.details(first)); });
        static const QRegularExpression byCompany(u"Index Cond: \\(corpguid = [^()]*\\)$"_s);
        int named = 0;
        for (const Statement& s : statements) {
            if (!s.sql.contains(u"IN (?"_s))
                continue;
            ++named;
            QString error;
            const QStringList plan = testsupport::genericPlan(srv->db(), s.sql, s.values, {}, &error);
            EXPECT_FALSE(plan.isEmpty()) << error.toStdString();
            for (const QString& line : plan)
                EXPECT_FALSE(byCompany.match(line.trimmed()).hasMatch())
                    << "through the company index: " << s.sql.toStdString() << "\n"
                    << plan.join(u'\n').toStdString();
        }
        EXPECT_GT(named, 0);
    }

    // What is wrong with the plan PostgreSQL makes for the values of a first page (as the server plans the chat's
    // pages): its rows sorted below its LIMIT, out of all the rows it pages, where their index gives them in order.
    // (A far page may rightly be sorted: PostgreSQL can hash and sort all of a kind's notices faster than it looks
    // each one up in turn.) Empty when nothing is.
    static QString pgFaultsOf(const Statement& s)
    {
        QSqlQuery q(srv->db());
        EXPECT_TRUE(q.exec(u"EXPLAIN "_s + testsupport::withLiterals(s.sql, s.values))) << s.sql.toStdString();
        QStringList plan;
        while (q.next())
            plan << q.value(0).toString();
        // A node's depth is where its text begins; the nodes below it follow, deeper.
        const auto node = [](const QString& line, qsizetype& depth) {
            const qsizetype arrow = line.indexOf(u"->"_s);
            depth = arrow >= 0 ? arrow : line.size() - line.trimmed().size();
            return arrow >= 0 ? line.mid(arrow + 2).trimmed() : line.trimmed();
        };
        QStringList faults;
        for (qsizetype i = 0; i < plan.size(); ++i) {
            qsizetype depth = 0;
            if (!node(plan[i], depth).startsWith(u"Limit"_s))
                continue;
            for (qsizetype j = i + 1; j < plan.size(); ++j) {
                qsizetype below = 0;
                const QString text = node(plan[j], below);
                if (plan[j].contains(u"->"_s) && below <= depth)
                    break;
                if (plan[j].contains(u"->"_s) && (text.startsWith(u"Sort"_s) || text.startsWith(u"Incremental Sort"_s)))
                    faults << u"sorts all the rows it pages"_s;
            }
        }
        if (faults.isEmpty())
            return {};
        return faults.join(u", "_s) + u"\n"_s + s.sql + u"\n"_s + plan.join(u'\n');
    }

    // What spills to disk or reads a document table whole in the plan of a statement as it runs with `settings` set
    // for its transaction and its working memory cut to `memory` (empty: nothing).
    static QString pgFaultsWithin(const Statement& s, const QStringList& settings, const QString& memory)
    {
        QSqlQuery q(srv->db());
        EXPECT_TRUE(q.exec(u"BEGIN"_s));
        for (const QString& setting : settings)
            EXPECT_TRUE(q.exec(setting)) << setting.toStdString();
        EXPECT_TRUE(q.exec(u"SET LOCAL work_mem = '"_s + memory + u"'"_s));
        const bool ran = q.exec(u"EXPLAIN (ANALYZE, BUFFERS) "_s + testsupport::withLiterals(s.sql, s.values));
        QStringList plan;
        while (ran && q.next())
            plan << q.value(0).toString();
        EXPECT_TRUE(q.exec(u"ROLLBACK"_s));
        if (!ran)
            return u"did not run: "_s + s.sql;
        static const QRegularExpression batches(u"Batches: (\\d+)"_s);
        static const QRegularExpression wholeTable(u"Seq Scan on (por1|opor|oipd|oipq|oidd|dashpart)\\b"_s);
        QStringList faults;
        for (const QString& line : plan) {
            if (line.contains(u"Disk:"_s) || line.contains(u"Disk Usage"_s) || line.contains(u"external"_s)
                || line.contains(u"temp read"_s) || line.contains(u"temp written"_s))
                faults << u"spills to disk: "_s + line.trimmed();
            if (const auto m = batches.match(line); m.hasMatch() && m.captured(1).toInt() > 1)
                faults << u"works in batches: "_s + line.trimmed();
            if (const auto m = wholeTable.match(line); m.hasMatch())
                faults << u"reads "_s + m.captured(1) + u" whole"_s;
        }
        if (faults.isEmpty())
            return {};
        return faults.join(u"\n"_s) + u"\n"_s + s.sql + u"\n"_s + plan.join(u'\n');
    }

    // The one statement of the first page of `calls` that pages has none of pgFaultsOf's faults.
    void expectFirstPageInItsIndexOrder(const testsupport::ListCalls& calls)
    {
        const auto statements =
            statementsOf([&] { getData(calls.business, calls.page(calls.pageSize, calls.pageSize)); });
        int pages = 0;
        for (const Statement& s : statements) {
            if (!s.sql.contains(u"LIMIT ?"_s))
                continue;
            ++pages;
            const QString f = pgFaultsOf(s);
            EXPECT_TRUE(f.isEmpty()) << f.toStdString();
        }
        EXPECT_EQ(pages, 1);
    }
};

TEST_F(PgQueryPlansTest, TheDetailsOfEveryListFindTheirRowsByKey)
{
    asAdministrator();
    for (const DocumentList& doc : kDocumentLists) {
        SCOPED_TRACE(doc.name);
        expectDetailsByKey(doc.calls, u"DocEntry"_s);
    }
    for (const FollowingList& list : kFollowingLists) {
        SCOPED_TRACE(list.name);
        expectDetailsByKey(list.calls, list.idColumn);
    }
}

// The first page of the open enquiries and orders as PostgreSQL plans it for its values: the page comes in order
// from the list's index, not sorted out of all the company's documents (the enquiries' first page reads its rows
// as it finds them, a later one finds its keys first).
TEST_F(PgQueryPlansTest, TheDocumentListsFirstPagesComeInTheOrderOfTheirIndex)
{
    asAdministrator();
    for (const DocumentList& doc : kDocumentLists) {
        if (doc.voided)
            continue;
        SCOPED_TRACE(doc.name);
        expectFirstPageInItsIndexOrder(doc.calls);
    }
}

// The chat's first pages of a whole history as PostgreSQL plans them for their values: the rows of a page come in
// order from their index, not sorted out of all the conversation's messages or all the notices of a kind. (For a
// year's few hundred notices a sort may rightly be cheaper.)
TEST_F(PgQueryPlansTest, TheChatsFirstPagesComeInTheOrderOfTheirIndex)
{
    for (const ChatList& list : chatLists()) {
        if (!list.whole)
            continue;
        SCOPED_TRACE(list.name);
        expectFirstPageInItsIndexOrder(list.calls);
    }
    // The rule itself: a page of a user's notices sorted out of all of them.
    EXPECT_FALSE(pgFaultsOf({u"SELECT i.GID FROM HWXHintInbox i WHERE i.UserGUID = ? ORDER BY i.DatarowState, i.GID "
                             u"LIMIT ? OFFSET ?"_s,
                             {testsupport::demo::kUserGuid, 10, 0}})
                     .isEmpty());
}

// The dashboard's statements with the working memory of a statement cut to 256 kB: as the workshop has grown here,
// twice as much for each of its documents as PostgreSQL's default 4 MB gives each of 100,000 (so that what does not
// grow with the documents, such as a few owners, still fits). Planned as the server plans them (each with the
// settings the server ran before it in its transaction, which those over the company's lines must have), none spills
// to disk or reads a document table whole: a statement that holds all of a company's lines or orders in memory at
// once outgrows it.
TEST_F(PgQueryPlansTest, TheDashboardsStatementsKeepWithinTheirWorkingMemory)
{
    const auto statements = statementsOf([&] {
        getData(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s});
    });
    // The parts being worked on and today's orders by vehicle, the running totals by owner and by quoted part, the
    // enquiries of the day and their parts.
    ASSERT_GE(statements.size(), 5u);
    for (const Statement& s : statements) {
        // Those over the company's lines run in a transaction that keeps them to their indexes.
        if (s.sql.contains(u"POR1"_s)) {
            EXPECT_TRUE(s.settings.contains(u"SET LOCAL enable_hashjoin = off"_s)) << s.sql.toStdString();
            EXPECT_TRUE(s.settings.contains(u"SET LOCAL enable_sort = off"_s)) << s.sql.toStdString();
        }
        const QString f = pgFaultsWithin(s, s.settings, u"256kB"_s);
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    }
}

// The test's own rules find what they are meant to find: the dashboard's former quoted-parts statement and a page
// sorted out of the whole company are refused.
TEST_F(QueryPlansTest, TheRulesCatchAPerRowSubqueryAndACompanyWideSort)
{
    const QString corp = testsupport::demo::kCorpGuid;
    EXPECT_FALSE(faultsOf({u"SELECT p.DocEntry FROM OIPD p WHERE p.CorpGUID = ? AND EXISTS (SELECT 1 FROM OIPQ q "
                           u"WHERE q.DocEntry = p.DocEntry AND q.CorpGUID = p.CorpGUID)"_s,
                           {corp}},
                          true)
                     .isEmpty());
    EXPECT_FALSE(faultsOf({u"SELECT d.DocEntry FROM OIDD d WHERE d.CorpGUID = ? ORDER BY d.CmplDate DESC LIMIT ? OFFSET ?"_s,
                           {corp, 10, 0}},
                          false)
                     .isEmpty());
    EXPECT_FALSE(faultsOf({u"SELECT d.DocEntry FROM OIDD d WHERE d.VIN = ? LIMIT ?"_s, {u"x"_s, 10}}, false).isEmpty());
    // A page of a user's notices sorted out of all of them.
    EXPECT_FALSE(faultsOf({u"SELECT i.GID FROM HWXHintInbox i WHERE i.UserGUID = ? ORDER BY i.DatarowState, i.GID "
                           u"LIMIT ? OFFSET ?"_s,
                           {testsupport::demo::kUserGuid, 10, 0}},
                          false)
                     .isEmpty());
}

} // namespace
