// What the client loads once per session: the own company's record, the user's rights, the districts and the own
// service area, the dashboard figures and the platform's news. The districts are China's regions, the same ids
// and names as the client's region tables (data/regions.tsv).

#include "server/ReplyTables.h"
#include "server/Registry.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/DemoIds.h"
#include "server/areas/DashboardFigures.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QFile>
#include <QMutex>
#include <QSqlQuery>

// The region table is compiled into the server; a static library needs its resources pulled in by name.
static void initSessionRegionsResource()
{
    Q_INIT_RESOURCE(SessionRegions);
}

namespace server {

namespace {

using namespace Qt::StringLiterals;

using namespace server::fields;

// ---- districts ---------------------------------------------------------------------------------------------------

struct Region {
    int level = 0;
    QString id;
    QString parentId;
    QString name;
};

QList<Region> readRegions()
{
    initSessionRegionsResource();
    QList<Region> out;
    QFile file(u":/server/regions.tsv"_s);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    bool header = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (header || line.isEmpty()) {
            header = false;
            continue;
        }
        const QStringList cells = line.split(u'\t');
        if (cells.size() < 6)
            continue;
        out.append({cells[0].toInt(), cells[3], cells[4], cells[5]});
    }
    return out;
}

} // namespace

// The districts are reference data every server needs, not demo data: they are filled once, on first use.
void ensureDistricts(QSqlDatabase db)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    QSqlQuery count = exec(db, u"SELECT COUNT(*) FROM District"_s);
    if (count.next() && count.value(0).toLongLong() > 0)
        return;
    // Inside the demo seed's transaction this is a savepoint, on its own a transaction: all rows or none. Seed
    // rows, not a decision: every server fills in the same rows, and a row already there is left as it is.
    const SeedScope reference;
    Transaction tx(db);
    int order = 0;
    for (const Region& r : readRegions())
        exec(db, u"INSERT INTO District (DocEntry, parentid, name, Level, SortOrder) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {r.id, r.parentId, r.name, r.level, ++order});
    tx.commit();
}

QString districtId(QSqlDatabase db, const QString& name, int level, const QString& parentId)
{
    ensureDistricts(db);
    QSqlQuery q = parentId.isEmpty()
                      ? exec(db, u"SELECT DocEntry FROM District WHERE name = ? AND Level = ?"_s, {name, level})
                      : exec(db, u"SELECT DocEntry FROM District WHERE name = ? AND Level = ? AND parentid = ?"_s,
                             {name, level, parentId});
    return q.next() ? q.value(0).toString() : QString();
}

namespace {

rpc::Record provinces(CallContext& c)
{
    ensureDistricts(c.db);
    QSqlQuery q = exec(c.db, u"SELECT DocEntry, name FROM District WHERE Level = 1 ORDER BY SortOrder"_s);
    return okReply({tableFromQuery(q, c.registry, u"District")});
}

// The cities of a province (2) or the districts of a city (3).
rpc::Record childDistricts(CallContext& c, int level)
{
    ensureDistricts(c.db);
    QSqlQuery q = exec(c.db, u"SELECT DocEntry, name FROM District WHERE Level = ? AND parentid = ? ORDER BY SortOrder"_s,
                       {level, c.params.value(u"parentid").trimmed()});
    return okReply({tableFromQuery(q, c.registry, u"District")});
}

rpc::Record selfArea(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT AreaID FROM SelfArea WHERE CorpGUID = ? ORDER BY AreaID"_s, {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, u"SelfArea")});
}

// ---- company -----------------------------------------------------------------------------------------------------

// The caller's own company: the registration record where there is one, the platform's company row otherwise.
rpc::Record companyRecord(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT COALESCE(b.Name, c.CorpName) AS Name, COALESCE(b.ShortName, c.CorpShortName) AS ShortName, "
                       u"b.DocNum, b.CorpKind, b.District2, b.District3, b.District4, b.LinkMan, b.Telephone, "
                       u"b.AreaCode, b.ExtsNum, b.Mobile, b.NatinTax, b.LandTax, b.Source, b.OthSourc, "
                       u"COALESCE(b.CreDate, c.Credate) AS CreDate, COALESCE(b.BlHisID, '') AS BlHisID "
                       u"FROM Corps c LEFT JOIN BCPL b ON b.DocEntry = c.CorpGUID WHERE c.CorpGUID = ?"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, u"BCPL")});
}

