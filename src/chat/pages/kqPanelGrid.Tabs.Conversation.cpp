/*
 * Builds one conversation page and routes the topic's server data into it. The first NewSheet with
 * AddType 1 lays out three parts: a caption bar that drags the page control's window, the chart
 * panel, and a 295-px inner page control whose Sheetfactory turns each Newpage into a TInfoSheet
 * for AddTypes 2 to 5. NewSheet then caches the members, document, files and history pages, and
 * Filltopic and Fillusers hand their reply datasets to those caches. The caches stay null until
 * NewSheet has built them, so every later call checks them before use.
 */
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"

#include "chat/kqChat.Base.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/pages/ConversationLogic.h"
#include "chat/pages/kqPanelGrid.Tabs.ChartPanel.h"
#include "chat/pages/kqPanelGrid.Tabs.DocumentPage.h"
#include "chat/pages/kqPanelGrid.Tabs.HistoryPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MembersPage.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "chat/pages/kqPanelGrid.Tabs.SharedFilesPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kq {

namespace {

// Caption bar height; NewSheet also uses it to centre the title label vertically.
constexpr int kCaptionHeight = 40;
// Fixed width of the information control; the chart side takes all remaining width.
constexpr int kInfoWidth = 295;

}  // namespace

// ---- the caption bar ---------------------------------------------------------------------------------------------

Tmovebasepanel::Tmovebasepanel(QWidget* parent, QColor from, QColor to)
    : QWidget(parent)
    , m_from(from)
    , m_to(to)
{
    // A fixed height lets the page's vertical layout give all the rest of the height to the body.
    setFixedHeight(kCaptionHeight);
}

void Tmovebasepanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient vector runs from x 0 to the full width at y 0, so colour changes only from left
    // to right: m_from at the left edge, m_to at the right.
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, m_from);
    g.setColorAt(1, m_to);
    p.fillRect(rect(), g);
}

void Tmovebasepanel::mousePressEvent(QMouseEvent* event)
{
    Fcanmove = true;
    // Keeps the press point relative to the window's top-left in global coordinates. Example:
    // window at (100,100), press at (130,110) gives (30,10); a move to (200,150) then places the
    // window at (170,140), so the grab point stays under the cursor. With no LinkForm the offset
    // is the global point itself.
    FDonwpoint = event->globalPosition().toPoint() - (LinkForm ? LinkForm->pos() : QPoint());
}

void Tmovebasepanel::mouseMoveEvent(QMouseEvent* event)
{
    // A maximized window is never moved, and the QPointer turns null if the linked window is
    // destroyed, which also stops the drag.
    if (Fcanmove && LinkForm && !LinkForm->isMaximized())
        LinkForm->move(event->globalPosition().toPoint() - FDonwpoint);
}

void Tmovebasepanel::mouseReleaseEvent(QMouseEvent*)
{
    // Ends the drag, so later move events do nothing until the next press.
    Fcanmove = false;
}

// ---- the conversation page ---------------------------------------------------------------------------------------

TConversationSheet::TConversationSheet(Tkqpagecontrol* pagecontrol)
    : Tkqtabsheet(pagecontrol)
{
    setObjectName(QStringLiteral("ConversationSheet"));
}

TConversationSheet::~TConversationSheet() = default;

const TLoginData& TConversationSheet::login() const
{
    // Fallback for a sheet with no page control: a default-constructed static, so the returned
    // reference stays valid.
    static const TLoginData none;
    return Pagecontrol() ? Pagecontrol()->Logininfo : none;
}

bool TConversationSheet::request(const QString& business, const ParamText& params, rpc::Value& reply)
{
    // Passes straight through to call, so the result and the reply are call's.
    return call(business, params, reply);
}

