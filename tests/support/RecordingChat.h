#pragma once
// A chat facade for form tests: records the conversations opened and the reminders sent, answers GetSievID from
// a map and fills the contact tables from the tables it is given.

#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "remote/IChatFacade.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace testsupport {

struct ChatCall {
    QString chatguid, CorpGUID, DesUserGUID, order;
    int lever = 0;
    int chattype = 0;
    QString chatCorp, caption;
    bool operator==(const ChatCall&) const = default;
};

struct ChatReminder {
    QString caption, content, orderId;
    int lever = 0;
    QString hintUser;
    int orderType = 0;
    bool operator==(const ChatReminder&) const = default;
};

class RecordingChat : public IdleChatFacade {
public:
    QList<ChatCall> chats;
    QList<ChatReminder> reminders;
    bool loginsSucceed = true;  // what ThreadLogin and ChatLogin answer
    QMap<int, QString> staff;   // GetSievID's answers by kind
    QList<int> staffAsked;
    // The contact reply: contacts and groups; nullopt answers nothing (the tables stay).
    std::optional<std::pair<rpc::Table, rpc::Table>> contacts;
    int contactLoads = 0;
    int historyShown = 0;

    bool ThreadLogin(const QString&, const QString&, const QString&) override { return loginsSucceed; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return loginsSucceed; }
    int Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
             int lever, int chattype, const QString& chatCorp, const QString& caption) override
    {
        chats.append({chatguid, CorpGUID, DesUserGUID, order, lever, chattype, chatCorp, caption});
        return 0;
    }
    remote::BusinessReply HWXOutSend(const QString& caption, const QString& content, const QString& orderId,
                                     int lever, const QString& hintUser, int orderType) override
    {
        reminders.append({caption, content, orderId, lever, hintUser, orderType});
        return {remote::BusinessReply::Status::Accepted, {}, {}};
    }
    QString GetSievID(int kind) override
    {
        staffAsked << kind;
        return staff.value(kind);
    }
    bool OpenUserData(MemTable& contactTable, MemTable& groupTable, const QString& dataAction) override
    {
        ++contactLoads;
        if (dataAction != QStringLiteral("1") || !contacts)
            return false;
        rpc::tableToMemTable(contacts->first, contactTable);
        rpc::tableToMemTable(contacts->second, groupTable);
        return true;
    }
    void ShowFrmMsgList() override { ++historyShown; }
};

}  // namespace testsupport
