// The parts catalogue ("GetPart", "GetPartConfig").
//
// Decisions this area makes:
// - One table holds the platform's parts and the parts companies entered by hand. A platform part has no
//   company (CorpGUID NULL); a hand-entered part belongs to the company that registered it and is never offered
//   to anyone as a catalogue name, neither here nor by the suggestion service.
// - A hand-entered part is registered under the id the client made for it, so the enquiry line can name it at
//   once. A name the catalogue knows is not registered (the client refuses it before; a client that did not is
//   answered with no row). An id that exists already is answered with its row only when it is the same company's
//   part of the same name (a resent registration); any other clash registers nothing.
// - The catalogue search (GetPart 2) finds the platform's parts whose name holds every word typed, each word
//   bound and matched as plain text without letter case (server/SqlLike.h). An exact name comes first, then names that start
//   with the text, then the parts users most often chose after a search (AddNum), then catalogue order. The
//   search answers at most kSearchMax parts.
// - The keyword report (GetPart 5) records which search text led the caller's company to which platform part;
//   the count of those reports is the AddNum of the search. The same report sent again for the same part and
//   text adds nothing (a retried call counts once).
// - Configuration items, their options and the linked parts are the platform's and readable by every logged-in
//   user. The result tables the configuration dialog fills itself (Dataset3 and Dataset4 of DataAction 1) go out
//   empty, with their columns.

#include "server/areas/PartCatalogueArea.h"

#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/DesignParams.h"
#include "server/SqlLike.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using design::isId;

using namespace server::fields;

const QString kPartBusiness = u"GetPart"_s;
const QString kConfigBusiness = u"GetPartConfig"_s;
constexpr int kNameMax = 100;
constexpr int kSearchMax = 200;
constexpr int kWordsMax = 20;

QString badParam(const QString& key)
{
    return u"参数格式错误："_s + key;
}

bool hasControlCharacters(const QString& text)
{
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch.category() == QChar::Other_Control)
            return true;
    return false;
}

// ---- GetPart ---------------------------------------------------------------------------------------------------

const QList<rpc::Field> kPartFields{{u"DocEntry"_s, G, 36}, {u"Name"_s, S, kNameMax}};
const QList<rpc::Field> kSearchFields{{u"DocEntry"_s, G, 36}, {u"Name"_s, S, kNameMax}, {u"AddNum"_s, I, 0}};

// DataAction 6: the platform's parts of exactly this name (what makes a name a catalogue name).
rpc::Record standardName(CallContext& ctx)
{
    const QString name = ctx.params.value(u"SearchText").trimmed();
    QSqlQuery q = exec(ctx.db,
                       u"SELECT DocEntry, Name FROM PartCatalogue WHERE Name = ? AND CorpGUID IS NULL "
                       u"ORDER BY SortOrder, DocEntry"_s,
                       {name});
    return okReply({tableFromQuery(q, ctx.registry, u"PartCatalogue", kPartFields)});
}

