#pragma once
// What the paged document lists of the server share (the enquiry list, the purchase-order list): the refusal of a
// malformed parameter named by its key, the day range of "CredateF"/"CredateE", the page window of
// "TopNum"/"MaxNum", the numbered ids of a details request and the picture counts of its documents.

#include "platform/core/RpcValue.h"
#include "server/ParamText.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace server {

class Registry;

namespace lists {

// A malformed parameter; the reply names its key (badParamText).
struct BadParam {
    QString key;
};
QString badParamText(const QString& key);

// "<alias>.CorpGUID is the caller's company" for a statement that names its rows by their ids: written as an
// expression, so that the planner looks the ids up by their key rather than reading the company's rows to find
// them (SQLite prefers the company index even with statistics). One value: the company.
QString ownRows(const QString& alias);

// "?, ?, …" for n values; "NULL" for none, so that "IN (…)" stays valid and matches nothing.
QString placeholders(qsizetype n);

// The distinct non-empty texts of a column, in row order (none when the table has no such column).
QStringList columnTexts(const rpc::Table& t, QStringView name);

// The words of a search text, split at white space.
QStringList searchWords(const QString& text);

// The day of a "yyyy-MM-dd" parameter; BadParam otherwise.
QDate isoDate(const ParamText& p, const QString& key);

// "CredateF" and "CredateE", when given, as a day range on a date-time column. Stored date-times are ISO texts,
// so the range compares as text: from the first day's start to the day after the last.
void addDayRange(const ParamText& p, const QString& column, QStringList& conditions, QVariantList& values);

// "SearchPPCount", when given, must be a number.
void checkFilterCount(const ParamText& p);

// The page a "TopNum"/"MaxNum" request names: TopNum documents ending with document MaxNum of the list
// (1 <= TopNum <= maxPageSize, TopNum <= MaxNum), as LIMIT and OFFSET values.
struct PageWindow {
    qint64 limit = 0;
    qint64 offset = 0;
};
PageWindow pageWindow(const ParamText& p, int maxPageSize);

// The ids of a details request: <prefix>1 … <prefix>N, N = `countKey` (0 to maxCount), each a GUID text.
QStringList numberedIds(const ParamText& p, const QString& prefix, int maxCount,
                        const QString& countKey = QStringLiteral("DocEntryCount"));

// Picture counts per document of one file group: rows DocID and `countName`, from the picture links of the
// pictures area when this server has them, an empty table of the same columns otherwise.
rpc::Table pictureCounts(QSqlDatabase db, const Registry& registry, const QStringList& docIds, const QString& group,
                         const QString& countName);

// The picture count of each row's document as a column of the row's own statement, so that a page's counts come
// with its rows rather than in a statement of their own: "(SELECT COUNT(DISTINCT LinkNum) …) AS <countName>" over
// the id expression `idSql` (looked up by the picture links' document index), with its one value (the file group)
// to bind where the column stands; "0 AS <countName>" without a picture area.
struct PictureCountColumn {
    QString sql;
    QVariantList values;
};
PictureCountColumn pictureCountColumn(const Registry& registry, const QString& idSql, const QString& group,
                                      const QString& countName);
// Takes the column `countName` out of `rows` and answers the picture counts as pictureCounts does: DocID (the
// row's `idColumn`) and the count, one row per document that has pictures, by DocID.
rpc::Table takePictureCounts(rpc::Table& rows, QStringView idColumn, const QString& countName);

// Takes the column `name` out of `t` and answers its values, row by row.
QList<rpc::Value> takeColumn(rpc::Table& t, QStringView name);

}  // namespace lists

}  // namespace server
