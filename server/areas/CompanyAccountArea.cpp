// The company's account: balances and ledgers ("GetAcountForCust" 1, 2) and balance withdrawals
// ("GetRefundManage" 0 to 4 and the generic save of BCPL14).
//
// Decisions this area makes:
// - Everything is the caller's company's; company and applicant come from the session. A new application is
//   stored with status "new", approval "pending" and state Stored whatever the change log says, and only a stored
//   (not yet submitted) application of the caller's company can be changed; none is deleted.
// - Submitting ("GetRefundManage" 3) checks the amount against the balance and lowers the balance by it in one
//   transaction through the shared balance move, whose ledger row carries the application's id: a resent submit
//   (a lost answer, two processes at once) moves the money once, and a submit past the balance changes nothing
//   and is refused with the balance in the text. The money leaves the balance when the application is submitted,
//   so the same balance cannot be applied for twice; paying it out is the platform's finance desk's work. The
//   application's row is locked and its state read inside that transaction, and the state change checks that it
//   changed one row.
// - The ledger tabs read what the platform keeps: the balance ledger (BCPL12), the payment records the payment
//   platform confirmed (OPAY, order payments and recharges), the withdrawals paid out and the monthly closings.
//   The deposit balance is always 0 (the platform takes no deposits); goods payments in transit are what the
//   company paid for goods shipped to it and not yet received (see inTransit).
// - Dates come as yyyy-MM-dd; the end date is exclusive (the client sends the day after the last day shown).
// - Amounts are fixed-point Money throughout; sums are made in C++.

#include "server/areas/CompanyAccountArea.h"

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PaymentArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/VehiclesCommon.h"
#include "server/areas/FieldLetters.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

namespace server {

namespace companyaccount {

namespace {

using namespace Qt::StringLiterals;
using server::vehicles::bound;

using namespace server::fields;

struct Refusal {
    QString text;
};

// A day parameter in yyyy-MM-dd as the stored date-time text of its midnight.
QString dayParam(const CallContext& c, QStringView key)
{
    const QDate day = QDate::fromString(c.params.value(key).trimmed(), u"yyyy-MM-dd"_s);
    if (!day.isValid())
        throw Refusal{text::badInput};
    return day.toString(u"yyyy-MM-dd"_s) + u"T00:00:00.000"_s;
}

int kindParam(const CallContext& c, int first, int last)
{
    bool ok = false;
    const int kind = c.params.value(u"DocKind").trimmed().toInt(&ok);
    if (!ok || kind < first || kind > last)
        throw Refusal{text::badInput};
    return kind;
}

rpc::Table moneyTable(const QString& field, Money value)
{
    rpc::Table t;
    t.fields = {{field, C, 0}};
    t.rows.append({rpc::Value(value)});
    return t;
}

// ---- balances and ledgers ----------------------------------------------------------------------------------------

// One order's part of the goods payments in transit. What was paid for the order (all of it once it is paid,
// otherwise its amount less what it still owes) is counted against its live goods in the order they reach the
// company: the received goods first, then the shipped ones, then those not yet shipped. What falls on the shipped
// goods is in transit. So the figure never exceeds what was paid nor what is on its way, a part paid for goods
// already received stays out of it, and money of a cancelled line, which no live goods claim, is never in it.
struct OrderInTransit {
    Money paid;
    Money received;
    Money shipped;

