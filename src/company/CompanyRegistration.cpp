/*
 * Registers the company subsystem with the program's form registry: ribbon entries on the home and
 * OA tabs, backstage rows on the users and company pages, one list form reached by function id 29,
 * the login form's registration entry and the handler of the CompanyInformation contract.
 * registerCompanyForms is the only exported call; it fills the entries through
 * registerCompanyEntries, hands over to the vehicle and own-form registrations, and then provides
 * openCompanyInformation. Each entry carries kProvider, a right id and usually a business name,
 * and most run actions build their form from the host's context through made<Form>().
 */
#include "company/CompanyRegistration.h"

#include "company/CompanyOwnForms.h"
#include "company/account/AccountLedger.h"
#include "company/account/Withdrawal.h"
#include "company/account/uCorpAccount.h"
#include "company/account/uRefundApplyManage.h"
#include "company/accounts/AccountCalls.h"
#include "company/accounts/uCompanyBankManage.h"
#include "company/accounts/uCompanyDlvAdressManage.h"
#include "company/info/uCompanyWellRegister.h"
#include "company/owners/OwnerCompanyLogic.h"
#include "company/owners/uCarOwnerCompanyManage.h"
#include "company/staff/StaffCalls.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "company/staff/uCompanyDepartment.h"
#include "company/staff/uCompanyStaff.h"
#include "company/uCompanyRegister.h"
#include "company/vehicles/CarOwnerLogic.h"
#include "company/vehicles/VehicleFormsRegistration.h"
#include "company/vehicles/uCarOwnerManage.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Company.h"
#include "frame/RegistrationEntry.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"

