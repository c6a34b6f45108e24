/*
 * Builds the left part of a conversation page and sends from it: a vertical splitter holds the
 * message area FMsgShow, whose entries all go through a MessageTimeline so they stand in time
 * order, and the send panel with the tool bar, the input FMsgEditor and the bottom buttons.
 * FSendbtnClick uploads each picture of the input, sends its file id and then the text, and writes
 * what was sent under a single own header entry. Files go through the page control's Postupload;
 * fileUploaded runs when one ends, and Fpendinguploads keeps the upload display up until the last
 * one has ended. Every dialog, upload and request runs inside forms::survives or
 * forms::unlessClosed, so a panel destroyed meanwhile does nothing more. The invite button builds
 * a topic from the conversation's two sides and runs the member picker, opening a new page only
 * when the picker is accepted.
 */
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"

#include "chat/kqChat.Base.h"
#include "chat/pages/ChatPageTools.h"
#include "chat/pages/ConversationLogic.h"
#include "chat/pages/kqPanelGrid.SelectUser.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "platform/core/Guid.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"
#include "remote/RemoteError.h"

#include <QDialog>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QVBoxLayout>

namespace kq {

namespace {

const QColor kPanelColour(227, 238, 251);

// A button of the bottom row: `width` by 25 pixels, pointing-hand cursor, and an object name so it
// can be found or styled by name.
QPushButton* barButton(QWidget* parent, const QString& text, int width, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFixedSize(width, 25);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The file dialog filter lists every format QImageReader can read; with only png and jpg it would
// be "图片 (*.png *.jpg)".
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    return QStringLiteral("图片 (") + patterns.join(u' ') + u')';
}

}  // namespace

Tchartpanel::Tchartpanel(TConversationSheet* sheet, QWidget* parent)
    : ConversationPart(sheet, parent)
{
    setObjectName(QStringLiteral("ChartPanel"));
    ui::fillBackground(this, kPanelColour);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setHandleWidth(3);
    // Neither the message area nor the send panel can be dragged down to nothing.
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter);

    FMsgShow = new TMessageEditor(m_ui, FSplitter);
    FMsgShow->setObjectName(QStringLiteral("FMsgShow"));
    // The timeline wraps FMsgShow's document; received and sent entries are all inserted through
    // it, placed by their time.
    m_timeline = std::make_unique<chatpages::MessageTimeline>(FMsgShow->document());
    FMsgShow->setMinimumHeight(80);
    FSplitter->addWidget(FMsgShow);

    FSendpnl = new QWidget(FSplitter);
    FSendpnl->setObjectName(QStringLiteral("SendPnl"));
    FSendpnl->setMinimumHeight(kSendPanelMin);
    FSendpnl->setMaximumHeight(kSendPanelMax);
    FSplitter->addWidget(FSendpnl);
    // Extra height goes to the message area; the send panel keeps its height, within kSendPanelMin
    // and kSendPanelMax, starting at kSendPanelHeight.
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    FSplitter->setSizes({400, kSendPanelHeight});

    auto* bottom = new QVBoxLayout(FSendpnl);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    // buildToolBar and buildButtons create FCtrpnl and FBtnpnl, so each must run before its widget
    // is added to the layout.
    buildToolBar();
    bottom->addWidget(FCtrpnl);
    FMsgEditor = new TMessageDisplay(FSendpnl);
    bottom->addWidget(FMsgEditor, 1);
    buildButtons();
    bottom->addWidget(FBtnpnl);

    // The input's send request clicks the send button, so it takes the same path as a click on
    // "发送".
    connect(FMsgEditor, &TMessageDisplay::sendRequested, FSendbtn, &QPushButton::click);
    // A picture opened in the input or in the message area shows in the same viewer.
    auto openPicture = [this](const QImage& picture) { chatpages::tools().showPicture(window(), m_ui, picture, {}); };
    connect(FMsgEditor, &TMessageDisplay::pictureOpened, this, openPicture);
    connect(FMsgShow, &TMessageEditor::pictureOpened, this, openPicture);
}

TfrmKqSelectUser* Tchartpanel::picker() const
{
    return Fpicker;
}

Tchartpanel::~Tchartpanel()
{
    // The picker is made without a parent, so no widget deletes it; if it is already gone the
    // QPointer is null and the delete does nothing.
    delete Fpicker.data();
}

