#include "server/UpdateData.h"

#include "server/ReplyTables.h"
#include "server/RightCheck.h"
#include "server/Store.h"
#include "platform/core/Vocabulary.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace server {

namespace {

constexpr int kMaxLogs = 64;

struct Refusal {
    QString message;
};

bool fitsColumn(qint64 n, FieldType type)
{
    if (type == FieldType::LargeInt)
        return true;
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

// The bound value for a column, or a refusal when the value cannot be one of that column's type.
QVariant bindValue(const rpc::Value& v, const Column& col)
{
    if (v.isNull())
        return toSqlValue(v, col.type);
    bool ok = true;
    switch (col.type) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
        if (v.isFloat() && v.floatValue() != std::floor(v.floatValue())) {
            ok = false;
            break;
        }
        const qint64 n = v.toInteger(&ok);
        // The same limit on both engines: a 32-bit column of PostgreSQL would refuse what SQLite stores.
        if (ok && !fitsColumn(n, col.type))
            throw Refusal{QStringLiteral("字段数值超出范围：") + col.name};
        break;
    }
    case FieldType::Float:
        v.toDouble(&ok);
        break;
    case FieldType::Currency:
        // Read as the exact amount: a currency or decimal text never passes through a double.
        ok = moneyFromValue(v).has_value();
        break;
    case FieldType::Boolean:
        ok = v.isBoolean() || v.isInteger() || v.isText();
        break;
    case FieldType::DateTime:
        ok = v.isDateTime() || (v.isText() && rpc::dateTimeFromWire(v.text()));
        break;
    case FieldType::Blob:
        ok = v.isBytes() || v.isText();
        break;
    default:
        ok = v.isText() || v.isInteger() || v.isFloat() || v.isCurrency() || v.isBoolean() || v.isDateTime();
        if (ok && col.size > 0 && v.toText().size() > col.size)
            throw Refusal{QStringLiteral("字段内容超过长度限制：") + col.name};
    }
    if (!ok)
        throw Refusal{QStringLiteral("字段内容类型不正确：") + col.name};
    return toSqlValue(v, col.type);
}

struct Plan {
    const TableDef* def = nullptr;
    const UpdateRule* rule = nullptr;
    int keyIndex = -1;
    int companyIndex = -1;                  // -1 when the log does not carry the company column
    QList<std::pair<int, const Column*>> writable; // image column index -> stored column
};

Plan planFor(const UpdateRule& rule, const TableDef& def, const rpc::Table& images)
{
    Plan p;
    p.def = &def;
    p.rule = &rule;
    for (qsizetype i = 0; i < images.fields.size(); ++i) {
        const QString& name = images.fields[i].name;
        auto is = [&](const QString& other) { return name.compare(other, Qt::CaseInsensitive) == 0; };
        if (is(rule.keyField)) {
            p.keyIndex = int(i);
        } else if (is(def.companyColumn)) {
            p.companyIndex = int(i);
        } else if (std::any_of(rule.columns.begin(), rule.columns.end(), is)) {
            p.writable.append({int(i), def.column(name)});
        } else if (!std::any_of(rule.ignoredColumns.begin(), rule.ignoredColumns.end(), is)) {
            throw Refusal{QStringLiteral("不允许修改的字段：") + name};
        }
    }
    if (p.keyIndex < 0)
        throw Refusal{QStringLiteral("修改记录缺少主键字段：") + rule.keyField};
    return p;
}

QString keyOf(const Plan& p, const QList<rpc::Value>& row)
{
    const rpc::Value& k = row[p.keyIndex];
    const QString key = k.toText();
    if (k.isNull() || key.isEmpty())
        throw Refusal{QStringLiteral("主键不能为空：") + p.rule->keyField};
    return key;
}

void checkCompanyCell(const Plan& p, const QList<rpc::Value>& row, const Session& s)
{
    if (p.companyIndex < 0)
        return;
    const rpc::Value& c = row[p.companyIndex];
    if (!c.isNull() && c.toText() != s.corpGuid)
        throw Refusal{QStringLiteral("不能修改其他企业的数据。")};
}

