#pragma once
// What the business areas of the server register: their tables (created and extended at start), migration steps,
// demo seed rows, GetData businesses (by BusinessName and DataAction), the tables UpdateData may change, and
// remote functions. Each area has one file under server/areas/ with a register function listed in Areas.cpp.
//
//     void registerPurchasingArea(server::Registry& r)
//     {
//         r.addTable({u"OPOR"_s, {{u"DocEntry"_s, FieldType::Guid, 36}, {u"CorpGUID"_s, FieldType::Guid, 36}, …},
//                     u"DocEntry"_s, u"CorpGUID"_s});
//         r.allowUpdate(u"OPOR"_s, u"DocEntry"_s, {u"DocNum"_s, u"Remark"_s});
//         r.addBusiness(u"GetPurchaseDocumentsNew"_s, 3, &listDocuments, rights::purchase);
//         r.addDemoSeed(&seedPurchaseOrders);
//     }

#include "platform/core/RpcValue.h"
#include "server/ParamText.h"
#include "server/ServerOptions.h"
#include "server/Session.h"

#include <QHash>
#include <QVariantHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace server {

class Registry;
class PlatformServer;

struct Column {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters of a string column (wire size); 36 for a guid
};

struct TableDef {
    QString name;
    QList<Column> columns;
    QString keyField;       // primary key
    QString companyColumn;  // the owning company's CorpGUID; empty for tables no company owns
    QStringList extraSql;   // indexes and the like, run after the table is created (IF NOT EXISTS forms)

    const Column* column(QStringView name) const; // ignores letter case
};

// A column of a child table that names its parent document: a row of `parentTable`, which was added with a key
// field and a company column. A child row may only be written under a parent of the caller's company, so a line
// can neither be hung under another company's document nor moved there by changing this column.
struct ParentLink {
    QString column;
    QString parentTable;
};

// One row a change log writes, as an area's own row check sees it. Values by stored column name (the key, the
// company column when the log carries it, the writable columns); a column the log does not carry is absent.
struct RowCheckContext {
    const Session& session;
    QSqlDatabase db;
    int action = 0;                                // rpc::Delta::Insert, Update or Delete
    const QHash<QString, rpc::Value>& row;         // insert and update: the new values; delete: the deleted row
    const QHash<QString, rpc::Value>* oldRow;      // update: the values before the edit; otherwise null
    QVariantHash* callState = nullptr;             // shared by the checks of one call's rows, empty at its start
};
// Empty when the row may be written; otherwise the refusal the caller is shown (nothing of the call is applied).
using RowCheck = std::function<QString(const RowCheckContext&)>;

// A table UpdateData may change: the key field, the columns a change log may write, and columns a change log may
// carry but that are not stored (display columns of the client's table; their values are dropped). A generic save
// is checked as a business call is: the right a write needs (read from the database at each call, as for GetData),
// the company of every row, the parent documents, then the area's own check of each row.
struct UpdateRule {
    QString table;
    QString keyField;
    QStringList columns;
    QStringList ignoredColumns = {};
    QString requiredRight = {};       // empty: any logged-in user of the company
    QList<ParentLink> parents = {};
    RowCheck rowCheck = {};
    // Columns that always hold the caller's user id (the creator, the salesman): written from the session on
    // insert, and on update when the change log changes them, whatever the log says.
    QStringList userColumns = {};
    // Runs after each row was written (e.g. to keep derived columns), in the call's transaction; a non-empty
    // answer refuses the whole call.
    RowCheck afterWrite = {};
};

// Whether a company may see a document or conversation of a file link kind (see Registry::addFileLinkKind).
using FileShareCheck = std::function<bool(QSqlDatabase& db, const QString& linkId, const QString& corpGuid)>;

// The caller's rights as the gate read them at the start of a GetData call: the rights the business declares
// (`asked`) and which of them the caller held then (`held`). A handler that asks about one of them again within the
// call is answered from here instead of by a second read; it lives only as long as the call.
struct RightsRead {
    QStringList asked;
    QSet<QString> held;
};

