/*
 * Builds the "我的沟通记录" window: a tab strip over a stack holding a chat-history page and a notice
 * page, plus a small builder for the search bar and split layout the pages use. A search sends the
 * topic request through call(), then fills kbmChat and the topic list. Choosing a row sets
 * NowChatCropGUID, counts its messages and passes the count to the pager, whose load function
 * fetches one page into kbmMsg and draws it. Double-clicking a topic opens it through m_openChat,
 * and double-clicking a picture in the messages passes it to showPicture.
 */
#include "chat/tools/kqChat.HWXMsgList.h"

#include "chat/ChatTools.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/tools/HistoryNoticePage.h"
#include "chat/tools/HistoryPager.h"
#include "chat/tools/ToolWindowFrame.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowPlacement.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace chat::tools {

namespace {

// Shown only when a search the user asked for finds nothing.
const QString kNoTopics = QStringLiteral("没有符合条件的沟通记录。");
// Shown when the chat opener returns -1 for a topic.
const QString kExpired = QStringLiteral("此沟通话题已经过期,请点击配件里的沟通图标进入另一个话题");

// Parses a cell as an integer after trimming; empty or non-numeric text gives 0. So " 2 " gives 2
// and "abc" gives 0.
int number(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The picture under a point of a text view, or a null image.
QImage pictureAt(QTextBrowser* view, QPoint viewportPos)
{
    QTextCursor cursor = view->cursorForPosition(viewportPos);
    // At most two positions are checked, the one at the point and the next. The image is looked up
    // by its format's name among the document's resources, as a QImage or else a QPixmap.
    for (int step = 0; step < 2; ++step) {
        const QTextCharFormat format = cursor.charFormat();
        if (format.isImageFormat()) {
            const QVariant resource = view->document()->resource(QTextDocument::ImageResource,
                                                                 QUrl(format.toImageFormat().name()));
            if (resource.canConvert<QImage>())
                return resource.value<QImage>();
            if (resource.canConvert<QPixmap>())
                return resource.value<QPixmap>().toImage();
        }
        // The cursor's format is that of the character before it; the picture may be the one after.
        if (!cursor.movePosition(QTextCursor::NextCharacter))
            break;
    }
    return {};
}

}  // namespace

// A date field with a calendar popup that starts on today; setToday can later move every such
// field to another day.
QDateEdit* makeHistoryDateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumWidth(118);
    edit->setDate(QDate::currentDate());
    return edit;
}

