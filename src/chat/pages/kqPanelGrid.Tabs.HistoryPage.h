#pragma once
// The history page of a conversation ("消息记录"): the messages fifty a page, the last page first, with a page bar
// ("首页", "上一页", the page list, "下一页", "尾页") shown when there is more than one page. It counts again
// whenever the page is turned to.

#include "chat/pages/ConversationPage.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kq {

class TMessageEditor;

class THistoryPage : public ConversationPart {
    Q_OBJECT
public:
    static constexpr int Fpagenum = 50;

    THistoryPage(TConversationSheet* conversation, QWidget* parent);

    TMessageEditor* FMsgedit = nullptr;
    QWidget* FPnlpage = nullptr;
    QPushButton* FBtnfirst = nullptr;
    QPushButton* FBtnlast = nullptr;  // "上一页"
    QLabel* FLblshow = nullptr;
    QComboBox* FCbbpage = nullptr;
    QLabel* FLblpagecount = nullptr;
    QPushButton* FBtnnext = nullptr;
    QPushButton* FBtnend = nullptr;

    int Fnowpage = 1;
    int Ftotalpage = 0;
    int Fmodnum = 0;

    // Counts the messages and shows the last page.
    void Countmsg();
    // The page list's choice: loads the chosen page unless it is the one shown.
    void FCbbpageChange();

private:
    void step(int delta, bool toEnd);
    int m_count = 0;
};

}  // namespace kq
