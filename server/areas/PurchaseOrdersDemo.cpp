// Demo purchase orders of each demo company, bought from the quotations of its demo enquiries: orders in every
// state (pending, with a platform solution, the solution itself, confirmed, stock ready, shipped, received,
// cancelled, voided as a whole and partly), with one to three vehicles, parts in their own states (a cancellation
// applied for, voided), payments by balance, deposit or both (with their online payment records, one of them
// failed), remarks, pictures, priority and supplier-entered orders; 27 live orders, so the list has three pages.
// The dealer also keeps the one order it had before it got the whole set; neither company ever sees the other's.
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates; dates are relative to today.

#include "platform/core/FileGroups.h"
#include "platform/core/Money.h"
#include "server/Store.h"
#include "server/areas/DemoFiles.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace server::purchaseorders {

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry::codes;
using purchaseorders::codes::pstReceived;
using purchaseorders::codes::pstShipped;
using purchaseorders::codes::pstStockReady;
using purchaseorders::codes::rsCancelApplied;

using demo::DemoCompany;

QString demoId(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}
QString orderId(int n)
{
    return demoId("D0C70000", n);
}
QString orderLineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString quoteId(int n)
{
    return u"E1A70005-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

struct DemoLine {
    int quote;  // the demo enquiries' quotation it was bought at
    int num = 1;
    QString pchStats = {};  // empty: the order's
    int isRtApply = 0;
    int lastKind = -1;
    int nextKind = -1;
    bool voided = false;
    const char16_t* remark = u"";
    int pictures = 0;
};

struct DemoOrder {
    int n;
    int daysAgo;
    QString pchStats;
    QList<DemoLine> lines;
    QString billType = invNone;
    const char16_t* settlement = u"在线支付";
    const char16_t* logistics = u"快递";
    int payStats = 0;
    const char16_t* deduction = u"0";
    const char16_t* deposit = u"0";
    int isAbnormal = 0;
    bool voided = false;
    int inputKind = 0;
    int priority = 0;
    int solutionOf = 0;  // the order this one replaced as the platform's solution
    const char16_t* cancelReason = u"";
    int pictures = 0;
    const char16_t* remark = u"";
    bool failedPayment = false;  // an online payment that did not go through
    bool byBalance = false;      // paid (payStats 1) from the balance, not online: the ledger has its move
};

Money money(const char16_t* text)
{
    return *Money::parse(QString::fromUtf16(text));
}

QString createdAt(const DemoOrder& o)
{
    const QDateTime t(QDate::currentDate().addDays(-o.daysAgo), QTime(8 + o.n % 10, (o.n * 13) % 60));
    return rpc::dateTimeToWire(t);
}

// Stores a demo picture as a file the company uploaded and links it to a document of a file group.
void addPicture(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c, int n, const QString& docId,
                const QString& group, const char16_t* resource, const char16_t* name)
{
    const QString large = demoId("D0C70005", c.n(n));
    const QString small = demoId("D0C70006", c.n(n));
    const QString title = QString::fromUtf16(name);
    demo::storeDemoFile(db, options, QString::fromUtf16(resource) + u".jpg"_s, {large, c.corp, c.admin, group, title});
    demo::storeDemoFile(db, options, QString::fromUtf16(resource) + u"-small.jpg"_s,
                        {small, c.corp, c.admin, group, title});
    exec(db,
         u"INSERT INTO ImagePairs (LinkNum, CorpGUID, UserGUID, DocID, FilGrpID, LargeID, SmallID, Name, Remark, "
         u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?) ON CONFLICT DO NOTHING"_s,
         {demoId("D0C70007", c.n(n)), c.corp, c.admin, docId, group, large, small, QString::fromUtf16(name),
          nowText()});
}

