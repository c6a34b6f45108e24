#include "tests/support/DocumentClones.h"

#include "tests/support/DemoAccounts.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <stdexcept>

namespace testsupport {

using namespace Qt::StringLiterals;

QSqlQuery seedSql(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw std::runtime_error(QString(u"SQL failed: "_s + q.lastError().text() + u" in "_s + sql).toStdString());
    return q;
}

qint64 seedScalar(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = seedSql(db, sql, values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QString seedNumbers(qint64 from, qint64 to)
{
    return u"WITH RECURSIVE n(i) AS (SELECT "_s + QString::number(from) + u" UNION ALL SELECT i + 1 FROM n WHERE i < "_s
           + QString::number(to) + u") "_s;
}


QString seedId(const QString& prefix, const QString& number)
{
    return u"'"_s + prefix + u"-0000-4000-8000-' || substr(CAST(1000000000000 + "_s + number + u" AS TEXT), 2)"_s;
}

namespace {

// Copy numbers of the other companies start here; below it a copy is the workshop's own.
constexpr qint64 kOtherBase = 1000000;

} // namespace

QStringList ListCalls::count() const
{
    return QStringList{u"DataAction=%1"_s.arg(actions[0])} + filter;
}

QStringList ListCalls::page(qint64 top, qint64 max) const
{
    return QStringList{u"DataAction=%1"_s.arg(actions[1]), u"TopNum=%1"_s.arg(top), u"MaxNum=%1"_s.arg(max)} + filter;
}

QStringList ListCalls::details(const QStringList& ids) const
{
    QStringList lines;
    for (qsizetype i = 0; i < ids.size(); ++i)
        lines << u"%1%2=%3"_s.arg(idKey).arg(i + 1).arg(ids[i]);
    return lines
           + QStringList{u"%1=%2"_s.arg(countKey).arg(ids.size()), u"DataAction=%1"_s.arg(actions[2]),
                         u"ResultDataset=1"_s}
           + detailLines;
}

const ListCalls& enquiryList()
{
    static const ListCalls calls{u"GetInquiryDocumentsNew"_s, {u"DocKind=0"_s, u"InqStats="_s, u"ResultDataset=1"_s},
                                 u"IqryDocEntry"_s, {u"IsCanLookPrice=1"_s}};
    return calls;
}

const ListCalls& orderList()
{
    static const ListCalls calls{u"GetPurchaseDocumentsNew"_s, {u"DocKind=0"_s, u"PchStats="_s, u"ResultDataset=1"_s},
                                 u"PurchaseID"_s, {u"DocKind=0"_s, u"PchStats="_s}};
    return calls;
}

const ListCalls& deliveryList()
{
    static const ListCalls calls{u"GetDeliveryDocumentsNew"_s, {u"DocStatus="_s, u"ResultDataset=1"_s},
                                 u"DlvCfmID"_s, {}};
    return calls;
}

namespace {

// An after-sales list of what waits for approval.
ListCalls waitingOf(const QString& business)
{
    const QStringList waiting{u"DocKind=1"_s};
    return {business, waiting, u"ApplyID"_s, waiting, {2, 3, 4}, u"DocCount"_s};
}

} // namespace

const ListCalls& cancellationList()
{
    static const ListCalls calls = waitingOf(u"GetCancelGoodsForCust"_s);
    return calls;
}

const ListCalls& returnApplicationList()
{
    static const ListCalls calls = waitingOf(u"GetReturnGoodsApplyForCust"_s);
    return calls;
}

const ListCalls& returnList()
{
    static const ListCalls calls = waitingOf(u"GetReturnGoodsForCust"_s);
    return calls;
}

Seeding::Seeding(QSqlDatabase db, bool postgres)
    : m_db(db), m_pg(postgres), m_now(QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s))
{
}

QString Seeding::minutesAgo(const QString& minutes) const
{
    return m_pg ? u"to_char(CAST('"_s + m_now + u"' AS timestamp) - ("_s + minutes
                      + u") * interval '1 minute', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS')"_s
                : u"strftime('%Y-%m-%dT%H:%M:%S.000', '"_s + m_now + u"', '-' || ("_s + minutes
                      + u") || ' minutes')"_s;
}

static const QList<DocumentClones::Table> kEnquiryTables{
    {u"OIDD"_s, {u"DocEntry"_s}},
    {u"OIPD"_s, {u"DocEntry"_s, u"InquiryID"_s}},
    {u"OIPQ"_s, {u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s}},
    {u"OIPD3"_s, {u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s}}};
// An order comes with what follows it: its delivery notes, cancellation and return applications, returns, payment
// records, the solution it was made from and the moves of the balance it made.
static const QList<DocumentClones::Table> kOrderTables{
    {u"OPOR"_s, {u"DocEntry"_s}},
    {u"POR1"_s, {u"DatarowID"_s, u"DocEntry"_s, u"InqPrcID"_s, u"InqPartID"_s, u"InquiryID"_s, u"DlvCfmID"_s}},
    {u"ODLN"_s, {u"DocEntry"_s}},
    {u"OCGA"_s, {u"DatarowID"_s, u"ApplyID"_s, u"PurchaseID"_s, u"PartID"_s}},
    {u"ORTA"_s, {u"DatarowID"_s, u"PurchaseID"_s, u"PartID"_s}},
    {u"ORTR"_s, {u"DatarowID"_s, u"ApplyID"_s, u"ARtPartID"_s}},
    {u"OPAY"_s, {u"DatarowID"_s, u"PurchaseID"_s}},
    {u"POSK"_s, {u"LinkID"_s, u"OldOrderID"_s, u"NewOrderID"_s}},
    {u"BCPL12"_s, {u"DocEntry"_s, u"LnkDocID"_s}}};

void DocumentClones::takeTemplates()
{
    for (const QList<Table>* tables : {&kEnquiryTables, &kOrderTables})
        for (const Table& t : *tables)
            seedSql(m_db, u"CREATE TABLE BenchT_"_s + t.name + u" AS SELECT * FROM "_s + t.name + u" WHERE CorpGUID = '"_s
                          + demo::kCorpGuid + u"'"_s);
    m_enquiries = seedScalar(m_db, u"SELECT COUNT(*) FROM BenchT_OIDD"_s);
    m_orders = seedScalar(m_db, u"SELECT COUNT(*) FROM BenchT_OPOR"_s);
    if (m_enquiries == 0 || m_orders == 0)
        throw std::runtime_error("the demo workshop has no documents to copy");
    seedSql(m_db, u"CREATE TABLE BenchN (i INTEGER PRIMARY KEY)"_s);
}

void DocumentClones::fillNumbers(qint64 from, qint64 to)
{
    seedSql(m_db, u"INSERT INTO BenchN (i) "_s + seedNumbers(from, to) + u"SELECT i FROM n"_s);
}

void DocumentClones::seedOthers(int companies)
{
    fillNumbers(kOtherBase + 1, kOtherBase + companies);
    cloneTables(kEnquiryTables, kOtherBase + 1, kOtherBase + companies);
    cloneTables(kOrderTables, kOtherBase + 1, kOtherBase + companies);
}

void DocumentClones::growTo(qint64 documents)
{
    // The templates count too: enough copies that templates and copies reach `documents`.
    const qint64 enquiryClones = std::max<qint64>(0, (documents - 1) / m_enquiries);
    const qint64 orderClones = std::max<qint64>(0, (documents - 1) / m_orders);
    const qint64 upTo = std::max(enquiryClones, orderClones);
    if (upTo > m_numbers) {
        fillNumbers(m_numbers + 1, upTo);
        m_numbers = upTo;
    }
    cloneTables(kEnquiryTables, m_enquiryClones + 1, enquiryClones);
    cloneTables(kOrderTables, m_orderClones + 1, orderClones);
    m_enquiryClones = std::max(m_enquiryClones, enquiryClones);
    m_orderClones = std::max(m_orderClones, orderClones);
}

void DocumentClones::cloneTables(const QList<Table>& tables, qint64 from, qint64 to)
{
    if (from > to)
        return;
    seedSql(m_db, u"BEGIN"_s);
    for (const Table& t : tables)
        cloneTable(t, from, to);
    seedSql(m_db, u"COMMIT"_s);
}

// "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE" of a template becomes "AAAAAAAA-9nnn-nnnn-DDDD-EEEEEEEEEEEE" in copy n
// (the 9 keeps copy 4000 from coming out as a template's own "0000-4000"). What is not an id (NULL, an empty text)
// stays as it is.
QString DocumentClones::mapped(const QString& column) const
{
    const QString n = u"CAST(n.i + 90000000 AS TEXT)"_s;
    return u"CASE WHEN length("_s + column + u") = 36 THEN substr("_s + column + u", 1, 9) || substr("_s + n
           + u", 1, 4) || '-' || substr("_s + n + u", 5, 4) || substr("_s + column + u", 19) ELSE "_s + column
           + u" END"_s;
}

void DocumentClones::cloneTable(const Table& t, qint64 from, qint64 to)
{
    const QSqlRecord rec = m_db.record(m_pg ? t.name.toLower() : t.name);
    QStringList columns, values;
    for (int i = 0; i < rec.count(); ++i) {
        const QString c = rec.fieldName(i);
        // PostgreSQL folds names: columns are matched without letter case.
        const auto is = [&c](const QString& name) { return c.compare(name, Qt::CaseInsensitive) == 0; };
        QString v = u"src."_s + c;
        if (std::any_of(t.ids.begin(), t.ids.end(), is))
            v = mapped(u"src."_s + c);
        else if (is(u"CorpGUID"_s))
            v = u"CASE WHEN n.i < "_s + QString::number(kOtherBase) + u" THEN src.CorpGUID ELSE "_s
                + mapped(u"src.CorpGUID"_s) + u" END"_s;
        else if (is(u"MoveKey"_s))
            // A balance move's once-key ends in its document's id, which the copy maps.
            v = u"CASE WHEN src.MoveKey IS NULL THEN NULL ELSE substr(src.MoveKey, 1, length(src.MoveKey) - 36) || "_s
                + mapped(u"substr(src.MoveKey, length(src.MoveKey) - 35)"_s) + u" END"_s;
        else if (is(u"ChatGUID"_s))
            v = u"NULL"_s;
        else if (is(u"DocNum"_s))
            v = u"src.DocNum || '-' || CAST(n.i AS TEXT)"_s;
        else if (is(u"Credate"_s))
            // A copy is n days older than its template (the other companies' copies by their company number).
            v = m_pg ? u"to_char(CAST(src.Credate AS timestamp) - (n.i % 1000000) * interval '1 day', "
                       u"'YYYY-MM-DD\"T\"HH24:MI:SS.MS')"_s
                     : u"strftime('%Y-%m-%dT%H:%M:%S.000', src.Credate, '-' || (n.i % 1000000) || ' days')"_s;
        columns << c;
        values << v;
    }
    seedSql(m_db, u"INSERT INTO "_s + t.name + u" ("_s + columns.join(u", "_s) + u") SELECT "_s + values.join(u", "_s)
                  + u" FROM BenchT_"_s + t.name + u" src, BenchN n WHERE n.i >= ? AND n.i <= ?"_s,
        {from, to});
}

} // namespace testsupport
