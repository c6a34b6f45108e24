#pragma once
// The dashboard's figures ("GetDataForMainUI" 0): one row counted from the caller's own company documents.

#include "platform/core/RpcValue.h"

#include <QStringList>

namespace server {

struct CallContext;

rpc::Record dashboardFigures(CallContext& c);

// PostgreSQL: what the dashboard sets for the transaction its statements over a company's lines run in, so that they
// are planned in the order of their indexes ("SET LOCAL …").
QStringList dashboardPlanSettings();

}  // namespace server
