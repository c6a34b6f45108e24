// The platform's solutions of purchase orders: a pending solution beside the order it solves
// ("GetPurchaseDocumentsNew" 16), an order made from an accepted solution beside the order behind it (17), the
// buyer's acceptance (151), which makes the new order from the proposed lines, and the cancellation of a pending
// order (6).
//
// Decisions this area makes:
// - The company is always the caller's: an order of another company reads as missing, and nothing is written for
//   it. Every request needs the right to purchase.
// - A solution can be accepted while it awaits the buyer (the order is live, pending and flagged as having a
//   solution) and while it proposes at least one line that can be bought. A refusal of that kind is answered in
//   Msg (the form shows it and the list reloads); a malformed request is refused outright.
// - Accepting, paying, confirming an online payment and cancelling each lock the order's row before they read it,
//   so they take turns: an accept after a cancellation is refused, a payment or a cancellation after an accept
//   finds the order voided, and an accept after a payment takes the payment over.
// - Accepting is done once per order. The client makes new ids for each attempt, so a resent or repeated accept
//   finds the solution accepted and answers with the order made the first time, making nothing twice. Ids the
//   client sends are never ones that exist already.
// - The new order takes the old one's header (invoice, delivery, settlement), is live and pending at once, and
//   names the link in LastLkID. Its lines are the proposed lines in their order; a cancelled proposal stands as a
//   voided line with its reason, outside the amount. The old order is voided and its open online payment records
//   closed: the new one replaces it, and it stays readable behind the new one.
// - The new order takes over exactly what was paid for the old one (from the balance, by the ledger, and by
//   confirmed online payments, its own and those of the orders it replaced), up to its own amount: it is paid when
//   that covers it, and otherwise owes the rest; what it does not need goes back to the balance with a ledger row
//   linked to it.
// - Cancelling is for an order still pending, or confirmed with a stock problem (IsAbnormal 2, the order card
//   then offers "取消订单"): it and its waiting lines become cancelled, its open online payment records are
//   closed, and what was paid for it (or an order it replaced), from the balance or online, goes back to the
//   balance with a ledger row; then the order's record says nothing is paid. A cancellation whose money does not
//   go back fails as a whole. A cancelled order is refused in Msg as cancelled already (a resend of the same
//   request gets its first answer); any other confirmed order, and a voided or replaced one, is refused in Msg.
// - A line whose cancellation application still waits is cancelled with the order, and the application is
//   closed as done with it: it asked for the part to be taken out of the order, which the cancellation does. (The
//   order card offers "取消订单" whatever its lines' applications; refusing it would keep an order the platform
//   cannot supply waiting on a decision that no longer matters.)

#include "server/areas/PurchaseSolution.h"

#include "platform/core/Guid.h"
#include "platform/core/Money.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/CancellationArea.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PaymentArea.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/FieldLetters.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

