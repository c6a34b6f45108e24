#include "frame/FormRegistry.h"

namespace forms {

FormRegistry& programForms()
{
    static FormRegistry registry;
    return registry;
}

}  // namespace forms