namespace {

// Provider name stamped on every entry and list form registered in this file.
const QString kProvider = QStringLiteral("company");

// The login form's "注册帐号": the registration dialog, made without owner, run modally and freed.
class CompanyRegisterEntry final : public IRegistrationEntry {
public:
    void RunCompanyRegister(AppContext& context) override
    {
        TFrmCompanyRegister form(context);
        context.services().execDialog(&form);
    }
};

// Namespace-scope object: setRegistrationEntry keeps only its address, and an object at this scope
// lives until the program ends.
CompanyRegisterEntry g_companyRegisterEntry;

// Contract handler; the parent widget and the input are ignored. The form gets the session's
// registration before GetDetail runs, and the result always holds a value (never nullopt),
// wrapping whatever runModal returns.
std::optional<contracts::CompanyInformation::Result> openCompanyInformation(
    AppContext& context, QWidget*, const contracts::CompanyInformation::Input&)
{
    TFrmCompanyWellRegister form(context);
    form.setRegistration(sessionCompanyRegistration(context));
    form.GetDetail();
    return contracts::CompanyInformation::Result{forms::runModal(context, form)};
}

// Factory with no captures: each call of the returned function makes a new Form for the given
// context, owned by the returned unique_ptr.
template <typename Form>
forms::Factory<Form> made()
{
    return [](AppContext& context) { return std::make_unique<Form>(context); };
}

// A backstage place on `page` at `position` with its description lines; the fourth member is left
// value-initialized.
forms::BackstagePlace backstageRow(const QString& page, int position, const QStringList& texts)
{
    return {page, position, texts, {}};
}

// Ribbon positions keep each group in order: 1200–1201 in the quick-add group, 3100–3101 in the
// company group, 3200–3201 in the vehicle group; the backstage rows sit at 100 on the users page
// and 200–202 on the company page.
void registerCompanyEntries(forms::FormRegistry& registry)
{
    const QString& home = forms::places::kHomeTab;
    const QString& oa = forms::places::kOaTab;
    const QString& quickAdd = forms::places::kQuickAddGroup;
    // The two group captions are built here, while the tab and page names refer to the registry's
    // shared constants.
    const QString companyGroup = QStringLiteral("企业信息");
    const QString vehicleGroup = QStringLiteral("车辆信息");
    const QString& usersPage = forms::places::kUsersPage;
    const QString& companyPage = forms::places::kCompanyPage;

    // AddDepartment and AddStaff need the same right as DepartStaff below, but open a new record
    // through appendRecordAction instead of a list.
    registry.entries.add({.id = QStringLiteral("AddDepartment"),
                          .provider = kProvider,
                          .caption = QStringLiteral("增加部门"),
                          .glyph = ui::Glyph::Department,
                          .rightId = rights::departStaff,
                          .ribbon = {{home, quickAdd, 1200, true}},
                          .business = staff::kDepartmentBusiness,
                          .run = forms::appendRecordAction(made<TFrmCompanyDepartDetail>())});
    registry.entries.add({.id = QStringLiteral("AddStaff"),
                          .provider = kProvider,
                          .caption = QStringLiteral("增加员工"),
                          .glyph = ui::Glyph::Staff,
                          .rightId = rights::departStaff,
                          .ribbon = {{home, quickAdd, 1201, true}},
                          .business = staff::kStaffBusiness,
                          .run = forms::appendRecordAction(made<TFrmCompanyStaff>())});
    registry.entries.add({.id = QStringLiteral("AccountBook"),
                          .provider = kProvider,
                          .caption = QStringLiteral("我的账目"),
                          .glyph = ui::Glyph::Account,
                          .rightId = rights::accountBook,
                          .ribbon = {{oa, companyGroup, 3100, true}},
                          .business = corpaccount::kBusiness,
                          .run = forms::modalAction(made<TFrmCorpAccount>())});
    // The withdrawal list itself checks nothing when it opens, so the entry does.
    const QString withdrawalId = QStringLiteral("Withdrawal");
    // The list form and its entry share the id "Withdrawal": the entry names it as its listForm,
    // and its run opens function 29, the same number as this functionId, instead of building the
    // form itself.
    registry.listForms.add({.id = withdrawalId,
                            .provider = kProvider,
                            .functionId = 29,
                            .business = withdrawal::kBusiness,
                            .make = [](AppContext& context) -> QWidget* { return new TFrmRefundApplyManage(context); }});
    registry.entries.add({.id = withdrawalId,
                          .provider = kProvider,
                          .caption = QStringLiteral("提现申请"),
                          .glyph = ui::Glyph::Withdraw,
                          .rightId = rights::withdrawal,
                          .ribbon = {{oa, companyGroup, 3101, true}},
                          .listForm = withdrawalId,
                          .business = withdrawal::kBusiness,
                          .run = [](forms::EntryHost& host) { host.OpenFunction(29); }});
    // Vehicles, OwnerCompanies, DepartStaff, BankInfo and DeliveryAddress all use
    // refreshListAction, which matches the record lists whose refresh the main window triggers
    // before it shows them.
    registry.entries.add({.id = QStringLiteral("Vehicles"),
                          .provider = kProvider,
                          .caption = QStringLiteral("车辆管理"),
                          .glyph = ui::Glyph::CarManage,
                          .rightId = rights::vehicles,
                          .ribbon = {{oa, vehicleGroup, 3200, true}},
                          .business = carowner::kBusiness,
                          .run = forms::refreshListAction(made<TFrmCarOwnerManage>())});
    registry.entries.add({.id = QStringLiteral("OwnerCompanies"),
                          .provider = kProvider,
                          .caption = QStringLiteral("车辆单位管理"),
                          .glyph = ui::Glyph::CarUnit,
                          .rightId = rights::ownerCompany,
                          .ribbon = {{oa, vehicleGroup, 3201, true}},
                          .business = ownercompany::kBusiness,
                          .run = forms::refreshListAction(made<TFrmCarOwnerCompanyManage>())});
    registry.entries.add({.id = QStringLiteral("DepartStaff"),
                          .provider = kProvider,
                          .caption = QStringLiteral("部门与员工"),
                          .glyph = ui::Glyph::Department,
                          .rightId = rights::departStaff,
                          .backstage = backstageRow(usersPage, 100, {QStringLiteral("对公司部门及员工进行添加、删除等操作")}),
                          .business = staff::kDepartmentBusiness,
                          .run = forms::refreshListAction(made<TFrmCompanyDepartment>())});
    // Has no business name and builds no form: its run goes through the contract registry, which
    // openCompanyInformation answers once registerCompanyForms has provided it; the contract's
    // result is discarded.
    registry.entries.add({.id = QStringLiteral("CompanyInfo"),
                          .provider = kProvider,
                          .caption = QStringLiteral("登记企业信息"),
                          .glyph = ui::Glyph::Company,
                          .rightId = rights::companyInfo,
                          .backstage = backstageRow(companyPage, 200,
                                                    {QStringLiteral("添加、完善企业注册时未填写的内容"),
                                                     QStringLiteral("开具发票信息")}),
                          .run = [](forms::EntryHost& host) {
                              host.context().forms().contracts.open<contracts::CompanyInformation>(
                                  host.context(), host.dialogParent());
                          }});
    // BankInfo and DeliveryAddress share rights::bankAddress but keep separate business names.
    registry.entries.add({.id = QStringLiteral("BankInfo"),
                          .provider = kProvider,
                          .caption = QStringLiteral("登记银行信息"),
                          .glyph = ui::Glyph::Bank,
                          .rightId = rights::bankAddress,
                          .backstage = backstageRow(companyPage, 201, {QStringLiteral("填写企业银行信息")}),
                          .business = accounts::kBankBusiness,
                          .run = forms::refreshListAction(made<TFrmCompanyBankManage>())});
    registry.entries.add({.id = QStringLiteral("DeliveryAddress"),
                          .provider = kProvider,
                          .caption = QStringLiteral("登记收货地址"),
                          .glyph = ui::Glyph::Address,
                          .rightId = rights::bankAddress,
                          .backstage = backstageRow(companyPage, 202, {QStringLiteral("填写企业收货地址的相关信息")}),
                          .business = accounts::kAddressBusiness,
                          .run = forms::refreshListAction(made<TFrmCompanyDlvAdressManage>())});
}

}  // namespace

// Order of registration: the entries here, the vehicle forms, the login form's registration entry,
// the company's own forms, and last the CompanyInformation handler that the CompanyInfo entry
// opens.
void registerCompanyForms(forms::FormRegistry& registry)
{
    registerCompanyEntries(registry);
    registerVehicleForms(registry);
    setRegistrationEntry(&g_companyRegisterEntry);
    registerCompanyOwnForms(registry);
    registry.contracts.provide<contracts::CompanyInformation>(&openCompanyInformation);
}
