// Custom-information forms ("GetDesginInfo"): the platform's templates per catalogue part, the layout kept for
// each enquiry line, and the line's value row (info1 … info30).
//
// Decisions this area makes:
// - A line keeps its own copy of its part's template, taken when its value row is first linked to the part
//   (DataAction 16, sent when an enquiry is saved). From then on the line's values are read with the layout they
//   were entered in, even after the platform redesigns the part's template (info3 keeps meaning what it meant).
//   A part without a template gives no copy; the client then falls back to the part's template.
// - Values are stored whole (TEXT). The client stops typing at 50 characters in its edit boxes, combos and memos,
//   which is what its value tables hold; a label's caption or a list item longer than that is still kept exactly,
//   so nothing is ever cut off silently here.
// - Every enquiry line named by a call must belong to the caller's company. The lines are those of the enquiry
//   line table "OIPD" (key and company column as its area registered them); a server without that table knows no
//   lines, so it answers reads with no rows and refuses writes.
// - Templates are the platform's: any logged-in user may read them, only the platform's own accounts may delete
//   a template control (DataAction 5).
// - The value batches are parsed completely and checked before anything is written, and applied in one
//   transaction; an insert of a row that exists already updates it, so a retried batch stores the same rows.

#include "server/areas/DesignArea.h"

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/DesignParams.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using design::isId;

const QString kDesignBusiness = u"GetDesginInfo"_s;
const QString& kPlatformCorp = domain::codes::corpPlatform;
const QString kLineTable = u"OIPD"_s;

const QString& kDesignNoRight = domain::refusals::noRight;
const QString kForeignLine = u"该询价配件不属于您的企业。"_s;
const QString kDesignUnknownLine = u"询价配件不存在，请先保存询价单。"_s;

QString designBadParam(const QString& key)
{
    return u"参数格式错误："_s + key;
}

const QString kTemplateColumns = u"GUID, PartGUID, l, t, w, h, c_type, c_caption, c_values, c_sValue, info"_s;

QString valueColumns()
{
    QStringList cols;
    for (int n = 1; n <= design::kValueFields; ++n)
        cols << design::valueColumn(n);
    return cols.join(u", "_s);
}

// ---- enquiry lines ---------------------------------------------------------------------------------------------

enum class LineOwner { Own, Foreign, Unknown };

struct LineInfo {
    LineOwner owner = LineOwner::Unknown;
    QString partId;  // the line's catalogue part, when the line table keeps it
};

// `lock`: the line's row stays locked for the rest of the write, so that writes of one line's values take turns.
LineInfo lookupLine(const CallContext& ctx, const QString& lineId, bool lock = false)
{
    const TableDef* t = ctx.registry.table(kLineTable);
    if (!t || t->companyColumn.isEmpty() || t->keyField.isEmpty())
        return {};
    const bool hasPart = t->column(u"KQPartID") != nullptr;
    QSqlQuery q = exec(ctx.db,
                       u"SELECT "_s + t->companyColumn + (hasPart ? u", KQPartID"_s : QString()) + u" FROM "_s + t->name
                           + u" WHERE "_s + t->keyField + u" = ?"_s + (lock ? forUpdate(ctx.db) : QString()),
                       {lineId});
    if (!q.next())
        return {};
    LineInfo info;
    info.owner = q.value(0).toString() == ctx.session.corpGuid ? LineOwner::Own : LineOwner::Foreign;
    if (hasPart)
        info.partId = q.value(1).toString();
    return info;
}

// The lines a write names must all be the caller's; the refusal text, or empty when they are. Called in the
// write's transaction: the lines are locked until it ends, so what the write then reads of their values stays as
// it read it. They are locked in one order: two batches naming the same lines take turns instead of each holding a
// line the other waits for.
QString refuseLines(const CallContext& ctx, const QStringList& lineIds, QHash<QString, LineInfo>* infos = nullptr)
{
    QStringList ordered = lineIds;
    ordered.sort();
    ordered.removeDuplicates();
    QHash<QString, LineInfo> found;
    for (const QString& id : std::as_const(ordered))
        found.insert(id, lookupLine(ctx, id, true));
    for (const QString& id : lineIds) {
        const LineInfo info = found.value(id);
        if (info.owner == LineOwner::Foreign)
            return kForeignLine;
        if (info.owner == LineOwner::Unknown)
            return kDesignUnknownLine;
        if (infos)
            infos->insert(id, info);
    }
    return {};
}

