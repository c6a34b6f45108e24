// The checkout: the balance ("GetPaymentOnline" 5), the deduction check ("GetShopCart" 8), the logistics options
// of a delivery district ("GetCompanyDlvAddress" 8, 9, 10) and the submission that turns cart lines into purchase
// orders ("GetShopCart" 51).
//
// The submission trusts nothing of the amounts the client shows: every order's amount is the sum of its lines'
// quotation prices times their quantities, computed here in fixed-point money; the deduction must be covered by
// the balance and by the orders' total. The lines must be the caller's, in the cart and still validly quoted; the
// settlement, logistics item and freight depot must be ones the delivery district offers. One order per invoice
// kind, under the ids the client made: a submission whose orders exist already (a resend after a lost answer, a
// second click) creates nothing and answers as the first did. Business refusals answer MsgID 0 with the reason;
// malformed requests are refused outright.
//
// Requests meet: the submission is one write transaction begun before anything is read. It locks the cart lines
// it turns into orders (in id order, so two submissions never wait on each other crosswise), deletes each with its
// row count checked, and takes the deduction through the balance move, which writes the ledger row per order and
// refuses to go below zero. Two submissions of one cart line make one order; the other finds the line gone.

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ReplyTables.h"
#include "server/RightCheck.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchasingArea.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace server::purchasing {

