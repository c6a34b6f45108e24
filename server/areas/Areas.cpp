/*
 * Builds the server's registry of built-in functions. registerBuiltins hands one Registry to the
 * system and business functions, then to every area's register function in a fixed order, and
 * finally adds the demo seeds. The areas share nothing here but that registry, so this list of
 * calls decides which areas are switched on and the order in which they add to it.
 */
#include "server/areas/Areas.h"

#include "server/FileAccess.h"
#include "server/PlatformServer.h"
#include "server/areas/CompanyAccountArea.h"
#include "server/areas/CancellationArea.h"
#include "server/areas/DashboardTotals.h"
#include "server/areas/DesignArea.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/EnquirySolution.h"
#include "server/areas/EnquiryWizard.h"
#include "server/areas/PartCatalogueArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/PurchaseSolution.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/ReturnsArea.h"

namespace server {

// Declared here so registerBuiltins can call them; the linker resolves their definitions.
void registerSystemFunctions(Registry& r);
void registerBusinessFunctions(Registry& r);
void registerUsersArea(Registry& r);
void registerRightsArea(Registry& r);
void registerPicturesArea(Registry& r);
void registerCompanyStaffArea(Registry& r);
void registerCompanyAccountsArea(Registry& r);
void registerCarModelsArea(Registry& r);
void registerVehiclesArea(Registry& r);
void registerOwnerCompaniesArea(Registry& r);
void registerEnquiryDocumentArea(Registry& r);
void registerEnquiryLineDialogs(Registry& r);
void registerPaymentArea(Registry& r);
void registerDeliveryArea(Registry& r);

// Takes the registry by reference and only adds to it; nothing here reads back what an area
// registered.
void registerBuiltins(Registry& r)
{
    registerSystemFunctions(r);
    registerBusinessFunctions(r);
    // Business areas: add one line per area.
    registerCoreArea(r);
    registerFileLinks(r);
    registerSessionArea(r);
    registerDesignArea(r);
    registerUsersArea(r);
    registerRightsArea(r);
    registerPartCatalogue(r);
    registerChatArea(r);
    registerCompanyStaffArea(r);
    registerCompanyAccountsArea(r);
    registerPicturesArea(r);
    registerEnquiryArea(r);
    registerEnquiryDocumentArea(r);
    registerCarModelsArea(r);
    registerVehiclesArea(r);
    registerOwnerCompaniesArea(r);
    registerRegistrationArea(r);
    registerPurchasingArea(r);
    registerPurchaseOrdersArea(r);
    registerPurchaseSolutionArea(r);
    registerPaymentArea(r);
    registerCompanyAccountArea(r);
    registerCancellationArea(r);
    registerEnquiryWizardLookups(r);
    registerEnquiryCopyPictures(r);
    registerEnquiryLineDialogs(r);
    registerEnquirySolutionArea(r);
    registerReturnsArea(r);
    registerDeliveryArea(r);
    // After the areas whose tables its triggers follow.
    registerDashboardTotals(r);
    // The seeds go in as function pointers and are not called here; they are added only after
    // every area.
    r.addDemoSeed(&seedEnquiryWizardDemo);
    r.addDemoSeed(&seedEnquirySerialCounters);
    r.addDemoSeed(&companyaccount::seedDemoLedger);
}

} // namespace server