// ---- value rows ------------------------------------------------------------------------------------------------

bool valueRowExists(const CallContext& ctx, const QString& recordId)
{
    QSqlQuery q = exec(ctx.db, u"SELECT 1 FROM DesignValues WHERE RecordGUID = ? AND CorpGUID = ?"_s,
                       {recordId, ctx.session.corpGuid});
    return q.next();
}

// Writes the given values (and the part, when given) of a record's row, inserting the row when it is new.
void upsertValues(const CallContext& ctx, const QString& recordId, const QMap<int, QString>& values,
                  const std::optional<QString>& partId)
{
    QStringList sets;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << design::valueColumn(it.key()) + u" = ?"_s;
        binds << it.value();
    }
    if (partId) {
        sets << u"PartGuid = ?"_s;
        binds << *partId;
    }
    if (valueRowExists(ctx, recordId)) {
        if (sets.isEmpty())
            return;
        binds << recordId << ctx.session.corpGuid;
        exec(ctx.db, u"UPDATE DesignValues SET "_s + sets.join(u", "_s) + u" WHERE RecordGUID = ? AND CorpGUID = ?"_s,
             binds);
        return;
    }
    QStringList cols{u"RecordGUID"_s, u"CorpGUID"_s, u"PartGuid"_s};
    QVariantList row{recordId, ctx.session.corpGuid, partId.value_or(QString())};
    for (int n = 1; n <= design::kValueFields; ++n) {
        cols << design::valueColumn(n);
        row << values.value(n, QString());
    }
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << u"?"_s;
    exec(ctx.db, u"INSERT INTO DesignValues ("_s + cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
         row);
}