    Money share() const { return std::clamp(paid - received, Money(), shipped); }
};

// Goods payments in transit: what the company paid (from the balance at the checkout or later, or online) for
// goods shipped to it and not yet received. Only live orders that are not cancelled count, and of them only the
// lines that are not voided or cancelled; a line's state is its own where the platform set one, otherwise its
// order's. A returned part stays among the received goods: its refund pays back goods no longer on their way.
// The orders read are those with a shipped line, found through the lines' and the orders' states (the indexes
// of both).
Money inTransit(QSqlDatabase db, const QString& corp)
{
    using purchaseorders::codes::pstReceived;
    using purchaseorders::codes::pstShipped;
    QSqlQuery q = exec(db,
                       u"SELECT o.DocEntry, o.OrderAmount, o.PayMoney, COALESCE(o.PayStats, 0), "
                       u"COALESCE(NULLIF(l.PchStats, ''), o.PchStats), l.LineTotal FROM OPOR o JOIN POR1 l "
                       u"ON l.DocEntry = o.DocEntry AND l.CorpGUID = o.CorpGUID WHERE o.CorpGUID = ? AND o.Status = ? "
                       u"AND o.PchStats <> ? AND (l.Status IS NULL OR l.Status <> ?) AND o.DocEntry IN "
                       u"(SELECT s.DocEntry FROM POR1 s WHERE s.CorpGUID = ? AND s.PchStats = ? "
                       u"UNION SELECT s.DocEntry FROM OPOR s WHERE s.CorpGUID = ? AND s.PchStats = ?) "
                       u"ORDER BY o.DocEntry"_s,
                       {corp, enquiry::codes::recLive, enquiry::codes::pstCancelled, enquiry::codes::recVoided, corp,
                        pstShipped, corp, pstShipped});
    Money sum;
    QString current;
    OrderInTransit order;
    while (q.next()) {
        if (q.value(0).toString() != current) {
            sum += order.share();
            current = q.value(0).toString();
            const Money amount = moneyFromSql(q.value(1)).value_or(Money());
            const Money owed = moneyFromSql(q.value(2)).value_or(amount);
            order = {q.value(3).toInt() == 1 ? amount : std::clamp(amount - owed, Money(), amount), {}, {}};
        }
        const QString state = q.value(4).toString();
        const Money line = moneyFromSql(q.value(5)).value_or(Money());
        if (state == pstReceived)
            order.received += line;
        else if (state == pstShipped)
            order.shipped += line;
    }
    return sum + order.share();
}

// "GetAcountForCust" 1: the balance, the deposit balance (the platform keeps no deposits: always 0) and the goods
// payments in transit.
rpc::Record balances(CallContext& c)
{
    const QString& corp = c.session.corpGuid;
    return okReply({moneyTable(u"BlcMny"_s, balance::balanceOf(c.db, corp)), moneyTable(u"TmpBL"_s, Money()),
                    moneyTable(u"TmpBL"_s, inTransit(c.db, corp))});
}

rpc::Table ledgerRows(CallContext& c, const QString& from, const QString& to)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT CreDate, EventDate, EventKind, Credits, Debits, CDKind, balance, 0 AS OrdMoney1, "
                       u"0 AS GwhMny1, EventBak, LnkDocKd, AprMan, CASE WHEN IsClose = 1 THEN 'True' ELSE 'False' END "
                       u"AS IsClose FROM BCPL12 WHERE CorpGUID = ? AND EventDate >= ? AND EventDate < ? "
                       u"ORDER BY EventDate, CreDate, DocEntry"_s,
                       {c.session.corpGuid, from, to});
    return tableFromQuery(q, c.registry, balance::kLedger,
                          {{u"OrdMoney1"_s, C, 0}, {u"GwhMny1"_s, C, 0}, {u"IsClose"_s, S, 5}});
}

const QList<rpc::Field> kRecordFields = {{u"DealTime"_s, D, 0}, {u"Kind"_s, S, 2},     {u"FactPay"_s, C, 0},
                                         {u"Fee"_s, C, 0},      {u"PayAmount"_s, C, 0}, {u"Remark"_s, M, 0},
                                         {u"Source"_s, S, 2},   {u"CreManName"_s, S, 50}, {u"Credate"_s, D, 0}};

const QString kUserName = u"COALESCE((SELECT COALESCE(NULLIF(u.UserShowName, ''), u.UserName) FROM Users u "
                          u"WHERE u.UserGUID = %1), '')"_s;

// Online payments and recharges that the payment platform confirmed, on the day they were paid: the platform
// received what the payer paid (it charges the company no fee), entered by the system.
rpc::Table rechargeRows(CallContext& c, const QString& from, const QString& to)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT r.DealTime, CAST(r.Kind AS VARCHAR(2)) AS Kind, r.PayAmount AS FactPay, 0 AS Fee, "
                       u"r.PayAmount, CASE WHEN r.Kind = ? THEN '采购单 ' || COALESCE(o.DocNum, '') ELSE '在线充值' END "
                       u"AS Remark, '0' AS Source, "_s
                           + kUserName.arg(u"r.CreMan"_s)
                           + u" AS CreManName, r.Credate FROM OPAY r LEFT JOIN OPOR o ON o.DocEntry = r.PurchaseID "
                             u"AND o.CorpGUID = r.CorpGUID WHERE r.CorpGUID = ? AND r.PayStat = ? "
                             u"AND r.DealTime >= ? AND r.DealTime < ? ORDER BY r.DealTime, r.DatarowID"_s,
                       {payment::kindOrder, c.session.corpGuid, payment::statPaid, from, to});
    return tableFromQuery(q, c.registry, {}, kRecordFields);
}

