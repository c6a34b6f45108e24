#pragma once
// The right ids the client checks before a guarded feature opens, and the gate that checks one and tells the
// user when it is not held. The server checks the same rights again for the businesses behind the features.

#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;
class TdmApplicationDatabase;
struct AppContext;
namespace ui {
class UiServices;
}

inline const QString rightPriceManage = QStringLiteral("A5564D82-BFD5-40F1-B7B9-AEFADB963BFB");
inline const QString rightEnquiryPrices = QStringLiteral("468AF4E5-582E-4766-A3BC-A69C4F636C93");
inline const QString rightPurchase = QStringLiteral("3DB0E119-6022-4CF4-A3F4-424214D0B436");
inline const QString rightDelivery = QStringLiteral("9EA474DA-97EF-4FB9-BDD2-76C5679B9595");
inline const QString rightPayment = QStringLiteral("8FB660E3-D4A9-469D-9ECC-E6CC3E2B32B0");
inline const QString rightAccountBook = QStringLiteral("D7BB8D73-6659-46B6-8BD0-F004A33BF6E3");
inline const QString rightWithdrawal = QStringLiteral("B5909E52-80C8-4777-A331-BBD4F1437E55");
inline const QString rightCancelApply = QStringLiteral("4191EFDF-5BA6-4A84-907B-3A69E36DEABF");
inline const QString rightReturnApply = QStringLiteral("3B7844F9-2413-4D1B-AE7D-DF4604D11C81");
// Guards return management and the rights administration alike.
inline const QString rightReturnManage = QStringLiteral("191220C4-583E-4356-BAF8-F4FF82E1E316");
inline const QString rightVehicles = QStringLiteral("2675BEF9-F7DE-484D-BA9B-EE0B06401362");
inline const QString rightOwnerCompany = QStringLiteral("BB21CF3B-A860-4747-8285-EB9F7CAF7C08");
inline const QString rightDepartStaff = QStringLiteral("A662A86C-568F-4758-A924-067EAE0C4E40");
inline const QString rightUserManage = QStringLiteral("E19BFCB6-A387-46AF-90CB-CE5B8F3C4C76");
inline const QString rightCompanyInfo = QStringLiteral("2AE76DCC-574D-43D2-B141-FB3984E53A8C");
inline const QString rightBankAddress = QStringLiteral("E4DCB4B4-FD62-424C-8FC5-E5D35F2B803E");

// Every right id above, in the order of the table of rights.
QStringList allRightIds();

// The administrator account of every company: it holds every right.
inline const QString kAdministratorAccount = QStringLiteral("keepr");
bool isAdministratorAccount(const QString& userAccount);

class RightsGate {
public:
    // The refusal of a guarded feature.
    static QString noRightText();
    // The refusal of the rights administration, which has a wording of its own.
    static QString noRightsAdminText();

    RightsGate(const TdmApplicationDatabase& database, ui::UiServices& services);
    // The session's rights check and the UI services of a form's context.
    explicit RightsGate(const AppContext& context);

    bool holds(const QString& rightId) const;
    // True when the user holds the right; otherwise the refusal is shown in the standard message dialog.
    bool require(const QString& rightId, QWidget* parent = nullptr) const;
    // True when the user holds any of the rights (the enquiry list opens with either price right).
    bool requireAny(std::initializer_list<QString> rightIds, QWidget* parent = nullptr) const;
    // The rights administration: rightReturnManage, refused with its own text.
    bool requireRightsAdmin(QWidget* parent = nullptr) const;

private:
    const TdmApplicationDatabase& m_database;
    ui::UiServices& m_services;
};
