// The demo payment pages: what the payment platform's pages do for a payer, on the server's own web path, so a
// demo (and the end-to-end test, in a real browser) can complete a payment. Demo servers mount them only: they
// confirm a payment without any money moving, which only a demo may do.
//
// GET <page>?ID=<record> shows the record (amount, what it pays) with a "确认付款" button; POST to the same address
// marks the record paid and shows the outcome. The id is checked as a GUID before anything is read; every value
// written into the page is HTML-escaped.

#include "server/areas/PaymentArea.h"

#include "platform/core/Guid.h"
#include "server/Store.h"
#include "server/areas/BalanceMoves.h"
#include "server/areas/EnquiryArea.h"

#include <QDateTime>
#include <QSqlQuery>

#include <httplib.h>

namespace server::payment {

namespace {

using namespace Qt::StringLiterals;

struct RecordView {
    bool found = false;
    Money amount;
    int kind = 0;
    int payStat = statOpen;
    QString docNum;
};

RecordView viewOf(QSqlDatabase db, const QString& id)
{
    QSqlQuery q = exec(db,
                       u"SELECT r.OrderAmount, r.Kind, r.PayStat, COALESCE(o.DocNum, '') FROM OPAY r "
                       u"LEFT JOIN OPOR o ON o.DocEntry = r.PurchaseID AND o.CorpGUID = r.CorpGUID WHERE r.DatarowID = ?"_s,
                       {id});
    RecordView v;
    if (!q.next())
        return v;
    v.found = true;
    v.amount = moneyFromSql(q.value(0)).value_or(Money());
    v.kind = q.value(1).toInt();
    v.payStat = q.value(2).toInt();
    v.docNum = q.value(3).toString();
    return v;
}

QString page(const QString& title, const QString& body)
{
    return u"<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>"_s + title.toHtmlEscaped()
           + u"</title><style>body{font-family:sans-serif;background:#f4f6f9;margin:0}"
             u".box{max-width:460px;margin:60px auto;background:#fff;border:1px solid #d8dee6;border-radius:6px;"
             u"padding:28px 32px}h1{font-size:20px;color:#1f4e79;margin:0 0 18px}p{margin:8px 0;color:#333}"
             u".amount{font-size:26px;color:#c0392b}button{margin-top:18px;padding:10px 28px;font-size:16px;"
             u"background:#1f78c8;color:#fff;border:0;border-radius:4px;cursor:pointer}"
             u".note{color:#888;font-size:12px;margin-top:20px}</style></head><body><div class=\"box\">"_s
           + body + u"</div></body></html>"_s;
}

QString dealId()
{
    return u"DEMO"_s + QDateTime::currentDateTime().toString(u"yyyyMMddHHmmsszzz"_s);
}

void answer(httplib::Response& res, int status, const QString& html)
{
    const QByteArray bytes = html.toUtf8();
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(bytes.constData(), size_t(bytes.size()), "text/html; charset=utf-8");
}

QString recordId(const httplib::Request& req)
{
    const QString id = QString::fromStdString(req.get_param_value("ID")).trimmed().toUpper();
    return guid::isGuidText(id) ? id : QString();
}

QString closedPage(const QString& title)
{
    return page(title, u"<h1 id=\"result\">此付款记录已失效</h1><p>此记录已关闭，或其采购单已付款或已取消，请返回客户端刷新付款情况。</p>"_s);
}

void mountPage(httplib::Server& http, Store& store, const QString& path, const QString& channel, const QString& bank)
{
    const std::string route = path.toStdString();
    const QString title = channel + u"（演示）"_s;
    http.Get(route, [&store, path, title](const httplib::Request& req, httplib::Response& res) {
        const QString id = recordId(req);
        const RecordView v = id.isEmpty() ? RecordView{} : viewOf(store.db(), id);
        if (!v.found) {
            answer(res, 404, page(title, u"<h1 id=\"result\">没有找到此付款记录</h1>"_s));
            return;
        }
        if (v.payStat == statPaid) {
            answer(res, 200, page(title, u"<h1 id=\"result\">此记录已经付款成功</h1>"_s));
            return;
        }
        if (v.payStat != statOpen) {
            answer(res, 200, closedPage(title));
            return;
        }
        const QString what = v.kind == kindOrder ? u"支付采购单【"_s + v.docNum.toHtmlEscaped() + u"】"_s
                                                 : u"账户在线充值"_s;
        const QString action = path + u"?ID="_s + id;  // id: a checked GUID
        answer(res, 200,
               page(title, u"<h1>"_s + title.toHtmlEscaped() + u"</h1><p>"_s + what + u"</p><p>付款金额：<span class=\"amount\" "
                           u"id=\"amount\">￥"_s + v.amount.toFixed(2) + u"</span></p><form method=\"post\" action=\""_s
                               + action.toHtmlEscaped() + u"\"><button id=\"pay\" type=\"submit\">确认付款</button></form>"
                                 u"<p class=\"note\">演示支付页面：确认后记录即标记为付款成功，不发生真实扣款。</p>"_s));
    });
    http.Post(route, [&store, title, bank](const httplib::Request& req, httplib::Response& res) {
        const QString id = recordId(req);
        PayResult r = PayResult::NotFound;
        if (!id.isEmpty()) {
            try {
                r = markPaid(store.db(), id, bank);
            } catch (const std::exception&) {
                answer(res, 500, page(title, u"<h1 id=\"result\">付款失败，请稍后再试</h1>"_s));
                return;
            }
        }
        if (r == PayResult::NotFound)
            answer(res, 404, page(title, u"<h1 id=\"result\">没有找到此付款记录</h1>"_s));
        else if (r == PayResult::Closed)
            answer(res, 409, closedPage(title));
        else
            answer(res, 200, page(title, u"<h1 id=\"result\">付款成功</h1><p>请返回客户端刷新付款情况。</p>"_s));
    });
}

}  // namespace

PayResult markPaid(QSqlDatabase db, const QString& recordId, const QString& bankId)
{
    WriteTransaction t(db);
    // Which order the record pays, before anything is locked: locks are taken order first, then its records, as
    // the balance payment and the cancellation of an order take them.
    QSqlQuery which = exec(db, u"SELECT PurchaseID, Kind FROM OPAY WHERE DatarowID = ?"_s, {recordId});
    if (!which.next())
        return PayResult::NotFound;
    const QString orderOfRecord = which.value(0).toString();
    const bool forOrder = which.value(1).toInt() == kindOrder;
    which.finish();
    if (forOrder)
        exec(db, u"SELECT 1 FROM OPOR WHERE DocEntry = ?"_s + forUpdate(db), {orderOfRecord}).finish();

    QSqlQuery q = exec(db, u"SELECT CorpGUID, PurchaseID, OrderAmount, Kind, PayStat, CreMan FROM OPAY "
                           u"WHERE DatarowID = ?"_s + forUpdate(db),
                       {recordId});
    if (!q.next())
        return PayResult::NotFound;
    const QString corp = q.value(0).toString();
    const QString orderId = q.value(1).toString();
    const Money amount = moneyFromSql(q.value(2)).value_or(Money());
    const int kind = q.value(3).toInt();
    const int payStat = q.value(4).toInt();
    const QString user = q.value(5).toString();
    q.finish();
    if (payStat == statPaid)
        return PayResult::AlreadyPaid;
    // A record closed as failed stays so, whatever its order does: the payer starts a new one.
    if (payStat != statOpen)
        return PayResult::Closed;

    if (kind == kindOrder) {
        QSqlQuery order = exec(db,
                               u"SELECT 1 FROM OPOR WHERE DocEntry = ? AND CorpGUID = ? AND Status = ? AND PchStats <> ? "
                               u"AND COALESCE(PayStats, 0) <> 1"_s,
                               {orderId, corp, enquiry::codes::recLive, enquiry::codes::pstCancelled});
        const bool payable = order.next();
        order.finish();
        if (!payable) {
            // Paid from the balance or cancelled since the record was made: the record pays nothing any more.
            closeOpenRecords(db, corp, orderId);
            t.commit();
            return PayResult::Closed;
        }
    }
    QSqlQuery u = exec(db,
                       u"UPDATE OPAY SET PayStat = ?, PayAmount = OrderAmount, BankID = ?, DealID = ?, DealTime = ? "
                       u"WHERE DatarowID = ? AND PayStat = ?"_s,
                       {statPaid, bankId, dealId(), nowText(), recordId, statOpen});
    if (u.numRowsAffected() != 1)
        return PayResult::AlreadyPaid;
    u.finish();
    if (kind == kindOrder) {
        QSqlQuery paid = exec(db,
                              u"UPDATE OPOR SET PayStats = 1, OthrPay = COALESCE(OthrPay, 0) + ?, PayMoney = 0 "
                              u"WHERE DocEntry = ? AND CorpGUID = ? AND COALESCE(PayStats, 0) <> 1"_s,
                              {moneyToSql(amount), orderId, corp});
        if (paid.numRowsAffected() != 1)
            return PayResult::Closed;
        paid.finish();
        closeOpenRecords(db, corp, orderId);
    } else {
        balance::Move move;
        move.corp = corp;
        move.once = balance::once::recharge;
        move.direction = balance::Direction::Raise;
        move.amount = amount;
        move.eventKind = u"在线充值"_s;
        move.remark = u"在线充值"_s;
        move.linkKind = balance::linkPayment;
        move.linkId = recordId;
        move.user = user;
        if (balance::moveBalance(db, move).result != balance::MoveResult::Applied)
            return PayResult::AlreadyPaid;
    }
    t.commit();
    return PayResult::Paid;
}

void mountPages(httplib::Server& http, Store& store)
{
    mountPage(http, store, alipayPath, u"支付宝"_s, alipayBank);
    mountPage(http, store, bill99Path, u"快钱"_s, bill99Bank);
}

}  // namespace server::payment
