#pragma once
// The contact checks every record dialog of the company administration shares: the landline family (number of
// 7 or 8 digits, area code and number given together, an extension only with both), mobile numbers, e-mail
// addresses and post codes. Widget-free: each check answers the first failure with the text the user is shown
// and the field that gets the focus; the dialogs map the field to their own control.
//
// Dialogs differ in which checks run and in what order; they compose these steps (see checkPhones for the two
// rules on empty phones). Every text is compared after trimming ("given" means non-empty after trimming).

#include <QString>
#include <QStringList>

#include <optional>

namespace contactchecks {

namespace text {
inline const QString phoneLength = QStringLiteral("电话号码必须是7位或者8位");
inline const QString areaCodeMissing = QStringLiteral("您录入了电话号码，请录入正确的电话区号");
inline const QString numberMissing = QStringLiteral("您录入了电话区号，请录入正确的电话号码");
inline const QString extensionAlone = QStringLiteral("您录入了电话分机，请录入正确的电话区号和电话号码");
inline const QString phonesEmpty = QStringLiteral("电话和手机不能同时为空");
inline const QString mobileInvalid = QStringLiteral("请输入有效的手机号码！");
inline const QString emailInvalid = QStringLiteral("请输入正确的电子邮箱！");
inline const QString postCodeInvalid = QStringLiteral("请输入正确的邮政编码！");
}  // namespace text

enum class Field {
    None,
    AreaCode,
    Telephone,
    Extension,
    Mobile1,
    Mobile2,
    Mobile3,
    Email,
    PostCode,
    Landline1,  // the numbered landlines of a responsible person
    Landline2,
    Landline3,
};

struct Failure {
    QString text;
    Field focus = Field::None;
    friend bool operator==(const Failure&, const Failure&) = default;
};
using Check = std::optional<Failure>;

struct Landline {
    QString areaCode;
    QString number;
    QString extension;
};

// A landline number's length: given and neither 7 nor 8 characters long.
bool badLandlineLength(const QString& number);

// The landline family in the order every dialog meets it: the number's length, the area code without a number
// and the number without an area code, then an extension without both (focus on the area code in either case).
Check checkLandline(const Landline& phone);

// Each given mobile in turn must be a mobile number; the failure focuses Mobile1, Mobile2 or Mobile3.
Check checkMobiles(const QStringList& mobiles);

// What a dialog does when neither the landline number nor the first mobile is given.
enum class EmptyPhones {
    SkipChecks,  // the vehicle record: no phone check at all (area code, extension and mobiles 2 and 3 included)
    Refuse,      // staff and delivery addresses: "电话和手机不能同时为空", focus on the number
};

// The landline family followed by the mobiles, under the rule for empty phones.
Check checkPhones(const Landline& phone, const QStringList& mobiles, EmptyPhones rule);

Check checkEmail(const QString& email);
// A post code given with fewer than 6 characters.
Check checkPostCode(const QString& postCode);
// The numbered landlines of a responsible person: only their lengths count, Landline1..3 in turn.
Check checkLandlineLengths(const QStringList& numbers);

}  // namespace contactchecks
