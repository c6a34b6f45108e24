#pragma once
// What the order, vehicle and part bands show, decided without widgets: status words and colours, the settlement
// status, which order commands an order offers, the configuration and remark texts of a part, its change kind and
// its links, and what differs between the four views that show these bands (the order list, the order detail, the
// delivery-note list and the delivery-note detail). The presenters (OrderBands.h) only put these on the band
// controls, so every rule here is tested by a table.

#include "forms/cards/CardStyle.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/core/Money.h"
#include "platform/core/ParamText.h"
#include "platform/core/Vocabulary.h"
#include "purchasing/PurchasingBusiness.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orderbands {

using enquirycards::StyledText;

// The views that show the bands.
enum class BandView { OrderList, OrderDetail, DeliveryList, DeliveryDetail };
inline bool isOrderView(BandView v)
{
    return v == BandView::OrderList || v == BandView::OrderDetail;
}

// Colours of the band texts: the card texts' own, and green for what is settled.
inline const QColor& kBlue = enquirycards::kStatusBlue;
using enquirycards::kBlack;
using enquirycards::kRed;
inline const QColor kGreen = QColor(0, 128, 0);
using enquirycards::kSilver;
inline const QColor& kInk = cardstyle::ink;  // the ordinary text of a band

// A part's line state while its cancellation awaits approval (the order views only).
using domain::codes::rsCancelApplied;
// The platform's own company: the counterpart of the whole-order conversation.
using domain::codes::corpPlatform;

using purchasingdocs::kDeliveryBusiness;
using purchasingdocs::kPaymentBusiness;
using purchasingdocs::kPurchaseBusiness;

// ---- order band ----------------------------------------------------------------------------------------------------

// The order's slots (band UserData1..9), in the order the band keeps them.
struct OrderSlots {
    QString DocEntry, Status, BillType, PchStats, IsAbnormal, PayStats, LastLkID, StmtType, DocNum;
};

// The order band's status word of a processing status ("取消采购", "已备货", ...; "未知" for any other).
QString orderStatusWord(const QString& pchStats);
// "单据状态：…": blue by processing status (a cancelled order carries its reason as the hint), or "已作废" in black
// for a voided order whatever its processing status.
StyledText orderStatusText(const QString& status, const QString& pchStats, const QString& pcRemark);
// "结算状态：…": paid (green), unpaid (red), or what the balance and a deposit paid (blue).
StyledText settlementStatusText(const QString& payStats, Money ddtnPay, Money othrPay);
// "录入时间：yyyy-MM-dd hh:mm".
QString entryTimeText(const QDateTime& credate);
// The hint of the order pictures icon.
QString orderPicturesHint(int count);
inline const QString kDaiHint = QStringLiteral("供应商代录入");
inline const QString kPriorityHint = QStringLiteral("确认异常后重新提交的单据优先处理");
inline const QString kStockProblemHint = QStringLiteral("此单备货异常");

// The order details ("订单详情") text; lines end with CR as the system's texts do.
struct OrderContact {
    QString DocNum, Linkman, LinkPhone, AreaCode, LinkTel, ExtsNum, DlvAddr, Remark;
};
QString orderDetailsText(const OrderContact& c);

enum class SolutionCommand { Hidden, Solution, Original };
inline const QString kSolutionHint = QStringLiteral("此单平台提供了解决方案，需要您的确认");
inline const QString kOriginalHint = QStringLiteral("此单为平台提供的解决方案,点击查看原单");

// Which order commands an order card offers. `cancellablePart`: a part of the order has no cancellation applied
// (IsRtApply 0) and is confirmed or stock ready.
struct OrderCommands {
    bool pictures = false;     // "单据图片管理"
    SolutionCommand solution = SolutionCommand::Hidden;
    bool wholeCancel = false;  // "整单取消采购"
    bool pay = false;          // the pay button
    bool cancelOrder = false;  // "取消订单"
    bool operator==(const OrderCommands&) const = default;
};
OrderCommands orderCommands(const OrderSlots& order, bool cancellablePart);
// A part that "整单取消采购" could still cancel: no cancellation applied, confirmed or stock ready.
bool isCancellablePart(int isRtApply, const QString& pchStats);

// ---- vehicle band --------------------------------------------------------------------------------------------------