namespace server {

namespace purchasesolution {

namespace {

using namespace Qt::StringLiterals;
using lists::badParamText;
namespace ecodes = enquiry::codes;

using namespace server::fields;

const QString kBusiness = u"GetPurchaseDocumentsNew"_s;

const QString kNoSolution = u"此采购单没有待确认的解决方案。"_s;
const QString kNothingToBuy = u"此方案没有可以采购的配件，无法接受。"_s;
const QString kAcceptedText = u"已接受解决方案，新采购单号："_s;
const QString kCancelDone = u"取消采购已经处理完成!"_s;
const QString kNotPending = u"此采购单已在处理中，不能取消。"_s;
const QString kVoided = u"此采购单已作废，不能取消。"_s;
const QString kAlreadyCancelled = u"此采购单已经取消，无需重复取消。"_s;
const QString kCancelledMeanwhile = u"此采购单已经取消，其解决方案不能再接受。"_s;

struct Header {
    QString status;
    QString pchStats;
    int isAbnormal = 0;
    QString lastLkId;
};

std::optional<Header> headerOf(CallContext& c, const QString& id)
{
    if (!guid::isGuidText(id))
        return std::nullopt;
    QSqlQuery q = exec(c.db,
                       u"SELECT Status, PchStats, COALESCE(IsAbnormal, 0), COALESCE(LastLkID, '') FROM OPOR "
                       u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
                       {id, c.session.corpGuid});
    if (!q.next())
        return std::nullopt;
    return Header{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
}

// Dataset0: what the solution forms show of an order.
rpc::Table headerTable(CallContext& c, const QString& id)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DocNum, Credate AS CmplDate, COALESCE(InputKind, 0) AS InputKind, BillType FROM OPOR "
                       u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
                       {id, c.session.corpGuid});
    return tableFromQuery(q, c.registry, purchasing::kOrders, {{u"CmplDate"_s, D, 0}, {u"InputKind"_s, I, 0}});
}

// What a line shows beside its own fields: its vehicle's model, platform part code and quality remark, from the
// enquiry line and the quotation it was bought at (over the alias given).
QString shownJoins(const QString& alias)
{
    return u" LEFT JOIN OIDD d ON d.DocEntry = "_s + alias + u".InquiryID AND d.CorpGUID = "_s + alias
           + u".CorpGUID LEFT JOIN OIPD p ON p.DocEntry = "_s + alias + u".InqPartID AND p.CorpGUID = "_s + alias
           + u".CorpGUID LEFT JOIN OIPQ q ON q.DatarowID = "_s + alias + u".InqPrcID AND q.CorpGUID = "_s + alias
           + u".CorpGUID"_s;
}

QString shownFields(const QString& alias)
{
    return alias + u".SerialNo, COALESCE(d.CarTypeName, '') AS CarTypeName, "_s + alias
           + u".PartName, COALESCE(NULLIF(p.PartNO, ''), "
             u"(SELECT g.PartNO FROM PartCatalogue g WHERE g.DocEntry = p.KQPartID), '') AS PartNO, "_s + alias + u".Num, "_s + alias + u".Price, "_s + alias
           + u".Quality, COALESCE(q.QltBak, '') AS QltBak, COALESCE(NULLIF("_s + alias
           + u".Remark, ''), p.Remark, '') AS Remark"_s;
}

const QList<rpc::Field> kShownTypes{{u"CarTypeName"_s, S, 200}, {u"PartNO"_s, S, 50}, {u"QltBak"_s, S, 200},
                                    {u"Remark"_s, M, 0},        {u"Sele"_s, I, 0},    {u"Price"_s, C, 0}};

// Dataset2: an order's lines as the old side of a solution, with the link kind and link of each.
rpc::Table oldLines(CallContext& c, const QString& id, bool withVoided)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT COALESCE(l.NextKind, -1) AS NextKind, COALESCE(k.NextLkID, '') AS NextLkID, "_s
                           + shownFields(u"l"_s) + u", l.DatarowID AS DocEntry, 0 AS Sele FROM POR1 l "
                           + u"LEFT JOIN PORL k ON k.DatarowID = l.DatarowID AND k.CorpGUID = l.CorpGUID"_s
                           + shownJoins(u"l"_s) + u" WHERE l.DocEntry = ? AND l.CorpGUID = ?"_s
                           + (withVoided ? QString() : u" AND (l.Status IS NULL OR l.Status <> ?)"_s)
                           + u" ORDER BY l.SerialNo, l.DatarowID"_s,
                       withVoided ? QVariantList{id, c.session.corpGuid}
                                  : QVariantList{id, c.session.corpGuid, ecodes::recVoided});
    QList<rpc::Field> types = kShownTypes;
    types += {{u"NextKind"_s, I, 0}, {u"NextLkID"_s, G, 36}, {u"DocEntry"_s, G, 36}};
    return tableFromQuery(q, c.registry, purchasing::kOrderLines, types);
}

QList<rpc::Field> solutionTypes()
{
    QList<rpc::Field> types = kShownTypes;
    types += {{u"LastKind"_s, I, 0}, {u"LastLkID"_s, G, 36}, {u"BrkReson"_s, S, 200}, {u"DatarowID"_s, G, 36}};
    return types;
}

