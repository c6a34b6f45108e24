// Demo data of the company account: withdrawal applications of the demo workshop in each state made in the last
// days (paid to the bank accounts named here; the company's own account list is left to the user), the ledger rows of those paid out, and three monthly closings. Fixed ids and
// dates relative to today, so seeding again adds nothing.

#include "server/areas/CompanyAccountArea.h"

#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/EnquiryArea.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace server::companyaccount {

namespace {

using namespace Qt::StringLiterals;

const QString kWorkshop = u"5B0F3C2E-8A41-4D6B-9E27-3C1A7F4D2B60"_s;

QString stamp(int daysAgo, int hour, int minute)
{
    return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, minute))
        .toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

struct Bank {
    const char16_t* bank;
    const char16_t* branch;
    const char16_t* number;
    const char16_t* holder;
};
const Bank kBanks[] = {
    {u"中国工商银行", u"广州天河支行", u"6222020200112345678", u"青枫示范汽车维修有限公司"},
    {u"招商银行", u"广州体育东路支行", u"755912345610801", u"青枫示范汽车维修有限公司"},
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

}  // namespace

void seedCompanyAccountDemo(QSqlDatabase& db, const ServerOptions&)
{
    QSqlQuery user = exec(db, u"SELECT UserGUID FROM Users WHERE CorpGUID = ? ORDER BY UserAccount"_s, {kWorkshop});
    if (!user.next())
        return;
    const QString applicant = user.value(0).toString();
    user.finish();

    for (const Application& a : kApplications) {
        const QString id = fixedGuid(u"BCPL14/demo/"_s + QString::number(a.n));
        const Bank& b = kBanks[a.bank];
        const Money amount = Money::parse(QStringView(a.amount)).value_or(Money());
        const std::optional<Money> approved = Money::parse(QStringView(a.approved));
        const bool decided = a.state != Awaiting;
        // Today's application was made just after midnight, so that it is never in the future.
        const QString created = a.daysAgo == 0 ? stamp(0, 0, 10) : stamp(a.daysAgo, 9 + a.n, 10 * a.n % 60);
        const QString decidedAt = stamp(std::max(a.daysAgo - 1, 0), 16, 30);
        exec(db,
             u"INSERT INTO BCPL14 (DocEntry, DocNum, CorpID, Status, Approvel, State, CreMan, CreDate, SubmitDate, "
             u"ApplyMoney, AprMoney, AprMan, AprDate, AprRemark, PayKind, AcctBank, AcctSub, AcctNum, AcctName, Remark) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {id, u"TX%1"_s.arg(a.n, 6, 10, QChar(u'0')), kWorkshop, enquiry::codes::recNew, apvPending, int(a.state), applicant,
              created, created, moneyToSql(amount), approved ? moneyToSql(*approved) : QVariant(),
              decided ? kFinanceDesk : QString(), decided ? decidedAt : QString(), QString::fromUtf16(a.aprRemark),
              QString::fromUtf16(b.bank), QString::fromUtf16(b.branch), QString::fromUtf16(b.number),
              QString::fromUtf16(b.holder), QString::fromUtf16(a.remark)});
        if (a.state == Rejected)
            continue;
        // The balance after each withdrawal, counted back from today's balance (the latest moved last).
        Money after = balance::balanceOf(db, kWorkshop);
        for (const Application& later : kApplications)
            if (later.state != Rejected && later.daysAgo < a.daysAgo)
                after += Money::parse(QStringView(later.amount)).value_or(Money());
        // What the submit wrote to the ledger (the demo balance is seeded as it stands today).
        exec(db,
             u"INSERT INTO BCPL12 (DocEntry, CorpGUID, EventDate, EventKind, Credits, Debits, CDKind, balance, "
             u"EventBak, LnkDocKd, LnkDocID, AprMan, IsClose, CreMan, CreDate) "
             u"VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?) ON CONFLICT DO NOTHING"_s,
             {id, kWorkshop, created, u"提现"_s, moneyToSql(amount), balance::debitKind, moneyToSql(after),
              QString(u"提现申请 TX%1"_s).arg(a.n, 6, 10, QChar(u'0')), balance::linkPayment, id,
              decided ? kFinanceDesk : QString(), applicant, created});
    }

    // Monthly closings of the last three months.
    Money begin = Money::fromInteger(800);
    const QDate thisMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (int back = 3; back >= 1; --back) {
        const QDate month = thisMonth.addMonths(-back);
        const Money credit = Money::fromInteger(300 * back);
        const Money debit = Money::fromInteger(250 * back + 35);
        const Money end = begin + credit - debit;
        exec(db,
             u"INSERT INTO BCPL13 (DatarowID, CorpID, BLYear, BLMonth, MonthStart, BeginBlnc, CreditAmt, DebitAmt, "
             u"EndBlnc, YrDbtAmt, YrCdtAmt, CreManName, CreDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
             {fixedGuid(u"BCPL13/demo/"_s + month.toString(u"yyyy-MM"_s)), kWorkshop, month.year(), month.month(),
              QString(month.toString(u"yyyy-MM-dd"_s) + u"T00:00:00.000"_s), moneyToSql(begin), moneyToSql(credit),
              moneyToSql(debit), moneyToSql(end), moneyToSql(debit), moneyToSql(credit), kFinanceDeskName,
              QString(month.addMonths(1).toString(u"yyyy-MM-dd"_s) + u"T02:00:00.000"_s)});
        begin = end;
    }
}

}  // namespace server::companyaccount
