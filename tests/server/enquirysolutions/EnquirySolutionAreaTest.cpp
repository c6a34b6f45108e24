// The platform's solutions on the real server with the demo data: the pending solution beside its enquiry (16),
// the acceptance that makes the new enquiry from the proposed lines ("GetEnquirySolutionPost" 1) and the view of
// the enquiry behind a made one (17), with the exact lines the client sends, the tables it reads and the rows
// stored; a resent acceptance makes nothing twice, and a refused one writes nothing.

#include "tests/server/enquirylookups/EnquiryLookupsSupport.h"

#include "server/areas/EnquirySolution.h"
#include "platform/core/Vocabulary.h"

#include <thread>

using namespace Qt::StringLiterals;
using namespace lookupstest;
using namespace server::enquiry;

namespace {

// Exercises the platform's enquiry solutions through three fixture helpers that build the exact
// parameter lines the client sends. `pending` reads a pending solution beside its enquiry,
// `source` reads the enquiry a made one came from, and `accept` posts an acceptance with fresh ids
// unless some are given. `madeFrom` reads the OISK row that ties an old enquiry to the new one.
// The acceptance tests change the demo data and then check the stored rows directly. The refusal
// tests check that no OIDD, OIPD or OISK row was added and that the old enquiry is still awaiting
// its decision.
const QString kPending = demoEnquiry(3);
// The demo enquiry made from `kPending`; the last test reads its source with `kPending` as the
// link it names.
const QString kMade = demoEnquiry(6);
const QString kSolutionBusiness = u"GetEnquirySolutionPost"_s;
// A reference to the vocabulary's acceptance code; the refusal cases send another value here to
// reach the SesAprDst check.
const QString& kAccept = domain::codes::sesAccept;

// Collects one field across every row, in row order, so a whole column compares in one
// expectation; an empty table gives an empty list.
QStringList column(const rpc::Table& t, QStringView field)
{
    QStringList out;
    for (int r = 0; r < t.rows.size(); ++r)
        out << cell(t, r, field);
    return out;
}

class EnquirySolutionAreaTest : public LookupsFixture {
protected:
    // The session key is handed to `getData` as given, so only the tests that pass one change the
    // caller.
    rpc::Record pending(const QString& id, const QString& sessionKey = {})
    {
        return getData(kEnquiryBusiness, {u"DataAction=16"_s, u"DocEntry="_s + id, u"ResultDataset=1"_s}, sessionKey);
    }
    // `lastLink` must be the enquiry the viewed one names as its source; the last test shows other
    // pairings are refused.
    rpc::Record source(const QString& id, const QString& lastLink, const QString& sessionKey = {})
    {
        return getData(kEnquiryBusiness,
                       {u"DataAction=17"_s, u"DocEntry="_s + id, u"LastLkID="_s + lastLink, u"ResultDataset=1"_s},
                       sessionKey);
    }
    // What the form sends, with fresh ids unless given.
    rpc::Record accept(const QString& oldId, QString newId = {}, QString link = {}, const QString& decision = kAccept,
                       const QString& sessionKey = {})
    {
        // Upper-case GUIDs without braces. Each call draws new ones, which is how a second
        // `accept` looks like a resend carrying ids of its own.
        if (newId.isEmpty())
            newId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (link.isEmpty())
            link = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        return update(kSolutionBusiness,
                      {u"PartCount=0"_s, u"DataAction=1"_s, u"OldOrderID="_s + oldId, u"NewOrderID="_s + newId,
                       u"LinkID="_s + link, u"SesAprDst="_s + decision},
                      sessionKey);
    }
    // There is one OISK row per accepted solution, keyed by the old enquiry, which is why later
    // tests expect a count of exactly 1.
    QString madeFrom(const QString& oldId)
    {
        return srv.scalar(u"SELECT NewOrderID FROM OISK WHERE OldOrderID = ?"_s, {oldId}).toString();
    }
};

TEST_P(EnquirySolutionAreaTest, APendingSolutionStandsBesideTheLinesItSolves)
{
    // Dataset 0 is the header, 1 the old lines, 2 the configuration and 4 the proposed lines;
    // ResultCount 5 covers Datasets 0 to 4.
    const rpc::Record r = pending(kPending);
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    ASSERT_EQ(r.integer(u"ResultCount"), 5) << "the proposed lines are Dataset4";

    const rpc::Table head = dataset(r, 0);
    ASSERT_EQ(head.rows.size(), 1);
    for (const char* f : {"DocNum", "CmplDate", "VIN", "InputKind", "BillType", "ChatGUID"})
        EXPECT_GE(head.fieldIndex(QString::fromLatin1(f)), 0) << f;
    EXPECT_EQ(cell(head, 0, u"VIN"), u"LGBH52E05DY130587"_s);
    EXPECT_EQ(cell(head, 0, u"BillType"), codes::invVat);

    const rpc::Table old = dataset(r, 1);
    EXPECT_EQ(column(old, u"SerialNo"), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    EXPECT_EQ(column(old, u"NextKind"), (QStringList{u"3"_s, u"0"_s, u"1"_s, u"1"_s, u"2"_s, u"4"_s}));
    EXPECT_EQ(column(old, u"PartName").first(), u"前大灯总成"_s);
    // NextLkID is the link an old line hands on. The proposed lines carry it back as LastLkID,
    // which is how each proposed line is tied to the line it replaces.
    const QStringList oldLinks = column(old, u"NextLkID");
    EXPECT_EQ(oldLinks.at(2), oldLinks.at(3)) << "two lines merged into one share their link";
    EXPECT_EQ(cell(old, 0, u"DocEntry"), demoLine(3, 1));

    const rpc::Table proposed = dataset(r, 4);
    // Six proposed lines again, though not one for one: the old fourth line is folded into the
    // third, and the fifth is split into two. The sixth line, kind 4, carries the reason it cannot
    // be supplied.
    EXPECT_EQ(column(proposed, u"LastKind"), (QStringList{u"3"_s, u"0"_s, u"1"_s, u"2"_s, u"2"_s, u"4"_s}));
    EXPECT_EQ(column(proposed, u"PartName"),
              (QStringList{u"左前大灯总成（卤素）"_s, u"前保险杠"_s, u"前叶子板（左右一对）"_s, u"发动机盖"_s,
                           u"发动机盖铰链"_s, u"前挡风玻璃"_s}));
    const QStringList links = column(proposed, u"LastLkID");
    // Proposed index 1 is not compared; the checked pairs are the kept line, the merge and both
    // halves of the split.
    EXPECT_EQ(links.at(0), oldLinks.at(0));
    EXPECT_EQ(links.at(2), oldLinks.at(2));
    EXPECT_EQ(links.at(3), oldLinks.at(4)) << "a split: both lines come from the fifth";
    EXPECT_EQ(links.at(4), oldLinks.at(4));
    // The proposed lines' datarowid equals their DocEntry, so the configuration rows keyed by
    // datarowid below are found by either field.
    EXPECT_EQ(column(proposed, u"datarowid"), column(proposed, u"DocEntry"));
    EXPECT_EQ(cell(proposed, 5, u"BrkReson"), u"该车型前挡风玻璃暂无货源，建议到4S店采购。"_s);
    for (const char* f : {"SerialNo", "CstPartNO", "CstQlt", "Remark"})
        EXPECT_GE(proposed.fieldIndex(QString::fromLatin1(f)), 0) << f;

    // One configuration table for both sides: old lines by their DocEntry, proposed ones by their datarowid.
    const rpc::Table config = dataset(r, 2);
    // Each configuration row becomes "DocEntry Name=Value", so one `contains` matches one exact
    // row, and a failure prints them all.
    QStringList pairs;
    for (int i = 0; i < config.rows.size(); ++i)
        pairs << cell(config, i, u"DocEntry") + u' ' + cell(config, i, u"Name") + u'=' + cell(config, i, u"CfgValue");
    EXPECT_TRUE(pairs.contains(demoLine(3, 1) + u" 安装位置=左前"_s)) << pairs.join(u"; "_s).toStdString();
    const QString firstProposed = cell(proposed, 0, u"datarowid");
    EXPECT_TRUE(pairs.contains(firstProposed + u" 灯泡类型=卤素"_s)) << pairs.join(u"; "_s).toStdString();
}

TEST_P(EnquirySolutionAreaTest, ASolutionIsReadOnlyByItsOwnCompanyWithTheListsRight)
{
    // The clerk holds the list's right and the buyer does not; both belong to the owning company,
    // and only the buyer is refused.
    EXPECT_TRUE(pending(kPending, clerkKey).boolean(u"Result"));
    const rpc::Record noRight = pending(kPending, buyerKey);
    EXPECT_FALSE(noRight.boolean(u"Result"));
    EXPECT_EQ(noRight.text(u"Message"), u"您没有此项操作的权限。"_s);
    // Another company's id, an injection-shaped id and an empty one all get the same
    // parameter-format message, so a foreign enquiry is answered exactly like a malformed id.
    for (const QString& id : {kOtherEnquiry, u"E1A70000' OR '1'='1"_s, u""_s}) {
        const rpc::Record r = pending(id);
        EXPECT_FALSE(r.boolean(u"Result")) << id.toStdString();
        EXPECT_EQ(r.text(u"Message"), u"参数格式错误：DocEntry"_s);
    }
    EXPECT_FALSE(pending(kPending, otherKey).boolean(u"Result"));
}

TEST_P(EnquirySolutionAreaTest, AcceptingMakesTheNewEnquiryFromTheProposedLinesOnce)
{
    const int enquiries = srv.count(u"OIDD"_s);
    // A fixed new id so the stored header and lines can be queried by it.
    const QString newId = u"ACCE0000-0000-4000-8000-000000000001"_s;
    const rpc::Record r = accept(kPending, newId);
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_EQ(srv.count(u"OIDD"_s), enquiries + 1);

    // The new enquiry: the old one's vehicle and invoice kind, live and quoted from now on, naming its source.
    const QVariantList newRow{newId, kWorkshopGuid};
    // The new header takes the old enquiry's vehicle and invoice kind, is live and pending, and
    // names `kPending` as its LastLkID. It carries an "XJ"-prefixed number and the keeper as its
    // creator. Exactly one row must match all of these together.
    EXPECT_EQ(srv.count(u"OIDD"_s,
                        u"DocEntry = ? AND CorpGUID = ? AND Status = ? AND InqStats = ? AND LastLkID = ? AND "
                        u"VIN = 'LGBH52E05DY130587' AND KQOwnName = '王师傅' AND BillType = ? AND COALESCE(SubEqSt, '') = '' "
                        u"AND DocNum LIKE 'XJ%' AND CreMan = ?"_s,
                        {newId, kWorkshopGuid, codes::recLive, codes::pstPending, kPending, codes::invVat, kKeeprGuid}),
              1);
    Q_UNUSED(newRow);
    // All six proposed lines are copied. The five quotable ones are pending, and the kind-4 line
    // is stored cancelled with its reason kept.
    EXPECT_EQ(srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {newId}), 6);
    EXPECT_EQ(srv.count(u"OIPD"_s, u"InquiryID = ? AND InqStats = ?"_s, {newId, codes::pstPending}), 5);
    EXPECT_EQ(srv.count(u"OIPD"_s, u"InquiryID = ? AND InqStats = ? AND LastKind = 4 AND BrkReson <> ''"_s,
                        {newId, codes::pstCancelled}),
              1);
    EXPECT_EQ(srv.count(u"OIPD3"_s, u"InquiryID = ?"_s, {newId}), 3) << "the proposed lines' configuration";
    // The old enquiry is replaced: voided, no longer awaiting a decision.
    EXPECT_EQ(srv.count(u"OIDD"_s, u"DocEntry = ? AND Status = ? AND COALESCE(SubEqSt, '') = ''"_s,
                        {kPending, codes::recVoided}),
              1);
    EXPECT_EQ(madeFrom(kPending), newId);

    // A second click or a resend comes with new ids: it finds the solution accepted and makes nothing.
    const rpc::Record again = accept(kPending);
    EXPECT_TRUE(again.boolean(u"Result")) << again.text(u"Message").toStdString();
    EXPECT_EQ(srv.count(u"OIDD"_s), enquiries + 1);
    EXPECT_EQ(srv.count(u"OISK"_s), 1);

    // The made enquiry shows its source: the old header and lines, its own lines linked to them.
    const rpc::Record view = source(newId, kPending);
    ASSERT_TRUE(view.boolean(u"Result")) << view.text(u"Message").toStdString();
    // Four datasets this time: 0 the old header, 1 the old lines, 2 the configuration and 3 the
    // made lines.
    EXPECT_EQ(view.integer(u"ResultCount"), 4);
    EXPECT_EQ(cell(dataset(view, 0), 0, u"DocEntry"), kPending);
    const rpc::Table old = dataset(view, 1);
    const rpc::Table made = dataset(view, 3);
    EXPECT_EQ(old.rows.size(), 6);
    EXPECT_EQ(column(made, u"LastKind"), (QStringList{u"3"_s, u"0"_s, u"1"_s, u"2"_s, u"2"_s, u"4"_s}));
    EXPECT_EQ(column(made, u"LastLkID").at(2), column(old, u"NextLkID").at(3));
    EXPECT_EQ(cell(made, 5, u"BrkReson"), u"该车型前挡风玻璃暂无货源，建议到4S店采购。"_s);
    // A line with several configuration entries repeats its DocEntry, so duplicates are removed
    // before the membership checks.
    QStringList configLines = column(dataset(view, 2), u"DocEntry");
    configLines.removeDuplicates();
    EXPECT_TRUE(configLines.contains(demoLine(3, 1)));
    EXPECT_TRUE(configLines.contains(cell(made, 0, u"DocEntry"))) << "keyed by the new line's DocEntry";
}

TEST_P(EnquirySolutionAreaTest, AcceptancesArrivingTogetherMakeOneEnquiry)
{
    // Several clicks or clients at once, each with ids of its own: every one hears success, one enquiry is made.
    const int enquiries = srv.count(u"OIDD"_s);
    // Each thread writes only its own slot in `replies`, which is sized before any thread starts,
    // so the threads never write the same element.
    std::vector<std::thread> threads;
    std::vector<rpc::Reply> replies(6);
    for (int i = 0; i < 6; ++i) {
        // The raw parameter text the client would send, lines joined by CRLF with a trailing one.
        // Thread i ends its ids with 10i and 20i, for example NewOrderID …000000000103 for i = 3.
        const QString params = u"PartCount=0\r\nDataAction=1\r\nOldOrderID="_s + kPending + u"\r\nNewOrderID=ACCE0000-0000-4000-8000-00000000010"_s
                               + QString::number(i) + u"\r\nLinkID=ACCE0000-0000-4000-8000-00000000020"_s + QString::number(i)
                               + u"\r\nSesAprDst="_s + kAccept + u"\r\nResultDataset=0\r\n"_s;
        const rpc::Request req{rpc::Value(u"ACCE0000-0000-4000-8000-00000000030"_s + QString::number(i)), u"GetData"_s,
                               rpc::Record{{u"BusinessName"_s, kSolutionBusiness}, {u"Params"_s, params}, {u"SessionKey"_s, key}}};
        // `req` and `i` are captured by value because the loop variables change before the threads
        // run.
        threads.emplace_back([&, req, i] { replies[size_t(i)] = srv.server().handle(u"/$Business"_s, req); });
    }
    for (auto& t : threads)
        t.join();
    for (const rpc::Reply& r : replies)
        EXPECT_TRUE(r.result.record().boolean(u"Result")) << r.result.record().text(u"Message").toStdString();
    EXPECT_EQ(srv.count(u"OIDD"_s), enquiries + 1);
    EXPECT_EQ(srv.count(u"OISK"_s), 1);
    // The single made enquiry has all six lines, so the concurrent acceptances did not leave one
    // partly built.
    EXPECT_EQ(srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {madeFrom(kPending)}), 6);
}

