#pragma once
// The user card of a chat member: the member's company account, company, nickname, telephone, fax, address and
// signature, in a borderless window owned by the chat window that frees itself when closed. Every value is shown
// as plain text (the server and the member wrote it).

#include "chat/ChatTools.h"

#include <QWidget>

class QLabel;

namespace chat::tools {

class ToolHeader;

class TfrmShowUserInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmShowUserInfo(QWidget* owner = nullptr);

    void setCard(const UserCardData& card);

    ToolHeader* pnlHeader = nullptr;
    QLabel* lblName = nullptr;  // the member's display name in the header
    QLabel* dblb1 = nullptr;    // 企业账号
    QLabel* dblb2 = nullptr;    // 企业名称
    QLabel* dblb3 = nullptr;    // 昵称
    QLabel* dblb4 = nullptr;    // 电话
    QLabel* dblb5 = nullptr;    // 传真
    QLabel* dblb6 = nullptr;    // 地址
    QLabel* dblb7 = nullptr;    // 个性签名
};

}  // namespace chat::tools
