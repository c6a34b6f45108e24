#pragma once
// The business of the enquiry documents. The list, the guide, the solutions, the batch purchase and the picture
// copy call it, each with DataActions of its own. Below it the texts that several of these forms show for the
// same thing.

#include <QString>

namespace enquirydocs {

inline const QString kEnquiryBusiness = QStringLiteral("GetInquiryDocumentsNew");

// The caption of a reminder the counterpart gets about an enquiry (a new enquiry, new pictures, a new remark).
inline const QString kReminderCaption = QStringLiteral("询价单提醒");
// An enquiry whose edit lock another user holds.
inline const QString kLockedByOther = QStringLiteral("此单已被他人锁定，请等待解锁后再尝试操作");
// The vehicle an enquiry was to be made for could not be read.
inline const QString kNoVehicle = QStringLiteral("无法获取到车主信息，请重新操作或者联系客服人员");

}  // namespace enquirydocs
