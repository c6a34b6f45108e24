/*
 * Grows the demo workshop's vehicle register in place, in one transaction per call. It adds owner
 * companies, then the workshop's grown vehicles, a history row for every fifth of them, and as
 * many vehicles of other companies. Each insert is a single INSERT … SELECT over the numbers n.i
 * that seedNumbers supplies. The counts already written (m_demo, m_clones, m_companies) carry over
 * between calls, so a later call with a larger size adds only the difference. A smaller or equal
 * size adds nothing.
 */
#include "tests/support/VehicleClones.h"

#include "server/areas/DemoIds.h"
#include "server/areas/EnquiryArea.h"
#include "tests/support/DemoAccounts.h"

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

// The other companies' vehicles are spread over this many companies.
constexpr int kOtherOwners = 300;
// The other companies' vehicles are numbered from here.
constexpr qint64 kOtherVehicles = 5000000;

} // namespace

void VehicleClones::growTo(qint64 size)
{
    const QString& workshop = demo::kCorpGuid;
    // The demo's own vehicle count is read once, on the first call, and then kept. Counting after
    // vehicles have been grown would include the clones.
    if (m_demo == 0)
        m_demo = seedScalar(m_db, u"SELECT COUNT(*) FROM MCOI WHERE CorpID = ?"_s, {workshop});
    // The clones make up what the demo lacks. For example, size 1000 with 11 demo vehicles gives
    // 989 clones, numbered 1 to 989.
    const qint64 clones = size - m_demo;
    if (clones <= m_clones)
        return;
    seedSql(m_db, u"BEGIN"_s);
    // One company per hundred of `size`, plus one, so there is always at least one. Size 1000
    // gives 11, and a later size of 2000 adds companies 12 to 21.
    const qint64 companies = 1 + size / 100;
    if (companies > m_companies) {
        seedSql(m_db, u"INSERT INTO MCOC (DocEntry, DocNum, CDocNum, Name, ShortNam, PostCode, District2, District3, "
                      u"District4, Address, AcctType, AcctName, AcctBank, CprtAcct, DtPrgrph, AcctPhon, Remark, "
                      u"Credate, CorpID, Status, creMan) "_s
                          + seedNumbers(m_companies + 1, companies) + u"SELECT "_s + seedId(u"CF100000"_s, u"n.i"_s)
                          + u", 'KH' || CAST(n.i AS TEXT), '', '车队' || CAST(n.i AS TEXT) || '运输有限公司', "
                            u"'车队' || CAST(n.i AS TEXT), '510000', '', '', '', '', 0, '', '', '', '', '', '', "_s
                          + minutesAgo(u"n.i"_s) + u", ?, ?, ? FROM n"_s,
                {workshop, server::enquiry::codes::recLive, server::demo::kWorkshopKeepr});
        // Kept only after its insert, so a throwing statement leaves the count at what was written
        // before.
        m_companies = companies;
    }
    // Each vehicle takes the model of one of the demo's eleven in turn (so the custom model too); every third belongs
    // to one of the owner companies in turn.
    const QString model =
        u"(SELECT t.%1 FROM MCOI t WHERE t.DocEntry = "_s + seedId(u"CD000000"_s, u"1 + n.i % 11"_s) + u")"_s;
    // Writes vehicles numbered `from` to `to` under the corporation expression `corp`, with
    // `company` as the owner company. Each text field is built from k, the vehicle's number less
    // `offset`.
    const auto insert = [&](qint64 from, qint64 to, qint64 offset, const QString& corp, const QString& company) {
        // For the workshop the offset is minus the demo count, so k follows on from the demo: n.i
        // 1 with 11 demo vehicles gives k 12. The substr(CAST(10…0 + k) …, 2) steps below zero-pad
        // k to a fixed width; for example the DocNum of k 12 is CL0000012.
        const QString k = u"(n.i - "_s + QString::number(offset) + u")"_s;
        seedSql(m_db,
                u"INSERT INTO MCOI (DocEntry, DocNum, CDocNum, Name, PlateNum, AreaCode, Telephone, ExtsNum, Sex, "
                u"Mobile1, Mobile2, Mobile3, QQ, Email, CompnyID, District2, District3, District4, Address, "
                u"CarTypeID, CarTpOrg, VIN, VINOrg, HasChk, Credate, CorpID, Status, creMan) "_s
                    + seedNumbers(from, to) + u"SELECT "_s + vehicleId(u"n.i"_s)
                    + u", 'CL' || substr(CAST(10000000 + "_s + k + u" AS TEXT), 2), '', '客户' || CAST("_s + k
                    + u" AS TEXT) || '的车', '粤Z' || substr(CAST(1000000 + "_s + k
                    + u" AS TEXT), 2), '020', '', '', CASE WHEN n.i % 2 = 0 THEN '女' ELSE '男' END, '139' || "
                      u"substr(CAST(100000000 + "_s + k + u" AS TEXT), 2), '', '', '', '', "_s + company
                    + u", '', '', '', '广州市天河区示范路' || CAST("_s + k + u" AS TEXT) || '号', "_s
                    + model.arg(u"CarTypeID"_s) + u", "_s + model.arg(u"CarTpOrg"_s)
                    + u", 'LBZ' || substr(CAST(100000000000000 + "_s + k + u" AS TEXT), 2), 0, 0, "_s
                    + minutesAgo(k + u" * 60"_s) + u", "_s + corp + u", '"_s
                    + server::enquiry::codes::recLive + u"', '' FROM n"_s);
    };
    // Every third vehicle (n.i divisible by 3) is owned by company (n.i / 3) % companies + 1. For
    // example, n.i 6 with 11 companies goes to company 3. The other vehicles carry an empty owner.
    const QString fleet = u"CASE WHEN n.i % 3 = 0 THEN "_s
                          + seedId(u"CF100000"_s, u"(n.i / 3) % "_s + QString::number(companies) + u" + 1"_s)
                          + u" ELSE '' END"_s;
    // The workshop's new numbers run from m_clones + 1 up to clones, so repeated calls never write
    // a number twice.
    insert(m_clones + 1, clones, -m_demo, u"'"_s + workshop + u"'"_s, fleet);
    // Every fifth of the workshop's vehicles had another model before.
    seedSql(m_db, u"INSERT INTO MCOI1 (DatarowID, DocEntry, CorpID, CarTypeID, CarTpOrg, CreDate) "_s
                      + seedNumbers(m_clones + 1, clones) + u"SELECT "_s + seedId(u"CF300000"_s, u"n.i"_s) + u", "_s
                      + vehicleId(u"n.i"_s) + u", ?, "_s + model.arg(u"CarTypeID"_s) + u", "_s
                      + model.arg(u"CarTpOrg"_s) + u", "_s + minutesAgo(u"n.i * 30"_s)
                      + u" FROM n WHERE n.i % 5 = 0"_s,
            {workshop});
    // The other companies' vehicles take the same count, numbered from kOtherVehicles + 1. With
    // offset kOtherVehicles their k runs 1, 2, … again. Their corporation turns over 300 ids by
    // n.i % kOtherOwners, and they have no owner company.
    insert(kOtherVehicles + m_clones + 1, kOtherVehicles + clones, kOtherVehicles,
           seedId(u"CF200000"_s, u"n.i % "_s + QString::number(kOtherOwners)), u"''"_s);
    m_clones = clones;
    seedSql(m_db, u"COMMIT"_s);
}

QString vehicleId(const QString& number)
{
    // The prefix the inserts use, so vehicleId(u"1"_s) is the first grown workshop vehicle and the
    // other companies' vehicles start at kOtherVehicles + 1.
    return seedId(u"CF000000"_s, number);
}

QString VehicleClones::searchOneInTen()
{
    // The grown names end in k followed by this suffix, so the search matches the vehicles whose k
    // ends in 7.
    return u"7的车"_s;
}

ListCalls vehicleList(const QString& keyword)
{
    // The keyword goes into the Name= line unchanged; an empty keyword leaves that line empty.
    return {u"GetCarOwner"_s, {u"DocEntry="_s, u"Name="_s + keyword, u"ResultDataset=1"_s}, {}, {}, {7, 4, 0},
            u"CountNum"_s, 9};
}

} // namespace testsupport
