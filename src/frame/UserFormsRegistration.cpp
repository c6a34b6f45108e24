#include "frame/UserFormsRegistration.h"

#include "forms/FormRegistry.h"
#include "frame/uRightSet.h"
#include "frame/uUserInfoManage.h"
#include "frame/uUserManagement.h"

void registerUserForms(forms::FormRegistry& registry)
{
    registry.userInfoManage = [](AppContext& context) -> std::unique_ptr<forms::IRefreshListForm> {
        return std::make_unique<TFrmUserInfoManage>(context);
    };
    registry.userManagement = [](AppContext& context) -> std::unique_ptr<forms::IUserManagementForm> {
        return std::make_unique<TFrmUserManagement>(context);
    };
    registry.registerListForm(forms::ListForm::RightSet,
                              [](AppContext& context) -> QWidget* { return new TFrmRightSet(context); });
}