// Everything a GetData business handler is given.
struct CallContext {
    const Session& session;       // the caller: user, company, rights
    QSqlDatabase db;              // this thread's connection
    const ParamText& params;      // the parsed "Params" text
    const rpc::Record& args;      // the call's own parameters
    const Registry& registry;
    const ServerOptions& options;
    LoginThrottle* throttle = nullptr; // password checks other than the login's count against it too
    const RightsRead* gateRights = nullptr; // what the gate read of the business's rights in this call
};

// What a function finds in its call before the session is checked: the rights the call is going to check, read
// with the session in one statement (every call begins with both), and what it parsed to know them, for its
// handler.
struct CallPreview {
    QStringList rights;
    std::optional<ParamText> params; // GetData: the parsed "Params"
};

// Everything a remote function handler is given; session is empty for calls made before login. The caller's
// network address is what the connection came from (no forwarding header is trusted), so that writes made before
// login can be limited per address.
struct FunctionContext {
    const std::optional<Session>& session;
    QSqlDatabase db;
    const rpc::Record& args;
    PlatformServer& server;
    const QString& clientAddress;
    const CallPreview* preview = nullptr; // when the function previews its calls
    const RightsRead* rights = nullptr;   // the preview's rights as they were read with the session
};

// A handler answers a record (Result and its fields); it throws DbError (or any std::exception) on a failure
// it does not handle itself, which the server answers with Result False and logs.
using BusinessHandler = std::function<rpc::Record(CallContext&)>;
// A remote function answers a record, or an rpc::ErrorText for an error answer.
using FunctionHandler = std::function<rpc::Value(FunctionContext&)>;
// Looks at a call's parameters before its session is checked (see CallPreview).
using CallPreviewer = std::function<CallPreview(const rpc::Record& args)>;
using SeedFunction = std::function<void(QSqlDatabase& db, const ServerOptions& options)>;

enum class Access {
    PreLogin,   // no session key wanted ("Login", "CheckUpdate", "SubmitText")
    Session,    // a valid "SessionKey" is required
    Optional,   // checked when "SessionKey" is given, anonymous otherwise ("Upload")
};

// One step of an area's schema or reference data, run once (the database remembers each area's last version).
// Reference data every server needs (catalogues, right definitions) belongs here, written with bound values in
// `apply`; demo rows go to addDemoSeed.
struct Migration {
    QString area;
    int version = 0;
    QStringList sql;                               // statements of the program's own text only
    std::function<void(QSqlDatabase& db)> apply;   // runs after sql, in the same transaction
};

// What a start makes again when it is missing (see Registry::addStartRepair): the tables it makes, and how.
struct StartRepair {
    QStringList tables;
    std::function<void(QSqlDatabase& db)> run;
};

// The rights a business needs, declared where it is registered: the caller must hold at least one of them, read
// from the database at each call. Empty: any logged-in user of the company.
struct RightNeed {
    QStringList anyOf;

    RightNeed() = default;
    RightNeed(const QString& right)
    {
        if (!right.isEmpty())
            anyOf = {right};
    }
    RightNeed(std::initializer_list<QString> rights)
        : anyOf(rights)
    {
    }
    RightNeed(QStringList rights)
        : anyOf(std::move(rights))
    {
    }
};

struct BusinessEntry {
    BusinessHandler handler;
    QStringList requiredRights; // any one of them; empty: any logged-in user
};

// What a function may do to the database. A function that only reads is run without a request-id record to look
// up or claim (as a call without an id: a write of it fails), so a resend of it just runs again.
enum class Effect { MayWrite, ReadsOnly };

struct FunctionEntry {
    FunctionHandler handler;
    Access access = Access::Session;
    Effect effect = Effect::MayWrite;
    CallPreviewer preview = {};
};