// Whether the row exists and is the caller's; a row of another company counts as not there for the caller. The
// row is locked from here to the end of the call, so what the checks read of it stays as they read it until it
// is written.
enum class Owner { Missing, Mine, Other };
Owner ownerOf(QSqlDatabase db, const Plan& p, const QString& key, const Session& s)
{
    QSqlQuery q = exec(db, u"SELECT " + p.def->companyColumn + u" FROM " + p.def->name + u" WHERE " + p.rule->keyField
                               + u" = ?" + forUpdate(db),
                       {key});
    if (!q.next())
        return Owner::Missing;
    return q.value(0).toString() == s.corpGuid ? Owner::Mine : Owner::Other;
}

// The refusal of a key the caller cannot use: missing, or another company's row.
Refusal unusableKey(const QString& key)
{
    return Refusal{QStringLiteral("记录不存在或不属于当前企业：") + key};
}

// The refusal of an insert under a key that is taken. Only the caller's own row is named as existing: a key of
// another company's row is answered as every key the caller cannot use is, so the answer never tells whether
// another company has a row under it.
Refusal takenKey(Owner owner, const QString& key)
{
    if (owner == Owner::Mine)
        return Refusal{QStringLiteral("记录已存在：") + key};
    return unusableKey(key);
}

// The row as the rule's checks see it: stored column names to the values of one image.
QHash<QString, rpc::Value> rowValues(const Plan& p, const QList<rpc::Value>& row)
{
    QHash<QString, rpc::Value> values;
    values.insert(p.rule->keyField, row[p.keyIndex]);
    if (p.companyIndex >= 0)
        values.insert(p.def->companyColumn, row[p.companyIndex]);
    for (const auto& [i, col] : p.writable)
        values.insert(col->name, row[i]);
    return values;
}

// A child row names a parent of the caller's company: on insert always, on update when the edit changes the
// parent column. A missing or empty parent counts as another company's.
void checkParents(QSqlDatabase db, const Plan& p, int action, const QHash<QString, rpc::Value>& row,
                  const QHash<QString, rpc::Value>* oldRow, const Session& s, const Registry& registry)
{
    for (const ParentLink& link : p.rule->parents) {
        const rpc::Value value = row.value(link.column);
        if (action == rpc::Delta::Update && (!row.contains(link.column) || value == oldRow->value(link.column)))
            continue;
        const QString parentId = value.isNull() ? QString() : value.toText();
        const TableDef* parent = registry.table(link.parentTable);
        bool mine = false;
        if (!parentId.isEmpty()) {
            // Locked, so the parent cannot be taken away or change hands before the child is written.
            QSqlQuery q = exec(db, u"SELECT 1 FROM " + parent->name + u" WHERE " + parent->keyField + u" = ? AND "
                                       + parent->companyColumn + u" = ?" + forUpdate(db),
                               {parentId, s.corpGuid});
            mine = q.next();
        }
        if (parentId.isEmpty())
            throw Refusal{QStringLiteral("缺少上级单据：") + link.column};
        if (!mine)
            throw Refusal{QStringLiteral("上级单据不存在或不属于当前企业：") + parentId};
    }
}

bool isUserColumn(const Plan& p, const Column* col)
{
    return std::any_of(p.rule->userColumns.begin(), p.rule->userColumns.end(),
                       [&](const QString& c) { return c.compare(col->name, Qt::CaseInsensitive) == 0; });
}

void checkRow(QSqlDatabase db, const Plan& p, int action, const QList<rpc::Value>& row,
              const QList<rpc::Value>* oldRow, const Session& s, const Registry& registry, QVariantHash& callState)
{
    if (p.rule->parents.isEmpty() && !p.rule->rowCheck)
        return;
    const QHash<QString, rpc::Value> values = rowValues(p, row);
    const QHash<QString, rpc::Value> oldValues = oldRow ? rowValues(p, *oldRow) : QHash<QString, rpc::Value>();
    checkParents(db, p, action, values, oldRow ? &oldValues : nullptr, s, registry);
    if (p.rule->rowCheck) {
        const QString why =
            p.rule->rowCheck(RowCheckContext{s, db, action, values, oldRow ? &oldValues : nullptr, &callState});
        if (!why.isEmpty())
            throw Refusal{why};
    }
}

