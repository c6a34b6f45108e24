/*
 * Maps the account rules' verdicts onto the forms' texts and focus fields, runs the save checks of
 * the user forms in a fixed order, and assembles the ParamText requests of the user business. Each
 * check returns nullopt on success or the first Failure met, so the caller shows its text and
 * focuses its field; the order of the checks decides which message the user sees. Every request
 * starts with its DataAction number, and the builders differ only in the fields they append.
 */
#include "frame/UserFormValidator.h"

#include "platform/core/AccountRules.h"
#include "platform/core/RightIds.h"

namespace userforms {

namespace {

Failure fail(const QString& text, Field focus)
{
    return Failure{text, focus};
}

// Every request builder starts here, so DataAction is always the first parameter.
ParamText action(int dataAction)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction);
    return p;
}

}  // namespace

Check checkPassword(const QString& password, Field focus)
{
    switch (accounts::checkPassword(password)) {
    case accounts::PasswordVerdict::Ok:
        return std::nullopt;
    case accounts::PasswordVerdict::TooShort:
    case accounts::PasswordVerdict::TooLong:  // the password edits take no more than the longest password
        return fail(text::passwordTooShort, focus);
    case accounts::PasswordVerdict::NeedsLetterAndDigit:
        return fail(text::passwordNeedsBoth, focus);
    }
    // Reached only for a verdict outside the listed ones, e.g. an out-of-range enum value, which
    // falls back to the too-short text.
    return fail(text::passwordTooShort, focus);
}

Check checkNewPasswords(const QString& password, const QString& confirm)
{
    // The password is checked before its confirmation and the match comes last, so a weak
    // confirmation is reported before a mismatch.
    if (Check c = checkPassword(password, Field::Password))
        return c;
    if (Check c = checkPassword(confirm, Field::Confirm))
        return c;
    if (password.trimmed() != confirm.trimmed())
        return fail(text::newPasswordMismatch, Field::Password);
    return std::nullopt;
}

bool IsAlphaNumeric(const QString& text)
{
    return accounts::isAlphaNumeric(text);
}

Check checkUserDetail(const UserDetailInput& in)
{
    // The name is trimmed for all its checks; the staff and show-name texts are only tested for
    // being blank.
    const QString name = in.name.trimmed();
    if (name.isEmpty())
        return fail(text::nameMissing, Field::Name);
    if (!IsAlphaNumeric(name))
        return fail(text::nameNotAlphaNumeric, Field::Name);
    if (in.staffText.trimmed().isEmpty())
        return fail(text::staffMissing, Field::Staff);
    if (in.showName.trimmed().isEmpty())
        return fail(text::showNameMissing, Field::ShowName);
    // An edited user passes here: the administrator name and the passwords are checked only for
    // new users.
    if (!in.isNew)
        return std::nullopt;
    if (rights::isAdministratorAccount(name))
        return fail(text::nameIsAdministrator, Field::Name);
    // Unlike checkNewPasswords, the mismatch is tested before the password rule, so differing
    // entries are reported first.
    if (in.password.trimmed() != in.confirm.trimmed())
        return fail(text::userPasswordMismatch, Field::Password);
    if (Check c = checkPassword(in.password, Field::Password))
        return c;
    if (Check c = checkPassword(in.confirm, Field::Confirm))
        return c;
    return std::nullopt;
}

Check checkOwnPasswordChange(const QString& oldPassword, const QString& sessionPassword, const QString& password,
                             const QString& confirm)
{
    if (oldPassword.trimmed().isEmpty())
        return fail(text::oldPasswordMissing, Field::OldPassword);
    // The length test uses the trimmed old password, but the comparison with the session password
    // uses it as typed; e.g. " abc123" against a session password "abc123" fails as wrong.
    if (oldPassword.trimmed().size() < accounts::kMinPasswordLength || oldPassword != sessionPassword)
        return fail(text::oldPasswordWrong, Field::OldPassword);
    return checkNewPasswords(password, confirm);
}

ParamText newUserParams(const UserRecord& u, const QString& password)
{
    // Only a new user sends a password; editUserParams sends the same fields without it. The
    // remark is trimmed, the other texts go as given.
    ParamText p = action(1);
    p.add(QStringLiteral("DocEntry"), u.DocEntry);
    p.add(QStringLiteral("Name"), u.Name);
    p.add(QStringLiteral("ShowName"), u.ShowName);
    p.add(QStringLiteral("StaffID"), u.StaffID);
    p.add(QStringLiteral("Password"), password);
    p.add(QStringLiteral("Enabled"), u.Enabled ? 1 : 0);
    p.add(QStringLiteral("Remark"), u.Remark.trimmed());
    return p;
}

ParamText editUserParams(const UserRecord& u)
{
    ParamText p = action(2);
    p.add(QStringLiteral("DocEntry"), u.DocEntry);
    p.add(QStringLiteral("Name"), u.Name);
    p.add(QStringLiteral("ShowName"), u.ShowName);
    p.add(QStringLiteral("StaffID"), u.StaffID);
    p.add(QStringLiteral("Enabled"), u.Enabled ? 1 : 0);
    p.add(QStringLiteral("Remark"), u.Remark.trimmed());
    return p;
}

ParamText listParams(const QString& corpGuid)
{
    ParamText p = action(3);
    p.add(QStringLiteral("CorpGUID"), corpGuid);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText deleteParams(const QString& docEntry)
{
    ParamText p = action(5);
    p.add(QStringLiteral("DocEntry"), docEntry);
    return p;
}

ParamText resetPasswordParams(const QString& docEntry, const QString& password)
{
    ParamText p = action(6);
    p.add(QStringLiteral("DocEntry"), docEntry);
    p.add(QStringLiteral("Password"), password);
    return p;
}

ParamText ownPasswordParams(const QString& userGuid, const QString& oldPassword, const QString& password)
{
    // Builds on the reset request (DataAction 6, DocEntry, Password) and appends OldPassword after
    // them.
    ParamText p = resetPasswordParams(userGuid, password);
    p.add(QStringLiteral("OldPassword"), oldPassword);
    return p;
}

ParamText imeParams(const QString& imeName)
{
    ParamText p = action(8);
    p.add(QStringLiteral("DefImeName"), imeName);
    return p;
}

ParamText nameCheckParams(const QString& docEntry, const QString& name, bool isNew)
{
    // A new user has no id yet, so only the name is sent.
    ParamText p = action(isNew ? 9 : 10);
    if (!isNew)
        p.add(QStringLiteral("DocEntry"), docEntry);
    p.add(QStringLiteral("Name"), name);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

}  // namespace userforms
