#pragma once
// The purchase orders of a company as the order list and the order detail read them: the paged list
// ("GetPurchaseDocumentsNew" 3, 4, 5), the enquiry line behind a purchased part (8), the conversation topic of an
// order or a part (14) and the load of one order by its id ("GetPaymentOnline" 31); and the demo orders. The
// order tables themselves (OPOR, POR1) belong to the purchasing area, which the checkout writes.

#include "platform/core/RpcValue.h"
#include "server/ServerOptions.h"
#include "platform/core/Vocabulary.h"

#include <QSqlDatabase>
#include <QHash>
#include <QString>

namespace server {

class Registry;
struct CallContext;

void registerPurchaseOrdersArea(Registry& r);

namespace purchaseorders {

inline const QString kBusiness = QStringLiteral("GetPurchaseDocumentsNew");
inline const QString kPaymentBusiness = QStringLiteral("GetPaymentOnline");

// Processing states of an order or a part beyond the enquiry's, and the line state of a pending cancellation.
namespace codes {
using domain::codes::pstStockReady;
using domain::codes::pstShipped;
using domain::codes::pstReceived;
using domain::codes::rsCancelApplied;
}  // namespace codes

// The order detail opens from the order list, the delivery notes, the payment records and the after-sales lists:
// whoever holds one of their rights may read an order of the company by its id, with its parts' lookups.
inline const QStringList orderReaders{rights::purchase,    rights::delivery,    rights::payment,
                                      rights::cancelApply, rights::returnApply, rights::returnManage};

// The online payment records (of orders and of balance recharges).
inline const QString kPayments = QStringLiteral("OPAY");

// The most orders one page or one details request may name.
constexpr int kMaxPageSize = 100;

// The id of a vehicle of an order (PSCVID): the order keeps its lines by vehicle (the enquiry's vehicle and car
// model), so one vehicle of one order has the same id on every read, here and in every view that shows it.
QString vehicleLineId(const QString& orderId, const QString& ownerId, const QString& carId);
// Adds that id as the column PSCVID to rows that carry PurchaseID, KQOwnID and CarID. Ids made already (by the name
// they are made of) are taken from `made`, and those made here are added to it.
void addVehicleIds(rpc::Table& t, QHash<QString, rpc::Value>& made);
void addVehicleIds(rpc::Table& t);

// The enquiry line a purchased part was bought from (DataAction 8) and the conversation topic of an order or a
// part (DataAction 14): the order views ask them here, the delivery views under their own business.
rpc::Record enquiryLine(CallContext& c);
rpc::Record chatTopic(CallContext& c);

void seedPurchaseOrdersDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace purchaseorders

}  // namespace server