// The line's own copy of its part's template, unless it has one already.
void snapshotTemplate(const CallContext& ctx, const QString& lineId, const QString& partId)
{
    QSqlQuery has = exec(ctx.db, u"SELECT 1 FROM DesignLineTemplates WHERE LineGUID = ? AND CorpGUID = ?"_s,
                         {lineId, ctx.session.corpGuid});
    if (has.next())
        return;
    QSqlQuery rows = exec(ctx.db,
                          u"SELECT "_s + kTemplateColumns
                              + u", SortNo FROM DesignTemplates WHERE PartGUID = ? ORDER BY SortNo, GUID"_s,
                          {partId});
    while (rows.next()) {
        QVariantList values{newGuid(), lineId, ctx.session.corpGuid};
        for (int c = 0; c < 12; ++c)
            values << rows.value(c);
        exec(ctx.db,
             u"INSERT INTO DesignLineTemplates (RowID, LineGUID, CorpGUID, "_s + kTemplateColumns
                 + u", SortNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             values);
    }
}

// The number of rows of a batch, after checking that every indexed key lies within it.
std::optional<int> batchCount(const CallContext& ctx, const QStringList& prefixes, QString* refusal)
{
    const std::optional<qint64> count = ctx.params.integer(u"dataCount");
    if (!count || *count < 1 || *count > 100000) {
        *refusal = designBadParam(u"dataCount"_s);
        return std::nullopt;
    }
    for (const auto& [key, value] : ctx.params.lines()) {
        for (const QString& prefix : prefixes) {
            if (!key.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const QString digits = key.mid(prefix.size());
            const qint64 index = digits.toLongLong(&ok);
            if (!ok || digits.startsWith(u'0') || digits.startsWith(u'+') || index < 1 || index > *count) {
                *refusal = designBadParam(key);
                return std::nullopt;
            }
        }
    }
    return int(*count);
}

// ---- handlers --------------------------------------------------------------------------------------------------

rpc::Record partTemplate(CallContext& ctx)
{
    const QString part = ctx.params.value(u"PartGuid");
    if (!isId(part))
        return failReply(designBadParam(u"PartGuid"_s));
    QSqlQuery q = exec(ctx.db,
                       u"SELECT "_s + kTemplateColumns + u" FROM DesignTemplates WHERE PartGUID = ? ORDER BY SortNo, GUID"_s,
                       {part});
    return okReply({tableFromQuery(q, ctx.registry, u"DesignTemplates")});
}

rpc::Record recordTemplate(CallContext& ctx)
{
    const QString line = ctx.params.value(u"PartGuid");
    if (!isId(line))
        return failReply(designBadParam(u"PartGuid"_s));
    if (lookupLine(ctx, line).owner == LineOwner::Foreign)
        return failReply(kForeignLine);
    QSqlQuery q = exec(ctx.db,
                       u"SELECT "_s + kTemplateColumns
                           + u" FROM DesignLineTemplates WHERE LineGUID = ? AND CorpGUID = ? ORDER BY SortNo, GUID"_s,
                       {line, ctx.session.corpGuid});
    return okReply({tableFromQuery(q, ctx.registry, u"DesignLineTemplates")});
}

rpc::Record recordValues(CallContext& ctx)
{
    const QString line = ctx.params.value(u"PartGuid");
    if (!isId(line))
        return failReply(designBadParam(u"PartGuid"_s));
    if (lookupLine(ctx, line).owner == LineOwner::Foreign)
        return failReply(kForeignLine);
    QSqlQuery q = exec(ctx.db,
                       u"SELECT PartGuid, RecordGUID, "_s + valueColumns()
                           + u" FROM DesignValues WHERE RecordGUID = ? AND CorpGUID = ?"_s,
                       {line, ctx.session.corpGuid});
    return okReply({tableFromQuery(q, ctx.registry, u"DesignValues")});
}

rpc::Record saveUserValues(CallContext& ctx)
{
    const QString line = ctx.params.value(u"PartGuid");
    if (!isId(line))
        return failReply(designBadParam(u"PartGuid"_s));
    const auto values = design::parseAssignments(ctx.params.value(u"pstr"));
    if (!values)
        return failReply(designBadParam(u"pstr"_s));
    WriteTransaction tx(ctx.db);
    QHash<QString, LineInfo> lines;
    if (const QString refusal = refuseLines(ctx, {line}, &lines); !refusal.isEmpty())
        return failReply(refusal);
    // A row made here belongs to the line's own part.
    upsertValues(ctx, line, *values, valueRowExists(ctx, line) ? std::nullopt : std::optional(lines[line].partId));
    tx.commit();
    return okReply();
}

rpc::Record deleteDesignCtl(CallContext& ctx)
{
    if (ctx.session.corpGuid != kPlatformCorp)
        return failReply(kDesignNoRight);
    const QString control = ctx.params.value(u"CtlID");
    if (!isId(control))
        return failReply(designBadParam(u"CtlID"_s));
    WriteTransaction tx(ctx.db);
    exec(ctx.db, u"DELETE FROM DesignTemplates WHERE GUID = ?"_s, {control});
    tx.commit();
    return okReply();
}

// Stores a checked batch of value rows, all or nothing, once every line is the caller's.
rpc::Record storeValueRows(CallContext& ctx, const QList<std::pair<QString, QMap<int, QString>>>& rows,
                           const QStringList& ids)
{
    WriteTransaction tx(ctx.db);
    if (const QString refusal = refuseLines(ctx, ids); !refusal.isEmpty())
        return failReply(refusal);
    for (const auto& [id, values] : rows)
        upsertValues(ctx, id, values, std::nullopt);
    tx.commit();
    return okReply();
}

rpc::Record insertRecords(CallContext& ctx)
{
    QString refusal;
    const std::optional<int> count = batchCount(ctx, {u"ValuesInfo"_s}, &refusal);
    if (!count)
        return failReply(refusal);
    QList<std::pair<QString, QMap<int, QString>>> rows;
    QStringList ids;
    for (int i = 1; i <= *count; ++i) {
        const QString key = u"ValuesInfo"_s + QString::number(i);
        const auto list = design::parseQuotedList(ctx.params.value(key));
        if (!ctx.params.has(key) || !list || list->size() != 1 + design::kValueFields || !isId(list->first()))
            return failReply(designBadParam(key));
        QMap<int, QString> values;
        for (int n = 1; n <= design::kValueFields; ++n)
            values.insert(n, list->at(n));
        rows.append({list->first(), values});
        ids << list->first();
    }
    return storeValueRows(ctx, rows, ids);
}

rpc::Record updateRecords(CallContext& ctx)
{
    QString refusal;
    const std::optional<int> count = batchCount(ctx, {u"ValuesInfo"_s, u"RECORDGUID"_s}, &refusal);
    if (!count)
        return failReply(refusal);
    QList<std::pair<QString, QMap<int, QString>>> rows;
    QStringList ids;
    for (int i = 1; i <= *count; ++i) {
        const QString valuesKey = u"ValuesInfo"_s + QString::number(i);
        const QString idKey = u"RECORDGUID"_s + QString::number(i);
        const auto values = design::parseAssignments(ctx.params.value(valuesKey));
        if (!ctx.params.has(valuesKey) || !values || values->isEmpty())
            return failReply(designBadParam(valuesKey));
        const QString id = ctx.params.value(idKey);
        if (!isId(id))
            return failReply(designBadParam(idKey));
        rows.append({id, *values});
        ids << id;
    }
    return storeValueRows(ctx, rows, ids);
}

rpc::Record linkRecords(CallContext& ctx)
{
    QString refusal;
    const std::optional<int> count = batchCount(ctx, {u"RecordGuid"_s, u"PartGuid"_s}, &refusal);
    if (!count)
        return failReply(refusal);
    QList<std::pair<QString, QString>> links;
    QStringList ids;
    for (int i = 1; i <= *count; ++i) {
        const QString recordKey = u"RecordGuid"_s + QString::number(i);
        const QString partKey = u"PartGuid"_s + QString::number(i);
        const QString record = ctx.params.value(recordKey);
        const QString part = ctx.params.value(partKey);
        if (!isId(record))
            return failReply(designBadParam(recordKey));
        if (!isId(part))
            return failReply(designBadParam(partKey));
        links.append({record, part});
        ids << record;
    }
    WriteTransaction tx(ctx.db);
    if (refusal = refuseLines(ctx, ids); !refusal.isEmpty())
        return failReply(refusal);
    for (const auto& [record, part] : links) {
        upsertValues(ctx, record, {}, part);
        snapshotTemplate(ctx, record, part);
    }
    tx.commit();
    return okReply();
}

rpc::Record confirmState(CallContext& ctx)
{
    const QString inquiry = ctx.params.value(u"InquiryID");
    const QString line = ctx.params.value(u"DocEntry");
    if (!isId(inquiry))
        return failReply(designBadParam(u"InquiryID"_s));
    if (!isId(line))
        return failReply(designBadParam(u"DocEntry"_s));
    const LineInfo info = lookupLine(ctx, line);
    if (info.owner == LineOwner::Foreign)
        return failReply(kForeignLine);
    rpc::Table none;
    none.fields = {{u"CfgCnfrm"_s, FieldType::Boolean, 0}};
    const TableDef* t = ctx.registry.table(kLineTable);
    // The confirmation flag is kept with the line by the enquiry area ("GetCofirmPartConfig" 11).
    if (info.owner != LineOwner::Own || !t->column(u"CfgCnfrm"))
        return okReply({none});
    const bool byEnquiry = t->column(u"InquiryID") != nullptr;
    QVariantList binds{line, ctx.session.corpGuid};
    if (byEnquiry)
        binds << inquiry;
    QSqlQuery q = exec(ctx.db,
                       u"SELECT CfgCnfrm FROM "_s + t->name + u" WHERE "_s + t->keyField + u" = ? AND "_s
                           + t->companyColumn + u" = ?"_s + (byEnquiry ? u" AND InquiryID = ?"_s : QString()),
                       binds);
    return okReply({tableFromQuery(q, ctx.registry, {}, none.fields)});
}

// ---- demo ------------------------------------------------------------------------------------------------------

void seedDesignDemo(QSqlDatabase& db, const ServerOptions&)
{
    struct Row {
        const char16_t* guid;
        int l, t, w, h, type;
        const char16_t* caption;
        const char16_t* values;
        int sValue;
        const char16_t* info;
    };
    // Front brake pads: where they go, the material, the mileage, whether the wear sensor wire comes with them,
    // and a free note.
    const Row rows[] = {
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F401", 8, 2, 104, 20, 3, u"安装位置:", u"", 0, u""},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F402", 116, 2, 150, 20, 2, u"", u"前轮;后轮;前后轮", 2, u"info1"},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F403", 8, 26, 104, 20, 3, u"摩擦材料:", u"", 0, u""},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F404", 116, 26, 150, 20, 2, u"", u"陶瓷;半金属;低金属;不限", 1,
         u"info2"},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F405", 8, 50, 104, 20, 3, u"行驶里程(公里):", u"", 0, u""},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F406", 116, 50, 150, 20, 1, u"", u"", 0, u"info3"},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F407", 116, 74, 150, 22, 5, u"带报警线", u"", 0, u"info4"},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F408", 8, 98, 104, 20, 3, u"其他要求:", u"", 0, u""},
        {u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F409", 116, 98, 250, 60, 4, u"", u"", 0, u"info5"},
    };
    int order = 0;
    for (const Row& r : rows)
        exec(db,
             u"INSERT INTO DesignTemplates (GUID, PartGUID, l, t, w, h, c_type, c_caption, c_values, "
             u"c_sValue, info, SortNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {QString::fromUtf16(r.guid), kDemoDesignPart, r.l, r.t, r.w, r.h, r.type, QString::fromUtf16(r.caption),
              QString::fromUtf16(r.values), r.sValue, QString::fromUtf16(r.info), ++order});
}

