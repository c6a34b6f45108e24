#pragma once
// The chat client as the rest of the program sees it: made once by the login, it owns the two worker threads, the
// chat window and the notice window, logs their connections in, pauses and stops the threads, opens
// conversations for the business forms and the main window, and sends their reminders.

#include "remote/IChatFacade.h"
#include "remote/Relogin.h"

#include <QObject>
#include <QPointer>

#include <memory>

struct AppContext;
class QSemaphore;

namespace chat {

class ChatRpc;
class ChatThreads;
class TFrmHWXChat;
class TFrmTZHint;
namespace tools {
class TFrmHWXMsgList;
}

class TIHWX final : public QObject, public IChatFacade {
    Q_OBJECT
public:
    struct Options {
        bool startThreads = true;  // tests of the window alone leave the threads unstarted
    };
    TIHWX(AppContext& context, QObject* owner = nullptr);
    TIHWX(AppContext& context, Options options, QObject* owner = nullptr);
    ~TIHWX() override;

    bool ThreadLogin(const QString& corpAccount, const QString& userAccount, const QString& password) override;
    bool ChatLogin(const QString& corpAccount, const QString& userAccount, const QString& password) override;
    void ChatThreadRelogin() override;
    void ChatThreadClose() override;
    void SuspendThreads() override;
    void ResumeThreads() override;
    int Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
             int _Lever, int _Chattype, const QString& _ChatCropGUID, const QString& orderCaption) override;
    remote::BusinessReply HWXOutSend(const QString& HintCaption, const QString& Content, const QString& OrderID,
                                     int lever, const QString& HintUser, int ordertype) override;
    QString GetSievID(int Datation) override;
    bool OpenUserData(MemTable& DataSet1, MemTable& DataSet2, const QString& DataAction) override;
    void ShowFrmMsgList() override;

    TFrmHWXChat* chatWindow() const;
    TFrmTZHint* noticeWindow() const;
    // The chat and notice history, made at its first showing.
    tools::TFrmHWXMsgList* historyWindow() const;
    ChatThreads& threads() { return *m_threads; }

private:
    void reconnectFor(std::shared_ptr<QSemaphore> done);
    void sessionEnded(remote::SessionEnd why);

    AppContext& m_context;
    std::unique_ptr<ChatThreads> m_threads;
    // The login of each worker's connection runs here, on the main thread: the login keeps nothing (every call
    // carries the main session's key), and a worker busy in a call never holds the main thread up.
    std::unique_ptr<ChatRpc> m_pollLogin;
    std::unique_ptr<ChatRpc> m_uploadLogin;
    QPointer<TFrmHWXChat> m_chat;
    QPointer<TFrmTZHint> m_notices;
    QPointer<tools::TFrmHWXMsgList> m_history;
};

}  // namespace chat
