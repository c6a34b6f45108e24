#pragma once
// What the actions of the enquiry list decide without a window: the texts they show, whether an edit lock
// leaves the enquiry free, the question before voiding, the request of a vehicle change, the quantity dialog of a
// quotation going into the cart, the chats and reminders they start.

#include "enquiry/EnquiryBusiness.h"
#include "forms/FormRegistry.h"
#include "platform/core/Money.h"
#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"
#include "platform/core/Vocabulary.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace enquiryactions {

using enquirydocs::kLockedByOther;
inline const QString kNoParts = QStringLiteral("该询价单下无任何询价配件信息，不能提交！");
inline const QString kSubmitQuestion = QStringLiteral("是否确定提交此单？");
inline const QString kSubmitCaption = QStringLiteral("提交提示");
inline const QString kChangeCarFailed = QStringLiteral("更换车辆失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString kVoidCaption = QStringLiteral("信息");
inline const QString kVoided = QStringLiteral("此单已作废，如需查看，请点击“已作废询价单”");
inline const QString kVoidFailed = QStringLiteral("作废询价单失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString kDeleteCaption = QStringLiteral("删除提示");
inline const QString kDeleteFailed = QStringLiteral("删除配件失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString kCartFailed = QStringLiteral("修改配件失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString kPrintFailed = QStringLiteral("数据查询发生错误，请稍后重试或者联系开发中心");
inline const QString& kNoRight = domain::refusals::featureDenied;
using enquirydocs::kReminderCaption;
// The platform's company: the partner of every whole-enquiry conversation (a public id).
inline const QString& kCorpPlatform = domain::codes::corpPlatform;

// The lock read ("DataAction=18"): free when nobody holds the enquiry or the user holds it; a row with an empty
// holder counts as held by another.
bool lockIsFree(const rpc::Table& locks, const QString& ownUserGuid);

// "您确定要作废单号为:…的询价单吗？" with the vehicle block; the entry time as "yyyy-mm-dd h:n" (hour and minute
// without leading zeros).
struct VoidQuestionInput {
    QString docNum, ownerName, plate, carTypeName;
    int partCount = 0;
    QDateTime created;
};
QString voidQuestion(const VoidQuestionInput& in);
QString deleteQuestion(const QString& partName);

// The vehicle change ("DataAction=8"), or nullopt when the picked vehicle is the enquiry's own (nothing is sent).
struct PickedVehicle {
    QString KQOwnID, CarTypeID, CarTpOrg, CVIN;
};
std::optional<ParamText> changeVehicleParams(const QString& enquiryId, const QString& carId, const QString& ownerId,
                                             const PickedVehicle& picked);

// The cart line a quotation already has ("GetShopCart" 3), if any.
struct CartLine {
    QString DocEntry, Num, Remark;
};
// The quantity dialog of a quotation: the change mode for one already in the cart, else a new line of one.
forms::PurchaseNumSetInput cartDialogInput(const std::optional<CartLine>& line, const QString& partName,
                                           const QString& priceText);
// "GetShopCart" 1: the quotation's line added or changed.
ParamText cartLineParams(const QString& quotationId, const std::optional<CartLine>& line, const QString& quantity,
                         const QString& remark);

// The invoice text of the batch purchase's caption: "不开票", "普通发票", anything else "增值税发票".
QString batchInvoiceText(const QString& billType);

// Reminders after new pictures.
QString carPicturesReminder(const QString& corpShortName, const QString& docNum);
QString partPicturesReminder(const QString& corpShortName, const QString& docNum, const QString& partName);

}  // namespace enquiryactions
