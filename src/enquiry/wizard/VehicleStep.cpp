/*
 * Builds the request texts for the vehicle count and for one page of vehicles, reads the count
 * from its reply, and turns the search text, the origin code and a reply row into what the wizard
 * hands on. Both requests share one builder and differ only in their action number and, for a text
 * search, the paging keys.
 */
#include "enquiry/wizard/VehicleStep.h"

#include "forms/contracts/CarModels.h"
#include "platform/core/MemTable.h"

namespace guidevehicles {

namespace {

// DocEntry is always sent, empty for a text search, and Name carries the trimmed text only when
// there is no vehicle id: id "" with text " 京A1 " gives DocEntry="" and Name="京A1".
ParamText byVehicleOrText(int dataAction, const QString& kqOwnId, const QString& searchText)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction);
    p.add(QStringLiteral("DocEntry"), kqOwnId);
    p.add(QStringLiteral("Name"), kqOwnId.isEmpty() ? searchText.trimmed() : QString());
    return p;
}

}  // namespace

ParamText countParams(const QString& kqOwnId, const QString& searchText)
{
    ParamText p = byVehicleOrText(7, kqOwnId, searchText);
    return p.setResultDataset(true);
}

ParamText pageParams(const QString& kqOwnId, const QString& searchText, paging::PageWindow window)
{
    ParamText p = byVehicleOrText(4, kqOwnId, searchText);
    // Only a text search is paged; a lookup by id gets no window.
    if (kqOwnId.isEmpty()) {
        p.add(QStringLiteral("TopNum"), window.topNum);
        p.add(QStringLiteral("MaxNum"), window.maxNum);
    }
    return p.setResultDataset(true);
}

int countOf(MemTable& countTable)
{
    if (!countTable.active() || countTable.isEmpty())
        return 0;
    // A negative or non-numeric CountNum gives 0.
    return qMax(0, countTable.value(0, u"CountNum").toInt());
}

QString handedVin(const QString& searchText)
{
    const QString text = searchText.trimmed();
    // A VIN is taken only at exactly 17 characters after trimming; 16 or 18 give "".
    return text.size() == 17 ? text.toUpper() : QString();
}

QString originText(const QString& carTpOrg)
{
    // Only a trimmed "0" maps to 0; "", "00" or "2" all map to 1.
    return contracts::carModelOriginText(carTpOrg.trimmed() == QLatin1String("0") ? 0 : 1);
}

VehicleChoice choiceOf(MemTable& vehicles, int row)
{
    // The braces follow the member order of VehicleChoice, so KQOwnID takes DocEntry and CarID
    // takes CarTypeID.
    const auto v = [&](const char16_t* f) { return vehicles.value(row, QStringView(f)).toString(); };
    return {v(u"DocEntry"), v(u"CarTypeName"), v(u"CarTpOrg"), v(u"CarTypeID"), v(u"VIN")};
}

}  // namespace guidevehicles