// The vehicle's name, with its trimmed plate in brackets when it has one.
QString vehicleNameText(const QString& ownerName, const QString& plate);
// "KQ车型简称：" + name: black for a library car type ("0"), else red with the user-defined hint.
StyledText carTypeText(const QString& carTypeName, const QString& carType);
// The car type's origin as the vehicle-type dialog takes it: the integer of the text; any text that is no integer
// counts as a user-defined type (1).
int carTypeSign(const QString& carType);

// ---- part band -----------------------------------------------------------------------------------------------------

// "n.name", red with the user-defined hint for a part outside the catalogue ("0" is a catalogue part).
StyledText partNameText(int position, const QString& partName, const QString& partType);
// The part band's status word ("已取消采购", "完成备货", ...; "未知" for any other).
QString partStatusWord(const QString& pchStats);
// The change kind: NextKind while the document's IsAbnormal is 3, else LastKind; nullopt hides the label. Kinds
// outside 0..4 give an empty caption.
std::optional<QString> changeKindText(int lastKind, int nextKind, const QString& documentIsAbnormal);

struct ConfigRow {
    QString name;
    QString value;
};
struct CutText {
    QString shown;
    QString hint;          // empty: no hint
    bool prompt = false;   // the silver prompt to add a remark
    bool operator==(const CutText&) const = default;
};
// The configuration text of a part: its configuration values, then the enquiry remark (the order views and the
// delivery list; nullopt when the enquiry part has no remark row). Shown whole up to 28 characters, else cut with
// "..."; the hint wrapped every 39. The delivery detail shows the values alone, whole, without a hint.
CutText configText(BandView view, const QList<ConfigRow>& rows, const std::optional<QString>& remark);
// The remark of a purchased part as the view shows it.
CutText remarkText(BandView view, const QString& remark, const QString& pchStats);
inline const QString kRemarkPrompt = QStringLiteral("\r提示：双击增加备注");
// The remark log of a purchased part opens (order views) unless the part is not submitted or has no id; it may add
// a remark while the part is pending, confirmed, awaiting a cancellation or stock ready.
bool remarkLogOpens(const QString& pchStats, const QString& partId);
bool remarkLogMayAdd(const QString& pchStats);

// A link of a part band with the mode it carries ("0" cancel, "1" delivery details; "1" confirm receipt,
// "2" return in the delivery list).
struct PartLink {
    QString text;
    QString mode;
    bool operator==(const PartLink&) const = default;
};
// The order list's "取消采购" / "发货详情" link.
std::optional<PartLink> orderPartLink(int isRtApply, const QString& pchStats);
// The delivery views' receipt link.
std::optional<PartLink> receiptLink(BandView view, const QString& pchStats, int canRtnNum);

// ---- what differs between the views ----------------------------------------------------------------------------------

struct ViewConfig {
    QString configHead;         // the column head over the configuration
    QString remarkHead;         // the column head over the remark
    bool vehicleNameHint = false;  // the vehicle name repeats itself as its hint
    bool taxIcon = false;       // the part's invoice icon
    bool rtApplyMark = false;   // "申"
    bool receiptLink = false;   // the delivery views' receipt link
    bool orderPartLink = false; // the order list's cancel / delivery-details link
    bool remarkLog = false;     // the remark's double-click opens the log
    bool configLog = false;     // the configuration's double-click opens the enquiry line's log
    QString business;           // of the enquiry part (8) and the conversation topic (14)
    QString reminderCaption;    // of the part pictures reminder
    int reminderLever = 0;
    QString reminderOpening;    // "为采购单【" / "为发货单【"
    QString statusShowName;     // ShowName of the part status dialog (empty: not set)
    QString statusCaption;      // the caller's caption of the part status dialog (empty: the dialog's own)
};
ViewConfig viewConfig(BandView view);

// The content of the part pictures reminder.
QString partPicturesReminder(BandView view, const QString& corpShortName, const QString& documentNumber,
                             const QString& partName);
// The order pictures reminder ("采购单提醒", lever 2).
inline const QString kOrderReminderCaption = QStringLiteral("采购单提醒");
QString orderPicturesReminder(const QString& corpShortName, const QString& docNum);

// ---- requests ------------------------------------------------------------------------------------------------------

// The enquiry part behind a purchased part ("DataAction=8").
ParamText inqPartParams(const QString& inqPartId);
// A conversation topic ("DataAction=14"): kind 0 an order, 1 a part line.
ParamText nowChatParams(int kind, const QString& docEntry);
// One order with its tables ("GetPaymentOnline" 31).
ParamText orderLoadParams(const QString& purchaseId);

}  // namespace orderbands
