/*
 * Registers the enquiry subsystem with the form registry: its ribbon entries, the enquiry list's
 * form factory, and the contract handlers that other subsystems call to open car-model dialogs,
 * the enquiry wizard, line dialogs, batch purchase and solutions. registerEnquiryForms is the only
 * function outside the anonymous namespace and calls every helper here. Each contract handler
 * receives the AppContext, a parent widget and the contract's Input, and returns an optional
 * Result. Handlers for dialogs that only show information discard the dialog's outcome and always
 * return a default Result.
 */
#include "enquiry/EnquiryRegistration.h"

#include "enquiry/batch/BatchPurchaseRegistration.h"
#include "enquiry/solutions/SolutionFormsRegistration.h"
#include "enquiry/pictures/PictureFormsRegistration.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/VinLookup.h"
#include "enquiry/lines/LineDialogsRegistration.h"
#include "enquiry/VinSearchEntry.h"
#include "enquiry/kqPublic.Common.CarTypeExpand.h"
#include "enquiry/uCarModelSelection.h"
#include "enquiry/uCarTypeViewOrigin.h"
#include "enquiry/uShowcheckCarType.h"
#include "enquiry/wizard/EnquiryGuideEntry.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Enquiries.h"
#include "enquiry/EnquiryListRequests.h"
#include "remote/Rights.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QLineEdit>

