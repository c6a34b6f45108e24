#pragma once
// The customer-vehicle forms without a widget: the texts they show, the request texts of "GetCarOwner", the save
// checks of a vehicle record that need no server, and how the lists show coded fields.

#include "forms/records/ContactChecks.h"
#include "forms/PagedListController.h"
#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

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

namespace text {
inline const QString nameMissing = QStringLiteral("为方便您快速查找车辆，请输入车辆称呼");
inline const QString modelMissing = QStringLiteral("请关联对应车型到当前的车辆信息中。");
inline const QString numberFailed = QStringLiteral("生成车辆编码失败，请联系青枫鹿：400-613-2870");
inline const QString saved = QStringLiteral("保存成功！");
inline const QString saveFailed = QStringLiteral("保存失败，请重新保存！");
inline const QString confirmDelete = QStringLiteral("是否确定删除该车辆信息？");
inline const QString deleteFailed = QStringLiteral("删除车辆信息失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString noCorrection = QStringLiteral("该车辆没有校正信息。");
inline const QString correctionHint = QStringLiteral("提示：红色表示车辆信息有误，平台已校正，右键接受校正信息");
inline const QString noVehicle = QStringLiteral("没有符合条件的车辆信息！");
inline const QString confirmCaption = QStringLiteral("确认信息");
inline const QString companyHint = QStringLiteral("点击右侧图标选择所属车主单位");
QString nameTaken(const QString& name);    // "车辆称呼：<name>已存在，请录入其它车辆称呼"
QString plateTaken(const QString& plate);  // "车牌号码：<plate>已存在，请录入其它车牌号码"
QString vinTaken(const QString& vin);      // "车架号码：<vin>已存在，请录入其它车架号码"
QString prefixQuestion(const QString& prefix);  // "是否将 【<prefix>】 设为默认的车牌前缀？"
QString confirmChoice(const QString& name);     // "您选择的车辆为：<name>。请确认是否正确？"
}  // namespace text

// "青枫鹿车型库" for a library model (origin 0), "自定义" for any other.
QString originText(int carTpOrg);
// The list's "车型来源" of a cell as text: "0" the library, any other value custom.
QString originCellText(const QString& value);
// The list's "车辆单位": the short name of the company row with that id, the id itself when none matches,
// nothing for an empty id.
QString companyCellText(const MemTable& companies, const QString& companyId);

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
