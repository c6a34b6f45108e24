// Saves of one enquiry's lines at once, from several clients and through a second server process, each adding a
// part under the same number: one is stored, the others are refused, and no two lines of the enquiry share a number.

#include "platform/core/RpcValue.h"
#include "platform/core/Vocabulary.h"
#include "server/Store.h"
#include "tests/support/DemoAdminTest.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;
using testsupport::ServerFixture;

namespace {

const QString kSerialDraft = u"E1A70000-0000-4000-8000-000000000001"_s;  // the demo draft, lines 1 and 2
const QString kSerialTaken = u"Result false: 询价单中已有序号为3的配件，请关闭后重新打开此询价单再添加配件。"_s;

class SerialNumberRaces : public testsupport::DemoAdminTest {
protected:
    // An UpdateData that adds one line numbered `number` to the draft.
    RaceCall addLine(const QString& base, qint64 number)
    {
        rpc::Table t;
        for (const auto& [name, type] : {std::pair{u"InquiryID"_s, FieldType::String}, {u"DocEntry"_s, FieldType::String},
                                         {u"lever"_s, FieldType::Integer}, {u"SerialNo"_s, FieldType::Integer},
                                         {u"Num"_s, FieldType::Integer}, {u"Status"_s, FieldType::String},
                                         {u"InqStats"_s, FieldType::String}, {u"PartType"_s, FieldType::Integer}})
            t.fields.append({name, type, type == FieldType::String ? 200 : 0});
        t.rows = {{kSerialDraft, server::newGuid(), qint64(2), number, qint64(1), domain::codes::recLive,
                   domain::codes::pstNotSubmitted, qint64(1)}};
        rpc::Record p{{u"TableName0"_s, u"OIPD"_s},
                      {u"KeyField0"_s, u"DocEntry"_s},
                      {u"Delta0"_s, rpc::deltaToValue(rpc::Delta{{1}, t})},
                      {u"UpdateCount"_s, qint64(1)},
                      {u"SessionKey"_s, key}};
        return {base, rpc::Request{rpc::Value(u"race-"_s + server::newGuid()), u"UpdateData"_s, p}, u"/$Business"_s, {}};
    }

};

ORVANE_ON_BOTH_DATABASES(SerialNumberRaces);

TEST_P(SerialNumberRaces, OneOfTheSavesOfANumberIsStored)
{
    QTemporaryDir files;
    testsupport::ServerProcess second;
    ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    std::vector<RaceCall> calls;
    for (int i = 0; i < 12; ++i)
        calls.push_back(addLine(i % 2 ? second.baseUrl() : srv.baseUrl(), 3));
    QStringList answers;
    for (const testsupport::RawResult& r : testsupport::raceCalls(calls))
        answers << testsupport::answerText(r);
    const std::string seen = answers.join(u" / "_s).toStdString();
    EXPECT_EQ(answers.count(QString()), 1) << seen;
    EXPECT_EQ(answers.count(kSerialTaken), 11) << seen;
    EXPECT_EQ(srv.count(u"OIPD"_s, u"InquiryID = ? AND SerialNo = 3"_s, {kSerialDraft}), 1);
    EXPECT_EQ(srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {kSerialDraft}), 3);
}

}  // namespace
