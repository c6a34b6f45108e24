// The returns of received goods: the application for a return ("GetReturnGoodsApplyForCust" 1), the paged list of
// the applications (2 count, 3 page ids, 4 details) and the paged list of the return records of the parts the
// platform received ("GetReturnGoodsForCust" 2, 3, 4).
//
// Decisions this area makes:
// - The company is always the caller's: a part, an application or a record of another company reads as missing.
// - Only a received part may be returned, and never more of it than was bought less what its open or settled
//   applications already claim (a rejected application gives its quantity back). The check and the new
//   application are one transaction that first locks the part's row, so two applications at once cannot claim the
//   same pieces twice.
// - The application id is the client's (its pictures are stored under it before it is sent). Sending the same
//   application again answers as the first time did and stores nothing more.
// - The amount of an application is its price times its quantity, in fixed-point money.
// - Lists are the newest first (application time, or for return records the platform's receipt time, then id),
//   so pages never overlap or skip. Search texts are bound and matched as plain text; dates come as yyyy-MM-dd.
//   Anything malformed is refused with the key that was wrong.
// - The users named in a page (applicant, approver, receiver) are answered with their display names; the platform's
//   staff are kept as users of the platform's company.

#include "server/areas/ReturnsArea.h"

#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "platform/core/Money.h"
#include "platform/core/RightIds.h"
#include "server/ListQueries.h"
#include "server/Registry.h"
#include "server/ReplyTables.h"
#include "server/SqlLike.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/UsersAccess.h"
#include "server/areas/FieldLetters.h"

#include <QSqlQuery>