// DataAction 2: the catalogue search. Kind 1 searches by the words KEY1..KEY<count> (and the whole KeyName
// first); another kind names one part by PartID.
rpc::Record searchParts(CallContext& ctx)
{
    const ParamText& p = ctx.params;
    const QString kind = p.value(u"Kind").trimmed();
    if (p.has(u"Type") && p.value(u"Type").trimmed() != u"3")
        return failReply(badParam(u"Type"_s));
    if (kind != u"1") {
        const QString part = p.value(u"PartID").trimmed();
        if (!isId(part))
            return failReply(badParam(u"PartID"_s));
        QSqlQuery q = exec(ctx.db,
                           u"SELECT DocEntry, Name, 0 AS AddNum FROM PartCatalogue WHERE DocEntry = ? AND CorpGUID IS NULL"_s,
                           {part});
        return okReply({tableFromQuery(q, ctx.registry, u"PartCatalogue", kSearchFields)});
    }
    const std::optional<qint64> count = p.integer(u"count");
    if (!count || *count < 0 || *count > kWordsMax)
        return failReply(badParam(u"count"_s));
    QStringList words;
    for (qint64 i = 1; i <= *count; ++i) {
        const QString key = u"KEY"_s + QString::number(i);
        if (!p.has(key))
            return failReply(badParam(key));
        // A blank before the text gives an empty first word: it restricts nothing.
        if (const QString word = p.value(key).trimmed(); !word.isEmpty())
            words << word;
    }
    const QString whole = p.value(u"KeyName").trimmed();
    if (whole.size() > kNameMax)
        return failReply(badParam(u"KeyName"_s));
    if (words.isEmpty() && whole.isEmpty()) {
        rpc::Table none;
        none.fields = kSearchFields;
        return okReply({none});
    }
    if (words.isEmpty())
        words << whole;

    QStringList conds{u"c.CorpGUID IS NULL"_s};
    QVariantList values{ctx.session.corpGuid};
    for (const QString& w : std::as_const(words)) {
        conds << likeMatch(ctx.db, u"c.Name"_s);
        values << likeContains(w);
    }
    values << whole << QString(likeEscaped(whole) + u"%"_s) << kSearchMax;
    QSqlQuery q = exec(ctx.db,
                       u"SELECT c.DocEntry, c.Name, (SELECT COUNT(*) FROM PartSearchMatches m WHERE m.PartID = c.DocEntry "
                       u"AND m.CorpGUID = ?) AS AddNum FROM PartCatalogue c WHERE "_s
                           + conds.join(u" AND "_s)
                           + u" ORDER BY CASE WHEN c.Name = ? THEN 0 WHEN "_s + likeMatch(ctx.db, u"c.Name"_s)
                           + u" THEN 1 ELSE 2 END, AddNum DESC, c.SortOrder, c.DocEntry LIMIT ?"_s,
                       values);
    return okReply({tableFromQuery(q, ctx.registry, u"PartCatalogue", kSearchFields)});
}

// DataAction 5: which search text led to which platform part.
rpc::Record reportMatch(CallContext& ctx)
{
    const QString part = ctx.params.value(u"DocEntry").trimmed();
    const QString key = ctx.params.value(u"KeyName").trimmed();
    if (!isId(part))
        return failReply(badParam(u"DocEntry"_s));
    if (key.isEmpty() || key.size() > kNameMax || hasControlCharacters(key))
        return failReply(badParam(u"KeyName"_s));
    QSqlQuery known = exec(ctx.db, u"SELECT 1 FROM PartCatalogue WHERE DocEntry = ? AND CorpGUID IS NULL"_s, {part});
    if (!known.next())
        return failReply(badParam(u"DocEntry"_s));
    known.finish();
    WriteTransaction tx(ctx.db);
    exec(ctx.db,
         u"INSERT INTO PartSearchMatches (RowID, CorpGUID, UserGUID, PartID, KeyName, Credate) VALUES (?, ?, ?, ?, ?, ?) "
         u"ON CONFLICT (CorpGUID, PartID, KeyName) DO NOTHING"_s,
         {newGuid(), ctx.session.corpGuid, ctx.session.userGuid, part, key, nowText()});
    tx.commit();
    return okReply();
}

// DataAction 3: registers a part entered by hand under the client's id and echoes it back.
rpc::Record registerManualPart(CallContext& ctx)
{
    const QString id = ctx.params.value(u"DocEntry");
    const QString name = ctx.params.value(u"Name").trimmed();
    if (!isId(id))
        return failReply(badParam(u"DocEntry"_s));
    if (name.isEmpty() || name.size() > kNameMax || hasControlCharacters(name))
        return failReply(badParam(u"Name"_s));

    WriteTransaction tx(ctx.db);
    QSqlQuery known = exec(ctx.db, u"SELECT 1 FROM PartCatalogue WHERE Name = ? AND CorpGUID IS NULL"_s, {name});
    if (!known.next()) {
        exec(ctx.db,
             u"INSERT INTO PartCatalogue (DocEntry, Name, SortOrder, PartNO, PartGroup, CorpGUID) "
             u"VALUES (?, ?, 0, '', '', ?) ON CONFLICT DO NOTHING"_s,
             {id, name, ctx.session.corpGuid});
    }
    QSqlQuery q = exec(ctx.db,
                       u"SELECT DocEntry, Name FROM PartCatalogue WHERE DocEntry = ? AND CorpGUID = ? AND Name = ?"_s,
                       {id, ctx.session.corpGuid, name});
    rpc::Table echoed = tableFromQuery(q, ctx.registry, u"PartCatalogue", kPartFields);
    tx.commit();
    return okReply({echoed});
}