// Withdrawals paid out, by the day they were paid: the platform paid the approved amount, without fee.
rpc::Table withdrawalRows(CallContext& c, const QString& from, const QString& to)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT w.AprDate AS DealTime, CAST(w.PayKind AS VARCHAR(2)) AS Kind, w.AprMoney AS FactPay, "
                       u"0 AS Fee, w.AprMoney AS PayAmount, w.AprRemark AS Remark, '1' AS Source, "_s
                           + kUserName.arg(u"w.CreMan"_s)
                           + u" AS CreManName, w.CreDate AS Credate FROM BCPL14 w WHERE w.CorpID = ? AND w.State = ? "
                             u"AND w.AprDate >= ? AND w.AprDate < ? ORDER BY w.AprDate, w.DocEntry"_s,
                       {c.session.corpGuid, int(Paid), from, to});
    return tableFromQuery(q, c.registry, {}, kRecordFields);
}

// Monthly closings whose month begins in the range.
rpc::Table closingRows(CallContext& c, const QString& from, const QString& to)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT BLYear, BLMonth, BeginBlnc, CreditAmt, DebitAmt, EndBlnc, YrDbtAmt, YrCdtAmt, "
                       u"CreManName, CreDate FROM BCPL13 WHERE CorpID = ? AND MonthStart >= ? AND MonthStart < ? "
                       u"ORDER BY BLYear, BLMonth"_s,
                       {c.session.corpGuid, from, to});
    return tableFromQuery(q, c.registry, kClosings);
}

// "GetAcountForCust" 2: the rows of one ledger tab (DocKind 1 to 4) between FromDate and ToDate (exclusive).
rpc::Record ledger(CallContext& c)
{
    try {
        const int kind = kindParam(c, 1, 4);
        const QString from = dayParam(c, u"FromDate");
        const QString to = dayParam(c, u"ToDate");
        switch (kind) {
        case 1: return okReply({ledgerRows(c, from, to)});
        case 2: return okReply({rechargeRows(c, from, to)});
        case 3: return okReply({withdrawalRows(c, from, to)});
        default: return okReply({closingRows(c, from, to)});
        }
    } catch (const Refusal& r) {
        return failReply(r.text);
    }
}

// ---- withdrawals ---------------------------------------------------------------------------------------------------

// "GetRefundManage" 0: the balance available for a withdrawal.
rpc::Record availableBalance(CallContext& c)
{
    return okReply({moneyTable(u"BlcMny"_s, balance::balanceOf(c.db, c.session.corpGuid))});
}

const QString kTemplateColumns =
    u"DocEntry, Status, CorpID, Approvel, CreMan, ApplyMoney, AcctBank, AcctSub, AcctNum, AcctName, PayKind, Remark"_s;

// "GetRefundManage" 1: the empty application table.
rpc::Record applicationTemplate(CallContext& c)
{
    QSqlQuery q = exec(c.db, u"SELECT "_s + kTemplateColumns + u" FROM BCPL14 WHERE 1 = 0"_s);
    return okReply({tableFromQuery(q, c.registry, kWithdrawals)});
}

// "GetRefundManage" 2: the company's receiving bank accounts.
rpc::Record bankAccounts(CallContext& c)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DatarowID, AcctBank, AcctSub, AcctNum, AcctName FROM BCPL2 WHERE CorpID = ? "
                       u"ORDER BY Credate, DatarowID"_s,
                       {c.session.corpGuid});
    return okReply({tableFromQuery(q, c.registry, u"BCPL2"_s)});
}