class Registry {
public:
    // ---- schema -------------------------------------------------------------------------------------------------
    // Created at start when missing; columns added to the definition later are added to an existing database.
    void addTable(TableDef def);
    // Steps run once each, in version order per area, after the tables exist (data fixes, renames).
    void addMigration(Migration m);
    // Runs at every start, after the migrations and in their transaction: makes again what is derived from the
    // documents and may have been taken away since (by an operator's SQL, a restore), such as totals and their
    // triggers. Runs as well when a call fails because one of `tables` is gone (dropped while the server runs),
    // and the call then runs again.
    void addStartRepair(const QStringList& tables, std::function<void(QSqlDatabase& db)> repair);
    // Rows seeded by --demo (and by tests that ask for the demo data).
    void addDemoSeed(SeedFunction seed);

    // ---- GetData ------------------------------------------------------------------------------------------------
    // A handler registered for AnyAction answers the calls of that business without a DataAction, or with one
    // that has no handler of its own (it reads ctx.params.dataAction() itself).
    static constexpr int AnyAction = -1;
    // A caller without the needed right is refused (domain::refusals::noRight) before the handler runs; a handler
    // checks only what depends on the call's data (whose document, which kind of change).
    void addBusiness(const QString& businessName, int dataAction, BusinessHandler handler, RightNeed needs = {});

    // ---- UpdateData ---------------------------------------------------------------------------------------------
    // The table must have been added with a company column: every row a change log touches must be the caller's.
    // A parent link's table must have been added before, with a key field and a company column.
    void allowUpdate(UpdateRule rule);
    void allowUpdate(const QString& table, const QString& keyField, const QStringList& columns,
                     const QStringList& ignoredColumns = {});

    // ---- files ----------------------------------------------------------------------------------------------------
    // A kind of document or conversation a file can belong to (an enquiry line's pictures, a chat topic's files),
    // with the check that tells whether a company shares such a document. An area registers the kinds it owns and
    // links a file to one of its documents with server::linkFile when it stores the picture or attachment; a file
    // is then served to its uploading company and to every company that shares a document it is linked to.
    void addFileLinkKind(const QString& kind, FileShareCheck mayView);

    // ---- remote functions ---------------------------------------------------------------------------------------
    void addFunction(const QString& module, const QString& method, FunctionHandler handler, Access access,
                     Effect effect = Effect::MayWrite, CallPreviewer preview = {});

    // ---- lookups ------------------------------------------------------------------------------------------------
    const QList<TableDef>& tables() const { return m_tables; }
    const TableDef* table(QStringView name) const;
    const QList<Migration>& migrations() const { return m_migrations; }
    const QList<StartRepair>& startRepairs() const { return m_repairs; }
    const QList<SeedFunction>& demoSeeds() const { return m_seeds; }
    const BusinessEntry* business(const QString& name, int dataAction) const;
    bool hasBusiness(const QString& name) const;
    const UpdateRule* updateRule(QStringView table, QStringView keyField) const;
    const FunctionEntry* function(const QString& module, const QString& method) const;
    const FileShareCheck* fileLinkKind(const QString& kind) const;
    // The wire type of a column name, looked up in the given table first, then in every table; nullopt if unknown.
    std::optional<Column> columnType(QStringView name, QStringView preferredTable = {}) const;
    // Differs between registries, and changes whenever a table is added: what was looked up under one value of it
    // holds as long as it stays.
    quint64 schemaSerial() const { return m_schemaSerial; }

private:
    quint64 m_schemaSerial = 0;
    QList<TableDef> m_tables;
    QList<Migration> m_migrations;
    QList<StartRepair> m_repairs;
    QList<SeedFunction> m_seeds;
    QHash<QString, QHash<int, BusinessEntry>> m_businesses;
    QList<UpdateRule> m_updateRules;
    QHash<QString, FunctionEntry> m_functions; // "module/method"
    QHash<QString, FileShareCheck> m_fileLinkKinds;
};

// Names that come from code only; registration refuses anything else, so no identifier in SQL is ever outside text.
bool isSqlIdentifier(QStringView name);

} // namespace server