// ---- 16: a pending solution ----------------------------------------------------------------------------------------

rpc::Record pendingSolution(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    if (!headerOf(c, id))
        return failReply(badParamText(u"DocEntry"_s));
    QSqlQuery proposed = exec(c.db,
                              u"SELECT s.LastKind, s.LastLkID, "_s + shownFields(u"s"_s)
                                  + u", COALESCE(s.BrkReson, '') AS BrkReson, s.DatarowID, 0 AS Sele FROM POSL s"_s
                                  + shownJoins(u"s"_s)
                                  + u" WHERE s.PurchaseID = ? AND s.CorpGUID = ? ORDER BY s.SerialNo, s.DatarowID"_s,
                              {id, c.session.corpGuid});
    const rpc::Table lines = tableFromQuery(proposed, c.registry, kProposedLines, solutionTypes());
    return okReply({headerTable(c, id), lines, oldLines(c, id, false)});
}

// ---- 17: the order behind an order made from a solution ------------------------------------------------------------

rpc::Record solutionSource(CallContext& c)
{
    const QString id = c.params.value(u"DocEntry").trimmed();
    const QString link = c.params.value(u"LastLkID").trimmed();
    const std::optional<Header> made = headerOf(c, id);
    if (!made)
        return failReply(badParamText(u"DocEntry"_s));
    // Only the order this one names as its source, and only one of the company's own.
    QSqlQuery source = exec(c.db, u"SELECT OldOrderID FROM POSK WHERE LinkID = ? AND NewOrderID = ? AND CorpGUID = ?"_s,
                            {link, id, c.session.corpGuid});
    if (link.isEmpty() || made->lastLkId != link || !source.next())
        return failReply(badParamText(u"LastLkID"_s));
    const QString oldId = source.value(0).toString();
    source.finish();

    QSqlQuery lines = exec(c.db,
                           u"SELECT COALESCE(l.LastKind, -1) AS LastKind, COALESCE(k.LastLkID, '') AS LastLkID, "_s
                               + shownFields(u"l"_s)
                               + u", COALESCE(k.BrkReson, '') AS BrkReson, l.DatarowID, 0 AS Sele FROM POR1 l "
                                 u"LEFT JOIN PORL k ON k.DatarowID = l.DatarowID AND k.CorpGUID = l.CorpGUID"_s
                               + shownJoins(u"l"_s)
                               + u" WHERE l.DocEntry = ? AND l.CorpGUID = ? ORDER BY l.SerialNo, l.DatarowID"_s,
                           {id, c.session.corpGuid});
    const rpc::Table made_lines = tableFromQuery(lines, c.registry, purchasing::kOrderLines, solutionTypes());
    return okReply({headerTable(c, oldId), made_lines, oldLines(c, oldId, true)});
}

// ---- 151: accept ---------------------------------------------------------------------------------------------------

struct Proposed {
    QString id;
    int kind = 0;
};

QList<Proposed> proposedLines(CallContext& c, const QString& orderId)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT DatarowID, LastKind FROM POSL WHERE PurchaseID = ? AND CorpGUID = ? "
                       u"ORDER BY SerialNo, DatarowID"_s,
                       {orderId, c.session.corpGuid});
    QList<Proposed> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt()});
    return out;
}

bool buyable(int kind)
{
    return kind >= lkNormal && kind <= lkReplaced;
}

rpc::Record message(qint64 id, const QString& text)
{
    return okReply({messageTable(id, text)});
}

// The order made from the accepted solution of an order, by its number; nullopt while none was accepted.
std::optional<QString> acceptedOrder(CallContext& c, const QString& oldId)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT COALESCE(o.DocNum, '') FROM POSK k LEFT JOIN OPOR o ON o.DocEntry = k.NewOrderID "
                       u"WHERE k.OldOrderID = ? AND k.CorpGUID = ?"_s,
                       {oldId, c.session.corpGuid});
    if (q.next())
        return q.value(0).toString();
    return std::nullopt;
}

