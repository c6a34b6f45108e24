#pragma once
// The main window's entry "车架号码查询": the quick VIN search, then what its user chose there: a new vehicle
// record preset with the decoded model ("创建新车辆信息"), or the enquiry wizard for the vehicle found
// ("立即询价"), after checking that the vehicle record still exists.

#include "platform/core/ParamText.h"

#include <QString>

namespace forms {
class EntryHost;
}

void runQuickVinSearch(forms::EntryHost& host);

namespace vinsearchentry {

// "GetCarOwner" 4: the vehicle record by its id.
ParamText vehicleExistsParams(const QString& vehicleId);
QString noVehicleText();  // "无法获取到车主信息，请重新操作或者联系客服人员"

}  // namespace vinsearchentry
