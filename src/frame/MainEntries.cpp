#include "frame/MainEntries.h"

#include "forms/FormRegistry.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uApplicationDatabase.h"

#include <QWidget>

using mainwindow::Entry;

namespace {

ui::Glyph entryGlyph(Entry entry)
{
    using G = ui::Glyph;
    switch (entry) {
    case Entry::ExitSystem: return G::Exit;
    case Entry::AddDepartment: return G::Department;
    case Entry::AddStaff: return G::Staff;
    case Entry::AddVehicle: return G::Car;
    case Entry::VinSearch: return G::VinSearch;
    case Entry::PriceManage: return G::Price;
    case Entry::PurchaseOrders: return G::Order;
    case Entry::Deliveries: return G::Delivery;
    case Entry::ShopCart: return G::Cart;
    case Entry::Payment: return G::Payment;
    case Entry::CancelApply: return G::Cancel;
    case Entry::ReturnApply: return G::Return;
    case Entry::ReturnManage: return G::ReturnManage;
    case Entry::AccountBook: return G::Account;
    case Entry::Withdrawal: return G::Withdraw;
    case Entry::Vehicles: return G::CarManage;
    case Entry::OwnerCompanies: return G::CarUnit;
    case Entry::InternalChat: return G::Chat;
    case Entry::ChatHistory: return G::ChatLog;
    case Entry::RightsAdmin: return G::Rights;
    case Entry::ExclusiveService: return G::Service;
    case Entry::Complaints: return G::Complaint;
    case Entry::DepartStaff: return G::Department;
    case Entry::LoginUsers: return G::User;
    case Entry::CompanyInfo: return G::Company;
    case Entry::BankInfo: return G::Bank;
    case Entry::DeliveryAddress: return G::Address;
    case Entry::ChangePassword: return G::Password;
    case Entry::InputMethodSettings: return G::InputMethod;
    }
    return G::Document;
}

// The visible ribbon. Positions: the tab in thousands, the group in hundreds, the button in ones; an entry of a
// subsystem that joins one of these groups takes a position inside its range.
struct Place {
    Entry entry;
    const char16_t* tab;
    const char16_t* group;
    int position;
    bool large;
};
const Place kRibbon[] = {
    {Entry::ExitSystem, u"主界面", u"系统", 1100, true},
    {Entry::AddDepartment, u"主界面", u"快速增加", 1200, true},
    {Entry::AddStaff, u"主界面", u"快速增加", 1201, true},
    {Entry::AddVehicle, u"主界面", u"快速增加", 1202, true},
    {Entry::VinSearch, u"主界面", u"快速查询", 1300, true},
    {Entry::PriceManage, u"主界面", u"快速查询", 1301, true},
    {Entry::PurchaseOrders, u"主界面", u"快速查询", 1302, false},
    {Entry::Deliveries, u"主界面", u"快速查询", 1303, false},
    {Entry::ShopCart, u"主界面", u"快速查询", 1304, false},
    {Entry::PriceManage, u"交易平台", u"单据管理  ", 2100, true},
    {Entry::PurchaseOrders, u"交易平台", u"单据管理  ", 2101, true},
    {Entry::Deliveries, u"交易平台", u"单据管理  ", 2102, true},
    {Entry::Payment, u"交易平台", u"单据管理  ", 2103, true},
    {Entry::ShopCart, u"交易平台", u"单据管理  ", 2104, true},
    {Entry::CancelApply, u"交易平台", u"取消采购/退货管理", 2200, true},
    {Entry::ReturnApply, u"交易平台", u"取消采购/退货管理", 2201, true},
    {Entry::ReturnManage, u"交易平台", u"取消采购/退货管理", 2202, true},
    {Entry::AccountBook, u"OA平台", u"企业信息", 3100, true},
    {Entry::Withdrawal, u"OA平台", u"企业信息", 3101, true},
    {Entry::Vehicles, u"OA平台", u"车辆信息", 3200, true},
    {Entry::OwnerCompanies, u"OA平台", u"车辆信息", 3201, true},
    {Entry::InternalChat, u"OA平台", u"朵朵慧问讯", 3300, true},
    {Entry::ChatHistory, u"OA平台", u"朵朵慧问讯", 3301, true},
    {Entry::RightsAdmin, u"OA平台", u"系统设置", 3400, true},
    {Entry::ExclusiveService, u"售后平台", u"服务支持", 4100, true},
    {Entry::Complaints, u"售后平台", u"服务支持", 4101, true},
};

// The backstage pages: users in the hundreds, the company in the two hundreds, the settings in the three hundreds.
struct BackstageRow {
    Entry entry;
    const char16_t* page;
    int position;
    QStringList texts;
    const char16_t* hint;
};
const QList<BackstageRow>& backstageRows()
{
    static const QList<BackstageRow> rows = {
        {Entry::DepartStaff, u"用户管理", 100, {QStringLiteral("对公司部门及员工进行添加、删除等操作")}, u""},
        {Entry::LoginUsers, u"用户管理", 101, {QStringLiteral("对使用青枫鹿系统的用户名进行添加、修改、删除等操作")},
         u"建议您先点击部门与员工按钮添加部门与员工后再进行用户添加。"},
        {Entry::CompanyInfo, u"企业信息", 200,
         {QStringLiteral("添加、完善企业注册时未填写的内容"), QStringLiteral("开具发票信息")}, u""},
        {Entry::BankInfo, u"企业信息", 201, {QStringLiteral("填写企业银行信息")}, u""},
        {Entry::DeliveryAddress, u"企业信息", 202, {QStringLiteral("填写企业收货地址的相关信息")}, u""},
        {Entry::ChangePassword, u"系统设置", 300, {QStringLiteral("修改用户登录密码")}, u""},
        {Entry::InputMethodSettings, u"系统设置", 301, {QStringLiteral("设置您喜欢的输入为默认输入法")}, u""},
    };
    return rows;
}

int runModal(AppContext& context, forms::IModalForm& form)
{
    return context.services().execDialog(form.dialog());
}

void runRefreshList(forms::EntryHost& host, const forms::Factory<forms::IRefreshListForm>& factory)
{
    auto form = factory(host.context());
    if (!form)
        return;
    form->refreshList();
    runModal(host.context(), *form);
}

forms::CompanyRegistration companyRegistration(const AppContext& context)
{
    forms::CompanyRegistration data;
    MemTable& company = *context.database().kbmtblCompany;
    auto text = [&](QStringView field) { return company.value(field).toString(); };
    data.DocNum = text(u"DocNum");
    data.Name = text(u"Name");
    data.LinkMan = text(u"LinkMan");
    data.ShortName = text(u"ShortName");
    data.AreaCode = text(u"AreaCode");
    data.Telephone = text(u"Telephone");
    data.ExtsNum = text(u"ExtsNum");
    data.Mobile = text(u"Mobile");
    data.NatinTax = text(u"NatinTax");
    data.LandTax = text(u"LandTax");
    data.District2 = text(u"District2");
    data.District3 = text(u"District3");
    data.District4 = text(u"District4");
    data.CorpKind = mainwindow::corpKindText(text(u"CorpKind"));
    if (const auto source = mainwindow::sourceText(text(u"Source"), text(u"OthSourc")))
        data.Source = *source;
    return data;
}

// What each entry needs registered and what it does. The registry outlives the main window.
struct Behaviour {
    std::function<bool()> available;
    forms::EntryAction run;
};

Behaviour behaviourOf(Entry entry, const forms::FormRegistry& f)
{
    using forms::EntryHost;
    using forms::ListForm;
    const forms::FormRegistry* r = &f;
    const auto openFunction = [entry](EntryHost& host) { host.OpenFunction(mainwindow::entryRule(entry).functionId); };
    const auto refreshList = [](forms::Factory<forms::IRefreshListForm> forms::FormRegistry::*field,
                                const forms::FormRegistry* reg) {
        return Behaviour{[reg, field] { return bool(reg->*field); },
                         [reg, field](EntryHost& host) { runRefreshList(host, reg->*field); }};
    };
    const auto listForm = [r](ListForm kind) { return [r, kind] { return r->hasListForm(kind); }; };
    const auto action = [](forms::MainAction forms::FormRegistry::*field, const forms::FormRegistry* reg) {
        return Behaviour{[reg, field] { return bool(reg->*field); },
                         [reg, field](EntryHost& host) { (reg->*field)(host); }};
    };
    switch (entry) {
    case Entry::ExitSystem:
        return {{}, [](EntryHost& host) { host.dialogParent()->close(); }};
    case Entry::AddDepartment:
    case Entry::AddStaff: {
        const auto field = entry == Entry::AddDepartment ? &forms::FormRegistry::companyDepartDetail
                                                         : &forms::FormRegistry::companyStaff;
        return {[r, field] { return bool(r->*field); },
                [r, field](EntryHost& host) {
                    auto form = (r->*field)(host.context());
                    if (!form)
                        return;
                    form->prepareAppend();
                    runModal(host.context(), *form);
                }};
    }
    case Entry::AddVehicle: return action(&forms::FormRegistry::newVehicleEnquiry, r);
    case Entry::VinSearch: return action(&forms::FormRegistry::quickVinSearch, r);
    case Entry::PriceManage: return {listForm(ListForm::Enquiry), openFunction};
    case Entry::PurchaseOrders: return {listForm(ListForm::Purchase), openFunction};
    case Entry::Deliveries: return {listForm(ListForm::Delivery), openFunction};
    case Entry::CancelApply: return {listForm(ListForm::CancelGoodsApply), openFunction};
    case Entry::ReturnApply: return {listForm(ListForm::ReturnGoodsApply), openFunction};
    case Entry::ReturnManage: return {listForm(ListForm::ReturnGoodManage), openFunction};
    case Entry::Withdrawal: return {listForm(ListForm::RefundApply), openFunction};
    case Entry::ShopCart:
        return {[r] { return bool(r->shopCart); },
                [r](EntryHost& host) {
                    int result = 0;
                    {
                        auto cart = r->shopCart(host.context());
                        if (!cart)
                            return;
                        cart->refreshCart();
                        result = runModal(host.context(), *cart);
                    }
                    if (result == forms::IShopCartForm::kCheckedOut)
                        host.OpenFunction(int(ListForm::Purchase));
                }};
    case Entry::Payment:
    case Entry::AccountBook: {
        const auto field = entry == Entry::Payment ? &forms::FormRegistry::paymentOnline : &forms::FormRegistry::corpAccount;
        return {[r, field] { return bool(r->*field); },
                [r, field](EntryHost& host) {
                    if (auto form = (r->*field)(host.context()))
                        runModal(host.context(), *form);
                }};
    }
    case Entry::Vehicles: return refreshList(&forms::FormRegistry::carOwnerManage, r);
    case Entry::OwnerCompanies: return refreshList(&forms::FormRegistry::carOwnerCompanyManage, r);
    case Entry::DepartStaff: return refreshList(&forms::FormRegistry::companyDepartment, r);
    case Entry::LoginUsers: return refreshList(&forms::FormRegistry::userInfoManage, r);
    case Entry::BankInfo: return refreshList(&forms::FormRegistry::companyBankManage, r);
    case Entry::DeliveryAddress: return refreshList(&forms::FormRegistry::companyDlvAdressManage, r);
    case Entry::InternalChat:
        return {[r] { return bool(r->contactsPanel); }, [](EntryHost& host) { host.openContactsPanel(); }};
    case Entry::ChatHistory: return action(&forms::FormRegistry::chatHistory, r);
    case Entry::ExclusiveService: return action(&forms::FormRegistry::exclusiveServiceChat, r);
    case Entry::Complaints: return action(&forms::FormRegistry::complaintsChat, r);
    case Entry::RightsAdmin:
        return {listForm(ListForm::RightSet), [](EntryHost& host) { host.showListForm(ListForm::RightSet); }};
    case Entry::CompanyInfo:
        return {[r] { return bool(r->companyWellRegister); },
                [r](EntryHost& host) {
                    auto form = r->companyWellRegister(host.context());
                    if (!form)
                        return;
                    form->setRegistration(companyRegistration(host.context()));
                    form->GetDetail();
                    runModal(host.context(), *form);
                }};
    case Entry::ChangePassword:
    case Entry::InputMethodSettings: {
        const auto page = entry == Entry::ChangePassword ? forms::IUserManagementForm::Page::Password
                                                         : forms::IUserManagementForm::Page::InputMethod;
        return {[r] { return bool(r->userManagement); },
                [r, page](EntryHost& host) {
                    auto form = r->userManagement(host.context());
                    if (!form)
                        return;
                    form->showOnly(page);
                    runModal(host.context(), *form);
                }};
    }
    }
    return {};
}

}  // namespace

