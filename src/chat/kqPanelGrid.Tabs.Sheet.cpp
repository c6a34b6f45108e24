// The page of one conversation: caption, message area, and the topic opening on the server.

#include "chat/kqChat.Base.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/pages/ConversationLogic.h"
#include "forms/Dialogs.h"
#include "platform/core/Vocabulary.h"
#include "platform/widgets/SetChanged.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kq {

// Only the first row is read; an empty table or a missing column gives empty text, and Level 0
// because empty text converts to 0. ChatType is not in the row, so callers set it themselves.
TCorpData sideOf(const rpc::Table& t)
{
    TCorpData d;
    d.ChatTopicID = chat::firstCell(t, u"ChatCropItemGUID");
    d.ChatCorpID = chat::firstCell(t, u"ChatCropGUID");
    d.CorpShortName = chat::firstCell(t, u"ShortName");
    d.CorpID = chat::firstCell(t, u"CropGUID");
    d.OrderNum = chat::firstCell(t, u"DocNum");
    d.ChatID = chat::firstCell(t, u"ChatGuid");
    d.Level = chat::firstCell(t, u"Lever").toInt();
    d.OrderID = chat::firstCell(t, u"Order");
    d.ChatCaption = chat::firstCell(t, u"Caption");
    return d;
}

// The new page puts itself at the end of the control's list and refreshes the tabs, so callers
// only construct it. It starts hidden until activate shows it; the title and message area are the
// base content that replaceContent removes.
Tkqtabsheet::Tkqtabsheet(Tkqpagecontrol* pagecontrol)
    : QWidget(pagecontrol)
    , Fpagecontrol(pagecontrol)
{
    setAutoFillBackground(false);
    setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    Ftitle = makeTitle(this);
    layout->addWidget(Ftitle);
    Fmessages = new QTextBrowser(this);
    Fmessages->setObjectName(QStringLiteral("rvMessages"));
    Fmessages->setOpenLinks(false);
    Fmessages->setFrameShape(QFrame::NoFrame);
    Fmessages->setStyleSheet(QStringLiteral("QTextBrowser { background: white; border: 1px solid #c5d7ea; }"));
    Fmessages->document()->setDefaultFont(chat::MessageStyles::font());
    layout->addWidget(Fmessages, 1);
    pagecontrol->Fpages.append(this);
    pagecontrol->Invalidatetabs();
}

Tkqtabsheet::~Tkqtabsheet()
{
    // A page deleted directly still leaves the list; once removePage or the control's destructor
    // has cleared Fpagecontrol nothing is called.
    if (Fpagecontrol)
        Fpagecontrol->removePage(this);
}

int Tkqtabsheet::Pageindex() const
{
    // -1 once the page is unlinked from its control.
    return Fpagecontrol ? int(Fpagecontrol->Fpages.indexOf(const_cast<Tkqtabsheet*>(this))) : -1;
}

void Tkqtabsheet::setCaption(const QString& caption)
{
    Fcaption = caption;
    if (Fpagecontrol)
        Fpagecontrol->Invalidatetabs();
}

void Tkqtabsheet::setTabvisible(bool visible)
{
    Ftabvisible = visible;
    if (Fpagecontrol)
        Fpagecontrol->Invalidatetabs();
}

void Tkqtabsheet::setMsghint(bool on)
{
    // The active page shows its news itself.
    if (on && Fpagecontrol && Fpagecontrol->Activepage() == this)
        on = false;
    if (!ui::setChanged(Fmsghint, on))
        return;
    if (Fpagecontrol)
        Fpagecontrol->Invalidatetabs();
}

bool Tkqtabsheet::call(const QString& business, const ParamText& params, rpc::Value& reply)
{
    // Without a control or Requests no call is attempted; otherwise the page goes as the sender.
    if (!Fpagecontrol || !Fpagecontrol->Requests)
        return false;
    return Fpagecontrol->Requests->callBusiness(this, business, params, reply);
}

void Tkqtabsheet::NewSheet(const TInitSheetData& init, const TChatData& chat)
{
    // Both sides are filled provisionally from the request; Filltopic later replaces them whole
    // when the topic opens.
    Cropinfoa.ChatCorpID = init.ChatID;
    Cropinfoa.ChatID = chat.ChatID;
    Cropinfoa.Level = chat.Level;
    Cropinfoa.ChatType = chat.ChatType;
    Cropinfoa.CorpID = chat.DestCorpID;
    Cropinfoa.CorpShortName = chat.CorpShortName;
    Cropinfob.ChatCorpID = init.ChatID;
    Cropinfob.CorpID = Fpagecontrol ? Fpagecontrol->Logininfo.CorpGUID : QString();
    // The order caption stands in when the chat has no short name; setCaption refreshes the tabs
    // before the title copies the caption.
    const QString name = chat.CorpShortName.isEmpty() ? chat.OrderCaption : chat.CorpShortName;
    setCaption(chatpages::levelPrefix(chat.Level) + name);
    if (Ftitle)
        Ftitle->setText(Fcaption);
}

