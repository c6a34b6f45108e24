#pragma once
// UpdateData: change logs applied generically to allow-listed tables by their key field, only to rows of the
// caller's company, only by a holder of the rule's right, child rows only under the caller's parent documents,
// every value bound, all logs of one call in one transaction (all or nothing).

#include "platform/core/RpcValue.h"
#include "server/Registry.h"

namespace server {

// Applies "TableName{i}", "KeyField{i}", "Delta{i}" for i < "UpdateCount". Answers Result True, or Result False
// with the reason and nothing applied.
rpc::Record applyUpdateData(const rpc::Record& args, const Session& session, QSqlDatabase db,
                            const Registry& registry);

} // namespace server
