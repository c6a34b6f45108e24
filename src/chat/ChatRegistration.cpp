#include "chat/ChatRegistration.h"

#include "forms/FormRegistry.h"

void registerChatForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    (void)registry;
}
