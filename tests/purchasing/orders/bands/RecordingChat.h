/*
 * Chat and HWXOutSend append their arguments, in call order, to the public chats and reminders
 * lists. Every other override does nothing, or returns false or an empty string. ChatCall and
 * Reminder mirror those two argument lists field by field.
 */
#pragma once
// A chat facade that records the conversations opened and the reminders sent, for tests of the band commands.

#include "remote/IChatFacade.h"

#include <QList>
#include <QString>

namespace ordersamples {

struct ChatCall {
    QString chatguid, CorpGUID, DesUserGUID, order;
    int lever = 0;
    int chattype = 0;
    QString chatCorp, caption;
    // The defaulted comparison checks every field, so a test can match a whole recorded call.
    bool operator==(const ChatCall&) const = default;
};

struct Reminder {
    QString caption, content, orderId;
    int lever = 0;
    QString hintUser;
    int ordertype = 0;
    bool operator==(const Reminder&) const = default;
};

class RecordingChat final : public IChatFacade {
public:
    QList<ChatCall> chats;
    QList<Reminder> reminders;

    bool ThreadLogin(const QString&, const QString&, const QString&) override { return false; }
    bool ChatLogin(const QString&, const QString&, const QString&) override { return false; }
    void ChatThreadRelogin() override {}
    void ChatThreadClose() override {}
    void SuspendThreads() override {}
    void ResumeThreads() override {}
    int Chat(const QString& chatguid, const QString& CorpGUID, const QString& DesUserGUID, const QString& order,
             int lever, int chattype, const QString& chatCorp, const QString& caption) override
    {
        chats.append({chatguid, CorpGUID, DesUserGUID, order, lever, chattype, chatCorp, caption});
        // Always 0, whatever the arguments; nothing else is recorded.
        return 0;
    }
    void HWXOutSend(const QString& caption, const QString& content, const QString& orderId, int lever,
                    const QString& hintUser, int ordertype) override
    {
        reminders.append({caption, content, orderId, lever, hintUser, ordertype});
    }
    QString GetSievID(int) override { return {}; }
    // Fills neither table and reports failure.
    bool OpenUserData(MemTable&, MemTable&, const QString&) override { return false; }
    void ShowFrmMsgList() override {}
};

}  // namespace ordersamples
