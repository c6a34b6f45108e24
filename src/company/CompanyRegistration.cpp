#include "company/CompanyRegistration.h"

#include "company/uCompanyRegister.h"
#include "company/vehicles/VehicleFormsRegistration.h"
#include "forms/FormRegistry.h"
#include "frame/RegistrationEntry.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "company/CompanyOwnForms.h"

namespace {

// The login form's "注册帐号": the registration dialog, made without owner, run modally and freed.
class CompanyRegisterEntry final : public IRegistrationEntry {
public:
    void RunCompanyRegister(AppContext& context) override
    {
        TFrmCompanyRegister form(context);
        context.services().execDialog(&form);
    }
};

CompanyRegisterEntry g_companyRegisterEntry;

}  // namespace

void registerCompanyForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    registerVehicleForms(registry);
    setRegistrationEntry(&g_companyRegisterEntry);

    registerCompanyOwnForms(registry);
}
