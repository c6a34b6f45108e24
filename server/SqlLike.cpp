/*
 * Turns typed search text into bound LIKE conditions: likeEscaped escapes the wildcards,
 * likeContains wraps that in '%', likeMatch writes the engine's case-blind condition with '\' as
 * escape, and likeAnyOf joins it over several columns with OR.
 */
#include "server/SqlLike.h"

#include "server/Store.h"

namespace server {

QString likeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar ch : text) {
        // The backslash is escaped as well, since likeMatch makes it the escape character: "5%_a"
        // becomes "5\%\_a".
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            out += u'\\';
        out += ch;
    }
    return out;
}

QString likeContains(const QString& text)
{
    return u'%' + likeEscaped(text) + u'%';
}

QString likeMatch(const QSqlDatabase& db, const QString& column)
{
    return column + (dialectOf(db) == Dialect::SQLite ? QStringLiteral(" LIKE ? ESCAPE '\\'")
                                                       : QStringLiteral(" ILIKE ? ESCAPE '\\'"));
}

QString likeAnyOf(const QSqlDatabase& db, const QStringList& columns, const QString& pattern, QVariantList& values)
{
    QStringList any;
    for (const QString& column : columns) {
        any << likeMatch(db, column);
        // One value per placeholder, in column order, so the values bind in the order the
        // conditions read.
        values << pattern;
    }
    return u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

}  // namespace server