// The order's online payments: the deposit and the rest when the order was paid online.
void addPayments(QSqlDatabase& db, const DemoCompany& c, const DemoOrder& o, const QString& payer, Money rest,
                 Money deposit)
{
    const int order = c.n(o.n);
    const bool online = QStringView(o.settlement) == u"在线支付" || QStringView(o.settlement) == u"转账";
    struct Payment {
        Money amount;
        int payStat;
    };
    QList<Payment> payments;
    if (deposit > Money())
        payments.append({deposit, 0});
    if (o.payStats == 1 && online && !o.byBalance && rest > Money())
        payments.append({rest, 0});
    // The failed attempt of an order is one of the payment area's demo records (it lists them under "充值支付").
    int n = 0;
    for (const Payment& p : payments) {
        ++n;
        const QDateTime at = QDateTime(QDate::currentDate().addDays(-o.daysAgo), QTime(8 + o.n % 10, 0)).addSecs(n * 1800);
        const bool done = p.payStat == 0;
        exec(db,
             u"INSERT INTO OPAY (DatarowID, CorpGUID, PurchaseID, OrderAmount, Kind, SubKind, PayStat, CreMan, BankID, "
             u"PayAmount, DealID, DealTime, Credate) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {u"D0C70008-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(n, 4, 10, QChar(u'0')), c.corp,
              orderId(order), moneyToSql(p.amount), o.n % 2, p.payStat, payer, done ? u"ICBC"_s : QString(u""_s),
              moneyToSql(done ? p.amount : Money()),
              done ? at.toString(u"yyyyMMddhhmmss"_s) + u"%1"_s.arg(order, 4, 10, QChar(u'0')) : QString(u""_s),
              done ? QVariant(rpc::dateTimeToWire(at.addSecs(120))) : QVariant(), rpc::dateTimeToWire(at)});
    }
}

// Writes one order and its lines; the lines take part name, price, supplier and vehicle from their quotation.
// False when a quotation is missing (the enquiry demo did not run).
bool insertOrder(QSqlDatabase& db, const DemoCompany& c, const DemoOrder& o)
{
    const QString& corp = c.corp;
    const QString& creator = o.n % 3 == 0 ? c.admin : c.user;
    const int order = c.n(o.n);
    const QString created = createdAt(o);
    Money amount;
    int serial = 0;
    for (const DemoLine& l : o.lines) {
        QSqlQuery q = exec(db,
                           u"SELECT q.DocEntry, q.InquiryID, q.SupplyID, d.KQOwnID, d.CarID, "
                           u"COALESCE(NULLIF(p.PartName, ''), (SELECT g.Name FROM PartCatalogue g "
                           u"WHERE g.DocEntry = p.KQPartID), ''), q.Quality, q.Price FROM OIPQ q "
                           u"JOIN OIPD p ON p.DocEntry = q.DocEntry JOIN OIDD d ON d.DocEntry = q.InquiryID "
                           u"WHERE q.DatarowID = ? AND q.CorpGUID = ?"_s,
                           {quoteId(c.n(l.quote)), corp});
        if (!q.next())
            return false;
        const Money price = moneyFromSql(q.value(7)).value_or(Money());
        if (!l.voided)
            amount += price * l.num;
        const bool delivered = o.pchStats == pstShipped || o.pchStats == pstReceived;
        const QString lineState = l.pchStats.isEmpty() ? o.pchStats : l.pchStats;
        exec(db,
             u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, ShopID, InqPrcID, InqPartID, InquiryID, "
             u"SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, LineTotal, Remark, Credate, Status, PchStats, "
             u"IsRtApply, LastKind, NextKind, DlvCfmID) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
             u"?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {orderLineId(order, ++serial), corp, orderId(order), serial, quoteId(c.n(l.quote)), q.value(0), q.value(1),
              q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), moneyToSql(price), l.num,
              moneyToSql(price * l.num), QString::fromUtf16(l.remark), created, l.voided ? recVoided : recLive,
              lineState, l.isRtApply, l.lastKind, l.nextKind,
              delivered && !l.voided ? demoId("D0C70004", order) : QString(u""_s)});
        // An older demo database marked the lines applied for with a state the order lists have no word for.
        exec(db, u"UPDATE POR1 SET PchStats = ? WHERE DatarowID = ? AND CorpGUID = ? AND PchStats = ?"_s,
             {lineState, orderLineId(order, serial), corp, rsCancelApplied});
    }
    const Money deduction = money(o.deduction);
    const Money deposit = money(o.deposit);
    const QString settlement = QString::fromUtf16(o.settlement);
    const bool onDelivery = settlement == u"代收" || settlement == u"POS刷卡";
    const QString docNum = u"CG"_s + QDate::currentDate().addDays(-o.daysAgo).toString(u"yyMMdd"_s)
                           + u"9%1"_s.arg(order, 5, 10, QChar(u'0'));
    const Money due = o.payStats == 1 ? Money() : amount - deduction - deposit;
    // What was paid besides the deduction: the deposit, and the rest when the balance paid it.
    const Money paid = o.byBalance && o.payStats == 1 ? amount - deduction : deposit;
    exec(db,
         u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, BillType, Status, PchStats, OrderAmount, DdtnPay, PayMoney, "
         u"Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, StmtType, Settlment, Logistics, FDArvTo, FrDpNtNmID, "
         u"District2, District3, District4, DlvAddr, IsSendMsg, TempID, CreMan, Credate, IsAbnormal, PayStats, OthrPay, "
         u"LastLkID, InputKind, Priority, PCRemark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '020', '38880001', '', "
         u"?, ?, ?, ?, '', '', '', '', '', ?, 1, '', ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {orderId(order), corp, docNum, o.billType, o.voided ? recVoided : recLive, o.pchStats, moneyToSql(amount),
          moneyToSql(deduction), moneyToSql(due), QString::fromUtf16(o.remark),
          QString::fromUtf16(c.linkman), QString::fromUtf16(c.phone), onDelivery ? 1 : 0, settlement,
          QString::fromUtf16(o.logistics), QString::fromUtf16(c.address), creator, created, o.isAbnormal,
          o.payStats, moneyToSql(paid), o.solutionOf ? demoId("D0C70002", c.n(o.solutionOf)) : QString(u""_s),
          o.inputKind, o.priority, QString::fromUtf16(o.cancelReason)});
    addPayments(db, c, o, creator, amount - deduction - deposit, deposit);
    return true;
}

}  // namespace

