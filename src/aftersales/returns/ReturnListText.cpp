/*
 * Plain value functions behind the return forms. They cover the state tables both lists are set up
 * from and the texts a card shows for a part's status and a return's result. They also cover the
 * picture count and badge looked up per part, the reminder texts, and the return dialog's checks
 * in the order they are shown.
 */
#include "aftersales/returns/ReturnListText.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/core/MemTable.h"

namespace returns {

QList<ListState> applicationStates()
{
    const QString open = QStringLiteral("未处理完成");
    const QString history = QStringLiteral("历史");
    // DocKind runs from 1 to 4; the first two states share the group 未处理完成 and the last two share
    // 历史, so they sit in two ribbon groups.
    return {{QStringLiteral("等待审批"), QStringLiteral("等待审批退货申请数据"), QStringLiteral("1"),
             QStringLiteral(" 当前状态：等待审批"), open},
            {QStringLiteral("已审批未收货"), QStringLiteral("已审批通过，但平台尚未接收货物"), QStringLiteral("2"),
             QStringLiteral(" 当前状态：已审批未收货"), open},
            {QStringLiteral("平台已收货"), QStringLiteral("平台已收货"), QStringLiteral("3"),
             QStringLiteral(" 当前状态：平台已收货"), history},
            {QStringLiteral("审批不通过"), QStringLiteral("审批不通过"), QStringLiteral("4"),
             QStringLiteral(" 当前状态：审批不通过"), history}};
}

QList<ListState> recordStates()
{
    const QString group = QStringLiteral("退货");
    return {{QStringLiteral("未完成退货"), QStringLiteral("平台未处理完成的退货记录"), QStringLiteral("1"),
             QStringLiteral(" 当前状态：未完成退货"), group},
            {QStringLiteral("已完成退货"), QStringLiteral("已处理完成的退货数据"), QStringLiteral("2"),
             QStringLiteral(" 当前状态：已完成退货"), group}};
}

QString partStatusText(const QString& statusId)
{
    using namespace kq::codes;
    // Entries hold references to the codes, and the first exact match wins; any other id, the
    // empty one included, reads 未知.
    const struct {
        const QString& id;
        const char* text;
    } table[] = {{pstConfirmed, "已确认"}, {pstStockReady, "已备货"}, {pstShipped, "已发货"},
                 {pstReceived, "已收货"},  {pstCancelled, "已退货"}};
    for (const auto& e : table)
        if (statusId == e.id)
            return QString::fromUtf8(e.text);
    return QStringLiteral("未知");
}

QString returnResultText(const QString& code)
{
    if (code == u"0")
        return QStringLiteral("退现");
    if (code == u"1")
        return QStringLiteral("不退");
    if (code == u"2")
        return QStringLiteral("代卖");
    return {};
}

std::optional<int> pictureCount(MemTable* counts, const QString& docId)
{
    if (!counts || !counts->active() || docId.isEmpty())
        return std::nullopt;
    // DocID is matched without regard to case, and the first matching row wins.
    for (int r = 0; r < counts->recordCount(); ++r)
        if (counts->value(r, u"DocID").toString().compare(docId, Qt::CaseInsensitive) == 0)
            return counts->value(r, u"PartImgNum").toInt();
    return std::nullopt;
}

PictureBadge pictureBadge(std::optional<int> count)
{
    // A row with a count of 0 still counts as present and gets image 7 with partPicturesHint(0);
    // only a missing row gives the upload invitation.
    if (count)
        return {enquirycards::partPicturesHint(*count), 7};
    return {QStringLiteral("此配件无图片,点击上传图片"), 1};
}

QString applicationPicturesReminder(const QString& corpShortName, const QString& partName)
{
    return corpShortName + QStringLiteral("为退货申请配件【") + partName + QStringLiteral("】添加了新的配件图片");
}

QString returnedPartPicturesReminder(const QString& corpShortName, const QString& partName)
{
    return corpShortName + QStringLiteral("为退货配件【") + partName + QStringLiteral("】添加了新的配件图片");
}

std::optional<DialogRefusal> checkReturnDialog(const QString& quantity, const QString& reason, int maxNum)
{
    const QString digits = quantity.trimmed();
    if (digits.isEmpty())
        return DialogRefusal{QStringLiteral("请输入退货数量！"), DialogField::Quantity};
    // Only digits reach the field; a number too long for an integer is more than may be returned.
    bool ok = false;
    // For example, "0" passes the digit test and stops at 数量不能小于1！, while "-3" and "2a" fail it
    // and ask for a quantity again. "5" with maxNum 3 is refused as more than may be returned.
    const qlonglong n = digits.toLongLong(&ok);
    bool allDigits = true;
    for (QChar c : digits)
        allDigits = allDigits && c.isDigit();
    if (!allDigits)
        return DialogRefusal{QStringLiteral("请输入退货数量！"), DialogField::Quantity};
    if (ok && n < 1)
        return DialogRefusal{QStringLiteral("数量不能小于1！"), DialogField::Quantity};
    if (!ok || n > maxNum)
        return DialogRefusal{QStringLiteral("退货数量不能大于可退数量！"), DialogField::Quantity};
    // The reason is checked only after the quantity passes.
    if (reason.trimmed().isEmpty())
        return DialogRefusal{QStringLiteral("请输入退货原因！"), DialogField::Reason};
    return std::nullopt;
}

QString maxNumText(int maxNum)
{
    return QStringLiteral("（可申请退货数量【") + QString::number(maxNum) + QStringLiteral("】）");
}

}  // namespace returns