// The same counter and form as the checkout's numbers.
QString nextOrderNumber(CallContext& c)
{
    const qint64 n = nextNumber(c.db, u"OPOR.DocNum"_s, [&c] {
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) FROM OPOR"_s);
        return q.next() ? q.value(0).toLongLong() : qint64(0);
    });
    return u"CG"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u"%1"_s.arg(n, 6, 10, QChar(u'0'));
}

// One new order line from a proposed line, with its link to the old lines; its amount (zero when cancelled).
Money insertLine(CallContext& c, const QString& newId, int serial, const Proposed& p, const QString& now)
{
    const QString corp = c.session.corpGuid;
    const QString lineId = newGuid();
    const bool cancelled = !buyable(p.kind);
    QSqlQuery q = exec(c.db, u"SELECT Price, Num FROM POSL WHERE DatarowID = ? AND CorpGUID = ?"_s, {p.id, corp});
    const Money total = q.next() ? moneyFromSql(q.value(0)).value_or(Money()) * q.value(1).toInt() : Money();
    q.finish();
    exec(c.db,
         u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, ShopID, InqPrcID, InqPartID, InquiryID, "
         u"SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, LineTotal, Remark, Credate, Status, PchStats, "
         u"IsRtApply, LastKind, NextKind, DlvCfmID) SELECT ?, CorpGUID, ?, ?, '', InqPrcID, InqPartID, InquiryID, "
         u"SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, ?, Remark, ?, ?, ?, 0, LastKind, -1, '' "
         u"FROM POSL WHERE DatarowID = ? AND CorpGUID = ?"_s,
         {lineId, newId, serial, moneyToSql(total), now, cancelled ? ecodes::recVoided : ecodes::recLive,
          cancelled ? ecodes::pstCancelled : ecodes::pstPending, p.id, corp});
    exec(c.db,
         u"INSERT INTO PORL (DatarowID, CorpGUID, PurchaseID, NextLkID, LastLkID, BrkReson) SELECT ?, CorpGUID, ?, '', "
         u"LastLkID, COALESCE(BrkReson, '') FROM POSL WHERE DatarowID = ? AND CorpGUID = ?"_s,
         {lineId, newId, p.id, corp});
    exec(c.db, u"UPDATE POSL SET NewLineID = ? WHERE DatarowID = ? AND CorpGUID = ?"_s, {lineId, p.id, corp});
    return cancelled ? Money() : total;
}

// The order and the orders it replaced (through accepted solutions), newest first: what was paid for any of them
// is the order's.
QStringList orderAndItsSources(CallContext& c, const QString& id)
{
    QStringList chain{id};
    for (int i = 0; i < 100; ++i) {
        QSqlQuery q = exec(c.db, u"SELECT OldOrderID FROM POSK WHERE NewOrderID = ? AND CorpGUID = ?"_s,
                           {chain.last(), c.session.corpGuid});
        if (!q.next() || chain.contains(q.value(0).toString()))
            break;
        chain << q.value(0).toString();
    }
    return chain;
}

// The row of an order of the caller's company, locked until the transaction ends: whatever else would change the
// order (a payment, the confirmation of an online payment, a cancellation, another accept) waits, and sees what
// this request did. Its number, empty when there is no such order.
QString lockOrder(CallContext& c, const QString& id)
{
    QSqlQuery locked = exec(c.db, u"SELECT DocNum FROM OPOR WHERE DocEntry = ? AND CorpGUID = ?"_s + forUpdate(c.db),
                            {id, c.session.corpGuid});
    return locked.next() ? locked.value(0).toString() : QString();
}

