/*
 * Records every call in `sent` and answers it from scripts keyed by business name and DataAction,
 * falling back to `fallback`; `onCall`, when set, replaces this lookup. The query helpers filter
 * `sent` by method, business and DataAction.
 */
#include "tests/support/ScriptedTransport.h"

namespace testsupport {

namespace {

QString businessOf(const remote::RpcCall& call)
{
    return call.params.text(u"BusinessName");
}

// A missing or non-numeric DataAction gives -1, the same key that a script registered for any
// DataAction uses.
int dataActionOf(const ParamText& params)
{
    bool ok = false;
    const int action = params.value(u"DataAction").toInt(&ok);
    return ok ? action : -1;
}

}  // namespace

// A spec like "Qty:i" gives an Integer column of width 0, while "Name" or an unknown suffix like
// "X:z" gives a String column of width 50. Only the text before the first colon is the name.
rpc::Table ScriptedTransport::table(const QStringList& columns, const QList<QList<rpc::Value>>& rows)
{
    rpc::Table t;
    for (const QString& c : columns) {
        const QStringList parts = c.split(u':');
        FieldType type = FieldType::String;
        if (parts.size() > 1 && parts[1] == u"b")
            type = FieldType::Boolean;
        else if (parts.size() > 1 && parts[1] == u"i")
            type = FieldType::Integer;
        else if (parts.size() > 1 && parts[1] == u"c")
            type = FieldType::Currency;
        t.fields.append({parts[0], type, type == FieldType::String ? 50 : 0});
    }
    t.rows = rows;
    return t;
}

// loginCount rises before the key is built, so the first login gets "KEY-1" and the second
// "KEY-2".
rpc::Record ScriptedTransport::loginAccepted()
{
    ++loginCount;
    return rpc::Record{{QStringLiteral("Result"), true},
                       {QStringLiteral("SessionKey"), QStringLiteral("KEY-%1").arg(loginCount)},
                       {QStringLiteral("UserGUID"), userGuid},
                       {QStringLiteral("UserName"), userName},
                       {QStringLiteral("UserShowName"), userShowName},
                       {QStringLiteral("CorpGUID"), corpGuid},
                       {QStringLiteral("CorpName"), corpName},
                       {QStringLiteral("CorpShortName"), corpShortName},
                       {QStringLiteral("DefImeName"), QString()}};
}

QList<remote::RpcCall> ScriptedTransport::sentOf(const QString& method) const
{
    QList<remote::RpcCall> out;
    for (const auto& c : sent)
        if (c.method == method)
            out << c;
    return out;
}

// A negative dataAction keeps every GetData of the business, in the order sent.
QList<ParamText> ScriptedTransport::paramsOf(const QString& business, int dataAction) const
{
    QList<ParamText> out;
    for (const auto& c : sent) {
        if (c.method != u"GetData" || businessOf(c) != business)
            continue;
        const ParamText p = ParamText::fromText(c.params.text(u"Params"));
        if (dataAction < 0 || dataActionOf(p) == dataAction)
            out << p;
    }
    return out;
}

// Each entry looks like "GetUserInfo/1"; a call without a numeric DataAction shows "/-1".
QStringList ScriptedTransport::businessesSent() const
{
    QStringList out;
    for (const auto& c : sent)
        if (c.method == u"GetData")
            out << businessOf(c) + QLatin1Char('/') +
                       QString::number(dataActionOf(ParamText::fromText(c.params.text(u"Params"))));
    return out;
}

// The call is recorded before answering, so calls that onCall handles also appear in `sent`.
remote::RpcOutcome ScriptedTransport::execute(const remote::RpcCall& call)
{
    sent.append(call);
    return onCall ? onCall(call) : defaultAnswer(call);
}

// An exact business/DataAction script wins over the business's any-action script. Methods other
// than Login and GetData, and GetData calls with no script, all get `fallback`.
remote::RpcOutcome ScriptedTransport::defaultAnswer(const remote::RpcCall& call)
{
    if (call.method == u"Login")
        return onLogin ? onLogin(call) : remote::RpcOutcome::answered(loginAccepted());
    if (call.method == u"GetData") {
        const QString business = businessOf(call);
        const int action = dataActionOf(ParamText::fromText(call.params.text(u"Params")));
        auto it = m_scripts.find({business, action});
        if (it == m_scripts.end())
            it = m_scripts.find({business, -1});
        if (it != m_scripts.end())
            return it->second(call);
    }
    return fallback;
}

}  // namespace testsupport
