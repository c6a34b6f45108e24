// The demo companies' departments and staff: each login user of a demo company stands for a staff member of a
// department, so adding a login user offers a staff member to pick and the enquiry wizard finds its contact
// person, without first building the organisation through three stacked dialogs.
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates; a department or staff member
// is numbered when it is first made, and a user who was since given another staff member keeps that one.

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/DemoIds.h"
#include "server/areas/UsersAccess.h"

#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;

struct DemoDepartment {
    const char16_t* key;  // names its fixed id
    const QString& corp;
    const char16_t* name;
    const char16_t* remark;
};

struct DemoStaff {
    const QString& user;
    const char16_t* department;  // the key of its department
    const char16_t* name;
    const char16_t* sex;
    const char16_t* mobile;
};

const QString& kStaffDemoPlatform = demo::kPlatform;

const DemoDepartment kDemoDepartments[] = {
    {u"workshop/office", demo::kWorkshop, u"综合管理部", u"负责企业日常管理"},
    {u"workshop/purchase", demo::kWorkshop, u"配件采购部", u"负责配件询价与采购"},
    {u"dealer/sales", demo::kDealer, u"销售部", u""},
    {u"platform/service", kStaffDemoPlatform, u"客户服务部", u"平台客服"},
    {u"platform/aftersales", kStaffDemoPlatform, u"售后服务部", u"退货审核与收货"},
};

const DemoStaff kDemoStaff[] = {
    {demo::kWorkshopKeepr, u"workshop/office", u"陈志明", u"男", u"13800138000"},
    {demo::kLihua, u"workshop/purchase", u"李华", u"女", u"13800138001"},
    {demo::kDealerKeepr, u"dealer/sales", u"周澄", u"男", u"13900139001"},
    {demo::kServiceUser, u"platform/service", u"林晓", u"女", u"13916600001"},
    {demo::kAfterSalesApprover, u"platform/aftersales", u"王敏", u"女", u"13916600002"},
    {demo::kAfterSalesReceiver, u"platform/aftersales", u"刘强", u"男", u"13916600003"},
};

QString departmentId(const char16_t* key)
{
    return fixedGuid(u"BCRL/demo/"_s + QString::fromUtf16(key));
}

const DemoDepartment& departmentOf(const DemoStaff& s)
{
    for (const DemoDepartment& d : kDemoDepartments)
        if (QStringView(d.key) == QStringView(s.department))
            return d;
    Q_UNREACHABLE();
}

bool rowExists(QSqlDatabase& db, const QString& table, const QString& id)
{
    QSqlQuery q = exec(db, u"SELECT 1 FROM "_s + table + u" WHERE DocEntry = ?"_s, {id});
    return q.next();
}

void seedCompanyStaffDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoDepartment& d : kDemoDepartments) {
        const QString id = departmentId(d.key);
        if (rowExists(db, u"BCRL"_s, id))
            continue;
        exec(db,
             u"INSERT INTO BCRL (DocEntry, DocNum, CDocNum, Name, ParentID, Remark, CorpID, Status, creMan, Credate) "
             u"VALUES (?, '', '', ?, '', ?, ?, ?, '', ?) ON CONFLICT DO NOTHING"_s,
             {id, QString::fromUtf16(d.name), QString::fromUtf16(d.remark), d.corp, domain::codes::recNew, nowText()});
        assignCompanyCode(db, u"BCRL"_s, d.corp, id, u"BM"_s);
    }
    for (const DemoStaff& s : kDemoStaff) {
        const DemoDepartment& d = departmentOf(s);
        const QString staffId = fixedGuid(u"BCFL/demo/"_s + s.user);
        if (!rowExists(db, u"BCFL"_s, staffId)) {
            exec(db,
                 u"INSERT INTO BCFL (DocEntry, DocNum, CDocNum, Name, Sex, DepID, AreaCode, Telephone, ExtsNum, Mobile1, "
                 u"Mobile2, Mobile3, QQ, Email, PostCode, Address, CorpID, Status, creMan, Credate) "
                 u"VALUES (?, '', '', ?, ?, ?, '', '', '', ?, '', '', '', '', '', '', ?, ?, '', ?) ON CONFLICT DO NOTHING"_s,
                 {staffId, QString::fromUtf16(s.name), QString::fromUtf16(s.sex), departmentId(d.key),
                  QString::fromUtf16(s.mobile), d.corp, domain::codes::recNew, nowText()});
            assignCompanyCode(db, u"BCFL"_s, d.corp, staffId, u"YG"_s);
        }
        QSqlQuery details = exec(db, u"SELECT 1 FROM UserDetails WHERE UserGUID = ?"_s, {s.user});
        if (!details.next())
            exec(db,
                 u"INSERT INTO UserDetails (UserGUID, CorpGUID, DocNum, StaffID, Remark) VALUES (?, ?, ?, ?, '') "
                 u"ON CONFLICT DO NOTHING"_s,
                 {s.user, d.corp, users::nextUserDocNum(db, d.corp), staffId});
        else
            exec(db, u"UPDATE UserDetails SET StaffID = ? WHERE UserGUID = ? AND COALESCE(StaffID, '') = ''"_s,
                 {staffId, s.user});
    }
}

}  // namespace

void registerCompanyStaffDemo(Registry& r)
{
    r.addDemoSeed(&seedCompanyStaffDemo);
}

}  // namespace server