namespace {

using namespace Qt::StringLiterals;
using guid::isGuidText;
namespace codes = enquiry::codes;

constexpr int kMaxLines = 500;

struct CheckoutRefusal {
    QString text;
    bool malformed = false;  // Result False instead of MsgID 0
};

[[noreturn]] void refuse(const QString& text)
{
    throw CheckoutRefusal{text, false};
}
[[noreturn]] void malformed()
{
    throw CheckoutRefusal{text::badInput, true};
}

rpc::Record answer(qint64 msgId, const QString& msg)
{
    return okReply({messageTable(msgId, msg)});
}

QStringList districtParams(const ParamText& p, bool numberedFromOne)
{
    QStringList d;
    for (int i = 0; i < 3; ++i)
        d << p.value(QString(u"District"_s + QString::number(i + (numberedFromOne ? 1 : 2)))).trimmed();
    return d;
}

// "DdtnPay=": an amount of at least 0 ("0" for none).
Money deductionParam(const ParamText& p)
{
    const std::optional<Money> m = Money::parse(p.value(u"DdtnPay"));
    if (!m || *m < Money())
        malformed();
    return *m;
}

// ---- logistics options ---------------------------------------------------------------------------------------

// The depots that serve one of the districts, of a transport style (empty: any but the own delivery).
QSqlQuery depots(QSqlDatabase db, const QStringList& districts, const QString& style, bool collection,
                 const QString& columns)
{
    QString sql = u"SELECT "_s + columns + u" FROM OFDP f WHERE f.AreaID <> '' AND f.AreaID IN (?, ?, ?)"_s;
    QVariantList values{districts.value(0), districts.value(1), districts.value(2)};
    if (style.isEmpty()) {
        sql += u" AND f.TrStyle <> ?"_s;
        values << kOwnDelivery;
    } else {
        sql += u" AND f.TrStyle = ?"_s;
        values << style;
    }
    if (collection)
        sql += u" AND f.AllowCod = 1"_s;
    return exec(db, sql, values);
}

bool collectionParam(const ParamText& p)
{
    const QString s = p.value(u"Settlment").trimmed();
    if (!s.isEmpty() && s != kCollect)
        malformed();
    return !s.isEmpty();
}

// DataAction 8: one row when collection on delivery is offered in the district.
rpc::Record collectionOptions(CallContext& c)
{
    rpc::Table t;
    t.fields = {{u"ID"_s, FieldType::String, 36}};
    if (collectionOffered(c.db, districtParams(c.params, true)))
        t.rows.append({rpc::Value(u"1"_s)});
    return okReply({t});
}

// DataAction 9: the transport styles that have a depot in the district (accepting collection, with "代收").
rpc::Record transportStyles(CallContext& c)
{
    try {
        const bool collection = collectionParam(c.params);
        QSqlQuery q = exec(c.db,
                           u"SELECT t.TrName, t.ID FROM OTRS t WHERE EXISTS (SELECT 1 FROM OFDP f WHERE f.TrStyle = t.ID "
                           u"AND f.AreaID <> '' AND f.AreaID IN (?, ?, ?)"_s
                               + (collection ? u" AND f.AllowCod = 1"_s : QString()) + u") AND t.ID <> ? "
                                 u"ORDER BY t.SortOrder, t.ID"_s,
                           [&] {
                               const QStringList d = districtParams(c.params, true);
                               return QVariantList{d.value(0), d.value(1), d.value(2), kOwnDelivery};
                           }());
        return okReply({tableFromQuery(q, c.registry, kTrStyles)});
    } catch (const CheckoutRefusal& r) {
        return failReply(r.text);
    }
}

// DataAction 10: the depots of a transport style in the district ("IsSprtDtrt=1": the platform's own delivery).
rpc::Record freightDepots(CallContext& c)
{
    try {
        const bool collection = collectionParam(c.params);
        const QString style = c.params.value(u"TrStyle").trimmed();
        if (style.isEmpty() || (c.params.has(u"IsSprtDtrt") && style != kOwnDelivery))
            malformed();
        QSqlQuery q = depots(c.db, districtParams(c.params, true), style, collection,
                             u"f.DatarowID, f.ShortName, f.OtherName, f.address"_s);
        rpc::Table t = tableFromQuery(q, c.registry, kDepots);
        return okReply({t});
    } catch (const CheckoutRefusal& r) {
        return failReply(r.text);
    }
}

// ---- balance -------------------------------------------------------------------------------------------------

// "GetPaymentOnline" 5: the company balance, for the checkout (purchasing right) and the payment forms.
rpc::Record balance(CallContext& c)
{
    rpc::Table t;
    t.fields = {{u"BlcMny"_s, FieldType::Currency, 0}};
    t.rows.append({rpc::Value(accountOf(c.db, c.session.corpGuid).balance)});
    return okReply({t});
}

// "GetShopCart" 8: whether the balance covers a deduction.
rpc::Record checkDeduction(CallContext& c)
{
    try {
        const Money amount = deductionParam(c.params);
        if (amount <= Money())
            return answer(0, text::badDeduction);
        if (amount > accountOf(c.db, c.session.corpGuid).balance)
            return answer(0, text::noBalance);
        return answer(1, text::deductionOk);
    } catch (const CheckoutRefusal& r) {
        return failReply(r.text);
    }
}

// ---- submission ----------------------------------------------------------------------------------------------

struct CartLine {
    QString id, priceId, partId, inquiryId, supplier, owner, carId, name, quality, billType, remark;
    Money price;
    int num = 0;
};

struct Order {
    QString id;
    QString billType;
    QList<CartLine> lines;
    Money amount;
    Money deduction;
};

// The ids of the chosen lines ("ShopID1".."ShopIDn", n = "DocEntryCount"), in the request's order.
QStringList chosenIds(const ParamText& p)
{
    const std::optional<qint64> n = p.integer(u"DocEntryCount");
    if (!n || *n < 1 || *n > kMaxLines)
        malformed();
    QStringList ids;
    for (qint64 i = 1; i <= *n; ++i) {
        const QString id = p.value(QString(u"ShopID"_s + QString::number(i))).trimmed();
        if (!isGuidText(id) || ids.contains(id))
            malformed();
        ids << id;
    }
    return ids;
}

// The chosen lines as they stand, each locked until the submission ends; a line that is gone (another submission
// took it) or no longer validly quoted means the cart changed.
QList<CartLine> lockedLines(CallContext& c, const QStringList& ids)
{
    QStringList lockOrder = ids;
    lockOrder.sort();
    QHash<QString, CartLine> found;
    for (const QString& id : std::as_const(lockOrder)) {
        QSqlQuery q = exec(
            c.db,
            u"SELECT l.InqPrcID, l.InqPartID, l.InquiryID, q.SupplyID, d.KQOwnID, d.CarID, "
            u"COALESCE(NULLIF(p.PartName, ''), (SELECT g.Name FROM PartCatalogue g WHERE g.DocEntry = p.KQPartID), ''), "
            u"q.Quality, COALESCE(NULLIF(d.BillType, ''), ?), l.Remark, q.Price, l.Num, q.IsEftv FROM OSCL l "
            u"JOIN OIPQ q ON q.DatarowID = l.InqPrcID AND q.CorpGUID = l.CorpGUID JOIN OIPD p ON p.DocEntry = l.InqPartID "
            u"JOIN OIDD d ON d.DocEntry = l.InquiryID WHERE l.DocEntry = ? AND l.CorpGUID = ?"_s
                + forUpdate(c.db, u"l"_s),
            {codes::invNone, id, c.session.corpGuid});
        if (!q.next() || q.value(12).toInt() != 1)
            refuse(text::cartChanged);
        const std::optional<Money> price = moneyFromSql(q.value(10));
        if (!price || q.value(11).toInt() < 1)
            refuse(text::cartChanged);
        found.insert(id, {id, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                          q.value(8).toString(), q.value(9).toString(), *price, q.value(11).toInt()});
    }
    QList<CartLine> lines;
    for (const QString& id : ids)
        lines.append(found.value(id));
    return lines;
}

// The orders the request names (PurchaseID1..3 for BillType1..3, the kinds in their fixed order), each with the
// chosen lines of its kind; an order id without lines, or lines without an order id, mean the cart changed.
QList<Order> ordersOf(CallContext& c, const QList<CartLine>& lines)
{
    const QString kinds[] = {codes::invNone, codes::invOrdinary, codes::invVat};
    QList<Order> orders;
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        const QString k = QString::number(i + 1);
        if (c.params.value(QString(u"BillType"_s + k)).trimmed() != kinds[i])
            malformed();
        const QString id = c.params.value(QString(u"PurchaseID"_s + k)).trimmed();
        if (!id.isEmpty() && (!isGuidText(id) || ids.contains(id)))
            malformed();
        ids << id;
        Order o{id, kinds[i], {}, {}, {}};
        for (const CartLine& l : lines)
            if (l.billType == kinds[i]) {
                o.lines.append(l);
                o.amount += l.price * l.num;
            }
        if (id.isEmpty() != o.lines.isEmpty())
            refuse(text::cartChanged);
        if (!id.isEmpty())
            orders.append(o);
    }
    if (orders.isEmpty())
        malformed();
    return orders;
}