void Tchartpanel::buildToolBar()
{
    FCtrpnl = new QWidget(FSendpnl);
    FCtrpnl->setObjectName(QStringLiteral("FCtrpnl"));
    FCtrpnl->setFixedHeight(kToolBarHeight);
    // One row per tool button: the member to fill, the index of its embedded glyph, tooltip and
    // accessible name, object name, and click handler.
    struct Tool {
        TKqSpeedButton** slot;
        int glyph;
        const char16_t* hint;
        const char16_t* name;
        void (Tchartpanel::*handler)();
    };
    const Tool tools[] = {
        {&FSendpicbtn, 0, u"发送图片", u"FSendpicbtn", &Tchartpanel::FSendpicbtnClick},
        {&FSendfilebtn, 1, u"发送文件", u"FSendfilebtn", &Tchartpanel::FSendfilebtnClick},
        {&FCutpicbtn, 2, u"屏幕截图(Ctrl+Q)", u"FCutpicbtn", &Tchartpanel::SnapScreen},
        {&FAdduserbtn, 3, u"邀请成员", u"FAdduserbtn", &Tchartpanel::FAdduserbtnClick},
        {&FJsqbtn, 4, u"系统计算器", u"FJsqbtn", &Tchartpanel::FJsqbtnClick},
        {&FQrybtn, 5, u"查看历史记录", u"FQrybtn", &Tchartpanel::FQrybtnClick},
    };
    // The tool bar has no layout: buttons sit at x = 1, 37, 73, 109, 145 and 181 (25 wide, 11
    // apart); the resize filter then moves the history button to the right end.
    int left = 1;
    for (const Tool& t : tools) {
        auto* b = new TKqSpeedButton(FCtrpnl);
        b->setObjectName(QString::fromUtf16(t.name));
        b->setFlat(true);
        b->setFixedSize(25, 25);
        b->setToolTip(QString::fromUtf16(t.hint));
        // Unlike the panel grid's other speed buttons these are commands a keyboard user needs: Tab stops, named.
        b->setFocusPolicy(Qt::TabFocus);
        b->setAccessibleName(QString::fromUtf16(t.hint));
        b->setIcon(QIcon(embeddedPng(t.glyph)));
        b->setIconSize(QSize(16, 16));
        b->move(left, 2);
        left += 25 + 11;
        connect(b, &QToolButton::clicked, this, t.handler);
        *t.slot = b;
    }
    // The panel filters the tool bar's resize events to keep the history button at the right.
    FCtrpnl->installEventFilter(this);
}

bool Tchartpanel::eventFilter(QObject* watched, QEvent* event)
{
    // The history button sits at the right end of the tool bar.
    if (watched == FCtrpnl && event->type() == QEvent::Resize)
        FQrybtn->move(FCtrpnl->width() - FQrybtn->width() - 4, 2);
    // The event is never consumed; the tool bar still gets its resize.
    return QWidget::eventFilter(watched, event);
}

void Tchartpanel::buildButtons()
{
    FBtnpnl = new QWidget(FSendpnl);
    FBtnpnl->setFixedHeight(30);
    auto* row = new QHBoxLayout(FBtnpnl);
    row->setContentsMargins(4, 2, 4, 3);
    row->setSpacing(6);
    FOutbtn = barButton(FBtnpnl, QStringLiteral("退出本群"), 70, QStringLiteral("FOutbtn"));
    FClosebtn = barButton(FBtnpnl, QStringLiteral("关闭"), 60, QStringLiteral("FClosebtn"));
    FSendbtn = barButton(FBtnpnl, QStringLiteral("发送"), 60, QStringLiteral("FSendbtn"));
    FSendbtn->setToolTip(QStringLiteral("快捷方式(Ctrl+Enter)"));
    // As the default button, "发送" also responds to Enter in the dialog sense.
    FSendbtn->setDefault(true);
    row->addWidget(FOutbtn);
    // The stretch keeps "退出本群" on the left and pushes "关闭" and "发送" to the right.
    row->addStretch(1);
    row->addWidget(FClosebtn);
    row->addWidget(FSendbtn);
    connect(FOutbtn, &QPushButton::clicked, this, &Tchartpanel::FOutbtnClick);
    connect(FClosebtn, &QPushButton::clicked, this, &Tchartpanel::FClosebtnClick);
    connect(FSendbtn, &QPushButton::clicked, this, &Tchartpanel::FSendbtnClick);
}

