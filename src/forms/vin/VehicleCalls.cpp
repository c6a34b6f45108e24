/*
 * Turns the decoder reply into an optional value, and copies a reply dataset into a MemTable.
 */
#include "forms/vin/VehicleCalls.h"

#include "platform/core/MemTable.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

namespace vehiclecalls {

std::optional<rpc::Value> vinSearch(AppContext& context, const QString& vin)
{
    remote::BusinessReply reply = remote::vinSearch(context.remote(), vin);
    // Bad arguments become an error value that carries the reply's detail text, so the caller
    // shows that text rather than treating the reply as missing.
    if (reply.status == remote::BusinessReply::Status::BadArguments)
        return rpc::Value(rpc::ErrorText{reply.detail});
    if (reply.value.isNull())
        return std::nullopt;
    return std::move(reply.value);
}

void toMemTable(const remote::BusinessReply& reply, int index, MemTable& target)
{
    RtcDataSetToMemTable(reply.dataset(index), target);
}

}  // namespace vehiclecalls
