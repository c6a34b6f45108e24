// How a store makes its schema: the server's own tables, the areas' tables as their definitions say, and the
// areas' migrations, each once.

#include "server/Registry.h"
#include "server/Store.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace server {

namespace {

using namespace Qt::StringLiterals;

// The digest of the table definitions the database was last made from (a row of Counters), and its range: the
// first 63 bits of a SHA-256, a positive BIGINT on either engine.
const QString kSchemaDigest = QStringLiteral("SchemaDefinitions");
constexpr qlonglong kMaxDigest = std::numeric_limits<qlonglong>::max();

// Server processes starting together on one database (or making again what a call met gone) make the schema one
// after the other: the lock is held to the end of the schema's transaction. (SQLite: its write lock does it.)
void takeSchemaTurn(QSqlDatabase& d)
{
    if (dialectOf(d) == Dialect::PostgreSQL)
        exec(d, u"SELECT pg_advisory_xact_lock(7310241)"_s);
}

} // namespace

QString Store::columnType(FieldType type) const
{
    const bool pg = m_dialect == Dialect::PostgreSQL;
    switch (type) {
    case FieldType::Integer:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::LargeInt:
        return pg ? u"BIGINT"_s : u"INTEGER"_s;
    case FieldType::Float:
        return pg ? u"DOUBLE PRECISION"_s : u"REAL"_s;
    case FieldType::Currency:
        return QStringLiteral("BIGINT");
    case FieldType::Blob:
        return pg ? u"BYTEA"_s : u"BLOB"_s;
    default:
        return QStringLiteral("TEXT");
    }
}

