#include "tests/support/DocumentClones.h"

#include "platform/core/Vocabulary.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/VehicleClones.h"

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
// The most rows a template row becomes in a whole document.
constexpr int kMostFan = 100;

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

namespace {

using Fan = DocumentClones::Table::Fan;
namespace codes = domain::codes;

QString quoted(const QString& text)
{
    return u"'"_s + text + u"'"_s;
}

// An old enquiry or part waits for nothing any more: what was pending was confirmed.
const std::pair<QString, QString> kEnquirySettled{
    u"InqStats"_s, u"CASE WHEN src.InqStats = "_s + quoted(codes::pstPending) + u" THEN "_s
                       + quoted(codes::pstConfirmed) + u" ELSE src.InqStats END"_s};

} // namespace

static const QList<DocumentClones::Table> kEnquiryTables{
    {u"OIDD"_s, {u"DocEntry"_s}, Fan::Single, {}, {}, {kEnquirySettled}},
    {u"OIPD"_s, {u"DocEntry"_s, u"InquiryID"_s}, Fan::Parts, {u"DocEntry"_s}, {}, {kEnquirySettled}},
    {u"OIPQ"_s, {u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s}, Fan::Quotes, {u"DatarowID"_s}, {u"DocEntry"_s}},
    {u"OIPD3"_s, {u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s}, Fan::Parts, {u"DatarowID"_s, u"DocEntry"_s}}};
// An order comes with what follows it: its delivery notes, cancellation and return applications, returns, payment
// records, the solution it was made from and the moves of the balance it made. An old order was received (or
// cancelled) and paid, its applications decided, its returns finished.
static const QList<DocumentClones::Table> kOrderTables{
    {u"OPOR"_s, {u"DocEntry"_s}, Fan::Single, {}, {},
     {{u"PchStats"_s, u"CASE WHEN src.PchStats = "_s + quoted(codes::pstCancelled) + u" THEN src.PchStats ELSE "_s
                          + quoted(codes::pstReceived) + u" END"_s},
      {u"PayStats"_s, u"1"_s}}},
    // A line's quotation is the first of its part's (the quotations of a part are numbered after the parts).
    {u"POR1"_s, {u"DatarowID"_s, u"DocEntry"_s, u"InqPrcID"_s, u"InqPartID"_s, u"InquiryID"_s, u"DlvCfmID"_s},
     Fan::Lines, {u"DatarowID"_s}, {u"InqPrcID"_s, u"InqPartID"_s},
     {{u"PchStats"_s, u"CASE WHEN src.PchStats IS NULL OR src.PchStats IN ('', "_s + quoted(codes::pstCancelled)
                          + u") THEN src.PchStats ELSE "_s + quoted(codes::pstReceived) + u" END"_s}}},
    {u"ODLN"_s, {u"DocEntry"_s}},
    {u"OCGA"_s, {u"DatarowID"_s, u"ApplyID"_s, u"PurchaseID"_s, u"PartID"_s}, Fan::Single, {}, {},
     {{u"ApplyState"_s, u"CASE WHEN src.ApplyState = 1 THEN 2 ELSE src.ApplyState END"_s}}},
    {u"ORTA"_s, {u"DatarowID"_s, u"PurchaseID"_s, u"PartID"_s}, Fan::Single, {}, {},
     {{u"Status"_s, u"CASE WHEN src.Status IN (1, 2) THEN 3 ELSE src.Status END"_s}}},
    {u"ORTR"_s, {u"DatarowID"_s, u"ApplyID"_s, u"ARtPartID"_s}, Fan::Single, {}, {}, {{u"Finished"_s, u"1"_s}}},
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
    seedSql(m_db, u"CREATE TABLE BenchT_PartCatalogue AS SELECT * FROM PartCatalogue"_s);
    seedSql(m_db, u"CREATE TABLE BenchN (i INTEGER PRIMARY KEY)"_s);
    // The numbers of the rows a template row becomes in a whole document, and the templates' vehicles numbered.
    seedSql(m_db, u"CREATE TABLE BenchF (j INTEGER PRIMARY KEY)"_s);
    seedSql(m_db, u"INSERT INTO BenchF (j) "_s + seedNumbers(0, kMostFan - 1) + u"SELECT i FROM n"_s);
    seedSql(m_db, u"CREATE TABLE BenchV AS SELECT KQOwnID AS id, ROW_NUMBER() OVER (ORDER BY KQOwnID) AS k FROM "
                  u"(SELECT DISTINCT KQOwnID FROM BenchT_OIDD WHERE KQOwnID <> '') v"_s);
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
    growCatalogue();
    for (const Table& t : tables)
        cloneTable(t, from, to);
    seedSql(m_db, u"COMMIT"_s);
}

// Make k of a catalogue part: its id mapped as copy k's, its name and number with k after them.
void DocumentClones::growCatalogue()
{
    const int makes = m_years.partNumbers;
    if (makes <= m_makes)
        return;
    if (makes > m_numbers) {
        fillNumbers(m_numbers + 1, makes);
        m_numbers = makes;
    }
    seedSql(m_db, u"INSERT INTO PartCatalogue (DocEntry, Name, SortOrder, PartNO, PartGroup, CorpGUID) SELECT "_s
                      + mapped(u"src.DocEntry"_s)
                      + u", src.Name || ' ' || CAST(n.i AS TEXT), src.SortOrder + 1000 * n.i, src.PartNO || '-' || "
                        u"CAST(n.i AS TEXT), src.PartGroup, src.CorpGUID FROM BenchT_PartCatalogue src, BenchN n "
                        u"WHERE n.i > ? AND n.i <= ?"_s,
            {m_makes, makes});
    m_makes = makes;
}

