#pragma once
// The words client, server and tests share: the ids of the platform's code tables (record and processing states,
// invoice, cancel and quality kinds, approval states), the refusal texts the server answers and the client
// shows, and the session's error answers. Each is written here once; everything else names it. The right ids are
// in RightIds.h, included here.
// Code ids are upper-case GUID texts without braces and are always compared exactly.

#include "platform/core/RightIds.h"

#include <QString>

namespace domain {

namespace codes {

// Record states of a document or line.
inline const QString recNew = QStringLiteral("C15925ED-E4ED-4A64-A4A7-5BAF233BEA9D");
inline const QString recDraft = QStringLiteral("42AC2BA1-E924-4DB5-8BBD-84CD9EA64A08");
inline const QString recLive = QStringLiteral("DB967F69-EF28-4B50-A773-099C1F10F9CF");
inline const QString recDeleted = QStringLiteral("63A1E583-7503-4465-947F-1592AA1FA87D");
inline const QString recVoided = QStringLiteral("F107ACEB-1DDB-44C1-A99E-CF04C7E07B5E");

// Invoice kinds.
inline const QString invNone = QStringLiteral("B71D9B92-7677-48FA-8FED-0FFEEC363E6C");
inline const QString invOrdinary = QStringLiteral("692AA887-893F-4F11-9EEF-F43E3C78473F");
inline const QString invVat = QStringLiteral("BF90CC6F-1D4D-4713-9442-F41A065B8918");

// Processing states of an enquiry, an order or a part.
inline const QString pstCancelled = QStringLiteral("01E723C1-5B2D-46D7-ACD2-A811DEB43A14");
inline const QString pstNotSubmitted = QStringLiteral("3252B822-F51B-4AE6-907C-05990A311153");
inline const QString pstPending = QStringLiteral("F1087F12-3098-4AC1-BB8D-35BF50659EE7");
inline const QString pstConfirmed = QStringLiteral("2C1D71A2-E5E1-4778-A23D-EFA8855E1C64");
inline const QString pstStockReady = QStringLiteral("5BBA4942-56C7-4161-A5DB-0AC1EB76F273");
inline const QString pstShipped = QStringLiteral("A2E481F4-5D2F-4AFB-8F11-B7A78C90643F");
inline const QString pstReceived = QStringLiteral("1E86CAA0-41E5-409A-9206-FD3F43D61B36");

// An enquiry a supplier answered with a solution; the buyer's acceptance of a solution.
inline const QString ssHasSolution = QStringLiteral("133009F2-A397-47B0-AEB5-6645436E8796");
inline const QString sesAccept = QStringLiteral("E488BCE8-B0E8-477C-8FEC-5C95842B6049");

// The line state of a pending cancellation, and the kind of cancellation the order list applies for.
inline const QString rsCancelApplied = QStringLiteral("91F96CBB-2E5C-43ED-9F5B-1ECDD79B7DC3");
inline const QString cancelKindPurchase = QStringLiteral("95E36F7E-E644-4C0C-8814-AB66389D28C5");

// Part qualities.
inline const QString pqNew = QStringLiteral("D60F2B01-550D-4FD9-B6AC-E944D3546390");
inline const QString pqUsed = QStringLiteral("67C20AF6-E447-4B46-8D27-CC8D77FD2727");
inline const QString pqGenuine = QStringLiteral("AF7BF6D2-30C8-49B6-B6C6-7D71FAAD9D05");
inline const QString pqUsedGrade = QStringLiteral("F1D0ACDC-EC99-4652-93C4-9508FB21FCA3");
inline const QString pqOESupplier = QStringLiteral("F4756355-B17D-4F08-8B0C-73D72FC07614");
inline const QString pqImported = QStringLiteral("AE3CE50B-BC91-4662-A8BF-721BDCB91C45");
inline const QString pqTaiwan = QStringLiteral("8B45DECB-07BE-416C-87D8-4C41208E1211");
inline const QString pqDomestic = QStringLiteral("E8FABB86-F822-4990-867C-F64E3E3392E2");

// A withdrawal waiting for the platform's approval.
inline const QString apvPending = QStringLiteral("185D48DD-9E39-4D2D-BEF2-3E02927D7F46");
// The depot of a delivery that has no address of its own.
inline const QString depotNoAddress = QStringLiteral("57FFB3A3-FDE0-46F6-A5A5-9621D9704D8B");
// The file kind and text type of a company registration.
inline const QString kindRegistration = QStringLiteral("A9FF9A1A-F5BA-475A-8540-42969693B869");
inline const QString typeRegistration = QStringLiteral("D13FD4D1-2221-4AC4-A6E4-CA1B31949044");

// The platform company, and its user that answers the companies' service conversations.
inline const QString corpPlatform = QStringLiteral("F92E806A-EE5D-40ED-AABA-343031C95E28");
inline const QString userDefaultService = QStringLiteral("683CCAE4-37E5-49A4-8799-B87825A349DD");

}  // namespace codes

// The texts a refused call answers with (the server) or a guarded feature shows (the client).
namespace refusals {

// A call the caller does not hold the right for.
inline const QString noRight = QStringLiteral("您没有此项操作的权限。");
// A conversation topic the caller may not enter.
inline const QString noTopicRight = QStringLiteral("您没有权限进入此沟通话题");
// A feature the user does not hold the right for, before anything is asked of the server.
inline const QString featureDenied =
    QStringLiteral("对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。");

}  // namespace refusals

// The error texts a call made after login is answered with when its session key no longer holds.
namespace session {

// The key is unknown or was idle too long: the session has to be logged in again.
inline const QString expired = QStringLiteral("E0001");
// The account was logged in elsewhere, which displaced this session.
inline const QString displaced = QStringLiteral("E9999");
// The user's password was changed (by a user manager, or by the user on another computer), which ended this
// session: only the new password logs in again.
inline const QString passwordChanged = QStringLiteral("E0002");
// The user was disabled by a user manager, which ended this session: only after the account is enabled again does a
// login get it back.
inline const QString disabled = QStringLiteral("E0003");

}  // namespace session

}  // namespace domain
