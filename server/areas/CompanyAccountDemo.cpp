// Demo data of the company account: withdrawal applications of each demo company in each state made in the last
// days (paid to the bank accounts named here; the company's own account list is left to the user), and the ledger
// of its balance with three monthly closings. Fixed ids and dates relative to today, so seeding again adds nothing.
//
// The ledger is written last, from what the other demos left: every move of the balance that their documents
// stand for (the paid recharge, the orders' balance deductions and payments, the submitted withdrawals, a return
// refunded to the balance) gets its row as the real move would have written it, an opening balance makes the
// rows end on the balance the company has, and each closing sums the rows of its month. So the books tie: the
// opening plus the movements is the balance, row by row and month by month.

#include "server/areas/CompanyAccountArea.h"

#include "platform/core/RpcValue.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PaymentArea.h"
#include "server/areas/ReturnsArea.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace server::companyaccount {

namespace {

using namespace Qt::StringLiterals;

using demo::DemoCompany;

QString stamp(int daysAgo, int hour, int minute)
{
    return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, minute))
        .toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

// The bank accounts the withdrawals are paid to, held by the company (its full name).
struct Bank {
    const char16_t* bank;
    const char16_t* branch;
    const char16_t* number;
};
const Bank kWorkshopBanks[] = {
    {u"中国工商银行", u"广州天河支行", u"6222020200112345678"},
    {u"招商银行", u"广州体育东路支行", u"755912345610801"},
};
const Bank kDealerBanks[] = {
    {u"中国建设银行", u"佛山南海支行", u"6217003320045678912"},
    {u"招商银行", u"佛山桂城支行", u"757912345620702"},
};

struct Application {
    int n;
    int daysAgo;
    WithdrawalState state;
    const char16_t* amount;
    const char16_t* approved;   // empty: not approved
    const char16_t* remark;
    const char16_t* aprRemark;
    int bank;
};
const Application kApplications[] = {
    {1, 0, Awaiting, u"120", u"", u"本月配件款结余提现", u"", 0},
    {2, 2, Awaiting, u"35.5", u"", u"", u"", 1},
    {3, 3, ApprovedUnpaid, u"200", u"200", u"季度结余", u"已审核，三个工作日内付款", 0},
    {4, 4, Paid, u"150", u"150", u"", u"已通过银行转账付款", 0},
    {5, 6, Paid, u"80.25", u"80.25", u"退回多付货款", u"已付款", 1},
    {6, 5, Rejected, u"5000", u"", u"", u"申请金额超过可用余额，请核对后重新申请", 0},
};


// One row of the demo ledger: a move of the balance as the area that makes it would have written it.
struct Movement {
    QString once;  // the kind of move (balance::once), empty for the opening balance
    QString at;
    QString kind;
    Money credit;
    Money debit;
    QString remark;
    QString linkKind;
    QString linkId;
    QString approvedBy;
    QString user;
};

// A demo move's once-key as the balance move writes it, and its ledger row's id (made from the key; the opening
// balance, which is no move, has neither).
QString demoKey(const Movement& m)
{
    return m.once.isEmpty() ? QString() : balance::onceKey(m.once, m.linkId);
}

// The opening balance's key names the company (the moves' keys name their documents, which are the company's).
QString demoRowId(const DemoCompany& c, const Movement& m)
{
    return fixedGuid(u"BCPL12/demo/"_s + (m.once.isEmpty() ? c.key(u"opening"_s) : demoKey(m)));
}

