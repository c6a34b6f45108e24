/*
 * Registers the rights administration list form and four entries with the form registry: rights
 * management in the ribbon's OA tab, the login-user list in the users backstage page, and the
 * password and input-method settings in the "系统设置" backstage group. The rights entry opens its
 * list form by id. The login-user entry runs a list-refresh action around a fresh
 * TFrmUserInfoManage. The two personal settings share one modal user-management form limited to a
 * single page.
 */
#include "frame/UserFormsRegistration.h"

#include "forms/FormRegistry.h"
#include "frame/UserFormValidator.h"
#include "frame/uRightSet.h"
#include "frame/uUserInfoManage.h"
#include "frame/uUserManagement.h"
#include "remote/Rights.h"

#include <memory>

namespace {

// The provider name that every form and entry here is registered under.
const QString kProvider = QStringLiteral("frame");
// One id serves both the list form and the entry that opens it, so the entry's listForm and its
// showListForm call refer back to the same registration.
const QString kRightsAdmin = QStringLiteral("RightsAdmin");

// Builds the run action for a personal setting. Each run makes a new TFrmUserManagement on the
// stack, shows only the page captured by value, and runs it modally, so the form ends with the
// lambda call.
forms::EntryAction userSettings(forms::IUserManagementForm::Page page)
{
    return [page](forms::EntryHost& host) {
        TFrmUserManagement form(host.context());
        form.showOnly(page);
        forms::runModal(host.context(), form);
    };
}

}  // namespace

void registerUserForms(forms::FormRegistry& registry)
{
    registry.listForms.add({.id = kRightsAdmin,
                            .provider = kProvider,
                            .business = userforms::kRightsBusiness,
                            .make = [](AppContext& context) -> QWidget* { return new TFrmRightSet(context); }});
    // Placed in the "系统设置" group of the ribbon's OA tab; its run opens the list form registered
    // just above under the same id.
    registry.entries.add({.id = kRightsAdmin,
                          .provider = kProvider,
                          .caption = QStringLiteral("权限管理"),
                          .glyph = ui::Glyph::Rights,
                          .rightId = rights::returnManage,
                          .rightsAdminRefusal = true,
                          .ribbon = {{forms::places::kOaTab, QStringLiteral("系统设置"), 3400, true}},
                          .listForm = kRightsAdmin,
                          .business = userforms::kRightsBusiness,
                          .run = [](forms::EntryHost& host) { host.showListForm(kRightsAdmin); }});
    registry.entries.add({.id = QStringLiteral("LoginUsers"),
                          .provider = kProvider,
                          .caption = QStringLiteral("登录用户名"),
                          .glyph = ui::Glyph::User,
                          .rightId = rights::userManage,
                          .backstage = forms::BackstagePlace{forms::places::kUsersPage, 101,
                                                             {QStringLiteral("对使用青枫鹿系统的用户名进行添加、修改、删除等操作")},
                                                             QStringLiteral("建议您先点击部门与员工按钮添加部门与员工后再进行用户添加。")},
                          .business = userforms::kBusiness,
                          .run = forms::refreshListAction([](AppContext& context) {
                              // Each refresh builds a new TFrmUserInfoManage for the context, and
                              // the unique_ptr hands its ownership to the refresh action.
                              return std::make_unique<TFrmUserInfoManage>(context);
                          })});
    // Unlike the two entries above, the password and input-method entries carry no rightId; their
    // backstage orders 300 and 301 put them side by side in the "系统设置" group.
    registry.entries.add({.id = QStringLiteral("ChangePassword"),
                          .provider = kProvider,
                          .caption = QStringLiteral("修改密码"),
                          .glyph = ui::Glyph::Password,
                          .backstage = forms::BackstagePlace{QStringLiteral("系统设置"), 300,
                                                             {QStringLiteral("修改用户登录密码")}, {}},
                          .run = userSettings(forms::IUserManagementForm::Page::Password)});
    registry.entries.add({.id = QStringLiteral("InputMethodSettings"),
                          .provider = kProvider,
                          .caption = QStringLiteral("输入法设置"),
                          .glyph = ui::Glyph::InputMethod,
                          .backstage = forms::BackstagePlace{QStringLiteral("系统设置"), 301,
                                                             {QStringLiteral("设置您喜欢的输入为默认输入法")}, {}},
                          .run = userSettings(forms::IUserManagementForm::Page::InputMethod)});
}