// ---- the message area --------------------------------------------------------------------------------------------

bool Tchartpanel::Addmsgto(const TMsgData& msg)
{
    // Without a conversation nothing is shown and the result is false.
    if (!m_conversation)
        return false;
    Tkqpagecontrol* pc = m_conversation->Pagecontrol();
    // A default loader is used unless the page control has its own picture loader.
    chat::PictureLoader loader;
    if (pc && pc->Pictureloader)
        loader = pc->Pictureloader;
    // AddMsgToView writes through this callback, and the timeline inserts the message at its
    // Credate, so a message that arrives late still lands in time order.
    const auto place = [this, &msg](const chatpages::MessageTimeline::Writer& write) {
        m_timeline->insert(msg.Credate, write);
    };
    const bool added =
        chat::AddMsgToView(*FMsgShow->document(), msg, m_conversation->login().CorpShortName, loader, place);
    // Only a message that added something scrolls the view.
    if (added)
        FMsgShow->scrollToBottom();
    return added;
}

void Tchartpanel::appendLine(int& entry, const QString& text, int textStyle, int paraStyle)
{
    QString plain = text;
    // Windows line breaks become single newlines so each counts as one paragraph break.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const auto write = [&](QTextCursor& cursor) {
        cursor.setBlockFormat(chat::MessageStyles::paragraph(paraStyle));
        cursor.insertText(plain, chat::MessageStyles::text(textStyle));
    };
    // With no entry yet the line becomes an entry stamped now, and `entry` is set so later lines
    // of the same send extend it.
    if (entry < 0)
        entry = m_timeline->insert(chatpages::tools().now(), write);
    else
        m_timeline->extend(entry, write);
    FMsgShow->scrollToBottom();
}

void Tchartpanel::addHeaderOnce(int& entry)
{
    // A set `entry` means the header is already there, so a send gets one header; without a
    // conversation `entry` stays -1.
    if (entry >= 0 || !m_conversation)
        return;
    const QDateTime now = chatpages::tools().now();
    entry = m_timeline->insert(now, [&](QTextCursor& cursor) {
        cursor.setBlockFormat(chat::MessageStyles::paragraph(2));
        cursor.insertText(chatpages::ownHeader(m_conversation->login(), now), chat::MessageStyles::text(6));
    });
    FMsgShow->scrollToBottom();
}

void Tchartpanel::appendPicture(int entry, const QImage& picture, const QString& name)
{
    const QUrl url(QStringLiteral("sentpic://") + name);
    FMsgShow->document()->addResource(QTextDocument::ImageResource, url, picture);
    // The shown size is derived from the picture size and the view width by sentPictureSize; the
    // stored image is not rescaled.
    const QSize shown = chatpages::sentPictureSize(picture.size(), FMsgShow->width());
    QTextImageFormat f;
    f.setName(url.toString());
    f.setWidth(shown.width());
    f.setHeight(shown.height());
    m_timeline->extend(entry, [&](QTextCursor& cursor) {
        cursor.setBlockFormat(chat::MessageStyles::paragraph(4));
        cursor.insertImage(f);
    });
    FMsgShow->scrollToBottom();
}

// ---- sending -----------------------------------------------------------------------------------------------------

bool Tchartpanel::Sendtoserver(const QString& text, const QString& picId, const QString& fileName,
                               const QString& fileId)
{
    // Without a conversation nothing is sent and the result is false.
    if (!m_conversation)
        return false;
    rpc::Value reply;
    const ParamText p =
        chatpages::sendMsgParams(m_conversation->login(), m_conversation->Cropinfoa, text, picId, fileId, fileName);
    // True only when the request succeeded and its reply is a record whose Result is true.
    return m_conversation->request(QStringLiteral("HWX_SendMsg"), p, reply) && reply.isRecord()
           && reply.record().boolean(u"Result");
}

