/*
 * Builds the SQL fragments, bound values and parameter checks that the paged document lists share,
 * and the per-document picture counts. The fragment builders return SQL together with its values,
 * in the order the placeholders appear, so callers can append both side by side. PictureCounts
 * makes its choice at construction. If the batch is not sent together, the counts are a correlated
 * column of the rows' own read. If it is sent together, addRead adds a separate grouped read, and
 * take() must then be called when the batch reaches that read. pictureLinks caches, per thread,
 * which table holds the picture links.
 */
#include "server/ListQueries.h"

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace server::lists {

using namespace Qt::StringLiterals;

QString badParamText(const QString& key)
{
    return u"参数格式错误："_s + key;
}

QString ownRows(const QString& alias)
{
    // COALESCE turns the column into an expression, which is the point explained in the header. It
    // also makes a NULL company compare as a text instead of yielding NULL.
    return u"COALESCE("_s + alias + u".CorpGUID, '') = ?"_s;
}

QString sameCompany(const QString& alias, const QString& other)
{
    return u"COALESCE("_s + alias + u".CorpGUID, '') = "_s + other + u".CorpGUID"_s;
}

Subquery ownKeys(const QString& alias, const QString& key, const QString& corp, const QStringList& ids)
{
    // The company comes first because the ownRows placeholder precedes the IN list. For ids {a, b}
    // the SQL is "COALESCE(x.CorpGUID, '') = ? AND x.K IN (?, ?)" with values {corp, a, b}.
    QVariantList values{corp};
    values += QVariantList(ids.begin(), ids.end());
    return {ownRows(alias) + u" AND "_s + alias + u'.' + key + u" IN ("_s + placeholders(ids.size()) + u")"_s, values};
}

Subquery ownIds(const QString& table, const QString& key, const QString& corp, const QStringList& ids)
{
    const Subquery own = ownKeys(u"own"_s, key, corp, ids);
    return {u"SELECT own."_s + key + u" FROM "_s + table + u" own WHERE "_s + own.sql, own.values};
}

Subquery idList(const QStringList& ids)
{
    return {placeholders(ids.size()), QVariantList(ids.begin(), ids.end())};
}

QString placeholders(qsizetype n)
{
    // n = 3 gives "?, ?, ?". Zero or a negative n gives "NULL".
    return n < 1 ? u"NULL"_s : QStringList(n, u"?"_s).join(u", "_s);
}

QString pageOfRows(const QString& table, const QString& alias, const QString& key, const QString& where,
                   const QString& order)
{
    // The derived table is named "page", and the outer join reuses `alias`. Values bind in text
    // order: those of `where`, then LIMIT, then OFFSET.
    return u"(SELECT "_s + alias + u'.' + key + u" FROM "_s + table + u' ' + alias + u" WHERE "_s + where + u' '
           + order + u" LIMIT ? OFFSET ?) page JOIN "_s + table + u' ' + alias + u" ON "_s + alias + u'.' + key
           + u" = page."_s + key;
}

QStringList columnTexts(const rpc::Table& t, QStringView name)
{
    QStringList out;
    const qsizetype i = t.fieldIndex(name);
    if (i < 0)
        return out;
    // Empty texts are skipped, and a repeated text keeps its first row's position.
    for (const QList<rpc::Value>& row : t.rows)
        if (const QString v = row.at(i).toText(); !v.isEmpty() && !out.contains(v))
            out << v;
    return out;
}

QStringList searchWords(const QString& text)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    // "  a  b " gives {a, b}, and an all-blank text gives an empty list.
    return text.split(blanks, Qt::SkipEmptyParts);
}

QDate isoDate(const ParamText& p, const QString& key)
{
    // The text is trimmed, and the format is strict: a month or day written without its leading
    // zero fails and throws BadParam.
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
        // One day is added and the comparison is strict, so every time on the last day is still
        // included.
        values << isoDate(p, u"CredateE"_s).addDays(1).toString(Qt::ISODate);
    }
}

void checkFilterCount(const ParamText& p)
{
    // Only a value that is present but not an integer is refused. A value of 0 passes because the
    // optional holds it.
    if (p.has(u"SearchPPCount") && !p.integer(u"SearchPPCount"))
        throw BadParam{u"SearchPPCount"_s};
}

PageWindow pageWindow(const ParamText& p, int maxPageSize)
{
    const std::optional<qint64> top = p.integer(u"TopNum");
    const std::optional<qint64> max = p.integer(u"MaxNum");
    // With TopNum = 20 and MaxNum = 60 this gives limit 20 and offset 40, which is rows 41 to 60.
    // MaxNum is capped at the int maximum.
    if (!top || *top < 1 || *top > maxPageSize)
        throw BadParam{u"TopNum"_s};
    if (!max || *max < *top || *max > std::numeric_limits<int>::max())
        throw BadParam{u"MaxNum"_s};
    return {*top, *max - *top};
}

