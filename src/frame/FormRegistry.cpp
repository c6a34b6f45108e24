#include "frame/FormRegistry.h"

#include "frame/UserFormsRegistration.h"

namespace forms {

FormRegistry& programForms()
{
    // The frame's own forms are there from the start; the other subsystems add theirs before the main window is made.
    static FormRegistry registry = [] {
        FormRegistry r;
        registerUserForms(r);
        return r;
    }();
    return registry;
}

}  // namespace forms
