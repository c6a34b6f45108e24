// "GetInquiryDocumentsNew" 18 and 19: the edit lock of a saved enquiry.
//
// Decisions this file makes:
// - Taking a lock ("LockKind=1") succeeds only when the enquiry is free, its lock lapsed, or the caller holds it
//   already; it is never taken from another user. The check and the write are one conditional upsert, so two
//   server processes cannot both hand out the lock.
// - Releasing ("LockKind=0") removes only the caller's own lock; releasing a lock one does not hold changes
//   nothing and is no error (the wizard releases on every close).
// - Only enquiries of the caller's company can be locked or asked about.

#include "server/areas/EnquiryLocks.h"

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>

#include <variant>

namespace server::enquirylocks {

namespace {

using namespace Qt::StringLiterals;

using namespace server::fields;


// The enquiry id of a request, when it is an enquiry of the caller's company.
std::optional<QString> ownEnquiry(CallContext& c, const QString& key)
{
    const QString id = c.params.value(key).trimmed();
    if (!guid::isGuidText(id))
        return std::nullopt;
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM OIDD WHERE DocEntry = ? AND CorpGUID = ?"_s, {id, c.session.corpGuid});
    if (!q.next())
        return std::nullopt;
    return id;
}

// The enquiry a lock request names, or the refusal to answer instead.
std::variant<QString, rpc::Record> requestedEnquiry(CallContext& c)
{
    const std::optional<QString> id = ownEnquiry(c, u"DocEntry"_s);
    if (!id)
        return failReply(u"参数格式错误：DocEntry"_s);
    return *id;
}

rpc::Record lockHolder(CallContext& c)
{
    const auto request = requestedEnquiry(c);
    if (const rpc::Record* refusal = std::get_if<rpc::Record>(&request))
        return *refusal;
    const QString* id = std::get_if<QString>(&request);
    QSqlQuery q = exec(c.db,
                       u"SELECT k.DocEntry, k.LockMan, COALESCE((SELECT u.UserShowName FROM Users u "
                       u"WHERE u.UserGUID = k.LockMan), '') AS LockManName FROM OIDDLock k "
                       u"WHERE k.DocEntry = ? AND k.CorpGUID = ? AND k.LockTime >= ?"_s,
                       {*id, c.session.corpGuid, nowMs() - kLockExpiryMs});
    return okReply({tableFromQuery(q, c.registry, kTable, {{u"LockManName"_s, S, 50}})});
}

rpc::Record setLock(CallContext& c)
{
    const auto request = requestedEnquiry(c);
    if (const rpc::Record* refusal = std::get_if<rpc::Record>(&request))
        return *refusal;
    const QString* id = std::get_if<QString>(&request);
    const QString kind = c.params.value(u"LockKind").trimmed();
    const qint64 now = nowMs();
    if (kind != u"0" && kind != u"1")
        return failReply(u"参数格式错误：LockKind"_s);
    WriteTransaction tx(c.db);
    if (kind == u"0") {
        exec(c.db, u"DELETE FROM OIDDLock WHERE DocEntry = ? AND LockMan = ?"_s, {*id, c.session.userGuid});
        tx.commit();
        return okReply();
    }
    // One statement decides: a free enquiry gets a row, a lapsed or own lock is renewed, another user's live lock
    // stays as it is.
    exec(c.db,
         u"INSERT INTO OIDDLock (DocEntry, CorpGUID, LockMan, LockTime) VALUES (?, ?, ?, ?) "
         u"ON CONFLICT (DocEntry) DO UPDATE SET LockMan = excluded.LockMan, LockTime = excluded.LockTime "
         u"WHERE OIDDLock.LockMan = excluded.LockMan OR OIDDLock.LockTime < ?"_s,
         {*id, c.session.corpGuid, c.session.userGuid, now, now - kLockExpiryMs});
    QSqlQuery q = exec(c.db, u"SELECT LockMan FROM OIDDLock WHERE DocEntry = ?"_s, {*id});
    const bool mine = q.next() && q.value(0).toString() == c.session.userGuid;
    q.finish();
    tx.commit();
    if (mine)
        return okReply();
    return failReply(lockedByOtherText());
}

}  // namespace

QString otherHolder(QSqlDatabase db, const QString& enquiryId, const Session& session)
{
    QSqlQuery q = exec(db, u"SELECT LockMan FROM OIDDLock WHERE DocEntry = ? AND LockTime >= ? AND LockMan <> ?"_s,
                       {enquiryId, nowMs() - kLockExpiryMs, session.userGuid});
    return q.next() ? q.value(0).toString() : QString();
}

void registerEnquiryLocks(Registry& r)
{
    r.addTable({kTable,
                {{u"DocEntry"_s, G, 36}, {u"CorpGUID"_s, G, 36}, {u"LockMan"_s, G, 36}, {u"LockTime"_s, L, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {}});
    r.addBusiness(enquiry::kBusiness, 18, &lockHolder, enquiry::enquiryRights);
    r.addBusiness(enquiry::kBusiness, 19, &setLock, enquiry::enquiryRights);
}

}  // namespace server::enquirylocks
