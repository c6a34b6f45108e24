#pragma once
// Search texts typed by users are matched as plain text: bound as LIKE patterns with their wildcards escaped, and
// without letter case on both engines (SQLite's LIKE ignores the case of ASCII letters, PostgreSQL's does not, so
// both sides go through LOWER()): "a7k3" finds the plate "粤A7K315" whichever database the server runs on.

#include <QString>

namespace server {

// '\', '%' and '_' escaped with '\': the text means its own characters.
QString likeEscaped(const QString& text);

// The pattern of "contains the text": "%" + escaped + "%".
QString likeContains(const QString& text);

// "LOWER(column) LIKE LOWER(?) ESCAPE '\'": the condition a pattern is bound to.
QString likeMatch(const QString& column);

}  // namespace server
