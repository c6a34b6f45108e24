#pragma once
// The chat window: a borderless window with its own taskbar entry holding the page control, one page per open
// conversation. It has the chat's third connection, on which every request of the pages, the topic checks and
// the service-staff lookup run (on the main thread); it turns the poll thread's findings into pages and
// pop-ups; and it owns the chat's two hotkeys.

#include "chat/kqChat.Rpc.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/kqPanelGrid.kqPublic.h"

#include <QPointer>
#include <QWidget>

#include <memory>

struct AppContext;
class QKeySequence;
class QShortcut;

namespace chat {

class TFrmKqMsgHint;
class TFrmTZHint;

class TFrmHWXChat : public QWidget, public kq::ChatRequests {
    Q_OBJECT
public:
    // `rpc`: the window's connection (tests hand in one over a scripted transport); null makes one over HTTP.
    explicit TFrmHWXChat(AppContext& context, std::unique_ptr<ChatRpc> rpc = nullptr, QWidget* owner = nullptr);
    ~TFrmHWXChat() override;

    kq::Tkqpagecontrol* kqpgcntrlChat = nullptr;
    QPointer<TFrmTZHint> NoticeWindow;  // set by the facade
    QPointer<TFrmKqMsgHint> FNewMessage;
    QPointer<TFrmKqMsgHint> FNewRemind;
    QPointer<TFrmKqMsgHint> FNewOrder;

    bool ChatUserLoginOperate(const QString& corp, const QString& user, const QString& password);
    // 0 opened, -1 refused (a document topic the server does not let open, or a topic check without answer).
    int OpenChat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
                 int _Lever, int _Chattype, const QString& _ChatCropGUID, const QString& orderCaption);
    int CheckOrder(const QString& ChatGUID, int lever);
    QString GetServiceStaff(int _DataAction);
    // The login data of the page control, from the main session.
    TLoginData loginData() const;

    // What the poll thread found (main thread).
    void showMessage(const TMsgData& msg);
    void showNotices(const QList<TNoticeRow>& notices);
    // The pop-ups: 0 new message, 1 new notices, 3 an order reminder ("label||type").
    void newHint(int kind, const QString& text = {});
    // The strip's close button.
    void frmCloseClick();
    // The hotkeys.
    void screenshotHotkey();
    void showChatHotkey();

    // ChatRequests
    void Opendata(QObject* sender, TOpenData& info, const ParamText& params, rpc::Value& reply) override;
    void Downloadfile(QObject* sender, TOpenData& info, const QString& fileGuid, rpc::Value& reply) override;
    void Updatefile(QObject* sender, TOpenData& info, const QString& kindId, const QString& title,
                    const QString& fullName, const QString& content, rpc::Value& reply) override;

    ChatRpc& rpc() { return *m_rpc; }
    // The edition code of this client; pop-ups close themselves only in "PT".
    QString edition() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A global hotkey when X11 grants it, else an in-program shortcut (returned).
    QShortcut* installHotkey(const QKeySequence& keys, void (TFrmHWXChat::*handler)());
    void showOneMessage(const TMsgData& msg);
    // The keyboard focus to where the active conversation starts (its message field).
    void focusActivePage();
    // Joins the message to its open conversation, or opens its topic (which may wait for the server).
    void placeMessage(const TMsgData& msg);
    // A request's answer to the page that asked; the text of a check that kept it from being sent is shown.
    void answerRequest(TOpenData& info, remote::BusinessReply answer, rpc::Value& reply);
    TFrmKqMsgHint* preparedHint(QPointer<TFrmKqMsgHint>& slot, QWidget* owner, const QString& caption);

    AppContext& m_context;
    std::unique_ptr<ChatRpc> m_rpc;
    // Messages waiting while one is being shown (showing may wait for the server).
    QList<TMsgData> m_pendingMessages;
    // The conversation of the latest message the new-message pop-up stands for: its "查看" brings that page forward.
    QString m_newestMessageChat;
    bool m_showingMessage = false;
    QShortcut* m_screenshotKey = nullptr;
    QShortcut* m_showKey = nullptr;
};

}  // namespace chat
