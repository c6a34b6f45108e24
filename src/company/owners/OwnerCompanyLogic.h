#pragma once
// The owner-company forms without a widget: the request texts of "GetCarOwnCompanyKH", the save checks of a
// company and of a responsible person, and how the list shows the invoice type (their texts are in RecordTexts.h).

#include "company/RecordTexts.h"
#include "forms/records/ContactChecks.h"

#include <QString>
#include <QStringList>

namespace ownercompany {

inline const QString kBusiness = QStringLiteral("GetCarOwnCompanyKH");
inline const QString kCompanyTable = QStringLiteral("MCOC");
inline const QString kPersonTable = QStringLiteral("MCOC1");
constexpr int kListAction = 3;
constexpr int kPickAction = 4;
constexpr int kDeleteAction = 5;
constexpr int kNumberAction = 6;

// The list's "开票类型": "0" shows "增票", any other non-empty value "普票", nothing for an empty one.
QString invoiceTypeText(const QString& value);
// A birthday as the persons' grid shows it: the date part, whatever the form of the stored value.
QString birthdayText(const QVariant& value);

// The company's checks, in order: the name, then a post code of fewer than 6 characters. Field::None is the name.
contactchecks::Check checkCompany(const QString& name, const QString& postCode);

struct PersonInput {
    QString name;
    QStringList landlines;  // 3
    QStringList mobiles;    // 3
    QString email;
    QString postCode;
};
// A responsible person's checks, in order: name, the landlines' lengths, the mobiles, e-mail, post code.
contactchecks::Check checkPerson(const PersonInput& input);

}  // namespace ownercompany
