#pragma once
// What the paged document lists of the server share (the enquiry list, the purchase-order list): the refusal of a
// malformed parameter named by its key, the day range of "CredateF"/"CredateE", the page window of
// "TopNum"/"MaxNum", the numbered ids of a details request and the picture counts of its documents.

#include "platform/core/RpcValue.h"
#include "server/ParamText.h"
#include "server/Store.h"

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

// "<alias>.CorpGUID is <other>.CorpGUID" for a row joined by its key to a row of the company (a line to its
// application, an order to its line): an expression for the same reason as ownRows. Estimating the rows of one
// company as those of an average one, PostgreSQL otherwise took the company index to find one order of a large
// company and read all its orders for each row of a page.
QString sameCompany(const QString& alias, const QString& other);

// A subquery with its values, for "… IN (…)".
struct Subquery {
    QString sql;
    QVariantList values;
};
// "<ownRows(alias)> AND <alias>.<key> IN (?, …)" with its values, `corp` and then `ids`: the rows among `ids` that
// are the company's, found by their key.
Subquery ownKeys(const QString& alias, const QString& key, const QString& corp, const QStringList& ids);
// The ids among `ids` of rows of `table` (alias "own") that are the company's `corp`, found by their key `key` (see
// ownRows): a details read that names its documents by this needs no other read's rows to keep to the company's.
Subquery ownIds(const QString& table, const QString& key, const QString& corp, const QStringList& ids);
// `ids` themselves as the list of an "… IN (…)", for a read that follows the rows it names.
Subquery idList(const QStringList& ids);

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

// "(SELECT <alias>.<key> FROM <table> <alias> WHERE <where> <order> LIMIT ? OFFSET ?) page JOIN <table> <alias> ON
// <alias>.<key> = page.<key>": one page of a table's rows, as SQL after "FROM". The page is found first by the index
// that serves `where` and `order`, so a far page reads none of the rows before it whole (nor anything they would be
// joined to). Binds the values of `where`, then the page's length and how many rows come before it; the caller
// orders the rows by `order` again.
QString pageOfRows(const QString& table, const QString& alias, const QString& key, const QString& where,
                   const QString& order);

// The ids of a details request: <prefix>1 … <prefix>N, N = `countKey` (0 to maxCount), each a GUID text.
QStringList numberedIds(const ParamText& p, const QString& prefix, int maxCount,
                        const QString& countKey = QStringLiteral("DocEntryCount"));

// Picture counts per document of one file group: rows DocID and `countName`, from the picture links of the
// pictures area when this server has them, an empty table of the same columns otherwise.
rpc::Table pictureCounts(QSqlDatabase db, const Registry& registry, const QStringList& docIds, const QString& group,
                         const QString& countName);

// The picture counts of one file group for the documents of a page, counted as the page's reads go (see
// ReadBatch::together): where each read is a round trip of its own (SQLite), with the rows they count, as a column
// of the rows' own read, one look-up per row by the picture links' document index ("CarImgNum" of each document);
// where the page's reads go together (PostgreSQL), in a read of their own in the batch, which finds the links of all
// the page's documents in one search of that index (on PostgreSQL each per-row look-up is a subplan started again
// for its row) and costs no round trip. Without a picture area on this server there are none.
class PictureCounts {
public:
    // `idSql`: the id of the counted document in the rows' own read ("d.DocEntry").
    PictureCounts(const ReadBatch& batch, const Registry& registry, const QString& idSql, const QString& group,
                  const QString& countName);

    // With the rows: ", (SELECT COUNT(…) …) AS <countName>" to follow the last column of their read, with its one
    // value (the file group) to bind where it stands; empty otherwise.
    QString column() const { return m_column; }
    QVariantList columnValues() const { return m_column.isEmpty() ? QVariantList() : QVariantList{m_group}; }
    // Apart: adds the read of the counts of the documents `idsSql` (a subquery with `idsValues`) to the batch, in
    // the place whose turn take() comes at; nothing otherwise.
    void addRead(ReadBatch& batch, const QString& idsSql, const QVariantList& idsValues) const;
    // The counts as pictureCounts answers them: DocID and the count, one row per document that has pictures, by
    // DocID. With the rows, taken out of them (the column `countName`, the document in `idColumn`); apart, read
    // from the batch's next read.
    rpc::Table take(rpc::Table& rows, QStringView idColumn, ReadBatch& batch) const;

private:
    const Registry& m_registry;
    QString m_group;
    QString m_countName;
    QString m_links;   // the picture links' table; empty without a picture area
    QString m_column;  // with the rows: the column of their read
};

// Puts the rows of `t` in the order of `ids` (a details request's), by their first column, letter case aside.
void sortByIds(rpc::Table& t, const QStringList& ids);

// Takes the column `name` out of `t` and answers its values, row by row.
QList<rpc::Value> takeColumn(rpc::Table& t, QStringView name);

}  // namespace lists

}  // namespace server
