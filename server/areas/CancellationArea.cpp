// Purchase-cancellation applications ("GetCancelGoodsForCust"): applying for one part (1) or a whole order (5),
// and the paged list of the company's applications by approval state (2 count, 3 page ids, 4 details).
//
// Decisions this area makes:
// - The company is always the caller's: a part or order of another company is refused as an unknown one is, and
//   the list and its details show the caller's applications only.
// - Only a confirmed or stock-ready part of a live order, without an application of its own yet, may be applied
//   for. Applying marks the line (IsRtApply 1) with a conditional update in the same
//   transaction that stores the application, so two applications for one part (two clicks, two server processes)
//   give one application and one refusal.
// - An application is stored under the "ApplyID" the client made for it. The same request sent again (its answer
//   was lost) finds its application and answers success without applying twice; an id another company used is
//   refused.
// - A whole order applies for every part of it that may be applied for, one application row each; an order
//   without such a part is refused.
// - The line keeps its processing state while an application waits (the order lists have a word for each such
//   state; the mark is IsRtApply). "NowPchStats" is that state; a line an older server marked with the
//   "cancellation applied" state shows the state it was applied in.
// - The list's order is the newest application first (time, then id), so pages never overlap or skip. Search
//   texts are bound and matched as plain text; dates come as yyyy-MM-dd; anything malformed is refused with the
//   key that was wrong.
// - Applicants are users of the company (their show names come from the users table); the platform's approver is
//   named by the application itself, as the platform recorded it with its decision.

#include "server/areas/CancellationArea.h"

#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/SqlLike.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server {

