#pragma once
// The platform's solutions of purchase orders: the lines the platform proposes for an order it cannot prepare as
// it was ordered, the links between an order's lines and the lines made from them, and the solutions the buyers
// accepted ("GetPurchaseDocumentsNew" 16, 17, 151 and the cancellation 6).

#include "server/ServerOptions.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;

void registerPurchaseSolutionArea(Registry& r);

namespace purchasesolution {

// The lines a pending solution proposes for an order (PurchaseID); each names the quotation it buys.
inline const QString kProposedLines = QStringLiteral("POSL");
// Links of order lines (by the line's DatarowID): NextLkID ties an order's line to the solution lines made from
// it, LastLkID ties a line made from a solution to the line(s) it came from; BrkReson is why a made line was
// cancelled.
inline const QString kLineLinks = QStringLiteral("PORL");
// The accepted solutions: the old order, the order made from its solution and the link the new order names.
inline const QString kAccepted = QStringLiteral("POSK");

// Link kinds of old and solution lines.
inline constexpr int lkNormal = 0;
inline constexpr int lkReplaced = 3;
inline constexpr int lkCancelled = 4;

// The order flag the platform sets while a solution awaits the buyer.
inline constexpr int kAbnormalSolution = 3;
// An order confirmed whose stock cannot be prepared: the buyer may still cancel it.
inline constexpr int kAbnormalStock = 2;

void seedPurchaseSolutionDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace purchasesolution

}  // namespace server
