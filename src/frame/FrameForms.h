#pragma once
// The frame's own forms that the main window opens through the form registry: the login users, the user's own
// settings and the rights administration.

namespace forms {
struct FormRegistry;

void registerFrameForms(FormRegistry& registry);
}  // namespace forms