// "GetRefundManage" 3: submits a stored application: checked and paid out of the balance once.
rpc::Record submit(CallContext& c)
{
    const QString id = c.params.value(u"BillID").trimmed();
    if (!guid::isGuidText(id))
        return failReply(text::badInput);
    const QString& corp = c.session.corpGuid;
    // The application's row is locked before its state is read: a second submit waits and then finds it submitted.
    WriteTransaction t(c.db);
    QSqlQuery q = exec(c.db,
                       u"SELECT State, ApplyMoney, PayKind, AcctBank, AcctNum FROM BCPL14 "
                       u"WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(c.db),
                       {id, corp});
    if (!q.next())
        return failReply(text::missing);
    if (q.value(0).toInt() != Stored)
        return okReply();  // submitted before: a resent submit changes nothing
    const std::optional<Money> amount = moneyFromSql(q.value(1));
    if (!amount || *amount <= Money())
        return failReply(text::notPositive);
    if (q.value(2).toInt() == 2 && (q.value(3).toString().trimmed().isEmpty() || q.value(4).toString().trimmed().isEmpty()))
        return failReply(text::noBank);
    q.finish();

    QSqlQuery state = exec(c.db, u"UPDATE BCPL14 SET State = ?, SubmitDate = ? WHERE DocEntry = ? AND CorpID = ? AND State = ?"_s,
                           {int(Awaiting), nowText(), id, corp, int(Stored)});
    if (state.numRowsAffected() != 1)
        return okReply();
    state.finish();
    assignCompanyCode(c.db, kWithdrawals, corp, id, u"TX"_s);
    QSqlQuery n = exec(c.db, u"SELECT DocNum FROM BCPL14 WHERE DocEntry = ?"_s, {id});
    const QString docNum = n.next() ? n.value(0).toString() : QString();
    n.finish();
    const balance::MoveOutcome moved = balance::moveBalance(
        c.db, {corp, balance::once::withdrawal, balance::Direction::Lower, *amount, u"提现"_s, u"提现申请 "_s + docNum, balance::linkPayment,
               id, c.session.userGuid});
    switch (moved.result) {
    case balance::MoveResult::Insufficient:
        return failReply(text::overBalance + moved.balance.toString() + u"】"_s);
    case balance::MoveResult::Invalid: return failReply(text::badInput);
    // The application is stored, not submitted, yet its id has moved money before: an application submitted
    // under it was taken away and this one stored again under the same id. It can never be submitted, and saying
    // so beats answering a success that changed nothing.
    case balance::MoveResult::AlreadyApplied: return failReply(text::idUsedBefore);
    case balance::MoveResult::Applied: break;
    }
    t.commit();
    return okReply();
}

// "GetRefundManage" 4: the submitted applications of one state made between BeginDate and EndDate (exclusive),
// and the names of the users they mention.
rpc::Record applications(CallContext& c)
{
    try {
        const int kind = kindParam(c, Awaiting, Rejected);
        const QString from = dayParam(c, u"BeginDate");
        const QString to = dayParam(c, u"EndDate");
        QSqlQuery q = exec(c.db,
                           u"SELECT DocEntry, DocNum, CreMan, CreDate, ApplyMoney, AprMoney, AprMan, AprDate, AprRemark, "
                           u"PayKind, AcctBank, AcctSub, AcctNum, AcctName, Remark FROM BCPL14 WHERE CorpID = ? "
                           u"AND State = ? AND CreDate >= ? AND CreDate < ? ORDER BY CreDate DESC, DocEntry"_s,
                           {c.session.corpGuid, kind, from, to});
        rpc::Table rows = tableFromQuery(q, c.registry, kWithdrawals);
        QSqlQuery u = exec(c.db,
                           u"SELECT UserGUID AS DocEntry, COALESCE(NULLIF(UserShowName, ''), UserName) AS ShowName "
                           u"FROM Users WHERE CorpGUID = ? UNION ALL SELECT ?, ? ORDER BY 1"_s,
                           {c.session.corpGuid, kFinanceDesk, kFinanceDeskName});
        rpc::Table users = tableFromQuery(u, c.registry, {}, {{u"DocEntry"_s, G, 36}, {u"ShowName"_s, S, 50}});
        return okReply({rows, users});
    } catch (const Refusal& r) {
        return failReply(r.text);
    }
}

