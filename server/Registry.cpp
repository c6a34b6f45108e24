/*
 * Validates and stores what the business areas register, and answers the server's lookups. Each
 * add method checks its input against what is already registered and throws std::logic_error
 * through refuse on a bad identifier, a duplicate or a reference to an unknown table or column, so
 * a faulty registration fails at setup. Table and column names compare ignoring letter case, and
 * allowUpdate rewrites a rule's names to the table definition's spelling, so its table and parent
 * tables must be added first. Business, function and file link kind lookups match exact case.
 */
#include "server/Registry.h"

#include <atomic>
#include <stdexcept>

namespace server {

// Accepts 1 to 64 ASCII letters, digits and underscores with no leading digit: "DocEntry" and
// "_x1" pass, while "1st", "Doc-Entry" and an empty name fail.
bool isSqlIdentifier(QStringView name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

namespace {
// Throws rather than returning a flag, so a caller cannot carry on after a refused registration.
[[noreturn]] void refuse(const QString& what)
{
    throw std::logic_error(what.toStdString());
}
} // namespace

// Returns the first case-insensitive match; the pointer stays valid only while columns is not
// changed.
const Column* TableDef::column(QStringView n) const
{
    for (const Column& c : columns)
        if (QStringView(c.name).compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void Registry::addTable(TableDef def)
{
    // "opor" counts as a duplicate of an existing "OPOR", because table() ignores case.
    if (!isSqlIdentifier(def.name) || table(def.name))
        refuse(u"bad or duplicate table " + def.name);
    for (const Column& c : def.columns)
        if (!isSqlIdentifier(c.name))
            refuse(u"bad column " + c.name);
    if (!def.keyField.isEmpty() && !def.column(def.keyField))
        refuse(u"key field not among the columns of " + def.name);
    if (!def.companyColumn.isEmpty() && !def.column(def.companyColumn))
        refuse(u"company column not among the columns of " + def.name);
    m_tables.append(std::move(def));
    // One counter for every registry in the process, so no two registries share a serial and each
    // added table yields a new one; being atomic, registries filled on different threads still get
    // distinct values.
    static std::atomic<quint64> serials{0};
    m_schemaSerial = ++serials;
}

void Registry::addMigration(Migration m)
{
    m_migrations.append(std::move(m));
}

void Registry::addStartRepair(const QStringList& tables, std::function<void(QSqlDatabase& db)> repair)
{
    m_repairs.append({tables, std::move(repair)});
}

void Registry::addDemoSeed(SeedFunction seed)
{
    m_seeds.append(std::move(seed));
}

void Registry::addBusiness(const QString& businessName, int dataAction, BusinessHandler handler,
                           RightNeed needs)
{
    // Creates the business's action map on first use; a business may hold several DataActions, and
    // AnyAction (-1) is just another key in it.
    auto& actions = m_businesses[businessName];
    if (actions.contains(dataAction))
        refuse(u"business registered twice: " + businessName + u' ' + QString::number(dataAction));
    actions.insert(dataAction, BusinessEntry{std::move(handler), std::move(needs.anyOf)});
}

void Registry::allowUpdate(UpdateRule rule)
{
    const TableDef* def = table(rule.table);
    // Checked first, because every later step resolves names against this definition.
    if (!def || def->companyColumn.isEmpty())
        refuse(u"UpdateData needs a table with a company column: " + rule.table);
    const Column* key = def->column(rule.keyField);
    if (!key)
        refuse(u"unknown key field " + rule.keyField);
    rule.table = def->name;
    rule.keyField = key->name;
    QStringList columns;
    for (const QString& c : std::as_const(rule.columns)) {
        const Column* col = def->column(c);
        // The company column is never writable, so a change log cannot move a row to another
        // company.
        if (!col || col->name.compare(def->companyColumn, Qt::CaseInsensitive) == 0)
            refuse(u"column not updatable: " + c);
        columns << col->name;
    }
    rule.columns = columns;
    QStringList userColumns;
    for (const QString& c : std::as_const(rule.userColumns)) {
        const Column* col = def->column(c);
        // A user column must also be writable: the result is a subset of columns, in definition
        // spelling.
        if (!col || !columns.contains(col->name))
            refuse(u"user column not updatable: " + c);
        userColumns << col->name;
    }
    rule.userColumns = userColumns;
    // Ignored columns are never stored, so they are checked only as identifiers, not against the
    // table.
    for (const QString& c : std::as_const(rule.ignoredColumns))
        if (!isSqlIdentifier(c))
            refuse(u"bad column " + c);
    for (ParentLink& link : rule.parents) {
        const Column* col = def->column(link.column);
        const TableDef* parent = table(link.parentTable);
        // The column must be writable: an insert has to name its parent.
        if (!col || !columns.contains(col->name) || !parent || parent->keyField.isEmpty()
            || parent->companyColumn.isEmpty())
            refuse(u"bad parent link of " + rule.table + u": " + link.column + u" -> " + link.parentTable);
        link.column = col->name;
        link.parentTable = parent->name;
    }
    // The duplicate test runs after the names are canonicalised, so "opor"/"docentry" collides
    // with "OPOR"/"DocEntry".
    if (updateRule(rule.table, rule.keyField))
        refuse(u"UpdateData rule registered twice: " + rule.table);
    m_updateRules.append(std::move(rule));
}

void Registry::allowUpdate(const QString& tableName, const QString& keyField, const QStringList& columns,
                           const QStringList& ignoredColumns)
{
    // Every other UpdateRule field keeps its default: no required right, parents, row checks or
    // user columns.
    allowUpdate(UpdateRule{tableName, keyField, columns, ignoredColumns});
}

void Registry::addFileLinkKind(const QString& kind, FileShareCheck mayView)
{
    if (kind.isEmpty() || !mayView || m_fileLinkKinds.contains(kind))
        refuse(u"bad or duplicate file link kind " + kind);
    m_fileLinkKinds.insert(kind, std::move(mayView));
}

void Registry::addFunction(const QString& module, const QString& method, FunctionHandler handler, Access access,
                           Effect effect, CallPreviewer preview)
{
    // The same "module/method" key is built again by function() for lookup.
    const QString key = module + u'/' + method;
    if (m_functions.contains(key))
        refuse(u"function registered twice: " + key);
    m_functions.insert(key, FunctionEntry{std::move(handler), access, effect, std::move(preview)});
}

const TableDef* Registry::table(QStringView name) const
{
    for (const TableDef& t : m_tables)
        if (QStringView(t.name).compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const BusinessEntry* Registry::business(const QString& name, int dataAction) const
{
    auto it = m_businesses.constFind(name);
    if (it == m_businesses.cend())
        return nullptr;
    auto a = it->constFind(dataAction);
    // Points into the hash, so it stays valid only until the registry is changed.
    return a == it->cend() ? nullptr : &*a;
}

bool Registry::hasBusiness(const QString& name) const
{
    return m_businesses.contains(name);
}

const UpdateRule* Registry::updateRule(QStringView tableName, QStringView keyField) const
{
    for (const UpdateRule& r : m_updateRules)
        if (QStringView(r.table).compare(tableName, Qt::CaseInsensitive) == 0
            && QStringView(r.keyField).compare(keyField, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

const FunctionEntry* Registry::function(const QString& module, const QString& method) const
{
    auto it = m_functions.constFind(module + u'/' + method);
    return it == m_functions.cend() ? nullptr : &*it;
}

const FileShareCheck* Registry::fileLinkKind(const QString& kind) const
{
    auto it = m_fileLinkKinds.constFind(kind);
    return it == m_fileLinkKinds.cend() ? nullptr : &*it;
}

// For name "DocNum" with preferredTable "OPOR", OPOR's column wins; without one, or if OPOR lacks
// it, the first table in registration order holding the name answers.
std::optional<Column> Registry::columnType(QStringView name, QStringView preferredTable) const
{
    if (!preferredTable.isEmpty())
        if (const TableDef* t = table(preferredTable))
            if (const Column* c = t->column(name))
                return *c;
    for (const TableDef& t : m_tables)
        if (const Column* c = t.column(name))
            return *c;
    return std::nullopt;
}

} // namespace server
