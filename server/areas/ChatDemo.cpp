// The demo's service staff: who answers the service chats of every company ("企业专属客服" and "投诉与建议").
// The platform's service user (the one the client falls back on when no staff member is named) takes both, so
// that one person logged in as that user answers them.

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/ChatShared.h"
#include "platform/core/Vocabulary.h"

namespace server::chat {

namespace {

using namespace Qt::StringLiterals;

const QString& kServiceUser = domain::codes::userDefaultService;

}  // namespace

void seedChatDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const int kind : {1, 2})
        exec(db, u"INSERT INTO HWXServiceStaff (RowID, CorpGUID, Kind, SievID) VALUES (?, '', ?, ?) "
                 u"ON CONFLICT DO NOTHING"_s,
             {u"5E4F0000-0000-4000-8000-%1"_s.arg(kind, 12, 10, QChar(u'0')), kind, kServiceUser});
}

}  // namespace server::chat