// Whether the settlement, logistics item and depot are what the address's district offers.
void checkDelivery(CallContext& c, const QStringList& districts, const Account& account)
{
    const ParamText& p = c.params;
    const QString settlement = p.value(u"Settlment").trimmed();
    const QString stmtType = p.value(u"StmtType").trimmed();
    const QString logistics = p.value(u"Logistics").trimmed();
    const QString depot = p.value(u"FrDpNtNmID").trimmed();
    const bool own = inOwnArea(c.db, c.session.corpGuid, districts.value(2));
    const bool collect = settlement == kCollect;

    const bool online = settlement == kOnline || settlement == kTransfer;
    if (!online && settlement != kPos && !collect)
        malformed();
    if (stmtType != (online ? u"0"_s : u"1"_s))
        malformed();
    if ((settlement == kPos && (!own || account.isMustPay != 0))
        || (collect && (own || account.isMustPay == 1 || !collectionOffered(c.db, districts))))
        refuse(text::badSettlement);

    if (!depot.isEmpty() && !isGuidText(depot))
        malformed();
    auto depotServes = [&](const QString& style) {
        QSqlQuery q = depots(c.db, districts, style, collect, u"f.DatarowID"_s);
        while (q.next())
            if (q.value(0).toString() == depot)
                return true;
        return false;
    };
    if (own) {
        if (logistics != kDirect)
            refuse(text::badLogistics);
        if (!depotServes(kOwnDelivery))
            refuse(text::badDepot);
        return;
    }
    if (logistics == kAutoAssign) {
        if (!depot.isEmpty())
            refuse(text::badDepot);
        return;
    }
    QSqlQuery style = exec(c.db, u"SELECT ID FROM OTRS WHERE TrName = ? AND ID <> ?"_s, {logistics, kOwnDelivery});
    if (!style.next())
        refuse(text::badLogistics);
    if (!depotServes(style.value(0).toString()))
        refuse(text::badDepot);
}

