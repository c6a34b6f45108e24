#include "forms/vin/VehicleCalls.h"

#include "platform/core/MemTable.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

namespace vehiclecalls {

std::optional<rpc::Value> vinSearch(AppContext& context, const QString& vin)
{
    rpc::Value reply;
    try {
        context.remote().VINSearch(vin, reply);
    } catch (const remote::RemoteError& e) {
        return rpc::Value(rpc::ErrorText{e.message()});
    }
    if (reply.isNull())
        return std::nullopt;
    return reply;
}

void toMemTable(const remote::BusinessReply& reply, int index, MemTable& target)
{
    RtcDataSetToMemTable(reply.dataset(index), target);
}

}  // namespace vehiclecalls
