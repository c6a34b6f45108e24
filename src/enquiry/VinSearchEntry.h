#pragma once
// The main window's vehicle entries. "车架号码查询": the quick VIN search, then what its user chose there: a new
// vehicle record preset with the decoded model ("创建新车辆信息"), or the enquiry wizard for the vehicle found
// ("立即询价"), after checking that the vehicle record still exists. "增加车辆": a new vehicle record.

#include "platform/core/ParamText.h"

#include <QString>

namespace forms {
class EntryHost;
}

namespace vinsearchentry {

// The id of the enquiry list "价格管理" among the list forms (and of its entry).
inline const QString kEnquiryListForm = QStringLiteral("PriceManage");

// The car model a VIN was decoded to: the texts of its labels and the platform's car-model id. An empty VIN: none.
struct DecodedModel {
    QString VIN, Name, Brand, ModlYear, GboxTyp, OutpVolu, CarType, CarID;
};

// "GetCarOwner" 4: the vehicle record by its id.
ParamText vehicleExistsParams(const QString& vehicleId);
QString noVehicleText();  // "无法获取到车主信息，请重新操作或者联系客服人员"

}  // namespace vinsearchentry

void runQuickVinSearch(forms::EntryHost& host);
// "增加车辆" (no model) and "创建新车辆信息" of the quick VIN search (the decoded model): a new vehicle record;
// "保存并询价(&B)" there goes on to the enquiry wizard for it, "保存" to the vehicle register positioned on it.
void runNewVehicleEnquiry(forms::EntryHost& host, const vinsearchentry::DecodedModel& decoded = {});