// ---- rights ------------------------------------------------------------------------------------------------------

const QList<rpc::Field> kRightFields{{u"RightID"_s, G, 36}, {u"Enabled"_s, FieldType::Boolean, 0}};

QStringList allRights()
{
    using namespace rights;
    return {priceManage, enquiryPrices, purchase,     rights::delivery, rights::payment, accountBook,
            withdrawal,  cancelApply,   returnApply,  returnManage,     vehicles,        ownerCompany,
            departStaff, userManage,    companyInfo,  bankAddress};
}

// Dataset0: the user's own settings; Dataset1: every right the client checks, none of them enabled by itself.
rpc::Record rightsList(CallContext& c)
{
    rpc::Table own;
    own.fields = kRightFields;
    if (c.session.isAdmin) {
        for (const QString& id : allRights())
            own.rows.append({id, true});
    } else {
        QSqlQuery q = exec(c.db, u"SELECT RightID, Enabled FROM UserRights WHERE UserGUID = ? AND CorpGUID = ? ORDER BY RightID"_s,
                           {c.session.userGuid, c.session.corpGuid});
        own = tableFromQuery(q, c.registry, u"UserRights", kRightFields);
    }
    rpc::Table list;
    list.fields = kRightFields;
    for (const QString& id : allRights())
        list.rows.append({id, false});
    return okReply({own, list});
}

// ---- news --------------------------------------------------------------------------------------------------------

// Published news, newest first; Dataset1 carries the server's date.
rpc::Record news(CallContext& c)
{
    const QString now = nowText();
    QSqlQuery q = exec(c.db,
                       u"SELECT Title, Content, StartDate, CreDate, StartDate2, EndDate2, AutoShowW FROM News "
                       u"WHERE StartDate IS NULL OR StartDate <= ? ORDER BY StartDate DESC, CreDate DESC"_s,
                       {now});
    rpc::Table date;
    date.fields.append({u"pServerDate"_s, D, 0});
    date.rows.append({fromSqlValue(now, D)});
    return okReply({tableFromQuery(q, c.registry, u"News"), date});
}

// ---- demo --------------------------------------------------------------------------------------------------------