// ---- GetPartConfig ---------------------------------------------------------------------------------------------

const QList<rpc::Field> kItemFields{
    {u"DatarowID"_s, G, 36}, {u"Name"_s, S, 50}, {u"Required"_s, B, 0}, {u"SelModel"_s, I, 0}};
const QList<rpc::Field> kOptionFields{{u"DocEntry"_s, G, 36}, {u"value"_s, S, 50}, {u"DatarowID"_s, G, 36}};
const QList<rpc::Field> kLinkFields{{u"Name"_s, S, kNameMax}, {u"ContPart"_s, G, 36}};

rpc::Table emptyTable(const QList<rpc::Field>& fields)
{
    rpc::Table t;
    t.fields = fields;
    return t;
}

// The tables of the line and of its chosen options that the configuration dialog appends to.
rpc::Table resultPartTable()
{
    return emptyTable({{u"DocEntry"_s, G, 36},
                       {u"KQPartID"_s, G, 36},
                       {u"Name"_s, S, kNameMax},
                       {u"Num"_s, S, 10},
                       {u"CstPartNO"_s, S, 50},
                       {u"Remark"_s, FieldType::Memo, 0},
                       {u"CstQlt"_s, G, 36}});
}

rpc::Table resultConfigTable()
{
    return emptyTable({{u"DocEntry"_s, G, 36},
                       {u"name"_s, S, 50},
                       {u"Value"_s, S, 50},
                       {u"ConfigID"_s, G, 36},
                       {u"CfgValueID"_s, G, 36},
                       {u"ShowOrder"_s, S, 10}});
}

rpc::Table configItems(CallContext& ctx, const QString& part)
{
    QSqlQuery q = exec(ctx.db,
                       u"SELECT DatarowID, Name, Required, SelModel FROM PartConfigItems WHERE PartID = ? "
                       u"ORDER BY SortOrder, DatarowID"_s,
                       {part});
    return tableFromQuery(q, ctx.registry, u"PartConfigItems", kItemFields);
}

rpc::Table configOptions(CallContext& ctx, const QString& part)
{
    QSqlQuery q = exec(ctx.db,
                       u"SELECT v.ConfigID AS DocEntry, v.Value AS value, v.DatarowID FROM PartConfigValues v "
                       u"JOIN PartConfigItems i ON i.DatarowID = v.ConfigID WHERE i.PartID = ? "
                       u"ORDER BY i.SortOrder, i.DatarowID, v.SortOrder, v.DatarowID"_s,
                       {part});
    return tableFromQuery(q, ctx.registry, u"PartConfigValues", kOptionFields);
}

rpc::Table linkedParts(CallContext& ctx, const QString& part)
{
    QSqlQuery q = exec(ctx.db,
                       u"SELECT c.Name, l.ContPart FROM PartLinks l JOIN PartCatalogue c ON c.DocEntry = l.ContPart "
                       u"WHERE l.PartID = ? AND c.CorpGUID IS NULL ORDER BY l.SortOrder, l.DatarowID"_s,
                       {part});
    return tableFromQuery(q, ctx.registry, u"PartLinks", kLinkFields);
}

// DataAction 1: a part's items, its linked parts, the items' options and the two empty result tables.
rpc::Record partConfig(CallContext& ctx)
{
    const QString part = ctx.params.value(u"DocEntry");
    if (!isId(part))
        return failReply(badParam(u"DocEntry"_s));
    return okReply({configItems(ctx, part), linkedParts(ctx, part), configOptions(ctx, part), resultPartTable(),
                    resultConfigTable()});
}

// DataAction 2: a linked part's items and their options.
rpc::Record linkConfig(CallContext& ctx)
{
    const QString part = ctx.params.value(u"DocEntry");
    if (!isId(part))
        return failReply(badParam(u"DocEntry"_s));
    return okReply({configItems(ctx, part), configOptions(ctx, part)});
}

// ---- demo ------------------------------------------------------------------------------------------------------

struct DemoPart {
    const char16_t* name;
    const char16_t* group;
    const char16_t* code;
};