QString mainEntryId(Entry entry)
{
    return mainwindow::entryRule(entry).caption;
}

void registerMainEntries(forms::FormRegistry& registry)
{
    for (const mainwindow::EntryRule& rule : mainwindow::entryRules()) {
        forms::EntryDefinition def;
        def.id = mainEntryId(rule.entry);
        def.caption = rule.caption;
        def.glyph = entryGlyph(rule.entry);
        def.rightId = rule.rightId;
        def.rightsAdminRefusal = rule.refusal == mainwindow::Refusal::RightsAdmin;
        for (const Place& p : kRibbon)
            if (p.entry == rule.entry)
                def.ribbon.append({QString::fromUtf16(p.tab), QString::fromUtf16(p.group), p.position, p.large});
        def.quickAccess = rule.entry == Entry::ExclusiveService || rule.entry == Entry::Complaints;
        for (const BackstageRow& row : backstageRows())
            if (row.entry == rule.entry)
                def.backstage = forms::BackstagePlace{QString::fromUtf16(row.page), row.position, row.texts,
                                                      QString::fromUtf16(row.hint)};
        def.backstageCommand = rule.entry == Entry::ExitSystem;
        Behaviour behaviour = behaviourOf(rule.entry, registry);
        def.available = std::move(behaviour.available);
        def.run = std::move(behaviour.run);
        registry.entries.add(std::move(def));
    }
}