// The moves the other demos' documents stand for, oldest first (the ledger's order).
QList<Movement> demoMovements(QSqlDatabase& db, const DemoCompany& c)
{
    QList<Movement> moves;
    // Recharges the payment platform confirmed (the payment page's move).
    QSqlQuery q = exec(db,
                       u"SELECT DatarowID, DealTime, PayAmount, CreMan FROM OPAY WHERE CorpGUID = ? AND Kind = ? "
                       u"AND PayStat = ?"_s,
                       {c.corp, payment::kindRecharge, payment::statPaid});
    while (q.next())
        moves.append({balance::once::recharge, q.value(1).toString(), u"在线充值"_s,
                      moneyFromSql(q.value(2)).value_or(Money()), {}, u"在线充值"_s, balance::linkPayment,
                      q.value(0).toString(), {}, q.value(3).toString()});
    // What the checkout took from the balance, and what of a paid order the payment platform did not receive: the
    // balance paid it (an hour after the order was made).
    q = exec(db,
             u"SELECT o.DocEntry, o.Credate, o.DocNum, o.DdtnPay, o.CreMan, o.PayStats, o.OrderAmount, "
             u"(SELECT COALESCE(SUM(p.PayAmount), 0) FROM OPAY p WHERE p.PurchaseID = o.DocEntry AND p.PayStat = ?) "
             u"FROM OPOR o WHERE o.CorpGUID = ?"_s,
             {payment::statPaid, c.corp});
    while (q.next()) {
        const QString order = q.value(0).toString();
        const QString docNum = q.value(2).toString();
        const Money deduction = moneyFromSql(q.value(3)).value_or(Money());
        if (deduction > Money())
            moves.append({balance::once::checkoutDeduction, q.value(1).toString(), u"余额抵扣"_s, {},
                          deduction, u"采购单【"_s + docNum + u"】余额抵扣"_s, balance::linkOrder, order, {},
                          q.value(4).toString()});
        const Money fromBalance = moneyFromSql(q.value(6)).value_or(Money()) - deduction
                                  - moneyFromSql(q.value(7)).value_or(Money());
        if (q.value(5).toInt() == 1 && fromBalance > Money()) {
            const QDateTime made = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
            moves.append({balance::once::balancePayment, rpc::dateTimeToWire(made.addSecs(3600)),
                          u"余额支付"_s, {}, fromBalance, u"采购单【"_s + docNum + u"】余额支付"_s, balance::linkOrder,
                          order, {}, q.value(4).toString()});
        }
    }
    // Withdrawals leave the balance when they are submitted; a rejected one never did.
    q = exec(db,
             u"SELECT DocEntry, CreDate, ApplyMoney, DocNum, AprMan, CreMan FROM BCPL14 WHERE CorpID = ? AND State <> ? "
             u"AND State <> ?"_s,
             {c.corp, int(Rejected), int(Stored)});
    while (q.next())
        moves.append({balance::once::withdrawal, q.value(1).toString(), u"提现"_s, {},
                      moneyFromSql(q.value(2)).value_or(Money()), u"提现申请 "_s + q.value(3).toString(),
                      balance::linkPayment, q.value(0).toString(), q.value(4).toString(), q.value(5).toString()});
    // Returns refunded to the balance, on the day the platform settled them.
    q = exec(db,
             u"SELECT r.DatarowID, r.AprDate, r.RtnAmount, o.DocNum, r.AprMan FROM ORTR r JOIN ORTA a "
             u"ON a.DatarowID = r.ApplyID JOIN OPOR o ON o.DocEntry = a.PurchaseID WHERE r.CorpGUID = ? "
             u"AND r.Finished = 1 AND r.RtnResult = 0"_s,
             {c.corp});
    while (q.next())
        moves.append({balance::once::returnRefund, q.value(1).toString(), u"退货退款"_s,
                      moneyFromSql(q.value(2)).value_or(Money()), {},
                      u"采购单【"_s + q.value(3).toString() + u"】退货退款"_s, returns::kRecords, q.value(0).toString(),
                      q.value(4).toString(), kFinanceDesk});
    std::sort(moves.begin(), moves.end(),
              [&c](const Movement& a, const Movement& b) {
                  return std::pair(a.at, demoRowId(c, a)) < std::pair(b.at, demoRowId(c, b));
              });
    return moves;
}

QString monthStart(QDate month)
{
    return month.toString(u"yyyy-MM-dd"_s) + u"T00:00:00.000"_s;
}

