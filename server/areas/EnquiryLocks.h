#pragma once
// The edit locks of saved enquiries: who edits an enquiry in the wizard now. A lock is kept alive by its holder
// (the wizard renews it every second) and lapses when it has not been renewed for kLockExpiryMs, so a client that
// crashed or lost its connection does not keep an enquiry locked.

#include "server/Registry.h"

#include <QString>

namespace server::enquirylocks {

inline const QString kTable = QStringLiteral("OIDDLock");
constexpr qint64 kLockExpiryMs = 30 * 1000;

inline QString lockedByOtherText()
{
    return QStringLiteral("此单已被他人锁定，请等待解锁后再尝试操作");
}

// The user holding a live lock on the enquiry, other than the caller; empty when it is free, lapsed or the
// caller's own.
QString otherHolder(QSqlDatabase db, const QString& enquiryId, const Session& session);

// "GetInquiryDocumentsNew" 18 (who holds the lock) and 19 (take, keep or release it), and the lock table.
void registerEnquiryLocks(Registry& r);

}  // namespace server::enquirylocks
