#pragma once
// The customer-vehicle and owner-company forms made known to the program: the two list dialogs of the main
// window and the vehicle record and picker contracts the enquiry forms open.

namespace forms {
struct FormRegistry;
}

void registerVehicleForms(forms::FormRegistry& registry);
