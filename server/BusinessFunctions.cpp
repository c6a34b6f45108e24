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

// The business a GetData call names, found as getData finds it; null when there is none.
const BusinessEntry* businessOf(const Registry& reg, const QString& name, const ParamText& params)
{
    const int action = params.dataAction();
    const BusinessEntry* entry = action >= 0 ? reg.business(name, action) : nullptr;
    return entry ? entry : reg.business(name, Registry::AnyAction);
}

// The rights of the business a call names, to be read with the session; the parsed parameters go on to getData.
CallPreview previewGetData(const Registry& reg, const rpc::Record& args)
{
    CallPreview p;
    p.params = ParamText::parse(args.text(u"Params"));
    if (p.params->duplicateKey().isEmpty())
        if (const BusinessEntry* entry = businessOf(reg, args.text(u"BusinessName").trimmed(), *p.params))
            p.rights = entry->requiredRights;
    return p;
}

rpc::Value getData(FunctionContext& c)
{
    const Registry& reg = c.server.registry();
    const QString name = c.args.text(u"BusinessName").trimmed();
    if (name.isEmpty())
        return failReply(u"业务逻辑名称不能为空！"_s);
    const ParamText params = c.preview && c.preview->params ? *c.preview->params
                                                            : ParamText::parse(c.args.text(u"Params"));
    if (!params.duplicateKey().isEmpty())
        return failReply(u"参数重复："_s + params.duplicateKey());
    if (!reg.hasBusiness(name))
        return failReply(u"未知的业务逻辑："_s + name);
    const BusinessEntry* entry = businessOf(reg, name, params);
    if (!entry)
        return failReply(u"未知的业务操作："_s + name + u" DataAction="_s + params.value(u"DataAction"));
    // Read from the database, not from the session: a right withdrawn (or a user disabled) meanwhile counts at once.
    // They were read with the session at the start of this call when the preview found this business; the handler
    // is handed what was read, so it does not read the same rights again in the same call.
    RightsRead rights;
    if (!entry->requiredRights.isEmpty()) {
        if (c.rights && c.rights->asked == entry->requiredRights)
            rights = *c.rights;
        else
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
    r.addFunction(kBusiness, u"GetData"_s, &getData, Access::Session, Effect::MayWrite,
                  [&r](const rpc::Record& args) { return previewGetData(r, args); });
    r.addFunction(kBusiness, u"UpdateData"_s, &updateData, Access::Session);
    r.addFunction(kBusiness, u"UpdateBlob"_s, &updateBlob, Access::Session);
}

} // namespace server