void seedDemo(QSqlDatabase& db, const ServerOptions&)
{
    struct Company {
        const QString& guid;
        const char16_t* docNum;
        int kind;
        const char16_t* province;
        const char16_t* city;
        const char16_t* district;
        const char16_t* linkMan;
        const char16_t* mobile;
    };
    const Company companies[] = {
        {demo::kWorkshop, u"KH00000001", 0, u"广东省", u"广州市", u"天河区", u"陈志明",
         u"13800138000"},
        {demo::kDealer, u"GY00000002", 1, u"广东省", u"佛山市", u"南海区", u"黄嘉怡",
         u"13900139000"},
    };
    for (const Company& co : companies) {
        const QString& guid = co.guid;
        QSqlQuery corp = exec(db, u"SELECT CorpName, CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {guid});
        if (!corp.next())
            continue;
        exec(db,
             u"INSERT INTO BCPL (DocEntry, Name, ShortName, DocNum, CorpKind, District2, District3, District4, "
             u"LinkMan, Telephone, AreaCode, ExtsNum, Mobile, NatinTax, LandTax, Source, OthSourc, CreDate, BlHisID) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '') ON CONFLICT DO NOTHING"_s,
             {guid, corp.value(0), corp.value(1), QString::fromUtf16(co.docNum), co.kind, QString::fromUtf16(co.province),
              QString::fromUtf16(co.city), QString::fromUtf16(co.district), QString::fromUtf16(co.linkMan),
              u"38880000"_s, u"020"_s, QString(), QString::fromUtf16(co.mobile), u"440106000000001"_s,
              u"440106000000001"_s, 2, QString(), nowText()});
        const QString province = districtId(db, QString::fromUtf16(co.province), 1);
        QSqlQuery has = exec(db, u"SELECT COUNT(*) FROM SelfArea WHERE CorpGUID = ?"_s, {guid});
        if (!province.isEmpty() && has.next() && has.value(0).toLongLong() == 0)
            exec(db, u"INSERT INTO SelfArea (RowID, CorpGUID, AreaID) VALUES (?, ?, ?)"_s,
                 {fixedGuid(u"SelfArea/" + guid), guid, province});
    }

    // The platform's own record with its VAT invoice title, so that its staff, who log in to answer the service
    // chats, are not sent to complete the invoice data at every login.
    const QString& platform = domain::codes::corpPlatform;
    QSqlQuery platformCorp = exec(db, u"SELECT CorpName, CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {platform});
    if (platformCorp.next()) {
        const QString title = fixedGuid(u"BCPL5/demo/platform"_s);
        const QString& vat = domain::codes::invVat;
        const QVariantList invoice{vat, platformCorp.value(0), u"上海市浦东新区张江路88号"_s, u"021-50801234"_s,
                                   u"招商银行上海张江支行"_s, u"91310115MA1H7Q2X3N"_s, u"121909876510601"_s};
        exec(db,
             u"INSERT INTO BCPL (DocEntry, Name, ShortName, DocNum, CorpKind, District2, District3, District4, "
             u"LinkMan, Telephone, AreaCode, ExtsNum, Mobile, NatinTax, LandTax, Source, OthSourc, CreDate, BlHisID, "
             u"DefBlTp, BillType, BlName, BlAddr, BlPhone, BlBank, BlTpNum, BlBkNum) VALUES (?, ?, ?, 'PT00000000', 1, "
             u"'上海市', '上海市', '浦东新区', '林晓', '50801234', '021', '', '', '91310115MA1H7Q2X3N', "
             u"'91310115MA1H7Q2X3N', 2, '', ?, ?, 2, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             QVariantList{platform, platformCorp.value(0), platformCorp.value(1), nowText(), title} + invoice);
        exec(db,
             u"INSERT INTO BCPL5 (DatarowID, DocEntry, CorpID, CreMan, BillType, BlName, BlAddr, BlPhone, BlBank, "
             u"BlTpNum, BlBkNum, CreDate) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             QVariantList{title, platform, platform} + invoice + QVariantList{nowText()});
    }

    struct Item {
        const char16_t* id;
        const char16_t* title;
        const char16_t* content;
        int daysAgo;
        const char16_t* autoShow;  // "x0": shown automatically at the first entry of a day
    };
    const Item items[] = {
        {u"6E1A9C30-5D2B-4F47-8A61-0C3B2E7D9F01", u"青枫鹿平台系统升级通知",
         u"尊敬的用户：\n平台将于本周六凌晨 2:00 至 4:00 进行系统升级，期间询价与采购功能暂停使用。\n给您带来的不便敬请谅解。", 0, u"x0"},
        {u"6E1A9C30-5D2B-4F47-8A61-0C3B2E7D9F02", u"新增车型数据公告",
         u"本月新增 1,200 款车型数据，涵盖国产及进口主流品牌，欢迎使用车型库查询。", 3, u""},
        {u"6E1A9C30-5D2B-4F47-8A61-0C3B2E7D9F03", u"春节期间物流安排",
         u"春节期间各地物流时效有所延长，请提前做好备货计划。", 10, u""},
    };
    // Dates count from the day of seeding, and seeding again moves them there: demo news seeded long ago would
    // otherwise have run out of its showing period.
    const QDateTime now = QDateTime::currentDateTime();
    for (const Item& n : items) {
        const QDateTime start = now.addDays(-n.daysAgo);
        exec(db,
             u"INSERT INTO News (DocEntry, Title, Content, StartDate, CreDate, StartDate2, EndDate2, AutoShowW) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (DocEntry) DO UPDATE SET StartDate = excluded.StartDate, "
             u"CreDate = excluded.CreDate, StartDate2 = excluded.StartDate2, EndDate2 = excluded.EndDate2"_s,
             {QString::fromUtf16(n.id), QString::fromUtf16(n.title), QString::fromUtf16(n.content),
              rpc::dateTimeToWire(start), rpc::dateTimeToWire(start), rpc::dateTimeToWire(start),
              rpc::dateTimeToWire(now.addDays(30)), QString::fromUtf16(n.autoShow)});
    }
}

} // namespace

void registerSessionArea(Registry& r)
{
    // The company's registration record; its key is the company's id.
    r.addTable({u"BCPL"_s,
                {{u"DocEntry"_s, G, 36},
                 {u"Name"_s, S, 100},
                 {u"ShortName"_s, S, 50},
                 {u"DocNum"_s, S, 20},
                 {u"CorpKind"_s, I, 0},
                 {u"District2"_s, S, 50},
                 {u"District3"_s, S, 50},
                 {u"District4"_s, S, 50},
                 {u"LinkMan"_s, S, 20},
                 {u"Telephone"_s, S, 20},
                 {u"AreaCode"_s, S, 10},
                 {u"ExtsNum"_s, S, 10},
                 {u"Mobile"_s, S, 20},
                 // What the company maintains itself: contacts, bank, the default invoice mode and invoice title.
                 {u"Address"_s, S, 200},
                 {u"PostCode"_s, S, 10},
                 {u"Legalper"_s, S, 20},
                 {u"Website"_s, S, 100},
                 {u"Email"_s, S, 50},
                 {u"AcctBank"_s, S, 100},
                 {u"AcctSub"_s, S, 100},
                 {u"AcctName"_s, S, 100},
                 {u"AcctNum"_s, S, 50},
                 {u"Remark"_s, S, 200},
                 {u"DefBlTp"_s, I, 0},
                 {u"BillType"_s, S, 36},
                 {u"BlName"_s, S, 100},
                 {u"BlAddr"_s, S, 200},
                 {u"BlPhone"_s, S, 40},
                 {u"BlTpNum"_s, S, 50},
                 {u"BlBank"_s, S, 100},
                 {u"BlBkNum"_s, S, 50},
                 {u"NatinTax"_s, S, 50},
                 {u"LandTax"_s, S, 50},
                 {u"Source"_s, I, 0},
                 {u"OthSourc"_s, S, 100},
                 {u"CreDate"_s, D, 0},
                 {u"BlHisID"_s, S, 36},
                 {u"DefPlatePrf"_s, S, 2}},  // the plate prefix a new vehicle starts with
                u"DocEntry"_s,
                u"DocEntry"_s,
                {}});
    r.addTable({u"District"_s,
                {{u"DocEntry"_s, G, 36},
                 {u"parentid"_s, S, 36},
                 {u"name"_s, S, 100},
                 {u"Level"_s, I, 0},
                 {u"SortOrder"_s, I, 0}},
                u"DocEntry"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_District_Parent ON District (parentid, Level)"_s,
                 // An address names its regions: each is looked up by its name and level.
                 u"CREATE INDEX IF NOT EXISTS IX_District_Name ON District (name, Level)"_s}});
    r.addTable({u"SelfArea"_s,
                {{u"RowID"_s, G, 36}, {u"CorpGUID"_s, G, 36}, {u"AreaID"_s, G, 36}},
                u"RowID"_s,
                u"CorpGUID"_s,
                {}});
    r.addTable({u"News"_s,
                {{u"DocEntry"_s, G, 36},
                 {u"Title"_s, S, 200},
                 {u"Content"_s, FieldType::Memo, 0},
                 {u"StartDate"_s, D, 0},
                 {u"CreDate"_s, D, 0},
                 {u"StartDate2"_s, D, 0},
                 {u"EndDate2"_s, D, 0},
                 {u"AutoShowW"_s, S, 10}},
                u"DocEntry"_s,
                {},
                {}});

    r.addBusiness(u"GetCompanyInfo"_s, 3, &companyRecord);
    r.addBusiness(u"GetRightsList"_s, Registry::AnyAction, &rightsList);
    r.addBusiness(u"GetDistrict"_s, 1, &provinces);
    r.addBusiness(u"GetDistrict"_s, 2, [](CallContext& c) { return childDistricts(c, 2); });
    r.addBusiness(u"GetDistrict"_s, 3, [](CallContext& c) { return childDistricts(c, 3); });
    r.addBusiness(u"GetDistrict"_s, 4, &selfArea);
    r.addBusiness(u"GetDataForMainUI"_s, 0, &dashboardFigures);
    r.addBusiness(u"GetDataForMainUI"_s, 11, &news);
    r.addDemoSeed(&seedDemo);
}

} // namespace server