TEST_P(EnquirySolutionAreaTest, ARefusedAcceptanceWritesNothing)
{
    // A solution made only of lines that cannot be quoted.
    const QString noQuote = demoEnquiry(3);
    struct Case {
        const char* name;
        QStringList lines;
        QString message;
        // Empty except in the last case, which swaps in the buyer's session.
        QString sessionKey = {};
    };
    const QString fresh = u"ACCE0000-0000-4000-8000-000000000002"_s;
    const QString link = u"ACCE0000-0000-4000-8000-000000000003"_s;
    auto lines = [&](const QString& old, const QString& newId, const QString& l, const QString& decision) {
        return QStringList{u"PartCount=0"_s, u"DataAction=1"_s, u"OldOrderID="_s + old, u"NewOrderID="_s + newId,
                           u"LinkID="_s + l, u"SesAprDst="_s + decision};
    };
    const Case cases[] = {
        {"another decision", lines(kPending, fresh, link, demoEnquiry(2)), u"参数格式错误：SesAprDst"_s},
        {"a new id that is no id", lines(kPending, u"1' OR '1'='1"_s, link, kAccept), u"参数格式错误：NewOrderID"_s},
        {"the same id twice", lines(kPending, fresh, fresh, kAccept), u"参数格式错误：LinkID"_s},
        {"a new id in use", lines(kPending, demoEnquiry(2), link, kAccept), u"参数格式错误：NewOrderID"_s},
        {"another company's enquiry", lines(kOtherEnquiry, fresh, link, kAccept), u"参数格式错误：OldOrderID"_s},
        {"an enquiry without a solution", lines(kQuoted, fresh, link, kAccept), u"此单没有待确认的解决方案。"_s},
        {"a user without the list's right", lines(kPending, fresh, link, kAccept), u"您没有此项操作的权限。"_s,
         buyerKey},
    };
    const int enquiries = srv.count(u"OIDD"_s);
    const int lineCount = srv.count(u"OIPD"_s);
    for (const Case& c : cases) {
        const rpc::Record r = update(kSolutionBusiness, c.lines, c.sessionKey);
        EXPECT_FALSE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(r.text(u"Message"), c.message) << c.name;
    }
    // The other company accepting the workshop's solution finds no such enquiry.
    EXPECT_FALSE(accept(kPending, {}, {}, kAccept, otherKey).boolean(u"Result"));

    // Marks every line stored in OISL for this enquiry as kind 4, so the solution has nothing left
    // to quote.
    srv.exec(u"UPDATE OISL SET LastKind = 4 WHERE InquiryID = ?"_s, {noQuote});
    const rpc::Record unquotable = accept(noQuote);
    EXPECT_FALSE(unquotable.boolean(u"Result"));
    EXPECT_EQ(unquotable.text(u"Message"), u"此方案没有可以询价的配件，无法继续询价。"_s);

    // After all refusals no enquiry, line or OISK row was added, and the old enquiry is still live
    // with its solution pending.
    EXPECT_EQ(srv.count(u"OIDD"_s), enquiries);
    EXPECT_EQ(srv.count(u"OIPD"_s), lineCount);
    EXPECT_EQ(srv.count(u"OISK"_s), 0);
    EXPECT_EQ(srv.count(u"OIDD"_s, u"DocEntry = ? AND Status = ? AND SubEqSt = ?"_s,
                        {kPending, codes::recLive, codes::ssHasSolution}),
              1);
}

