// The car-model library ("GetCarType" 1, 4, 6, 31 and the library browser's "GetDataForMainUI" 3, 6, 7).
//
// Decisions this area makes:
// - A library model is one sales version: its external model id (LiYangID, what the VIN decoder answers), origin,
//   brand, car type and the fields the dialogs show; its extended parameters live in a table of their own with
//   one column per parameter, and a caption table names them.
// - The model a vehicle shows (DataAction 6) is answered first, then the other models of the external id the VIN
//   history named: a workshop sees every sales version its VIN may stand for.
// - Custom models belong to the company that entered them; creator and company come from the session.
// - The cascade answers distinct values in a stable order, the type-ahead level with an exact match first; the
//   typed text is matched anywhere in the car type, with % and _ matching themselves.
// - Brand and car-type pages number their rows across pages (page p of size n holds p·n+1 … p·n+n).

#include "server/areas/CarModels.h"

#include "platform/core/Guid.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/VehiclesCommon.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::vehicles;
using namespace server::carmodels;

using namespace server::fields;

constexpr int kMaxCodes = 100;
constexpr int kMaxPageSize = 500;
constexpr int kTypeAheadRows = 50;
constexpr int kFieldMax = 50;

const QString kModelColumns =
    u"DocEntry, KQSelNam, Name, CarType, ModlYear, EnginTyp, OutpVolu, GboxTyp, ProdYear, BrandVed, Brand, "
    u"CarColor, Remark"_s;

QString questionMarks(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << u"?"_s;
    return marks.join(u", "_s);
}

QString paramSelect(const QString& alias)
{
    QStringList cols;
    for (const ParamColumn& p : paramColumns())
        cols << alias + u'.' + QString::fromUtf16(p.name);
    return cols.join(u", "_s);
}

rpc::Table captionTable(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT name, cndesc FROM CarParamCaptions ORDER BY SortOrder"_s);
    return tableFromQuery(q, c.registry, kCaptionsTable);
}

std::optional<qint64> nonNegative(CallContext& c, QStringView key, qint64 max)
{
    const std::optional<qint64> v = c.params.integer(key);
    if (!v || *v < 0 || *v > max)
        return std::nullopt;
    return v;
}

// ---- GetCarType ------------------------------------------------------------------------------------------------

// DataAction 1: the models of the decoded external ids.
rpc::Record modelsOfCodes(CallContext& c)
{
    const std::optional<QStringList> codes = modelCodes(c.params.value(u"LiYangID"));
    if (!codes || codes->isEmpty() || codes->size() > kMaxCodes)
        return failReply(kBadInput);
    QVariantList values;
    for (const QString& code : *codes)
        values << code;
    QSqlQuery q = exec(c.db,
                       u"SELECT "_s + kModelColumns + u" FROM CarModels WHERE LiYangID IN ("_s +
                           questionMarks(codes->size()) + u") ORDER BY LiYangID, SortOrder, DocEntry"_s,
                       values);
    return okReply({tableFromQuery(q, c.registry, kLibraryTable)});
}

// DataAction 4: a custom model entered by hand. A retried save of the same id by the same company stores the
// same row again; an id another company uses is refused.
rpc::Record saveCustomModel(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    const QStringList keys{u"CarType"_s, u"ProdYear"_s, u"OutpVolu"_s, u"GboxTyp"_s, u"EnginTyp"_s,
                           u"ModlYear"_s, u"Origin"_s,  u"Brand"_s,    u"VIN"_s};
    QVariantList values;
    for (const QString& k : keys) {
        const QString v = c.params.value(k);
        if (v.size() > kFieldMax)
            return failReply(kBadInput);
        values << bound(v);
    }
    const QString name = c.params.value(u"Name");
    const QStringList required{u"CarType"_s, u"ProdYear"_s, u"OutpVolu"_s, u"GboxTyp"_s, u"Origin"_s, u"Brand"_s};
    bool filled = true;
    for (const QString& k : required)
        filled = filled && !c.params.value(k).trimmed().isEmpty();
    if (!guid::isGuidText(id) || !filled || name.trimmed().isEmpty() || name.size() > 4 * kFieldMax + 10)
        return failReply(kBadInput);

    // Two saves of one new model both find no row to lock: they wait for each other on its id.
    WriteTransaction t(c.db);
    lockName(c.db, u"CarModelCustom/"_s + id);
    QSqlQuery owner = exec(c.db, u"SELECT CorpID FROM CarModelCustom WHERE DocEntry = ?"_s + forUpdate(c.db), {id});
    if (owner.next()) {
        if (owner.value(0).toString() != c.session.corpGuid)
            return failReply(kBadInput);
        owner.finish();
        exec(c.db, u"DELETE FROM CarModelCustom WHERE DocEntry = ? AND CorpID = ?"_s, {id, c.session.corpGuid});
    }
    values.prepend(id);
    values << bound(name) << c.session.corpGuid << c.session.userGuid << nowText();
    exec(c.db,
         u"INSERT INTO CarModelCustom (DocEntry, CarType, ProdYear, OutpVolu, GboxTyp, EnginTyp, ModlYear, Origin, "
         u"Brand, VIN, Name, CorpID, CreMan, CreDate, CarColor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"_s,
         values);
    t.commit();
    return okReply();
}

