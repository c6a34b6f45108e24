// Demo enquiries of each demo company: one in every state the list shows (draft, quoting with and without a
// platform solution, quoted, cannot be quoted, voided, a platform solution itself, one entered by the platform,
// one whose car model the platform corrected), with lines, configuration rows and quotations; enough of them for
// two pages. Each company asks for its own customers' vehicles; the dealer also keeps the one enquiry it had
// before it got the whole set. Neither company ever sees the other's.
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates; dates are relative to today.

#include "platform/core/Money.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/CarModels.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/DemoIds.h"
#include "server/areas/EnquiryWizard.h"

#include <QDateTime>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;

using demo::DemoCompany;
const QString& kWorkshop = server::demo::kWorkshop;
const QString& kDealer = server::demo::kDealer;

QString enquiryId(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString lineId(int n, int line)
{
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString catalogueId(int n)
{
    return u"9A4F0C2D-6B1E-4F70-8D3A-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

QString at(int daysAgo, int hour, int minute)
{
    const QDateTime t(QDate::currentDate().addDays(-daysAgo), QTime(hour, minute));
    return rpc::dateTimeToWire(t);
}

QVariant money(const char16_t* text)
{
    return toSqlValue(rpc::Value(*Money::parse(QString::fromUtf16(text))), FieldType::Currency);
}

struct Vehicle {
    const char16_t* id;
    const QString& corp;
    const char16_t* name;
    const char16_t* plate;
    int carType;  // 0 a car model of the library, 1 a workshop's own model
    const QString& carId;
    const char16_t* carName;
    const char16_t* vin;
};

// The workshop's own model of the vehicle register's demo.
const QString kCustomModel = u"CB000000-0000-4000-8000-000000000001"_s;

// The enquiries' vehicles stand in their company's vehicle register, with the same car models, so that whatever
// reads an enquiry's vehicle from the register (copying it, adding parts, submitting it) finds it. A VIN is unique
// within a company: none of them repeats a VIN of the register's own demo vehicles, and the workshop keeps no
// vehicle under the VIN that the demo decoder does not know (the quick VIN search finds nothing for it).
const Vehicle kVehicles[] = {
    {u"C0A1B2C3-0000-4000-8000-000000000001", kWorkshop, u"张先生", u"沪A3K521", 0, carmodels::kDemoModelSingle,
     u"澄驰 L7 2012款 1.6L 手动", u"LSVAM4187C2190326"},
    {u"C0A1B2C3-0000-4000-8000-000000000002", kWorkshop, u"李女士", u"苏E8P203", 0, carmodels::kDemoModelTwinA,
     u"青驰 Q5 2014款 1.4T 自动", u"LFV2A21K8E3061942"},
    {u"C0A1B2C3-0000-4000-8000-000000000003", kWorkshop, u"王师傅", u"浙B5M778", 0, carmodels::kDemoModelTrioC,
     u"星途 T3 2013款 2.0L 自动", u"LGBH52E05DY130587"},
    {u"C0A1B2C3-0000-4000-8000-000000000004", kWorkshop, u"赵总", u"沪C99Q18", 0, carmodels::kDemoModelTwinB,
     u"青驰 Q5 2014款 1.8T 自动", u"LFV3A23C8E3052466"},
    {u"C0A1B2C3-0000-4000-8000-000000000005", kWorkshop, u"陈先生", u"", 1, kCustomModel, u"星途 T3",
     u"LGWEF4A59FF123456"},
    {u"C0A1B2C3-0000-4000-8000-000000000006", kDealer, u"赵总", u"沪C99Q18", 0, carmodels::kDemoModelTwinB,
     u"青驰 Q5 2014款 1.8T 自动", u"WDDGF4HB8CA612345"},
    // The dealer's own customers, in the places of the workshop's five.
    {u"C0A1B2C3-0000-4000-8000-000000000007", kDealer, u"梁先生", u"粤E6K218", 0, carmodels::kDemoModelSingle,
     u"澄驰 L7 2012款 1.6L 手动", u"LSVAM4187C2190418"},
    {u"C0A1B2C3-0000-4000-8000-000000000008", kDealer, u"何女士", u"粤E3N579", 0, carmodels::kDemoModelTwinA,
     u"青驰 Q5 2014款 1.4T 自动", u"LFV2A21K8E3062057"},
    {u"C0A1B2C3-0000-4000-8000-000000000009", kDealer, u"冯师傅", u"粤E7T640", 0, carmodels::kDemoModelTrioC,
     u"星途 T3 2013款 2.0L 自动", u"LGBH52E05DY131209"},
    {u"C0A1B2C3-0000-4000-8000-000000000010", kDealer, u"邓总", u"粤E0H852", 0, carmodels::kDemoModelTwinB,
     u"青驰 Q5 2014款 1.8T 自动", u"LFV3A23C8E3053178"},
    {u"C0A1B2C3-0000-4000-8000-000000000011", kDealer, u"罗先生", u"", 0, carmodels::kDemoModelTrioC,
     u"星途 T3 2013款 2.0L 自动", u"LGBH52E07DY131865"},
};

// The vehicle `n` (0…4) of the company's demo enquiries: the workshop's first five, the dealer's last five. The
// dealer's first enquiry names its vehicle by its place in the whole list.
const Vehicle& vehicleOf(const DemoCompany& c, int n)
{
    return kVehicles[c.base == 0 ? n : 6 + n];
}

// The register's own demo vehicles take the first system numbers.
constexpr int kRegisterSeeded = 11;

void insertVehicle(QSqlDatabase& db, const Vehicle& v, int n)
{
    exec(db,
         u"INSERT INTO MCOI (DocEntry, DocNum, CDocNum, Name, PlateNum, AreaCode, Telephone, ExtsNum, Sex, Mobile1, "
         u"Mobile2, Mobile3, QQ, Email, CompnyID, District2, District3, District4, Address, CarTypeID, CarTpOrg, VIN, "
         u"VINOrg, HasChk, Credate, CorpID, Status, creMan) VALUES (?, ?, '', ?, ?, '021', '', '', ?, ?, '', '', '', "
         u"'', '', '', '', '', '', ?, ?, ?, 0, 0, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {QString::fromUtf16(v.id), u"CL%1"_s.arg(kRegisterSeeded + n, 6, 10, QChar(u'0')), QString::fromUtf16(v.name),
          QString::fromUtf16(v.plate), QStringView(v.name).endsWith(u"女士") ? u"女"_s : u"男"_s,
          u"1391000%1"_s.arg(1000 + n), v.carId, v.carType, QString::fromUtf16(v.vin),
          at(30 + n, 10, 0), v.corp, codes::recLive,
          v.corp == kWorkshop ? demo::kWorkshopKeepr : demo::kDealerKeepr});
}

// Who made a demo document: the company's user or its administrator.
enum Maker { User, Admin };

const QString& makerOf(const DemoCompany& c, Maker m)
{
    return m == Admin ? c.admin : c.user;
}

struct Enquiry {
    int n;
    Maker maker;
    int vehicle;
    QString status;
    QString inqStats;
    int daysAgo;
    QString subState = {};
    QString billType = {};
    int inputKind = 0;
    int lastLink = 0;        // the enquiry this one is the platform's solution of
    bool corrected = false;  // the platform corrected the car model
    QString brkReson = {};
};

struct Line {
    int enquiry;
    int line;
    int catalogue;  // 0: a part of the workshop's own
    QString ownName;
    QString quality;
    int num;
    QString cstPartNo;
    QString remark;
    QString inqStats;
    int lastKind = -1;
    int nextKind = -1;
    QString brkReson = {};
};

struct Quote {
    int enquiry;
    int line;
    int supplier;
    const char16_t* price;
    QString quality;
    int isEftv;
    int odDay = 0;  // days to order; 0: in stock
    const char16_t* priceBak = u"";
    const char16_t* qltBak = u"";
};

struct Supplier {
    const char16_t* id;
    const char16_t* name;
    const char16_t* userId;
    const char16_t* userName;
    const char16_t* account;
    const char16_t* fullName;
    const char16_t* userAccount;
};

const Supplier kSuppliers[] = {
    {u"5A1E0000-0000-4000-8000-000000000001", u"申城汽配城", u"5A1E0001-0000-4000-8000-000000000001", u"王强",
     u"3100000021", u"申城汽配城有限公司", u"wangqiang"},
    {u"5A1E0000-0000-4000-8000-000000000002", u"鑫达配件", u"5A1E0001-0000-4000-8000-000000000002", u"刘敏",
     u"3100000022", u"鑫达汽车配件经营部", u"liumin"},
    {u"5A1E0000-0000-4000-8000-000000000003", u"恒通汽配", u"5A1E0001-0000-4000-8000-000000000003", u"周杰",
     u"3100000023", u"恒通汽配贸易有限公司", u"zhoujie"},
};

// The suppliers are companies of the platform with the clerk who quotes, so that a quotation's supplier can be
// talked to. The clerks have no password: they never log in here.
void insertSupplier(QSqlDatabase& db, const Supplier& s)
{
    exec(db, u"INSERT INTO Corps (CorpGUID, CorpAccount, CorpName, CorpShortName, Enabled, Credate) "
             u"VALUES (?, ?, ?, ?, 1, ?) ON CONFLICT DO NOTHING"_s,
         {QString::fromUtf16(s.id), QString::fromUtf16(s.account), QString::fromUtf16(s.fullName),
          QString::fromUtf16(s.name), nowText()});
    exec(db, u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, UserShowName, DefImeName, "
             u"Enabled, Credate) VALUES (?, ?, ?, '', ?, ?, '', 1, ?) ON CONFLICT DO NOTHING"_s,
         {QString::fromUtf16(s.userId), QString::fromUtf16(s.id), QString::fromUtf16(s.userAccount),
          QString::fromUtf16(s.userName), QString::fromUtf16(s.userName), nowText()});
}

void insertEnquiry(QSqlDatabase& db, const DemoCompany& c, const Enquiry& e)
{
    const Vehicle& v = vehicleOf(c, e.vehicle);
    const QString& creator = makerOf(c, e.maker);
    const bool submitted = e.inqStats != codes::pstNotSubmitted;
    const bool done = e.inqStats == codes::pstConfirmed;
    const bool refused = e.inqStats == codes::pstCancelled;
    const QString created = at(e.daysAgo, 9 + e.n % 8, (e.n * 7) % 60);
    const QString docNum = u"XJ"_s + QDate::currentDate().addDays(-e.daysAgo).toString(u"yyMMdd"_s)
                           + u"%1"_s.arg(c.n(e.n), 4, 10, QChar(u'0'));
    exec(db,
         u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, ChatGUID, Lever, Status, InqStats, SubEqSt, LastLkID, "
         u"BillType, InputKind, MaxSrlNo, CarType, KQOwnID, KQOwnName, PlateNum, CarID, CarTypeName, OldCarID, VIN, "
         u"Remark, Linkman, CreMan, SalesMan, IsSendMsg, BlHisID, Credate, CmplDate, ExpEdDat, EndDate, BrkDate, "
         u"BrkReson) VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, 0, '', ?, ?, ?, "
         u"?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {enquiryId(c.n(e.n)), c.corp, docNum, u"E1A70002-0000-4000-8000-%1"_s.arg(c.n(e.n), 12, 10, QChar(u'0')),
          e.status, e.inqStats, e.subState, e.lastLink ? enquiryId(c.n(e.lastLink)) : QString(u""_s),
          e.billType.isEmpty() ? codes::invNone : e.billType, e.inputKind, v.carType, QString::fromUtf16(v.id),
          QString::fromUtf16(v.name), QString::fromUtf16(v.plate), v.carId,
          QString::fromUtf16(v.carName), e.corrected ? u"LY0100002"_s : QString(u""_s), QString::fromUtf16(v.vin),
          creator, creator, created, submitted ? at(e.daysAgo, 17, 30) : QVariant(),
          e.inqStats == codes::pstPending ? at(e.daysAgo - 1, 11, 0) : QVariant(),
          done ? at(e.daysAgo > 0 ? e.daysAgo - 1 : 0, 15, 20) : QVariant(),
          refused ? at(e.daysAgo > 0 ? e.daysAgo - 1 : 0, 10, 5) : QVariant(), e.brkReson});
}

void insertLine(QSqlDatabase& db, const DemoCompany& c, const QString& creator, const Line& l, int daysAgo)
{
    const int enquiry = c.n(l.enquiry);
    exec(db,
         u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, ChatGUID, Lever, KQPartID, PartName, SerialNo, "
         u"PartType, CstQlt, Num, CstPartNO, PartNO, Remark, Status, InqStats, BrkReson, LastKind, NextKind, CfgCnfrm, "
         u"CreMan, Credate) VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, 0, ?, ?) ON CONFLICT DO NOTHING"_s,
         {lineId(enquiry, l.line), c.corp, enquiryId(enquiry),
          u"E1A70003-0000-4000-8000-%1%2"_s.arg(enquiry, 8, 10, QChar(u'0')).arg(l.line, 4, 10, QChar(u'0')),
          l.catalogue ? catalogueId(l.catalogue) : u"C7A10000-0000-4000-8000-%1"_s.arg(l.line, 12, 10, QChar(u'0')),
          l.ownName, l.line, l.catalogue ? 0 : 1, l.quality, l.num, l.cstPartNo,
          l.remark, codes::recLive, l.inqStats, l.brkReson, l.lastKind, l.nextKind, creator,
          at(daysAgo, 9, 0)});
}

void insertConfig(QSqlDatabase& db, const DemoCompany& c, int demoEnquiry, int line, int order,
                  const char16_t* name, const char16_t* value)
{
    const int enquiry = c.n(demoEnquiry);
    exec(db,
         u"INSERT INTO OIPD3 (DatarowID, CorpGUID, DocEntry, InquiryID, ConfigID, CfgValueID, ShowOrder, Name, "
         u"CfgValue, CreMan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {u"E1A70004-0000-4000-8000-%1%2%3"_s.arg(enquiry, 6, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0')).arg(
              order, 2, 10, QChar(u'0')),
          c.corp, lineId(enquiry, line), enquiryId(enquiry),
          u"C0F10000-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0')),
          u"C0F20000-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0')), order, QString::fromUtf16(name),
          QString::fromUtf16(value), c.admin});
}

