#pragma once
// The order of a conversation's message area: every entry (a received message, an own send, a failure line) stands
// where its time puts it, before the first entry of a later time and after those of the same time that came before
// it. A poll hands messages over as they reach the server's inbox, which is not always the order of their times, so
// both parties of a conversation see it in one order only when each entry is placed by its time.

#include <QDateTime>
#include <QList>
#include <QTextCursor>

#include <functional>

class QTextDocument;

namespace chatpages {

class MessageTimeline {
public:
    // Writes an entry: handed a cursor in an empty block of the entry's own, it adds what the entry shows from there
    // (further blocks with insertBlock).
    using Writer = std::function<void(QTextCursor&)>;

    explicit MessageTimeline(QTextDocument* view);

    // Writes a new entry of `time` where its time puts it (an invalid time: at the end); the entry's id.
    int insert(const QDateTime& time, const Writer& write);
    // Adds to entry `id`, after what it shows so far; an entry that is not there any more is written as a new one
    // at the end.
    void extend(int id, const Writer& write);

private:
    struct Entry {
        int id;
        QDateTime time;
        int blocks;
    };
    // A cursor in a new empty block before entry `index`, or after the last one.
    QTextCursor emptyBlockAt(qsizetype index);
    int firstBlockOf(qsizetype index) const;
    void write(qsizetype index, QTextCursor cursor, const Writer& write);
    // Entries the view no longer holds as they were written (the view was cleared or written to elsewhere) are
    // forgotten: what it shows stays, as one entry before every other.
    void checkView();

    QTextDocument* m_view;
    QList<Entry> m_entries;
    int m_nextId = 0;
};

}  // namespace chatpages