// The demo catalogue in its order: the position gives the part's id (demoPartId) and its number.
const DemoPart kDemoParts[] = {
    {u"刹车片", u"制动系统", u"ZD"},     {u"前刹车片", u"制动系统", u"ZD"},   {u"后刹车片", u"制动系统", u"ZD"},
    {u"刹车盘", u"制动系统", u"ZD"},     {u"前刹车盘", u"制动系统", u"ZD"},   {u"后刹车盘", u"制动系统", u"ZD"},
    {u"刹车分泵", u"制动系统", u"ZD"},   {u"刹车总泵", u"制动系统", u"ZD"},   {u"机油滤清器", u"滤清器", u"LQ"},
    {u"空气滤清器", u"滤清器", u"LQ"},   {u"空调滤清器", u"滤清器", u"LQ"},   {u"燃油滤清器", u"滤清器", u"LQ"},
    {u"火花塞", u"点火系统", u"DH"},     {u"点火线圈", u"点火系统", u"DH"},   {u"正时皮带", u"发动机", u"FD"},
    {u"发电机皮带", u"发动机", u"FD"},   {u"水泵", u"冷却系统", u"LJ"},       {u"节温器", u"冷却系统", u"LJ"},
    {u"散热器", u"冷却系统", u"LJ"},     {u"冷凝器", u"冷却系统", u"LJ"},     {u"前保险杠", u"车身覆盖件", u"CS"},
    {u"后保险杠", u"车身覆盖件", u"CS"}, {u"前大灯总成", u"灯具", u"DJ"},     {u"尾灯总成", u"灯具", u"DJ"},
    {u"左前叶子板", u"车身覆盖件", u"CS"}, {u"右前叶子板", u"车身覆盖件", u"CS"}, {u"发动机盖", u"车身覆盖件", u"CS"},
    {u"前挡风玻璃", u"玻璃", u"BL"},     {u"雨刮片", u"车身附件", u"FJ"},     {u"左后视镜", u"车身附件", u"FJ"},
    {u"右后视镜", u"车身附件", u"FJ"},   {u"前减震器", u"悬挂转向", u"XG"},   {u"后减震器", u"悬挂转向", u"XG"},
    {u"下摆臂", u"悬挂转向", u"XG"},     {u"方向机拉杆", u"悬挂转向", u"XG"}, {u"轮毂轴承", u"悬挂转向", u"XG"},
    {u"离合器片", u"传动系统", u"CD"},   {u"蓄电池", u"电气系统", u"DQ"},
};

struct DemoItem {
    int part;  // position in kDemoParts
    const char16_t* name;
    bool required;
    int selModel;
    QStringList options;
};

QString demoId(const char16_t* group, int number)
{
    return QString::fromUtf16(group) + u"-%1"_s.arg(number, 12, 10, QChar(u'0'));
}

void seedCatalogue(QSqlDatabase& db, const ServerOptions&)
{
    int order = 0;
    for (const DemoPart& p : kDemoParts) {
        ++order;
        const QString number = QString::fromUtf16(p.code) + u"-%1"_s.arg(order, 4, 10, QChar(u'0'));
        exec(db,
             u"INSERT INTO PartCatalogue (DocEntry, Name, SortOrder, PartNO, PartGroup) VALUES (?, ?, ?, ?, ?) "
             u"ON CONFLICT (DocEntry) DO UPDATE SET PartNO = excluded.PartNO, PartGroup = excluded.PartGroup"_s,
             {catalogue::demoPartId(order), QString::fromUtf16(p.name), order, number, QString::fromUtf16(p.group)});
    }

    const DemoItem items[] = {
        {2, u"品牌", true, 0, {u"原厂配套"_s, u"博世"_s, u"菲罗多"_s, u"不限"_s}},
        {2, u"包装", false, 0, {u"单轮(两片)"_s, u"一车(四片)"_s}},
        {2, u"随附配件", false, 1, {u"报警线"_s, u"安装螺丝"_s, u"消音片"_s}},
        {5, u"安装位置", true, 0, {u"左"_s, u"右"_s, u"左右一对"_s}},
        {5, u"表面处理", false, 1, {u"打孔"_s, u"划线"_s, u"涂层"_s}},
        {21, u"颜色", true, 0, {u"原车色"_s, u"素色(未喷漆)"_s}},
        {21, u"随附件", true, 1, {u"雾灯框"_s, u"拖车钩盖"_s, u"支架"_s, u"饰条"_s}},
        {23, u"灯泡类型", true, 0, {u"卤素"_s, u"氙气"_s, u"LED"_s}},
        {23, u"安装位置", true, 0, {u"左"_s, u"右"_s}},
    };
    int itemNo = 0;
    int valueNo = 0;
    for (const DemoItem& item : items) {
        const QString itemId = demoId(u"9A4F0C2D-6B1E-4F70-8D3B", ++itemNo);
        exec(db,
             u"INSERT INTO PartConfigItems (DatarowID, PartID, Name, Required, SelModel, SortOrder) "
             u"VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {itemId, catalogue::demoPartId(item.part), QString::fromUtf16(item.name), item.required ? 1 : 0,
              item.selModel, itemNo});
        int position = 0;
        for (const QString& option : item.options)
            exec(db,
                 u"INSERT INTO PartConfigValues (DatarowID, ConfigID, Value, SortOrder) VALUES (?, ?, ?, ?) "
                 u"ON CONFLICT DO NOTHING"_s,
                 {demoId(u"9A4F0C2D-6B1E-4F70-8D3C", ++valueNo), itemId, option, position++});
    }

    const std::pair<int, int> links[] = {{2, 5}, {2, 7}, {21, 25}, {21, 26}, {21, 23}};
    int linkNo = 0;
    for (const auto& [part, linked] : links) {
        ++linkNo;
        exec(db,
             u"INSERT INTO PartLinks (DatarowID, PartID, ContPart, SortOrder) VALUES (?, ?, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
             {demoId(u"9A4F0C2D-6B1E-4F70-8D3D", linkNo), catalogue::demoPartId(part), catalogue::demoPartId(linked),
              linkNo});
    }
}

}  // namespace

