#include "server/SqlLike.h"

#include "server/Store.h"

namespace server {

QString likeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar ch : text) {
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
    if (dialectOf(db) == Dialect::SQLite)
        return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    return QStringLiteral("LOWER(") + column + QStringLiteral(") LIKE LOWER(?) ESCAPE '\\'");
}

}  // namespace server