void afterWrite(QSqlDatabase db, const Plan& p, int action, const QList<rpc::Value>& row,
                const QList<rpc::Value>* oldRow, const Session& s, QVariantHash& callState)
{
    if (!p.rule->afterWrite)
        return;
    const QHash<QString, rpc::Value> values = rowValues(p, row);
    const QHash<QString, rpc::Value> oldValues = oldRow ? rowValues(p, *oldRow) : QHash<QString, rpc::Value>();
    const QString why =
        p.rule->afterWrite(RowCheckContext{s, db, action, values, oldRow ? &oldValues : nullptr, &callState});
    if (!why.isEmpty())
        throw Refusal{why};
}

void applyLog(QSqlDatabase db, const Plan& p, const rpc::Delta& log, const Session& s, const Registry& registry,
              QVariantHash& callState)
{
    const TableDef& def = *p.def;
    const QString& keyCol = p.rule->keyField;
    qsizetype at = 0;
    for (int action : log.actions) {
        switch (action) {
        case rpc::Delta::Insert: {
            const auto& row = log.images.rows[at++];
            const QString key = keyOf(p, row);
            checkCompanyCell(p, row, s);
            if (const Owner owner = ownerOf(db, p, key, s); owner != Owner::Missing)
                throw takenKey(owner, key);
            checkRow(db, p, action, row, nullptr, s, registry, callState);
            QStringList cols{keyCol, def.companyColumn};
            QVariantList values{bindValue(row[p.keyIndex], *def.column(keyCol)), s.corpGuid};
            for (const auto& [i, col] : p.writable) {
                if (isUserColumn(p, col))
                    continue;
                cols << col->name;
                values << bindValue(row[i], *col);
            }
            for (const QString& name : p.rule->userColumns) {
                cols << def.column(name)->name;
                values << s.userGuid;
            }
            // Another call may have inserted the key since it was found missing (there is no row to lock yet).
            QSqlQuery inserted =
                exec(db, u"INSERT INTO " + def.name + u" (" + cols.join(QStringLiteral(", ")) + u") VALUES ("
                             + QStringList(QList<QString>(cols.size(), QStringLiteral("?"))).join(QStringLiteral(", "))
                             + u") ON CONFLICT DO NOTHING",
                     values);
            if (inserted.numRowsAffected() != 1)
                throw takenKey(ownerOf(db, p, key, s), key);
            inserted.finish();
            afterWrite(db, p, action, row, nullptr, s, callState);
            break;
        }
        case rpc::Delta::Update: {
            const auto& oldRow = log.images.rows[at++];
            const auto& newRow = log.images.rows[at++];
            const QString key = keyOf(p, oldRow);
            if (keyOf(p, newRow) != key)
                throw Refusal{QStringLiteral("不能修改主键：") + keyCol};
            checkCompanyCell(p, newRow, s);
            if (ownerOf(db, p, key, s) != Owner::Mine)
                throw unusableKey(key);
            checkRow(db, p, action, newRow, &oldRow, s, registry, callState);
            // Only the columns this edit changed, so a concurrent edit of other columns is kept.
            QStringList sets;
            QVariantList values;
            for (const auto& [i, col] : p.writable) {
                if (newRow[i] == oldRow[i])
                    continue;
                sets << col->name + QStringLiteral(" = ?");
                values << (isUserColumn(p, col) ? QVariant(s.userGuid) : bindValue(newRow[i], *col));
            }
            if (sets.isEmpty())
                break;
            values << key << s.corpGuid;
            QSqlQuery updated = exec(db, u"UPDATE " + def.name + u" SET " + sets.join(QStringLiteral(", ")) + u" WHERE "
                                             + keyCol + u" = ? AND " + def.companyColumn + u" = ?",
                                     values);
            if (updated.numRowsAffected() != 1)
                throw unusableKey(key);
            updated.finish();
            afterWrite(db, p, action, newRow, &oldRow, s, callState);
            break;
        }
        case rpc::Delta::Delete: {
            const auto& row = log.images.rows[at++];
            const QString key = keyOf(p, row);
            if (ownerOf(db, p, key, s) != Owner::Mine)
                throw unusableKey(key);
            checkRow(db, p, action, row, nullptr, s, registry, callState);
            QSqlQuery deleted = exec(db, u"DELETE FROM " + def.name + u" WHERE " + keyCol + u" = ? AND "
                                             + def.companyColumn + u" = ?",
                                     {key, s.corpGuid});
            if (deleted.numRowsAffected() != 1)
                throw unusableKey(key);
            deleted.finish();
            break;
        }
        default:
            throw Refusal{QStringLiteral("未知的修改类型。")};
        }
    }
}

