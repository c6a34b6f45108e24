#pragma once
// The right ids (GUID texts, compared exactly) that guard features, and the administrator account that holds
// every right. The client checks them before a guarded feature opens; the server checks the same ids again.

#include <QString>
#include <QStringList>

namespace rights {

inline const QString priceManage = QStringLiteral("A5564D82-BFD5-40F1-B7B9-AEFADB963BFB");
inline const QString enquiryPrices = QStringLiteral("468AF4E5-582E-4766-A3BC-A69C4F636C93");
inline const QString purchase = QStringLiteral("3DB0E119-6022-4CF4-A3F4-424214D0B436");
inline const QString delivery = QStringLiteral("9EA474DA-97EF-4FB9-BDD2-76C5679B9595");
inline const QString payment = QStringLiteral("8FB660E3-D4A9-469D-9ECC-E6CC3E2B32B0");
inline const QString accountBook = QStringLiteral("D7BB8D73-6659-46B6-8BD0-F004A33BF6E3");
inline const QString withdrawal = QStringLiteral("B5909E52-80C8-4777-A331-BBD4F1437E55");
inline const QString cancelApply = QStringLiteral("4191EFDF-5BA6-4A84-907B-3A69E36DEABF");
inline const QString returnApply = QStringLiteral("3B7844F9-2413-4D1B-AE7D-DF4604D11C81");
// Guards return management and the rights administration alike.
inline const QString returnManage = QStringLiteral("191220C4-583E-4356-BAF8-F4FF82E1E316");
inline const QString vehicles = QStringLiteral("2675BEF9-F7DE-484D-BA9B-EE0B06401362");
inline const QString ownerCompany = QStringLiteral("BB21CF3B-A860-4747-8285-EB9F7CAF7C08");
inline const QString departStaff = QStringLiteral("A662A86C-568F-4758-A924-067EAE0C4E40");
inline const QString userManage = QStringLiteral("E19BFCB6-A387-46AF-90CB-CE5B8F3C4C76");
inline const QString companyInfo = QStringLiteral("2AE76DCC-574D-43D2-B141-FB3984E53A8C");
inline const QString bankAddress = QStringLiteral("E4DCB4B4-FD62-424C-8FC5-E5D35F2B803E");

// Every right id above, in the order of the table of rights.
inline QStringList all()
{
    return {priceManage, enquiryPrices, purchase,   delivery,    payment,   accountBook,
            withdrawal,  cancelApply,   returnApply, returnManage, vehicles, ownerCompany,
            departStaff, userManage,    companyInfo, bankAddress};
}

// The administrator account of every company: it holds every right, keeps its name and cannot be deleted.
inline const QString administratorAccount = QStringLiteral("keepr");
// Account names compare without regard to letter case; blanks around a typed name do not count.
inline bool isAdministratorAccount(const QString& account)
{
    return account.trimmed().compare(administratorAccount, Qt::CaseInsensitive) == 0;
}

}  // namespace rights
