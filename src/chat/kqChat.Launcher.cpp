/*
 * Makes the chat client's facade. The constructor builds the two worker threads, a login-only
 * connection for each worker, the chat window and the notice window, which shares the threads'
 * notice-pending flag. It routes the poll worker's messages, notices and reminders to the chat
 * window, and both workers' reconnect and session-end requests to this object. The destructor
 * stops the threads before it deletes the windows. Logins, relogins and the history window's
 * callbacks all run on the main thread.
 */
#include "chat/kqChat.Launcher.h"

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.TZHint.h"
#include "chat/kqChat.Thread.h"
#include "chat/tools/kqChat.HWXMsgList.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/Reminders.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatFacade, "orvane.chat")

namespace chat {

// Default options start the worker threads.
TIHWX::TIHWX(AppContext& context, QObject* owner)
    : TIHWX(context, Options{}, owner)
{
}

TIHWX::TIHWX(AppContext& context, Options options, QObject* owner)
    : QObject(owner)
    , m_context(context)
{
    setObjectName(QStringLiteral("ChatFacade"));
    TdmRemoteAccess& remote = context.remote();
    m_threads = std::make_unique<ChatThreads>(remote);
    // Made with an empty policy: a failing login asks for no reconnect and reports no ended
    // session.
    m_pollLogin = ChatRpc::overHttp(remote, ChatCallPolicy());
    m_uploadLogin = ChatRpc::overHttp(remote, ChatCallPolicy());
    // Made without a parent; the destructor deletes it, with the notice window and the history
    // window.
    m_chat = new TFrmHWXChat(context);
    m_notices = new TFrmTZHint(context, m_threads->noticePending());
    m_chat->NoticeWindow = m_notices;
    // The send panels hand their files to the upload thread.
    m_chat->kqpgcntrlChat->Postupload = [this](const TCallBackUpdateFile& request, QObject* requester,
                                               std::function<void(const TUploadResult&)> callback) {
        m_threads->postUpload(request, requester, std::move(callback));
    };

    PollWorker* poll = m_threads->poll();
    connect(poll, &PollWorker::messageArrived, m_chat, &TFrmHWXChat::showMessage);
    connect(poll, &PollWorker::noticesArrived, m_chat, &TFrmHWXChat::showNotices);
    // Kind 3 is the order-reminder pop-up; `text` is passed on unparsed as "label||type".
    connect(poll, &PollWorker::reminderArrived, m_chat, [this](const QString& text) {
        if (m_chat)
            m_chat->newHint(3, text);
    });
    // Both workers share one handling of reconnects and ended sessions.
    for (ChatWorker* w : {static_cast<ChatWorker*>(poll), static_cast<ChatWorker*>(m_threads->uploader())}) {
        connect(w, &ChatWorker::reconnectNeeded, this, &TIHWX::reconnectFor);
        connect(w, &ChatWorker::sessionEnded, this, &TIHWX::sessionEnded);
    }
    // The window's own connection logs in with the stored credentials; its result is not needed here.
    const TdmRemoteAccess::Session s = remote.session();
    // With no stored company account, the window's connection stays logged out for now.
    if (!s.CorpAccount.isEmpty())
        m_chat->ChatUserLoginOperate(s.CorpAccount, s.UserAccount, s.UserPw);
    if (options.startThreads)
        m_threads->start();
}

TIHWX::~TIHWX()
{
    // Detaches from the context only when the context's chat is this very object.
    if (m_context.chatStarted() && &m_context.chat() == this)
        m_context.takeChat();
    m_threads->stop();
    // Deleting the data of a null QPointer deletes nothing, so windows that were never made or are
    // already gone are fine.
    delete m_history.data();
    delete m_notices.data();
    delete m_chat.data();
}

TFrmHWXChat* TIHWX::chatWindow() const
{
    return m_chat;
}

TFrmTZHint* TIHWX::noticeWindow() const
{
    return m_notices;
}

bool TIHWX::ThreadLogin(const QString& corpAccount, const QString& userAccount, const QString& password)
{
    rpc::Value reply;
    // The upload connection is tried only after the poll one logs in; `reply` ends up holding the
    // answer of the last login tried.
    if (!m_pollLogin->Login(corpAccount, userAccount, password, reply))
        return false;
    return m_uploadLogin->Login(corpAccount, userAccount, password, reply);
}

bool TIHWX::ChatLogin(const QString& corpAccount, const QString& userAccount, const QString& password)
{
    return m_chat && m_chat->ChatUserLoginOperate(corpAccount, userAccount, password);
}

void TIHWX::ChatThreadRelogin()
{
    // Both connections are tried with the stored credentials whatever the first one answers; the
    // results are dropped.
    const TdmRemoteAccess::Session s = m_context.remote().session();
    rpc::Value reply;
    m_pollLogin->Login(s.CorpAccount, s.UserAccount, s.UserPw, reply);
    m_uploadLogin->Login(s.CorpAccount, s.UserAccount, s.UserPw, reply);
}

void TIHWX::ChatThreadClose()
{
    // A time-out only leaves a warning; the caller carries on.
    if (!m_threads->stop())
        qCWarning(lcChatFacade) << "the chat threads did not stop in time";
}

void TIHWX::SuspendThreads()
{
    m_threads->pause(true);
}

void TIHWX::ResumeThreads()
{
    m_threads->pause(false);
}

int TIHWX::Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
                int _Lever, int _Chattype, const QString& _ChatCropGUID, const QString& orderCaption)
{
    if (m_chat)
        m_chat->OpenChat(chatguid, CorpGUID, DesUserGUID, order, _Lever, _Chattype, _ChatCropGUID, orderCaption);
    // Always 0, even when the window is gone or OpenChat refuses; callers who need the refusal go
    // through OpenChat itself.
    return 0;
}

