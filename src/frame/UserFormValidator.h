#pragma once
// The checks and request texts of the login-user forms, without a widget: the password rule, the account name
// rule, the order of the save checks of a user record, and the parameter texts of the business "GetUserInfoKH".
// Every check answers the first failure with the text the user is shown and the field that gets the focus.

#include "platform/core/ParamText.h"

#include <QString>

#include <optional>

namespace userforms {

inline const QString kBusiness = QStringLiteral("GetUserInfoKH");
inline const QString kRightsBusiness = QStringLiteral("GetRightKH");

// Texts the forms show.
namespace text {
inline const QString passwordTooShort = QStringLiteral("密码不得少于6位，并且必须含有数字和字母，字母不区分大小写。");
inline const QString passwordNeedsBoth = QStringLiteral("密码必须含有数字和字母，字母不区分大小写。");
inline const QString nameMissing = QStringLiteral("请输入用户账户名");
inline const QString nameNotAlphaNumeric = QStringLiteral("用户名只能由字母或数字组成！");
inline const QString staffMissing = QStringLiteral("请选择对应职员");
inline const QString showNameMissing = QStringLiteral("请输入用户对外显示的名称");
inline const QString nameIsAdministrator = QStringLiteral("用户名不能为“keepr”");
inline const QString userPasswordMismatch = QStringLiteral("用户密码与确认密码不一致！");
inline const QString saveFailed = QStringLiteral("保存失败！请稍后再尝试重新保存或者取消退出!");
inline const QString nameTaken = QStringLiteral("名称不能重复，请重新输入！");
inline const QString saved = QStringLiteral("保存成功！");
inline const QString newPasswordMismatch = QStringLiteral("新密码两次录入不一致，请重新录入新密码。");
inline const QString resetDone = QStringLiteral("已经成功重设密码！");
inline const QString resetFailed = QStringLiteral("重试密码失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString oldPasswordMissing = QStringLiteral("请输入原密码");
inline const QString oldPasswordWrong = QStringLiteral("原密码输入错误。");
inline const QString changeDone = QStringLiteral("密码修改成功！");
inline const QString changeFailed = QStringLiteral("密码修改失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString imeNotChosen = QStringLiteral("请选择您默认使用的输入法");
inline const QString imeSaved = QStringLiteral("输入设置成功！");
inline const QString imeFailed = QStringLiteral("输入设置失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString systemDefaultIme = QStringLiteral("系统默认输入法");
inline const QString cannotDeleteAdministrator = QStringLiteral("不能删除管理员帐号！");
inline const QString confirmDelete = QStringLiteral("是否确定删除该用户信息？");
inline const QString deleteFailed = QStringLiteral("删除失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString queryError = QStringLiteral("查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。");
inline const QString rightsSaved = QStringLiteral("权限保存成功！");
}  // namespace text

// The fields a failed check puts the focus on.
enum class Field { None, Name, Staff, ShowName, Password, Confirm, OldPassword };

struct Failure {
    QString text;
    Field focus = Field::None;
    friend bool operator==(const Failure&, const Failure&) = default;
};
using Check = std::optional<Failure>;

// The password rule (platform/core/AccountRules.h) with the text the user is shown and the field to focus.
Check checkPassword(const QString& password, Field focus);
// New password and confirmation: each passes the rule, then the trimmed texts are equal (letter case counts).
Check checkNewPasswords(const QString& password, const QString& confirm);

// True when every character is an ASCII letter or digit (also for an empty text): the account-name rule.
bool IsAlphaNumeric(const QString& text);

struct UserDetailInput {
    bool isNew = false;
    QString name;
    QString staffText;
    QString showName;
    QString password;  // new users only
    QString confirm;
};
// The save checks of a user record before the name check is sent, in the order the user meets them.
Check checkUserDetail(const UserDetailInput& input);

// The own password change before anything is sent: the old password must be given, at least 6 characters and
// the one this session logged in with; the new password and its confirmation follow the rule. The server checks
// the old password again: it alone knows the current one.
Check checkOwnPasswordChange(const QString& oldPassword, const QString& sessionPassword, const QString& password,
                             const QString& confirm);

// ---- Parameter texts of "GetUserInfoKH" ---------------------------------------------------------------------------
struct UserRecord {
    QString DocEntry;
    QString Name;
    QString ShowName;
    QString StaffID;
    bool Enabled = true;
    QString Remark;
};
ParamText newUserParams(const UserRecord& user, const QString& password);   // DataAction 1
ParamText editUserParams(const UserRecord& user);                           // DataAction 2
ParamText listParams(const QString& corpGuid);                              // DataAction 3
ParamText deleteParams(const QString& docEntry);                            // DataAction 5
ParamText resetPasswordParams(const QString& docEntry, const QString& password);  // DataAction 6
// DataAction 6 for the own account: the server verifies the old password before it sets the new one.
ParamText ownPasswordParams(const QString& userGuid, const QString& oldPassword, const QString& password);
ParamText imeParams(const QString& imeName);                                 // DataAction 8
// DataAction 9 (new user: the name alone) or 10 (edited user: its id and the name).
ParamText nameCheckParams(const QString& docEntry, const QString& name, bool isNew);

}  // namespace userforms
