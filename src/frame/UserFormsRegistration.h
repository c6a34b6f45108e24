#pragma once
// Makes the login-user forms, the personal settings and the rights administration known to the main window.

namespace forms {
struct FormRegistry;
}

void registerUserForms(forms::FormRegistry& registry);
