// Contracts between subsystems: a caller opens a form of another subsystem by its contract type, hands in values
// and reads a typed result; a contract nobody provides opens nothing.

#include "forms/ContractTable.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Staff.h"
#include "forms/contracts/Vehicles.h"
#include "remote/AppContext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fresh registry has no opener for StaffPicker: has is false and open comes back empty.
TEST(ContractTable, MissingContractOpensNothing)
{
    forms::FormRegistry registry;
    AppContext context;
    EXPECT_FALSE(registry.contracts.has<contracts::StaffPicker>());
    EXPECT_FALSE(registry.contracts.open<contracts::StaffPicker>(context, nullptr));
}

// The opener gets the caller's own AppContext, not a copy, and the Input exactly as handed in. Its
// Result is returned unchanged, including a VIN taken from the input.
TEST(ContractTable, ProvidedContractGetsTheInputAndAnswersItsResult)
{
    forms::FormRegistry registry;
    AppContext context;
    contracts::VehicleRecord::Input seen;
    registry.contracts.provide<contracts::VehicleRecord>(
        [&](AppContext& ctx, QWidget*, const contracts::VehicleRecord::Input& in)
            -> std::optional<contracts::VehicleRecord::Result> {
            EXPECT_EQ(&ctx, &context);
            seen = in;
            // An empty OVIN makes the opener answer nothing, which the open with a default input
            // at the end relies on.
            if (in.OVIN.isEmpty())
                return std::nullopt;  // the user cancelled
            return contracts::VehicleRecord::Result{.CloseState = 1, .CarOwnerID = u"V-1"_s, .VIN = in.OVIN};
        });
    EXPECT_TRUE(registry.contracts.has<contracts::VehicleRecord>());
    // Providing VehicleRecord leaves VehiclePicker unregistered; each type is looked up on its
    // own.
    EXPECT_FALSE(registry.contracts.has<contracts::VehiclePicker>()) << "each contract type stands alone";

    const auto saved = registry.contracts.open<contracts::VehicleRecord>(
        context, nullptr, {.offerSaveAndEnquire = true, .OVIN = u"LSVAM4187C2184750"_s});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(seen.offerSaveAndEnquire);
    EXPECT_EQ(saved->CarOwnerID, u"V-1"_s);
    EXPECT_EQ(saved->VIN, u"LSVAM4187C2184750"_s);
    EXPECT_EQ(saved->CloseState, 1);

    EXPECT_FALSE(registry.contracts.open<contracts::VehicleRecord>(context, nullptr, {}));
}

// A second provide for the same type overwrites the first, so open answers "S-2". Providing an
// empty opener removes the contract, after which has is false.
TEST(ContractTable, LaterRegistrationReplacesTheEarlierOne)
{
    forms::FormRegistry registry;
    AppContext context;
    using Staff = contracts::StaffPicker;
    registry.contracts.provide<Staff>([](AppContext&, QWidget*, const Staff::Input&) {
        return std::optional(Staff::Result{.FSelid = u"S-1"_s});
    });
    registry.contracts.provide<Staff>([](AppContext&, QWidget*, const Staff::Input&) {
        return std::optional(Staff::Result{.FSelid = u"S-2"_s});
    });
    EXPECT_EQ(registry.contracts.open<Staff>(context, nullptr)->FSelid, u"S-2"_s);
    registry.contracts.provide<Staff>({});
    EXPECT_FALSE(registry.contracts.has<Staff>()) << "an empty opener withdraws the contract";
}

}  // namespace
