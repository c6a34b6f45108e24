/*
 * Implements the contact checks as widget-free functions over trimmed text, each answering the
 * first Failure it meets or nullopt. checkPhones composes the others: first the empty-phones rule,
 * then the landline family, then the mobiles. A landline failure therefore hides any mobile
 * failure. The dialogs pick and order these steps themselves and map the Failure's field to their
 * own control.
 */
#include "forms/records/ContactChecks.h"

#include "remote/uTools.h"

namespace contactchecks {

namespace {

Check fail(const QString& text, Field focus)
{
    return Failure{text, focus};
}

// Mobiles and numbered landlines are consecutive enumerators, so index 1 from Mobile1 gives
// Mobile2; callers only pass i below 3.
Field nth(Field first, qsizetype i)
{
    return Field(int(first) + int(i));
}

}  // namespace

bool badLandlineLength(const QString& number)
{
    const qsizetype n = number.trimmed().size();
    // An empty number passes; "  1234567 " trims to 7 and passes, while "123456" trims to 6 and
    // fails.
    return n != 0 && n != 7 && n != 8;
}

Check checkLandline(const Landline& phone)
{
    const QString area = phone.areaCode.trimmed();
    const QString number = phone.number.trimmed();
    const QString extension = phone.extension.trimmed();
    // The length comes first, so a 6-digit number without an area code reports its length, not the
    // missing area code.
    if (badLandlineLength(number))
        return fail(text::phoneLength, Field::Telephone);
    if (!number.isEmpty() && area.isEmpty())
        return fail(text::areaCodeMissing, Field::AreaCode);
    if (number.isEmpty() && !area.isEmpty())
        return fail(text::numberMissing, Field::Telephone);
    // The focus goes to the area code even when only the number is missing.
    if (!extension.isEmpty() && (area.isEmpty() || number.isEmpty()))
        return fail(text::extensionAlone, Field::AreaCode);
    return std::nullopt;
}

Check checkMobiles(const QStringList& mobiles)
{
    // Entries beyond the third are ignored, and an empty entry is skipped.
    for (qsizetype i = 0; i < mobiles.size() && i < 3; ++i) {
        const QString mobile = mobiles[i].trimmed();
        if (!mobile.isEmpty() && !IsMobileNumber(mobile))
            return fail(text::mobileInvalid, nth(Field::Mobile1, i));
    }
    return std::nullopt;
}

Check checkPhones(const Landline& phone, const QStringList& mobiles, EmptyPhones rule)
{
    const bool noNumber = phone.number.trimmed().isEmpty();
    // Only the first mobile counts here: with mobiles {"", "13800000000"} and no number,
    // SkipChecks skips every check, including the second mobile.
    const bool noMobile = mobiles.isEmpty() || mobiles.first().trimmed().isEmpty();
    if (noNumber && noMobile) {
        if (rule == EmptyPhones::SkipChecks)
            return std::nullopt;
        return fail(text::phonesEmpty, Field::Telephone);
    }
    if (Check landline = checkLandline(phone))
        return landline;
    return checkMobiles(mobiles);
}

Check checkEmail(const QString& email)
{
    const QString mail = email.trimmed();
    if (!mail.isEmpty() && !IsEmailAddress(mail))
        return fail(text::emailInvalid, Field::Email);
    return std::nullopt;
}

Check checkPostCode(const QString& postCode)
{
    const qsizetype n = postCode.trimmed().size();
    // An empty code passes, and so does any code of 6 or more characters; "12345" fails.
    if (n > 0 && n < 6)
        return fail(text::postCodeInvalid, Field::PostCode);
    return std::nullopt;
}

Check checkLandlineLengths(const QStringList& numbers)
{
    for (qsizetype i = 0; i < numbers.size() && i < 3; ++i)
        if (badLandlineLength(numbers[i]))
            return fail(text::phoneLength, nth(Field::Landline1, i));
    return std::nullopt;
}

}  // namespace contactchecks
