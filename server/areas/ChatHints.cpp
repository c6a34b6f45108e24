// Business reminders and notices of the chat service.
//
// - "HWX_HintList" 6: a business form tells the counterpart of a document that something happened to it. The
//   reminder is stored with its sender from the session and handed to every user of the receiving company: the
//   other side of the document's conversation when there is one, otherwise the platform.
// - "HWX_MsgHint" 1 / 3: the caller's unread notices / order reminders; 2 marks the listed ones read. The id list
//   arrives as quoted ids ("'a','b'"); it is parsed strictly and bound, and only the caller's own rows change.
// - "UpdateBuli": the client's once-a-day call; it clears the caller's reminders read long ago.
//
// A reminder without content is refused, as the client refuses to send one; a malformed one stores nothing.

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"

#include <QDateTime>
#include <QSqlQuery>

namespace server::chat {

namespace {

using namespace Qt::StringLiterals;

// The company a reminder about this order goes to: the other side of its first conversation, the one the sender
// talks to rather than the platform where the platform takes part as well.
QString receiverOf(QSqlDatabase db, const QString& orderId, const QString& senderCorp)
{
    if (!orderId.isEmpty()) {
        QSqlQuery q = exec(db,
                           u"SELECT o.CropGUID FROM HWXChats c "
                           u"JOIN HWXChatSides me ON me.ChatCropGUID = c.ChatCropGUID AND me.CropGUID = ? "
                           u"JOIN HWXChatSides o ON o.ChatCropGUID = c.ChatCropGUID AND o.CropGUID <> ? "
                           u"WHERE c.OrderID = ? ORDER BY c.Credate, CASE WHEN o.CropGUID = ? THEN 1 ELSE 0 END, "
                           u"o.CropGUID"_s,
                           {senderCorp, senderCorp, orderId, kPlatformCorp});
        if (q.next())
            return q.value(0).toString();
    }
    return kPlatformCorp;
}

rpc::Record storeReminder(CallContext& c)
{
    const QString content = c.params.text(u"Content");
    if (content.trimmed().isEmpty())
        return failReply(u"发送内容不能为空。"_s);
    const QString orderId = c.params.value(u"OrderID");
    const std::optional<qint64> lever = c.params.integer(u"lever");
    const std::optional<qint64> orderType = c.params.integer(u"ordertype");
    if ((!orderId.isEmpty() && !guid::isGuidText(orderId)) || !lever || !orderType)
        return failReply(kBadInput);
    const QString receiver = receiverOf(c.db, orderId, c.session.corpGuid);
    const QString hintId = newGuid();
    const QString now = nowText();
    WriteTransaction t(c.db);
    // An empty caption, order or user is stored as empty text rather than NULL, so "no order" reads one way.
    exec(c.db,
         u"INSERT INTO HWXHints (DataRowID, CorpGUID, UserGUID, HintCaption, Content, OrderID, lever, HintUser, "
         u"ordertype, DatarowState, Credate, RecvCorpGUID, HintKind) VALUES (?, ?, ?, COALESCE(?, ''), ?, "
         u"COALESCE(?, ''), ?, COALESCE(?, ''), ?, 0, ?, ?, ?)"_s,
         {hintId, c.session.corpGuid, c.session.userGuid, c.params.value(u"HintCaption"), content, orderId,
          qlonglong(*lever), c.params.value(u"HintUser"), qlonglong(*orderType), now, receiver, kOrderReminderKind});
    QSqlQuery users = exec(c.db, u"SELECT UserGUID FROM Users WHERE CorpGUID = ? AND Enabled = 1"_s, {receiver});
    QStringList receivers;
    while (users.next())
        receivers << users.value(0).toString();
    users.finish();
    for (const QString& user : receivers)
        exec(c.db, u"INSERT INTO HWXHintInbox (GID, DataRowID, UserGUID, Kind, DatarowState, Credate) "
                   u"VALUES (?, ?, ?, ?, 0, ?)"_s,
             {newGuid(), hintId, user, kOrderReminderKind, now});
    t.commit();
    return okReply();
}

// DataAction 1: Dataset0 says whether there are notices (one row with their number), Dataset1 lists them.
rpc::Record notices(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT h.DataRowID, h.HintCaption, h.Content, i.DatarowState, i.GID FROM HWXHintInbox i "
                       u"JOIN HWXHints h ON h.DataRowID = i.DataRowID "
                       u"WHERE i.UserGUID = ? AND i.Kind = ? AND i.DatarowState = 0 ORDER BY i.Credate, i.GID"_s,
                       {c.session.userGuid, kNoticeKind});
    rpc::Table list = tableFromQuery(q, c.registry, kHints, {{u"DatarowState"_s, FieldType::String, 1}});
    rpc::Table head;
    head.fields = {{u"NoticeCount"_s, FieldType::Integer, 0}};
    if (!list.rows.isEmpty())
        head.rows.append({rpc::Value(qint64(list.rows.size()))});
    return okReply({head, list});
}

// DataAction 3: Dataset0 the unread order reminders, oldest first.
rpc::Record orderReminders(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT h.Content, h.ordertype AS OrderType, i.GID, h.HintCaption FROM HWXHintInbox i "
                       u"JOIN HWXHints h ON h.DataRowID = i.DataRowID "
                       u"WHERE i.UserGUID = ? AND i.Kind = ? AND i.DatarowState = 0 ORDER BY i.Credate, i.GID"_s,
                       {c.session.userGuid, kOrderReminderKind});
    return okReply({tableFromQuery(q, c.registry, kHints)});
}

// The quoted id list of DataAction 2: 'id','id',… with GUID ids; nullopt for anything else.
std::optional<QStringList> quotedIds(const QString& text)
{
    QStringList ids;
    for (const QString& part : text.split(u',')) {
        const QString item = part.trimmed();
        if (item.size() < 2 || !item.startsWith(u'\'') || !item.endsWith(u'\''))
            return std::nullopt;
        const QString id = item.mid(1, item.size() - 2);
        if (!guid::isGuidText(id))
            return std::nullopt;
        ids << id;
    }
    if (ids.size() > 1000)
        return std::nullopt;
    return ids;
}

rpc::Record markRead(CallContext& c)
{
    const std::optional<QStringList> ids = quotedIds(c.params.value(u"datarowid"));
    if (!ids)
        return failReply(kBadInput);
    WriteTransaction t(c.db);
    for (const QString& id : *ids)
        exec(c.db, u"UPDATE HWXHintInbox SET DatarowState = 1 WHERE GID = ? AND UserGUID = ?"_s,
             {id, c.session.userGuid});
    t.commit();
    return okReply();
}

rpc::Record dailyUpdate(CallContext& c)
{
    const QString monthAgo = rpc::dateTimeToWire(QDateTime::currentDateTime().addDays(-30));
    WriteTransaction t(c.db);
    exec(c.db, u"DELETE FROM HWXHintInbox WHERE UserGUID = ? AND DatarowState = 1 AND Credate < ?"_s,
         {c.session.userGuid, monthAgo});
    t.commit();
    return okReply();
}

} // namespace

void registerHints(Registry& r)
{
    r.addBusiness(u"HWX_HintList"_s, 6, &storeReminder);
    r.addBusiness(u"HWX_MsgHint"_s, 1, &notices);
    r.addBusiness(u"HWX_MsgHint"_s, 2, &markRead);
    r.addBusiness(u"HWX_MsgHint"_s, 3, &orderReminders);
    r.addBusiness(u"UpdateBuli"_s, Registry::AnyAction, &dailyUpdate);
}

} // namespace server::chat
