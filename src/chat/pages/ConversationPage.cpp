/*
 * Base widget for the parts of a conversation page: it reaches the server through its conversation
 * and reports whether that conversation outlived the call.
 */
#include "chat/pages/ConversationPage.h"

#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "forms/Dialogs.h"

namespace kq {

ConversationPart::ConversationPart(TConversationSheet* conversation, QWidget* parent)
    : QWidget(parent)
    , m_conversation(conversation)
    , m_ui(conversation->Pagecontrol()->services())
{
}

bool ConversationPart::ask(const QString& business, const ParamText& params, rpc::Value& reply)
{
    if (!m_conversation)
        return false;
    // The pointer is checked again after the call, because the conversation may have been closed
    // while the call waited.
    return forms::unlessClosed(this, [&] { return m_conversation->request(business, params, reply); })
        && m_conversation;
}

}  // namespace kq
