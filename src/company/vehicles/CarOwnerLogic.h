#pragma once
// The customer-vehicle forms without a widget: the request texts of "GetCarOwner", the save checks of a vehicle
// record that need no server, and how the lists show coded fields (the texts they show are in RecordTexts.h).

#include "company/RecordTexts.h"
#include "forms/records/ContactChecks.h"
#include "forms/PagedListController.h"
#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

namespace records {
class RecordTableModel;
}

namespace carowner {

inline const QString kBusiness = QStringLiteral("GetCarOwner");
inline const QString kVehicleTable = QStringLiteral("MCOI");
inline const QString kHistoryTable = QStringLiteral("MCOI1");
inline const QString kCompanyTable = QStringLiteral("BCPL");
constexpr int kNumberAction = 8;
constexpr int kDeleteAction = 5;
constexpr int kPickerPageSize = 9;

// The kinds of QryData: which value must be free.
inline const QString kQryPlate = QStringLiteral("9");
inline const QString kQryVin = QStringLiteral("10");
inline const QString kQryName = QStringLiteral("11");

// "青枫鹿车型库" for a library model (origin 0), "自定义" for any other.
QString originText(int carTpOrg);
// The list's "车型来源" of a cell as text: "0" the library, any other value custom.
QString originCellText(const QString& value);
// The list's "车辆单位": the short name of the company row with that id, the id itself when none matches,
// nothing for an empty id.
QString companyCellText(const MemTable& companies, const QString& companyId);
// The vehicle lists' "车辆单位" and "车型来源" columns shown as above; `companies` must outlive the model.
void showCodedCells(records::RecordTableModel& model, const MemTable& companies);

// A stored plate split into the 2-character prefix and the number after it.
struct Plate {
    QString prefix;
    QString number;
};
Plate splitPlate(const QString& plate);
// The plate saved and checked: the trimmed prefix followed by the trimmed number.
QString joinPlate(const QString& prefix, const QString& number);

// Province abbreviations a plate starts with, offered in the prefix list (a prefix is typed freely all the same).
const QStringList& provinceAbbreviations();

// The fields of the record dialog a failed check focuses.
using contactchecks::Field;
struct VehicleInput {
    QString name;
    contactchecks::Landline landline;
    QStringList mobiles;  // 3
    QString email;
};
// Checks 1 to 9 of the save, in order: the nickname, the phone family (skipped when the number and mobile 1 are
// both empty) and the e-mail. Field::None for the nickname.
contactchecks::Check checkVehicle(const VehicleInput& input);

// ---- request texts --------------------------------------------------------------------------------------------
// DataAction 2's keys: the vehicle and the model it is shown with.
ParamText detailKeys(const QString& carOwnerId, const QString& carTypeId, int carTpOrg);
// DataAction 3: the trimmed search text.
ParamText listParams(const QString& search);
// QryData: DataAction = the kind, SearchText and, only when editing, the vehicle's own DocEntry.
ParamText qryParams(const QString& kind, const QString& value, const QString& ownId);
// The picker's count (DataAction 7) and page (DataAction 4): by the added vehicle's id alone, or by the keyword
// with the page's keys.
ParamText countParams(const QString& kqOwnId, const QString& keyword);
ParamText pageParams(const QString& kqOwnId, const QString& keyword, paging::PageWindow window);

}  // namespace carowner