// What the new order takes over of what was paid for the old one (and the orders that one replaced): as much as it
// needs, the checkout's deduction first; what it does not need goes back to the balance, what it lacks it owes.
void takeOverPayments(CallContext& c, const QString& oldId, const QString& oldDocNum, const QString& newId,
                      const QString& newDocNum, Money amount)
{
    const QString corp = c.session.corpGuid;
    const Money paid = std::max(Money(), balance::paidForOrders(c.db, corp, orderAndItsSources(c, oldId)));
    const Money kept = std::min(paid, amount);
    QSqlQuery deducted = exec(c.db, u"SELECT DdtnPay FROM OPOR WHERE DocEntry = ? AND CorpGUID = ?"_s, {oldId, corp});
    const Money deduction = std::clamp(deducted.next() ? moneyFromSql(deducted.value(0)).value_or(Money()) : Money(),
                                       Money(), kept);
    deducted.finish();
    const Money due = amount - kept;
    exec(c.db,
         u"UPDATE OPOR SET OrderAmount = ?, DdtnPay = ?, OthrPay = ?, PayMoney = ?, PayStats = ? "
         u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {moneyToSql(amount), moneyToSql(deduction), moneyToSql(kept - deduction), moneyToSql(due),
          due > Money() ? 0 : 1, newId, corp});
    if (paid <= amount)
        return;
    // Linked to the new order: it is among the orders whose payments a later cancellation adds up.
    const balance::MoveOutcome back = balance::giveBackForOrder(
        c.db, corp, newId, balance::once::solutionSurplus, paid - amount,
        u"采购单【"_s + oldDocNum + u"】按解决方案改为采购单【"_s + newDocNum + u"】，多付款项退回余额"_s,
        c.session.userGuid);
    if (back.result != balance::MoveResult::Applied)
        throw DbError("the surplus of an accepted solution was not given back");
}

