#include "server/ReplyTables.h"

#include "server/Registry.h"
#include "server/Store.h"

#include <QSqlRecord>

namespace server {

namespace {
rpc::Field inferField(const QString& name, const QList<QVariantList>& rows, int col)
{
    for (const QVariantList& r : rows) {
        const QVariant& v = r[col];
        if (!v.isValid() || v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return {name, FieldType::LargeInt, 0};
        case QMetaType::Double:
            return {name, FieldType::Float, 0};
        case QMetaType::QByteArray:
            return {name, FieldType::Blob, 0};
        default:
            return {name, FieldType::Memo, 0};
        }
    }
    return {name, FieldType::Memo, 0};
}
} // namespace

rpc::Table tableFromQuery(QSqlQuery& query, const Registry& registry, QStringView preferredTable,
                          const QList<rpc::Field>& overrides)
{
    const QSqlRecord rec = query.record();
    QList<QVariantList> raw;
    while (query.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int c = 0; c < rec.count(); ++c)
            row.append(query.value(c));
        raw.append(std::move(row));
    }
    rpc::Table t;
    for (int c = 0; c < rec.count(); ++c) {
        const QString name = resultColumnName(query, c);
        auto given = std::find_if(overrides.begin(), overrides.end(), [&](const rpc::Field& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (given != overrides.end()) {
            t.fields.append({given->name, given->type, given->size});
        } else if (auto col = registry.columnType(name, preferredTable)) {
            t.fields.append({name, col->type, col->size});
        } else {
            t.fields.append(inferField(name, raw, c));
        }
    }
    t.rows.reserve(raw.size());
    for (const QVariantList& r : raw) {
        QList<rpc::Value> cells;
        cells.reserve(r.size());
        for (int c = 0; c < r.size(); ++c)
            cells.append(fromSqlValue(r[c], t.fields[c].type));
        t.rows.append(std::move(cells));
    }
    return t;
}

rpc::Record okReply(const QList<rpc::Table>& datasets)
{
    rpc::Record r;
    r.set(QStringLiteral("Result"), true);
    r.set(QStringLiteral("ResultCount"), qint64(datasets.size()));
    for (qsizetype i = 0; i < datasets.size(); ++i)
        r.set(u"Dataset" + QString::number(i), datasets[i]);
    return r;
}

rpc::Table messageTable(qint64 msgId, const QString& msg)
{
    rpc::Table t;
    t.fields = {{QStringLiteral("MsgID"), FieldType::Integer, 0}, {QStringLiteral("Msg"), FieldType::String, 500}};
    t.rows = {{rpc::Value(msgId), rpc::Value(msg)}};
    return t;
}

rpc::Record failReply(const QString& message)
{
    rpc::Record r;
    r.set(QStringLiteral("Result"), false);
    r.set(QStringLiteral("Message"), message);
    return r;
}

} // namespace server