namespace {

void registerCarModelContracts(forms::ContractTable& contracts)
{
    // VIN decoding is handed entirely to vinlookup::decodeAndChoose, and its optional result
    // passes through unchanged.
    contracts.provide<contracts::VinDecode>(
        [](AppContext& context, QWidget* parent, const contracts::VinDecode::Input& in)
            -> std::optional<contracts::VinDecode::Result> { return vinlookup::decodeAndChoose(context, parent, in); });

    contracts.provide<contracts::CarTypeView>(
        [](AppContext& context, QWidget* parent, const contracts::CarTypeView::Input& in)
            -> std::optional<contracts::CarTypeView::Result> {
            // The value runModal gives back is not used; this contract only shows the expanded car
            // type.
            forms::runModal<TFrmCarTypeExpand>(context.services(), context, parent, in);
            // The handler always returns an engaged, default Result, so a caller of CarTypeView
            // never receives nullopt.
            return contracts::CarTypeView::Result{};
        });

    contracts.provide<contracts::CarModelSelection>(
        [](AppContext& context, QWidget* parent, const contracts::CarModelSelection::Input& in)
            -> std::optional<contracts::CarModelSelection::Result> {
            // The setup callback fills the dialog's VIN edit from the input. The optional result
            // of runModalWith becomes this contract's result directly.
            return forms::runModalWith<TFrmCarModelSelection>(
                context.services(), context, parent, [&](TFrmCarModelSelection& dlg) { dlg.edtVIN->setText(in.vin); });
        });

    contracts.provide<contracts::CarModelCorrection>(
        [](AppContext& context, QWidget* parent, const contracts::CarModelCorrection::Input& in)
            -> std::optional<contracts::CarModelCorrection::Result> {
            return forms::runModalWith<TfrmShowcheckCarType>(
                context.services(), context, parent, [&](TfrmShowcheckCarType& dlg) {
                    // An empty caption leaves the dialog's own window title in place.
                    if (!in.caption.isEmpty())
                        dlg.setWindowTitle(in.caption);
                    // The owner id is set before presetModel and GetChkMessage run, and those two
                    // are called in that order.
                    dlg.pKQOwnID = in.pKQOwnID;
                    // Only a Kind of exactly "0" puts the dialog in viewing mode. Any other Kind,
                    // including an empty one, presets it for editing. GetChkMessage still receives
                    // the raw Kind together with the ID.
                    const bool viewing = in.Kind == u"0";
                    dlg.presetModel(viewing, in.knownCarTypeID, in.knownCarTpOrg, in.knownVIN, in.knownName);
                    dlg.GetChkMessage(in.Kind, in.ID);
                });
        });

    contracts.provide<contracts::CarModelLibrary>(
        [](AppContext& context, QWidget* parent, const contracts::CarModelLibrary::Input&)
            -> std::optional<contracts::CarModelLibrary::Result> {
            // The setup callback loads the origins. As with CarTypeView, the dialog's outcome is
            // discarded and a default Result is always returned.
            forms::runModalWith<TFrmCarTypeViewOrigin>(context.services(), context, parent,
                                                       [](TFrmCarTypeViewOrigin& dlg) { dlg.LoadOrigins(); });
            return contracts::CarModelLibrary::Result{};
        });
}

// Adds the subsystem's ribbon entries and its list form. Every item is tagged with the provider
// "enquiry".
void registerEnquiryEntries(forms::FormRegistry& registry)
{
    const QString provider = QStringLiteral("enquiry");
    const QString& home = forms::places::kHomeTab;
    // "AddVehicle" sits on the home tab in the quick-add group and starts a new-vehicle enquiry
    // through the host.
    registry.entries.add({.id = QStringLiteral("AddVehicle"),
                          .provider = provider,
                          .caption = QStringLiteral("增加车辆"),
                          .glyph = ui::Glyph::Car,
                          .ribbon = {{home, forms::places::kQuickAddGroup, 1202, true}},
                          .run = [](forms::EntryHost& host) { runNewVehicleEnquiry(host); }});
    // "VinSearch" sits on the home tab in the "快速查询" group and runs the quick VIN search.
    registry.entries.add({.id = QStringLiteral("VinSearch"),
                          .provider = provider,
                          .caption = QStringLiteral("车架号码查询"),
                          .glyph = ui::Glyph::VinSearch,
                          .ribbon = {{home, QStringLiteral("快速查询"), 1300, true}},
                          .run = [](forms::EntryHost& host) { runQuickVinSearch(host); }});
    // "价格管理": the enquiry list, opened by this entry, the dashboard and the quick VIN search.
    registry.listForms.add({.id = vinsearchentry::kEnquiryListForm,
                            .provider = provider,
                            .functionId = 21,
                            .rights = {rights::priceManage, rights::enquiryPrices},
                            .business = enquirylist::kBusiness,
                            .make = [](AppContext& context) -> QWidget* { return new TFrmAccessoriesEnquiry(context); }});
    // This entry has the same id as the list form, links to it through .listForm, and appears in
    // two ribbon places. Running it opens function 21, the functionId the list form declares.
    // Changing either the id or the number 21 on one side means changing it on the other.
    registry.entries.add({.id = vinsearchentry::kEnquiryListForm,
                          .provider = provider,
                          .caption = QStringLiteral("价格管理"),
                          .glyph = ui::Glyph::Price,
                          .ribbon = {{home, QStringLiteral("快速查询"), 1301, true},
                                     {QStringLiteral("交易平台"), QStringLiteral("单据管理  "), 2100, true}},
                          .listForm = vinsearchentry::kEnquiryListForm,
                          .business = enquirylist::kBusiness,
                          .run = [](forms::EntryHost& host) { host.OpenFunction(21); }});
}

}  // namespace

// Picture forms are registered first, then the entries and list form, then the contracts. Every
// contract handler goes into registry.contracts.
void registerEnquiryForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    registerPictureForms(registry);
    registerEnquiryEntries(registry);
    // Only the contract table is passed, so the car-model helpers cannot add entries or list
    // forms.
    registerCarModelContracts(registry.contracts);
    // The remark log and the configuration confirmation of a line: the lists, solutions and orders open them.
    registerLineDialogs(registry.contracts);
    // The enquiry wizard: the list's "新增车型询价单" and the quick VIN search open it.
    registry.contracts.provide<contracts::EnquiryWizard>(
        [](AppContext& context, QWidget* parent, const contracts::EnquiryWizard::Input& in)
            -> std::optional<contracts::EnquiryWizard::Result> { return enquiryguide::open(context, parent, in); });
    // The batch purchase of an enquiry's quoted parts: the list's "批量采购".
    registerBatchPurchase(registry.contracts);
    // The platform's solutions: the list's "解决方案" and "查看原单".
    registerSolutionForms(registry.contracts);
}
