// The delivery notes of a company ("GetDeliveryDocumentsNew"): the paged list (3 count, 4 page ids, 5 details),
// one note (2), the receipt of one part (6) and of a whole note (7), and the order views' lookups of a part's
// enquiry line (8) and conversation topic (14).
//
// Decisions this area makes:
// - The company is always the caller's: a note or a part of another company reads as missing.
// - The list is the newest delivery first (delivery time, then id), so pages never overlap or skip. Status "0"
//   lists the live notes awaiting receipt, "1" the received notes, empty all of them (voided ones too, which the
//   list shows without their picture command). A part name matches a note with a part holding any of its words;
//   the waybill text matches the waybill or the note number; dates range over the delivery day (yyyy-MM-dd);
//   logistics matches the transport style exactly. Values are bound and matched as plain text; anything malformed
//   is refused with the key that was wrong.
// - A receipt always answers Dataset0, with the fields DocEntry and PurchaseID: no rows when everything named is
//   received, a row for each part it had to leave unreceived because a return is being applied for. The client
//   tells the outcomes apart by that alone.
// - Only a shipped part of a live note of the caller's company is received. A part received already (a retried
//   receipt after a lost answer) answers as received and changes nothing more.
// - A receipt, the order's status and the note's receiver change in one transaction that first locks the rows it
//   reads (the part, or the note), so a receipt and a return application of the same part cannot interleave: an
//   order is received once all its live parts are, a note once all its parts are (receiver and time set once).
// - The delivery list opens for the delivery right; a note opens from the order list too, and whoever may open it
//   there may receive it there.

#include "server/areas/DeliveryTables.h"

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/SqlLike.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/ReturnsArea.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"
#include "platform/core/Vocabulary.h"

#include <QSqlQuery>

