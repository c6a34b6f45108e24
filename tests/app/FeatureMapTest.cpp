// The program's registry as a feature map: every entry of the main window with the subsystem that provides it,
// the list form it opens and the server business its form works on. Each entry has exactly one provider, and
// every button of the ribbon and the backstage view leads somewhere.

#include "app/FormRegistration.h"
#include "forms/FormRegistry.h"
#include "remote/Rights.h"

#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// A fresh registry filled by the same registration the program uses, so the tests see exactly its
// entries and list forms.
forms::FormRegistry programRegistry()
{
    forms::FormRegistry registry;
    app::registerProgramForms(registry);
    return registry;
}

// One line per entry: id, quoted caption and bracketed providers, then the list form with its
// provider when the entry opens a registered one, then the business when set.
QString featureMap(const forms::FormRegistry& registry)
{
    QString out;
    QTextStream s(&out);
    for (const forms::EntryDefinition& e : registry.entries.entries()) {
        s << e.id << " \"" << e.caption << "\" [" << registry.entries.providersOf(e.id).join(u',') << "]";
        if (const forms::ListFormDefinition* list = registry.listForms.find(e.listForm))
            s << " -> list " << list->id << " [" << list->provider << "]";
        if (!e.business.isEmpty())
            s << " -> " << e.business;
        s << '\n';
    }
    return out;
}

}  // namespace

TEST(FeatureMap, EveryEntryOfTheMainWindowHasExactlyOneProvider)
{
    const forms::FormRegistry registry = programRegistry();
    // The map is printed so a test run also shows the whole feature map.
    std::cout << featureMap(registry).toStdString();

    // The 29 entries the main window is expected to have.
    const QStringList expected = {
        u"ExitSystem"_s,   u"AddDepartment"_s, u"AddStaff"_s,         u"AddVehicle"_s,      u"VinSearch"_s,
        u"PriceManage"_s,  u"PurchaseOrders"_s, u"Deliveries"_s,      u"ShopCart"_s,        u"Payment"_s,
        u"CancelApply"_s,  u"ReturnApply"_s,   u"ReturnManage"_s,     u"AccountBook"_s,     u"Withdrawal"_s,
        u"Vehicles"_s,     u"OwnerCompanies"_s, u"InternalChat"_s,    u"ChatHistory"_s,     u"RightsAdmin"_s,
        u"ExclusiveService"_s, u"Complaints"_s, u"DepartStaff"_s,     u"LoginUsers"_s,      u"CompanyInfo"_s,
        u"BankInfo"_s,     u"DeliveryAddress"_s, u"ChangePassword"_s, u"InputMethodSettings"_s};
    QStringList ids;
    for (const forms::EntryDefinition& e : registry.entries.entries())
        ids << e.id;
    // Comparing sets ignores repeated ids, so the size check is what catches a duplicate entry.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(ids.size(), expected.size());

    QSet<QString> captions;
    for (const forms::EntryDefinition& e : registry.entries.entries()) {
        // An entry offered by none or by several subsystems fails here.
        EXPECT_EQ(registry.entries.providersOf(e.id).size(), 1) << e.id.toStdString();
        EXPECT_FALSE(e.caption.isEmpty()) << e.id.toStdString();
        EXPECT_FALSE(captions.contains(e.caption)) << "the caption is the button's name: " << e.id.toStdString();
        captions.insert(e.caption);
    }
}

TEST(FeatureMap, EveryRibbonAndBackstageItemResolves)
{
    const forms::FormRegistry registry = programRegistry();
    for (const forms::EntryDefinition& e : registry.entries.entries()) {
        const std::string id = e.id.toStdString();
        // An entry must appear on the ribbon or in the backstage view, as an item or a command.
        EXPECT_TRUE(!e.ribbon.isEmpty() || e.backstage || e.backstageCommand) << id << " shows nowhere";
        EXPECT_TRUE(e.run) << id;
        // An availability check, where one is set, must pass in the test environment.
        EXPECT_TRUE(!e.available || e.available()) << id;
        for (const forms::RibbonPlace& place : e.ribbon)
            EXPECT_TRUE(!place.tab.isEmpty() && !place.group.isEmpty()) << id;
        if (!e.listForm.isEmpty()) {
            // An entry's list form id must name a registered list form.
            EXPECT_TRUE(registry.listForms.has(e.listForm)) << id << " opens " << e.listForm.toStdString();
        }
    }
    // The home form and the forms other subsystems open by id.
    for (const QString& list : {u"Dashboard"_s, u"PriceManage"_s, u"PurchaseOrders"_s, u"Deliveries"_s})
        EXPECT_TRUE(registry.listForms.has(list)) << list.toStdString();
    // Each function number opens one list form.
    QSet<int> functions;
    for (const forms::ListFormDefinition& list : registry.listForms.forms()) {
        // A function id of 0 means the list form has no function number.
        if (list.functionId == 0)
            continue;
        EXPECT_FALSE(functions.contains(list.functionId)) << list.functionId;
        functions.insert(list.functionId);
        // Looking up the number must return this same definition, not a copy or another form.
        EXPECT_EQ(registry.listForms.findFunction(list.functionId), &list);
    }
}

TEST(FeatureMap, EntriesAndListFormsCheckTheirRights)
{
    const forms::FormRegistry registry = programRegistry();
    // Entries not listed here must carry no right at all.
    const std::pair<QString, QString> entryRights[] = {
        {u"AddDepartment"_s, rights::departStaff}, {u"AddStaff"_s, rights::departStaff},
        {u"ShopCart"_s, rights::purchase},         {u"Payment"_s, rights::payment},
        {u"AccountBook"_s, rights::accountBook},   {u"Withdrawal"_s, rights::withdrawal},
        {u"Vehicles"_s, rights::vehicles},         {u"OwnerCompanies"_s, rights::ownerCompany},
        {u"RightsAdmin"_s, rights::returnManage},  {u"DepartStaff"_s, rights::departStaff},
        {u"LoginUsers"_s, rights::userManage},     {u"CompanyInfo"_s, rights::companyInfo},
        {u"BankInfo"_s, rights::bankAddress},      {u"DeliveryAddress"_s, rights::bankAddress},
    };
    for (const forms::EntryDefinition& e : registry.entries.entries()) {
        QString right;
        for (const auto& [id, r] : entryRights)
            if (id == e.id)
                right = r;
        EXPECT_EQ(e.rightId, right) << e.id.toStdString();
        // Only the rights administration entry has the rights-admin refusal set.
        EXPECT_EQ(e.rightsAdminRefusal, e.id == u"RightsAdmin") << e.id.toStdString();
    }

    const std::pair<int, QStringList> functionRights[] = {
        {21, {rights::priceManage, rights::enquiryPrices}},
        {24, {rights::purchase}},
        {25, {rights::delivery}},
        {29, {}},  // the withdrawal entry checks its right itself
        {30, {rights::cancelApply}},
        {31, {rights::returnApply}},
        {32, {rights::returnManage}},
    };
    // Each function's list form must check exactly these rights, in this order.
    for (const auto& [function, expected] : functionRights) {
        const forms::ListFormDefinition* list = registry.listForms.findFunction(function);
        ASSERT_NE(list, nullptr) << function;
        EXPECT_EQ(list->rights, expected) << function;
    }
    // No list form answers to function 22 or to 0.
    EXPECT_EQ(registry.listForms.findFunction(22), nullptr);
    EXPECT_EQ(registry.listForms.findFunction(0), nullptr);
}