void TConversationSheet::NewSheet(const TInitSheetData& init, const TChatData& chat)
{
    // The base setup always runs; only AddType 1 builds this page's widgets, and any other AddType
    // leaves them null.
    Tkqtabsheet::NewSheet(init, chat);
    if (init.AddType != 1)
        return;
    Tkqpagecontrol* pc = Pagecontrol();
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The caption gradient runs from the page control's end colour on the left to its colour on
    // the right.
    Fcaptionpanel = new Tmovebasepanel(this, pc->Endcolor(), pc->Color());
    Fcaptionpanel->setObjectName(QStringLiteral("Fcaptionpanel"));
    // Dragging the caption moves the page control's top-level window.
    Fcaptionpanel->LinkForm = pc->window();
    FLbcropshortname = makeTitle(Fcaptionpanel);
    FLbcropshortname->setObjectName(QStringLiteral("FLbcropshortname"));
    FLbcropshortname->adjustSize();
    // Places the title 10 px from the left, centred and then raised 3 px. Example: a 20-px label
    // gives (40 − 20) / 2 − 3 = 7. A label 35 px high or taller would give a negative top, which
    // is clamped to 0.
    FLbcropshortname->move(10, std::max(0, (kCaptionHeight - FLbcropshortname->height()) / 2 - 3));
    layout->addWidget(Fcaptionpanel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    Falclientpanel = new QWidget(this);
    auto* client = new QVBoxLayout(Falclientpanel);
    client->setContentsMargins(0, 0, 0, 0);
    ChartPanel = new Tchartpanel(this, Falclientpanel);
    ChartPanel->setMinimumWidth(400);
    client->addWidget(ChartPanel);
    // Stretch 1 gives the client panel every pixel beyond the fixed info control; the chart
    // panel's 400-px minimum sets how narrow it can get.
    body->addWidget(Falclientpanel, 1);

    // A second page control built on the outer control's services; its tabs are styled with the
    // outer end colour throughout.
    FPagectlinfo = new Tkqpagecontrol(Pagecontrol()->services(), this);
    FPagectlinfo->setObjectName(QStringLiteral("FPagectlinfo"));
    FPagectlinfo->setFixedWidth(kInfoWidth);
    FPagectlinfo->setFont(font());
    FPagectlinfo->setColor(pc->Endcolor());
    FPagectlinfo->setBackgroundcolor(pc->Endcolor());
    FPagectlinfo->setEndcolor(pc->Endcolor());
    FPagectlinfo->setGradientalign(gpLeftToRight);
    FPagectlinfo->setTabstyle(Tkqtabstyle::Tsroundcorners);
    FPagectlinfo->setUsecoloredtabs(true);
    FPagectlinfo->setUsegradients(false);
    FPagectlinfo->setLockmove(true);
    FPagectlinfo->setTabheight(25);
    FPagectlinfo->setBoldcurrenttab(true);
    // Copies the login and the outer control's request, message, picture and upload hooks, so the
    // inner pages reach the server and the user the same way the outer ones do.
    FPagectlinfo->Logininfo = pc->Logininfo;
    FPagectlinfo->Userlogin = pc->Userlogin;
    FPagectlinfo->Requests = pc->Requests;
    FPagectlinfo->Showmessage = pc->Showmessage;
    FPagectlinfo->Pictureloader = pc->Pictureloader;
    FPagectlinfo->Postupload = pc->Postupload;
    // Every Newpage on the inner control yields a TInfoSheet bound to this conversation;
    // TInfoSheet::NewSheet then chooses its content from the AddType.
    FPagectlinfo->Sheetfactory = [this](Tkqpagecontrol* c) -> Tkqtabsheet* { return new TInfoSheet(c, this); };
    body->addWidget(FPagectlinfo);
    layout->addLayout(body, 1);
    replaceContent(ChartPanel->FMsgShow);
    setLayout(layout);

    // Every information page is activated while it is built, so the user's first visit of the files and the
    // history loads them, whether the conversation was opened in front or in the background.
    for (int addType = 2; addType <= 5; ++addType) {
        // Each inner page starts from a copy of the outer init with its own AddType. NeedOpenData
        // is false and MsgData is emptied, so no inner page gets the message the conversation was
        // opened with.
        TInitSheetData inner = init;
        inner.AddType = addType;
        inner.InitType = 1;
        inner.NeedOpenData = false;
        inner.MsgData = {};
        FPagectlinfo->Newpage(inner, chat);
    }
    // The pages are added in AddType order, so index 1 is the document page (AddType 3); it is
    // hidden for the "GS" edition.
    if (Tkqtabsheet* document = FPagectlinfo->Getpage(1))
        document->setTabvisible(pc->Edition != u"GS");
    // After each page was activated in the loop, the members page (index 0) is left in front.
    FPagectlinfo->setActivepage(FPagectlinfo->Getpage(0));
    // qobject_cast yields null when a page or its content is not of the expected type, so each
    // cache is either the right page or null.
    if (auto* info = qobject_cast<TInfoSheet*>(FPagectlinfo->Getpage(0)))
        m_members = qobject_cast<TMembersPage*>(info->content());
    if (auto* info = qobject_cast<TInfoSheet*>(FPagectlinfo->Getpage(1)))
        m_document = qobject_cast<TDocumentPage*>(info->content());
    if (auto* info = qobject_cast<TInfoSheet*>(FPagectlinfo->Getpage(2)))
        m_files = qobject_cast<TSharedFilesPage*>(info->content());
    if (auto* info = qobject_cast<TInfoSheet*>(FPagectlinfo->Getpage(3)))
        m_history = qobject_cast<THistoryPage*>(info->content());
}

Tkqtabsheet* TConversationSheet::infoPage(int index) const
{
    // Null before NewSheet has built the information control.
    return FPagectlinfo ? FPagectlinfo->Getpage(index) : nullptr;
}

void TConversationSheet::setTitles(const QString& bar, const QString& tab)
{
    // The bar text is also kept in Cropinfoa.ChatCaption; the label is resized to fit the new
    // text, while the tab gets its own caption.
    Cropinfoa.ChatCaption = bar;
    if (FLbcropshortname) {
        FLbcropshortname->setText(bar);
        FLbcropshortname->adjustSize();
    }
    setCaption(tab);
}

void TConversationSheet::Filltopic(const rpc::Value& reply, const TChatData& chat)
{
    // Datasets of the topic reply: 2 is side A's record, 6 the documents, 4 the own side's record,
    // 3 and 5 the members of side A and side B, and 7 the document lines.
    const rpc::Table sideA = chat::replyTable(reply, QStringLiteral("Dataset2"));
    Cropinfoa = sideOf(sideA);
    // The chat type comes from the chat data, not from the reply.
    Cropinfoa.ChatType = chat.ChatType;
    const rpc::Table documents = chat::replyTable(reply, QStringLiteral("Dataset6"));
    const chatpages::TopicTitles titles =
        chatpages::topicTitles(Cropinfoa.Level, chat.ChatType, Cropinfoa.CorpShortName,
                               chat::firstCell(sideA, u"Caption"), chatpages::documentKind(documents));
    setTitles(titles.bar, titles.tab);
    // The out button is hidden only for chat type 0.
    if (ChartPanel)
        ChartPanel->FOutbtn->setVisible(chat.ChatType != 0);

    // Side B is side A's record with the own company's side in it.
    const rpc::Table sideBRow = chat::replyTable(reply, QStringLiteral("Dataset4"));
    const TCorpData own = sideOf(sideBRow);
    // Cropinfob starts as a copy of side A and takes only the own side's four identity fields;
    // every other field, such as Level, ChatID and the caption, stays side A's.
    Cropinfob = Cropinfoa;
    Cropinfob.ChatTopicID = own.ChatTopicID;
    Cropinfob.ChatCorpID = own.ChatCorpID;
    Cropinfob.CorpShortName = own.CorpShortName;
    Cropinfob.CorpID = own.CorpID;

    const rpc::Table membersB = chat::replyTable(reply, QStringLiteral("Dataset5"));
    if (m_members) {
        // setSideA must come before fillA, because fillA splits its rows by the side-A topic id
        // that setSideA stores.
        m_members->setSideA(Cropinfoa);
        m_members->fillA(chat::replyTable(reply, QStringLiteral("Dataset3")), false);
        m_members->setSideB(Cropinfob);
        // Chat types 0 and 1 show only the own side's list.
        if (chat.ChatType < 2)
            m_members->showOwnSideOnly(true);
        m_members->fillB(membersB, false);
    }
    // Takes the first row of membersB whose user id differs from the login's. If a column is
    // missing or no such row exists, the titles from topicTitles stay.
    if (chat.ChatType == 0) {
        // A one-to-one chat is titled with the other member's nickname.
        const qsizetype userCol = membersB.fieldIndex(u"userguid");
        const qsizetype nameCol = membersB.fieldIndex(u"userCaption");
        for (const auto& row : membersB.rows) {
            if (userCol < 0 || nameCol < 0 || row[userCol].toText() == login().UserGUID)
                continue;
            // Cropinfoa becomes a copy of the own side but keeps its own Level, ChatID and
            // ChatCorpID; the copy saves them before the overwrite.
            const TCorpData keep = Cropinfoa;
            Cropinfoa = Cropinfob;
            Cropinfoa.Level = keep.Level;
            Cropinfoa.ChatID = keep.ChatID;
            Cropinfoa.ChatCorpID = keep.ChatCorpID;
            setTitles(row[nameCol].toText(), row[nameCol].toText());
            break;
        }
    }
    // The document page gets the documents (Dataset6) and their lines (Dataset7).
    if (m_document)
        m_document->fill(documents, chat::replyTable(reply, QStringLiteral("Dataset7")));
}

void TConversationSheet::Fillusers(const rpc::Value& reply)
{
    if (!m_members)
        return;
    // With keepWhenEmpty set, an empty dataset leaves that list as it was instead of clearing it.
    m_members->fillA(chat::replyTable(reply, QStringLiteral("Dataset0")), true);
    m_members->fillB(chat::replyTable(reply, QStringLiteral("Dataset1")), true);
}

void TConversationSheet::Addmsgto(const TMsgData& msg)
{
    // Does nothing before NewSheet has built the chart panel.
    if (ChartPanel)
        ChartPanel->Addmsgto(msg);
}

void TConversationSheet::takeFocus()
{
    // Gives focus to the message editor; without a chart panel the base behaviour applies.
    if (ChartPanel)
        ChartPanel->FMsgEditor->setFocus(Qt::OtherFocusReason);
    else
        Tkqtabsheet::takeFocus();
}

QStringList TConversationSheet::sideBUserIds() const
{
    // Empty until the members page exists.
    return m_members ? m_members->sideBUserIds() : QStringList();
}

void TConversationSheet::closePage()
{
    // The outer page control closes this whole sheet, whichever inner page is active.
    if (Tkqpagecontrol* pc = Pagecontrol())
        pc->Closepage(this);
}

void TConversationSheet::showHistory()
{
    // Index 3 is the history page (AddType 5).
    if (FPagectlinfo && FPagectlinfo->Getpage(3))
        FPagectlinfo->setActivepage(FPagectlinfo->Getpage(3));
}

// ---- the information pages ---------------------------------------------------------------------------------------

TInfoSheet::TInfoSheet(Tkqpagecontrol* pagecontrol, TConversationSheet* conversation)
    : Tkqtabsheet(pagecontrol)
    , m_conversation(conversation)
{
    replaceContent(nullptr);
}

void TInfoSheet::NewSheet(const TInitSheetData& init, const TChatData&)
{
    // Each AddType from 2 to 5 picks one content page; any other value returns with an empty
    // layout and a null content(), which leaves the conversation's matching cache null.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (init.AddType) {
    case 2:
        setCaption(QStringLiteral("参与人员"));
        m_content = new TMembersPage(m_conversation, this);
        break;
    case 3:
        setCaption(QStringLiteral("单据信息"));
        m_content = new TDocumentPage(this);
        break;
    case 4: {
        setCaption(QStringLiteral("共享文件"));
        auto* files = new TSharedFilesPage(m_conversation, this);
        // Each activation of this tab reloads the file list. The history page below recounts on
        // each activation in the same way; the build loop's activation triggers the first load.
        connect(this, &Tkqtabsheet::Onactive, files, &TSharedFilesPage::Loadlist);
        m_content = files;
        break;
    }
    case 5: {
        setCaption(QStringLiteral("消息记录"));
        auto* history = new THistoryPage(m_conversation, this);
        connect(this, &Tkqtabsheet::Onactive, history, &THistoryPage::Countmsg);
        m_content = history;
        break;
    }
    default:
        return;
    }
    layout->addWidget(m_content);
}

}  // namespace kq
