#pragma once
// Purchase-cancellation applications ("GetCancelGoodsForCust"): a buyer asks the platform to take a confirmed but
// not yet shipped part, or every such part of an order, back out of a purchase order, and follows the
// applications by approval state in a paged list. The applications table belongs to this area; the order lines
// it marks belong to the purchasing area.

#include "server/ServerOptions.h"
#include "platform/core/Vocabulary.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;

void registerCancellationArea(Registry& r);

namespace cancellation {

inline const QString kBusiness = QStringLiteral("GetCancelGoodsForCust");
inline const QString kApplications = QStringLiteral("OCGA");

// The kind of cancellation the order list applies for ("rtCancel").
using domain::codes::cancelKindPurchase;

// Approval states of an application ("DocKind" of the list).
enum State { Waiting = 1, Approved = 2, Rejected = 3 };

namespace text {
inline const QString notCancellable = QStringLiteral("只有已确认且未发货的配件才可以申请取消采购");
inline const QString noReason = QStringLiteral("请输入取消原因！");
}  // namespace text

// The order `orderId` of the company `corp` was cancelled by the user `user` (in the caller's transaction, with
// the order's row locked and its lines cancelled): every application still waiting for one of its lines that the
// cancellation took out of the order is closed as done, with the cancellation's user and time, and the line no
// longer shows an application waiting. Answers how many were closed.
int closeWithCancelledOrder(QSqlDatabase db, const QString& corp, const QString& orderId, const QString& user);

namespace text {
inline const QString closedWithOrder = QStringLiteral("采购单已取消，此配件已随采购单一并取消。");
}  // namespace text

// The line id of order `order`, line `line` of the demo orders, and the demo applications over them.
void seedCancellationDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace cancellation

}  // namespace server