// DataAction 6: one model as the vehicle-type dialog shows it.
rpc::Record showModel(CallContext& c)
{
    const QString id = c.params.value(u"CarTypeID").trimmed();
    const std::optional<qint64> origin = c.params.integer(u"CarTpOrg");
    if (!origin)
        return failReply(kBadInput);
    if (*origin != kLibraryModel) {
        QSqlQuery q = exec(c.db,
                           u"SELECT DocEntry, CarType, ModlYear, EnginTyp, GboxTyp, Brand, ProdYear, OutpVolu, CarColor, "
                           u"Name FROM CarModelCustom WHERE DocEntry = ? AND CorpID = ?"_s,
                           {bound(id), c.session.corpGuid});
        return okReply({tableFromQuery(q, c.registry, kCustomTable)});
    }
    const std::optional<QStringList> codes = modelCodes(c.params.value(u"LiYangID").trimmed());
    if (!codes || codes->size() > kMaxCodes)
        return failReply(kBadInput);
    QVariantList values{bound(id)};
    QString where = u"m.DocEntry = ?"_s;
    if (!codes->isEmpty()) {
        where += u" OR m.LiYangID IN ("_s + questionMarks(codes->size()) + u')';
        for (const QString& code : *codes)
            values << code;
    }
    const QString order = u" ORDER BY CASE WHEN m.DocEntry = ? THEN 0 ELSE 1 END, m.LiYangID, m.SortOrder, m.DocEntry"_s;
    QVariantList ordered = values;
    ordered << bound(id);
    QString cols = kModelColumns;
    cols.replace(u", "_s, u", m."_s);
    QSqlQuery models = exec(c.db, u"SELECT m."_s + cols + u" FROM CarModels m WHERE "_s + where + order, ordered);
    QSqlQuery params = exec(c.db,
                            u"SELECT p.DocEntry, "_s + paramSelect(u"p"_s) +
                                u", p.CreDate FROM CarModelParams p JOIN CarModels m ON m.DocEntry = p.DocEntry WHERE "_s +
                                where + order,
                            ordered);
    return okReply({tableFromQuery(models, c.registry, kLibraryTable), tableFromQuery(params, c.registry, kParamsTable),
                    captionTable(c)});
}

// DataAction 31: one level of the car-model cascade.
rpc::Record cascade(CallContext& c)
{
    const std::optional<qint64> level = c.params.integer(u"FieldSign");
    if (!level || *level < 1 || *level > 6)
        return failReply(kBadInput);
    const QString gbox = bound(c.params.value(u"GboxTyp"));
    const QString carType = bound(c.params.value(u"CarType"));
    if (*level == 1) {
        QSqlQuery q = exec(c.db,
                           u"SELECT DISTINCT CarType FROM CarModels WHERE GboxTyp = ? AND "_s
                               + likeMatch(c.db, u"CarType"_s) + u" ORDER BY CarType"_s,
                           {gbox, likeContains(carType)});
        rpc::Table t = tableFromQuery(q, c.registry, kLibraryTable);
        // The exact match first, so that a fully typed car type is taken as it stands.
        std::stable_partition(t.rows.begin(), t.rows.end(),
                              [&](const QList<rpc::Value>& row) { return row[0].text() == carType; });
        if (t.rows.size() > kTypeAheadRows)
            t.rows.resize(kTypeAheadRows);
        return okReply({t});
    }
    QString where = u"GboxTyp = ? AND CarType = ?"_s;
    QVariantList values{gbox, carType};
    const QStringList chain{u"ProdYear"_s, u"OutpVolu"_s, u"EnginTyp"_s, u"ModlYear"_s};
    for (int k = 0; k + 3 <= *level && k < chain.size(); ++k) {
        where += u" AND "_s + chain[k] + u" = ?"_s;
        values << bound(c.params.value(chain[k]));
    }
    QString sql;
    if (*level == 6)
        sql = u"SELECT BrandVed, DocEntry, Name FROM CarModels WHERE "_s + where + u" ORDER BY SortOrder, DocEntry"_s;
    else
        sql = u"SELECT DISTINCT "_s + chain[*level - 2] + u" FROM CarModels WHERE "_s + where + u" ORDER BY "_s +
              chain[*level - 2];
    QSqlQuery q = exec(c.db, sql, values);
    return okReply({tableFromQuery(q, c.registry, kLibraryTable)});
}