namespace server {

namespace returns {

using namespace Qt::StringLiterals;

namespace {

using guid::isGuidText;
using lists::BadParam;
using lists::badParamText;
using lists::columnTexts;

using namespace server::fields;

// ---- applying for a return -------------------------------------------------------------------------------------

rpc::Record refusal(const QString& text)
{
    return okReply({messageTable(1, text)});
}

// DataAction 1: the delivery-note list applies for the return of a received part.
rpc::Record applyForReturn(CallContext& c)
{
    const ParamText& p = c.params;
    const QString applyId = p.value(u"ApplyID").trimmed().toUpper();
    if (!isGuidText(applyId))
        return failReply(badParamText(u"ApplyID"_s));
    const QString partId = p.value(u"PartID").trimmed().toUpper();
    if (!isGuidText(partId))
        return failReply(badParamText(u"PartID"_s));
    const std::optional<qint64> num = p.integer(u"RtnNum");
    if (!num)
        return failReply(badParamText(u"RtnNum"_s));
    const QString reason = p.value(u"ProblemDes").trimmed();

    WriteTransaction tx(c.db);
    // The part's row is locked first, so a second application for the same part (or the same application sent
    // twice at once) waits for this one and then sees it.
    exec(c.db, u"UPDATE POR1 SET IsRtApply = IsRtApply WHERE DatarowID = ? AND CorpGUID = ?"_s,
         {partId, c.session.corpGuid});
    {
        QSqlQuery known = exec(c.db, u"SELECT PartID FROM ORTA WHERE DatarowID = ? AND CorpGUID = ?"_s,
                               {applyId, c.session.corpGuid});
        if (known.next()) {
            // Sent again (a retry after a lost answer): the application stands as it was stored.
            if (known.value(0).toString() == partId)
                return okReply({messageTable(0, text::accepted)});
            return failReply(badParamText(u"ApplyID"_s));
        }
    }
    QSqlQuery line = exec(c.db,
                          u"SELECT l.DocEntry, l.Num, l.Price, COALESCE(l.PchStats, o.PchStats) FROM POR1 l "
                          u"JOIN OPOR o ON o.DocEntry = l.DocEntry AND o.CorpGUID = l.CorpGUID "
                          u"WHERE l.DatarowID = ? AND l.CorpGUID = ? AND (l.Status IS NULL OR l.Status <> ?)"_s,
                          {partId, c.session.corpGuid, enquiry::codes::recVoided});
    if (!line.next())
        return refusal(text::partMissing);
    if (line.value(3).toString() != purchaseorders::codes::pstReceived)
        return refusal(text::notReceived);
    if (reason.isEmpty())
        return refusal(text::noReason);
    const QString orderId = line.value(0).toString();
    const qint64 bought = line.value(1).toLongLong();
    const Money price = moneyFromSql(line.value(2)).value_or(Money());
    QSqlQuery claimed = exec(c.db,
                             u"SELECT COALESCE(SUM(Num), 0) FROM ORTA WHERE PartID = ? AND CorpGUID = ? AND Status <> ?"_s,
                             {partId, c.session.corpGuid, int(Rejected)});
    const qint64 open = claimed.next() ? claimed.value(0).toLongLong() : 0;
    if (*num < 1 || *num > bought - open)
        return refusal(text::badQuantity);

    exec(c.db,
         u"INSERT INTO ORTA (DatarowID, CorpGUID, PurchaseID, PartID, Num, Price, Amount, ProblemDes, AplPchStats, "
         u"Status, AprRemark, CreMan, Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)"_s,
         {applyId, c.session.corpGuid, orderId, partId, *num, moneyToSql(price), moneyToSql(price * *num),
          reason, purchaseorders::codes::pstReceived, int(WaitingApproval), c.session.userGuid, nowText()});
    QSqlQuery marked = exec(c.db, u"UPDATE POR1 SET IsRtApply = 1 WHERE DatarowID = ? AND CorpGUID = ?"_s,
                            {partId, c.session.corpGuid});
    if (marked.numRowsAffected() != 1)
        return refusal(text::partMissing);
    marked.finish();
    tx.commit();
    return okReply({messageTable(0, text::accepted)});
}

// ---- the two lists ---------------------------------------------------------------------------------------------

// One of the two lists: its rows over the alias "a" (the application) joined to its part, order and vehicle.
struct ListKind {
    QString from;        // FROM … with the aliases a, l, o, d
    QString own;         // FROM … of the list's own table alone, for a filter that names no part, order or vehicle
    QString company;     // the own table's company column
    QString dateColumn;  // what "CredateF"/"CredateE" range over
    QString order;       // ORDER BY …
    QString idColumn;    // the row's id
    std::function<void(const QString& docKind, QStringList& conds, QVariantList& values)> state;
};

const QString kPartJoins = u" JOIN POR1 l ON l.DatarowID = a.PartID AND "_s + lists::sameCompany(u"l"_s, u"a"_s)
                           + u" JOIN OPOR o ON o.DocEntry = l.DocEntry AND "_s + lists::sameCompany(u"o"_s, u"l"_s)
                           + u" LEFT JOIN OIDD d ON d.DocEntry = l.InquiryID AND "_s
                           + lists::sameCompany(u"d"_s, u"l"_s);

const ListKind& applications()
{
    static const ListKind kind{
        u" FROM ORTA a"_s + kPartJoins, u" FROM ORTA a"_s, u"a.CorpGUID"_s, u"a.Credate"_s,
        u" ORDER BY a.Credate DESC, a.DatarowID DESC"_s,
        u"a.DatarowID"_s, [](const QString& docKind, QStringList& conds, QVariantList& values) {
            const int state = docKind.toInt();
            if (docKind.size() != 1 || state < WaitingApproval || state > Rejected)
                throw BadParam{u"DocKind"_s};
            conds << u"a.Status = ?"_s;
            values << state;
        }};
    return kind;
}

const ListKind& records()
{
    static const ListKind kind{
        u" FROM ORTR r JOIN ORTA a ON a.DatarowID = r.ApplyID AND "_s + lists::sameCompany(u"a"_s, u"r"_s)
            + kPartJoins,
        u" FROM ORTR r"_s, u"r.CorpGUID"_s, u"r.RecDate"_s, u" ORDER BY r.RecDate DESC, r.DatarowID DESC"_s,
        u"r.DatarowID"_s,
        [](const QString& docKind, QStringList& conds, QVariantList& values) {
            if (docKind != u"1" && docKind != u"2")
                throw BadParam{u"DocKind"_s};
            conds << u"r.Finished = ?"_s;
            values << (docKind == u"2" ? 1 : 0);
        }};
    return kind;
}

struct Filter {
    QString from;  // the kind's rows, joined to their parts, orders and vehicles where the filter names them
    QString where;
    QVariantList values;
};

Filter listFilter(CallContext& c, const ListKind& kind)
{
    const ParamText& p = c.params;
    Filter f;
    QStringList conds{kind.company + u" = ?"_s};
    f.values << c.session.corpGuid;
    kind.state(p.value(u"DocKind").trimmed(), conds, f.values);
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
    f.from = conds.size() > own ? kind.from : kind.own;
    lists::addDayRange(p, kind.dateColumn, conds, f.values);
    lists::checkFilterCount(p);
    f.where = conds.join(u" AND "_s);
    return f;
}

rpc::Record countRows(CallContext& c, const ListKind& kind)
{
    try {
        const Filter f = listFilter(c, kind);
        QSqlQuery q = exec(c.db, u"SELECT COUNT(*) AS count"_s + f.from + u" WHERE "_s + f.where, f.values);
        return okReply({tableFromQuery(q, c.registry, {}, {{u"count"_s, I, 0}})});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

rpc::Record pageRows(CallContext& c, const ListKind& kind)
{
    try {
        const lists::PageWindow page = lists::pageWindow(c.params, kMaxPageSize);
        Filter f = listFilter(c, kind);
        f.values << page.limit << page.offset;
        QSqlQuery q = exec(c.db,
                           u"SELECT "_s + kind.idColumn + u" AS DatarowID"_s + f.from + u" WHERE "_s + f.where
                               + kind.order + u" LIMIT ? OFFSET ?"_s,
                           f.values);
        return okReply({tableFromQuery(q, c.registry, {}, {{u"DatarowID"_s, G, 36}})});
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

// The columns both lists show of an application, its part, order and vehicle.
const QString kSharedColumns =
    u"a.PurchaseID, o.DocNum AS PurDocNum, l.CarID, COALESCE(d.CarType, 0) AS CarType, "
    u"COALESCE(d.CarTypeName, '') AS CarTypeName, COALESCE(d.VIN, '') AS VIN, COALESCE(d.PlateNum, '') AS PlateNum, "
    u"COALESCE(d.KQOwnName, '') AS KQOwnName, l.PartName AS KQPartName, COALESCE(p.PartType, 0) AS PartType, "
    u"l.Quality, COALESCE(q.QltBak, '') AS QltBak, a.Price, a.ProblemDes, "_s;
const QString kLineJoins = u" LEFT JOIN OIPQ q ON q.DatarowID = l.InqPrcID AND "_s + lists::sameCompany(u"q"_s, u"l"_s)
                           + u" LEFT JOIN OIPD p ON p.DocEntry = l.InqPartID AND "_s
                           + lists::sameCompany(u"p"_s, u"l"_s);

const QList<rpc::Field> kSharedFields{{u"DatarowID"_s, G, 36},   {u"PurchaseID"_s, G, 36}, {u"PurDocNum"_s, S, 20},
                                      {u"CarType"_s, I, 0},      {u"KQPartName"_s, S, 100}, {u"PartType"_s, I, 0},
                                      {u"QltBak"_s, S, 200},     {u"Num"_s, I, 0},          {u"Price"_s, C, 0},
                                      {u"Amount"_s, C, 0},       {u"ProblemDes"_s, M, 0},   {u"AprRemark"_s, M, 0},
                                      {u"CreMan"_s, G, 36},      {u"Credate"_s, D, 0},      {u"AprMan"_s, G, 36},
                                      {u"AprDate"_s, D, 0}};

// The read of the users `named` (the list of an "IN (…)") with the names to show. No company is asked of them:
// the approvers are the platform's staff.
void addUsersRead(ReadBatch& batch, const lists::Subquery& named)
{
    batch.add(u"SELECT UserGUID AS DocEntry, COALESCE(NULLIF(UserShowName, ''), UserName) AS ShowName "
              u"FROM Users WHERE UserGUID IN ("_s
                  + named.sql + u")"_s,
              named.values);
}

// The users the rows of a page name: their creators and approvers.
lists::Subquery usersOf(const rpc::Table& rows)
{
    QStringList ids = columnTexts(rows, u"CreMan");
    for (const QString& id : columnTexts(rows, u"AprMan"))
        if (!ids.contains(id))
            ids << id;
    return lists::idList(ids);
}

// What the details of one of the two lists read: the rows of its own table (alias `alias`) with what they join.
struct DetailRows {
    QString columns;   // "<alias>.DatarowID, …", the columns of a row
    QString from;      // " FROM <own table> <alias> …", with what the rows join
    QString own;       // " FROM <own table> <alias>" alone
    QString alias;
    QString creator;   // the column of the row's creator ("CreMan" in the reply)
    QString pictured;  // the document the returned part's pictures are stored under
};

// Dataset0 the rows `ids` of the caller's company in the order of `ids`, Dataset1 their users and Dataset2 the
// picture counts of the returned parts (under `pictureKey`, the reply's column of `kind.pictured`). Each read finds
// its rows by their keys, so planned once. Where the reads go to the database together, the users' and the pictures'
// reads each take their ids from the company's rows among `ids` themselves (every row stands on its application,
// part and order, so its own table alone names the same rows) and all three are sent at once; elsewhere the users
// are those the rows read named and the pictures are counted with the rows.
rpc::Record detailTables(CallContext& c, const DetailRows& kind, const QList<rpc::Field>& fields,
                         const QString& pictureKey)
{
    const QStringList ids = lists::numberedIds(c.params, u"ApplyID"_s, kMaxPageSize, u"DocCount"_s);
    ReadBatch batch(c.db, kept::Plan::Once);
    const lists::PictureCounts pictures(batch, c.registry, kind.pictured, filegroups::fgReturnPart, u"PartImgNum"_s);
    const lists::Subquery own = lists::ownKeys(kind.alias, u"DatarowID"_s, c.session.corpGuid, ids);
    batch.add(u"SELECT "_s + kind.columns + pictures.column() + kind.from + u" WHERE "_s + own.sql,
              pictures.columnValues() + own.values);
    if (batch.together()) {
        // A column of the company's rows among `ids`, found by their keys.
        const auto ofOwnRows = [&](const QString& column) -> QString {
            return u"SELECT "_s + column + kind.own + u" WHERE "_s + own.sql;
        };
        addUsersRead(batch, {ofOwnRows(kind.creator) + u" UNION "_s + ofOwnRows(kind.alias + u".AprMan"_s),
                             own.values + own.values});
        pictures.addRead(batch, ofOwnRows(kind.pictured), own.values);
    }

    QSqlQuery q = batch.next();
    QList<rpc::Field> rowFields = fields;
    rowFields << rpc::Field{u"PartImgNum"_s, I, 0};
    rpc::Table rows = tableFromQuery(q, c.registry, {}, rowFields);
    lists::sortByIds(rows, ids);
    if (!batch.together())
        addUsersRead(batch, usersOf(rows));

    QSqlQuery named = batch.next();
    rpc::Table users = tableFromQuery(named, c.registry, {}, {{u"DocEntry"_s, G, 36}, {u"ShowName"_s, S, 50}});
    const rpc::Table pictureCounts = pictures.take(rows, pictureKey, batch);
    return okReply({rows, users, pictureCounts});
}

rpc::Record applicationDetails(CallContext& c)
{
    try {
        QList<rpc::Field> fields = kSharedFields;
        fields << rpc::Field{u"AplPchStats"_s, G, 36} << rpc::Field{u"NowPchStats"_s, G, 36};
        return detailTables(
            c,
            {u"a.DatarowID, "_s + kSharedColumns
                 + u"a.Num, a.Amount, a.AplPchStats, COALESCE(l.PchStats, o.PchStats) AS NowPchStats, "
                   u"COALESCE(a.AprRemark, '') AS AprRemark, a.CreMan, a.Credate, a.AprMan, a.AprDate"_s,
             u" FROM ORTA a"_s + kPartJoins + kLineJoins, u" FROM ORTA a"_s, u"a"_s, u"a.CreMan"_s,
             u"a.DatarowID"_s},
            fields, u"DatarowID"_s);
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

rpc::Record recordDetails(CallContext& c)
{
    try {
        QList<rpc::Field> fields = kSharedFields;
        fields << rpc::Field{u"ARtPartID"_s, G, 36} << rpc::Field{u"RecBak"_s, M, 0}
               << rpc::Field{u"RtnPrice"_s, C, 0} << rpc::Field{u"RtnAmount"_s, C, 0}
               << rpc::Field{u"RtnProblemDes"_s, M, 0} << rpc::Field{u"RtnResult"_s, S, 2};
        // The receiver and the receipt time of the record stand where the list shows the creator and the date.
        return detailTables(
            c,
            {u"r.DatarowID, "_s + kSharedColumns
                 + u"r.Num, r.Amount, r.ARtPartID, COALESCE(r.RecBak, '') AS RecBak, r.RtnPrice, r.RtnAmount, "
                   u"COALESCE(r.RtnProblemDes, '') AS RtnProblemDes, "
                   u"COALESCE(CAST(r.RtnResult AS VARCHAR(2)), '') AS RtnResult, "
                   u"COALESCE(r.AprRemark, '') AS AprRemark, r.RecMan AS CreMan, r.RecDate AS Credate, r.AprMan, "
                   u"r.AprDate"_s,
             u" FROM ORTR r JOIN ORTA a ON a.DatarowID = r.ApplyID AND "_s + lists::sameCompany(u"a"_s, u"r"_s)
                 + kPartJoins + kLineJoins,
             u" FROM ORTR r"_s, u"r"_s, u"r.RecMan"_s, u"r.ARtPartID"_s},
            fields, u"ARtPartID"_s);
    } catch (const BadParam& bad) {
        return failReply(badParamText(bad.key));
    }
}

}  // namespace

}  // namespace returns

void registerReturnsArea(Registry& r)
{
    using namespace returns;
    using namespace Qt::StringLiterals;
    const auto G = FieldType::Guid;
    const auto I = FieldType::Integer;
    const auto C = FieldType::Currency;
    const auto D = FieldType::DateTime;
    const auto M = FieldType::Memo;
    r.addTable({kApplications,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"PurchaseID"_s, G, 36},
                 {u"PartID"_s, G, 36},
                 {u"Num"_s, I, 0},
                 {u"Price"_s, C, 0},
                 {u"Amount"_s, C, 0},
                 {u"ProblemDes"_s, M, 0},
                 {u"AplPchStats"_s, G, 36},
                 {u"Status"_s, I, 0},
                 {u"AprMan"_s, G, 36},
                 {u"AprDate"_s, D, 0},
                 {u"AprRemark"_s, M, 0},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                // The list's filter and its whole order (a page never sorts the company's rows).
                {u"DROP INDEX IF EXISTS IX_ORTA_List"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_ORTA_Page ON ORTA (CorpGUID, Status, Credate, DatarowID)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_ORTA_Part ON ORTA (PartID)"_s}});
    r.addTable({kRecords,
                {{u"DatarowID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"ApplyID"_s, G, 36},
                 {u"ARtPartID"_s, G, 36},
                 {u"Num"_s, I, 0},
                 {u"Amount"_s, C, 0},
                 {u"RecBak"_s, M, 0},
                 {u"RtnPrice"_s, C, 0},
                 {u"RtnAmount"_s, C, 0},
                 {u"RtnProblemDes"_s, M, 0},
                 {u"RtnResult"_s, I, 0},
                 {u"Finished"_s, I, 0},
                 {u"RecMan"_s, G, 36},
                 {u"RecDate"_s, D, 0},
                 {u"AprMan"_s, G, 36},
                 {u"AprDate"_s, D, 0},
                 {u"AprRemark"_s, M, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"DROP INDEX IF EXISTS IX_ORTR_List"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_ORTR_Page ON ORTR (CorpGUID, Finished, RecDate, DatarowID)"_s}});

    r.addBusiness(kApplyBusiness, 1, &applyForReturn, {rights::delivery, rights::returnApply});
    r.addBusiness(kApplyBusiness, 2, [](CallContext& c) { return countRows(c, applications()); }, rights::returnApply);
    r.addBusiness(kApplyBusiness, 3, [](CallContext& c) { return pageRows(c, applications()); }, rights::returnApply);
    r.addBusiness(kApplyBusiness, 4, &applicationDetails, rights::returnApply);
    r.addBusiness(kReturnsBusiness, 2, [](CallContext& c) { return countRows(c, records()); }, rights::returnManage);
    r.addBusiness(kReturnsBusiness, 3, [](CallContext& c) { return pageRows(c, records()); }, rights::returnManage);
    r.addBusiness(kReturnsBusiness, 4, &recordDetails, rights::returnManage);
    r.addDemoSeed(&seedReturnsDemo);
}

}  // namespace server