// The generic save of an application: only a stored one is changed, and none is deleted.
QString checkApplication(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Delete)
        return text::noDelete;
    if (r.action == rpc::Delta::Update) {
        // Read locked: a submit of the same application waits until this change is written, and one that came
        // first is seen here.
        QSqlQuery q = exec(r.db, u"SELECT State FROM BCPL14 WHERE DocEntry = ? AND CorpID = ?"_s + forUpdate(r.db),
                           {r.row.value(u"DocEntry"_s).toText(), r.session.corpGuid});
        if (!q.next() || q.value(0).toInt() != Stored)
            return text::submitted;
    }
    return {};
}

// A new application's status, approval and state are the server's.
QString stampApplication(const RowCheckContext& r)
{
    if (r.action == rpc::Delta::Insert)
        exec(r.db,
             u"UPDATE BCPL14 SET Status = ?, Approvel = ?, State = ?, CreDate = ? WHERE DocEntry = ? AND CorpID = ?"_s,
             {enquiry::codes::recNew, apvPending, int(Stored), nowText(), r.row.value(u"DocEntry"_s).toText(), r.session.corpGuid});
    return {};
}

}  // namespace

}  // namespace companyaccount

void registerCompanyAccountArea(Registry& r)
{
    using namespace companyaccount;
    using namespace Qt::StringLiterals;
    r.addTable({kWithdrawals,
                {{u"DocEntry"_s, G, 36},  {u"DocNum"_s, S, 20},    {u"CorpID"_s, G, 36},    {u"Status"_s, G, 36},
                 {u"Approvel"_s, G, 36},  {u"State"_s, I, 0},      {u"CreMan"_s, G, 36},    {u"CreDate"_s, D, 0},
                 {u"SubmitDate"_s, D, 0}, {u"ApplyMoney"_s, C, 0}, {u"AprMoney"_s, C, 0},   {u"AprMan"_s, G, 36},
                 {u"AprDate"_s, D, 0},    {u"AprRemark"_s, M, 0},  {u"PayKind"_s, I, 0},    {u"AcctBank"_s, S, 100},
                 {u"AcctSub"_s, S, 100},  {u"AcctNum"_s, S, 50},   {u"AcctName"_s, S, 100}, {u"Remark"_s, M, 0}},
                u"DocEntry"_s,
                u"CorpID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_BCPL14_List ON BCPL14 (CorpID, State, CreDate)"_s}});
    r.addTable({kClosings,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpID"_s, G, 36},
                 {u"BLYear"_s, I, 0},
                 {u"BLMonth"_s, I, 0},
                 {u"MonthStart"_s, D, 0},
                 {u"BeginBlnc"_s, C, 0},
                 {u"CreditAmt"_s, C, 0},
                 {u"DebitAmt"_s, C, 0},
                 {u"EndBlnc"_s, C, 0},
                 {u"YrDbtAmt"_s, C, 0},
                 {u"YrCdtAmt"_s, C, 0},
                 {u"CreManName"_s, S, 50},
                 {u"CreDate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpID"_s,
                {}});
    r.allowUpdate(UpdateRule{kWithdrawals,
                             u"DocEntry"_s,
                             {u"ApplyMoney"_s, u"AcctBank"_s, u"AcctSub"_s, u"AcctNum"_s, u"AcctName"_s, u"PayKind"_s,
                              u"Remark"_s, u"CreMan"_s},
                             {u"Status"_s, u"Approvel"_s},
                             rights::withdrawal,
                             {},
                             &checkApplication,
                             {u"CreMan"_s},
                             &stampApplication});

    r.addBusiness(kLedgerBusiness, 1, &balances, rights::accountBook);
    r.addBusiness(kLedgerBusiness, 2, &ledger, rights::accountBook);
    r.addBusiness(kWithdrawalBusiness, 0, &availableBalance, rights::withdrawal);
    r.addBusiness(kWithdrawalBusiness, 1, &applicationTemplate, rights::withdrawal);
    r.addBusiness(kWithdrawalBusiness, 2, &bankAccounts, rights::withdrawal);
    r.addBusiness(kWithdrawalBusiness, 3, &submit, rights::withdrawal);
    r.addBusiness(kWithdrawalBusiness, 4, &applications, rights::withdrawal);
    r.addDemoSeed(&seedCompanyAccountDemo);
}

}  // namespace server