// "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE" of a template becomes "AAAAAAAA-9nnn-nnnn-DDDD-EEEEEEEEEEEE" in copy n
// (the 9 keeps copy 4000 from coming out as a template's own "0000-4000"), and row f > 0 of the rows it becomes in a
// whole document "AAAAAAAA-9nnn-nnnn-Cfff-EEEEEEEEEEEE" (`fan` the SQL of f). What is not an id (NULL, an empty
// text) stays as it is.
QString DocumentClones::mapped(const QString& column, const QString& fan, const QString& copy) const
{
    const QString n = u"CAST("_s + copy + u" + 90000000 AS TEXT)"_s;
    const QString rest = fan.isEmpty() ? QString(u"substr("_s + column + u", 19)"_s)
                                       : u"CASE WHEN "_s + fan + u" = 0 THEN substr("_s + column
                                             + u", 19) ELSE '-C' || substr(CAST(1000 + "_s + fan
                                             + u" AS TEXT), 2) || substr("_s + column + u", 24) END"_s;
    return u"CASE WHEN length("_s + column + u") = 36 THEN substr("_s + column + u", 1, 9) || substr("_s + n
           + u", 1, 4) || '-' || substr("_s + n + u", 5, 4) || "_s + rest + u" ELSE "_s + column + u" END"_s;
}

int DocumentClones::fanOf(Table::Fan fan) const
{
    switch (fan) {
    case Table::Single: return 1;
    case Table::Parts: return m_years.parts;
    case Table::Quotes: return m_years.parts * m_years.quotes;
    case Table::Lines: return std::min(m_years.lines, m_years.parts);
    }
    return 1;
}

// The SQL of a copy's `column`, from the template's row src, copy n and (`fanned`) row f.j of the rows it becomes.
QString DocumentClones::valueOf(const Table& t, const QString& c, bool fanned) const
{
    // PostgreSQL folds names: columns are matched without letter case.
    const auto is = [&c](const QString& name) { return c.compare(name, Qt::CaseInsensitive) == 0; };
    const auto among = [&](const QStringList& names) { return std::any_of(names.begin(), names.end(), is); };
    const QString src = u"src."_s + c;
    const QString workshop = u"n.i < "_s + QString::number(kOtherBase);
    QString v = src;
    if (fanned && among(t.own))
        v = mapped(src, u"f.j"_s);
    else if (fanned && among(t.ofPart))
        v = mapped(src, u"(f.j % "_s + QString::number(m_years.parts) + u")"_s);
    else if (among(t.ids))
        v = mapped(src);
    else if (is(u"CorpGUID"_s))
        v = u"CASE WHEN "_s + workshop + u" THEN src.CorpGUID ELSE "_s + mapped(u"src.CorpGUID"_s) + u" END"_s;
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
    else if (is(u"KQOwnID"_s) && m_years.vehicles > 0)
        // The workshop's copy n of a template's vehicle is one of the register's grown vehicles.
        v = u"CASE WHEN "_s + workshop + u" THEN COALESCE((SELECT "_s
            + vehicleId(u"1 + (n.i * 7919 + v.k) % "_s + QString::number(m_years.vehicles))
            + u" FROM BenchV v WHERE v.id = src.KQOwnID), src.KQOwnID) ELSE src.KQOwnID END"_s;
    else if (is(u"KQPartID"_s) && fanned && m_years.partNumbers > 0)
        // The further parts of a copy ask for a make of the template's catalogue part (a part typed in by hand, not
        // in the catalogue, stays as it is).
        v = u"CASE WHEN f.j = 0 THEN src.KQPartID ELSE COALESCE((SELECT c.DocEntry FROM PartCatalogue c WHERE "
            u"c.DocEntry = "_s
            + mapped(u"src.KQPartID"_s, {}, u"(1 + (n.i + f.j) % "_s + QString::number(m_years.partNumbers) + u")"_s)
            + u"), src.KQPartID) END"_s;
    if (m_years.liveDays > 0)
        for (const auto& [column, settled] : t.settled)
            if (is(column))
                v = u"CASE WHEN n.i % 1000000 > "_s + QString::number(m_years.liveDays) + u" THEN "_s + settled
                    + u" ELSE "_s + v + u" END"_s;
    return v;
}

void DocumentClones::cloneTable(const Table& t, qint64 from, qint64 to)
{
    const QSqlRecord rec = m_db.record(m_pg ? t.name.toLower() : t.name);
    const int fan = fanOf(t.fan);
    if (fan > kMostFan)
        throw std::runtime_error("a whole document has more rows of a kind than the seeding numbers");
    QStringList columns, values;
    for (int i = 0; i < rec.count(); ++i) {
        columns << rec.fieldName(i);
        values << valueOf(t, rec.fieldName(i), fan > 1);
    }
    seedSql(m_db, u"INSERT INTO "_s + t.name + u" ("_s + columns.join(u", "_s) + u") SELECT "_s + values.join(u", "_s)
                      + u" FROM BenchT_"_s + t.name + u" src, BenchN n"_s
                      + (fan > 1 ? u", BenchF f WHERE f.j < "_s + QString::number(fan) + u" AND"_s : u" WHERE"_s)
                      + u" n.i >= ? AND n.i <= ?"_s,
            {from, to});
}

} // namespace testsupport
