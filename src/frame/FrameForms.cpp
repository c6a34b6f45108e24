/*
 * Fills the registry's two frame-form slots and one list-form entry with factories. Each factory
 * makes a new form bound to the given application context.
 */
#include "frame/FrameForms.h"

#include "frame/FormRegistry.h"
#include "frame/uRightSet.h"
#include "frame/uUserInfoManage.h"
#include "frame/uUserManagement.h"

namespace forms {

void registerFrameForms(FormRegistry& registry)
{
    registry.userInfoManage = [](AppContext& context) -> std::unique_ptr<IRefreshListForm> {
        return std::make_unique<TFrmUserInfoManage>(&context);
    };
    registry.userManagement = [](AppContext& context) -> std::unique_ptr<IUserManagementForm> {
        return std::make_unique<TFrmUserManagement>(&context);
    };
    registry.registerListForm(ListForm::RightSet, [](AppContext& context) -> QWidget* {
        return new TFrmRightSet(&context);
    });
}

}  // namespace forms
