/*
 * Shows a conversation's messages page by page, 50 to a page. Countmsg runs on each activation. It
 * asks HWX_ChatMsgListNew for a count (DataAction 1), fills the page list, selects the last page
 * and loads it through FCbbpageChange. FCbbpageChange asks for one page's window (DataAction 2)
 * and draws its rows into FMsgedit. The page buttons only move the list's index, and the
 * index-change connection then loads the page. Fnowpage records the page shown, so choosing it
 * again does nothing.
 */
#include "chat/pages/kqPanelGrid.Tabs.HistoryPage.h"

#include "chat/kqChat.Base.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/pages/InfoPageParts.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"
#include "forms/Dialogs.h"
#include "forms/PagedListController.h"
#include "forms/PagerBar.h"
#include "platform/widgets/UiServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kq {

namespace {

// Shown when a step goes past the first or the last page.
const QString kFirstPageText = QStringLiteral("已经是首页了");
const QString kLastPageText = QStringLiteral("已经是尾页了");

// A flat 45×23 button at the given x inside the 25-px page bar.
QPushButton* pageButton(QWidget* parent, const QString& text, int left, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(left, 1, 45, 23);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

THistoryPage::THistoryPage(TConversationSheet* conversation, QWidget* parent)
    : ConversationPart(conversation, parent)
{
    setObjectName(QStringLiteral("HistoryPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 0);
    layout->setSpacing(0);
    FMsgedit = new TMessageEditor(m_ui, this);
    FMsgedit->setObjectName(QStringLiteral("FMsgedit"));
    layout->addWidget(FMsgedit, 1);
    FPnlpage = new QWidget(this);
    FPnlpage->setObjectName(QStringLiteral("FPnlpage"));
    FPnlpage->setFixedHeight(25);
    FPnlpage->setFont(infopage::font(9));
    FBtnfirst = pageButton(FPnlpage, QStringLiteral("首页"), 0, QStringLiteral("FBtnfirst"));
    FBtnlast = pageButton(FPnlpage, QStringLiteral("上一页"), 46, QStringLiteral("FBtnlast"));
    FLblshow = new QLabel(QStringLiteral("第      页"), FPnlpage);
    FLblshow->move(94, 5);
    FCbbpage = new QComboBox(FPnlpage);
    FCbbpage->setObjectName(QStringLiteral("FCbbpage"));
    FCbbpage->setGeometry(107, 2, 40, 21);
    FLblpagecount = new QLabel(QStringLiteral("共0页"), FPnlpage);
    FLblpagecount->setObjectName(QStringLiteral("FLblpagecount"));
    FLblpagecount->move(163, 5);
    FBtnnext = pageButton(FPnlpage, QStringLiteral("下一页"), 200, QStringLiteral("FBtnnext"));
    FBtnend = pageButton(FPnlpage, QStringLiteral("尾页"), 246, QStringLiteral("FBtnend"));
    // Hidden until a count shows more than one page.
    FPnlpage->hide();
    layout->addWidget(FPnlpage);

    // Every index change loads that page, whether the user picked it or step() moved it.
    connect(FCbbpage, &QComboBox::currentIndexChanged, this, [this] { FCbbpageChange(); });
    connect(FBtnfirst, &QPushButton::clicked, this, [this] { step(-1, true); });
    connect(FBtnlast, &QPushButton::clicked, this, [this] { step(-1, false); });
    connect(FBtnnext, &QPushButton::clicked, this, [this] { step(1, false); });
    connect(FBtnend, &QPushButton::clicked, this, [this] { step(1, true); });
}

void THistoryPage::Countmsg()
{
    // The page count is reset first; when there is no reply or no rows, the list, the bar and the
    // label keep their previous state.
    Ftotalpage = 0;
    if (!m_conversation)
        return;
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1)
        .add(QStringLiteral("MyUserGUID"), m_conversation->login().UserGUID)
        .add(QStringLiteral("ChatCropGUID"), m_conversation->Cropinfoa.ChatCorpID)
        .setResultDataset(true);
    const std::optional<rpc::Table> t = askTable(QStringLiteral("HWX_ChatMsgListNew"), p);
    if (!t || t->rows.isEmpty())
        return;
    m_count = chat::firstCell(*t, u"CountNum").toInt();
    // A count of zero or less hides the bar; the label then shows the total for 0 pages.
    if (m_count <= 0) {
        m_count = 0;
        FPnlpage->hide();
    } else {
        Ftotalpage = paging::pageCount(m_count, Fpagenum);
        // Fmodnum is the size of the last, partial page, for example 120 % 50 = 20.
        Fmodnum = m_count % Fpagenum;
        // Resetting Fnowpage to 0 makes the next FCbbpageChange reload even when the same page was
        // shown before; otherwise the page == Fnowpage check would skip it.
        Fnowpage = 0;
        {
            // Blocking signals keeps clearing and refilling the list from loading pages midway;
            // the one load needed is called explicitly after the block.
            const QSignalBlocker quiet(FCbbpage);
            FCbbpage->clear();
            for (int i = 1; i <= Ftotalpage; ++i)
                FCbbpage->addItem(QString::number(i));
            // Selects the last page; this branch runs only with a positive count, so at least one
            // page exists.
            FCbbpage->setCurrentIndex(Ftotalpage - 1);
        }
        // When survives reports that this page is gone after the load, nothing more of it is
        // touched.
        if (!forms::survives(this, [&] { FCbbpageChange(); }))
            return;
        // The bar appears only when there is more than one page.
        FPnlpage->setVisible(Ftotalpage > 1);
    }
    FLblpagecount->setText(paging::totalText(Ftotalpage));
}

void THistoryPage::FCbbpageChange()
{
    // Pages are 1-based; an empty list gives index −1 and so page 0, which returns at once.
    const int page = FCbbpage->currentIndex() + 1;
    if (page < 1 || page == Fnowpage || !m_conversation)
        return;
    // The page is recorded before the request, and it stays recorded even if the request fails.
    Fnowpage = page;
    const paging::PageWindow w = paging::pageWindow(m_count, Fpagenum, page);
    ParamText p;
    p.add(QStringLiteral("DataAction"), 2)
        .add(QStringLiteral("MyUserGUID"), m_conversation->login().UserGUID)
        .add(QStringLiteral("ChatCropGUID"), m_conversation->Cropinfoa.ChatCorpID)
        .add(QStringLiteral("TopNum"), w.topNum)
        .add(QStringLiteral("MaxNum"), w.maxNum)
        .setResultDataset(true);
    const std::optional<rpc::Table> t = askTable(QStringLiteral("HWX_ChatMsgListNew"), p);
    // A failed request keeps the old messages; an empty table clears the view.
    if (!t)
        return;
    FMsgedit->clear();
    Tkqpagecontrol* pc = m_conversation->Pagecontrol();
    // The default picture loader is used unless the page control supplies one.
    chat::PictureLoader loader;
    if (pc && pc->Pictureloader)
        loader = pc->Pictureloader;
    // The login's company short name is passed along with each message to AddMsgToView.
    const QString own = m_conversation->login().CorpShortName;
    for (const QList<rpc::Value>& row : t->rows) {
        const TMsgData m = chat::messageOfRow(*t, row, u"CropShortName");
        // A message's picture is fetched from the server while the window stays live.
        if (!forms::survives(this, [&] { chat::AddMsgToView(*FMsgedit->document(), m, own, loader); }))
            return;
    }
    // Scrolls to the bottom once every row has been drawn.
    FMsgedit->scrollToBottom();
}

void THistoryPage::step(int delta, bool toEnd)
{
    const int index = FCbbpage->currentIndex();
    // An empty page list gives −1: nothing to step.
    if (index < 0)
        return;
    const int last = FCbbpage->count() - 1;
    // Going back from the first page, by either button, only shows a notice; going forward from
    // the last page does the same.
    if (delta < 0 && index == 0) {
        m_ui.messageDlg(kFirstPageText, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (delta > 0 && index == last) {
        m_ui.messageDlg(kLastPageText, ui::Icon::Information, ui::Ok, this);
        return;
    }
    // Jumps to the first or the last index, or moves one step; the index change loads the page.
    FCbbpage->setCurrentIndex(toEnd ? (delta < 0 ? 0 : last) : index + delta);
}

}  // namespace kq