void Tchartpanel::FSendbtnClick()
{
    // Every upload and send waits with the window live; a panel closed meanwhile sends nothing more.
    // Pictures stand in the text as object characters; the text is what remains.
    QString text = FMsgEditor->toPlainText();
    // Object replacement characters are the pictures' places in the text, so removing them leaves
    // the plain text.
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    // Nothing to send when the text is blank and the input holds no items.
    if (text.trimmed().isEmpty() && !FMsgEditor->hasItems()) {
        m_ui.messageDlg(QStringLiteral("请先输入您要发送的内容。"), ui::Icon::Information, ui::Ok, this);
        return;
    }
    Tkqpagecontrol* pc = m_conversation ? m_conversation->Pagecontrol() : nullptr;
    // One `entry` for the whole send, so all pictures and the text sit under one header.
    int entry = -1;
    for (const QImage& picture : FMsgEditor->pictures()) {
        // Each picture goes through its own temporary JPG file, removed when the iteration ends;
        // one that cannot be opened is skipped.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zv_XXXXXX.jpg"));
        if (!file.open())
            continue;
        picture.save(&file, "JPG");
        file.close();
        QString picId;
        rpc::Value reply;
        TOpenData info;
        info.IsThread = true;
        if (!forms::survives(this, [&] {
                if (pc && pc->Requests)
                    pc->Requests->Updatefile(this, info, chat::kFgChatPicture, QStringLiteral("BMP"),
                                             file.fileName(), QStringLiteral("BMP"), reply);
            }))
            return;
        if (!info.Error.isEmpty()) {
            // The pictures sent so far stay sent; the rest, and the text, stay in the input.
            remote::showRemoteError(info.Error, m_ui, this);
            return;
        }
        // A file id is taken only from a successful upload whose reply record has Result true.
        if (info.Result && reply.isRecord() && reply.record().boolean(u"Result"))
            picId = reply.record().text(u"FileID");
        // A picture without an id, or whose send fails below, is skipped and is then dropped from
        // the input by the clear at the end.
        if (picId.isEmpty())
            continue;
        bool sent = false;
        if (!forms::survives(this, [&] { sent = Sendtoserver(QString(), picId, QString(), QString()); }))
            return;
        if (!sent)
            continue;
        addHeaderOnce(entry);
        QImage shown;
        // The view shows the JPG as reloaded, falling back to the original image if the file
        // cannot be read back.
        shown.load(file.fileName(), "JPG");
        // The resource name is the file id and a running number; the third picture sent with id
        // "A1" gets "A1-3".
        appendPicture(entry, shown.isNull() ? picture : shown, picId + u'-' + QString::number(++Fpicturenames));
    }
    if (!text.trimmed().isEmpty()) {
        bool sent = false;
        if (!forms::survives(this, [&] { sent = Sendtoserver(text, QString(), QString(), QString()); }))
            return;
        if (sent) {
            addHeaderOnce(entry);
            appendLine(entry, text.trimmed(), 8, 4);
        } else {
            // A failed text send writes the failure line without a header, as an entry of its own
            // when no picture was sent.
            appendLine(entry, chatpages::sendFailedText(text), 8, 4);
        }
    }
    // The input is cleared only when the send ran to its end.
    FMsgEditor->clear();
}

void Tchartpanel::FSendpicbtnClick()
{
    const QString path = m_ui.openFileName(this, QStringLiteral("选择图片"), imageFilter());
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        m_ui.messageDlg(QStringLiteral("不能识别图片格式。"), ui::Icon::Information, ui::Ok, this);
        return;
    }
    // The picture only goes into the input; it is sent with the next "发送".
    FMsgEditor->AddBitmapToDisplay(picture);
}

void Tchartpanel::SnapScreen()
{
    const QImage picture = chatpages::tools().takeScreenshot(window(), m_ui);
    // A null or zero-sized screenshot, such as a cancelled one, adds nothing.
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0)
        FMsgEditor->AddBitmapToDisplay(picture);
}

// ---- files -------------------------------------------------------------------------------------------------------

void Tchartpanel::FSendfilebtnClick()
{
    Tkqpagecontrol* pc = m_conversation ? m_conversation->Pagecontrol() : nullptr;
    // Without a page control able to post uploads the button does nothing.
    if (!pc || !pc->Postupload)
        return;
    const QString path = m_ui.openFileName(this, QString(), QString());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    showUploadDisplay(path);
    // Each posted upload is counted here and uncounted by the endUploadDisplay call in
    // fileUploaded.
    ++Fpendinguploads;
    TCallBackUpdateFile request{chat::kFgChatPicture, QStringLiteral("BMP"), path, QStringLiteral("BMP"), 0};
    // The upload runs elsewhere and reports back through fileUploaded on this panel.
    pc->Postupload(request, this, [this](const TUploadResult& r) { fileUploaded(r); });
}

