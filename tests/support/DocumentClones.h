#pragma once
// Many documents fast, for the benchmarks and tests of the server at scale: the demo workshop's enquiries (with
// their lines, quotations and configuration) and purchase orders (with their lines, delivery notes, cancellation and
// return applications, returns, payment records, accepted solutions and balance moves) copied in bulk SQL
// (INSERT … SELECT), each copy with ids of its own that still refer to each other, an older creation date and its own
// document numbers. Copies go to the workshop itself (growTo) or to other companies, one copy each (seedOthers).
// Start the server with its demo data first; a failed statement throws std::runtime_error.
//
// By default a copy is the template as it is. With Years set, the copies are whole documents as years of a
// workshop leave them: an enquiry asks for several parts, each quoted by several suppliers, an order has several
// lines, the part numbers come back over the years, the documents belong to the register's grown vehicles (and so
// to their owners), and what is older than a month is settled (orders received or cancelled, applications
// decided, returns finished) while the last month keeps every state of the templates.

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <utility>

namespace testsupport {

// The calls of one of the client's paged document lists as the list sends them: the count, a page of ids (TopNum
// documents ending with document MaxNum of the list) and the details of the documents of a page.
struct ListCalls {
    QString business;
    QStringList filter;      // the list's lines (kind and state)
    QString idKey;           // the details' id lines: <idKey>1 … <idKey>N
    QStringList detailLines; // further lines of a details request
    std::array<int, 3> actions{3, 4, 5};                 // the DataAction of the count, a page and the details
    QString countKey = QStringLiteral("DocEntryCount");  // the details' line of how many ids they name
    int pageSize = 10;                                   // rows of a page as the client shows them

    QStringList count() const;
    QStringList page(qint64 top, qint64 max) const;
    QStringList details(const QStringList& ids) const;
    // TopNum of the last page of a list of `count` rows, `pageSize` a page (the document lists show ten).
    static qint64 lastTop(qint64 count, int pageSize = 10)
    {
        return count % pageSize == 0 ? pageSize : count % pageSize;
    }
    qint64 lastTopOf(qint64 count) const { return lastTop(count, pageSize); }
};

// The client's lists as it calls them: the open enquiries and purchase orders, every delivery note, and the
// cancellations, return applications and returns that wait for approval.
const ListCalls& enquiryList();
const ListCalls& orderList();
const ListCalls& deliveryList();
const ListCalls& cancellationList();
const ListCalls& returnApplicationList();
const ListCalls& returnList();

// A statement of the seeding with its values bound in order, positioned before its first row; the first column of
// its first row. Both throw std::runtime_error when the statement fails.
QSqlQuery seedSql(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
qint64 seedScalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// "WITH RECURSIVE n(i) AS (…) ": the numbers `from` to `to` as the rows of n, to select from.
QString seedNumbers(qint64 from, qint64 to);
// The id "<prefix>-0000-4000-8000-" and the 12 digits of `number` (an SQL expression) as an SQL expression.
QString seedId(const QString& prefix, const QString& number);

// What every seeding has: the connection it writes through, the database it speaks to, and when it began.
class Seeding {
public:
    Seeding(QSqlDatabase db, bool postgres);

    // The connection to seed through from now on (the server's fixture opens a new one when it starts again).
    void useDatabase(QSqlDatabase db) { m_db = db; }

protected:
    // The time `minutes` (an SQL expression) before the seeding began, as the server writes a time.
    QString minutesAgo(const QString& minutes) const;

    QSqlDatabase m_db;
    bool m_pg;
    QString m_now; // when the seeding began ("yyyy-MM-ddTHH:mm:ss")
};

class DocumentClones : public Seeding {
public:
    using Seeding::Seeding;

    // How the copies made from now on look (all 1 and 0: as the templates).
    struct Years {
        int parts = 1;        // each part of an enquiry becomes this many (its configuration with it)
        int quotes = 1;       // quotations of each of them, from as many suppliers
        int lines = 1;        // each line of an order becomes this many (at most `parts`: one per part)
        // The parts catalogue holds each of its parts in this many makes more (numbered 1…), and the further parts
        // of a copy ask for one of the makes of the template's part in turn: the same parts come back again and again.
        int partNumbers = 0;
        qint64 vehicles = 0;  // the workshop's copies belong to the register's first grown vehicles (VehicleClones)
        int liveDays = 0;     // copies older than this many days are settled (0: none)
    };
    void setYears(const Years& years) { m_years = years; }

    // Keeps the workshop's documents as they are now as the templates of every copy; call once, first.
    void takeTemplates();
    // `companies` other companies, each with one copy of the templates.
    void seedOthers(int companies);
    // Grows the workshop to at least `documents` enquiries and as many purchase orders (whole copies).
    void growTo(qint64 documents);

    qint64 templateEnquiries() const { return m_enquiries; }
    qint64 templateOrders() const { return m_orders; }

    struct Table {
        QString name;
        QStringList ids; // id columns rewritten per copy, so that a copy's rows refer to each other
        // How many rows a template row becomes in a whole document (Years), and the ids that take the row's own
        // number among them (`own`) or the number of the part it belongs to (`ofPart`); the other ids name rows
        // that stay single.
        enum Fan { Single, Parts, Quotes, Lines } fan = Single;
        QStringList own = {}, ofPart = {};
        // Columns an old copy (Years::liveDays) has settled: the column and the SQL of its value (src. the
        // template's row).
        QList<std::pair<QString, QString>> settled = {};
    };

private:
    void cloneTables(const QList<Table>& tables, qint64 from, qint64 to);
    void cloneTable(const Table& t, qint64 from, qint64 to);
    void fillNumbers(qint64 from, qint64 to);
    QString mapped(const QString& column, const QString& fan = {}, const QString& copy = QStringLiteral("n.i")) const;
    void growCatalogue();
    int fanOf(Table::Fan fan) const;
    QString valueOf(const Table& t, const QString& column, bool fanned) const;

    qint64 m_enquiries = 0, m_orders = 0;
    qint64 m_enquiryClones = 0, m_orderClones = 0;
    qint64 m_numbers = 0;
    Years m_years;
    int m_makes = 0; // the makes of each catalogue part seeded so far
};

} // namespace testsupport