// Writes the ledger of a demo company once: the opening balance on the last day before the closed months, the
// moves, and the closings of the three months before this one.
void seedLedger(QSqlDatabase& db, const DemoCompany& c)
{
    if (exec(db, u"SELECT 1 FROM BCPL12 WHERE DocEntry = ?"_s, {demoRowId(c, {})}).next())
        return;
    const QList<Movement> moves = demoMovements(db, c);
    Money opening = balance::balanceOf(db, c.corp);
    for (const Movement& m : moves)
        opening += m.debit - m.credit;

    const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate firstClosed = thisMonth.addMonths(-3);
    const QString closedUntil = monthStart(thisMonth);
    auto insertRow = [&](const Movement& m, Money after) {
        const QString key = demoKey(m);
        exec(db,
             u"INSERT INTO BCPL12 (DocEntry, CorpGUID, MoveKey, EventDate, EventKind, Credits, Debits, CDKind, "
             u"balance, EventBak, LnkDocKd, LnkDocID, AprMan, IsClose, CreMan, CreDate) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {demoRowId(c, m), c.corp,
              key.isEmpty() ? QVariant() : QVariant(key), m.at, m.kind, moneyToSql(m.credit), moneyToSql(m.debit),
              m.debit > Money() ? balance::debitKind : balance::creditKind, moneyToSql(after), m.remark, m.linkKind,
              m.linkId, m.approvedBy, m.at < closedUntil ? 1 : 0, m.user, m.at});
    };
    // The opening row has no kind: the ledger shows it as the opening balance.
    insertRow({QString(), firstClosed.addDays(-1).toString(u"yyyy-MM-dd"_s) + u"T23:00:00.000"_s, QString(), opening,
               {}, u"期初余额"_s, {}, {}, kFinanceDesk, kFinanceDesk},
              opening);
    Money running = opening;
    for (const Movement& m : moves) {
        running += m.credit - m.debit;
        insertRow(m, running);
    }

    Money begin = opening;
    Money yearCredit, yearDebit;
    for (QDate month = firstClosed; month < thisMonth; month = month.addMonths(1)) {
        if (month.month() == 1)
            yearCredit = yearDebit = Money();
        Money credit, debit;
        for (const Movement& m : moves)
            if (m.at >= monthStart(month) && m.at < monthStart(month.addMonths(1))) {
                credit += m.credit;
                debit += m.debit;
            }
        yearCredit += credit;
        yearDebit += debit;
        const Money end = begin + credit - debit;
        exec(db,
             u"INSERT INTO BCPL13 (DatarowID, CorpID, BLYear, BLMonth, MonthStart, BeginBlnc, CreditAmt, DebitAmt, "
             u"EndBlnc, YrDbtAmt, YrCdtAmt, CreManName, CreDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
             {fixedGuid(u"BCPL13/demo/"_s + c.key(month.toString(u"yyyy-MM"_s))), c.corp, month.year(), month.month(),
              monthStart(month), moneyToSql(begin), moneyToSql(credit), moneyToSql(debit), moneyToSql(end),
              moneyToSql(yearDebit), moneyToSql(yearCredit), kFinanceDeskName,
              QString(month.addMonths(1).toString(u"yyyy-MM-dd"_s) + u"T02:00:00.000"_s)});
        begin = end;
    }
}

void seedWithdrawals(QSqlDatabase& db, const DemoCompany& c)
{
    QSqlQuery user = exec(db, u"SELECT UserGUID FROM Users WHERE CorpGUID = ? ORDER BY UserAccount"_s, {c.corp});
    if (!user.next())
        return;
    const QString applicant = user.value(0).toString();
    user.finish();

    for (const Application& a : kApplications) {
        const QString id = fixedGuid(u"BCPL14/demo/"_s + c.key(QString::number(a.n)));
        const Bank& b = (c.base == 0 ? kWorkshopBanks : kDealerBanks)[a.bank];
        const Money amount = Money::parse(QStringView(a.amount)).value_or(Money());
        const std::optional<Money> approved = Money::parse(QStringView(a.approved));
        const bool decided = a.state != Awaiting;
        // Today's application was made at midnight, so that it is never in the future, even just after midnight.
        const QString created = a.daysAgo == 0 ? stamp(0, 0, 0) : stamp(a.daysAgo, 9 + a.n, 10 * a.n % 60);
        const QString decidedAt = stamp(std::max(a.daysAgo - 1, 0), 16, 30);
        exec(db,
             u"INSERT INTO BCPL14 (DocEntry, DocNum, CorpID, Status, Approvel, State, CreMan, CreDate, SubmitDate, "
             u"ApplyMoney, AprMoney, AprMan, AprDate, AprRemark, PayKind, AcctBank, AcctSub, AcctNum, AcctName, Remark) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {id, u"TX%1"_s.arg(a.n, 6, 10, QChar(u'0')), c.corp, enquiry::codes::recNew, apvPending, int(a.state), applicant,
              created, created, moneyToSql(amount), approved ? moneyToSql(*approved) : QVariant(),
              decided ? kFinanceDesk : QString(), decided ? decidedAt : QString(), QString::fromUtf16(a.aprRemark),
              QString::fromUtf16(b.bank), QString::fromUtf16(b.branch), QString::fromUtf16(b.number),
              QString::fromUtf16(c.name), QString::fromUtf16(a.remark)});
    }
}

}  // namespace

void seedCompanyAccountDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedWithdrawals(db, *c);
}

void seedDemoLedger(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedLedger(db, *c);
}

}  // namespace server::companyaccount
