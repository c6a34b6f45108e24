#include "chat/ChatRegistration.h"

#include "chat/kqChat.Launcher.h"
#include "chat/tools/ContactsRules.h"
#include "chat/tools/kqChat.Contacts.h"
#include "forms/FormRegistry.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QCoreApplication>

void registerChatForms(forms::FormRegistry& registry)
{
    // The chat facade the login makes once the user is logged in; it lives as long as the application.
    registry.chatFacade = [](AppContext& context) -> IChatFacade* { return new chat::TIHWX(context, qApp); };

    registry.contactsPanel = [](AppContext& context, QWidget* parent) -> std::unique_ptr<forms::IContactsPanel> {
        return std::make_unique<chat::tools::TfrmChatContacts>(context, parent);
    };
    auto ownUser = [](AppContext& context) {
        return context.remote().UserGUID();
    };
    registry.exclusiveServiceChat = [ownUser](forms::EntryHost& host) {
        chat::tools::openExclusiveServiceChat(host.context().chat(), ownUser(host.context()));
    };
    registry.complaintsChat = [ownUser](forms::EntryHost& host) {
        chat::tools::openComplaintsChat(host.context().chat(), ownUser(host.context()));
    };
    registry.chatHistory = [](forms::EntryHost& host) {
        host.context().chat().ShowFrmMsgList();
    };
}