remote::BusinessReply TIHWX::HWXOutSend(const QString& HintCaption, const QString& Content, const QString& OrderID,
                                        int lever, const QString& HintUser, int ordertype)
{
    // Sent over the main session, not over one of the chat connections.
    return remote::SendHint(m_context.remote(), HintCaption, Content, OrderID, lever, HintUser, ordertype);
}

QString TIHWX::GetSievID(int Datation)
{
    return m_chat ? m_chat->GetServiceStaff(Datation) : QString();
}

bool TIHWX::OpenUserData(MemTable& DataSet1, MemTable& DataSet2, const QString& DataAction)
{
    return m_chat && m_chat->kqpgcntrlChat->Openuserdata(DataSet1, DataSet2, DataAction);
}

void TIHWX::ShowFrmMsgList()
{
    // Made and given its callbacks once; later calls only show it again.
    if (!m_history) {
        m_history = new tools::TFrmHWXMsgList(m_context);
        m_history->setOpenChat([this](const tools::ChatArgs& a) {
            // -1 tells the history window the conversation could not be opened because the chat
            // window is gone.
            return m_chat ? m_chat->OpenChat(a.chatguid, a.CorpGUID, a.DesUserGUID, a.order, a.Lever, a.Chattype,
                                             a.ChatCropGUID, a.orderCaption)
                          : -1;
        });
        m_history->setPictureLoader([this](const QString& id, QImage& picture) {
            // False when the window is gone or the page control has no picture loader.
            return m_chat && m_chat->kqpgcntrlChat->Pictureloader
                && m_chat->kqpgcntrlChat->Pictureloader(id, picture);
        });
    }
    m_history->showHistory();
}

tools::TFrmHWXMsgList* TIHWX::historyWindow() const
{
    return m_history;
}

void TIHWX::reconnectFor(std::shared_ptr<QSemaphore> done)
{
    // Once termination is requested, no reconnect dialog is shown.
    if (!TerminateRequested())
        m_context.remote().Reconnect();
    // Released in every case, so the worker waiting on the semaphore always wakes.
    done->release();
}

void TIHWX::sessionEnded(remote::SessionEnd why)
{
    // Several connections may meet the end of the session; the main session tells the user once and asks for the
    // login that brings every connection back.
    if (!TerminateRequested())
        m_context.remote().SessionEnded(why);
}

}  // namespace chat
