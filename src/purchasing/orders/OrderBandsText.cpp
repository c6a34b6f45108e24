/*
 * Turns the raw codes of an order, its vehicle and its parts into the texts, colours, command
 * flags and links the bands show, plus the per-view settings and the request parameters the views
 * send. The order and part status words share one helper that differs between them only in the
 * cancelled and stock-ready words. Long texts go through cut, which shortens the shown text and
 * keeps the whole text, wrapped, as the hint. viewConfig holds the differences between the views,
 * and partPicturesReminder reads its opening from there. The functions keep no state, so they can
 * be called in any order.
 */
#include "purchasing/orders/OrderBandsText.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "remote/uTools.h"

namespace orderbands {

using namespace kq::codes;

namespace {

bool is(const QString& value, const QString& code)
{
    // The comparison is exact, so a code with surrounding spaces matches nothing; only
    // changeKindText and carTypeSign trim their input first.
    return value == code;
}

bool isAny(const QString& value, std::initializer_list<QString> codes)
{
    // A linear scan; an empty list gives false.
    for (const QString& c : codes)
        if (is(value, c))
            return true;
    return false;
}

// The status words of the two tables, by processing status; "未知" for any other.
QString statusWord(const QString& pchStats, const QString& cancelled, const QString& stockReady)
{
    if (is(pchStats, pstNotSubmitted))
        return QStringLiteral("未提交");
    if (is(pchStats, pstPending))
        return QStringLiteral("确认中");
    if (is(pchStats, pstCancelled))
        return cancelled;
    if (is(pchStats, pstConfirmed))
        return QStringLiteral("已确认");
    if (is(pchStats, pstStockReady))
        return stockReady;
    if (is(pchStats, pstShipped))
        return QStringLiteral("已发货");
    if (is(pchStats, pstReceived))
        return QStringLiteral("已收货");
    // An empty or unrecognised code falls through every test and ends here.
    return QStringLiteral("未知");
}

// Whole up to n characters, else the first n and "..."; the hint wrapped every 39.
CutText cut(const QString& text, int n)
{
    CutText out;
    // With n = 28, a 30-character text shows its first 28 characters plus "...", 31 in all; a text
    // of exactly 28 characters shows whole.
    out.shown = text.size() > n ? text.left(n) + QStringLiteral("...") : text;
    // The hint is set even when nothing was cut, so any non-empty text also gets a hint.
    out.hint = WrapEvery(text, 39);
    return out;
}

}  // namespace

// ---- order band ----------------------------------------------------------------------------------------------------

QString orderStatusWord(const QString& pchStats)
{
    return statusWord(pchStats, QStringLiteral("取消采购"), QStringLiteral("已备货"));
}

StyledText orderStatusText(const QString& status, const QString& pchStats, const QString& pcRemark)
{
    const QString head = QStringLiteral("单据状态：");
    // This is tested before the processing status, so a voided order never shows a status word or
    // the cancellation remark.
    if (is(status, recVoided))
        return {head + QStringLiteral("已作废"), kBlack, {}};
    // The remark becomes the hint only for a cancelled order; otherwise the hint is empty.
    return {head + orderStatusWord(pchStats), kBlue, is(pchStats, pstCancelled) ? pcRemark : QString()};
}

StyledText settlementStatusText(const QString& payStats, Money ddtnPay, Money othrPay)
{
    const QString head = QStringLiteral("结算状态：");
    // Only the exact text "1" counts as paid; any other value, empty included, goes on to the
    // amounts.
    if (payStats == QLatin1String("1"))
        return {head + QStringLiteral("已付款"), kGreen, {}};
    const Money zero;
    // Both amounts are compared with a default-constructed Money; when neither is above it, the
    // order counts as unpaid.
    if (ddtnPay <= zero && othrPay <= zero)
        return {head + QStringLiteral("未付款"), kRed, {}};
    QString text = head;
    // The balance part comes first, and the deposit is appended after a semicolon only when it is
    // above zero too; with a zero balance and a positive deposit, only the deposit part shows.
    if (ddtnPay > zero) {
        text += QStringLiteral("余额抵扣") + ddtnPay.toString() + QStringLiteral("元");
        if (othrPay > zero)
            text += QStringLiteral(";已付订金") + othrPay.toString() + QStringLiteral("元");
    } else {
        text += QStringLiteral("已付订金") + othrPay.toString() + QStringLiteral("元");
    }
    return {text, kBlue, {}};
}

QString entryTimeText(const QDateTime& credate)
{
    return QStringLiteral("录入时间：") + enquirycards::cardDate(credate);
}

QString orderPicturesHint(int count)
{
    return QStringLiteral("此单据上传图片：") + QString::number(count) + QStringLiteral("张");
}

QString orderDetailsText(const OrderContact& c)
{
    // The phone line joins the area code, number and extension with single spaces, so empty parts
    // leave their spaces behind.
    return QStringLiteral("订单单号：") + c.DocNum + u'\r' + QStringLiteral("  收货人：") + c.Linkman + u'\r' +
           QStringLiteral("    手机：") + c.LinkPhone + u'\r' + QStringLiteral("    电话：") + c.AreaCode + u' ' +
           c.LinkTel + u' ' + c.ExtsNum + u'\r' + QStringLiteral("收货地址：") + c.DlvAddr + u'\r' +
           QStringLiteral("订单备注：") + c.Remark;
}

bool isCancellablePart(int isRtApply, const QString& pchStats)
{
    // Any non-zero isRtApply counts as a cancellation already applied.
    return isRtApply == 0 && isAny(pchStats, {pstConfirmed, pstStockReady});
}

OrderCommands orderCommands(const OrderSlots& o, bool cancellablePart)
{
    OrderCommands c;
    const bool voided = is(o.Status, recVoided);
    c.pictures = !voided;
    // This case takes precedence over a non-empty LastLkID; when neither holds, solution stays
    // Hidden.
    if (o.IsAbnormal == QLatin1String("3") && is(o.PchStats, pstPending) && is(o.Status, recLive))
        c.solution = SolutionCommand::Solution;
    else if (!o.LastLkID.isEmpty())
        c.solution = SolutionCommand::Original;
    // Both the order's own status and the caller's cancellablePart must hold.
    c.wholeCancel = isAny(o.PchStats, {pstConfirmed, pstStockReady}) && cancellablePart;
    // Hidden once paid, when StmtType is "1", when cancelled, or when voided.
    c.pay = o.PayStats != QLatin1String("1") && o.StmtType != QLatin1String("1") && !is(o.PchStats, pstCancelled) &&
            !voided;
    // Offered for a confirmed order whose IsAbnormal is "2", or for a cancelled order, but never
    // for a voided one.
    c.cancelOrder =
        !voided && ((is(o.PchStats, pstConfirmed) && o.IsAbnormal == QLatin1String("2")) || is(o.PchStats, pstCancelled));
    return c;
}

// ---- vehicle band --------------------------------------------------------------------------------------------------

QString vehicleNameText(const QString& ownerName, const QString& plate)
{
    return enquirycards::vehicleText(ownerName, plate);
}

StyledText carTypeText(const QString& carTypeName, const QString& carType)
{
    const QString text = QStringLiteral("KQ车型简称：") + carTypeName;
    // Only the exact text "0" is black; an empty or padded code shows red with the hint.
    if (carType == QLatin1String("0"))
        return {text, kBlack, {}};
    return {text, kRed, QStringLiteral("此车型为用户自定义，非系统标准车型！")};
}

int carTypeSign(const QString& carType)
{
    bool ok = false;
    // The text is trimmed first: " 0 " gives 0, "2" gives 2, and empty or non-numeric text gives
    // 1.
    const int sign = carType.trimmed().toInt(&ok);
    return ok ? sign : 1;
}

// ---- part band -----------------------------------------------------------------------------------------------------

StyledText partNameText(int position, const QString& partName, const QString& partType)
{
    // Only the exact text "0" maps to 0; every other type, including empty, maps to 1.
    return enquirycards::partNameText(position, partName, partType == QLatin1String("0") ? 0 : 1);
}

QString partStatusWord(const QString& pchStats)
{
    return statusWord(pchStats, QStringLiteral("已取消采购"), QStringLiteral("完成备货"));
}

std::optional<QString> changeKindText(int lastKind, int nextKind, const QString& documentIsAbnormal)
{
    static const QStringList kWords{QStringLiteral("正常"), QStringLiteral("合并"), QStringLiteral("拆分"),
                                    QStringLiteral("替换"), QStringLiteral("取消采购")};
    int kind;
    // Example: last 1, next 3 and IsAbnormal " 3" give kind 3; the same kinds with IsAbnormal "2"
    // give kind 1. A negative nextKind falls back to lastKind.
    if (nextKind >= 0 && documentIsAbnormal.trimmed() == QLatin1String("3"))
        kind = nextKind;
    else if (lastKind < 0)
        return std::nullopt;
    else
        kind = lastKind;
    // kind is never negative here; a kind past the list gives an empty caption rather than
    // nullopt, so the label still shows.
    return kind < kWords.size() ? kWords.at(kind) : QString();
}

CutText configText(BandView view, const QList<ConfigRow>& rows, const std::optional<QString>& remark)
{
    QString text;
    for (const ConfigRow& r : rows) {
        // Rows with blank values are skipped, and each kept row starts with two spaces, so the
        // text begins with spaces.
        const QString value = r.value.trimmed();
        if (!value.isEmpty())
            text += QStringLiteral("  ") + r.name + QStringLiteral("：") + value;
    }
    // The delivery detail returns before the remark is added: untrimmed, uncut and without a hint.
    if (view == BandView::DeliveryDetail)
        return {text, {}, false};
    // When no value row was kept, the remark stands alone; otherwise it follows a semicolon.
    if (remark)
        text = text.trimmed().isEmpty() ? *remark : text + u';' + *remark;
    // The 28-character limit counts the leading spaces and the appended remark.
    return cut(text, 28);
}

CutText remarkText(BandView view, const QString& remark, const QString& pchStats)
{
    switch (view) {
    case BandView::DeliveryDetail:
        return {remark, {}, false};
    case BandView::DeliveryList:
        // The delivery list trims and cuts at 20 and never offers the prompt.
        return cut(remark.trimmed(), 20);
    case BandView::OrderList:
    case BandView::OrderDetail:
        break;
    }
    const QString trimmed = remark.trimmed();
    // In the order views, a blank remark shows the prompt only while a remark may be added;
    // otherwise the empty text goes through cut and shows nothing.
    if (trimmed.isEmpty() && remarkLogMayAdd(pchStats))
        return {kRemarkPrompt, {}, true};
    return cut(trimmed, 39);
}

bool remarkLogMayAdd(const QString& pchStats)
{
    // The line state is compared on its own, outside the processing-status codes.
    return isAny(pchStats, {pstPending, pstConfirmed, pstStockReady}) || pchStats == rsCancelApplied;
}

bool remarkLogOpens(const QString& pchStats, const QString& partId)
{
    return !is(pchStats, pstNotSubmitted) && !partId.isEmpty();
}

std::optional<PartLink> orderPartLink(int isRtApply, const QString& pchStats)
{
    // The cancel link is tested first; among the remaining statuses, only shipped and received get
    // the delivery-details link.
    if (isCancellablePart(isRtApply, pchStats))
        return PartLink{QStringLiteral("取消采购"), QStringLiteral("0")};
    if (isAny(pchStats, {pstShipped, pstReceived}))
        return PartLink{QStringLiteral("发货详情"), QStringLiteral("1")};
    return std::nullopt;
}

std::optional<PartLink> receiptLink(BandView view, const QString& pchStats, int canRtnNum)
{
    // A shipped part gets confirm-receipt in either delivery view. Return is offered only in the
    // delivery list, for a received part with a positive canRtnNum.
    if (is(pchStats, pstShipped) && (view == BandView::DeliveryList || view == BandView::DeliveryDetail))
        return PartLink{QStringLiteral("确认收货"), QStringLiteral("1")};
    if (view == BandView::DeliveryList && canRtnNum > 0 && is(pchStats, pstReceived))
        return PartLink{QStringLiteral("申请退货"), QStringLiteral("2")};
    return std::nullopt;
}

// ---- views ---------------------------------------------------------------------------------------------------------

ViewConfig viewConfig(BandView view)
{
    // Fields a view does not set keep their defaults, for example no logs and an empty
    // statusShowName in the delivery detail.
    ViewConfig c;
    const QString askedHead = QStringLiteral("功能配置及询价描述");
    switch (view) {
    case BandView::OrderList:
    case BandView::OrderDetail:
        c.configHead = askedHead;
        c.remarkHead = view == BandView::OrderList ? QStringLiteral("采购配件描述") : QStringLiteral("采购备注");
        c.vehicleNameHint = true;
        c.rtApplyMark = true;
        c.orderPartLink = view == BandView::OrderList;
        c.remarkLog = true;
        c.configLog = true;
        c.business = kPurchaseBusiness;
        c.reminderCaption = kOrderReminderCaption;
        c.reminderLever = 2;
        c.reminderOpening = QStringLiteral("为采购单【");
        // The list sets only the dialog's ShowName and the detail only its caption; the other one
        // stays empty.
        if (view == BandView::OrderList)
            c.statusShowName = QStringLiteral("采购配件");
        else
            c.statusCaption = QStringLiteral("采购配件状态");
        break;
    case BandView::DeliveryList:
        c.configHead = askedHead;
        c.remarkHead = QStringLiteral("采购配件描述");
        c.taxIcon = true;
        c.receiptLink = true;
        c.remarkLog = true;
        c.configLog = true;
        c.business = kDeliveryBusiness;
        c.reminderCaption = QStringLiteral("售后管理");
        c.reminderLever = 5;
        c.reminderOpening = QStringLiteral("为发货单【");
        c.statusShowName = QStringLiteral("发货配件");
        break;
    // The detail uses the purchase business and its own column head, and leaves both logs off.
    case BandView::DeliveryDetail:
        c.configHead = QStringLiteral("功能配置及配件描述");
        c.remarkHead = QStringLiteral("采购备注");
        c.taxIcon = true;
        c.receiptLink = true;
        c.business = kPurchaseBusiness;
        c.reminderCaption = QStringLiteral("发货单提醒");
        c.reminderLever = 5;
        c.reminderOpening = QStringLiteral("为发货单【");
        c.statusCaption = QStringLiteral("采购配件状态");
        break;
    }
    return c;
}

QString partPicturesReminder(BandView view, const QString& corpShortName, const QString& documentNumber,
                             const QString& partName)
{
    // A whole ViewConfig is built only to read the opening; the order views open with the
    // purchase-order wording, the delivery views with the delivery-note wording.
    return corpShortName + viewConfig(view).reminderOpening + documentNumber + QStringLiteral("】【") + partName +
           QStringLiteral("】添加了新的配件图片");
}

QString orderPicturesReminder(const QString& corpShortName, const QString& docNum)
{
    return corpShortName + QStringLiteral("为采购单【") + docNum + QStringLiteral("】添加了新的单据图片");
}

// ---- requests ------------------------------------------------------------------------------------------------------

ParamText inqPartParams(const QString& inqPartId)
{
    return ParamText::query(8, QStringLiteral("DocEntry"), inqPartId);
}

ParamText nowChatParams(int kind, const QString& docEntry)
{
    ParamText p;
    // The parameters are added in this order, with ResultDataset fixed at 1.
    p.add(QStringLiteral("DataAction"), 14)
        .add(QStringLiteral("Kind"), kind)
        .add(QStringLiteral("DocEntry"), docEntry)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText orderLoadParams(const QString& purchaseId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 31).add(QStringLiteral("ResultDataset"), 1).add(QStringLiteral("PurchaseID"), purchaseId);
    return p;
}

}  // namespace orderbands