// Builds a page from the top down in a set order. The constructor makes the bar; addDates and
// addSearchEdit fill it; endBar closes it and makes the splitter; addRight makes the right column
// inside that splitter; place adds the list and the right column and puts the splitter under the
// bar. addRight and place use the splitter, so endBar must come first.
HistoryPageFrame::HistoryPageFrame(QWidget* page) : m_page(page)
{
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_bar = new QWidget(page);
    m_bar->setObjectName(QStringLiteral("pnlSearchBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_row = new QHBoxLayout(m_bar);
    m_row->setContentsMargins(8, 6, 8, 6);
    m_row->setSpacing(6);
}

void HistoryPageFrame::addDates(const QString& fromName, const QString& toName, QDateEdit*& from, QDateEdit*& to)
{
    m_row->addWidget(new QLabel(QStringLiteral("查询日期"), m_bar));
    from = makeHistoryDateEdit(fromName, m_bar);
    m_row->addWidget(from);
    m_row->addWidget(new QLabel(QStringLiteral("~"), m_bar));
    to = makeHistoryDateEdit(toName, m_bar);
    m_row->addWidget(to);
}

// Search fields take stretch 2 in the bar, so they share its spare width.
QLineEdit* HistoryPageFrame::addSearchEdit(const QString& name, const QString& placeholder)
{
    auto* edit = new QLineEdit(m_bar);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    m_row->addWidget(edit, 2);
    return edit;
}

// The bar joins the column here, before the splitter, so it stays above it.
QPushButton* HistoryPageFrame::endBar(const QString& name)
{
    auto* search = new QPushButton(QStringLiteral("搜索"), m_bar);
    search->setObjectName(name);
    m_row->addWidget(search);
    m_column->addWidget(m_bar);
    m_split = new QSplitter(Qt::Horizontal, m_page);
    m_split->setChildrenCollapsible(false);
    return search;
}

// Created inside the splitter, but place() is what orders it after the list.
QVBoxLayout* HistoryPageFrame::addRight()
{
    m_right = new QWidget(m_split);
    auto* rightColumn = new QVBoxLayout(m_right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    return rightColumn;
}

// The splitter takes the rest of the column's height (stretch 1), and sizes gives the list and the
// right side their starting widths.
void HistoryPageFrame::place(QWidget* list, const QList<int>& sizes)
{
    m_split->addWidget(list);
    m_split->addWidget(m_right);
    m_split->setSizes(sizes);
    m_column->addWidget(m_split, 1);
}

// #pnlSearchBar matches the object name HistoryPageFrame gives its bar.
QString historySearchBarStyle()
{
    return QStringLiteral(
        "#pnlSearchBar { background: #eef3fa; border-bottom: 1px solid #d5deea; }"
        "QListWidget { border: none; border-right: 1px solid #d5deea; background: #fbfcfe; }"
        "QListWidget::item { padding: 8px 6px; border-bottom: 1px solid #e8edf4; }"
        "QListWidget::item:selected { background: #d8e7fa; color: #1f1f1f; }"
        "QTextBrowser, QTableView { border: none; }"
        "#pnlPager { background: #f6f8fb; border-top: 1px solid #e1e6ee; }");
}

// Builds the frameless window: the header with the tab strip, then the stacked pages. The strip is
// connected only after both indices are set to 1, so building runs no search.
TFrmHWXMsgList::TFrmHWXMsgList(AppContext& context, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_context(context)
{
    setObjectName(QStringLiteral("FrmHWXMsgList"));
    setWindowTitle(QStringLiteral("我的沟通记录"));
    resize(900, 620);
    QVBoxLayout* column = makeToolFrame(this, historySearchBarStyle());
    QWidget* frame = column->parentWidget();

    pnlTop = new ToolHeader(QString(), 36, frame);
    tabStrip = new QTabBar(pnlTop);
    tabStrip->setObjectName(QStringLiteral("tabStrip"));
    tabStrip->setDrawBase(false);
    tabStrip->setExpanding(false);
    tabStrip->setUsesScrollButtons(false);
    tabStrip->setElideMode(Qt::ElideNone);
    // The current tab is bold, but the strip measures its tabs in the regular font: each tab gets the width of
    // the longest caption in bold, so none is clipped when it becomes current.
    const QStringList captions{QStringLiteral("我的沟通记录"), QStringLiteral("我的通知/提醒")};
    QFont bold = tabStrip->font();
    bold.setBold(true);
    int widest = 0;
    for (const QString& c : captions)
        widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(c));
    // min-width is the widest bold caption plus 2 pixels.
    tabStrip->setStyleSheet(QStringLiteral(
        "QTabBar::tab { color: #e8f0fb; background: transparent; padding: 6px 16px; border: none; min-width: %1px; }"
        "QTabBar::tab:selected { color: #1f4f8f; background: white; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; font-weight: bold; }").arg(widest + 2));
    for (const QString& c : captions)
        tabStrip->addTab(c);
    // The header lays the strip out by its first size hint, taken before the style sheet's widths apply.
    tabStrip->ensurePolished();
    // Sets the strip's minimum width to the end of its last tab so the header cannot squeeze the
    // tabs.
    tabStrip->setMinimumWidth(tabStrip->tabRect(tabStrip->count() - 1).right() + 1);
    // Index 0 puts the strip before the header's other items, aligned to its bottom.
    static_cast<QBoxLayout*>(pnlTop->layout())->insertWidget(0, tabStrip, 0, Qt::AlignBottom);
    // The tabs stand before the ✕ on the header's line: Tab takes them first.
    QWidget::setTabOrder(tabStrip, pnlTop->closeButton());
    column->addWidget(pnlTop);

    pcMain = new QStackedWidget(frame);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->addWidget(buildChatPage());
    tsNotice = new HistoryNoticePage(*this, pcMain);
    pcMain->addWidget(tsNotice);
    column->addWidget(pcMain, 1);

    // The strip starts on the second tab, so the first showing changes it and runs the first tab's search.
    tabStrip->setCurrentIndex(1);
    pcMain->setCurrentIndex(1);
    connect(tabStrip, &QTabBar::currentChanged, this, &TFrmHWXMsgList::tabChanged);
}

TFrmHWXMsgList::~TFrmHWXMsgList()
{
    // The base destructor hides the window after this: the focused field's last signals must not reach it.
    ui::disconnectChildrenFrom(this);
}

// Lays out the chat page: content search, the date range, topic search and the search button in
// the bar; the topic list on the left; messages and pager on the right, starting at 240 and 640
// pixels.
QWidget* TFrmHWXMsgList::buildChatPage()
{
    auto* page = new QWidget(pcMain);
    page->setObjectName(QStringLiteral("tsChat"));
    HistoryPageFrame frame(page);
    edtContent = frame.addSearchEdit(QStringLiteral("edtContent"), QStringLiteral("搜索沟通内容"));
    frame.addDates(QStringLiteral("dtFrom"), QStringLiteral("dtTo"), dtFrom, dtTo);
    edtCaption = frame.addSearchEdit(QStringLiteral("edtCaption"), QStringLiteral("搜索沟通话题"));
    btnSearch = frame.endBar(QStringLiteral("btnSearch"));
    // A button search is not quiet, so it reports when nothing matches.
    connect(btnSearch, &QPushButton::clicked, this, [this] { searchTopics(false); });

    lstTopics = new QListWidget(frame.split());
    lstTopics->setObjectName(QStringLiteral("lstTopics"));
    lstTopics->setMinimumWidth(220);
    connect(lstTopics, &QListWidget::currentRowChanged, this, &TFrmHWXMsgList::selectTopic);
    connect(lstTopics, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { topicDblClick(lstTopics->row(item)); });

    QVBoxLayout* rightColumn = frame.addRight();
    auto* right = rightColumn->parentWidget();
    rvMessages = new QTextBrowser(right);
    rvMessages->setObjectName(QStringLiteral("rvMessages"));
    rvMessages->setOpenLinks(false);
    rvMessages->setFont(MessageStyles::font());
    // Double-clicks on the message text reach eventFilter.
    rvMessages->viewport()->installEventFilter(this);
    rightColumn->addWidget(rvMessages, 1);
    pagerMsg = historyPager(m_context.services(), right);
    rightColumn->addWidget(pagerMsg);
    // The pager calls this with a page number and takes the result as success or failure.
    pagerMsg->setLoad([this](int page) { return loadMessagePage(page); });
    frame.place(lstTopics, {240, 640});
    return page;
}

// Sets every date field under the window, the notice page's included, to one day.
void TFrmHWXMsgList::setToday(const QDate& today)
{
    for (QDateEdit* e : findChildren<QDateEdit*>())
        e->setDate(today);
}

// Switching to the first tab runs its quiet search through tabChanged; if that tab is already
// current, the earlier results stay as they are.
void TFrmHWXMsgList::showHistory()
{
    if (tabStrip->currentIndex() != 0)
        tabStrip->setCurrentIndex(0);
    // Wholly on the screen of the pointer, pager included: centred the first time, kept in place after that.
    ui::fitOnScreen(this, QCursor::pos(), !m_placed);
    m_placed = true;
    show();
    raise();
    activateWindow();
}

// Each change of tab refreshes the page it shows, without the box for no results.
void TFrmHWXMsgList::tabChanged(int index)
{
    pcMain->setCurrentIndex(index);
    if (index == 0)
        searchTopics(true);
    else
        tsNotice->searchKinds(true);
}

// Runs the history business through the remote layer with failures kept silent. Returns every
// dataset of the reply in order, or nothing when the call failed.
std::optional<QList<rpc::Table>> TFrmHWXMsgList::call(const ParamText& params)
{
    const std::optional<remote::BusinessReply> reply =
        remote::callForForm(this, m_context, kHistoryBusiness, params, remote::FailureNotice::silent());
    if (!reply)
        return std::nullopt;
    QList<rpc::Table> tables;
    for (int i = 0; i < reply->datasetCount(); ++i)
        tables << reply->dataset(i);
    return tables;
}

// Repaints stop while the view is cleared and the request runs. After a failed call the topic list
// and kbmChat keep their old contents.
void TFrmHWXMsgList::searchTopics(bool quiet)
{
    setUpdatesEnabled(false);
    rvMessages->clear();
    pagerMsg->hide();
    const QString user = m_context.remote().UserGUID();
    const QString corp = m_context.remote().CorpGUID();
    const std::optional<QList<rpc::Table>> reply = call(
        searchTopicsRequest(user, corp, {edtCaption->text(), edtContent->text(), dtFrom->date(), dtTo->date()}));
    setUpdatesEnabled(true);
    if (!reply)
        return;
    // A reply with no dataset gives an empty table, and so no topics.
    const rpc::Table t = reply->value(0);
    kbmChat.clear();
    for (const QList<rpc::Value>& r : t.rows)
        kbmChat.append({rowCell(t, r, u"ChatGUID"), rowCell(t, r, u"CropGUID"), number(rowCell(t, r, u"Chattype")),
                        number(rowCell(t, r, u"lever")), rowCell(t, r, u"ChatCropGUID"), rowCell(t, r, u"aboutCaption")});
    {
        // With signals blocked, clearing and refilling the list never reaches selectTopic while
        // rows are being rebuilt.
        const QSignalBlocker block(lstTopics);
        lstTopics->clear();
        for (const HistoryTopic& topic : std::as_const(kbmChat)) {
            auto* item = new QListWidgetItem(topic.aboutCaption, lstTopics);
            item->setToolTip(QStringLiteral("双击我进入沟通"));
        }
    }
    // No topic is current until a row is chosen.
    NowChatCropGUID.clear();
    if (kbmChat.isEmpty()) {
        if (!quiet)
            m_context.services().showInfoBox(kNoTopics, this);
        return;
    }
    // The list's row goes from -1 to 0 here, which emits currentRowChanged and runs
    // selectTopic(0).
    lstTopics->setCurrentRow(0);
}

void TFrmHWXMsgList::selectTopic(int row)
{
    // A cleared list reports row -1, which is ignored.
    if (row < 0 || row >= kbmChat.size())
        return;
    NowChatCropGUID = kbmChat.at(row).ChatCropGUID;
    rvMessages->clear();
    countMessages();
}

// The count comes from CountNum in the first row, or 0 if there is none, and is passed to
// showNewestPage along with the pager.
void TFrmHWXMsgList::countMessages()
{
    const QString user = m_context.remote().UserGUID();
    const std::optional<QList<rpc::Table>> reply = call(countMessagesRequest(user, NowChatCropGUID));
    if (!reply)
        return;
    const rpc::Table t = reply->value(0);
    const int count = t.rows.isEmpty() ? 0 : number(rowCell(t, t.rows.first(), u"CountNum"));
    showNewestPage(*pagerMsg, count);
}

// Fetches the page's window of messages for the current topic. After a failed call kbmMsg keeps
// the last page, which is drawn again, and the pager gets false.
bool TFrmHWXMsgList::loadMessagePage(int page)
{
    const QString user = m_context.remote().UserGUID();
    const std::optional<QList<rpc::Table>> reply =
        call(messagePageRequest(user, NowChatCropGUID, pagerMsg->window(page)));
    if (reply) {
        const rpc::Table t = reply->value(0);
        kbmMsg.clear();
        for (const QList<rpc::Value>& r : t.rows) {
            kbmMsg.append(messageOfRow(t, r, u"ShortName"));
        }
    }
    showMessages();
    return reply.has_value();
}

// Redraws kbmMsg from scratch, passing the own company's short name and m_loadPicture to
// AddMsgToView, then moves to the end so the last message is in view.
void TFrmHWXMsgList::showMessages()
{
    rvMessages->clear();
    const QString own = m_context.remote().CorpShortName();
    for (const TMsgData& msg : std::as_const(kbmMsg))
        AddMsgToView(*rvMessages->document(), msg, own, m_loadPicture);
    rvMessages->moveCursor(QTextCursor::End);
    rvMessages->setFocus();
}

// Needs a valid row and an opener that has been set. A topic of type 2 whose CropGUID is the
// user's own company, compared without regard to case, is not opened.
void TFrmHWXMsgList::topicDblClick(int row)
{
    if (row < 0 || row >= kbmChat.size() || !m_openChat)
        return;
    const HistoryTopic topic = kbmChat.at(row);
    const QString own = m_context.remote().CorpGUID();
    if (topic.Chattype == 2 && topic.CropGUID.compare(own, Qt::CaseInsensitive) == 0)
        return;
    // Only the ids, level, type and ChatCropGUID are filled; the other fields stay empty.
    const ChatArgs args{topic.ChatGUID, topic.CropGUID, {}, {}, topic.lever, topic.Chattype, topic.ChatCropGUID, {}};
    if (m_openChat(args) == -1)
        m_context.services().showMessage(
            this, ui::Message{kExpired, QString(), ui::Icon::Information, ui::Ok, ui::NoButton});
}

// Only a double-click on a picture is consumed; a double-click on text goes on to the viewport as
// usual.
bool TFrmHWXMsgList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rvMessages->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QImage picture = pictureAt(rvMessages, static_cast<QMouseEvent*>(event)->position().toPoint());
        if (!picture.isNull()) {
            showPicture(this, m_context.services(), picture, {});
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmHWXMsgList::keyPressEvent(QKeyEvent* event)
{
    // Esc alone closes the window; with a modifier held it goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace chat::tools