// Runs `read` for the keys a few hundred at a time, with the text "?, ?, …" of their place in the statement.
template<typename Read>
void inChunks(const QStringList& keys, Read read)
{
    constexpr qsizetype kKeysAStatement = 500;
    for (qsizetype from = 0; from < keys.size(); from += kKeysAStatement) {
        const QStringList some = keys.mid(from, kKeysAStatement);
        read(QStringList(some.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
             QVariantList(some.begin(), some.end()));
    }
}

// How many parent documents stand above a table's rows: 0 for a table without parents.
int depthOf(const Registry& registry, const QString& table, int guard = 0)
{
    const TableDef* def = registry.table(table);
    const UpdateRule* rule = def ? registry.updateRule(def->name, def->keyField) : nullptr;
    int depth = 0;
    if (rule && guard < 8)
        for (const ParentLink& link : rule->parents)
            depth = std::max(depth, 1 + depthOf(registry, link.parentTable, guard + 1));
    return depth;
}

// The stored rows a save names (and the parent documents of its rows), by table: what it locks first.
class SavedRows {
public:
    void add(const TableDef& def, const QString& keyField, const QString& key)
    {
        if (key.isEmpty())
            return;
        Rows& rows = m_tables[def.name];
        rows.def = &def;
        rows.keyField = keyField;
        rows.keys << key;
    }
    // Parent documents first, then tables in the order of their names; rows in the order of their keys.
    void lock(QSqlDatabase db, const Registry& registry)
    {
        std::vector<std::pair<std::pair<int, QString>, Rows*>> order;
        for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
            order.push_back({{depthOf(registry, it.key()), it.key()}, &*it});
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& ranked : order) {
            Rows* rows = ranked.second;
            rows->keys.sort();
            rows->keys.removeDuplicates();
            inChunks(rows->keys, [&](const QString& places, const QVariantList& keys) {
                // Compared as bytes, as they were sorted here, so every save takes them in the same order.
                exec(db, u"SELECT " + rows->keyField + u" FROM " + rows->def->name + u" WHERE " + rows->keyField
                             + u" IN (" + places + u") ORDER BY " + rows->keyField + u" COLLATE \"C\""
                             + forUpdate(db),
                     keys)
                    .finish();
            });
        }
    }

private:
    struct Rows {
        const TableDef* def = nullptr;
        QString keyField;
        QStringList keys;
    };
    QHash<QString, Rows> m_tables;
};

QString keyText(const rpc::Value& v)
{
    return v.isNull() ? QString() : v.toText();
}

