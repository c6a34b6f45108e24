#pragma once
// What the vehicle lookup forms need beside the business-call path (remote::callForForm): the decoder call on
// the system module and copying a reply's table into the form's in-memory table.

#include "platform/core/RpcValue.h"

#include <optional>

struct AppContext;
class MemTable;

namespace remote {
struct BusinessReply;
}

namespace vehiclecalls {

// "VINSearch": the reply (a record, or an error value), nullopt when no reply came.
std::optional<rpc::Value> vinSearch(AppContext& context, const QString& vin);

// Dataset<index> of the reply copied into `target` (an empty table when the reply has none).
void toMemTable(const remote::BusinessReply& reply, int index, MemTable& target);

}  // namespace vehiclecalls
