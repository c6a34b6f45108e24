// The functions of "/$Business": GetData dispatches on BusinessName and DataAction to the registered handlers,
// UpdateData applies change logs to allow-listed tables, UpdateBlob is refused (no client feature uses it).

#include "server/PlatformServer.h"
#include "server/ReplyTables.h"
#include "server/UpdateData.h"
#include "server/RightCheck.h"
#include "platform/core/Vocabulary.h"

namespace server {

namespace {

using namespace Qt::StringLiterals;

const QString kBusiness = u"/$Business"_s;

rpc::Value getData(FunctionContext& c)
{
    const Registry& reg = c.server.registry();
    const QString name = c.args.text(u"BusinessName").trimmed();
    if (name.isEmpty())
        return failReply(u"业务逻辑名称不能为空！"_s);
    const ParamText params = ParamText::parse(c.args.text(u"Params"));
    if (!params.duplicateKey().isEmpty())
        return failReply(u"参数重复："_s + params.duplicateKey());
    if (!reg.hasBusiness(name))
        return failReply(u"未知的业务逻辑："_s + name);
    const int action = params.dataAction();
    const BusinessEntry* entry = action >= 0 ? reg.business(name, action) : nullptr;
    if (!entry)
        entry = reg.business(name, Registry::AnyAction);
    if (!entry)
        return failReply(u"未知的业务操作："_s + name + u" DataAction="_s + params.value(u"DataAction"));
    // Read from the database, not from the session: a right withdrawn (or a user disabled) meanwhile counts at once.
    // The handler is handed what was read, so it does not read the same rights again in the same call.
    RightsRead rights;
    if (!entry->requiredRights.isEmpty()) {
        rights = {entry->requiredRights, heldRightsNow(c.db, *c.session, entry->requiredRights)};
        if (rights.held.isEmpty())
            return failReply(domain::refusals::noRight);
    }
    CallContext ctx{*c.session, c.db, params, c.args, reg, c.server.options(), &c.server.loginThrottle(), &rights};
    return entry->handler(ctx);
}

rpc::Value updateData(FunctionContext& c)
{
    return applyUpdateData(c.args, *c.session, c.db, c.server.registry());
}

rpc::Value updateBlob(FunctionContext&)
{
    return failReply(u"不允许直接更新字段内容。"_s);
}

} // namespace

void registerBusinessFunctions(Registry& r)
{
    r.addFunction(kBusiness, u"GetData"_s, &getData, Access::Session);
    r.addFunction(kBusiness, u"UpdateData"_s, &updateData, Access::Session);
    r.addFunction(kBusiness, u"UpdateBlob"_s, &updateBlob, Access::Session);
}

} // namespace server