bool Store::prepareSchema(const Registry& registry, QString* error)
{
    const bool pg = m_dialect == Dialect::PostgreSQL;
    const QString bigint = pg ? u"BIGINT"_s : u"INTEGER"_s;
    const QString bytes = pg ? u"BYTEA"_s : u"BLOB"_s;
    try {
        QSqlDatabase d = db();
        const SchemaScope schema;
        Transaction tx(d);
        takeSchemaTurn(d);
        exec(d, QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion (Area TEXT PRIMARY KEY, Version INTEGER NOT NULL)"));
        // The server's own state, shared by every process on the database.
        exec(d, u"CREATE TABLE IF NOT EXISTS Counters (Name TEXT PRIMARY KEY NOT NULL, Value "_s + bigint
                    + u" NOT NULL)"_s);
        // The tables as their definitions make them. A start whose definitions are those the database was last
        // made from (their digest is kept beside the schema) has nothing to make: asking the catalogue about every
        // table took most of a start on PostgreSQL.
        QStringList made;
        made << u"CREATE TABLE IF NOT EXISTS ServerSessions (SessionKey TEXT PRIMARY KEY NOT NULL, UserGUID TEXT NOT NULL, "
                u"UserAccount TEXT, UserName TEXT, CorpGUID TEXT, CorpAccount TEXT, IsAdmin INTEGER NOT NULL, "
                u"Rights TEXT, Displaced INTEGER NOT NULL, LastUsed "_s + bigint + u" NOT NULL, Created "_s + bigint
                    + u" NOT NULL)"_s
             << u"CREATE INDEX IF NOT EXISTS IX_ServerSessions_User ON ServerSessions (UserGUID)"_s
             << u"CREATE TABLE IF NOT EXISTS ReplayRecords (Scope TEXT NOT NULL, RequestKey TEXT NOT NULL, Reply "_s
                    + bytes + u", Bytes "_s + bigint + u" NOT NULL, At "_s + bigint
                    + u" NOT NULL, PRIMARY KEY (Scope, RequestKey))"_s
             << u"CREATE INDEX IF NOT EXISTS IX_ReplayRecords_At ON ReplayRecords (At)"_s
             << u"CREATE TABLE IF NOT EXISTS AddressLimits (Address TEXT NOT NULL, Kind TEXT NOT NULL, WindowStart "_s
                    + bigint + u" NOT NULL, Calls INTEGER NOT NULL, PRIMARY KEY (Address, Kind))"_s
             << u"CREATE TABLE IF NOT EXISTS LoginFailures (Account TEXT PRIMARY KEY NOT NULL, Failures INTEGER NOT NULL, "
                u"LockedUntil "_s + bigint + u" NOT NULL, Updated "_s + bigint + u" NOT NULL)"_s;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (const QString& sql : std::as_const(made))
            digest.addData((sql + u'\n').toUtf8());
        for (const TableDef& t : registry.tables()) {
            digest.addData((t.name + u'(' + t.keyField + u',' + t.companyColumn + u')').toUtf8());
            for (const Column& c : t.columns)
                digest.addData((c.name + u' ' + columnType(c.type) + u',').toUtf8());
            for (const QString& sql : t.extraSql)
                digest.addData((sql + u'\n').toUtf8());
        }
        const qlonglong definitions = qFromBigEndian<qlonglong>(digest.result().constData()) & kMaxDigest;
        QSqlQuery kept = exec(d, u"SELECT Value FROM Counters WHERE Name = ?"_s, {kSchemaDigest});
        if (!kept.next() || kept.value(0).toLongLong() != definitions) {
            for (const QString& sql : std::as_const(made))
                exec(d, sql);
            for (const TableDef& t : registry.tables()) {
                QStringList cols;
                for (const Column& c : t.columns) {
                    QString col = c.name + u' ' + columnType(c.type);
                    if (c.name == t.keyField)
                        col += QStringLiteral(" PRIMARY KEY NOT NULL");
                    cols << col;
                }
                exec(d, u"CREATE TABLE IF NOT EXISTS " + t.name + u" (" + cols.join(QStringLiteral(", ")) + u')');
                // Columns added to a definition after the database was made. (The record's name lookup ignores
                // letter case, as PostgreSQL's folded names need.)
                QSqlRecord existing = d.record(pg ? t.name.toLower() : t.name);
                for (const Column& c : t.columns)
                    if (existing.indexOf(c.name) < 0)
                        exec(d, u"ALTER TABLE " + t.name + u" ADD COLUMN " + c.name + u' ' + columnType(c.type));
                if (!t.companyColumn.isEmpty())
                    exec(d, u"CREATE INDEX IF NOT EXISTS IX_" + t.name + u'_' + t.companyColumn + u" ON " + t.name
                                 + u" (" + t.companyColumn + u')');
                for (const QString& sql : t.extraSql)
                    exec(d, sql);
            }
            exec(d, u"INSERT INTO Counters (Name, Value) VALUES (?, ?) ON CONFLICT (Name) DO UPDATE SET Value = excluded.Value"_s,
                 {kSchemaDigest, definitions});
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
        for (const StartRepair& repair : registry.startRepairs())
            repair.run(d);
        // Inside the schema's transaction: ANALYZE writes its statistics, and on SQLite a write begun from a plain
        // read fails at once ("database is locked") when another server wrote since, as one starting beside it does.
        refreshStatistics(d, true);
        tx.commit();
        m_statisticsDue = nowMs() + kStatisticsEveryMs;
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

QList<const StartRepair*> Store::repairsFor(const Registry& registry, const std::exception& failure) const
{
    // SQLite: "no such table: main.DashOwner"; PostgreSQL: relation "dashowner" does not exist.
    const QString what = QString::fromUtf8(failure.what());
    const auto names = [&what](const QString& table) {
        const QRegularExpression sqlite(u"no such table: (main\\.)?"_s + QRegularExpression::escape(table) + u"\\b"_s,
                                        QRegularExpression::CaseInsensitiveOption);
        return what.contains(sqlite) || what.contains(u"relation \""_s + table.toLower() + u"\" does not exist"_s);
    };
    QList<const StartRepair*> due;
    for (const StartRepair& r : registry.startRepairs())
        if (std::any_of(r.tables.cbegin(), r.tables.cend(), names))
            due << &r;
    return due;
}

bool Store::repair(const QList<const StartRepair*>& repairs)
{
    // Remaking triggers locks the tables they follow, which the calls running beside it write in their own order:
    // where PostgreSQL chose the repair to give way, nothing of it stays and it runs again from its start.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            QSqlDatabase d = db();
            const SchemaScope schema;
            Transaction tx(d);
            takeSchemaTurn(d);
            for (const StartRepair* r : repairs)
                r->run(d);
            tx.commit();
            return true;
        } catch (const DbError& e) {
            if (e.gaveWay() && attempt < attempts)
                continue;
            qWarning().noquote() << u"repair failed:"_s << QString::fromUtf8(e.what());
            return false;
        } catch (const std::exception& e) {
            qWarning().noquote() << u"repair failed:"_s << QString::fromUtf8(e.what());
            return false;
        }
    }
}

} // namespace server