QString nextOrderNumber(CallContext& c)
{
    const qint64 n = nextNumber(c.db, u"OPOR.DocNum"_s, [&c] {
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) FROM OPOR"_s);
        return q.next() ? q.value(0).toLongLong() : qint64(0);
    });
    return u"CG"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u"%1"_s.arg(n, 6, 10, QChar(u'0'));
}

// Writes one order and its lines, and takes the lines out of the cart; the order's number.
QString writeOrder(CallContext& c, const Order& o, const QStringList& districts)
{
    const ParamText& p = c.params;
    const QString now = nowText();
    const QString docNum = nextOrderNumber(c);
    exec(c.db,
         u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, BillType, Status, PchStats, OrderAmount, DdtnPay, PayMoney, "
         u"Remark, Linkman, AreaCode, LinkTel, ExtsNum, LinkPhone, StmtType, Settlment, Logistics, FDArvTo, FrDpNtNmID, "
         u"District2, District3, District4, DlvAddr, IsSendMsg, TempID, CreMan, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {o.id, c.session.corpGuid, docNum, o.billType, codes::recLive, codes::pstPending,
          moneyToSql(o.amount), moneyToSql(o.deduction), moneyToSql(o.amount - o.deduction), p.text(u"Remark").trimmed(),
          p.value(u"Linkman").trimmed(), p.value(u"AreaCode").trimmed(), p.value(u"LinkTel").trimmed(),
          p.value(u"ExtsNum").trimmed(), p.value(u"LinkPhone").trimmed(), p.value(u"StmtType").toInt(),
          p.value(u"Settlment").trimmed(), p.value(u"Logistics").trimmed(), p.value(u"FDArvTo").trimmed(),
          p.value(u"FrDpNtNmID").trimmed(), districts.value(0), districts.value(1), districts.value(2),
          p.value(u"DlvAddr").trimmed(), p.value(u"IsSendMsg") == u"1" ? 1 : 0, p.value(u"TempID").trimmed(),
          c.session.userGuid, now});
    int serial = 0;
    for (const CartLine& l : o.lines) {
        exec(c.db,
             u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, ShopID, InqPrcID, InqPartID, InquiryID, "
             u"SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, LineTotal, Remark, Credate) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {newGuid(), c.session.corpGuid, o.id, ++serial, l.id, l.priceId, l.partId, l.inquiryId, l.supplier, l.owner,
              l.carId, l.name, l.quality, moneyToSql(l.price), l.num, moneyToSql(l.price * l.num), l.remark, now});
        QSqlQuery taken = exec(c.db, u"DELETE FROM OSCL WHERE DocEntry = ? AND CorpGUID = ?"_s, {l.id, c.session.corpGuid});
        if (taken.numRowsAffected() != 1)
            refuse(text::cartChanged);
    }
    return docNum;
}

// True when the request's orders exist already (an earlier send of this submission went through).
bool alreadySubmitted(CallContext& c, const QStringList& orderIds)
{
    bool any = false;
    for (const QString& id : orderIds) {
        if (id.isEmpty())
            continue;
        QSqlQuery q = exec(c.db, u"SELECT CorpGUID FROM OPOR WHERE DocEntry = ?"_s, {id});
        if (!q.next())
            continue;
        if (q.value(0).toString() != c.session.corpGuid)
            malformed();
        any = true;
    }
    return any;
}

