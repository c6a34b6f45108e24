// The enquiry list's single actions on a draft (void it, remove a line, change the vehicle) meeting the submission
// of the same draft through the generic save, sent at once to two server processes on one database, on SQLite and
// on PostgreSQL, round after round with the processes swapped: one of the two comes first and the other sees it.
// Never is an enquiry submitted and voided, a line removed after its enquiry was sent, or a sent enquiry's vehicle
// changed.

#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "tests/server/enquirylookups/EnquiryLookupsSupport.h"
#include "tests/server/races/DemoAdministratorRaces.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;
using testsupport::RaceChangeLog;

namespace {

namespace lacodes = server::enquiry::codes;

const QString laWorkshop = testsupport::demo::kCorpGuid;
const QString laNotEditable = u"Result false: 数据递交后，此单不能修改或者取消配件"_s;
const QString laSubmittedVin = u"LSVAM4187C2184750"_s;
const QString laChangedVin = u"LGBH52E05DY123456"_s;
constexpr int laRounds = 30;

rpc::Table laImages(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    for (const QString& c : columns)
        t.fields.append({c, FieldType::String, 50});
    t.rows = rows;
    return t;
}

class ListActionRaces : public racestest::DemoAdministratorRaces {
protected:
    // A draft of the workshop for the demo's first vehicle, with one line not submitted yet.
    void newDraft()
    {
        enquiry = server::newGuid();
        line = server::newGuid();
        srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, Status, InqStats, Lever, MaxSrlNo, CarType, KQOwnID, "
                 u"VIN) VALUES (?, ?, ?, ?, ?, 2, 1, 0, ?, '')"_s,
                 {enquiry, laWorkshop, QString(u"XJ-"_s + enquiry.left(8)), lacodes::recDraft,
                  lacodes::pstNotSubmitted, lookupstest::kVehicle1});
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, Lever, SerialNo, Num, Status, InqStats) "
                 u"VALUES (?, ?, ?, 2, 1, 1, ?, ?)"_s,
                 {line, laWorkshop, enquiry, lacodes::recLive, lacodes::pstNotSubmitted});
    }

    // The wizard's submission: the header becomes live with the VIN typed last, its line is sent with it.
    RaceCall submission(int n) const
    {
        const rpc::Delta header{{rpc::Delta::Update},
                                laImages({u"DocEntry"_s, u"InqStats"_s, u"Status"_s, u"VIN"_s},
                                         {{rpc::Value(enquiry), rpc::Value(lacodes::pstNotSubmitted),
                                           rpc::Value(lacodes::recDraft), rpc::Value(u""_s)},
                                          {rpc::Value(enquiry), rpc::Value(lacodes::pstPending),
                                           rpc::Value(lacodes::recLive), rpc::Value(laSubmittedVin)}})};
        const rpc::Delta lines{{rpc::Delta::Update},
                               laImages({u"InquiryID"_s, u"DocEntry"_s, u"InqStats"_s},
                                        {{rpc::Value(enquiry), rpc::Value(line), rpc::Value(lacodes::pstNotSubmitted)},
                                         {rpc::Value(enquiry), rpc::Value(line), rpc::Value(lacodes::pstPending)}})};
        return save(n, {{u"OIDD"_s, u"DocEntry"_s, header}, {u"OIPD"_s, u"DocEntry"_s, lines}});
    }
    RaceCall action(int n, const QStringList& lines) const { return business(n, lookupstest::kEnquiryBusiness, lines); }

    QString headerText(const QString& column)
    {
        return srv.scalar(u"SELECT "_s + column + u" FROM OIDD WHERE DocEntry = ?"_s, {enquiry}).toString();
    }
    QString lineText(const QString& column)
    {
        return srv.scalar(u"SELECT "_s + column + u" FROM OIPD WHERE DocEntry = ?"_s, {line}).toString();
    }

    // Each round: a new draft, the submission and the action released together, then `check` with the two answers
    // (the submission's first; empty for a success).
    void race(const std::function<RaceCall(int n)>& makeAction,
              const std::function<void(const QString& submitted, const QString& acted, const std::string& seen)>& check)
    {
        for (int round = 0; round < laRounds; ++round) {
            newDraft();
            const std::vector<testsupport::RawResult> results =
                testsupport::raceCalls({submission(round), makeAction(round + 1)});
            const QString submitted = testsupport::answerText(results[0]);
            const QString acted = testsupport::answerText(results[1]);
            check(submitted, acted,
                  "round " + std::to_string(round) + ": " + submitted.toStdString() + " / " + acted.toStdString());
        }
    }

    QString enquiry;
    QString line;
};

