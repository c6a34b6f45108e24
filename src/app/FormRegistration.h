#pragma once
// The program's form registry: every subsystem's registration function, in one place.

namespace forms {
struct FormRegistry;
}

namespace app {

// Fills the registry with the forms, entries and contracts of the frame and of every subsystem.
void registerProgramForms(forms::FormRegistry& registry);

}  // namespace app
