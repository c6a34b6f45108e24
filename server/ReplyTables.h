#pragma once
// Reply records and result tables. A GetData answer is a record with Result, ResultCount and Dataset0…N-1;
// a result table comes from a query's rows with the wire types of the registered columns.

#include "platform/core/RpcValue.h"

#include <QSqlQuery>

namespace server {

class Registry;

// Reads all rows of an executed query. Each result column's wire type comes from `overrides` (by name), else
// from the registered columns (preferredTable first, then any table), else from the SQL value's own type.
rpc::Table tableFromQuery(QSqlQuery& query, const Registry& registry, QStringView preferredTable = {},
                          const QList<rpc::Field>& overrides = {});

// Result True, ResultCount = the number of tables, Dataset0… in order.
rpc::Record okReply(const QList<rpc::Table>& datasets = {});
// The one-row table some businesses answer in Dataset0: MsgID (integer) and Msg (text).
rpc::Table messageTable(qint64 msgId, const QString& msg);
// Result False with the message the client shows.
rpc::Record failReply(const QString& message);

} // namespace server