void Tchartpanel::fileUploaded(const TUploadResult& result)
{
    if (!result.Error.isEmpty()) {
        // If the panel is gone after the error dialog, it returns before touching the upload
        // display.
        if (!forms::survives(this, [&] { m_ui.messageDlg(result.Error, ui::Icon::Error, ui::Ok, this); }))
            return;
    } else if (result.Result && result.RtcResult.isRecord() && result.RtcResult.record().boolean(u"Result")) {
        const QString fileId = result.RtcResult.record().text(u"FileID");
        if (!fileId.isEmpty() && m_conversation) {
            // Each finished upload gets its own header entry.
            int entry = -1;
            addHeaderOnce(entry);
            const QString name = QFileInfo(result.FileName).fileName();
            // The note is sent as the message text, with the file name and id, for the other side.
            const QString note =
                m_conversation->login().UserShortName + QStringLiteral("上传了") + name + QStringLiteral("到文件共享");
            bool sent = false;
            if (!forms::survives(this, [&] { sent = Sendtoserver(note, QString(), name, fileId); }))
                return;
            // Whether it reports success or failure depends on whether the note was sent, not on
            // the upload.
            const QString line = QStringLiteral("您的文件 ") + result.FileName
                                 + (sent ? QStringLiteral(" 上传成功!") : QStringLiteral(" 上传失败!"));
            appendLine(entry, line.trimmed(), 8, 4);
        }
    }
    // Reached after an error, a success or a non-success reply alike, so every upload ends its
    // count.
    endUploadDisplay();
}

void Tchartpanel::showUploadDisplay(const QString& path)
{
    // The tool bar grows to kToolBarUploadHeight to make room for the label and animation under
    // the buttons.
    FCtrpnl->setFixedHeight(kToolBarUploadHeight);
    // Label, image and movie are made by the first upload and reused while others run.
    if (!FUflable) {
        FUflable = new QLabel(FCtrpnl);
        FUflable->setObjectName(QStringLiteral("FUflable"));
        FUflable->setTextFormat(Qt::PlainText);
        FUfimage = new QLabel(FCtrpnl);
        FUfimage->setFixedSize(30, 30);
        FUfgif = new QMovie(FUfimage);
        LoadGifFromHex(FUfgif, 0);
        FUfimage->setMovie(FUfgif);
    }
    // The display names the file sent last; it stays until every upload has ended.
    FUflable->setText(QStringLiteral("文件【") + path + QStringLiteral("】正在上传中。"));
    FUflable->adjustSize();
    FUflable->move(1, 32);
    // The animation sits 5 pixels right of the label, whose width depends on the path.
    FUfimage->move(FUflable->geometry().right() + 5, 30);
    FUflable->show();
    FUfimage->show();
    FUfgif->start();
}

void Tchartpanel::endUploadDisplay()
{
    // The count never drops below zero, and the display is removed only when it reaches zero.
    if (Fpendinguploads > 0)
        --Fpendinguploads;
    if (Fpendinguploads > 0 || !FUflable)
        return;
    // The movie is stopped before its parent label is deleted.
    FUfgif->stop();
    delete FUflable;
    delete FUfimage;  // with its movie
    FUflable = nullptr;
    FUfimage = nullptr;
    FUfgif = nullptr;
    FCtrpnl->setFixedHeight(kToolBarHeight);
}

// ---- the conversation --------------------------------------------------------------------------------------------

