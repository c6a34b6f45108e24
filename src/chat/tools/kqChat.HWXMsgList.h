#pragma once
// The chat and notice history ("我的沟通记录"): a borderless window with two tabs. "我的沟通记录" searches the
// user's conversations and reads one conversation's messages page by page (the newest page first); a double-click
// opens the conversation, a double-click on a picture shows it enlarged. "我的通知/提醒" searches the notices and
// reminders the user received, by kind, page by page. Failed requests show nothing here; the lists keep what they
// had. Made once and kept for the run: closing hides it.

#include "chat/kqChat.Base.h"
#include "chat/tools/ContactsRules.h"
#include "chat/tools/HistoryRequests.h"
#include "platform/core/RpcValue.h"

#include <QWidget>

#include <functional>
#include <optional>

struct AppContext;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTextBrowser;
class QVBoxLayout;

namespace paging {
class PageBar;
}

namespace chat::tools {

class HistoryNoticePage;
class ToolHeader;

// One topic of the search.
struct HistoryTopic {
    QString ChatGUID;
    QString CropGUID;
    int Chattype = 0;
    int lever = 0;
    QString ChatCropGUID;
    QString aboutCaption;
};

class TFrmHWXMsgList : public QWidget {
    Q_OBJECT
public:
    // Opens a conversation as the chat window's OpenChat does: 0 opened, -1 refused.
    using OpenChat = std::function<int(const ChatArgs& args)>;

    explicit TFrmHWXMsgList(AppContext& context, QWidget* owner = nullptr);
    ~TFrmHWXMsgList() override;

    void setOpenChat(OpenChat open) { m_openChat = std::move(open); }
    void setPictureLoader(PictureLoader loader) { m_loadPicture = std::move(loader); }
    // Today's date for the date fields (tests set it).
    void setToday(const QDate& today);

    // Shows the window on its first tab; the first showing (and a return from the other tab) searches quietly.
    void showHistory();

    // The history window's call: the reply's tables, nullopt when it failed (nothing is shown then).
    std::optional<QList<rpc::Table>> call(const ParamText& params);
    AppContext& context() { return m_context; }

    ToolHeader* pnlTop = nullptr;
    QTabBar* tabStrip = nullptr;
    QStackedWidget* pcMain = nullptr;
    // "我的沟通记录"
    QPushButton* btnSearch = nullptr;
    QLineEdit* edtContent = nullptr;
    QDateEdit* dtFrom = nullptr;
    QDateEdit* dtTo = nullptr;
    QLineEdit* edtCaption = nullptr;
    QListWidget* lstTopics = nullptr;
    QTextBrowser* rvMessages = nullptr;
    paging::PageBar* pagerMsg = nullptr;
    // "我的通知/提醒"
    HistoryNoticePage* tsNotice = nullptr;

    QList<HistoryTopic> kbmChat;
    QList<TMsgData> kbmMsg;
    QString NowChatCropGUID;

    // Searches the topics; `quiet`: an empty result says nothing (the automatic search).
    void searchTopics(bool quiet);
    void selectTopic(int row);
    void topicDblClick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the window, as its ✕ does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_placed = false;  // shown once: later showings keep the place the user left it at
    QWidget* buildChatPage();
    void tabChanged(int index);
    void countMessages();
    bool loadMessagePage(int page);
    void showMessages();

    AppContext& m_context;
    OpenChat m_openChat;
    PictureLoader m_loadPicture;
};

// The search fields' look and the date fields, shared by both tabs.
QDateEdit* makeHistoryDateEdit(const QString& name, QWidget* parent);
QString historySearchBarStyle();

// The layout both tabs share: a search bar ("pnlSearchBar") over a splitter of a list at the left and, at the
// right, the tab's view over its pager. A tab makes its widgets in this order: the bar's fields, the search button
// (endBar), the list on split(), the right column (addRight) and its content, then place().
class HistoryPageFrame {
public:
    explicit HistoryPageFrame(QWidget* page);
    // "查询日期", the first day, "~", the last day.
    void addDates(const QString& fromName, const QString& toName, QDateEdit*& from, QDateEdit*& to);
    // A search field taking twice the room of the others.
    QLineEdit* addSearchEdit(const QString& name, const QString& placeholder);
    // The bar's "搜索" button, which ends the bar.
    QPushButton* endBar(const QString& name);
    QSplitter* split() const { return m_split; }
    // The right-hand column, without margins or spacing.
    QVBoxLayout* addRight();
    // The list and the right column side by side at these widths, under the bar.
    void place(QWidget* list, const QList<int>& sizes);

private:
    QWidget* m_page;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_bar = nullptr;
    QHBoxLayout* m_row = nullptr;
    QSplitter* m_split = nullptr;
    QWidget* m_right = nullptr;
};

}  // namespace chat::tools
