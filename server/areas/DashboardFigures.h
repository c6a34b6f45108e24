#pragma once
// The dashboard's figures ("GetDataForMainUI" 0): one row counted from the caller's own company documents.

#include "platform/core/RpcValue.h"

namespace server {

struct CallContext;

rpc::Record dashboardFigures(CallContext& c);

}  // namespace server
