// The cancellation list's and dialog's rules without widgets: the filter lines of a search, the details keys, the
// status texts of a card, the card texts, the reason check and the application and reminder as sent.

#include "aftersales/cancel/CancelGoodsRules.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "platform/core/Vocabulary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Converts a code view into an owned QString, so the case table can keep codes from kq::codes
// beside QString codes and can call toLower on them.
QString ruleCode(QStringView id)
{
    return id.toString();
}

// Pins the order as well as each entry: the second field runs 1, 2, 3 with the index, and every
// label starts with the space and prefix that the list's state caption shows.
TEST(CancelGoodsRules, TheThreeApprovalStates)
{
    const QList<cancelgoods::ApprovalState> states = cancelgoods::approvalStates();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states[0], (cancelgoods::ApprovalState{u"等待审批"_s, u"1"_s, u" 当前状态：等待审批"_s}));
    EXPECT_EQ(states[1], (cancelgoods::ApprovalState{u"已审批通过"_s, u"2"_s, u" 当前状态：已审批通过"_s}));
    EXPECT_EQ(states[2], (cancelgoods::ApprovalState{u"审批不通过"_s, u"3"_s, u" 当前状态：审批不通过"_s}));
}

// Each case is a name, one form state and the filter lines that state must produce, compared as
// whole lists so that their order is pinned as well.
TEST(CancelGoodsRules, SearchLinesGoAsTypedInOrderAndTheFurtherOnesOnlyWhileShown)
{
    struct Case {
        const char* name;
        cancelgoods::SearchInput in;
        QStringList lines;
    };
    // Both dates fall in one month, so the expected lines show the yyyy-MM-dd form with zero
    // padding, as in 2026-12-01.
    const QDate from(2026, 12, 1), to(2026, 12, 13);
    // The fields are the part name, the plate, the vehicle id, whether the further conditions are
    // shown, the order number, the from date and the to date. A text counts only when it is not
    // blank, yet it goes into the line untrimmed. The order number and the dates count only while
    // the further conditions are shown. An unset date drops only its own line, so a missing from
    // date still leaves CredateE.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"blank texts are no condition", {u"  "_s, u"\t"_s, {}, false, {}, {}, {}}, {}},
        {"texts untrimmed", {u" 刹车片 "_s, u"粤A "_s, {}, false, {}, {}, {}}, {u"PartName= 刹车片 "_s, u"PlateNum=粤A "_s}},
        {"the vehicle", {{}, {}, u"C0000000-0000-4000-8000-000000000007"_s, false, {}, {}, {}},
         {u"KQOwnID=C0000000-0000-4000-8000-000000000007"_s}},
        {"further conditions hidden", {u"滤清器"_s, {}, {}, false, u"CG26"_s, from, to}, {u"PartName=滤清器"_s}},
        {"further conditions shown",
         {{}, u"沪B"_s, {}, true, u" CG26 "_s, from, to},
         {u"PlateNum=沪B"_s, u"DocNum= CG26 "_s, u"CredateF=2026-12-01"_s, u"CredateE=2026-12-13"_s}},
        {"unticked dates", {{}, {}, {}, true, u"  "_s, std::nullopt, to}, {u"CredateE=2026-12-13"_s}},
    };
    // The case name is streamed into the failure message, so a failing row can be identified in
    // the loop.
    for (const Case& c : cases)
        EXPECT_EQ(cancelgoods::searchLines(c.in), c.lines) << c.name;
}

// The id table needs only the DatarowID field, and detailKeys reads the rows in table order.
TEST(CancelGoodsRules, DetailKeysNumberThePageIdsInOrder)
{
    MemTable ids;
    ids.addField(u"DatarowID"_s, FieldType::Guid, 36);
    ids.createTable();
    for (const QString& id : {u"A1"_s, u"B2"_s, u"C3"_s})
        ids.appendRecord({id});
    // Keys are numbered from 1 in row order, DocCount carries the row count last, and every line
    // ends with CRLF.
    EXPECT_EQ(cancelgoods::detailKeys(ids).text(), u"ApplyID1=A1\r\nApplyID2=B2\r\nApplyID3=C3\r\nDocCount=3\r\n"_s);
    MemTable none;
    none.addField(u"DatarowID"_s, FieldType::Guid, 36);
    none.createTable();
    // With no rows, DocCount=0 is still sent, so the count line is always present.
    EXPECT_EQ(cancelgoods::detailKeys(none).text(), u"DocCount=0\r\n"_s);
}

// Each case is a status code with its expected applied text and its current text.
TEST(CancelGoodsRules, StatusTexts)
{
    struct Case {
        QString id;
        QString applied;
        QString now;
    };
    // The applied text maps only confirmed and stock-ready. The current text also maps shipped,
    // received and cancelled. Every other code, including pending, the cancel-applied code, a
    // lowercased code and an empty one, gets the same fallback text, which shows that matching is
    // exact and case sensitive.
    const Case cases[] = {
        {ruleCode(kq::codes::pstConfirmed), u"已确认"_s, u"已确认"_s},
        {ruleCode(kq::codes::pstStockReady), u"已备货"_s, u"已备货"_s},
        {ruleCode(kq::codes::pstShipped), u"未知"_s, u"已发货"_s},
        {ruleCode(kq::codes::pstReceived), u"未知"_s, u"已收货"_s},
        {ruleCode(kq::codes::pstCancelled), u"未知"_s, u"已取消"_s},
        {ruleCode(kq::codes::pstPending), u"未知"_s, u"未知"_s},
        {domain::codes::rsCancelApplied, u"未知"_s, u"未知"_s},
        {ruleCode(kq::codes::pstConfirmed).toLower(), u"未知"_s, u"未知"_s},
        {{}, u"未知"_s, u"未知"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cancelgoods::appliedStatusText(c.id), c.applied) << c.id.toStdString();
        EXPECT_EQ(cancelgoods::nowStatusText(c.id), c.now) << c.id.toStdString();
    }
}

