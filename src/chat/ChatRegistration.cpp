#include "chat/ChatRegistration.h"

#include "chat/kqChat.Launcher.h"
#include "forms/FormRegistry.h"

#include <QCoreApplication>

void registerChatForms(forms::FormRegistry& registry)
{
    // The chat facade the login makes once the user is logged in; it lives as long as the application.
    registry.chatFacade = [](AppContext& context) -> IChatFacade* { return new chat::TIHWX(context, qApp); };
}