rpc::Record acceptOnce(CallContext& c, const QString& oldId, const QString& newId, const QString& linkId)
{
    WriteTransaction t(c.db);
    const QString oldDocNum = lockOrder(c, oldId);
    const std::optional<Header> old = headerOf(c, oldId);
    if (!old)
        return failReply(badParamText(u"OldOrderID"_s));
    if (const std::optional<QString> made = acceptedOrder(c, oldId))
        return message(1, kAcceptedText + *made);
    if (old->pchStats == ecodes::pstCancelled)
        return message(0, kCancelledMeanwhile);
    if (old->status != ecodes::recLive || old->pchStats != ecodes::pstPending || old->isAbnormal != kAbnormalSolution)
        return message(0, kNoSolution);
    const QList<Proposed> lines = proposedLines(c, oldId);
    if (std::none_of(lines.begin(), lines.end(), [](const Proposed& l) { return buyable(l.kind); }))
        return message(0, kNothingToBuy);
    // Ids the client made: never one that exists already, whoever's it is.
    QSqlQuery taken = exec(c.db,
                           u"SELECT (SELECT COUNT(*) FROM OPOR WHERE DocEntry = ? OR LastLkID = ?) + "
                           u"(SELECT COUNT(*) FROM POSK WHERE LinkID = ?)"_s,
                           {newId, linkId, linkId});
    if (taken.next() && taken.value(0).toInt() > 0)
        return failReply(badParamText(u"NewOrderID"_s));
    taken.finish();

    const QString corp = c.session.corpGuid;
    const QString now = nowText();
    const QString docNum = nextOrderNumber(c);
    // The payment columns are set below, from what was paid.
    exec(c.db,
         u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, BillType, Status, PchStats, OrderAmount, DdtnPay, PayMoney, "
         u"Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, StmtType, Settlment, Logistics, FDArvTo, FrDpNtNmID, "
         u"District2, District3, District4, DlvAddr, IsSendMsg, TempID, CreMan, Credate, IsAbnormal, PayStats, OthrPay, "
         u"LastLkID, InputKind, Priority, PCRemark) SELECT ?, CorpGUID, ?, BillType, ?, ?, 0, 0, 0, Remark, "
         u"Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, StmtType, Settlment, Logistics, FDArvTo, FrDpNtNmID, "
         u"District2, District3, District4, DlvAddr, IsSendMsg, TempID, CreMan, ?, 0, 0, 0, ?, InputKind, "
         u"Priority, '' FROM OPOR WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {newId, docNum, ecodes::recLive, ecodes::pstPending, now, linkId, oldId, corp});
    Money amount;
    int serial = 0;
    for (const Proposed& line : lines)
        amount += insertLine(c, newId, ++serial, line, now);
    exec(c.db,
         u"INSERT INTO POSK (LinkID, CorpGUID, OldOrderID, NewOrderID, CreMan, Credate) VALUES (?, ?, ?, ?, ?, ?)"_s,
         {linkId, corp, oldId, newId, c.session.userGuid, now});
    takeOverPayments(c, oldId, oldDocNum, newId, docNum, amount);
    // The voided order pays nothing any more: its open online payment records are closed.
    payment::closeOpenRecords(c.db, corp, oldId);
    QSqlQuery voided = exec(c.db,
                            u"UPDATE OPOR SET Status = ?, IsAbnormal = 0 WHERE DocEntry = ? AND CorpGUID = ? "
                            u"AND Status = ? AND PchStats = ?"_s,
                            {ecodes::recVoided, oldId, corp, ecodes::recLive, ecodes::pstPending});
    if (voided.numRowsAffected() != 1)
        throw DbError("the order behind an accepted solution changed while it was locked");
    voided.finish();
    t.commit();
    return message(1, kAcceptedText + docNum);
}

rpc::Record acceptSolution(CallContext& c)
{
    const ParamText& p = c.params;
    const QString oldId = p.value(u"OldOrderID").trimmed();
    const QString newId = p.value(u"NewOrderID").trimmed();
    const QString linkId = p.value(u"LinkID").trimmed();
    if (!guid::isGuidText(oldId))
        return failReply(badParamText(u"OldOrderID"_s));
    if (!guid::isGuidText(newId) || newId == oldId)
        return failReply(badParamText(u"NewOrderID"_s));
    if (!guid::isGuidText(linkId) || linkId == newId || linkId == oldId)
        return failReply(badParamText(u"LinkID"_s));
    try {
        return acceptOnce(c, oldId, newId, linkId);
    } catch (const DbError&) {
        // Another server process accepted the same solution at the same moment (one accepted solution per order
        // is a unique index): its order stands, and this request has done what it asked for.
        if (const std::optional<QString> made = acceptedOrder(c, oldId))
            return message(1, kAcceptedText + *made);
        throw;
    }
}

// ---- 6: cancel a pending order -------------------------------------------------------------------------------------

rpc::Record cancelOrder(CallContext& c)
{
    const QString id = c.params.value(u"OldOrderID").trimmed();
    if (!guid::isGuidText(id))
        return failReply(badParamText(u"OldOrderID"_s));
    WriteTransaction t(c.db);
    const QString docNum = lockOrder(c, id);
    const std::optional<Header> order = headerOf(c, id);
    if (!order)
        return failReply(badParamText(u"OldOrderID"_s));
    if (order->pchStats == ecodes::pstCancelled)
        return message(0, kAlreadyCancelled);
    if (order->status != ecodes::recLive)
        return message(0, kVoided);
    const bool stockProblem = order->pchStats == ecodes::pstConfirmed && order->isAbnormal == kAbnormalStock;
    if (order->pchStats != ecodes::pstPending && !stockProblem)
        return message(0, kNotPending);
    QSqlQuery cancelled = exec(c.db,
                               u"UPDATE OPOR SET PchStats = ?, IsAbnormal = 0 WHERE DocEntry = ? AND CorpGUID = ? "
                               u"AND Status = ? AND PchStats = ?"_s,
                               {ecodes::pstCancelled, id, c.session.corpGuid, ecodes::recLive, order->pchStats});
    if (cancelled.numRowsAffected() != 1)
        return message(0, kNotPending);
    cancelled.finish();
    // The lines still waiting with the order go with it, those a cancellation was applied for too (an older
    // server marked them with a state of their own), and their applications are closed with the order; a line
    // already in another state (stock ready, shipped) keeps it.
    exec(c.db,
         u"UPDATE POR1 SET PchStats = ? WHERE DocEntry = ? AND CorpGUID = ? AND (PchStats IS NULL OR PchStats = '' "
         u"OR PchStats = ? OR PchStats = ? OR PchStats = ?)"_s,
         {ecodes::pstCancelled, id, c.session.corpGuid, ecodes::pstPending, ecodes::pstConfirmed,
          domain::codes::rsCancelApplied});
    cancellation::closeWithCancelledOrder(c.db, c.session.corpGuid, id, c.session.userGuid);
    // Nothing pays a cancelled order any more, and what was paid for it, from the balance or online, goes back to
    // the balance.
    payment::closeOpenRecords(c.db, c.session.corpGuid, id);
    balance::returnOrderMoney(c.db, c.session.corpGuid, orderAndItsSources(c, id), docNum, c.session.userGuid);
    // All of it went back: the order's record says nothing is paid (its card no longer reads "已付款").
    exec(c.db,
         u"UPDATE OPOR SET PayStats = 0, DdtnPay = 0, OthrPay = 0, PayMoney = OrderAmount "
         u"WHERE DocEntry = ? AND CorpGUID = ?"_s,
         {id, c.session.corpGuid});
    t.commit();
    return message(1, kCancelDone);
}

}  // namespace

}  // namespace purchasesolution