TEST(CancelGoodsRules, CardTexts)
{
    // A second argument of "0" keeps the name black with no hint, while "1" turns it red and adds
    // a hint, as the next case shows.
    const auto library = cancelgoods::carTypeText(u"速驰 1.4T"_s, u"0"_s);
    EXPECT_EQ(library.text, u"速驰 1.4T"_s);
    EXPECT_EQ(library.color, enquirycards::kBlack);
    EXPECT_TRUE(library.hint.isEmpty());
    const auto own = cancelgoods::carTypeText(u"自编车型"_s, u"1"_s);
    EXPECT_EQ(own.color, enquirycards::kRed);
    EXPECT_EQ(own.hint, u"此车型为用户自定义，非系统标准车型！"_s);

    // The plate is trimmed before it goes into parentheses, and a blank plate drops the
    // parentheses altogether.
    EXPECT_EQ(cancelgoods::ownerText(u"王先生"_s, u" 粤A12345 "_s), u"车辆称呼：王先生(粤A12345)"_s);
    EXPECT_EQ(cancelgoods::ownerText(u"王先生"_s, u"  "_s), u"车辆称呼：王先生"_s);

    // The number is written after three leading spaces and before a dot, so 3 gives "   3."
    // followed by the name. The "1" flag makes the part red as it does for car types.
    const auto part = cancelgoods::partText(3, u"前刹车片"_s, u"0"_s);
    EXPECT_EQ(part.text, u"   3.前刹车片"_s);
    EXPECT_EQ(part.color, enquirycards::kBlack);
    const auto custom = cancelgoods::partText(1, u"自定义件"_s, u"1"_s);
    EXPECT_EQ(custom.text, u"   1.自定义件"_s);
    EXPECT_EQ(custom.color, enquirycards::kRed);
    EXPECT_EQ(custom.hint, u"此配件为用户自定义，非系统标准配件！"_s);

    EXPECT_EQ(cancelgoods::applicantText(u"李华"_s), u"申请人：李华"_s);
    // An empty name still keeps the label and its colon.
    EXPECT_EQ(cancelgoods::applicantText({}), u"申请人："_s);
    EXPECT_EQ(cancelgoods::approverText(u"王敏"_s), u"审批人：王敏"_s);
}

// reasonToSend returns an optional, and it is empty for empty text or text made only of whitespace
// and line breaks.
TEST(CancelGoodsRules, TheReasonIsTrimmedAndFlattenedOrRefusedWhenBlank)
{
    EXPECT_FALSE(cancelgoods::reasonToSend(u""_s));
    EXPECT_FALSE(cancelgoods::reasonToSend(u"  \n \r\n\t "_s));
    // The ends are trimmed first, so the trailing break disappears, and only inner breaks become
    // \v.
    EXPECT_EQ(cancelgoods::reasonToSend(u"  型号不对\n请退款 \n"_s), u"型号不对\v请退款"_s);
    // CRLF counts as one break and a lone CR counts as one too, so "a\r\nb\rc" gives two \v and no
    // doubled separator.
    EXPECT_EQ(cancelgoods::reasonToSend(u"a\r\nb\rc"_s), u"a\vb\vc"_s);
}

TEST(CancelGoodsRules, ApplicationsForAPartAndForAWholeOrder)
{
    cancelgoods::Application a;
    a.purchaseId = u"D0C70000-0000-4000-8000-000000000004"_s;
    a.partId = u"D0C70001-0000-4000-8000-000000040001"_s;
    a.docNum = u"CG2612109000004"_s;
    a.applyId = u"A11C0000-0000-4000-8000-000000000001"_s;
    // The \v keeps "DocKind=3" inside the ProblemDes value instead of letting it become a
    // parameter line of its own.
    a.reason = u"型号不对\vDocKind=3"_s;
    // When a part id is set, the call uses DataAction=1 with PartID, and the lines follow a fixed
    // order that ends with the cancel kind.
    EXPECT_EQ(cancelgoods::applicationParams(a).text(),
              u"DataAction=1\r\nResultDataset=0\r\nPartID=D0C70001-0000-4000-8000-000000040001\r\n"
              u"ApplyID=A11C0000-0000-4000-8000-000000000001\r\nProblemDes=型号不对\vDocKind=3\r\n"
              u"PurDocNum=CG2612109000004\r\nrtCancel="_s + domain::codes::cancelKindPurchase + u"\r\n"_s);
    // Clearing the part id switches to DataAction=5 and puts PurchaseID where PartID was; every
    // other line stays unchanged.
    a.partId.clear();
    EXPECT_EQ(cancelgoods::applicationParams(a).text(),
              u"DataAction=5\r\nResultDataset=0\r\nPurchaseID=D0C70000-0000-4000-8000-000000000004\r\n"
              u"ApplyID=A11C0000-0000-4000-8000-000000000001\r\nProblemDes=型号不对\vDocKind=3\r\n"
              u"PurDocNum=CG2612109000004\r\nrtCancel="_s + domain::codes::cancelKindPurchase + u"\r\n"_s);
    // The company short name is placed in front of a fixed suffix, with no separator between them.
    EXPECT_EQ(cancelgoods::reminderContent(u"顺达汽修"_s), u"顺达汽修提交了取消采购申请"_s);
}

}  // namespace
