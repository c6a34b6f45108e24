/*
 * Registers the chat's pieces with the form registry: two contract providers, one building the
 * chat client from the application context and one building the contacts panel, and four entries
 * placed in ribbon groups. The entries act only through the EntryHost they are handed, so each one
 * reads the context, the chat facade and the user when it runs, not at registration.
 */
#include "chat/ChatRegistration.h"

#include "chat/kqChat.Launcher.h"
#include "chat/tools/ContactsRules.h"
#include "chat/tools/HistoryRequests.h"
#include "chat/tools/kqChat.Contacts.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Chat.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QCoreApplication>

namespace {

// An entry that opens one of the service chats for the logged-in user.
forms::EntryAction serviceChat(void (*open)(IChatFacade&, const QString&))
{
    // The function pointer is copied into the action. The user GUID is read from the remote
    // session each time the entry runs, so a later re-login is seen.
    return [open](forms::EntryHost& host) { open(host.context().chat(), host.context().remote().UserGUID()); };
}

}  // namespace

// Adds the two contract providers before the four entries. Every entry shares the provider name
// "chat".
void registerChatForms(forms::FormRegistry& registry)
{
    // The chat facade the login makes once the user is logged in; it lives as long as the application.
    registry.contracts.provide<contracts::ChatClient>(
        [](AppContext& context, QWidget*, const contracts::ChatClient::Input&)
            -> std::optional<contracts::ChatClient::Result> {
            // The client is parented to qApp, so Qt frees it only with the application object. The
            // Input argument is not used.
            return contracts::ChatClient::Result{new chat::TIHWX(context, qApp)};
        });
    registry.contracts.provide<contracts::ContactsPanel>(
        [](AppContext& context, QWidget* parent, const contracts::ContactsPanel::Input&)
            -> std::optional<contracts::ContactsPanel::Result> {
            // Each request gets a new panel, shared-owned by the result and parented to the
            // caller's widget.
            return contracts::ContactsPanel::Result{std::make_shared<chat::tools::TfrmChatContacts>(context, parent)};
        });

    const QString provider = QStringLiteral("chat");
    const QString& oa = forms::places::kOaTab;
    const QString chatGroup = QStringLiteral("朵朵慧问讯");
    const QString& service = forms::places::kServiceTab;
    const QString support = QStringLiteral("服务支持");
    // The contacts area exists only when the main window could make the contacts page.
    registry.entries.add({.id = QStringLiteral("InternalChat"),
                          .provider = provider,
                          .caption = QStringLiteral("内部沟通"),
                          .glyph = ui::Glyph::Chat,
                          .ribbon = {{oa, chatGroup, 3300, true}},
                          .run = [](forms::EntryHost& host) { host.openContactsPanel(); }});
    // Unlike the other entries, this one names a business: the one the history requests use.
    registry.entries.add({.id = QStringLiteral("ChatHistory"),
                          .provider = provider,
                          .caption = QStringLiteral("沟通记录"),
                          .glyph = ui::Glyph::ChatLog,
                          .ribbon = {{oa, chatGroup, 3301, true}},
                          .business = chat::tools::kHistoryBusiness,
                          .run = [](forms::EntryHost& host) { host.context().chat().ShowFrmMsgList(); }});
    // The two service entries differ only in caption, glyph, ribbon slot and which open function
    // serviceChat wraps. Both are also quick-access entries.
    registry.entries.add({.id = QStringLiteral("ExclusiveService"),
                          .provider = provider,
                          .caption = QStringLiteral("企业专属客服"),
                          .glyph = ui::Glyph::Service,
                          .ribbon = {{service, support, 4100, true}},
                          .quickAccess = true,
                          .run = serviceChat(chat::tools::openExclusiveServiceChat)});
    registry.entries.add({.id = QStringLiteral("Complaints"),
                          .provider = provider,
                          .caption = QStringLiteral("投诉与建议"),
                          .glyph = ui::Glyph::Complaint,
                          .ribbon = {{service, support, 4101, true}},
                          .quickAccess = true,
                          .run = serviceChat(chat::tools::openComplaintsChat)});
}