// Locks every stored row the save names, and the parent documents of its rows, before any of them is checked or
// written: parents before their children, tables in the order of their names, rows in the order of their keys.
// Saves that name the same rows in other orders, and take further locks in their checks (the names of a company's
// vehicles, an enquiry's header), then wait for each other in that one order instead of each holding a row another
// waits for, however many meet. SQLite: nothing, the write transaction holds the database's write lock already.
void lockInOneOrder(QSqlDatabase db, const std::vector<std::pair<Plan, rpc::Delta>>& logs, const Registry& registry)
{
    if (forUpdate(db).isEmpty())
        return;
    SavedRows saved;
    for (const auto& logged : logs) {
        const Plan& plan = logged.first;
        const rpc::Delta& log = logged.second;
        QStringList stored; // rows that are there before the save: their parents are read from them
        qsizetype at = 0;
        for (int action : log.actions) {
            // An update's row carries its key in the image before the edit, which comes first. A row without a key
            // is refused where it is applied.
            const QString key = keyText(log.images.rows[at][plan.keyIndex]);
            saved.add(*plan.def, plan.rule->keyField, key);
            if (action != rpc::Delta::Insert && !key.isEmpty())
                stored << key;
            at += action == rpc::Delta::Update ? 2 : 1;
            // The parent a row names after the save.
            for (const ParentLink& link : plan.rule->parents)
                for (const auto& [i, col] : plan.writable)
                    if (col->name.compare(link.column, Qt::CaseInsensitive) == 0)
                        if (const TableDef* parent = registry.table(link.parentTable))
                            saved.add(*parent, parent->keyField, keyText(log.images.rows[at - 1][i]));
        }
        for (const ParentLink& link : plan.rule->parents) {
            const TableDef* parent = registry.table(link.parentTable);
            if (!parent || stored.isEmpty())
                continue;
            // Read without a lock: it only says which parent to lock first; the checks read it again locked.
            inChunks(stored, [&](const QString& places, const QVariantList& keys) {
                QSqlQuery q = exec(db, u"SELECT " + link.column + u" FROM " + plan.def->name + u" WHERE "
                                           + plan.rule->keyField + u" IN (" + places + u")",
                                   keys);
                while (q.next())
                    saved.add(*parent, parent->keyField, q.value(0).toString());
            });
        }
    }
    saved.lock(db, registry);
}

} // namespace

rpc::Record applyUpdateData(const rpc::Record& args, const Session& session, QSqlDatabase db, const Registry& registry)
{
    bool ok = false;
    const rpc::Value* countValue = args.find(u"UpdateCount");
    const qint64 count = countValue ? countValue->toInteger(&ok) : 0;
    if (!ok || count < 1 || count > kMaxLogs)
        return failReply(QStringLiteral("提交的修改数量不正确。"));
    try {
        // The replay claim and the write transaction come before the first read: every row the checks decide on is
        // read locked (see ownerOf, checkParents and the areas' row checks).
        WriteTransaction tx(db);
        std::vector<std::pair<Plan, rpc::Delta>> logs;
        logs.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            const QString n = QString::number(i);
            const QString table = args.text(QString(u"TableName" + n));
            const QString keyField = args.text(QString(u"KeyField" + n));
            const UpdateRule* rule = registry.updateRule(table, keyField);
            if (!rule)
                return failReply(QStringLiteral("不允许修改的数据表：") + table);
            // The same right the client checks before it offers the edit, checked again for the generic save.
            if (!rule->requiredRight.isEmpty() && !holdsRightNow(db, session, rule->requiredRight))
                return failReply(domain::refusals::noRight);
            const TableDef* def = registry.table(rule->table);
            QString why;
            const rpc::Value* deltaValue = args.find(QString(u"Delta" + n));
            std::optional<rpc::Delta> log = deltaValue ? rpc::deltaFromValue(*deltaValue, &why) : std::nullopt;
            if (!log)
                return failReply(QStringLiteral("修改记录格式不正确：") + table);
            logs.emplace_back(planFor(*rule, *def, log->images), std::move(*log));
        }
        lockInOneOrder(db, logs, registry);
        QVariantHash callState;
        for (const auto& [plan, log] : logs)
            applyLog(db, plan, log, session, registry, callState);
        tx.commit();
    } catch (const Refusal& r) {
        return failReply(r.message);
    }
    return okReply();
}

} // namespace server
