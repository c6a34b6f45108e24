#pragma once
// The company's forms other subsystems open: the staff picker and the delivery-address dialog the checkout opens.

namespace forms {
struct FormRegistry;
}

void registerCompanyOwnForms(forms::FormRegistry& registry);
