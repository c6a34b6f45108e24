#pragma once
// What the purchase-cancellation dialog and list decide without widgets (business "GetCancelGoodsForCust"): the
// approval states of the list, the filter lines of a search, the key lines of a page's details request, the
// status texts of a card, the application a confirmed dialog sends and the reminder after it, and the check of
// the reason.

#include "aftersales/StateLists.h"
#include "forms/ListRequestLines.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/core/ParamText.h"
#include "platform/core/Vocabulary.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

namespace cancelgoods {

inline const QString kBusiness = QStringLiteral("GetCancelGoodsForCust");
constexpr int kPageSize = 10;
// The list counts with DataAction 2, asks a page's ids with 3 and its details with 4.
constexpr int kCountAction = 2;
constexpr int kPageAction = 3;
constexpr int kDetailsAction = 4;

inline const QString kCaption = QStringLiteral("取消采购申请");
inline const QString kWholeOrderCaption = QStringLiteral("整单取消采购申请");
inline const QString kHint = QStringLiteral("只有已确认且未发货的配件才可以申请取消采购");
inline const QString kNoReason = QStringLiteral("请输入取消原因！");
using aftersales::kNothingFound;
inline const QString kProgressTitle = QStringLiteral("读取申请信息：");
inline const QString kPartApplied = QStringLiteral("该配件已成功申请取消采购。");
inline const QString kOrderApplied = QStringLiteral("整单已成功申请取消采购。");
// The kind of cancellation the purchase orders apply for ("rtCancel").
using domain::codes::cancelKindPurchase;

// The approval states, each a button of the ribbon group "申请数据".
struct ApprovalState {
    QString caption;  // the button
    QString docKind;  // "DocKind"
    QString label;    // the state label over the cards
    bool operator==(const ApprovalState&) const = default;
};
QList<ApprovalState> approvalStates();

// What the search head holds when a search starts, and its filter lines in the order sent.
using SearchInput = paging::SearchConditions;
using paging::searchLines;

// "DocKind=", the list's own line; "ApplyID<i>=" per id row of a page, then "DocCount=".
using aftersales::detailKeys;
using aftersales::listLines;

// The card's status texts: the part's state when it was applied for, and its state now.
QString appliedStatusText(const QString& pchStats);
QString nowStatusText(const QString& pchStats);

// Texts of a card. The car type: red with the user-defined hint unless it is a library type ("0").
enquirycards::StyledText carTypeText(const QString& carTypeName, const QString& carType);
// "车辆称呼：" + the nickname, with the trimmed plate in brackets when there is one.
QString ownerText(const QString& ownerName, const QString& plate);
// Three blanks, the card's number on the page, ".", the part's name; red with the user-defined hint unless it is
// a catalogue part ("0").
enquirycards::StyledText partText(int position, const QString& partName, const QString& partType);
// "申请人：" / "审批人：" and the user's show name (nothing after the caption when the page does not name them).
QString applicantText(const QString& showName);
QString approverText(const QString& showName);

// The reason as the application sends it (trimmed, line breaks flattened), or nullopt when nothing but blanks
// and line breaks was typed.
std::optional<QString> reasonToSend(const QString& typed);

// The application for one part (DataAction 1) or a whole order (DataAction 5).
struct Application {
    QString purchaseId;
    QString partId;    // empty for the whole order
    QString docNum;    // the order's number
    QString applyId;   // made new for each application
    QString reason;    // as reasonToSend gave it
};
ParamText applicationParams(const Application& a);

// The reminder after a part's application: the caption, the content and the level.
inline const QString kReminderCaption = QStringLiteral("售后管理");
constexpr int kReminderLever = 5;
QString reminderContent(const QString& corpShortName);

}  // namespace cancelgoods
