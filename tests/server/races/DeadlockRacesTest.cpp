// Writes that lock the same rows in another order, sent at once to two server processes on one database, on SQLite
// and on PostgreSQL, round after round with the processes swapped: PostgreSQL breaks such a deadlock by rolling one
// of them back, and that one runs again inside the server, so every call is answered as if it had run alone. A
// login user deleted while its rights are saved leaves no right behind.

#include "platform/core/Money.h"
#include "platform/core/RightIds.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "tests/server/enquirylookups/EnquiryLookupsSupport.h"
#include "tests/server/races/DemoAdministratorRaces.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;
using testsupport::RaceChangeLog;

namespace {

namespace dlcodes = server::enquiry::codes;

const QString dlWorkshop = testsupport::demo::kCorpGuid;
constexpr int dlRounds = 30;

rpc::Table dlImages(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    for (const QString& c : columns)
        t.fields.append({c, FieldType::String, 50});
    t.rows = rows;
    return t;
}

// One row's column changed to `to`, as a change log carries it (the edit wrote only what it changed).
RaceChangeLog dlChange(const QString& table, const QString& id, const QString& column, const QString& to)
{
    return {table, u"DocEntry"_s,
            rpc::Delta{{rpc::Delta::Update},
                       dlImages({u"DocEntry"_s, column},
                                {{rpc::Value(id), rpc::Value(u""_s)}, {rpc::Value(id), rpc::Value(to)}})}};
}

class DeadlockRaces : public racestest::DemoAdministratorRaces {
protected:
    static std::string seen(int round, const QStringList& answers)
    {
        return "round " + std::to_string(round) + ": " + answers.join(u" / "_s).toStdString();
    }

    QString text(const QString& sql, const QVariantList& values) { return srv.scalar(sql, values).toString(); }
};

ORVANE_ON_BOTH_DATABASES(DeadlockRaces);

// Saves of two vehicles against saves of the second alone (each save locks its rows and then the company's vehicle
// names), and saves of an enquiry's header and line against saves of the line alone (the line's save locks the
// line, then its header), four, eight and sixteen at once: every save is stored and answered as done.
TEST_P(DeadlockRaces, GenericSavesThatMeetInAnotherOrderAllGoThrough)
{
    const QString v1 = lookupstest::kVehicle1;
    const QString v2 = lookupstest::kVehicle2;
    for (const int atOnce : {4, 8, 16}) {
        const int rounds = atOnce == 4 ? dlRounds : 10;
        for (int round = 0; round < rounds; ++round) {
            const QString both = u"两辆-%1-%2"_s.arg(atOnce).arg(round);
            const QString alone = u"一辆-%1-%2"_s.arg(atOnce).arg(round);
            std::vector<RaceCall> calls;
            for (int i = 0; i < atOnce; ++i)
                calls.push_back(i % 2 ? save(i + round, {dlChange(u"MCOI"_s, v2, u"Address"_s, alone)})
                                      : save(i + round, {dlChange(u"MCOI"_s, v1, u"Address"_s, both),
                                                         dlChange(u"MCOI"_s, v2, u"Address"_s, both)}));
            const QStringList answers = texts(testsupport::raceCalls(calls));
            EXPECT_EQ(answers, QStringList(atOnce, QString())) << atOnce << " at once, " << seen(round, answers);
            EXPECT_EQ(text(u"SELECT Address FROM MCOI WHERE DocEntry = ?"_s, {v1}), both) << seen(round, answers);
            const QString last = text(u"SELECT Address FROM MCOI WHERE DocEntry = ?"_s, {v2});
            EXPECT_TRUE(last == both || last == alone) << seen(round, answers) << ": " << last.toStdString();
        }
    }

    for (const int atOnce : {4, 8, 16}) {
        const int rounds = atOnce == 4 ? dlRounds : 10;
        for (int round = 0; round < rounds; ++round) {
            const QString enquiry = server::newGuid();
            const QString line = server::newGuid();
            srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, Status, InqStats, Lever, MaxSrlNo, CarType, Remark) "
                     u"VALUES (?, ?, ?, ?, ?, 2, 1, 0, '')"_s,
                     {enquiry, dlWorkshop, QString(u"XJ-"_s + enquiry.left(8)), dlcodes::recDraft,
                      dlcodes::pstNotSubmitted});
            srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, Lever, SerialNo, Num, Status, InqStats, Remark) "
                     u"VALUES (?, ?, ?, 2, 1, 1, ?, ?, '')"_s,
                     {line, dlWorkshop, enquiry, dlcodes::recLive, dlcodes::pstNotSubmitted});
            std::vector<RaceCall> calls;
            for (int i = 0; i < atOnce; ++i)
                calls.push_back(i % 2 ? save(i + round, {dlChange(u"OIPD"_s, line, u"Remark"_s, u"一行"_s)})
                                      : save(i + round, {dlChange(u"OIDD"_s, enquiry, u"Remark"_s, u"整单"_s),
                                                         dlChange(u"OIPD"_s, line, u"Remark"_s, u"整单"_s)}));
            const QStringList answers = texts(testsupport::raceCalls(calls));
            EXPECT_EQ(answers, QStringList(atOnce, QString())) << atOnce << " at once, " << seen(round, answers);
            EXPECT_EQ(text(u"SELECT Remark FROM OIDD WHERE DocEntry = ?"_s, {enquiry}), u"整单"_s)
                << seen(round, answers);
            const QString last = text(u"SELECT Remark FROM OIPD WHERE DocEntry = ?"_s, {line});
            EXPECT_TRUE(last == u"整单"_s || last == u"一行"_s) << seen(round, answers) << ": " << last.toStdString();
        }
    }
}