ORVANE_ON_BOTH_DATABASES(ListActionRaces);

// Voided first, the submission is refused and the enquiry stays voided; submitted first, the voiding is refused and
// the enquiry stays live.
TEST_P(ListActionRaces, ADraftIsEitherVoidedOrSubmitted)
{
    race([&](int n) { return action(n, {u"DataAction=6"_s, u"DocEntry="_s + enquiry}); },
         [&](const QString& submitted, const QString& voided, const std::string& seen) {
             if (voided.isEmpty()) {
                 EXPECT_EQ(submitted, laNotEditable) << seen;
                 EXPECT_EQ(headerText(u"Status"_s), lacodes::recVoided) << seen;
             } else {
                 EXPECT_EQ(submitted, QString()) << seen;
                 EXPECT_EQ(voided, u"Result false: 此单已提交报价，不能作废。"_s) << seen;
                 EXPECT_EQ(headerText(u"Status"_s), lacodes::recLive) << seen;
             }
         });
}

// The submission always goes through. A line removed first is sent as removed (the submission wrote its state
// after the removal); a line of a sent enquiry is not removed.
TEST_P(ListActionRaces, ALineIsRemovedOnlyBeforeItsEnquiryIsSent)
{
    race([&](int n) { return action(n, {u"DataAction=7"_s, u"DocEntry="_s + line}); },
         [&](const QString& submitted, const QString& removed, const std::string& seen) {
             EXPECT_EQ(submitted, QString()) << seen;
             EXPECT_EQ(headerText(u"Status"_s), lacodes::recLive) << seen;
             EXPECT_EQ(lineText(u"InqStats"_s), lacodes::pstPending) << seen << ": the line's state was written after the submission";
             if (removed.isEmpty()) {
                 EXPECT_EQ(lineText(u"Status"_s), lacodes::recDeleted) << seen;
             } else {
                 EXPECT_EQ(removed, laNotEditable) << seen;
                 EXPECT_EQ(lineText(u"Status"_s), lacodes::recLive) << seen;
             }
         });
}

// The submission always goes through with the VIN typed last. A vehicle changed first is sent with the enquiry;
// once it is sent, the change is refused and the enquiry keeps its vehicle.
TEST_P(ListActionRaces, ASentEnquiryKeepsItsVehicle)
{
    race([&](int n) {
             return action(n, {u"DataAction=8"_s, u"DocEntry="_s + enquiry, u"CarID="_s + lookupstest::kCustomModel,
                               u"KQOwnID="_s + lookupstest::kVehicle2, u"CarType=1"_s, u"VIN="_s + laChangedVin});
         },
         [&](const QString& submitted, const QString& changed, const std::string& seen) {
             EXPECT_EQ(submitted, QString()) << seen;
             EXPECT_EQ(headerText(u"Status"_s), lacodes::recLive) << seen;
             EXPECT_EQ(headerText(u"VIN"_s), laSubmittedVin) << seen << ": the VIN was written after the submission";
             if (changed.isEmpty()) {
                 EXPECT_EQ(headerText(u"KQOwnID"_s), lookupstest::kVehicle2) << seen;
             } else {
                 EXPECT_EQ(changed, u"Result false: 此单已提交，不能更换车辆。"_s) << seen;
                 EXPECT_EQ(headerText(u"KQOwnID"_s), lookupstest::kVehicle1) << seen;
             }
         });
}

} // namespace
