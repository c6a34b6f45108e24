#include "purchasing/PurchasingRegistration.h"

#include "forms/FormRegistry.h"

void registerPurchasingForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    (void)registry;
}
