#pragma once
// The returns of received goods: a company applies for the return of a received part ("GetReturnGoodsApplyForCust"
// 1) and follows its applications by state (2, 3, 4 of the same business); the parts the platform received back
// become return records with the platform's inspection and result ("GetReturnGoodsForCust" 2, 3, 4).

#include "server/ServerOptions.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;

void registerReturnsArea(Registry& r);

namespace returns {

inline const QString kApplyBusiness = QStringLiteral("GetReturnGoodsApplyForCust");
inline const QString kReturnsBusiness = QStringLiteral("GetReturnGoodsForCust");

// Return applications and the return records of the parts the platform received.
inline const QString kApplications = QStringLiteral("ORTA");
inline const QString kRecords = QStringLiteral("ORTR");

// States of an application ("DocKind" of the application list).
enum ApplyState { WaitingApproval = 1, ApprovedNotReceived = 2, Received = 3, Rejected = 4 };

// The most applications one page or one details request may name.
constexpr int kMaxPageSize = 100;

namespace text {
inline const QString accepted = QStringLiteral("0");
inline const QString notReceived = QStringLiteral("只有已收货的配件才可以申请退货。");
inline const QString badQuantity = QStringLiteral("退货数量不能大于可退数量！");
inline const QString noReason = QStringLiteral("请输入退货原因！");
inline const QString partMissing = QStringLiteral("没有找到此配件，请刷新后重试。");
}  // namespace text

void seedReturnsDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace returns

}  // namespace server
