#pragma once
// Search texts typed by users are matched as plain text: bound as LIKE patterns with their wildcards escaped, and
// without letter case on both engines: "a7k3" finds the plate "粤A7K315" whichever database the server runs on.
// SQLite's LIKE ignores the case of ASCII letters as its LOWER() folds them, so it compares as it is; PostgreSQL's
// does not, so there it is ILIKE, which folds both sides as LOWER() does.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace server {

// '\', '%' and '_' escaped with '\': the text means its own characters.
QString likeEscaped(const QString& text);

// The pattern of "contains the text": "%" + escaped + "%".
QString likeContains(const QString& text);

// The condition a pattern is bound to on `db`: "column LIKE ? ESCAPE '\\'" on SQLite, "column ILIKE ? ESCAPE '\\'" on
// PostgreSQL. Neither goes through LOWER(): SQLite reads each row about three times as fast, and PostgreSQL estimates
// how many rows match from the column's statistics (it has none for LOWER(column)), so it pages a search that finds
// many in the order of the list's index instead of reading and sorting all the company's rows.
QString likeMatch(const QSqlDatabase& db, const QString& column);

// "(a LIKE ? OR b LIKE ? …)" as likeMatch writes each: any of the columns matches `pattern`, which is appended to
// `values` once for each column.
QString likeAnyOf(const QSqlDatabase& db, const QStringList& columns, const QString& pattern, QVariantList& values);

}  // namespace server