// ---- the library browser ("GetDataForMainUI") ------------------------------------------------------------------

rpc::Table brandTableShape()
{
    rpc::Table t;
    t.fields = {{u"Brand"_s, S, 50}, {u"rowid"_s, I, 0}};
    return t;
}

rpc::Table cutTable(qint64 n)
{
    rpc::Table t;
    t.fields = {{u"cut"_s, I, 0}};
    t.rows = {{rpc::Value(n)}};
    return t;
}

// DataAction 3: the origins with their numbers of brands (every origin of the browser, 0 where none).
rpc::Record originsOverview(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT Origin, COUNT(DISTINCT Brand) FROM CarModels GROUP BY Origin"_s);
    QHash<QString, qint64> counts;
    while (q.next())
        counts.insert(q.value(0).toString(), q.value(1).toLongLong());
    rpc::Table t;
    t.fields = {{u"Origin"_s, S, 20}, {u"Brand"_s, I, 0}};
    for (const QString& origin : origins())
        t.rows.append({rpc::Value(origin), rpc::Value(counts.value(origin))});
    return okReply({t, brandTableShape(), captionTable(c)});
}

struct Page {
    qint64 size = 0, number = 0;
};
std::optional<Page> pageOf(CallContext& c)
{
    const auto size = nonNegative(c, u"PageNum", kMaxPageSize);
    const auto number = nonNegative(c, u"PageNo", 1000000);
    if (!size || *size == 0 || !number)
        return std::nullopt;
    return Page{*size, *number};
}

// DataAction 6: one page of an origin's brands.
rpc::Record brandPage(CallContext& c)
{
    const std::optional<Page> page = pageOf(c);
    if (!page)
        return failReply(kBadInput);
    const QString origin = bound(c.params.value(u"Origin"));
    QSqlQuery q = exec(c.db,
                       u"SELECT DISTINCT Brand FROM CarModels WHERE Origin = ? ORDER BY Brand LIMIT ? OFFSET ?"_s,
                       {origin, page->size, page->size * page->number});
    rpc::Table brands = tableFromQuery(q, c.registry, kLibraryTable);
    numberRows(brands, page->size * page->number + 1);
    QSqlQuery n = exec(c.db, u"SELECT COUNT(DISTINCT Brand) FROM CarModels WHERE Origin = ?"_s, {origin});
    return okReply({brands, cutTable(n.next() ? n.value(0).toLongLong() : 0)});
}

// DataAction 7: one page of a brand's car types with the sales versions of that page's car types.
rpc::Record carTypePage(CallContext& c)
{
    const std::optional<Page> page = pageOf(c);
    if (!page)
        return failReply(kBadInput);
    const QString origin = bound(c.params.value(u"Origin"));
    const QString brand = bound(c.params.value(u"Brand"));
    QSqlQuery q = exec(c.db,
                       u"SELECT DISTINCT CarType FROM CarModels WHERE Origin = ? AND Brand = ? ORDER BY CarType "
                       u"LIMIT ? OFFSET ?"_s,
                       {origin, brand, page->size, page->size * page->number});
    rpc::Table types = tableFromQuery(q, c.registry, kLibraryTable);
    numberRows(types, page->size * page->number + 1);

    QVariantList values{origin, brand};
    for (const auto& row : types.rows)
        values << row[0].text();
    QString inList = types.rows.isEmpty() ? u"NULL"_s : questionMarks(types.rows.size());
    QSqlQuery v = exec(c.db,
                       u"SELECT m.CarType AS CarTypeName, m.SaleName, m.DocEntry, m.CarType, m.ModlYear, m.ProdYear, "
                       u"m.OutpVolu, m.GboxTyp, m.EnginTyp, m.BrandVed, "_s +
                           paramSelect(u"p"_s) +
                           u" FROM CarModels m LEFT JOIN CarModelParams p ON p.DocEntry = m.DocEntry "
                           u"WHERE m.Origin = ? AND m.Brand = ? AND m.CarType IN ("_s +
                           inList + u") ORDER BY m.CarType, m.SortOrder, m.DocEntry"_s,
                       values);
    rpc::Table versions = tableFromQuery(v, c.registry, kLibraryTable, {{u"CarTypeName"_s, S, 50}});
    QSqlQuery n = exec(c.db, u"SELECT COUNT(DISTINCT CarType) FROM CarModels WHERE Origin = ? AND Brand = ?"_s,
                       {origin, brand});
    return okReply({types, versions, cutTable(n.next() ? n.value(0).toLongLong() : 0)});
}

