#pragma once
// Search texts typed by users are matched as plain text: bound as LIKE patterns with their wildcards escaped, and
// without letter case on both engines: "a7k3" finds the plate "粤A7K315" whichever database the server runs on.
// SQLite's LIKE ignores the case of ASCII letters as its LOWER() folds them, so it compares as it is; PostgreSQL's
// does not, so there both sides go through LOWER().

#include <QSqlDatabase>
#include <QString>

namespace server {

// '\', '%' and '_' escaped with '\': the text means its own characters.
QString likeEscaped(const QString& text);

// The pattern of "contains the text": "%" + escaped + "%".
QString likeContains(const QString& text);

// The condition a pattern is bound to on `db`: "column LIKE ? ESCAPE '\'" on SQLite (a search reads each row a third
// as long as through LOWER()), "LOWER(column) LIKE LOWER(?) ESCAPE '\'" on PostgreSQL.
QString likeMatch(const QSqlDatabase& db, const QString& column);

}  // namespace server
