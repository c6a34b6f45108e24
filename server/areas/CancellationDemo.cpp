// Demo cancellation applications of each demo company, over its demo purchase orders: two waiting for the platform
// (the lines those orders show as "cancellation applied"), three approved (the cancelled lines and the cancelled
// order) and one rejected. Fixed ids and ON CONFLICT DO NOTHING let the seed run again; dates are relative to
// today.

#include "platform/core/RpcValue.h"
#include "server/Store.h"
#include "server/areas/CancellationArea.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace server::cancellation {

namespace {

using namespace Qt::StringLiterals;
namespace ecodes = enquiry::codes;
namespace pcodes = purchaseorders::codes;

using demo::DemoCompany;
// The platform's after-sales clerk who decided the demo applications.
const QString kClerk = u"F92E806A-0000-4000-8000-0000000000A1"_s;

QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString orderLineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

QString at(int daysAgo, int hour)
{
    return rpc::dateTimeToWire(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, 20)));
}

struct DemoApplication {
    int n;
    int order;
    int line;
    State state;
    const char16_t* reason;
    QString applied;  // the part's state when it was applied for
    int daysAgo;
    const char16_t* remark = u"";
    bool byKeepr = false;
};

void seedCancellationDemo(QSqlDatabase& db, const DemoCompany& c)
{
    QSqlQuery orders = exec(db, u"SELECT 1 FROM POR1 WHERE DatarowID = ?"_s, {orderLineId(c.n(7), 2)});
    if (!orders.next())
        return;
    orders.finish();

    const DemoApplication applications[] = {
        {1, 6, 1, Waiting, u"车主决定更换原厂件，此副厂件不再需要", ecodes::pstConfirmed, 4},
        {2, 7, 1, Waiting, u"下单时数量填错，需重新询价", ecodes::pstConfirmed, 5, u"", true},
        {3, 7, 2, Rejected, u"车辆已修好，不再需要", ecodes::pstConfirmed, 6, u"配件已出库，无法取消采购"},
        {4, 18, 1, Approved, u"型号与车辆不符", ecodes::pstConfirmed, 27, u"同意取消，货款将退回账户余额"},
        {5, 19, 2, Approved, u"客户已在别处购买", pcodes::pstStockReady, 28, u"同意取消", true},
        {6, 14, 1, Approved, u"客户来电取消：车辆已转到其他维修厂", ecodes::pstConfirmed, 19, u"同意整单取消"},
    };
    for (const DemoApplication& a : applications) {
        const QString id = u"D0C7C0A0-0000-4000-8000-%1"_s.arg(c.n(a.n), 12, 10, QChar(u'0'));
        const bool decided = a.state != Waiting;
        exec(db,
             u"INSERT INTO OCGA (DatarowID, CorpGUID, ApplyID, PurchaseID, PartID, ProblemDes, AplPchStats, "
             u"ApplyState, AprRemark, CreMan, Credate, AprMan, AprManName, AprDate) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {id, c.corp, id, orderId(c.n(a.order)), orderLineId(c.n(a.order), a.line), QString::fromUtf16(a.reason),
              a.applied, int(a.state), QString::fromUtf16(a.remark), a.byKeepr ? c.admin : c.user, at(a.daysAgo, 9),
              decided ? kClerk : QString(), decided ? u"售后专员 王敏"_s : QString(),
              decided ? QVariant(at(a.daysAgo - 1, 15)) : QVariant()});
    }
}

}  // namespace

void seedCancellationDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedCancellationDemo(db, *c);
}

}  // namespace server::cancellation
