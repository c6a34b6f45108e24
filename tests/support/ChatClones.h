#pragma once
// The demo workshop's chat as years of use leave it, made fast for the benchmarks and tests of the server at scale:
// one long conversation of the workshop's user "lihua" with the dealer's administrator, many shorter ones beside it
// (and as many between users of other companies), and the notices and order reminders the dealer sent the workshop
// (both its users receive each one), of several kinds and spread over years. Written in bulk SQL (INSERT … SELECT
// over a recursive count), not through the business calls, on SQLite and PostgreSQL alike. Start the server with its
// demo data first; a failed statement throws std::runtime_error.

#include "tests/support/DocumentClones.h"

#include <QSqlDatabase>
#include <QStringList>

namespace testsupport {

class ChatClones : public Seeding {
public:
    using Seeding::Seeding;

    // Grows the chat to at least `size` messages in the long conversation, `size` notices received by each of the
    // workshop's users, and per hundred one more conversation of the workshop's user and one of other companies'
    // users (a few messages each). Messages continue the long conversation ten minutes apart from three years ago on;
    // the notices go back up to five years from now.
    void growTo(qint64 size);

    qint64 messages() const { return m_messages; }
    qint64 notices() const { return m_notices; }

    // The long conversation, known to its members by this id.
    static QString longConversation();
    // The kinds (captions) of the notices and reminders, each received as often as the others give or take one.
    static const QStringList& noticeKinds();

private:
    struct Parties;
    void addConversations(qint64 from, qint64 to, qint64 offset, const Parties& parties);
    void addLongMessages(qint64 from, qint64 to, const Parties& parties);
    void addShortMessages(qint64 from, qint64 to, qint64 offset, const Parties& parties);
    QString message(const QString& conversation, const QString& k, const QString& when, const Parties& parties,
                    const QString& row) const;
    void addNotices(qint64 from, qint64 to);

    qint64 m_messages = 0, m_notices = 0, m_conversations = 0;
};

// The calls of the chat's paged lists as the client sends them (the count, then pages of TopNum rows ending with row
// MaxNum, fifty a page): the history window's messages of a conversation and its notices of one kind, and the
// message history of an open conversation's page. `from` and `to` are the history window's dates as it sends them
// ("yyyy-MM-dd", the day after the last one entered).
ListCalls historyMessages(const QString& chatCropGuid);
ListCalls conversationMessages(const QString& chatCropGuid);
ListCalls historyNotices(const QString& kind, const QString& from, const QString& to);
// The history window's search of the kinds received between the dates ("HWX_MsgListNew" 4), and of the caller's
// conversations with messages between them (1).
QStringList noticeKindsSearch(const QString& from, const QString& to);
QStringList conversationSearch(const QString& from, const QString& to);

} // namespace testsupport
