#pragma once
// The vehicle step of the enquiry wizard without a widget: its texts, the request texts of the vehicle count and
// of a page of vehicles ("GetCarOwner" 7 and 4), the page arithmetic (the shared paging of the document lists,
// 9 vehicles a page) and the VIN handed to a new vehicle record.

#include "forms/PagedListController.h"
#include "platform/core/ParamText.h"

#include <QString>

class MemTable;

namespace guidevehicles {

inline const QString kBusiness = QStringLiteral("GetCarOwner");
constexpr int kPageSize = 9;
constexpr int kSearchMaxLength = 17;

namespace text {
inline const QString searchHint =
    QStringLiteral("*此处仅能查询您已经录入到青枫鹿的车辆信息。（可以录入的查询条件包括车辆称呼、车牌号码或车架号码）");
inline const QString progressCaption = QStringLiteral("读取车辆信息。。。");
inline const QString noVehicle = QStringLiteral("没有符合条件的车辆信息！");
inline const QString askNewVehicle = QStringLiteral("没有符合条件的车辆信息！是否新增车辆信息");
inline const QString confirmCaption = QStringLiteral("确认信息");
inline const QString emptyCards = QStringLiteral("没有符合条件的车辆信息！点击【新增车辆】录入车辆信息");
inline const QString redHint = QStringLiteral("提示：红色表示车辆信息有误，平台已校正，右键接受校正信息");
inline const QString noCorrection = QStringLiteral("该车辆没有校正信息。");
inline const QString acceptCorrection = QStringLiteral("接受校正信息");
inline const QString nothingTitle = QStringLiteral("没有查询到对应的车辆信息");
inline const QString nothingSorry =
    QStringLiteral("很抱歉，您输入的搜索条件找不到到符合条件的车辆信息，请核对你输入的信息是否正确。");
inline const QString nothingSearchAgain =
    QStringLiteral("如果您输入的车辆称呼，车牌号码或者车架号码有误，请点击重新查找按钮进行重新查找车辆。");
inline const QString nothingAddNew = QStringLiteral("如果您确定输入无误，请点击新增车辆按钮进行添加新的车辆信息。");
}  // namespace text

// "DataAction=7": by the vehicle id alone (an empty "Name="), else an empty "DocEntry=" and the trimmed text.
ParamText countParams(const QString& kqOwnId, const QString& searchText);
// "DataAction=4": by the vehicle id alone without paging keys, else the trimmed text with "TopNum=" and "MaxNum=".
ParamText pageParams(const QString& kqOwnId, const QString& searchText, paging::PageWindow window);

// The vehicles counted in a count reply's first row ("CountNum"); 0 when there is none.
int countOf(MemTable& countTable);

// The pages of `count` vehicles, 9 a page, and the window of page `page` (1-based).
inline int pageCount(int count) { return paging::pageCount(count, kPageSize); }
inline paging::PageWindow pageWindow(int count, int page) { return paging::pageWindow(count, kPageSize, page); }

// The search text a new vehicle record decodes: exactly 17 characters after trimming, in upper case; else "".
QString handedVin(const QString& searchText);

// "青枫鹿车型库" for origin 0, "自定义" for any other.
QString originText(const QString& carTpOrg);

// The vehicle taken with "下一步".
struct VehicleChoice {
    QString KQOwnID;      // DocEntry
    QString CarTypeName;  // the caption of lblCarTypeName
    QString CarTpOrg;
    QString CarID;        // CarTypeID
    QString VIN;
};
VehicleChoice choiceOf(MemTable& vehicles, int row);

}  // namespace guidevehicles
