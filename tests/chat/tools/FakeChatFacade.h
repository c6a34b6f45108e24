#pragma once
// A chat facade for the contacts and history tests: records every Chat call, answers GetSievID from a map and
// fills the contact tables from the tables it is given.

#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "remote/IChatFacade.h"

#include <QMap>

#include <optional>

class FakeChatFacade : public IChatFacade {
public:
    struct ChatCall {
        QString chatguid, CorpGUID, DesUserGUID, order;
        int Lever = 0, Chattype = 0;
        QString ChatCropGUID, orderCaption;
    };
    QList<ChatCall> chats;
    QMap<int, QString> staff;
    QList<int> staffAsked;
    // The contact reply: contacts and groups; nullopt answers nothing (the tables stay).
    std::optional<std::pair<rpc::Table, rpc::Table>> contacts;
    int contactLoads = 0;
    int historyShown = 0;

    bool ThreadLogin(const QString&, const QString&, const QString&) override { return true; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return true; }
    void ChatThreadRelogin() override {}
    void ChatThreadClose() override {}
    void SuspendThreads() override {}
    void ResumeThreads() override {}
    int Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
             int Lever, int Chattype, const QString& ChatCropGUID, const QString& orderCaption) override
    {
        chats.append({chatguid, CorpGUID, DesUserGUID, order, Lever, Chattype, ChatCropGUID, orderCaption});
        return 0;
    }
    void HWXOutSend(const QString&, const QString&, const QString&, int, const QString&, int) override {}
    QString GetSievID(int Datation) override
    {
        staffAsked << Datation;
        return staff.value(Datation);
    }
    bool OpenUserData(MemTable& DataSet1, MemTable& DataSet2, const QString& DataAction) override
    {
        ++contactLoads;
        if (DataAction != QStringLiteral("1") || !contacts)
            return false;
        rpc::tableToMemTable(contacts->first, DataSet1);
        rpc::tableToMemTable(contacts->second, DataSet2);
        return true;
    }
    void ShowFrmMsgList() override { ++historyShown; }
};
