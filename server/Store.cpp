#include "server/Store.h"

#include "server/Registry.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <limits>

namespace server {

namespace {
std::atomic<int> g_storeCounter{0};
}

Store::Store(const QString& path) : m_path(path), m_prefix(QStringLiteral("qfl-store-%1-").arg(++g_storeCounter)) {}

Store::~Store()
{
    closeAll();
}

QSqlDatabase Store::db()
{
    const QString name = m_prefix + QString::number(quintptr(QThread::currentThreadId()));
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (d.isOpen())
            return d;
    }
    QSqlDatabase d = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(m_path);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!d.open())
        throw DbError("cannot open the database: " + d.lastError().text().toStdString());
    {
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    QMutexLocker lock(&m_mutex);
    if (!m_connections.contains(name))
        m_connections << name;
    return d;
}

void Store::closeAll()
{
    QMutexLocker lock(&m_mutex);
    // Connections of other (finished) threads cannot be fetched from here; removing them closes them.
    for (const QString& name : std::as_const(m_connections))
        QSqlDatabase::removeDatabase(name);
    m_connections.clear();
}

QString sqlColumnType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Currency:
        return QStringLiteral("BIGINT");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

bool Store::prepareSchema(const Registry& registry, QString* error)
{
    try {
        QSqlDatabase d = db();
        Transaction tx(d);
        exec(d, QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion (Area TEXT PRIMARY KEY, Version INTEGER NOT NULL)"));
        for (const TableDef& t : registry.tables()) {
            QStringList cols;
            for (const Column& c : t.columns) {
                QString col = c.name + u' ' + sqlColumnType(c.type);
                if (c.name == t.keyField)
                    col += QStringLiteral(" PRIMARY KEY NOT NULL");
                cols << col;
            }
            exec(d, u"CREATE TABLE IF NOT EXISTS " + t.name + u" (" + cols.join(QStringLiteral(", ")) + u')');
            // Columns added to a definition after the database was made.
            QSqlRecord existing = d.record(t.name);
            for (const Column& c : t.columns)
                if (existing.indexOf(c.name) < 0)
                    exec(d, u"ALTER TABLE " + t.name + u" ADD COLUMN " + c.name + u' ' + sqlColumnType(c.type));
            if (!t.companyColumn.isEmpty())
                exec(d, u"CREATE INDEX IF NOT EXISTS IX_" + t.name + u'_' + t.companyColumn + u" ON " + t.name + u" ("
                         + t.companyColumn + u')');
            for (const QString& sql : t.extraSql)
                exec(d, sql);
        }
        // Migrations: per area in version order, each once.
        QList<Migration> steps = registry.migrations();
        std::stable_sort(steps.begin(), steps.end(), [](const Migration& a, const Migration& b) {
            return a.area == b.area ? a.version < b.version : a.area < b.area;
        });
        for (const Migration& m : steps) {
            QSqlQuery q = exec(d, QStringLiteral("SELECT Version FROM SchemaVersion WHERE Area = ?"), {m.area});
            const int done = q.next() ? q.value(0).toInt() : 0;
            if (m.version <= done)
                continue;
            for (const QString& sql : m.sql)
                exec(d, sql);
            if (m.apply)
                m.apply(d);
            exec(d, QStringLiteral("INSERT INTO SchemaVersion (Area, Version) VALUES (?, ?) "
                                   "ON CONFLICT(Area) DO UPDATE SET Version = excluded.Version"),
                 {m.area, m.version});
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(QString(u"prepare failed: " + q.lastError().text() + u" in " + sql).toStdString());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(QString(u"query failed: " + q.lastError().text() + u" in " + sql).toStdString());
    return q;
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    // IMMEDIATE takes the write lock at once (waiting up to the busy time-out): a deferred transaction that reads
    // first and writes later would fail outright when another writer committed in between.
    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    exec(m_db, QStringLiteral("COMMIT"));
    m_open = false;
}

QVariant toSqlValue(const rpc::Value& v, FieldType type)
{
    if (v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return qlonglong(v.toInteger());
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Currency: {
        const std::optional<Money> m = moneyFromValue(v);
        return m ? moneyToSql(*m) : QVariant(QMetaType::fromType<qlonglong>());
    }
    case FieldType::DateTime:
        return v.isDateTime() ? rpc::dateTimeToWire(v.dateTime()) : v.toText();
    case FieldType::Blob:
        return v.isBytes() ? v.bytes() : v.toText().toUtf8();
    default:
        return v.toText();
    }
}

rpc::Value fromSqlValue(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return rpc::Value();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        return rpc::Value(v.toString());
    case FieldType::Integer:
    case FieldType::LargeInt:
        return rpc::Value(qint64(v.toLongLong()));
    case FieldType::Boolean:
        return rpc::Value(v.toLongLong() != 0 || v.toString().compare(u"true", Qt::CaseInsensitive) == 0);
    case FieldType::Float:
        return rpc::Value(v.toDouble());
    case FieldType::Currency: {
        const std::optional<Money> m = moneyFromSql(v);
        return m ? rpc::Value(*m) : rpc::Value();
    }
    case FieldType::DateTime: {
        const QString s = v.toString();
        if (auto dt = rpc::dateTimeFromWire(s))
            return rpc::Value(*dt);
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            return rpc::Value();
        dt.setTimeSpec(Qt::LocalTime);
        return rpc::Value(dt);
    }
    case FieldType::Blob:
        return rpc::Value(v.toByteArray());
    }
    return rpc::Value();
}

std::optional<Money> moneyFromValue(const rpc::Value& v)
{
    if (v.isCurrency())
        return v.currency();
    if (v.isText())
        return Money::parse(v.text());
    if (v.isInteger()) {
        const qint64 whole = v.toInteger();
        if (whole > std::numeric_limits<qint64>::max() / Money::Scale
            || whole < std::numeric_limits<qint64>::min() / Money::Scale)
            return std::nullopt;
        return Money::fromInteger(whole);
    }
    if (v.isFloat())
        return Money::fromDouble(v.floatValue());
    return std::nullopt;
}

QVariant moneyToSql(Money m)
{
    return qlonglong(m.units());
}

std::optional<Money> moneyFromSql(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Money::fromUnits(v.toLongLong());
    case QMetaType::Double: {
        // Still ten-thousandths: only a value SQL made a float of (an average) comes here; round it to a unit once.
        const double units = v.toDouble();
        if (!std::isfinite(units) || std::fabs(units) >= 9.2e18)
            return std::nullopt;
        return Money::fromUnits(std::llround(units));
    }
    default: {
        // A driver that hands integers over as text.
        bool ok = false;
        const qlonglong units = v.toString().toLongLong(&ok);
        if (ok)
            return Money::fromUnits(units);
        return std::nullopt;
    }
    }
}

QString nowText()
{
    return rpc::dateTimeToWire(QDateTime::currentDateTime());
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString fixedGuid(const QString& name)
{
    static const QUuid space(QStringLiteral("{6F3C2A10-9B7D-4E58-A1C4-2D9E8B7F6A01}"));
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace server