QString catalogue::demoPartId(int number)
{
    return demoId(u"9A4F0C2D-6B1E-4F70-8D3A", number);
}

void registerPartCatalogue(Registry& r)
{
    r.addTable({u"PartCatalogue"_s,
                {{u"DocEntry"_s, G, 36},
                 {u"Name"_s, S, kNameMax},
                 {u"SortOrder"_s, I, 0},
                 {u"PartNO"_s, S, 30},
                 {u"PartGroup"_s, S, 50},
                 {u"CorpGUID"_s, G, 36}},
                u"DocEntry"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_PartCatalogue_Name ON PartCatalogue (Name)"_s}});
    r.addTable({u"PartConfigItems"_s,
                {{u"DatarowID"_s, G, 36},
                 {u"PartID"_s, G, 36},
                 {u"Name"_s, S, 50},
                 {u"Required"_s, B, 0},
                 {u"SelModel"_s, I, 0},
                 {u"SortOrder"_s, I, 0}},
                u"DatarowID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_PartConfigItems_Part ON PartConfigItems (PartID, SortOrder)"_s}});
    r.addTable({u"PartConfigValues"_s,
                {{u"DatarowID"_s, G, 36}, {u"ConfigID"_s, G, 36}, {u"Value"_s, S, 50}, {u"SortOrder"_s, I, 0}},
                u"DatarowID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_PartConfigValues_Item ON PartConfigValues (ConfigID, SortOrder)"_s}});
    r.addTable({u"PartLinks"_s,
                {{u"DatarowID"_s, G, 36}, {u"PartID"_s, G, 36}, {u"ContPart"_s, G, 36}, {u"SortOrder"_s, I, 0}},
                u"DatarowID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_PartLinks_Part ON PartLinks (PartID, SortOrder)"_s}});

    // One row per company, part and search text: a report sent again adds nothing.
    r.addTable({u"PartSearchMatches"_s,
                {{u"RowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"UserGUID"_s, G, 36},
                 {u"PartID"_s, G, 36},
                 {u"KeyName"_s, S, kNameMax},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"RowID"_s,
                u"CorpGUID"_s,
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_PartSearchMatches ON PartSearchMatches (CorpGUID, PartID, KeyName)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_PartSearchMatches_Part ON PartSearchMatches (PartID, CorpGUID)"_s}});

    r.addBusiness(kPartBusiness, 2, &searchParts);
    r.addBusiness(kPartBusiness, 5, &reportMatch);
    r.addBusiness(kPartBusiness, 3, &registerManualPart);
    r.addBusiness(kPartBusiness, 6, &standardName);
    r.addBusiness(kConfigBusiness, 1, &partConfig);
    r.addBusiness(kConfigBusiness, 2, &linkConfig);
    r.addDemoSeed(&seedCatalogue);
}

}  // namespace server
