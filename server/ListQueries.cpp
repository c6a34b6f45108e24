#include "server/ListQueries.h"

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>

namespace server::lists {

using namespace Qt::StringLiterals;

QString badParamText(const QString& key)
{
    return u"参数格式错误："_s + key;
}

QString ownRows(const QString& alias)
{
    return u"COALESCE("_s + alias + u".CorpGUID, '') = ?"_s;
}

QString placeholders(qsizetype n)
{
    return n < 1 ? u"NULL"_s : QStringList(n, u"?"_s).join(u", "_s);
}

QStringList columnTexts(const rpc::Table& t, QStringView name)
{
    QStringList out;
    const qsizetype i = t.fieldIndex(name);
    if (i < 0)
        return out;
    for (const QList<rpc::Value>& row : t.rows)
        if (const QString v = row.at(i).toText(); !v.isEmpty() && !out.contains(v))
            out << v;
    return out;
}

QStringList searchWords(const QString& text)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    return text.split(blanks, Qt::SkipEmptyParts);
}

QDate isoDate(const ParamText& p, const QString& key)
{
    const QDate d = QDate::fromString(p.value(key).trimmed(), u"yyyy-MM-dd"_s);
    if (!d.isValid())
        throw BadParam{key};
    return d;
}

void addDayRange(const ParamText& p, const QString& column, QStringList& conditions, QVariantList& values)
{
    if (p.has(u"CredateF")) {
        conditions << column + u" >= ?"_s;
        values << isoDate(p, u"CredateF"_s).toString(Qt::ISODate);
    }
    if (p.has(u"CredateE")) {
        conditions << column + u" < ?"_s;
        values << isoDate(p, u"CredateE"_s).addDays(1).toString(Qt::ISODate);
    }
}

void checkFilterCount(const ParamText& p)
{
    if (p.has(u"SearchPPCount") && !p.integer(u"SearchPPCount"))
        throw BadParam{u"SearchPPCount"_s};
}

PageWindow pageWindow(const ParamText& p, int maxPageSize)
{
    const std::optional<qint64> top = p.integer(u"TopNum");
    const std::optional<qint64> max = p.integer(u"MaxNum");
    if (!top || *top < 1 || *top > maxPageSize)
        throw BadParam{u"TopNum"_s};
    if (!max || *max < *top || *max > std::numeric_limits<int>::max())
        throw BadParam{u"MaxNum"_s};
    return {*top, *max - *top};
}

QStringList numberedIds(const ParamText& p, const QString& prefix, int maxCount, const QString& countKey)
{
    const std::optional<qint64> n = p.integer(countKey);
    if (!n || *n < 0 || *n > maxCount)
        throw BadParam{countKey};
    QStringList ids;
    for (qint64 i = 1; i <= *n; ++i) {
        const QString key = prefix + QString::number(i);
        const QString id = p.value(key).trimmed();
        if (!guid::isGuidText(id))
            throw BadParam{key};
        ids << id;
    }
    return ids;
}

rpc::Table pictureCounts(QSqlDatabase db, const Registry& registry, const QStringList& docIds, const QString& group,
                         const QString& countName)
{
    const QList<rpc::Field> fields{{u"DocID"_s, FieldType::Guid, 36}, {countName, FieldType::Integer, 0}};
    const TableDef* links = nullptr;
    for (const TableDef& t : registry.tables())
        if (t.column(u"DocID") && t.column(u"FilGrpID") && t.column(u"LinkNum") && !t.companyColumn.isEmpty()) {
            links = &t;
            break;
        }
    if (!links || docIds.isEmpty()) {
        rpc::Table empty;
        empty.fields = fields;
        return empty;
    }
    QVariantList values{group};
    values += QVariantList(docIds.begin(), docIds.end());
    QSqlQuery q = exec(db,
                       u"SELECT DocID, COUNT(DISTINCT LinkNum) AS "_s + countName + u" FROM "_s + links->name
                           + u" WHERE FilGrpID = ? AND DocID IN ("_s + placeholders(docIds.size()) + u") GROUP BY DocID"_s,
                       values);
    return tableFromQuery(q, registry, {}, fields);
}

}  // namespace server::lists
