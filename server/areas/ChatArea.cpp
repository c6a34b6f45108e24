// The chat service's businesses. For now the business reminders ("HWX_HintList"): the business forms tell the
// counterpart of a document that something happened to it (an enquiry submitted, pictures added, a return applied
// for), and the reminder is stored here with its sender. Who receives it, and the notice list that shows it, belong
// to the chat client's businesses, which extend this area and its table.
//
// Decisions this area makes:
// - Sender company and user come from the session, never from the call.
// - A reminder without content is refused, as the client refuses to send one.
// - OrderID is empty or a record id (a GUID text); lever and ordertype are whole numbers. Anything else is refused
//   with nothing stored, so the later receiving side never meets a malformed reminder.
// - The content is stored with its line breaks restored (the parameter text carries them as character 11).

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/Areas.h"

namespace server {

namespace {

using namespace Qt::StringLiterals;

const QString kHints = u"HWXHints"_s;

rpc::Record storeReminder(CallContext& c)
{
    const QString content = c.params.text(u"Content");
    if (content.trimmed().isEmpty())
        return failReply(u"发送内容不能为空。"_s);
    const QString orderId = c.params.value(u"OrderID");
    const std::optional<qint64> lever = c.params.integer(u"lever");
    const std::optional<qint64> orderType = c.params.integer(u"ordertype");
    if ((!orderId.isEmpty() && !guid::isGuidText(orderId)) || !lever || !orderType)
        return failReply(u"传入参数不正确。"_s);
    // An empty caption, order or user is stored as empty text rather than NULL, so "no order" reads one way.
    exec(c.db,
         u"INSERT INTO HWXHints (DataRowID, CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, HintUser, "
         u"ordertype, DatarowState, Credate) VALUES (?, ?, ?, COALESCE(?, ''), ?, COALESCE(?, ''), ?, COALESCE(?, ''), "
         u"?, 0, ?)"_s,
         {newGuid(), c.session.corpGuid, c.session.userGuid, c.params.value(u"HintCaption"), content, orderId,
          qlonglong(*lever), c.params.value(u"HintUser"), qlonglong(*orderType), nowText()});
    return okReply();
}

} // namespace

void registerChatArea(Registry& r)
{
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    const auto I = FieldType::Integer;
    // One row per reminder sent. DatarowState: 0 not yet read, 1 read by its receiver.
    r.addTable({kHints,
                {{u"DataRowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"HintCaption"_s, S, 50},
                 {u"Content"_s, FieldType::Memo, 0},
                 {u"OrderID"_s, G, 36},
                 {u"lever"_s, I, 0},
                 {u"HintUser"_s, S, 50},
                 {u"ordertype"_s, I, 0},
                 {u"DatarowState"_s, I, 0},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"DataRowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_HWXHints_OrderID ON HWXHints (OrderID)"_s}});
    r.addBusiness(u"HWX_HintList"_s, 6, &storeReminder);
}

} // namespace server