namespace server {

namespace delivery {

using namespace Qt::StringLiterals;

namespace {

using guid::isGuidText;
using lists::BadParam;
using lists::badParamText;
using lists::placeholders;
using purchaseorders::codes::pstReceived;
using purchaseorders::codes::pstShipped;
using enquiry::codes::recVoided;

using namespace server::fields;

inline const QString kBusiness = QStringLiteral("GetDeliveryDocumentsNew");
const QString kPartMissing = u"没有找到此配件，请刷新后重试。"_s;
const QString kNoteMissing = u"没有找到此发货单，请刷新后重试。"_s;
const QString kNotShipped = u"此配件尚未发货，不能收货。"_s;

// The notes open from the delivery list and from the order views.
const RightNeed kNoteReaders{rights::delivery, rights::purchase};

// ---- the list --------------------------------------------------------------------------------------------------

struct ListFilter {
    QString where;  // over the note alias "n"
    QVariantList values;
};

// The condition "a live part of the note … ", over the line alias "l" and its enquiry "d".
QString anyPart(const QString& condition)
{
    return u"EXISTS (SELECT 1 FROM POR1 l LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID AND d.CorpGUID = l.CorpGUID "
           u"WHERE l.DlvCfmID = n.DocEntry AND l.CorpGUID = n.CorpGUID AND (l.Status IS NULL OR l.Status <> ?) AND ("_s
           + condition + u"))"_s;
}

ListFilter listFilter(CallContext& c)
{
    const ParamText& p = c.params;
    ListFilter f;
    QStringList conds{u"n.CorpGUID = ?"_s};
    f.values << c.session.corpGuid;

    const QString status = p.value(u"DocStatus").trimmed();
    if (status == u"0") {
        conds << u"(n.RcvMan IS NULL OR n.RcvMan = '') AND n.Status <> ?"_s;
        f.values << recVoided;
    } else if (status == u"1") {
        conds << u"n.RcvMan IS NOT NULL AND n.RcvMan <> ''"_s;
    } else if (!status.isEmpty()) {
        throw BadParam{u"DocStatus"_s};
    }

    const QStringList words = lists::searchWords(p.value(u"PartName"));
    if (!words.isEmpty()) {
        QStringList any;
        f.values << recVoided;
        for (const QString& w : words) {
            any << likeMatch(c.db, u"l.PartName"_s);
            f.values << likeContains(w);
        }
        conds << anyPart(any.join(u" OR "_s));
    }
    const QString plate = p.value(u"PlateNum").trimmed();
    if (!plate.isEmpty()) {
        conds << anyPart(likeMatch(c.db, u"d.PlateNum"_s));
        f.values << recVoided << likeContains(plate);
    }
    const QString owner = p.value(u"KQOwnID").trimmed();
    if (!owner.isEmpty()) {
        if (!isGuidText(owner))
            throw BadParam{u"KQOwnID"_s};
        conds << anyPart(u"l.KQOwnID = ?"_s);
        f.values << recVoided << owner;
    }
    const QString waybill = p.value(u"DocNum").trimmed();
    if (!waybill.isEmpty())
        conds << likeAnyOf(c.db, {u"n.FrDocNum"_s, u"n.DocNum"_s}, likeContains(waybill), f.values);
    lists::addDayRange(p, u"n.DlvDate"_s, conds, f.values);
    const QString logistics = p.value(u"Logistics").trimmed();
    if (!logistics.isEmpty()) {
        conds << u"n.TrStyle = ?"_s;
        f.values << logistics;
    }
    const QString depot = p.value(u"FrDpNtNm").trimmed();
    if (!depot.isEmpty()) {
        conds << likeMatch(c.db, u"n.FrDpNtNm"_s);
        f.values << likeContains(depot);
    }
    lists::checkFilterCount(p);
    f.where = conds.join(u" AND "_s);
    return f;
}

rpc::Record countNotes(CallContext& c)
{
    try {
        const ListFilter f = listFilter(c);
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) AS count FROM ODLN n WHERE "_s + f.where, f.values);
        return okReply({tableFromQuery(q, c.registry, {}, {{u"count"_s, FieldType::Integer, 0}})});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

rpc::Record pageIds(CallContext& c)
{
    try {
        const lists::PageWindow page = lists::pageWindow(c.params, kMaxPageSize);
        ListFilter f = listFilter(c);
        f.values << page.limit << page.offset;
        QSqlQuery q = exec(c.db,
                           u"SELECT n.DocEntry FROM ODLN n WHERE "_s + f.where
                               + u" ORDER BY n.DlvDate DESC, n.DocEntry DESC LIMIT ? OFFSET ?"_s,
                           f.values);
        return okReply({tableFromQuery(q, c.registry, kNotes)});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

rpc::Record pageDetails(CallContext& c)
{
    try {
        return noteTables(c, lists::numberedIds(c.params, u"DlvCfmID"_s, kMaxPageSize));
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

rpc::Record oneNote(CallContext& c)
{
    const QString id = c.params.value(u"DlvCfmID").trimmed().toUpper();
    if (!isGuidText(id))
        return failReply(badParamText(u"DlvCfmID"_s));
    return noteTables(c, {id});
}

// ---- receipts --------------------------------------------------------------------------------------------------

// The state a receipt sets: only "received" is asked for.
bool asksReceipt(const ParamText& p)
{
    return p.value(u"esRcv").trimmed().toUpper() == pstReceived;
}

// Dataset0 of a receipt: the parts left unreceived because a return is being applied for.
rpc::Record receiptReply(const rpc::Table& heldBack)
{
    return okReply({heldBack});
}

rpc::Table noneHeldBack()
{
    rpc::Table t;
    t.fields = {{u"DocEntry"_s, G, 36}, {u"PurchaseID"_s, G, 36}};
    return t;
}

// An application that still waits for the platform or for the goods.
const QString kOpenReturn = u"EXISTS (SELECT 1 FROM ORTA a WHERE a.PartID = l.DatarowID AND a.CorpGUID = l.CorpGUID "
                            u"AND a.Status IN (?, ?))"_s;
QVariantList openReturnValues()
{
    return {int(returns::WaitingApproval), int(returns::ApprovedNotReceived)};
}

// After parts of `orders` and of the note were received: an order whose live parts are all received is received;
// the note is received (receiver and time) once all its live parts are.
void settle(CallContext& c, const QStringList& orders, const QString& noteId)
{
    if (!orders.isEmpty()) {
        QVariantList values{pstReceived, c.session.corpGuid, pstShipped};
        values += QVariantList(orders.begin(), orders.end());
        values << recVoided << pstReceived;
        exec(c.db,
             u"UPDATE OPOR SET PchStats = ? WHERE CorpGUID = ? AND PchStats = ? AND DocEntry IN ("_s
                 + placeholders(orders.size())
                 + u") AND NOT EXISTS (SELECT 1 FROM POR1 l WHERE l.DocEntry = OPOR.DocEntry AND l.CorpGUID = "
                   u"OPOR.CorpGUID AND (l.Status IS NULL OR l.Status <> ?) AND COALESCE(l.PchStats, OPOR.PchStats) "
                   u"<> ?)"_s,
             values);
    }
    exec(c.db,
         u"UPDATE ODLN SET RcvMan = ?, RcvDate = ? WHERE DocEntry = ? AND CorpGUID = ? AND (RcvMan IS NULL OR "
         u"RcvMan = '') AND NOT EXISTS (SELECT 1 FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry WHERE "
         u"l.DlvCfmID = ODLN.DocEntry AND l.CorpGUID = ODLN.CorpGUID AND (l.Status IS NULL OR l.Status <> ?) AND "
         u"COALESCE(l.PchStats, o.PchStats) <> ?)"_s,
         {c.session.userGuid, nowText(), noteId, c.session.corpGuid, recVoided, pstReceived});
}

// Locks a live note of the caller's company; false when there is none.
bool lockNote(CallContext& c, const QString& noteId)
{
    exec(c.db, u"UPDATE ODLN SET Status = Status WHERE DocEntry = ? AND CorpGUID = ?"_s, {noteId, c.session.corpGuid});
    QSqlQuery q = exec(c.db, u"SELECT 1 FROM ODLN WHERE DocEntry = ? AND CorpGUID = ? AND Status <> ?"_s,
                       {noteId, c.session.corpGuid, recVoided});
    return q.next();
}

// DataAction 6: one part of a note.
rpc::Record receivePart(CallContext& c)
{
    const ParamText& p = c.params;
    const QString partId = p.value(u"PartID").trimmed().toUpper();
    if (!isGuidText(partId))
        return failReply(badParamText(u"PartID"_s));
    const QString noteId = p.value(u"DlvCfmID").trimmed().toUpper();
    if (!isGuidText(noteId))
        return failReply(badParamText(u"DlvCfmID"_s));
    const QString orderId = p.value(u"PurchaseID").trimmed().toUpper();
    if (!isGuidText(orderId))
        return failReply(badParamText(u"PurchaseID"_s));
    if (!asksReceipt(p))
        return failReply(badParamText(u"esRcv"_s));

    WriteTransaction tx(c.db);
    if (!lockNote(c, noteId))
        return failReply(kNoteMissing);
    exec(c.db, u"UPDATE POR1 SET IsRtApply = IsRtApply WHERE DatarowID = ? AND CorpGUID = ?"_s,
         {partId, c.session.corpGuid});
    QVariantList values = openReturnValues();
    values << partId << c.session.corpGuid << noteId << orderId << recVoided;
    QSqlQuery line = exec(c.db,
                          u"SELECT COALESCE(l.PchStats, o.PchStats), CASE WHEN "_s + kOpenReturn
                              + u" THEN 1 ELSE 0 END FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry AND "
                                u"o.CorpGUID = l.CorpGUID WHERE l.DatarowID = ? AND l.CorpGUID = ? AND l.DlvCfmID = ? "
                                u"AND l.DocEntry = ? AND (l.Status IS NULL OR l.Status <> ?)"_s,
                          values);
    if (!line.next())
        return failReply(kPartMissing);
    const QString state = line.value(0).toString();
    const bool returning = line.value(1).toInt() == 1;
    if (state == pstReceived)
        return receiptReply(noneHeldBack());
    if (state != pstShipped)
        return failReply(kNotShipped);
    if (returning) {
        rpc::Table held = noneHeldBack();
        held.rows.append({rpc::Value(partId), rpc::Value(orderId)});
        return receiptReply(held);
    }
    QSqlQuery received = exec(c.db, u"UPDATE POR1 SET PchStats = ? WHERE DatarowID = ? AND CorpGUID = ? AND "
                                    u"COALESCE(PchStats, '') <> ?"_s,
                          {pstReceived, partId, c.session.corpGuid, pstReceived});
    if (received.numRowsAffected() != 1)
        return failReply(kPartMissing);
    received.finish();
    settle(c, {orderId}, noteId);
    tx.commit();
    return receiptReply(noneHeldBack());
}

// DataAction 7: every shipped part of a note that no return is being applied for.
rpc::Record receiveNote(CallContext& c)
{
    const QString noteId = c.params.value(u"DlvCfmID").trimmed().toUpper();
    if (!isGuidText(noteId))
        return failReply(badParamText(u"DlvCfmID"_s));
    if (!asksReceipt(c.params))
        return failReply(badParamText(u"esRcv"_s));

    WriteTransaction tx(c.db);
    if (!lockNote(c, noteId))
        return failReply(kNoteMissing);
    exec(c.db, u"UPDATE POR1 SET IsRtApply = IsRtApply WHERE DlvCfmID = ? AND CorpGUID = ?"_s,
         {noteId, c.session.corpGuid});
    QVariantList values = openReturnValues();
    values << noteId << c.session.corpGuid << recVoided << pstShipped;
    QSqlQuery lines = exec(c.db,
                           u"SELECT l.DatarowID, l.DocEntry, CASE WHEN "_s + kOpenReturn
                               + u" THEN 1 ELSE 0 END FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry AND "
                                 u"o.CorpGUID = l.CorpGUID WHERE l.DlvCfmID = ? AND l.CorpGUID = ? AND "
                                 u"(l.Status IS NULL OR l.Status <> ?) AND COALESCE(l.PchStats, o.PchStats) = ? "
                                 u"ORDER BY l.DocEntry, l.SerialNo"_s,
                           values);
    rpc::Table held = noneHeldBack();
    QStringList receive, orders;
    while (lines.next()) {
        const QString part = lines.value(0).toString();
        const QString order = lines.value(1).toString();
        if (lines.value(2).toInt() == 1) {
            held.rows.append({rpc::Value(part), rpc::Value(order)});
            continue;
        }
        receive << part;
        if (!orders.contains(order))
            orders << order;
    }
    lines.finish();
    if (!receive.isEmpty()) {
        const lists::Subquery own = lists::ownKeys(u"POR1"_s, u"DatarowID"_s, c.session.corpGuid, receive);
        QSqlQuery received = exec(c.db, u"UPDATE POR1 SET PchStats = ? WHERE "_s + own.sql,
                                  QVariantList{pstReceived} + own.values);
        if (received.numRowsAffected() != receive.size())
            return failReply(kPartMissing);
    }
    settle(c, orders, noteId);
    tx.commit();
    return receiptReply(held);
}

}  // namespace

}  // namespace delivery

void registerDeliveryArea(Registry& r)
{
    using namespace delivery;
    registerDeliveryTables(r);
    r.addBusiness(delivery::kBusiness, 2, &oneNote, kNoteReaders);
    r.addBusiness(delivery::kBusiness, 3, &countNotes, rights::delivery);
    r.addBusiness(delivery::kBusiness, 4, &pageIds, rights::delivery);
    r.addBusiness(delivery::kBusiness, 5, &pageDetails, rights::delivery);
    r.addBusiness(delivery::kBusiness, 6, &receivePart, kNoteReaders);
    r.addBusiness(delivery::kBusiness, 7, &receiveNote, kNoteReaders);
    r.addBusiness(delivery::kBusiness, 8, &purchaseorders::enquiryLine, purchaseorders::orderReaders);
    r.addBusiness(delivery::kBusiness, 14, &purchaseorders::chatTopic, purchaseorders::orderReaders);
    r.addDemoSeed(&seedDeliveryDemo);
}

}  // namespace server
