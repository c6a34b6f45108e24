// The delivery-note list's request lines without the form: the status choices and headings, the filter lines of a
// search, the details keys of a page, the return application and what a note card offers.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "purchasing/delivery/list/DeliveryListRequests.h"
#include "tests/support/ScriptedTransport.h"
#include "server/areas/DemoIds.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace deliverylist;

namespace {

// statusOfChoice maps a combo index to a DocStatus value: 0 means every status and gives an empty
// value, 1 gives "0" and 2 gives "1". choiceOfStatus maps back, and headingOfChoice gives the
// title for the same index.
TEST(DeliveryListRequests, StatusChoicesSetTheKindAndTheHeading)
{
    EXPECT_EQ(statusCaptions(), (QStringList{u"所有状态"_s, u"待收货"_s, u"已收货"_s}));
    EXPECT_EQ(statusOfChoice(0), QString());
    EXPECT_EQ(statusOfChoice(1), u"0"_s);
    EXPECT_EQ(statusOfChoice(2), u"1"_s);
    // An index outside the captions falls back to the empty status, the same as choice 0.
    EXPECT_EQ(statusOfChoice(-1), QString());
    EXPECT_EQ(choiceOfStatus(QString()), 0);
    EXPECT_EQ(choiceOfStatus(u"0"_s), 1);
    EXPECT_EQ(choiceOfStatus(u"1"_s), 2);
    EXPECT_EQ(headingOfChoice(0), u"我的发货单：全部"_s);
    EXPECT_EQ(headingOfChoice(1), u"我的发货单：待收货"_s);
    EXPECT_EQ(headingOfChoice(2), u"我的发货单：已收货"_s);
    // The status goes also when it is empty.
    EXPECT_EQ(listLines(QString()).text(), u"DocStatus=\r\n"_s);
    EXPECT_EQ(listLines(u"1"_s).text(), u"DocStatus=1\r\n"_s);
}

// The name becomes the test's suffix through the lambda at the end of INSTANTIATE_TEST_SUITE_P, so
// each name must be unique and made only of letters and digits.
struct SearchCase {
    const char* name;
    SearchInput input;
    QStringList lines;
};

class DeliverySearchLines : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DeliverySearchLines, AreSentInOrderAndOnlyWhenSet)
{
    // The whole list is compared, so any missing, extra or reordered line fails the case.
    EXPECT_EQ(searchLines(GetParam().input), GetParam().lines);
}

// Sets only the three fields that are sent whatever moreShown is; the rest keep SearchInput's
// defaults.
SearchInput head(const QString& partName, const QString& plate = {}, const QString& ownerId = {})
{
    SearchInput in;
    in.partName = partName;
    in.plate = plate;
    in.ownerId = ownerId;
    return in;
}

// The further conditions filled, shown or not.
SearchInput further(SearchInput in, bool shown)
{
    // When shown is false, every field set below is left out of the lines even though it is
    // filled.
    in.moreShown = shown;
    in.docNum = u"YD01"_s;
    in.from = QDate(2026, 12, 1);
    in.to = QDate(2026, 12, 13);
    in.logistics = u"快递"_s;
    in.depot = u" 天河 "_s;
    return in;
}

// The no-limit logistics choice and a blanks-only DocNum both count as unset, so nothing is sent
// even with the further conditions shown.
SearchInput anyLogistics()
{
    SearchInput in;
    in.moreShown = true;
    in.logistics = u"不限"_s;
    in.docNum = u"  "_s;
    return in;
}

// Values are sent verbatim, surrounding blanks included, unless they are only blanks. Dates go as
// year-month-day with zero padding.
INSTANTIATE_TEST_SUITE_P(
    DeliveryList, DeliverySearchLines,
    ::testing::Values(
        SearchCase{"Nothing", SearchInput(), {}},
        SearchCase{"BlanksAroundAreKept", head(u" 刹车片 "_s), {u"PartName= 刹车片 "_s}},
        SearchCase{"BlanksOnlyAreNoCondition", head(u"   "_s, u"\t"_s), {}},
        SearchCase{"FurtherHiddenSendsNone",
                   further(head(u"滤清器"_s, u"粤A"_s, u"C0000000-0000-4000-8000-000000000007"_s), false),
                   {u"PartName=滤清器"_s, u"PlateNum=粤A"_s, u"KQOwnID=C0000000-0000-4000-8000-000000000007"_s}},
        SearchCase{"FurtherShownInOrder", further(head(u"滤清器"_s), true),
                   {u"PartName=滤清器"_s, u"DocNum=YD01"_s, u"CredateF=2026-12-01"_s, u"CredateE=2026-12-13"_s,
                    u"Logistics=快递"_s, u"FrDpNtNm= 天河 "_s}},
        SearchCase{"AnyLogisticsIsNoCondition", anyLogistics(), {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// detailKeys numbers the DlvCfmID keys from 1 in the table's row order and ends with
// DocEntryCount. Here N-3 comes before N-1, which shows the ids are not sorted.
TEST(DeliveryListRequests, DetailKeysNumberThePageIdsInOrder)
{
    MemTable ids;
    rpc::tableToMemTable(testsupport::ScriptedTransport::table({u"DocEntry"_s}, {{u"N-3"_s}, {u"N-1"_s}}), ids);
    EXPECT_EQ(detailKeys(ids).text(), u"DlvCfmID1=N-3\r\nDlvCfmID2=N-1\r\nDocEntryCount=2\r\n"_s);
}

TEST(DeliveryListRequests, ReturnApplicationSendsTheReasonOnOneLine)
{
    // The reason is trimmed at both ends and its line break becomes U+000B, so the value stays on
    // one CRLF-separated line. The other values go through as given, after DataAction and
    // ResultDataset.
    EXPECT_EQ(returnParams(u"P1"_s, u"A1"_s, u"  外壳破损\n漏油  "_s, u"2"_s).text(),
              u"DataAction=1\r\nResultDataset=1\r\nPartID=P1\r\nApplyID=A1\r\nProblemDes=外壳破损\u000B漏油\r\n"
              u"RtnNum=2\r\n"_s);
    EXPECT_EQ(returnReminder(u"车之家"_s), u"车之家提交了退货申请"_s);
    EXPECT_EQ(notePicturesReminder(u"车之家"_s, u"YD01"_s), u"车之家为发货单【YD01】添加了新的单据图片"_s);
}

TEST(DeliveryListRequests, ANoteOffersPicturesUnlessVoidedAndReceiptUntilSigned)
{
    const QString live = kq::codes::recLive, voided = kq::codes::recVoided;
    // The first flag, pictures, drops only for a voided note; the second, receipt, is offered
    // while no receiver is recorded.
    EXPECT_EQ(noteCommands(live, QString()), (NoteCommands{true, true}));
    EXPECT_EQ(noteCommands(live, server::demo::kLihua), (NoteCommands{true, false}));
    EXPECT_EQ(noteCommands(voided, QString()), (NoteCommands{false, true}));
    EXPECT_EQ(noteCommands(voided, server::demo::kLihua), (NoteCommands{false, false}));
    // A blanks-only receiver counts as none, so receipt is still offered.
    EXPECT_EQ(noteCommands(live, u"  "_s), (NoteCommands{true, true}));
}

}  // namespace
