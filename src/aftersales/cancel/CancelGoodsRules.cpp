/*
 * Turns cancellation records and typed input into texts and request lines, without widgets. It
 * supplies the three approval states, the status texts chosen by status code, the card texts, the
 * reason check, the application's parameters and the reminder content.
 */
#include "aftersales/cancel/CancelGoodsRules.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"

namespace cancelgoods {

QList<ApprovalState> approvalStates()
{
    // The first state is the one the list opens with. Each docKind is sent as DocKind, and each
    // label is shown in the head.
    return {{QStringLiteral("等待审批"), QStringLiteral("1"), QStringLiteral(" 当前状态：等待审批")},
            {QStringLiteral("已审批通过"), QStringLiteral("2"), QStringLiteral(" 当前状态：已审批通过")},
            {QStringLiteral("审批不通过"), QStringLiteral("3"), QStringLiteral(" 当前状态：审批不通过")}};
}

QString appliedStatusText(const QString& s)
{
    // Only the confirmed and stock-ready codes have applied texts; any other code, including
    // empty, reads "未知".
    if (s == QStringView(kq::codes::pstConfirmed))
        return QStringLiteral("已确认");
    if (s == QStringView(kq::codes::pstStockReady))
        return QStringLiteral("已备货");
    return QStringLiteral("未知");
}

QString nowStatusText(const QString& s)
{
    if (s == QStringView(kq::codes::pstShipped))
        return QStringLiteral("已发货");
    if (s == QStringView(kq::codes::pstReceived))
        return QStringLiteral("已收货");
    if (s == QStringView(kq::codes::pstCancelled))
        return QStringLiteral("已取消");
    // Codes other than shipped, received and cancelled fall back to the applied texts, so
    // confirmed and stock ready also read correctly here.
    return appliedStatusText(s);
}

enquirycards::StyledText carTypeText(const QString& carTypeName, const QString& carType)
{
    // Any value but "0", including an empty one, counts as user-defined and gets red text with the
    // hint.
    if (carType != QLatin1String("0"))
        return {carTypeName, enquirycards::kRed, QStringLiteral("此车型为用户自定义，非系统标准车型！")};
    return {carTypeName, enquirycards::kBlack, {}};
}

QString ownerText(const QString& ownerName, const QString& plate)
{
    return QStringLiteral("车辆称呼：") + enquirycards::vehicleText(ownerName, plate);
}

enquirycards::StyledText partText(int position, const QString& partName, const QString& partType)
{
    // A partType of "0" is passed as 0; any other value, including empty, is passed as 1.
    enquirycards::StyledText t = enquirycards::partNameText(position, partName, partType == QLatin1String("0") ? 0 : 1);
    t.text = QStringLiteral("   ") + t.text;
    return t;
}

QString applicantText(const QString& showName)
{
    return QStringLiteral("申请人：") + showName;
}

QString approverText(const QString& showName)
{
    return QStringLiteral("审批人：") + showName;
}

std::optional<QString> reasonToSend(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    // Text of only blanks and line breaks trims to empty and gives nullopt, which the caller
    // treats as no reason.
    if (trimmed.isEmpty())
        return std::nullopt;
    return ParamText::flattenLineBreaks(trimmed);
}

ParamText applicationParams(const Application& a)
{
    ParamText p;
    // An empty partId means the whole order, sent as DataAction 5 with PurchaseID; otherwise
    // DataAction 1 with PartID is sent. The two ids are never sent together.
    const bool wholeOrder = a.partId.isEmpty();
    p.add(QStringLiteral("DataAction"), wholeOrder ? 5 : 1);
    p.setResultDataset(false);
    if (wholeOrder)
        p.add(QStringLiteral("PurchaseID"), a.purchaseId);
    else
        p.add(QStringLiteral("PartID"), a.partId);
    p.add(QStringLiteral("ApplyID"), a.applyId);
    p.add(QStringLiteral("ProblemDes"), a.reason);
    p.add(QStringLiteral("PurDocNum"), a.docNum);
    p.add(QStringLiteral("rtCancel"), cancelKindPurchase);
    return p;
}

QString reminderContent(const QString& corpShortName)
{
    return corpShortName + QStringLiteral("提交了取消采购申请");
}

}  // namespace cancelgoods