void registerPurchaseSolutionArea(Registry& r)
{
    using namespace purchasesolution;
    using namespace Qt::StringLiterals;
    r.addTable({kProposedLines,
                {{u"DatarowID"_s, G, 36}, {u"CorpGUID"_s, G, 36},  {u"PurchaseID"_s, G, 36}, {u"LastLkID"_s, G, 36},
                 {u"LastKind"_s, I, 0},   {u"SerialNo"_s, I, 0},   {u"InqPrcID"_s, G, 36},   {u"InqPartID"_s, G, 36},
                 {u"InquiryID"_s, G, 36}, {u"SupplyID"_s, G, 36},  {u"KQOwnID"_s, G, 36},    {u"CarID"_s, S, 36},
                 {u"PartName"_s, S, 100}, {u"Quality"_s, G, 36},   {u"Price"_s, C, 0},       {u"Num"_s, I, 0},
                 {u"Remark"_s, M, 0},     {u"BrkReson"_s, S, 200}, {u"NewLineID"_s, G, 36},  {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_POSL_Order ON POSL (PurchaseID, SerialNo)"_s}});
    r.addTable({kLineLinks,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"PurchaseID"_s, G, 36},
                 {u"NextLkID"_s, G, 36},
                 {u"LastLkID"_s, G, 36},
                 {u"BrkReson"_s, S, 200}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_PORL_Order ON PORL (PurchaseID)"_s}});
    r.addTable({kAccepted,
                {{u"LinkID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"OldOrderID"_s, G, 36},
                 {u"NewOrderID"_s, G, 36},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"LinkID"_s,
                u"CorpGUID"_s,
                // One accepted solution per order, also when two servers take the same accept at once.
                {u"CREATE UNIQUE INDEX IF NOT EXISTS UX_POSK_Old ON POSK (OldOrderID)"_s,
                 // An order's source, when it was made from an accepted solution.
                 u"CREATE INDEX IF NOT EXISTS IX_POSK_New ON POSK (NewOrderID)"_s}});

    r.addBusiness(purchasesolution::kBusiness, 6, &cancelOrder, rights::purchase);
    r.addBusiness(purchasesolution::kBusiness, 16, &pendingSolution, rights::purchase);
    r.addBusiness(purchasesolution::kBusiness, 17, &solutionSource, rights::purchase);
    r.addBusiness(purchasesolution::kBusiness, 151, &acceptSolution, rights::purchase);
    r.addDemoSeed(&seedPurchaseSolutionDemo);
}

}  // namespace server