QStringList numberedIds(const ParamText& p, const QString& prefix, int maxCount, const QString& countKey)
{
    const std::optional<qint64> n = p.integer(countKey);
    // The count is checked against maxCount before the loop, which bounds the work. A count of 0
    // gives an empty list.
    if (!n || *n < 0 || *n > maxCount)
        throw BadParam{countKey};
    QStringList ids;
    for (qint64 i = 1; i <= *n; ++i) {
        const QString key = prefix + QString::number(i);
        const QString id = p.value(key).trimmed();
        // The BadParam names the numbered key whose value failed, for example "DocEntry3".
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
    // The cache is keyed by the registry's address and schema serial. Another registry or a
    // changed schema searches again, and a search that finds nothing is cached too.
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

}  // namespace

void sortByIds(rpc::Table& t, const QStringList& ids)
{
    QHash<QString, qsizetype> rank;
    for (qsizetype i = 0; i < ids.size(); ++i)
        rank.insert(ids[i].toUpper(), i);
    // Ids are compared in upper case. A row whose first column is in no id gets -1 and sorts
    // before all the listed rows. If an id repeats, its last position wins.
    const auto rankOf = [&rank](const QList<rpc::Value>& row) { return rank.value(row.at(0).toText().toUpper(), -1); };
    // A stable sort keeps unranked rows, and rows with equal rank, in their incoming order.
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [&rankOf](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
}

QList<rpc::Value> takeColumn(rpc::Table& t, QStringView name)
{
    QList<rpc::Value> out;
    const qsizetype c = t.fieldIndex(name);
    // A missing column leaves the table unchanged and returns an empty list.
    if (c < 0)
        return out;
    // The field and each row's cell are removed at the same index, so the row cells stay aligned
    // with the fields.
    t.fields.removeAt(c);
    out.reserve(t.rows.size());
    for (QList<rpc::Value>& row : t.rows)
        out.append(row.takeAt(c));
    return out;
}

namespace {

// Takes the column `countName` out of `rows`: the counts of the documents of `idColumn` with pictures, by DocID.
rpc::Table takePictureCounts(rpc::Table& rows, QStringView idColumn, const QString& countName)
{
    rpc::Table counts;
    counts.fields = pictureCountFields(countName);
    // The id index is read before the count column is taken out.
    const qsizetype id = rows.fieldIndex(idColumn);
    const QList<rpc::Value> n = takeColumn(rows, countName);
    QMap<QString, qint64> byDoc;
    for (qsizetype r = 0; r < n.size(); ++r)
        if (n[r].toInteger() > 0)
            byDoc.insert(rows.rows[r].at(id).toText(), n[r].toInteger());
    for (auto it = byDoc.cbegin(); it != byDoc.cend(); ++it)
        counts.rows.append({rpc::Value(it.key()), rpc::Value(it.value())});
    return counts;
}

}  // namespace

PictureCounts::PictureCounts(const ReadBatch& batch, const Registry& registry, const QString& idSql,
                             const QString& group, const QString& countName)
    : m_registry(registry), m_group(group), m_countName(countName)
{
    const TableDef* links = pictureLinks(registry);
    // Without links, m_links and m_column stay empty. addRead then adds nothing, and take() gives
    // an empty table with the same fields.
    if (!links)
        return;
    m_links = links->name;
    // When the batch is sent together, m_column stays empty, so the counts come from addRead's
    // separate read.
    if (batch.together())
        return;
    // A picture is one link row: where its number is the key, counting the rows counts the pictures without the
    // sort that COUNT(DISTINCT …) makes for each document.
    const QString counted = links->keyField == u"LinkNum" ? u"COUNT(*)"_s : u"COUNT(DISTINCT pc.LinkNum)"_s;
    m_column = u", (SELECT "_s + counted + u" FROM "_s + m_links + u" pc WHERE pc.DocID = "_s + idSql
               + u" AND pc.FilGrpID = ?) AS "_s + countName;
}

void PictureCounts::addRead(ReadBatch& batch, const QString& idsSql, const QVariantList& idsValues) const
{
    // Nothing is added without links, or when the counts ride along as a column of the rows' read.
    if (m_links.isEmpty() || !m_column.isEmpty())
        return;
    batch.add(u"SELECT pc.DocID, COUNT(DISTINCT pc.LinkNum) AS "_s + m_countName + u" FROM "_s + m_links
                  + u" pc WHERE pc.FilGrpID = ? AND pc.DocID IN ("_s + idsSql + u") GROUP BY pc.DocID"_s,
              QVariantList{m_group} + idsValues);
}

rpc::Table PictureCounts::take(rpc::Table& rows, QStringView idColumn, ReadBatch& batch) const
{
    if (m_links.isEmpty() || !m_column.isEmpty())
        return takePictureCounts(rows, idColumn, m_countName);
    // This must be the read that addRead placed. Any other read's rows would be taken as counts.
    QSqlQuery q = batch.next();
    rpc::Table counts = tableFromQuery(q, m_registry, {}, pictureCountFields(m_countName));
    // The rows are sorted by DocID text to match the order takePictureCounts gets from its QMap.
    std::sort(counts.rows.begin(), counts.rows.end(),
              [](const QList<rpc::Value>& a, const QList<rpc::Value>& b) { return a[0].toText() < b[0].toText(); });
    return counts;
}

rpc::Table pictureCounts(QSqlDatabase db, const Registry& registry, const QStringList& docIds, const QString& group,
                         const QString& countName)
{
    const QList<rpc::Field> fields = pictureCountFields(countName);
    const TableDef* links = pictureLinks(registry);
    // An empty id list returns early, without a round trip.
    if (!links || docIds.isEmpty()) {
        rpc::Table empty;
        empty.fields = fields;
        return empty;
    }
    // The file group binds first, because its placeholder precedes the IN list.
    QVariantList values{group};
    values += QVariantList(docIds.begin(), docIds.end());
    QSqlQuery q = exec(db,
                       u"SELECT DocID, COUNT(DISTINCT LinkNum) AS "_s + countName + u" FROM "_s + links->name
                           + u" WHERE FilGrpID = ? AND DocID IN ("_s + placeholders(docIds.size()) + u") GROUP BY DocID"_s,
                       values);
    return tableFromQuery(q, registry, {}, fields);
}

}  // namespace server::lists
