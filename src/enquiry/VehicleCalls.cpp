/*
 * Wraps the remote-access calls the vehicle lookup forms use. A missing remote object or a thrown
 * remote::RemoteError is turned into a failure result instead of being passed on. get also tells
 * the user about a failure unless asked to stay silent. dataset and toMemTable pick one table,
 * named "Dataset" plus its index, out of a reply record.
 */
#include "enquiry/VehicleCalls.h"

#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"

namespace vehiclecalls {

QString queryErrorText()
{
    return TdmApplicationDatabase::queryErrorText();
}

std::optional<rpc::Record> get(AppContext& context, QWidget* parent, const QString& business, const ParamText& params,
                               OnFailure onFailure)
{
    rpc::Value reply;
    bool ok = false;
    // With no remote-access object, ok stays false, so the call counts as failed and the query
    // error is still shown.
    if (context.remoteAccess) {
        try {
            ok = context.remoteAccess->GetData(QStringLiteral("BusinessName;Params"), {business, params.text()}, reply);
        } catch (const remote::RemoteError&) {
            ok = false;
        }
    }
    // A successful call whose reply is not a record is still treated as a failure.
    if (ok && reply.isRecord())
        return reply.record();
    if (onFailure == OnFailure::ShowQueryError)
        context.services().messageDlg(queryErrorText(), ui::Icon::Error, ui::Ok, parent);
    return std::nullopt;
}

std::optional<rpc::Value> vinSearch(AppContext& context, const QString& vin)
{
    rpc::Value reply;
    if (!context.remoteAccess)
        return std::nullopt;
    try {
        context.remoteAccess->VINSearch(vin, reply);
    } catch (const remote::RemoteError& e) {
        // A thrown error becomes an error-text value, not nullopt, so callers can tell a server
        // error apart from no reply at all.
        return rpc::Value(rpc::ErrorText{e.message()});
    }
    if (reply.isNull())
        return std::nullopt;
    return reply;
}

rpc::Table dataset(const rpc::Record& reply, int index)
{
    // Index 0 looks up "Dataset0". A missing entry or a non-table value gives an empty table.
    const rpc::Value* v = reply.find(QString(u"Dataset" + QString::number(index)));
    return v && v->isTable() ? v->table() : rpc::Table();
}

void toMemTable(const rpc::Record& reply, int index, MemTable& target)
{
    RtcDataSetToMemTable(dataset(reply, index), target);
}

}  // namespace vehiclecalls
