#pragma once
// What the order solution dialogs decide without widgets: their texts, the words of link kinds and the requests
// they send ("GetPurchaseDocumentsNew" 16, 17, 151 and 6).

#include "platform/core/ParamText.h"
#include "purchasing/PurchasingBusiness.h"

#include <QString>

namespace purchasesolution {

inline const QString kCaption = QStringLiteral("采购解决方案");
inline const QString& kBusiness = purchasingdocs::kPurchaseBusiness;

inline const QString kQuestionCaption = QStringLiteral(" 询问 ");
inline const QString kAskAccept = QStringLiteral("确定接受解决方案，并继续采购吗？");
inline const QString kAskCancel = QStringLiteral("您确定要取消该采购单吗？");
inline const QString kCancelled = QStringLiteral("取消采购已经处理完成!");

// The link kind of a cancelled line (the rest are the solution grids' kinds).
inline constexpr int lkCancelled = 4;

// "正常", "合并", "拆分", "替换"; "取消采购" for 4 and any other value (an empty one too).
QString linkKindText(const QString& kind);

// 16: the pending solution of an order.
ParamText solutionParams(const QString& orderId);
// 17 (16 when kind is 0): the order behind an order made from a solution, by the link it names.
ParamText sourceParams(int kind, const QString& orderId, const QString& lastLinkId);
// 151: accept, with the new order's id and the link's id (made fresh for each attempt).
ParamText acceptParams(const QString& orderId, const QString& newOrderId, const QString& linkId);
// 6: the order's purchase is cancelled.
ParamText cancelParams(const QString& orderId);

}  // namespace purchasesolution