TEST_P(EnquirySolutionAreaTest, TheDemosMadeEnquiryShowsTheLineItReplaced)
{
    const rpc::Record r = source(kMade, kPending);
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    // The line that took the solved one's place, beside a line the enquiry has of its own (the headlight's bulbs).
    const rpc::Table made = dataset(r, 3);
    const QStringList kinds = column(made, u"LastKind");
    // Two made lines: exactly one of kind 3 takes the old first line's place, and the other is the
    // enquiry's own.
    ASSERT_EQ(made.rows.size(), 2);
    ASSERT_EQ(kinds.count(u"3"_s), 1) << kinds.join(u',').toStdString();
    EXPECT_EQ(cell(made, int(kinds.indexOf(u"3"_s)), u"LastLkID"), cell(dataset(r, 1), 0, u"NextLkID"));
    // The source header is the demo's third enquiry, whose number ends in 0003.
    EXPECT_EQ(cell(dataset(r, 0), 0, u"DocNum").right(4), u"0003"_s);

    // Only the source the enquiry names, of the caller's own company.
    for (const auto& [id, link] : {std::pair{kMade, kQuoted}, std::pair{kMade, QString()},
                                   std::pair{kQuoted, kPending}, std::pair{kOtherEnquiry, kPending}}) {
        const rpc::Record refused = source(id, link);
        EXPECT_FALSE(refused.boolean(u"Result"));
    }
    EXPECT_FALSE(source(kMade, kPending, otherKey).boolean(u"Result"));
}

// Instantiates every test above once for each database parameter the macro supplies.
ORVANE_ON_BOTH_DATABASES(EnquirySolutionAreaTest);

}  // namespace