// Saves of a new withdrawal application with three of the company's vehicles, half of them naming the vehicles in
// the other order, eight and sixteen at once (each save locks its vehicles and the company's vehicle names): every
// save is stored once and answered as done, and the three vehicles end as one of them left them.
TEST_P(DeadlockRaces, ManySavesOfAnApplicationWithVehiclesInEitherOrderAllGoThrough)
{
    const QStringList vehicles{lookupstest::kVehicle1, lookupstest::kVehicle2, u"CD000000-0000-4000-8000-000000000003"_s};
    for (const QString& v : vehicles)
        ASSERT_EQ(text(u"SELECT CorpID FROM MCOI WHERE DocEntry = ?"_s, {v}), dlWorkshop) << v.toStdString();
    rpc::Table application;
    application.fields = {{u"DocEntry"_s, FieldType::String, 36},
                          {u"ApplyMoney"_s, FieldType::Currency, 0},
                          {u"PayKind"_s, FieldType::Integer, 0},
                          {u"Remark"_s, FieldType::String, 50}};
    for (const int atOnce : {8, 16}) {
        for (int round = 0; round < 10; ++round) {
            std::vector<RaceCall> calls;
            QStringList ids, marks;
            for (int i = 0; i < atOnce; ++i) {
                ids << server::newGuid();
                marks << u"第%1批-%2-%3"_s.arg(atOnce).arg(round).arg(i);
                application.rows = {{rpc::Value(ids.last()), rpc::Value(Money::fromInteger(10)), rpc::Value(qint64(1)),
                                     rpc::Value(marks.last())}};
                QList<RaceChangeLog> logs{{u"BCPL14"_s, u"DocEntry"_s, rpc::Delta{{rpc::Delta::Insert}, application}}};
                for (int v = 0; v < vehicles.size(); ++v)
                    logs << dlChange(u"MCOI"_s, vehicles[i % 2 ? vehicles.size() - 1 - v : v], u"Address"_s,
                                     marks.last());
                calls.push_back(save(i + round, logs));
            }
            const QStringList answers = texts(testsupport::raceCalls(calls));
            const std::string seenHere = std::to_string(atOnce) + " at once, " + seen(round, answers);
            EXPECT_EQ(answers, QStringList(atOnce, QString())) << seenHere;
            for (qsizetype i = 0; i < ids.size(); ++i)
                EXPECT_EQ(srv.count(u"BCPL14"_s, u"DocEntry = ? AND CorpID = ? AND Remark = ?"_s,
                                    {ids[i], dlWorkshop, marks[i]}),
                          1)
                    << seenHere << ": application " << i;
            const QString last = text(u"SELECT Address FROM MCOI WHERE DocEntry = ?"_s, {vehicles[0]});
            EXPECT_TRUE(marks.contains(last)) << seenHere << ": " << last.toStdString();
            for (const QString& v : vehicles)
                EXPECT_EQ(text(u"SELECT Address FROM MCOI WHERE DocEntry = ?"_s, {v}), last) << seenHere;
        }
    }
}

// A login user deleted while the administrator saves all of its rights: the deletion goes through, and the save
// either came first (its rights went with the user) or finds no user. No right of a user that is gone stays, for a
// new user given the same id to inherit.
TEST_P(DeadlockRaces, ADeletedUserKeepsNoRights)
{
    QStringList saveLines{u"DataAction=2"_s, u"ResultDataset=0"_s};
    const QStringList all = rights::all();
    for (qsizetype i = 0; i < all.size(); ++i)
        saveLines << u"RightID%1="_s.arg(i + 1) + all[i];
    saveLines << u"Count=%1"_s.arg(all.size());
    for (int round = 0; round < dlRounds; ++round) {
        const testsupport::ServerFixture::Account user = srv.addAccount(
            testsupport::demo::kCorp, u"leaver%1"_s.arg(round), u"Leaver-2026"_s, {rights::purchase, rights::delivery});
        const QStringList answers = texts(testsupport::raceCalls(
            {business(round, u"GetUserInfoKH"_s, {u"DataAction=5"_s, u"DocEntry="_s + user.userGuid}),
             business(round + 1, u"GetRightKH"_s, QStringList{u"LinkerID="_s + user.userGuid} + saveLines)}));
        EXPECT_EQ(answers[0], QString()) << seen(round, answers);
        EXPECT_TRUE(answers[1].isEmpty() || answers[1] == u"Result false: 传入参数不正确。"_s) << seen(round, answers);
        EXPECT_EQ(srv.count(u"Users"_s, u"UserGUID = ?"_s, {user.userGuid}), 0) << seen(round, answers);
        EXPECT_EQ(srv.count(u"UserRights"_s, u"UserGUID = ?"_s, {user.userGuid}), 0) << seen(round, answers);
    }
}

} // namespace
