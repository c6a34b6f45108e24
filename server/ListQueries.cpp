#include "server/ListQueries.h"

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>
#include <vector>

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

namespace {

// The picture links of the pictures area when this server has it. Searched once per registry and schema (the
// search asks every table for its columns by name).
const TableDef* pictureLinks(const Registry& registry)
{
    thread_local const Registry* t_registry = nullptr;
    thread_local quint64 t_serial = 0;
    thread_local const TableDef* t_links = nullptr;
    if (t_registry == &registry && t_serial == registry.schemaSerial())
        return t_links;
    t_links = nullptr;
    for (const TableDef& t : registry.tables())
        if (t.column(u"DocID") && t.column(u"FilGrpID") && t.column(u"LinkNum") && !t.companyColumn.isEmpty()) {
            t_links = &t;
            break;
        }
    t_registry = &registry;
    t_serial = registry.schemaSerial();
    return t_links;
}

QList<rpc::Field> pictureCountFields(const QString& countName)
{
    return {{u"DocID"_s, FieldType::Guid, 36}, {countName, FieldType::Integer, 0}};
}

// A picture is one link row: where its number is the key, counting the rows counts the pictures without the sort
// that COUNT(DISTINCT …) makes for each document.
QString pictureCount(const TableDef& links, const QString& alias)
{
    return links.keyField == u"LinkNum" ? u"COUNT(*)"_s : u"COUNT(DISTINCT "_s + alias + u".LinkNum)"_s;
}

}  // namespace

QList<rpc::Value> takeColumn(rpc::Table& t, QStringView name)
{
    QList<rpc::Value> out;
    const qsizetype c = t.fieldIndex(name);
    if (c < 0)
        return out;
    t.fields.removeAt(c);
    out.reserve(t.rows.size());
    for (QList<rpc::Value>& row : t.rows)
        out.append(row.takeAt(c));
    return out;
}

rpc::Table pictureCounts(QSqlDatabase db, const Registry& registry, const QStringList& docIds, const QString& group,
                         const QString& countName)
{
    const QList<rpc::Field> fields = pictureCountFields(countName);
    const TableDef* links = pictureLinks(registry);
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

QList<rpc::Table> pictureCounts(QSqlDatabase db, const Registry& registry, const QList<PictureCountPart>& parts)
{
    QList<rpc::Table> out;
    for (const PictureCountPart& part : parts)
        out.append(rpc::Table{pictureCountFields(part.countName), {}});
    const TableDef* links = pictureLinks(registry);
    if (!links)
        return out;
    QStringList selects;
    QVariantList values;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].docs.isEmpty())
            continue;
        selects << u"SELECT "_s + QString::number(i) + u" AS Part, pc.DocID, "_s + pictureCount(*links, u"pc"_s)
                       + u" FROM "_s + links->name + u" pc WHERE pc.FilGrpID = ? AND pc.DocID IN ("_s + parts[i].docs
                       + u") GROUP BY pc.DocID"_s;
        values << parts[i].group;
        values += parts[i].values;
    }
    if (selects.isEmpty())
        return out;
    QSqlQuery q = exec(db, selects.join(u" UNION ALL "_s), values, kept::Plan::Once);
    std::vector<QMap<QString, qint64>> byDoc(parts.size());
    while (q.next())
        if (const qint64 n = q.value(2).toLongLong(); n > 0)
            byDoc[size_t(q.value(0).toLongLong())].insert(q.value(1).toString(), n);
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (auto it = byDoc[size_t(i)].cbegin(); it != byDoc[size_t(i)].cend(); ++it)
            out[i].rows.append({rpc::Value(it.key()), rpc::Value(it.value())});
    return out;
}

}  // namespace server::lists