// The deduction of one order, from the balance with its ledger row; false when the balance no longer covers it.
bool deduct(CallContext& c, const Order& o, const QString& docNum)
{
    if (o.deduction <= Money())
        return true;
    balance::Move move;
    move.corp = c.session.corpGuid;
    move.once = balance::once::checkoutDeduction;
    move.direction = balance::Direction::Lower;
    move.amount = o.deduction;
    move.eventKind = u"余额抵扣"_s;
    move.remark = u"采购单【"_s + docNum + u"】余额抵扣"_s;
    move.linkKind = balance::linkOrder;
    move.linkId = o.id;
    move.user = c.session.userGuid;
    return balance::moveBalance(c.db, move).result == balance::MoveResult::Applied;
}

rpc::Record submit(CallContext& c)
{
    try {
        const ParamText& p = c.params;
        QStringList orderIds;
        for (int i = 1; i <= 3; ++i)
            orderIds << p.value(QString(u"PurchaseID"_s + QString::number(i))).trimmed();
        if (!isGuidText(p.value(u"TempID").trimmed()))
            malformed();
        const Money deduction = deductionParam(p);
        const QStringList districts = districtParams(p, false);
        const QString defaultAddress = p.value(u"DefID").trimmed();
        if (!defaultAddress.isEmpty() && !isGuidText(defaultAddress))
            malformed();
        const QStringList lineIds = chosenIds(p);

        WriteTransaction t(c.db);
        // The lines are locked first: a submission of the same lines that is still running is waited for, and
        // then its orders are seen.
        std::optional<QList<CartLine>> lines;
        std::optional<CheckoutRefusal> linesRefused;
        try {
            lines = lockedLines(c, lineIds);
        } catch (const CheckoutRefusal& r) {
            linesRefused = r;
        }
        if (alreadySubmitted(c, orderIds))
            return answer(1, text::submitted);
        if (p.value(u"Linkman").trimmed().isEmpty() || p.value(u"DlvAddr").trimmed().isEmpty())
            refuse(text::noAddress);
        if (linesRefused)
            throw *linesRefused;

        QList<Order> orders = ordersOf(c, *lines);
        const Account account = accountOf(c.db, c.session.corpGuid);
        checkDelivery(c, districts, account);

        Money total;
        for (const Order& o : orders)
            total += o.amount;
        if (deduction > total)
            refuse(text::overTotal);
        if (deduction > account.balance)
            refuse(text::noBalance);
        Money left = deduction;
        for (Order& o : orders) {
            o.deduction = std::min(left, o.amount);
            left -= o.deduction;
        }

        for (const Order& o : orders) {
            const QString docNum = writeOrder(c, o, districts);
            if (!deduct(c, o, docNum))
                refuse(text::noBalance);
        }
        if (!defaultAddress.isEmpty()) {
            QSqlQuery own = exec(c.db, u"SELECT 1 FROM BCPL4 WHERE DatarowID = ? AND CorpID = ?"_s,
                                 {defaultAddress, c.session.corpGuid});
            if (!own.next())
                malformed();
            own.finish();
            exec(c.db, u"UPDATE BCPL4 SET isdef = CASE WHEN DatarowID = ? THEN 1 ELSE 0 END WHERE CorpID = ?"_s,
                 {defaultAddress, c.session.corpGuid});
        }
        t.commit();
        return answer(1, text::submitted);
    } catch (const CheckoutRefusal& r) {
        return r.malformed ? failReply(r.text) : answer(0, r.text);
    }
}

}  // namespace

void registerCheckout(Registry& r)
{
    r.addBusiness(u"GetShopCart"_s, 8, &checkDeduction, rights::purchase);
    r.addBusiness(u"GetShopCart"_s, 51, &submit, rights::purchase);
    r.addBusiness(u"GetPaymentOnline"_s, 5, &balance, {rights::purchase, rights::payment});
    const QString address = u"GetCompanyDlvAddress"_s;
    r.addBusiness(address, 8, &collectionOptions);
    r.addBusiness(address, 9, &transportStyles);
    r.addBusiness(address, 10, &freightDepots);
}

}  // namespace server::purchasing
