// Demo data of the enquiry wizard for each demo company: a submitted enquiry for a vehicle of its register, with
// two vehicle pictures and a picture on each of its two lines (what a copy of it offers to take over).
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates.

#include "server/areas/EnquiryWizard.h"

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/DemoFiles.h"
#include "server/areas/CarModels.h"
#include "server/areas/DemoIds.h"
#include "server/areas/EnquiryArea.h"

#include <QDate>
#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;

using demo::DemoCompany;
// The number of the wizard's enquiry among the demo enquiries.
constexpr int kEnquiryNumber = 31;

// The company's vehicle of the register the enquiry is for, and who asks.
struct WizardVehicle {
    // The demo company the enquiry is seeded for; its corp, admin and number scheme feed every id
    // and row below.
    const DemoCompany& company;
    QString vehicle;
    QString model;
    QString modelName;
    QString owner;
    QString plate;
    QString vin;
    QString linkman;
    QString phone;
};

// Both entries are seeded in this order; an entry whose company has no BCPL row is skipped by
// seedEnquiryWizardDemo.
const WizardVehicle kWizardVehicles[] = {
    {demo::kWorkshopDemo, u"CD000000-0000-4000-8000-000000000001"_s, u"CA000000-0000-4000-8000-000000000201"_s,
     u"速驰 2014款 1.4TSI 自动豪华型"_s, u"王先生的车"_s, u"粤A12345"_s, u"LFV2A21K8E3052817"_s, u"李华"_s,
     u"13800138001"_s},
    // The dealer's customer 梁先生 (EnquiryDemo.cpp).
    {demo::kDealerDemo, u"C0A1B2C3-0000-4000-8000-000000000007"_s, carmodels::kDemoModelSingle,
     u"澄驰 L7 2012款 1.6L 手动"_s, u"梁先生"_s, u"粤E6K218"_s, u"LSVAM4187C2190418"_s, u"周立新"_s,
     u"13900139000"_s},
};

// Builds a fixed GUID text from an eight-character prefix and n padded to twelve digits, so
// fixedId("F1C70001", 5) gives "F1C70001-0000-4000-8000-000000000005"; the same inputs give the
// same id on every run, which lets ON CONFLICT DO NOTHING skip rows already there.
QString fixedId(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}

QString enquiryOf(const DemoCompany& c)
{
    // Uses the same id form as the other demo enquiries, numbered by the company's own n of
    // kEnquiryNumber.
    return fixedId("E1A70000", c.n(kEnquiryNumber));
}

QString lineId(const DemoCompany& c, int n)
{
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(c.n(kEnquiryNumber), 8, 10, QChar(u'0')).arg(n, 4, 10, QChar(u'0'));
}

struct Picture {
    // The stored files are this name plus ".jpg" and "-small.jpg".
    const char16_t* resource;  // below :/server/enquiry-pictures/
    const char16_t* name;
    const char16_t* remark;
    // The enquiry or enquiry line the picture is shown on.
    QString docId;
    // The file group the picture pair is filed under.
    QString group;
};

// Stores a resource file as an uploaded file of the company.
void storeFile(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c, const QString& fileId,
               const QString& resource, const QString& title)
{
    demo::storeDemoFile(db, options, resource, {fileId, c.corp, c.admin, codes::fgCarModel, title});
}

void seedPictures(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c)
{
    const QString enquiry = enquiryOf(c);
    const Picture pictures[] = {
        {u"front", u"车头正面", u"前保险杠左侧有刮痕", enquiry, codes::fgCarModel},
        {u"nameplate", u"车辆铭牌", u"", enquiry, codes::fgCarModel},
        {u"pads", u"旧刹车片", u"磨损到报警线", lineId(c, 1), codes::fgEnquiryPart},
        {u"filter", u"空调滤芯位置", u"", lineId(c, 2), codes::fgEnquiryPart},
    };
    // Counts pictures from 1, so picture n gets the large, small and pair ids F1C70001, F1C70002
    // and F1C70003 with c.n(n).
    int n = 0;
    for (const Picture& p : pictures) {
        ++n;
        const QString large = fixedId("F1C70001", c.n(n));
        const QString small = fixedId("F1C70002", c.n(n));
        const QString name = QString::fromUtf16(p.name);
        storeFile(db, options, c, large, QString::fromUtf16(p.resource) + u".jpg"_s, name);
        storeFile(db, options, c, small, QString::fromUtf16(p.resource) + u"-small.jpg"_s, name);
        // Ties the two stored files to the enquiry or line given as docId, under the picture's
        // group.
        exec(db,
             u"INSERT INTO ImagePairs (LinkNum, CorpGUID, UserGUID, DocID, FilGrpID, LargeID, SmallID, Name, Remark, "
             u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {fixedId("F1C70003", c.n(n)), c.corp, c.admin, p.docId, p.group, large, small, name,
              QString::fromUtf16(p.remark), nowText()});
    }
}

