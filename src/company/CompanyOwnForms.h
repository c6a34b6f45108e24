#pragma once
// The company's own records in the registry: departments and staff, bank accounts, delivery addresses, the
// company information, the staff picker and the delivery-address dialog the checkout opens.

namespace forms {
struct FormRegistry;
}

void registerCompanyOwnForms(forms::FormRegistry& registry);