QLabel* Tkqtabsheet::makeTitle(QWidget* parent)
{
    auto* title = new QLabel(QStringLiteral("澄岚商联网"), parent);
    // Plain text keeps a caption from being read as markup.
    title->setTextFormat(Qt::PlainText);
    QFont f = chat::MessageStyles::font();
    f.setPointSize(15);
    f.setBold(true);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    return title;
}

bool Tkqtabsheet::Opendata(const TChatData& chat)
{
    if (!Fpagecontrol || !Fpagecontrol->isLoggedIn())
        return false;
    rpc::Value reply;
    const ParamText params = chatpages::newChatParams(chat, Fpagecontrol->Logininfo);
    // A false from the wrapped call ends here with no message to the user.
    if (!forms::unlessClosed(this, [&] { return call(QStringLiteral("HWX_NewChat"), params, reply); }))
        return false;
    const int result = chat::firstCell(chat::replyTable(reply, QStringLiteral("Dataset0")), u"result").toInt();
    // Dataset0's result values 1 and 2 are the two refusals shown to the user; any other value,
    // including a missing one (read as 0), counts as opened.
    if (result == 1 || result == 2) {
        if (Fpagecontrol->Showmessage)
            Fpagecontrol->Showmessage(result == 1 ? domain::refusals::noTopicRight
                                                  : QStringLiteral("此询价沟通话题已经过期!"));
        return false;
    }
    Filltopic(reply, chat);
    return true;
}

void Tkqtabsheet::Filltopic(const rpc::Value& reply, const TChatData& chat)
{
    // Dataset2 holds the counterpart and Dataset4 the own side; rebuilding both drops the
    // provisional values from NewSheet, so ChatType is copied back from the request.
    const rpc::Table sideA = chat::replyTable(reply, QStringLiteral("Dataset2"));
    Cropinfoa = sideOf(sideA);
    Cropinfob = sideOf(chat::replyTable(reply, QStringLiteral("Dataset4")));
    Cropinfoa.ChatType = Cropinfob.ChatType = chat.ChatType;
    const chatpages::TopicTitles titles =
        chatpages::topicTitles(Cropinfoa.Level, chat.ChatType, Cropinfoa.CorpShortName,
                               chat::firstCell(sideA, u"Caption"),
                               chatpages::documentKind(chat::replyTable(reply, QStringLiteral("Dataset6"))));
    // The bar title replaces the Caption that sideOf read, and the tab gets its own caption from
    // the same titles.
    Cropinfoa.ChatCaption = titles.bar;
    setCaption(titles.tab);
    if (Ftitle)
        Ftitle->setText(titles.bar);
}

void Tkqtabsheet::Regetuser(const QString& itemA, const QString& itemB, const QStringList& users, int addType)
{
    if (!Fpagecontrol || !Fpagecontrol->isLoggedIn())
        return;
    rpc::Value reply;
    const ParamText params = chatpages::regetUserParams(itemA, itemB, users, addType);
    // Fillusers runs only when the wrapped call returned true; logged out, nothing is sent.
    if (forms::unlessClosed(this, [&] { return call(QStringLiteral("HWX_ReGetUser"), params, reply); }))
        Fillusers(reply);
}

void Tkqtabsheet::Fillusers(const rpc::Value&) {}

void Tkqtabsheet::replaceContent(QTextBrowser* messages)
{
    // Only the first call deletes the base layout, title and message area; deleting a layout does
    // not delete its widgets, so they go explicitly. Later calls only swap the pointer and delete
    // nothing. Ftitle is cleared so NewSheet and Filltopic stop writing to it.
    if (Fbasecontent) {
        Fbasecontent = false;
        delete layout();
        delete Ftitle;
        Ftitle = nullptr;
        delete Fmessages;
    }
    Fmessages = messages;
}

void Tkqtabsheet::Addmsgto(const TMsgData& msg)
{
    // A page whose message area was replaced by null drops messages.
    if (!Fmessages)
        return;
    const QString own = Fpagecontrol ? Fpagecontrol->Logininfo.CorpShortName : QString();
    chat::PictureLoader loader;
    // Without a control or Pictureloader the loader stays empty.
    if (Fpagecontrol && Fpagecontrol->Pictureloader)
        loader = Fpagecontrol->Pictureloader;
    // The view scrolls to the end only when the message was added.
    if (chat::AddMsgToView(*Fmessages->document(), msg, own, loader))
        Fmessages->moveCursor(QTextCursor::End);
}

void Tkqtabsheet::paintEvent(QPaintEvent*)
{
    // A horizontal blend from the page colour to a pale blue.
    QPainter p(this);
    // The whole page is painted each time; the constructor turns automatic background filling off,
    // so this is the only background.
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, Fcolor);
    g.setColorAt(1, QColor(218, 233, 239));
    p.fillRect(rect(), g);
}

}  // namespace kq
