#pragma once
// The server calls of the vehicle lookup forms, on the client's business-call path.

#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"

#include <optional>

struct AppContext;
class MemTable;
class QWidget;

namespace vehiclecalls {

// The query-error text shown when a call fails.
QString queryErrorText();

enum class OnFailure { ShowQueryError, Silent };

// GetData of a business: the reply record when its Result is True; nullopt otherwise, after the query-error
// message unless the caller wants the failure silent.
std::optional<rpc::Record> get(AppContext& context, QWidget* parent, const QString& business, const ParamText& params,
                               OnFailure onFailure = OnFailure::ShowQueryError);
// "VINSearch": the reply (a record, or an error value), nullopt when no reply came.
std::optional<rpc::Value> vinSearch(AppContext& context, const QString& vin);

// Table i of a reply (empty when missing), and copied into an in-memory table.
rpc::Table dataset(const rpc::Record& reply, int index);
void toMemTable(const rpc::Record& reply, int index, MemTable& target);

}  // namespace vehiclecalls
