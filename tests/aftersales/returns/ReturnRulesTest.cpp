// The return forms' rules without their widgets: the return dialog's checks, the search's filter lines, the
// status, result and picture texts of a card, the reminders and the application's parameter lines.

#include "aftersales/returns/ReturnListText.h"
#include "aftersales/returns/uReturnGoodsSet.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace returns;

namespace {

// The checks run in order: the quantity must be present, numeric and not signed, then at least 1,
// then no more than the maximum, and only after that is the reason checked. "0" with an empty
// reason is refused for the quantity, which shows this order. "-1" counts as no quantity rather
// than below one.
TEST(ReturnDialogRules, QuantityIsCheckedBeforeTheReason)
{
    struct Case {
        QString quantity;
        QString reason;
        // An empty optional means the dialog is accepted; otherwise it holds the message and the
        // field that gets focus.
        std::optional<DialogRefusal> refusal;
    };
    const DialogRefusal noQuantity{u"请输入退货数量！"_s, DialogField::Quantity};
    const DialogRefusal belowOne{u"数量不能小于1！"_s, DialogField::Quantity};
    const DialogRefusal tooMany{u"退货数量不能大于可退数量！"_s, DialogField::Quantity};
    const DialogRefusal noReason{u"请输入退货原因！"_s, DialogField::Reason};
    for (const Case& c : {Case{u""_s, u""_s, noQuantity}, Case{u"  "_s, u"坏了"_s, noQuantity},
                          Case{u"0"_s, u""_s, belowOne}, Case{u"000"_s, u"坏了"_s, belowOne},
                          Case{u"3"_s, u"坏了"_s, std::nullopt}, Case{u"1"_s, u"坏了"_s, std::nullopt},
                          Case{u"4"_s, u"坏了"_s, tooMany},
                          // Far too long for an integer: more than may be returned, never a crash.
                          Case{u"99999999999999999999"_s, u"坏了"_s, tooMany}, Case{u"3"_s, u" \r\n\t"_s, noReason},
                          Case{u"-1"_s, u"坏了"_s, noQuantity}}) {
        // The maximum is 3 in every case, so "3" passes and "4" is too many.
        EXPECT_EQ(checkReturnDialog(c.quantity, c.reason, 3), c.refusal)
            << c.quantity.toStdString() << " / " << c.reason.toStdString();
    }
    EXPECT_EQ(maxNumText(3), u"（可申请退货数量【3】）"_s);
}

// These rules match the cancellation search: blank texts drop out, others go untrimmed, and the
// order number and dates count only while shown.
TEST(ReturnListRules, FilterLinesGoAsTypedAndTheFurtherOnesOnlyWhileShown)
{
    SearchInput in;
    in.partName = u" 大灯 "_s;
    in.plate = u"   "_s;
    in.ownerId = u"C0A1B2C3-0000-4000-8000-000000000004"_s;
    in.docNum = u"CG2612"_s;
    in.from = QDate(2026, 12, 1);
    in.to = QDate(2026, 12, 13);
    EXPECT_EQ(searchLines(in),
              (QStringList{u"PartName= 大灯 "_s, u"KQOwnID=C0A1B2C3-0000-4000-8000-000000000004"_s}));
    // Showing the further conditions appends their lines after the others without changing the
    // first two.
    in.moreShown = true;
    EXPECT_EQ(searchLines(in), (QStringList{u"PartName= 大灯 "_s, u"KQOwnID=C0A1B2C3-0000-4000-8000-000000000004"_s,
                                            u"DocNum=CG2612"_s, u"CredateF=2026-12-01"_s, u"CredateE=2026-12-13"_s}));
    EXPECT_TRUE(searchLines(SearchInput{}).isEmpty());
}

TEST(ReturnListRules, StatesOfBothLists)
{
    QStringList kinds, labels, groups;
    // Collects the second field, the label and the group of each state in list order.
    for (const ListState& s : applicationStates())
        kinds << s.docKind, labels << s.label, groups << s.group;
    EXPECT_EQ(kinds, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(labels, (QStringList{u" 当前状态：等待审批"_s, u" 当前状态：已审批未收货"_s, u" 当前状态：平台已收货"_s,
                                   u" 当前状态：审批不通过"_s}));
    EXPECT_EQ(groups, (QStringList{u"未处理完成"_s, u"未处理完成"_s, u"历史"_s, u"历史"_s}));
    // value(i) returns a default-constructed entry for a missing index, so a short list fails the
    // comparison instead of crashing.
    EXPECT_EQ(recordStates().value(1).label, u" 当前状态：已完成退货"_s);
    EXPECT_EQ(recordStates().value(0).hint, u"平台未处理完成的退货记录"_s);
}

TEST(ReturnCardRules, StatusResultAndPictureTexts)
{
    using namespace kq::codes;
    // The same codes as in the cancellation status texts, but here the cancelled code maps to this
    // list's own text. Lowercase and empty codes fall back to the same unknown text.
    const std::pair<QString, QString> statuses[] = {
        {pstConfirmed, u"已确认"_s}, {pstStockReady, u"已备货"_s},
        {pstShipped, u"已发货"_s},   {pstReceived, u"已收货"_s},
        {pstCancelled, u"已退货"_s}, {pstPending, u"未知"_s},
        {pstReceived.toLower(), u"未知"_s}, {QString(), u"未知"_s}};
    for (const auto& [id, text] : statuses)
        EXPECT_EQ(partStatusText(id), text) << id.toStdString();

    // Only codes 0 to 2 have a text; any other code and the empty code give an empty string.
    const std::pair<QString, QString> results[] = {
        {u"0"_s, u"退现"_s}, {u"1"_s, u"不退"_s}, {u"2"_s, u"代卖"_s}, {u"3"_s, QString()}, {QString(), QString()}};
    for (const auto& [code, text] : results)
        EXPECT_EQ(returnResultText(code), text) << code.toStdString();

    // The counts arrive as an rpc table and are converted to a MemTable that is keyed by DocID.
    rpc::Table counts;
    counts.fields = {{u"DocID"_s, FieldType::Guid, 36}, {u"PartImgNum"_s, FieldType::Integer, 0}};
    counts.rows = {{rpc::Value(u"AAAA0000-0000-4000-8000-000000000001"_s), rpc::Value(qint64(3))}};
    MemTable table;
    rpc::tableToMemTable(counts, table);
    EXPECT_EQ(pictureBadge(pictureCount(&table, u"AAAA0000-0000-4000-8000-000000000001"_s)),
              (PictureBadge{u"此配件上传图片：3张"_s, 7}));
    // An id that is not in the table and an empty id both count as zero and get the upload prompt
    // badge.
    EXPECT_EQ(pictureBadge(pictureCount(&table, u"AAAA0000-0000-4000-8000-000000000002"_s)),
              (PictureBadge{u"此配件无图片,点击上传图片"_s, 1}));
    EXPECT_EQ(pictureBadge(pictureCount(&table, QString())), (PictureBadge{u"此配件无图片,点击上传图片"_s, 1}));

    // The two reminders differ only in the noun placed before the part name.
    EXPECT_EQ(applicationPicturesReminder(u"明诚汽修"_s, u"左前大灯"_s), u"明诚汽修为退货申请配件【左前大灯】添加了新的配件图片"_s);
    EXPECT_EQ(returnedPartPicturesReminder(u"明诚汽修"_s, u"左前大灯"_s), u"明诚汽修为退货配件【左前大灯】添加了新的配件图片"_s);
}

TEST(ReturnApplication, ParameterLinesInTheServersOrderWithTheReasonOnOneLine)
{
    // Unlike the cancellation call, ResultDataset is 1 here. The reason is trimmed, and its inner
    // break becomes \v.
    const ParamText p = applicationParams(u"P1"_s, u"A1"_s, u"  外壳破裂\n包装完好  "_s, u"2"_s);
    EXPECT_EQ(p.text(), u"DataAction=1\r\nResultDataset=1\r\nPartID=P1\r\nApplyID=A1\r\nProblemDes=外壳破裂\x0b包装完好\r\n"
                        u"RtnNum=2\r\n"_s);
    // A line break typed into the reason cannot start a line of its own.
    const ParamText forged = applicationParams(u"P1"_s, u"A1"_s, u"x\r\nRtnNum=99"_s, u"1"_s);
    EXPECT_EQ(forged.value(u"RtnNum"), u"1"_s);
}

}  // namespace