void insertQuote(QSqlDatabase& db, const DemoCompany& c, const Quote& q, int index)
{
    const Supplier& s = kSuppliers[q.supplier];
    const int id = c.n(index);
    exec(db,
         u"INSERT INTO OIPQ (DatarowID, CorpGUID, DocEntry, InquiryID, SupplyID, SupplyName, CreMan, "
         u"CreManName, Price, Quality, QltBak, PriceBak, BillType, SDocNum, OdStat, ODDay, IsEftv, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {u"E1A70005-0000-4000-8000-%1"_s.arg(id, 12, 10, QChar(u'0')), c.corp, lineId(c.n(q.enquiry), q.line),
          enquiryId(c.n(q.enquiry)), QString::fromUtf16(s.id), QString::fromUtf16(s.name), QString::fromUtf16(s.userId),
          QString::fromUtf16(s.userName), money(q.price), q.quality, QString::fromUtf16(q.qltBak),
          QString::fromUtf16(q.priceBak), codes::invVat, u"BJ%1"_s.arg(id, 6, 10, QChar(u'0')), q.odDay > 0 ? 1 : 0,
          q.odDay, q.isEftv, at(0, 8, index % 60)});
}

}  // namespace

void seedEnquiryDemo(QSqlDatabase& db, const ServerOptions&)
{
    using namespace codes;
    for (const Supplier& supplier : kSuppliers)
        insertSupplier(db, supplier);
    int vehicle = 0;
    for (const Vehicle& v : kVehicles)
        insertVehicle(db, v, ++vehicle);
    const Enquiry enquiries[] = {
        {1, User, 0, recDraft, pstNotSubmitted, 0},
        {2, User, 1, recLive, pstPending, 0, {}, invOrdinary},
        {3, Admin, 2, recLive, pstPending, 1, ssHasSolution, invVat},
        {4, Admin, 3, recLive, pstConfirmed, 2, {}, invVat},
        {5, User, 4, recLive, pstCancelled, 3, {}, {}, 0, 0, false, u"该车型配件暂无货源，建议到4S店采购。"_s},
        {6, Admin, 2, recLive, pstConfirmed, 4, {}, invVat, 1, 3},
        {7, User, 0, recLive, pstConfirmed, 5, {}, invOrdinary, 0, 0, true},
        {8, User, 1, recLive, pstPending, 6},
        {9, Admin, 3, recLive, pstConfirmed, 8, {}, invVat},
        {10, User, 2, recLive, pstConfirmed, 10},
        {11, Admin, 0, recLive, pstPending, 12},
        {12, User, 1, recDraft, pstNotSubmitted, 14},
        {13, Admin, 3, recLive, pstConfirmed, 17, {}, invOrdinary},
        {14, User, 2, recLive, pstConfirmed, 20},
        {15, User, 0, recVoided, pstNotSubmitted, 9},
        {16, Admin, 1, recVoided, pstNotSubmitted, 15},
    };
    // The dealer's first enquiry, from before it had the whole set: in the workshop's numbers, for its first
    // vehicle. Its line and quotation are the last of the tables below.
    constexpr int kDealerFirst = 17;
    constexpr int kDealerFirstQuote = 16;
    const DemoCompany& first = demo::kDealerFirstDemo;
    insertEnquiry(db, first, {kDealerFirst, Admin, 5, recLive, pstPending, 0});

    // The long description shows cut in the card and whole in its hint.
    const QString longRemark =
        u"原车配件在左前轮处有异响，需要同时更换固定卡子和防尘套，请报原厂件和品牌件两种价格"_s;
    const Line lines[] = {
        {1, 1, 2, u""_s, pqNew, 1, u""_s, u""_s, pstNotSubmitted},
        {1, 2, 11, u""_s, pqNew, 1, u""_s, u""_s, pstNotSubmitted},
        {2, 1, 2, u""_s, pqNew, 1, u"1K0698151"_s, u""_s, pstPending},
        {2, 2, 5, u""_s, pqNew, 2, u""_s, longRemark, pstPending},
        {2, 3, 0, u"左前门饰板卡扣"_s, pqUsed, 6, u""_s, u""_s, pstPending},
        {3, 1, 23, u""_s, pqNew, 1, u""_s, u""_s, pstPending, 0, 3},
        {3, 2, 21, u""_s, pqNew, 1, u""_s, u""_s, pstPending, 0, 0},
        {4, 1, 32, u""_s, pqNew, 2, u"A2043200130"_s, u""_s, pstConfirmed},
        {4, 2, 9, u""_s, pqNew, 1, u""_s, u""_s, pstConfirmed},
        {4, 3, 13, u""_s, pqNew, 4, u""_s, u""_s, pstConfirmed},
        {5, 1, 21, u""_s, pqNew, 1, u""_s, u""_s, pstCancelled, -1, -1, u"暂无此车型配件"_s},
        {5, 2, 23, u""_s, pqNew, 1, u""_s, u""_s, pstCancelled, -1, -1, u"暂无此车型配件"_s},
        {6, 1, 23, u""_s, pqNew, 1, u""_s, u""_s, pstConfirmed, 3},
        {6, 2, 0, u"前大灯灯泡（卤素）"_s, pqNew, 2, u""_s, u""_s, pstConfirmed},
        {7, 1, 38, u""_s, pqNew, 1, u""_s, u""_s, pstConfirmed},
        {7, 2, 10, u""_s, pqNew, 1, u""_s, u""_s, pstConfirmed},
        {8, 1, 4, u""_s, pqNew, 2, u""_s, u""_s, pstPending},
        {9, 1, 13, u""_s, pqNew, 4, u""_s, u""_s, pstConfirmed},
        {10, 1, 1, u""_s, pqNew, 1, u""_s, u""_s, pstConfirmed},
        {11, 1, 9, u""_s, pqNew, 1, u""_s, u""_s, pstPending},
        {12, 1, 10, u""_s, pqNew, 1, u""_s, u""_s, pstNotSubmitted},
        {13, 1, 11, u""_s, pqNew, 1, u""_s, u""_s, pstConfirmed},
        {14, 1, 32, u""_s, pqNew, 2, u""_s, u""_s, pstConfirmed},
        {15, 1, 2, u""_s, pqNew, 1, u""_s, u""_s, pstNotSubmitted},
        {16, 1, 9, u""_s, pqNew, 1, u""_s, u""_s, pstNotSubmitted},
    };
    insertLine(db, first, first.admin, {kDealerFirst, 1, 2, u""_s, pqNew, 1, u""_s, u""_s, pstPending}, 0);
    QHash<int, const Enquiry*> byNumber;
    for (const Enquiry& e : enquiries)
        byNumber.insert(e.n, &e);
    for (const DemoCompany* c : demo::kDemoCompanies) {
        for (const Enquiry& e : enquiries)
            insertEnquiry(db, *c, e);
        for (const Line& l : lines) {
            const Enquiry& e = *byNumber.value(l.enquiry);
            insertLine(db, *c, makerOf(*c, e.maker), l, e.daysAgo);
        }
        insertConfig(db, *c, 2, 1, 1, u"安装位置", u"前轮");
        insertConfig(db, *c, 2, 1, 2, u"摩擦材料", u"陶瓷");
        insertConfig(db, *c, 4, 1, 1, u"安装位置", u"前左");
        insertConfig(db, *c, 4, 1, 2, u"减震类型", u"原厂规格");
        insertConfig(db, *c, 7, 1, 1, u"容量", u"60Ah");
    }

    const Quote quotes[] = {
        {2, 1, 0, u"268.00", pqGenuine, 1, 0, u"含税价，包邮"},
        {2, 1, 1, u"185.50", pqOESupplier, 1, 2},
        {2, 2, 2, u"420.00", pqDomestic, 1},
        {3, 1, 0, u"1350.00", pqGenuine, 1, 5},
        {4, 1, 0, u"860.00", pqGenuine, 1, 0, u"", u"原厂正品"},
        {4, 1, 2, u"520.00", pqDomestic, 0},
        {4, 2, 1, u"45.00", pqOESupplier, 1},
        {4, 3, 1, u"38.50", pqGenuine, 1, 3},
        {6, 1, 0, u"1280.00", pqGenuine, 1},
        {7, 1, 2, u"560.00", pqDomestic, 1},
        {7, 2, 1, u"55.00", pqOESupplier, 0},
        {9, 1, 0, u"42.00", pqGenuine, 1},
        {10, 1, 1, u"210.00", pqOESupplier, 1},
        {13, 1, 2, u"68.00", pqDomestic, 0},
        {14, 1, 0, u"780.00", pqGenuine, 1},
        {kDealerFirst, 1, 0, u"300.00", pqGenuine, 1},
        // Last, so that the quotations before keep their ids.
        {6, 2, 0, u"38.00", pqGenuine, 1},
    };
    for (const DemoCompany* c : demo::kDemoCompanies) {
        int index = 0;
        for (const Quote& q : quotes) {
            ++index;
            if (q.enquiry != kDealerFirst)
                insertQuote(db, *c, q, index);
        }
    }
    insertQuote(db, first, quotes[kDealerFirstQuote - 1], kDealerFirstQuote);
}

// The demo enquiries' line counters: a header's MaxSrlNo is the highest number its lines were given (the demo
// lines are numbered 1…n, and the solution demo adds lines to an enquiry of this file), so a part added to a demo
// enquiry takes the next number. Runs after every demo seed that adds enquiry lines, and mends an older demo
// database whose headers were seeded with 0.
void seedEnquirySerialCounters(QSqlDatabase& db, const ServerOptions&)
{
    const QString highest = u"COALESCE((SELECT MAX(l.SerialNo) FROM OIPD l WHERE l.InquiryID = OIDD.DocEntry AND "
                            u"l.CorpGUID = OIDD.CorpGUID), 0)"_s;
    exec(db,
         u"UPDATE OIDD SET MaxSrlNo = "_s + highest + u" WHERE CorpGUID IN (?, ?) AND COALESCE(MaxSrlNo, 0) < "_s
             + highest,
         {kWorkshop, kDealer});
}

}  // namespace server
