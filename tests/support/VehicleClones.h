#pragma once
// The demo workshop's vehicle register as years of customers leave it, made fast for the benchmarks and tests of
// the server at scale: the workshop's vehicles, a third of them belonging to one of its owner companies (fleets, one
// for every hundred vehicles) and a fifth with an earlier model in their history, and as many vehicles of other
// companies beside them. Written in bulk SQL on SQLite and PostgreSQL alike. Start the server with its demo data
// first; a failed statement throws std::runtime_error.

#include "tests/support/DocumentClones.h"

#include <QSqlDatabase>

namespace testsupport {

class VehicleClones : public Seeding {
public:
    using Seeding::Seeding;

    // Grows the workshop's register to at least `size` vehicles (the demo's count too), named "客户N的车", an hour
    // apart back from now; as many vehicles of other companies; one owner company per hundred of the workshop's.
    void growTo(qint64 size);

    // A search text that finds one vehicle in ten of the workshop's grown ones (those whose number ends in 7).
    static QString searchOneInTen();

private:
    qint64 m_demo = 0, m_clones = 0, m_companies = 0;
};

// The id of the grown vehicle `number` (an SQL expression): the workshop's are numbered from 1.
QString vehicleId(const QString& number);

// The register's calls as the enquiry wizard and the vehicle list send them: the count ("GetCarOwner" 7) and pages
// of nine (4) of the vehicles whose nickname, plate or VIN contain `keyword` (all for an empty one).
ListCalls vehicleList(const QString& keyword = {});

} // namespace testsupport