void seedCaptions(QSqlDatabase& db)
{
    int order = 0;
    for (const ParamColumn& p : paramColumns())
        exec(db, u"INSERT INTO CarParamCaptions (name, cndesc, SortOrder) VALUES (?, ?, ?)"_s,
             {QString::fromUtf16(p.name), QString::fromUtf16(p.caption), ++order});
}

}  // namespace

void registerCarModelsArea(Registry& r)
{
    r.addTable({kLibraryTable,
                {{u"DocEntry"_s, G, 36},  {u"LiYangID"_s, S, 50}, {u"Origin"_s, S, 20},   {u"Brand"_s, S, 50},
                 {u"BrandVed"_s, S, 100}, {u"CarType"_s, S, 50},  {u"SaleName"_s, S, 100}, {u"KQSelNam"_s, S, 100},
                 {u"Name"_s, S, 100},     {u"ModlYear"_s, S, 10}, {u"ProdYear"_s, S, 10}, {u"EnginTyp"_s, S, 30},
                 {u"OutpVolu"_s, S, 10},  {u"GboxTyp"_s, S, 10},  {u"CarColor"_s, S, 50}, {u"Remark"_s, FieldType::Memo, 0},
                 {u"SortOrder"_s, I, 0}},
                u"DocEntry"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_CarModels_Code ON CarModels (LiYangID)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_CarModels_Browse ON CarModels (Origin, Brand, CarType)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_CarModels_Cascade ON CarModels (GboxTyp, CarType)"_s}});
    QList<Column> params{{u"DocEntry"_s, G, 36}};
    for (const ParamColumn& p : paramColumns())
        params.append({QString::fromUtf16(p.name), S, 50});
    params.append({u"CreDate"_s, FieldType::DateTime, 0});
    r.addTable({kParamsTable, params, u"DocEntry"_s, {}, {}});
    r.addTable({kCaptionsTable, {{u"name"_s, S, 50}, {u"cndesc"_s, S, 50}, {u"SortOrder"_s, I, 0}}, u"name"_s, {}, {}});
    r.addTable({kCustomTable,
                {{u"DocEntry"_s, G, 36},
                 {u"CorpID"_s, G, 36},
                 {u"CarType"_s, S, 50},
                 {u"ProdYear"_s, S, 50},
                 {u"OutpVolu"_s, S, 50},
                 {u"GboxTyp"_s, S, 50},
                 {u"EnginTyp"_s, S, 50},
                 {u"ModlYear"_s, S, 50},
                 {u"Origin"_s, S, 50},
                 {u"Brand"_s, S, 50},
                 {u"VIN"_s, S, 50},
                 {u"CarColor"_s, S, 50},
                 {u"Name"_s, S, 210},
                 {u"CreMan"_s, G, 36},
                 {u"CreDate"_s, FieldType::DateTime, 0}},
                u"DocEntry"_s,
                u"CorpID"_s,
                {}});
    r.addMigration({u"carmodels"_s, 1, {}, &seedCaptions});

    const QString business = u"GetCarType"_s;
    r.addBusiness(business, 1, &modelsOfCodes);
    r.addBusiness(business, 4, &saveCustomModel);
    r.addBusiness(business, 6, &showModel);
    r.addBusiness(business, 31, &cascade);
    r.addBusiness(u"GetDataForMainUI"_s, 3, &originsOverview);
    r.addBusiness(u"GetDataForMainUI"_s, 6, &brandPage);
    r.addBusiness(u"GetDataForMainUI"_s, 7, &carTypePage);
    r.addDemoSeed([](QSqlDatabase& db, const ServerOptions&) { seedLibrary(db); });
}

}  // namespace server