namespace cancellation {

namespace {

using namespace Qt::StringLiterals;
using guid::isGuidText;
using lists::BadParam;
using lists::badParamText;
namespace ecodes = enquiry::codes;
namespace pcodes = purchaseorders::codes;

using namespace server::fields;

constexpr int kMaxPageSize = 100;
constexpr int kMaxReason = 2000;

struct Refusal {
    QString text;
};

// The part's processing state: the line's own once set, else its order's.
const QString kLineState = u"COALESCE(NULLIF(l.PchStats, ''), o.PchStats)"_s;

// ---- applying ------------------------------------------------------------------------------------------------------

struct Application {
    QString applyId;
    QString reason;
};

Application readApplication(CallContext& c)
{
    const ParamText& p = c.params;
    if (p.value(u"rtCancel").trimmed() != cancelKindPurchase)
        throw BadParam{u"rtCancel"_s};
    Application a;
    a.applyId = p.value(u"ApplyID").trimmed();
    if (!isGuidText(a.applyId))
        throw BadParam{u"ApplyID"_s};
    // The reason arrives flattened (a line break travels as character 11); it is kept as the user wrote it.
    a.reason = p.text(u"ProblemDes").trimmed();
    if (a.reason.isEmpty())
        throw Refusal{text::noReason};
    if (a.reason.size() > kMaxReason)
        throw BadParam{u"ProblemDes"_s};
    return a;
}

// Whether this application was stored already (a request sent again): true for the caller's own, a refusal for an
// id another company used.
bool alreadyApplied(CallContext& c, const QString& applyId)
{
    QSqlQuery q = exec(c.db, u"SELECT CorpGUID FROM OCGA WHERE ApplyID = ?"_s, {applyId});
    if (!q.next())
        return false;
    if (q.value(0).toString() != c.session.corpGuid)
        throw BadParam{u"ApplyID"_s};
    return true;
}

// The lines of the caller's company that may be applied for: by line id or by order id.
QStringList cancellableLines(CallContext& c, const QString& keyColumn, const QString& id)
{
    QSqlQuery q = exec(c.db,
                       u"SELECT l.DatarowID, "_s + kLineState
                           + u" FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID "
                             u"WHERE l."_s
                           + keyColumn
                           + u" = ? AND l.CorpGUID = ? AND COALESCE(l.IsRtApply, 0) = 0 "
                             u"AND COALESCE(l.Status, ?) = ? AND o.Status = ? AND "_s
                           + kLineState + u" IN (?, ?) ORDER BY l.SerialNo"_s,
                       {id, c.session.corpGuid, ecodes::recLive, ecodes::recLive, ecodes::recLive,
                        ecodes::pstConfirmed, pcodes::pstStockReady});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Marks one line and stores its application; false when the line was taken meanwhile.
bool applyForLine(CallContext& c, const QString& rowId, const QString& applyId, const QString& lineId,
                  const QString& reason)
{
    QSqlQuery state = exec(c.db,
                           u"SELECT l.DocEntry, "_s + kLineState
                               + u" FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry WHERE l.DatarowID = ? "
                                 u"AND l.CorpGUID = ?"_s,
                           {lineId, c.session.corpGuid});
    if (!state.next())
        return false;
    const QString orderId = state.value(0).toString();
    const QString applied = state.value(1).toString();
    state.finish();
    // Read again here, the state may have changed since the line was found cancellable (the order cancelled from
    // another process meanwhile): the mark below holds the line to the state read, which must be one applied for.
    if (applied != ecodes::pstConfirmed && applied != pcodes::pstStockReady)
        return false;
    QSqlQuery mark = exec(c.db,
                          u"UPDATE POR1 SET IsRtApply = 1 WHERE DatarowID = ? AND CorpGUID = ? "
                          u"AND COALESCE(IsRtApply, 0) = 0 AND (PchStats = ? OR (COALESCE(PchStats, '') = '' AND ? "
                          u"IN (?, ?)))"_s,
                          {lineId, c.session.corpGuid, applied, applied, ecodes::pstConfirmed,
                           pcodes::pstStockReady});
    if (mark.numRowsAffected() != 1)
        return false;
    exec(c.db,
         u"INSERT INTO OCGA (DatarowID, CorpGUID, ApplyID, PurchaseID, PartID, ProblemDes, AplPchStats, ApplyState, "
         u"AprRemark, CreMan, Credate, AprMan, AprManName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, '', '')"_s,
         {rowId, c.session.corpGuid, applyId, orderId, lineId, reason, applied, int(Waiting), c.session.userGuid,
          nowText()});
    return true;
}

rpc::Record answerApplication(CallContext& c, const std::function<rpc::Record(const Application&)>& apply)
{
    try {
        const Application a = readApplication(c);
        // The claim first: a resend of this application that is still running is waited for, then seen.
        claimWrite(c.db);
        if (alreadyApplied(c, a.applyId))
            return okReply();
        return apply(a);
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    } catch (const Refusal& r) {
        return failReply(r.text);
    }
}

// DataAction 1: one part.
rpc::Record applyForPart(CallContext& c)
{
    return answerApplication(c, [&c](const Application& a) {
        const QString lineId = c.params.value(u"PartID").trimmed();
        if (!isGuidText(lineId))
            throw BadParam{u"PartID"_s};
        WriteTransaction t(c.db);
        if (cancellableLines(c, u"DatarowID"_s, lineId).isEmpty() || !applyForLine(c, a.applyId, a.applyId, lineId, a.reason))
            throw Refusal{text::notCancellable};
        t.commit();
        return okReply();
    });
}

// DataAction 5: every part of an order that may still be applied for.
rpc::Record applyForOrder(CallContext& c)
{
    return answerApplication(c, [&c](const Application& a) {
        const QString orderId = c.params.value(u"PurchaseID").trimmed();
        if (!isGuidText(orderId))
            throw BadParam{u"PurchaseID"_s};
        WriteTransaction t(c.db);
        const QStringList lines = cancellableLines(c, u"DocEntry"_s, orderId);
        if (lines.isEmpty())
            throw Refusal{text::notCancellable};
        for (const QString& line : lines) {
            const QString rowId = line == lines.first() ? a.applyId : fixedGuid(u"CancelApply/"_s + a.applyId + u'/' + line);
            if (!applyForLine(c, rowId, a.applyId, line, a.reason))
                throw Refusal{text::notCancellable};
        }
        t.commit();
        return okReply();
    });
}

// ---- the list --------------------------------------------------------------------------------------------------------

struct ListFilter {
    QString from;   // the applications, joined to what the filter names of them
    QString where;  // over the application "a", its line "l", order "o" and the line's enquiry "d"
    QVariantList values;
};

const QString kListFrom =
    u" FROM OCGA a JOIN POR1 l ON l.DatarowID = a.PartID AND "_s + lists::sameCompany(u"l"_s, u"a"_s)
    + u" JOIN OPOR o ON o.DocEntry = a.PurchaseID AND "_s + lists::sameCompany(u"o"_s, u"a"_s)
    + u" LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID AND "_s + lists::sameCompany(u"d"_s, u"l"_s) + u" "_s;
const QString kOwnFrom = u" FROM OCGA a "_s;
const QString kListOrder = u" ORDER BY a.Credate DESC, a.DatarowID DESC"_s;

ListFilter listFilter(CallContext& c)
{
    const ParamText& p = c.params;
    ListFilter f;
    QStringList conds{u"a.CorpGUID = ?"_s};
    f.values << c.session.corpGuid;

    const std::optional<qint64> kind = p.integer(u"DocKind");
    if (!kind || *kind < Waiting || *kind > Rejected)
        throw BadParam{u"DocKind"_s};
    conds << u"a.ApplyState = ?"_s;
    f.values << *kind;
    const qsizetype own = conds.size();

    const QStringList words = lists::searchWords(p.value(u"PartName"));
    if (!words.isEmpty()) {
        QStringList any;
        for (const QString& w : words) {
            any << likeMatch(c.db, u"l.PartName"_s);
            f.values << likeContains(w);
        }
        conds << u"("_s + any.join(u" OR "_s) + u")"_s;
    }
    const QString plate = p.value(u"PlateNum").trimmed();
    if (!plate.isEmpty()) {
        conds << likeMatch(c.db, u"d.PlateNum"_s);
        f.values << likeContains(plate);
    }
    const QString owner = p.value(u"KQOwnID").trimmed();
    if (!owner.isEmpty()) {
        if (!isGuidText(owner))
            throw BadParam{u"KQOwnID"_s};
        conds << u"l.KQOwnID = ?"_s;
        f.values << owner;
    }
    const QString docNum = p.value(u"DocNum").trimmed();
    if (!docNum.isEmpty()) {
        conds << likeMatch(c.db, u"o.DocNum"_s);
        f.values << likeContains(docNum);
    }
    // Every application stands on a part of one of the company's orders: without a condition on them, the joins
    // would only look each row's part, order and vehicle up for nothing.
    f.from = conds.size() > own ? kListFrom : kOwnFrom;
    lists::addDayRange(p, u"a.Credate"_s, conds, f.values);
    lists::checkFilterCount(p);
    f.where = conds.join(u" AND "_s);
    return f;
}

rpc::Record countApplications(CallContext& c)
{
    try {
        const ListFilter f = listFilter(c);
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) AS count"_s + f.from + u"WHERE "_s + f.where, f.values);
        return okReply({tableFromQuery(q, c.registry, {}, {{u"count"_s, I, 0}})});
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
        QSqlQuery q = exec(c.db, u"SELECT a.DatarowID"_s + f.from + u"WHERE "_s + f.where + kListOrder
                                     + u" LIMIT ? OFFSET ?"_s,
                           f.values);
        return okReply({tableFromQuery(q, c.registry, kApplications)});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

// "ApplyID1" … "ApplyIDk", k = "DocCount".
QStringList detailIds(const ParamText& p)
{
    const std::optional<qint64> count = p.integer(u"DocCount");
    if (!count || *count < 0 || *count > kMaxPageSize)
        throw BadParam{u"DocCount"_s};
    QStringList ids;
    for (qint64 i = 1; i <= *count; ++i) {
        const QString key = u"ApplyID"_s + QString::number(i);
        const QString id = p.value(key).trimmed();
        if (!isGuidText(id))
            throw BadParam{key};
        ids << id;
    }
    return ids;
}

rpc::Record pageDetails(CallContext& c)
{
    try {
        const QStringList ids = detailIds(c.params);
        // The applications and their users, each read finding its rows by their keys (so planned once) and keeping
        // to the company's applications by itself: neither needs the other's rows, so where the reads go to the
        // database together both are sent at once.
        ReadBatch batch(c.db, kept::Plan::Once);
        const lists::Subquery own = lists::ownKeys(u"a"_s, u"DatarowID"_s, c.session.corpGuid, ids);
        batch.add(
            u"SELECT a.DatarowID, a.PurchaseID, o.DocNum AS PurDocNum, l.CarID, COALESCE(d.CarType, 0) AS CarType, "
            u"COALESCE(d.CarTypeName, '') AS CarTypeName, COALESCE(d.VIN, '') AS VIN, "
            u"COALESCE(d.PlateNum, '') AS PlateNum, COALESCE(d.KQOwnName, '') AS KQOwnName, "
            u"l.PartName AS KQPartName, COALESCE(p.PartType, 0) AS PartType, l.Quality, "
            u"COALESCE(q.QltBak, '') AS QltBak, l.Num, l.Price, l.LineTotal AS Amount, a.AplPchStats, "
            u"CASE WHEN "_s + kLineState
                + u" = ? THEN a.AplPchStats ELSE "_s + kLineState
                + u" END AS NowPchStats, a.ProblemDes, a.AprRemark, a.CreMan, a.Credate, a.AprMan, a.AprDate"_s
                + kListFrom
                + u"LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID AND "_s + lists::sameCompany(u"q"_s, u"l"_s)
                + u" LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID AND "_s + lists::sameCompany(u"p"_s, u"l"_s)
                + u" WHERE "_s + own.sql,
            QVariantList{pcodes::rsCancelApplied} + own.values);

        // The applicants among the company's users, and the approvers as the platform named them.
        QVariantList userValues{c.session.corpGuid};
        userValues += own.values + own.values;
        batch.add(
            u"SELECT u.UserGUID AS DocEntry, COALESCE(NULLIF(u.UserShowName, ''), u.UserName) AS ShowName FROM Users u "
            u"WHERE u.CorpGUID = ? AND u.UserGUID IN (SELECT a.CreMan FROM OCGA a WHERE "_s
                + own.sql + u") UNION SELECT DISTINCT a.AprMan AS DocEntry, a.AprManName AS ShowName FROM OCGA a "
                            u"WHERE a.AprMan <> '' AND "_s
                + own.sql,
            userValues);

        QSqlQuery rows = batch.next();
        rpc::Table applications =
            tableFromQuery(rows, c.registry, kApplications,
                           {{u"PurDocNum"_s, S, 20},  {u"CarType"_s, I, 0},   {u"KQPartName"_s, S, 100},
                            {u"PartType"_s, I, 0},    {u"QltBak"_s, S, 200},  {u"Amount"_s, C, 0},
                            {u"NowPchStats"_s, G, 36}, {u"CarTypeName"_s, S, 200}, {u"VIN"_s, S, 17},
                            {u"PlateNum"_s, S, 20},   {u"KQOwnName"_s, S, 50}});
        lists::sortByIds(applications, ids);

        QSqlQuery users = batch.next();
        return okReply({applications, tableFromQuery(users, c.registry, {}, {{u"DocEntry"_s, G, 36},
                                                                             {u"ShowName"_s, S, 50}})});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

}  // namespace

int closeWithCancelledOrder(QSqlDatabase db, const QString& corp, const QString& orderId, const QString& user)
{
    // An application asked for its part to be taken out of the order; the order's cancellation has done that.
    const QString cancelledLines = u"SELECT l.DatarowID FROM POR1 l WHERE l.DocEntry = ? AND l.CorpGUID = ? "
                                   u"AND l.PchStats = ?"_s;
    QSqlQuery closed = exec(db,
                            u"UPDATE OCGA SET ApplyState = ?, AprRemark = ?, AprMan = ?, AprManName = COALESCE(("
                            u"SELECT COALESCE(NULLIF(u.UserShowName, ''), u.UserName) FROM Users u "
                            u"WHERE u.UserGUID = ? AND u.CorpGUID = ?), ''), AprDate = ? "
                            u"WHERE PurchaseID = ? AND CorpGUID = ? AND ApplyState = ? AND PartID IN ("_s
                                + cancelledLines + u")"_s,
                            {int(Approved), text::closedWithOrder, user, user, corp, nowText(), orderId, corp,
                             int(Waiting), orderId, corp, ecodes::pstCancelled});
    const int count = closed.numRowsAffected();
    closed.finish();
    exec(db, u"UPDATE POR1 SET IsRtApply = 0 WHERE DocEntry = ? AND CorpGUID = ? AND PchStats = ? AND IsRtApply = 1"_s,
         {orderId, corp, ecodes::pstCancelled});
    return count;
}

}  // namespace cancellation

void registerCancellationArea(Registry& r)
{
    using namespace cancellation;
    using namespace Qt::StringLiterals;
    r.addTable({kApplications,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"ApplyID"_s, G, 36},
                 {u"PurchaseID"_s, G, 36},
                 {u"PartID"_s, G, 36},
                 {u"ProblemDes"_s, M, 0},
                 {u"AplPchStats"_s, G, 36},
                 {u"ApplyState"_s, I, 0},
                 {u"AprRemark"_s, S, 200},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0},
                 {u"AprMan"_s, G, 36},
                 {u"AprManName"_s, S, 50},
                 {u"AprDate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                // The list's filter and its whole order (a page never sorts the company's rows).
                {u"DROP INDEX IF EXISTS IX_OCGA_List"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OCGA_Page ON OCGA (CorpGUID, ApplyState, Credate, DatarowID)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OCGA_Apply ON OCGA (ApplyID)"_s}});
    // The order list applies; the cancellation list reads.
    r.addBusiness(cancellation::kBusiness, 1, &applyForPart, rights::purchase);
    r.addBusiness(cancellation::kBusiness, 5, &applyForOrder, rights::purchase);
    r.addBusiness(cancellation::kBusiness, 2, &countApplications, rights::cancelApply);
    r.addBusiness(cancellation::kBusiness, 3, &pageIds, rights::cancelApply);
    r.addBusiness(cancellation::kBusiness, 4, &pageDetails, rights::cancelApply);
    r.addDemoSeed(&seedCancellationDemo);
}

}  // namespace server
