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

// One part of a page's picture counts: the documents that `docs` names (a list of "?" or a SELECT of one column,
// with its `values`) in the file group `group`, answered as the table DocID and `countName`. An empty `docs`: none.
struct PictureCountPart {
    QString group;
    QString docs;
    QVariantList values;
    QString countName;
};
// The picture counts of every part in one statement (a page's documents and their lines together): one table per
// part as the other pictureCounts answers it, tables of no rows without a picture area.
QList<rpc::Table> pictureCounts(QSqlDatabase db, const Registry& registry, const QList<PictureCountPart>& parts);

// Takes the column `name` out of `t` and answers its values, row by row.
QList<rpc::Value> takeColumn(rpc::Table& t, QStringView name);

}  // namespace lists

}  // namespace server
