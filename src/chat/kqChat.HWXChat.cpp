/*
 * Implements the chat window: a frameless top-level window holding a tab control of conversation
 * pages. It feeds the control the login, a page factory, a message box and a picture loader, and
 * answers the pages' requests by forwarding them to a ChatRpc. OpenChat checks and opens a topic;
 * messages and notices from polling arrive through showMessage and showNotices, land on a page,
 * and raise hint pop-ups while the window is hidden. Steps that can run the event loop are wrapped
 * in forms::survives, and a method stops when it reports false. Closing only hides the window; two
 * hotkeys, global where X11 allows, bring it back or take a screenshot.
 */
#include "chat/kqChat.HWXChat.h"

#include "chat/GlobalHotkey.h"
#include "chat/kqChat.Base.h"
#include "chat/kqChat.KqMsgHint.h"
#include "chat/kqChat.TZHint.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "forms/Dialogs.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

namespace chat {

namespace {

QString firstReplyCell(const rpc::Value& reply, QStringView field)
{
    // Reads the named field of the first row of table Dataset0; the business calls in this window
    // read their answers this way.
    return firstCell(replyTable(reply, QStringLiteral("Dataset0")), field);
}

// The two hotkeys are settings (group "Chat"), since a global Ctrl+Q would take Quit from every other program.
QKeySequence hotkey(const QString& key, const QString& fallback)
{
    // The setting is read on each call, so a change takes effect the next time the window is
    // built. The key is, for example, Chat/ScreenshotHotkey.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvane"), QStringLiteral("orvane"));
    return QKeySequence(s.value(QStringLiteral("Chat/") + key, fallback).toString());
}

QRect workArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a fixed 1280×800 area is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

}  // namespace

TFrmHWXChat::TFrmHWXChat(AppContext& context, std::unique_ptr<ChatRpc> rpc, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_context(context)
    , m_rpc(std::move(rpc))
{
    setObjectName(QStringLiteral("FrmHWXChat"));
    setWindowTitle(QStringLiteral("慧问讯"));
    // A ChatRpc passed in is used as is. Only when none is given is one built over the main
    // session's HTTP connection with this policy.
    if (!m_rpc) {
        ChatCallPolicy policy;
        policy.reconnect = [this] {
            m_context.remote().Reconnect();
        };
        // Left to the main session's next call, an ended session would never be told: its calls are not sent
        // while the session is marked logged out.
        policy.sessionEnd = [this](remote::SessionEnd why) { m_context.remote().SessionEnded(why); };
        // The policy gets a debug display only when ORVANE_DEBUG is exactly 1.
        if (qEnvironmentVariable("ORVANE_DEBUG") == u"1")
            policy.debugShow = [this](const QString& text) {
                m_context.services().showMessage(this, ui::Message{text, QString(), ui::Icon::None, ui::Ok, ui::Ok});
            };
        m_rpc = ChatRpc::overHttp(m_context.remote(), std::move(policy));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    kqpgcntrlChat = new kq::Tkqpagecontrol(m_context.services(), this);
    kqpgcntrlChat->setObjectName(QStringLiteral("kqpgcntrlChat"));
    QFont tabFont = MessageStyles::font();
    tabFont.setPointSize(9);
    kqpgcntrlChat->setFont(tabFont);
    kqpgcntrlChat->setTabstyle(kq::Tkqtabstyle::Tsroundcorners);
    kqpgcntrlChat->setUsecoloredtabs(true);
    kqpgcntrlChat->setUsegradients(false);
    kqpgcntrlChat->setBoldcurrenttab(true);
    kqpgcntrlChat->setTabheight(25);
    kqpgcntrlChat->setMultiline(true);
    kqpgcntrlChat->setAllowtabdragging(true);
    kqpgcntrlChat->setShowclosebuttononactivetab(true);
    kqpgcntrlChat->setShowclosebutton(true);
    kqpgcntrlChat->setShowmaxwinbutton(true);
    kqpgcntrlChat->setShowminwinbutton(true);
    kqpgcntrlChat->setBackgroundcolor(ui::bgrColor(15314812));
    kqpgcntrlChat->setEndcolor(ui::bgrColor(16577257));
    kqpgcntrlChat->setColor(ui::bgrColor(16577257));
    layout->addWidget(kqpgcntrlChat);

    // Logininfo is a copy of the session as it is now; ChatUserLoginOperate and OpenChat refresh
    // it.
    kqpgcntrlChat->Logininfo = loginData();
    kqpgcntrlChat->Userlogin = [this] { return m_context.remote().UserLogin(); };
    kqpgcntrlChat->Requests = this;
    kqpgcntrlChat->Frm = this;
    kqpgcntrlChat->Edition = edition();
    // Pages made through this factory are conversation sheets, the type the screenshot hotkey
    // looks for on the active page.
    kqpgcntrlChat->Sheetfactory = [](kq::Tkqpagecontrol* pc) -> kq::Tkqtabsheet* {
        return new kq::TConversationSheet(pc);
    };
    kqpgcntrlChat->Showmessage = [this](const QString& text) {
        m_context.services().showMessage(this, ui::Message{text, QString(), ui::Icon::Information, ui::Ok, ui::NoButton});
    };
    // Pictures go through the cache in LoadPicByGuid, and a download runs through Downloadfile. A
    // reply that is not a record gives empty bytes, while success still follows info.Result.
    kqpgcntrlChat->Pictureloader = [this](const QString& id, QImage& picture) {
        return LoadPicByGuid(id, picture, [this](const QString& fileId, QByteArray& bytes) {
            rpc::Value reply;
            TOpenData info;
            Downloadfile(nullptr, info, fileId, reply);
            bytes = reply.isRecord() ? reply.record().value(u"FileStream").bytes() : QByteArray();
            return info.Result;
        });
    };
    // The tab control's own close button and Escape both go through frmCloseClick, so both ask
    // before closing several pages.
    connect(kqpgcntrlChat, &kq::Tkqcustomtabcontrol::Onfrmclose, this, [this] { frmCloseClick(); });
    // The window has no title bar: Escape is the keyboard's way to its close button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TFrmHWXChat::frmCloseClick);

    // The hotkeys work from any program where X11 lets us grab them, else while this program has the focus. The
    // key sequences are settings.
    m_screenshotKey = installHotkey(hotkey(QStringLiteral("ScreenshotHotkey"), QStringLiteral("Ctrl+Q")),
                                    &TFrmHWXChat::screenshotHotkey);
    // Each member holds the local shortcut, or null when the global grab took effect and no
    // shortcut exists.
    m_showKey = installHotkey(hotkey(QStringLiteral("ShowChatHotkey"), QStringLiteral("Ctrl+Alt+S")),
                              &TFrmHWXChat::showChatHotkey);

    resize(780, 680);
    const QRect area = workArea();
    // The window is centred in the work area. With the fallback 1280×800 area, the centre (640,
    // 400) minus half of 780×680 puts the corner at (250, 60).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

QShortcut* TFrmHWXChat::installHotkey(const QKeySequence& keys, void (TFrmHWXChat::*handler)())
{
    // The hotkey is parented to this window, so a grab that took effect lasts until the window is
    // destroyed.
    auto* global = new GlobalHotkey(keys, this);
    if (global->grabbed()) {
        connect(global, &GlobalHotkey::activated, this, handler);
        return nullptr;
    }
    // A GlobalHotkey that did not grab has nothing to release, so deleting it at once only frees
    // the object.
    delete global;
    auto* local = new QShortcut(keys, this);
    // ApplicationShortcut makes the key work in any window of this program, not only the chat
    // window.
    local->setContext(Qt::ApplicationShortcut);
    connect(local, &QShortcut::activated, this, handler);
    return local;
}

TFrmHWXChat::~TFrmHWXChat()
{
    // The base destructor hides the window after this: the focused field's last signals must not reach it.
    ui::disconnectChildrenFrom(this);
    // The hint pop-ups are made without an owner, so they are not children of this window and are
    // freed here.
    delete FNewMessage.data();
    delete FNewRemind.data();
}

QString TFrmHWXChat::edition() const
{
    return m_context.remote().settings().edition;
}

// Built fresh from the remote session on each call, so it reflects the user logged in now.
TLoginData TFrmHWXChat::loginData() const
{
    TLoginData d;
    const TdmRemoteAccess::Session s = m_context.remote().session();
    d.UserLogin = m_context.remote().UserLogin();
    d.UserGUID = s.UserGUID;
    d.UserName = s.UserName;
    d.UserShortName = s.UserShowName;
    d.CorpAccount = s.CorpAccount;
    d.CorpGUID = s.CorpGUID;
    d.CorpName = s.CorpName;
    d.CorpShortName = s.CorpShortName;
    return d;
}

bool TFrmHWXChat::ChatUserLoginOperate(const QString& corp, const QString& user, const QString& password)
{
    rpc::Value reply;
    const bool ok = m_rpc->Login(corp, user, password, reply);
    // A re-login may bring another user: the pages work for the session as it is now.
    kqpgcntrlChat->Logininfo = loginData();
    return ok;
}

// ---- Requests of the pages ---------------------------------------------------------------------------------------

void TFrmHWXChat::Opendata(QObject*, TOpenData& info, const ParamText& params, rpc::Value& reply)
{
    // Data requests, downloads and uploads from the pages all go through m_rpc.
    answerRequest(info, m_rpc->business(info.Business, params), reply);
}

void TFrmHWXChat::Downloadfile(QObject*, TOpenData& info, const QString& fileGuid, rpc::Value& reply)
{
    answerRequest(info, m_rpc->download(fileGuid), reply);
}

void TFrmHWXChat::answerRequest(TOpenData& info, remote::BusinessReply answer, rpc::Value& reply)
{
    // Only bad arguments raise a remote error dialog; any other failure is reported only through
    // info.Result.
    info.Result = answer.ok();
    reply = std::move(answer.value);
    if (answer.status == remote::BusinessReply::Status::BadArguments)
        remote::showRemoteError(answer.detail, m_context.services(), this);
}

void TFrmHWXChat::Updatefile(QObject*, TOpenData& info, const QString& kindId, const QString& title,
                             const QString& fullName, const QString& content, rpc::Value& reply)
{
    // The check's text goes back to the panel that asked (it shows it and stops its send there).
    remote::BusinessReply answer = m_rpc->upload(kindId, title, fullName, content);
    info.Result = answer.ok();
    reply = std::move(answer.value);
    if (answer.status == remote::BusinessReply::Status::BadArguments)
        info.Error = answer.detail;
}

// ---- Opening conversations ---------------------------------------------------------------------------------------

int TFrmHWXChat::CheckOrder(const QString& ChatGUID, int lever)
{
    ParamText p;
    p.add(QStringLiteral("lever"), lever).add(QStringLiteral("ChatGUID"), ChatGUID).setResultDataset(true);
    rpc::Value reply;
    const bool answered = callBusiness(nullptr, QStringLiteral("HWX_CheckOrder"), p, reply);
    const QString result = firstReplyCell(reply, u"result");
    // Gives -1 when the call failed or the result cell is empty; otherwise the text is converted
    // with toInt.
    if (!answered || result.isEmpty())
        return -1;
    return result.toInt();
}

QString TFrmHWXChat::GetServiceStaff(int _DataAction)
{
    const ParamText p = ParamText::query(_DataAction, QStringLiteral("Crop"), loginData().CorpGUID);
    rpc::Value reply;
    if (!callBusiness(nullptr, QStringLiteral("HWX_GetZSKF"), p, reply))
        return {};
    // Empty when the call fails; otherwise the first row's SievID, which may itself be empty.
    return firstReplyCell(reply, u"SievID");
}

int TFrmHWXChat::OpenChat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID,
                          const QString& order, int _Lever, int _Chattype, const QString& _ChatCropGUID,
                          const QString& orderCaption)
{
    bool refused = false;
    // Only level-2 topics are checked. Any CheckOrder answer other than 0, including -1 for a
    // failed call, refuses the opening with -1.
    if (!forms::survives(this, [&] { refused = _Lever == 2 && CheckOrder(chatguid, 2) != 0; }) || refused)
        return -1;
    TChatData chat;
    chat.ChatID = chatguid;
    chat.ChatType = _Chattype;
    chat.Level = _Lever;
    chat.DestCorpID = CorpGUID;
    chat.AddUserCorpID = _ChatCropGUID;
    chat.Order = order;
    chat.OrderCaption = orderCaption;
    // With a destination user, the chat carries exactly that one user; otherwise no destination
    // users are set.
    if (!DesUserGUID.isEmpty()) {
        chat.DestUserIDs = {DesUserGUID};
        chat.DestUserCount = 1;
    }
    // The login copy is refreshed just before the check, so Hwx_check runs for the current user.
    kqpgcntrlChat->Logininfo = loginData();
    TCheckData check;
    if (!forms::survives(this, [&] { check = kqpgcntrlChat->Hwx_check(chat); }))
        return -1;
    // Without an answer there is no topic to open; a refusal says why (a failed call has said so already).
    if (!check.Refusal.isEmpty()
        && !forms::survives(this, [&] {
               m_context.services().messageDlg(check.Refusal, ui::Icon::Information, ui::Ok, this);
           }))
        return -1;
    // Without Answered and a CorpAID nothing opens. Otherwise the topic's id becomes CorpAID, and
    // the page's chat id is CorpBID, or the passed company GUID when CorpBID is empty.
    if (!check.Answered || check.CorpAID.isEmpty())
        return -1;
    chat.ChatID = check.CorpAID;
    TInitSheetData init;
    init.AddType = 1;
    init.NeedOpenData = true;
    init.InitType = 1;
    init.ChatID = check.CorpBID.isEmpty() ? _ChatCropGUID : check.CorpBID;

    // The window is shown before the page is made. The new-message hint is then closed, since the
    // user is now in the chat.
    if (isMinimized())
        showNormal();
    show();
    if (FNewMessage)
        FNewMessage->close();
    // If this step does not survive, the result is still 0, but raising and focusing are skipped.
    if (!forms::survives(this, [&] { kqpgcntrlChat->Newpage(init, chat); }))
        return 0;
    raise();
    activateWindow();
    focusActivePage();
    return 0;
}

// ---- What the poll thread found ----------------------------------------------------------------------------------

void TFrmHWXChat::showMessage(const TMsgData& msg)
{
    // One after another, in the order they came: showing a message may open its topic or fetch its picture while
    // the window stays live, and a message arriving meanwhile waits its turn.
    m_pendingMessages.append(msg);
    // A call made while the loop below runs only queues its message; the running loop picks it up,
    // so messages are never shown interleaved.
    if (m_showingMessage)
        return;
    m_showingMessage = true;
    while (!m_pendingMessages.isEmpty())
        if (!forms::survives(this, [&] { showOneMessage(m_pendingMessages.takeFirst()); }))
            return;
    m_showingMessage = false;
}

void TFrmHWXChat::showOneMessage(const TMsgData& msg)
{
    // Messages with no sender are dropped before any page is touched.
    if (msg.SenderID.isEmpty())
        return;
    if (!forms::survives(this, [&] { placeMessage(msg); }))
        return;
    // A visible window only flashes in the taskbar. A hidden one remembers the message's chat for
    // the hint's view action and pops the new-message hint.
    if (isVisible()) {
        QApplication::alert(this, 1);
    } else {
        m_newestMessageChat = msg.ChatCorpID;
        newHint(0);
    }
}

void TFrmHWXChat::placeMessage(const TMsgData& msg)
{
    if (msg.ChatData.ChatID.isEmpty()) {
        // No topic came with it: it can only join a conversation that is already open.
        if (kq::Tkqtabsheet* page = kqpgcntrlChat->Pageofchat(msg.ChatCorpID)) {
            // A message for a chat with no open page is dropped here.
            page->setMsghint(true);
            page->Addmsgto(msg);
        }
    } else {
        TInitSheetData init;
        init.AddType = 1;
        init.NeedOpenData = true;
        init.ChatID = msg.ChatCorpID;
        init.MsgData = msg;
        // InitType is 1 only for the first page, and 0 when pages already exist.
        init.InitType = kqpgcntrlChat->Pagecount() == 0 ? 1 : 0;
        kqpgcntrlChat->Newpage(init, msg.ChatData);
    }
}

void TFrmHWXChat::showNotices(const QList<TNoticeRow>& notices)
{
    // Without a notice window the notices go nowhere, but the hint still pops up.
    if (NoticeWindow)
        NoticeWindow->setNotices(notices);
    newHint(1);
}

TFrmKqMsgHint* TFrmHWXChat::preparedHint(QPointer<TFrmKqMsgHint>& slot, QWidget* owner, const QString& caption)
{
    // The pop-up is created only when the slot is empty; edition, caption and placement are
    // refreshed on every call.
    if (!slot)
        slot = new TFrmKqMsgHint(owner);
    slot->Edition = edition();
    slot->setWindowTitle(caption);
    slot->placeIn(workArea());
    return slot;
}

void TFrmHWXChat::newHint(int kind, const QString& text)
{
    // The colour is computed once, on first use, and shared by both hint kinds that use it.
    static const QColor red = ui::bgrColor(987135);
    if (kind == 0) {
        // While a new-message hint is on screen, another message neither replaces nor stacks it.
        if (FNewMessage && FNewMessage->isVisible())
            return;
        TFrmKqMsgHint* hint = preparedHint(FNewMessage, nullptr, QStringLiteral("新消息"));
        hint->AssociateFrm = this;
        // Reads m_newestMessageChat when clicked, so it goes to the chat of the latest hidden
        // message, not the one that raised the hint.
        hint->OnView = [this] {
            if (kq::Tkqtabsheet* page = kqpgcntrlChat->Pageofchat(m_newestMessageChat))
                kqpgcntrlChat->setActivepage(page);
            focusActivePage();
        };
        hint->AutoClose = false;
        hint->ShowButton(0);
        hint->popup();
    } else if (kind == 1) {
        if (FNewRemind && FNewRemind->isVisible())
            return;
        TFrmKqMsgHint* hint = preparedHint(FNewRemind, nullptr, QStringLiteral("新通知"));
        hint->setText(QStringLiteral("您有新的通知"), red);
        hint->AutoClose = false;
        hint->AssociateFrm = NoticeWindow.data();
        hint->ShowButton(0);
        hint->popup();
    } else if (kind == 3) {
        // A new pop-up for every reminder, freed when it closes; they stack at the same spot.
        QPointer<TFrmKqMsgHint> fresh;
        TFrmKqMsgHint* hint = preparedHint(fresh, nullptr, QStringLiteral("新单据提醒"));
        hint->setAttribute(Qt::WA_DeleteOnClose);
        const ReminderText r = parseReminder(text);
        hint->setText(r.label.isEmpty() ? QStringLiteral("新单据提醒") : r.label, red);
        hint->OrderType = r.orderType;
        // Only order type 1 closes on its own.
        hint->AutoClose = r.orderType == 1;
        hint->ShowButton(1);
        hint->popup();
        // FNewOrder follows the newest reminder; earlier ones stay open and are freed when they
        // close.
        FNewOrder = hint;
    }
}

// ---- Window ------------------------------------------------------------------------------------------------------

void TFrmHWXChat::frmCloseClick()
{
    // With one page or none, the window closes at once; with more, the user must answer Yes.
    if (kqpgcntrlChat->Pagecount() > 1) {
        const int answer = m_context.services().showMessage(
            this, ui::Message{QStringLiteral("您确定要关闭所有沟通窗口吗?"), QStringLiteral(" "), ui::Icon::Question,
                              ui::Yes | ui::No, ui::No});
        if (answer != ui::Yes)
            return;
    }
    // All pages are freed before hiding, so the window reopens with no pages.
    kqpgcntrlChat->Freeallpages();
    hide();
}

void TFrmHWXChat::closeEvent(QCloseEvent* event)
{
    // Closing hides the window; it lives as long as the chat.
    event->ignore();
    // The ignored event keeps Qt from closing the window; hiding is all that happens.
    hide();
}

void TFrmHWXChat::screenshotHotkey()
{
    // The screenshot tool belongs to the conversation pages; until one is open there is nothing to send it to.
    if (kqpgcntrlChat->Pagecount() == 0) {
        m_context.services().showMessage(
            this, ui::Message{QStringLiteral("您当前还没有打开任何沟通对象，无法进行截图。"), QString(),
                              ui::Icon::Information, ui::Ok, ui::NoButton});
        return;
    }
    // Only a conversation sheet with a ChartPanel can take the screenshot; any other page does
    // nothing.
    if (auto* page = qobject_cast<kq::TConversationSheet*>(kqpgcntrlChat->Activepage()))
        if (page->ChartPanel)
            page->ChartPanel->SnapScreen();
}

void TFrmHWXChat::showChatHotkey()
{
    // A minimised window is restored before it is raised and focused.
    if (isMinimized())
        showNormal();
    show();
    raise();
    focusActivePage();
}

void TFrmHWXChat::focusActivePage()
{
    // With no pages there is no active page, and nothing takes focus.
    if (kq::Tkqtabsheet* page = kqpgcntrlChat->Activepage())
        page->takeFocus();
}

}  // namespace chat
