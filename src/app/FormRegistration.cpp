/*
 * Fills one registry by calling the frame's registration functions and then each subsystem's in
 * turn. RunClient calls it before anything can open a form.
 */
#include "app/FormRegistration.h"

#include "aftersales/AfterSalesRegistration.h"
#include "chat/ChatRegistration.h"
#include "company/CompanyRegistration.h"
#include "dashboard/DashboardRegistration.h"
#include "enquiry/EnquiryRegistration.h"
#include "forms/FormRegistry.h"
#include "frame/MainEntries.h"
#include "frame/UserFormsRegistration.h"
#include "purchasing/PurchasingRegistration.h"

namespace app {

void registerProgramForms(forms::FormRegistry& registry)
{
    registerMainEntries(registry);
    registerUserForms(registry);
    registerEnquiryForms(registry);
    registerPurchasingForms(registry);
    registerAfterSalesForms(registry);
    registerCompanyForms(registry);
    registerChatForms(registry);
    registerDashboard(registry);
}

}  // namespace app