void Tchartpanel::FAdduserbtnClick()
{
    if (!m_conversation || !m_conversation->Pagecontrol())
        return;
    const TCorpData& a = m_conversation->Cropinfoa;
    TInitSheetData init;
    init.AddType = 1;
    init.InitType = 2;
    init.NeedOpenData = true;
    TChatData topic;
    // For a conversation of ChatType 0 the topic becomes ChatType 1 with a fresh GUID; otherwise
    // the existing ChatID is kept and the page opens on the ChatCorpID.
    topic.ChatType = a.ChatType == 0 ? 1 : a.ChatType;
    topic.Level = a.Level;
    if (a.ChatType != 0) {
        topic.ChatID = a.ChatID;
        init.ChatID = a.ChatCorpID;
    } else {
        topic.ChatID = guid::newGuidString();
    }
    topic.DestCorpID = a.CorpID;
    topic.AddUserCorpID = m_conversation->Cropinfob.CorpID;
    // The topic's destination users are side B's users, with their count.
    topic.DestUserIDs = m_conversation->sideBUserIds();
    topic.DestUserCount = int(topic.DestUserIDs.size());
    int addtype = 0;
    // A ChatType 0 conversation can only become a new group: unless the user answers Yes the
    // invite stops, and otherwise the picker runs with addtype 1.
    if (a.ChatType == 0) {
        const int answer = forms::unlessClosed(this, [&] {
            return m_ui.showMessage(this, ui::Message{QStringLiteral("当前对话不能直接添加成员,您要建立新群吗？"),
                                                      QStringLiteral("确认信息"), ui::Icon::Question,
                                                      ui::Yes | ui::No, ui::No});
        });
        if (answer != ui::Yes)
            return;
        addtype = 1;
    }
    // The picker is made once and reused by later invites; the destructor deletes it.
    if (!Fpicker)
        Fpicker = new TfrmKqSelectUser(m_ui, nullptr);
    Fpicker->addtype = addtype;
    // GetUser must come before the tables are filled and Filltree after, in this order.
    Fpicker->GetUser(topic);
    Tkqpagecontrol* pc = m_conversation->Pagecontrol();
    // Fills the picker's users (kbmtbl4) and groups (kbmtbl3) for the tree.
    pc->Openuserdata(Fpicker->kbmtbl4, Fpicker->kbmtbl3, QStringLiteral("2"));
    Fpicker->Filltree();
    // Only "添加" goes on: closing the picker leaves the conversation as it was.
    if (forms::unlessClosed(this, [&] { return m_ui.execDialog(Fpicker); }) != QDialog::Accepted || !m_conversation)
        return;
    // The new page opens with the users (and caption) the picker left in NewChat.
    m_conversation->Pagecontrol()->Newpage(init, Fpicker->NewChat);
}

void Tchartpanel::FOutbtnClick()
{
    if (!m_conversation)
        return;
    // The conversation is checked again after the question, since it may have closed while the
    // dialog was open.
    if (!forms::unlessClosed(this, [&] {
            return m_ui.askYesNo(QStringLiteral("您确定要退出本群吗？退出后将不能接收本群的信息。"),
                                 QStringLiteral("确认"), this, ui::Yes);
        })
        || !m_conversation)
        return;
    ParamText p;
    p.add(QStringLiteral("ChatCropItemGUID"), m_conversation->Cropinfob.ChatTopicID)
        .add(QStringLiteral("myuserguid"), m_conversation->login().UserGUID)
        .setResultDataset(true);
    rpc::Value reply;
    // A failed request leaves the page open.
    if (!ask(QStringLiteral("HWX_OutChat"), p, reply))
        return;
    const rpc::Table t = chat::replyTable(reply, QStringLiteral("Dataset0"));
    const qsizetype col = t.fieldIndex(u"Result");
    // A first row of Dataset0 whose Result is "2" gets the only-one-member message and keeps the
    // page; any other answer closes the page.
    const bool lastMember = reply.isRecord() && col >= 0 && !t.rows.isEmpty() && t.rows[0][col].toText() == u"2";
    if (lastMember) {
        m_ui.messageDlg(QStringLiteral("无法退出,因为该群内本方只有一个人"), ui::Icon::Information, ui::Ok,
                                  this);
        return;
    }
    m_conversation->closePage();
}

void Tchartpanel::FClosebtnClick()
{
    if (m_conversation)
        m_conversation->closePage();
}

void Tchartpanel::FJsqbtnClick()
{
    // Every desktop names its calculator differently: the first of the usual ones that is installed.
    static const QStringList calculators{
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),        QStringLiteral("mate-calc"),
        QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("qalculate-qt"),
        QStringLiteral("xcalc")};
    // startProgram gets the whole list; the message shows only when none of the programs started.
    if (!chatpages::tools().startProgram(calculators))
        m_ui.messageDlg(QStringLiteral("没有找到系统计算器，请先安装一个计算器程序。"), ui::Icon::Information,
                                  ui::Ok, this);
}

void Tchartpanel::FQrybtnClick()
{
    if (m_conversation)
        m_conversation->showHistory();
}

}  // namespace kq