void seedPurchaseOrdersDemo(QSqlDatabase& db, const ServerOptions& options)
{
    for (const DemoCompany* c : demo::kDemoCompanies) {
        QSqlQuery company = exec(db, u"SELECT 1 FROM BCPL WHERE DocEntry = ?"_s, {c->corp});
        if (!company.next())
            return;
    }

    const char16_t* longRemark = u"配件到货后请先电话联系前台，车辆周五下午进场，需要提前确认配件型号、生产日期和外包装是否完好";
    const DemoOrder orders[] = {
        {.n = 1, .daysAgo = 0, .pchStats = pstPending, .lines = {{.quote = 1, .remark = u"请尽快发货"}, {.quote = 10}},
         .billType = invOrdinary, .remark = u"周六前送到", .failedPayment = true},
        {.n = 2, .daysAgo = 1, .pchStats = pstPending, .lines = {{.quote = 4, .nextKind = 2}, {.quote = 9, .nextKind = 0}},
         .billType = invVat, .settlement = u"转账", .logistics = u"汽运", .isAbnormal = 3},
        {.n = 3, .daysAgo = 2, .pchStats = pstPending,
         .lines = {{.quote = 13, .lastKind = 0}, {.quote = 15, .num = 2, .lastKind = 2}}, .billType = invVat,
         .priority = 1, .solutionOf = 20},
        {.n = 4, .daysAgo = 3, .pchStats = pstConfirmed, .lines = {{.quote = 5}, {.quote = 7, .num = 2}},
         .billType = invVat, .logistics = u"大巴", .payStats = 1, .byBalance = true},
        {.n = 5, .daysAgo = 4, .pchStats = pstConfirmed, .lines = {{.quote = 3}}, .billType = invOrdinary,
         .settlement = u"转账", .logistics = u"铁路", .isAbnormal = 2},
        {.n = 6, .daysAgo = 5, .pchStats = pstConfirmed,
         .lines = {{.quote = 8, .num = 4, .isRtApply = 1}, {.quote = 12, .num = 2}}},
        {.n = 7, .daysAgo = 6, .pchStats = pstConfirmed,
         .lines = {{.quote = 2, .isRtApply = 1}, {.quote = 14, .isRtApply = 1}}},
        {.n = 8, .daysAgo = 7, .pchStats = pstStockReady, .lines = {{.quote = 10}, {.quote = 1}},
         .billType = invOrdinary, .logistics = u"空运", .deduction = u"100"},
        {.n = 9, .daysAgo = 9, .pchStats = pstStockReady, .lines = {{.quote = 5, .remark = longRemark}, {.quote = 8, .num = 2}},
         .billType = invVat, .settlement = u"转账", .logistics = u"汽运", .deduction = u"50", .deposit = u"200"},
        {.n = 10, .daysAgo = 11, .pchStats = pstShipped, .lines = {{.quote = 4}}, .billType = invVat,
         .deposit = u"300", .inputKind = 1},
        {.n = 11, .daysAgo = 13, .pchStats = pstShipped, .lines = {{.quote = 9, .pictures = 1}, {.quote = 13}},
         .logistics = u"汽运", .payStats = 1, .pictures = 2},
        {.n = 12, .daysAgo = 15, .pchStats = pstReceived,
         .lines = {{.quote = 15, .remark = longRemark}, {.quote = 7, .num = 4}}, .billType = invVat, .payStats = 1},
        {.n = 13, .daysAgo = 18, .pchStats = pstReceived, .lines = {{.quote = 12, .num = 3}}, .settlement = u"代收",
         .logistics = u"汽运"},
        {.n = 14, .daysAgo = 20, .pchStats = pstCancelled, .lines = {{.quote = 3}}, .billType = invOrdinary,
         .cancelReason = u"客户来电取消：车辆已转到其他维修厂"},
        {.n = 15, .daysAgo = 22, .pchStats = pstCancelled, .lines = {{.quote = 2, .num = 2}},
         .cancelReason = u"超过付款期限，系统自动取消"},
        {.n = 16, .daysAgo = 24, .pchStats = pstShipped, .lines = {{.quote = 10}}, .billType = invOrdinary, .voided = true},
        {.n = 17, .daysAgo = 26, .pchStats = pstPending, .lines = {{.quote = 1}, {.quote = 3}}, .voided = true},
        {.n = 18, .daysAgo = 28, .pchStats = pstConfirmed,
         .lines = {{.quote = 5, .pchStats = pstCancelled, .voided = true}, {.quote = 7}}, .billType = invVat},
        {.n = 19, .daysAgo = 30, .pchStats = pstShipped,
         .lines = {{.quote = 9}, {.quote = 15, .pchStats = pstCancelled, .voided = true}}, .billType = invVat,
         .payStats = 1},
        {.n = 20, .daysAgo = 3, .pchStats = pstPending,
         .lines = {{.quote = 13, .nextKind = 0}, {.quote = 15, .nextKind = 2}}, .billType = invVat, .isAbnormal = 3,
         .voided = true},
        {.n = 21, .daysAgo = 35, .pchStats = pstPending, .lines = {{.quote = 12}}, .settlement = u"代收", .logistics = u"其它"},
        {.n = 22, .daysAgo = 38, .pchStats = pstConfirmed, .lines = {{.quote = 14, .num = 2}, {.quote = 7}},
         .deduction = u"30"},
        {.n = 23, .daysAgo = 40, .pchStats = pstStockReady, .lines = {{.quote = 2}}, .settlement = u"POS刷卡",
         .logistics = u"其它"},
        {.n = 24, .daysAgo = 42, .pchStats = pstShipped,
         .lines = {{.quote = 5}, {.quote = 1, .num = 2}, {.quote = 10}}, .billType = invVat, .payStats = 1, .pictures = 1},
        {.n = 25, .daysAgo = 45, .pchStats = pstReceived, .lines = {{.quote = 8, .num = 2}}, .payStats = 1},
        {.n = 26, .daysAgo = 48, .pchStats = pstReceived, .lines = {{.quote = 4, .pictures = 2}}, .billType = invVat,
         .payStats = 1, .deposit = u"1350"},
        {.n = 27, .daysAgo = 50, .pchStats = pstPending, .lines = {{.quote = 3}}, .billType = invOrdinary},
        {.n = 28, .daysAgo = 53, .pchStats = pstConfirmed, .lines = {{.quote = 13}}, .logistics = u"大巴"},
        {.n = 29, .daysAgo = 56, .pchStats = pstCancelled, .lines = {{.quote = 15}}},
        {.n = 30, .daysAgo = 59, .pchStats = pstReceived, .lines = {{.quote = 9}}, .payStats = 1},
    };
    // The dealer's first order, on the quotation of its first enquiry (EnquiryDemo.cpp).
    if (!insertOrder(db, demo::kDealerFirstDemo, {.n = 31, .daysAgo = 1, .pchStats = pstPending, .lines = {{.quote = 16}}}))
        return;
    for (const DemoCompany* c : demo::kDemoCompanies) {
        for (const DemoOrder& o : orders)
            if (!insertOrder(db, *c, o))
                return;

        int picture = 0;
        for (const DemoOrder& o : orders) {
            const char16_t* orderPictures[] = {u"front", u"nameplate"};
            for (int i = 0; i < o.pictures; ++i)
                addPicture(db, options, *c, ++picture, orderId(c->n(o.n)), filegroups::fgPurchaseOrder,
                           orderPictures[i % 2], i % 2 ? u"车辆铭牌" : u"到货外包装");
            for (int l = 0; l < o.lines.size(); ++l)
                for (int i = 0; i < o.lines[l].pictures; ++i)
                    addPicture(db, options, *c, ++picture, orderLineId(c->n(o.n), l + 1), filegroups::fgPurchasePart,
                               i % 2 ? u"filter" : u"pads", i % 2 ? u"安装位置" : u"收到的配件");
        }
    }
}

}  // namespace server::purchaseorders
