#include "frame/FormRegistry.h"

#include "frame/FrameForms.h"

namespace forms {

FormRegistry& programForms()
{
    // The frame's own forms are there from the start; the other subsystems add theirs before the main window is made.
    static FormRegistry registry = [] {
        FormRegistry r;
        registerFrameForms(r);
        return r;
    }();
    return registry;
}

}  // namespace forms
