#pragma once
// The customer-vehicle forms other subsystems open: the vehicle record, picker and list contracts.

namespace forms {
struct FormRegistry;
}

void registerVehicleForms(forms::FormRegistry& registry);
