#pragma once
// Makes the forms of the company administration (company data, departments, staff, vehicles, bank accounts,
// addresses) known to the program: the forms the main window opens, the entries of its own and the contracts other
// subsystems open; it also installs the company registration as the login form's registration entry. src/app
// calls it once, before the login window is shown.

namespace forms {
struct FormRegistry;
}

void registerCompanyForms(forms::FormRegistry& registry);