QList<Column> templateColumns()
{
    const auto I = FieldType::Integer;
    return {{u"GUID"_s, FieldType::Guid, 36},
            {u"PartGUID"_s, FieldType::Guid, 36},
            {u"l"_s, I, 0},
            {u"t"_s, I, 0},
            {u"w"_s, I, 0},
            {u"h"_s, I, 0},
            {u"c_type"_s, I, 0},
            {u"c_caption"_s, FieldType::String, 200},
            {u"c_values"_s, FieldType::Memo, 0},
            {u"c_sValue"_s, I, 0},
            {u"info"_s, FieldType::String, 10},
            {u"SortNo"_s, I, 0}};
}

}  // namespace

void registerDesignArea(Registry& r)
{
    r.addTable({u"DesignTemplates"_s, templateColumns(), u"GUID"_s, {},
                {u"CREATE INDEX IF NOT EXISTS IX_DesignTemplates_Part ON DesignTemplates (PartGUID, SortNo)"_s}});

    QList<Column> lineColumns{{u"RowID"_s, FieldType::Guid, 36},
                              {u"LineGUID"_s, FieldType::Guid, 36},
                              {u"CorpGUID"_s, FieldType::Guid, 36}};
    lineColumns += templateColumns();
    r.addTable({u"DesignLineTemplates"_s, lineColumns, u"RowID"_s, u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_DesignLineTemplates_Line ON DesignLineTemplates (LineGUID, SortNo)"_s}});

    QList<Column> valueColumnsDef{{u"RecordGUID"_s, FieldType::Guid, 36},
                                  {u"CorpGUID"_s, FieldType::Guid, 36},
                                  {u"PartGuid"_s, FieldType::Guid, 36}};
    for (int n = 1; n <= design::kValueFields; ++n)
        valueColumnsDef.append({design::valueColumn(n), FieldType::String, 50});
    r.addTable({u"DesignValues"_s, valueColumnsDef, u"RecordGUID"_s, u"CorpGUID"_s, {}});

    r.addBusiness(kDesignBusiness, 1, &partTemplate);
    r.addBusiness(kDesignBusiness, 2, &recordValues);
    r.addBusiness(kDesignBusiness, 4, &saveUserValues);
    r.addBusiness(kDesignBusiness, 5, &deleteDesignCtl);
    r.addBusiness(kDesignBusiness, 14, &insertRecords);
    r.addBusiness(kDesignBusiness, 15, &updateRecords);
    r.addBusiness(kDesignBusiness, 16, &linkRecords);
    r.addBusiness(kDesignBusiness, 17, &recordTemplate);
    r.addBusiness(kDesignBusiness, 18, &confirmState);
    r.addDemoSeed(&seedDesignDemo);
}

}  // namespace server
