#pragma once
// What the parts of a conversation page share: the conversation they belong to, the services of its page control,
// and the conversation's calls to the server. A call may wait on a message box, and the user may close the
// conversation meanwhile (which takes its parts with it).

#include <QPointer>
#include <QWidget>

class ParamText;
namespace rpc {
class Value;
}
namespace ui {
class UiServices;
}

namespace kq {

class TConversationSheet;

class ConversationPart : public QWidget {
public:
    ConversationPart(TConversationSheet* conversation, QWidget* parent);

protected:
    // A business call of the conversation: true when it was answered and this part and its conversation are still
    // there.
    bool ask(const QString& business, const ParamText& params, rpc::Value& reply);

    QPointer<TConversationSheet> m_conversation;
    ui::UiServices& m_ui;
};

}  // namespace kq
