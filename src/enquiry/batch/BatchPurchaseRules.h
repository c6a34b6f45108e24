#pragma once
// What the batch purchase decides without widgets: the price button and the tick of a part row, the text of its
// configuration cell, taking a quotation into a part row, and the requests it sends (the enquiry's parts and
// quotations, the ticked lines into the cart).

#include "enquiry/lines/LineDialogRules.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/core/ParamText.h"

#include <QList>
#include <QString>
#include <QVariant>

class MemTable;

namespace batchpurchase {

inline const QString kCaption = QStringLiteral("批量采购");
inline const QString kPriceCaption = QStringLiteral("请选择需要采购的价格品质");
inline const QString kNothingTicked = QStringLiteral("请选择要加入购物的配件!");
inline const QString kAskOpenCart = QStringLiteral("所选配件已全部加入购物车,是否查看购物车？");
inline const QString kSendFailed = QStringLiteral("数据更新失败，请稍后重试或者联系澄岚商联网：400-613-2870");

// The modal results: the lines went into the cart and the buyer wants to see it (1) or not (8).
inline constexpr int kOpenCart = 1;
inline constexpr int kStayHere = 8;

inline constexpr int kMinQuantity = 1;
inline constexpr int kMaxQuantity = 9999;

// "CanPch" arrives as text ("1"/"0") or as a number; both read the same.
bool purchasable(const QVariant& canPch);

struct PriceButton {
    QString text;
    bool enabled = false;
    bool operator==(const PriceButton&) const = default;
};
// "不可采购" (disabled) for a part that cannot be bought; "无需选择" (disabled) once its only quotation was taken
// (PrcNum 1); "选择价格" otherwise.
PriceButton priceButton(const QVariant& canPch, int prcNum);
// A part can be ticked once a quotation is chosen, and only when it can be bought.
bool mayTick(const QString& defPrcId, const QVariant& canPch);

// The configuration cell: "  Name：value" per value that is not blank, trimmed, then ";" and the trimmed remark
// (the remark alone without values); cut to 28 characters and "..." when longer.
QString configText(const QList<enquirycards::ConfigRow>& rows, const QString& remark);

// Takes a quotation (a row of the quotation table) into the current part row: DefPrcID and the quotation's price,
// quality (into OfferQty), remarks and ordering; PrcNum as given (1 the only one, 2 chosen by the buyer).
void takeQuotation(MemTable& parts, const MemTable& prices, int priceRow, int prcNum);

// GetInquiryDocumentsNew 9.
ParamText detailParams(const QString& inquiryId);

struct CartLine {
    QString priceId;  // DefPrcID
    int num = 1;
    QString purBak;
};
// The ticked rows that can be sent: ticked, purchasable, with a chosen quotation; in the order shown.
QList<CartLine> cartLines(const MemTable& parts);
// GetShopCart 6: "InqPrcID<i>=", "Num<i>=", "PurBak<i>=" for i = 1…n, then "PriceCount=n".
ParamText cartParams(const QList<CartLine>& lines);

}  // namespace batchpurchase