void seedEnquiry(QSqlDatabase& db, const WizardVehicle& w)
{
    const DemoCompany& c = w.company;
    const QString enquiry = enquiryOf(c);
    // Yesterday at 10:20, used as both the creation and the completion time.
    const QString created = rpc::dateTimeToWire(QDateTime(QDate::currentDate().addDays(-1), QTime(10, 20)));
    // Follows nextDocNum's form, "XJ" plus yesterday's yyMMdd plus four digits; the digits come
    // from the company's enquiry number rather than the daily counter.
    const QString docNum = u"XJ"_s + QDate::currentDate().addDays(-1).toString(u"yyMMdd"_s)
                           + u"%1"_s.arg(c.n(kEnquiryNumber), 4, 10, QChar(u'0'));
    // MaxSrlNo is 2 for the two lines below; the model's catalogue name is used when CarModels has
    // it, else the fixed name of the vehicle entry.
    exec(db,
         u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, ChatGUID, Lever, Status, InqStats, SubEqSt, LastLkID, "
         u"BillType, InputKind, MaxSrlNo, CarType, KQOwnID, KQOwnName, PlateNum, CarID, CarTypeName, OldCarID, VIN, "
         u"Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, CreMan, SalesMan, IsSendMsg, BlHisID, Credate, "
         u"CmplDate) VALUES (?, ?, ?, ?, 2, ?, ?, '', '', ?, 0, 2, 0, ?, ?, ?, ?, "
         u"COALESCE((SELECT m.Name FROM CarModels m WHERE m.DocEntry = ?), ?), '', ?, ?, ?, '020', '38880001', '', "
         u"?, ?, ?, 1, '', ?, ?) ON CONFLICT DO NOTHING"_s,
         {enquiry, c.corp, docNum, fixedId("E1A70002", c.n(kEnquiryNumber)), codes::recLive, codes::pstConfirmed,
          codes::invNone, w.vehicle, w.owner, w.plate, w.model, w.model, w.modelName, w.vin,
          u"刹车有异响，请报原厂件价格"_s, w.linkman, w.phone, c.admin, c.admin, created, created});
    // A line's serial number, the number of its PartCatalogue id, and its quantity.
    struct Line {
        int n;
        int catalogue;
        int num;
    };
    for (const Line& l : {Line{1, 2, 1}, Line{2, 11, 1}}) {
        // Each line is live and confirmed, with no previous or next link kind (-1).
        exec(db,
             u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, ChatGUID, Lever, KQPartID, PartName, SerialNo, PartType, "
             u"CstQlt, Num, CstPartNO, PartNO, Remark, Status, InqStats, BrkReson, LastKind, NextKind, CfgCnfrm, CreMan, "
             u"Credate) VALUES (?, ?, ?, ?, 2, ?, '', ?, 0, ?, ?, '', '', '', ?, ?, '', -1, -1, 0, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
             {lineId(c, l.n), c.corp, enquiry,
              u"E1A70003-0000-4000-8000-%1%2"_s.arg(c.n(kEnquiryNumber), 8, 10, QChar(u'0')).arg(l.n, 4, 10, QChar(u'0')),
              u"9A4F0C2D-6B1E-4F70-8D3A-%1"_s.arg(l.catalogue, 12, 10, QChar(u'0')), l.n, codes::pqNew, l.num,
              codes::recLive, codes::pstConfirmed, c.admin, created});
    }
    // Finished, so that "复制询价单" is offered for it (an older demo database has it still being quoted).
    exec(db, u"UPDATE OIDD SET InqStats = ? WHERE DocEntry = ? AND InqStats = ?"_s,
         {codes::pstConfirmed, enquiry, codes::pstPending});
    // Only lines still pending are moved, so rerunning the seed changes nothing once they are
    // confirmed.
    exec(db, u"UPDATE OIPD SET InqStats = ? WHERE InquiryID = ? AND InqStats = ?"_s,
         {codes::pstConfirmed, enquiry, codes::pstPending});
}

}  // namespace

void seedEnquiryWizardDemo(QSqlDatabase& db, const ServerOptions& options)
{
    for (const WizardVehicle& w : kWizardVehicles) {
        // Demo companies may be absent from the database; their vehicles are then left out.
        QSqlQuery company = exec(db, u"SELECT 1 FROM BCPL WHERE DocEntry = ?"_s, {w.company.corp});
        if (!company.next())
            continue;
        // Ends the lookup before the inserts run on the same connection.
        company.finish();
        // The enquiry and its lines go in before the pictures that name them as their document.
        seedEnquiry(db, w);
        seedPictures(db, options, w.company);
    }
}

}  // namespace server
