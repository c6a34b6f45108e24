// Demo payment records of each demo company: a recharge that went through, an order payment that failed and one
// the payment platform has not answered, so the records list shows every state and what may be paid again.

#include "server/areas/PaymentArea.h"

#include "platform/core/RpcValue.h"
#include "server/Store.h"
#include "server/areas/DemoIds.h"

#include <QDateTime>
#include <QSqlQuery>

namespace server::payment {

namespace {

using namespace Qt::StringLiterals;

using demo::DemoCompany;

QString demoOrder(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

void seedPaymentDemo(QSqlDatabase& db, const DemoCompany& c)
{
    QSqlQuery user = exec(db, u"SELECT UserGUID FROM Users WHERE CorpGUID = ? ORDER BY UserAccount"_s, {c.corp});
    if (!user.next())
        return;
    const QString creMan = user.value(0).toString();
    user.finish();
    struct Demo {
        int n;
        int daysAgo;
        int order;  // 0: a recharge
        const char16_t* amount;
        int subKind;
        int payStat;
        const char16_t* bank;
    };
    const Demo demos[] = {
        {1, 3, 0, u"500", channelAlipay, statPaid, u"CMB"},
        {2, 1, 1, u"0", channelAlipay, statFailed, u""},
        {3, 0, 2, u"0", 0, statOpen, u""},
    };
    const QDateTime now = QDateTime::currentDateTime();
    for (const Demo& d : demos) {
        const QString id = u"9A7E0000-0000-4000-8000-%1"_s.arg(c.n(d.n), 12, 10, QChar(u'0'));
        Money amount = Money::parse(QStringView(d.amount)).value_or(Money());
        const QString order = d.order ? demoOrder(c.n(d.order)) : QString();
        if (d.order) {
            QSqlQuery o = exec(db, u"SELECT PayMoney FROM OPOR WHERE DocEntry = ? AND CorpGUID = ?"_s, {order, c.corp});
            if (!o.next())
                continue;
            amount = moneyFromSql(o.value(0)).value_or(Money());
        }
        // Today's record an hour ago, the older ones early in the morning of their day: before the demo orders'
        // payments of that day (from 08:00 on), so the records keep one order whatever the time of day.
        const QDateTime at = d.daysAgo == 0 ? now.addSecs(-3600) : QDateTime(now.date().addDays(-d.daysAgo), QTime(7, 0));
        const QString created = rpc::dateTimeToWire(at);
        const bool paid = d.payStat == statPaid;
        exec(db,
             u"INSERT INTO OPAY (DatarowID, CorpGUID, PurchaseID, OrderAmount, Kind, SubKind, PayStat, CreMan, BankID, "
             u"PayAmount, DealID, DealTime, Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
             {id, c.corp, order, moneyToSql(amount), d.order ? kindOrder : kindRecharge, d.subKind, d.payStat,
              creMan, QString::fromUtf16(d.bank), moneyToSql(paid ? amount : Money()),
              paid ? u"2026%1"_s.arg(c.n(d.n), 12, 10, QChar(u'0')) : QString(),
              paid ? QVariant(created) : QVariant(), created});
    }
}

}  // namespace

void seedPaymentDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedPaymentDemo(db, *c);
}

}  // namespace server::payment
