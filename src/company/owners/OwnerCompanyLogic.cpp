/*
 * Implements the owner-company helpers that need no widget: the invoice-type and birthday texts
 * the lists show, and the save checks of a company and of a responsible person. Each check
 * function reports only the first check that fails.
 */
#include "company/owners/OwnerCompanyLogic.h"

#include <QDateTime>
#include <QVariant>

namespace ownercompany {

QString invoiceTypeText(const QString& value)
{
    if (value.isEmpty())
        return {};
    // Only "0" means the VAT invoice; the empty value was handled above, so every other text gives
    // the plain invoice.
    return value == u"0" ? text::vatInvoice : text::plainInvoice;
}

QString birthdayText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Any other value keeps its text up to the first blank, which drops a trailing time part; a
    // text without a blank is returned whole.
    const QString text = value.toString();
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

contactchecks::Check checkCompany(const QString& name, const QString& postCode)
{
    if (name.trimmed().isEmpty())
        return contactchecks::Failure{text::nameMissing, contactchecks::Field::None};
    return contactchecks::checkPostCode(postCode);
}

contactchecks::Check checkPerson(const PersonInput& input)
{
    if (input.name.trimmed().isEmpty())
        return contactchecks::Failure{text::personNameMissing, contactchecks::Field::None};
    // A Check that converts to true is returned at once, so each later check runs only when every
    // earlier one passed.
    if (auto landline = contactchecks::checkLandlineLengths(input.landlines))
        return landline;
    if (auto mobile = contactchecks::checkMobiles(input.mobiles))
        return mobile;
    if (auto mail = contactchecks::checkEmail(input.email))
        return mail;
    return contactchecks::checkPostCode(input.postCode);
}

}  // namespace ownercompany
