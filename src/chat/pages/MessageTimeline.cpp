/*
 * Keeps a list of entries beside a QTextDocument, each with an id, a time and the number of blocks
 * it spans, so a new entry can be inserted at the block where its time belongs. The counts must
 * add up to the document's block count. checkView restores that before each insert or extend, and
 * write keeps it by counting the blocks a writer adds.
 */
#include "chat/pages/MessageTimeline.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace chatpages {

MessageTimeline::MessageTimeline(QTextDocument* view)
    : m_view(view)
{
}

int MessageTimeline::firstBlockOf(qsizetype index) const
{
    int block = 0;
    for (qsizetype i = 0; i < index; ++i)
        block += m_entries[i].blocks;
    return block;
}

void MessageTimeline::checkView()
{
    // An empty document still holds one block, so an empty entry list matches only an empty view.
    const bool held = m_entries.isEmpty() ? m_view->isEmpty() : firstBlockOf(m_entries.size()) == m_view->blockCount();
    if (held)
        return;
    m_entries.clear();
    if (!m_view->isEmpty())
        m_entries.append({m_nextId++, QDateTime(), m_view->blockCount()});
}

QTextCursor MessageTimeline::emptyBlockAt(qsizetype index)
{
    QTextCursor cursor(m_view);
    if (index >= m_entries.size()) {
        cursor.movePosition(QTextCursor::End);
        if (!m_view->isEmpty())
            cursor.insertBlock();
        return cursor;
    }
    // Splitting the entry's first block at its start moves its content into a new block of the same format and
    // leaves an empty block before it.
    cursor.setPosition(m_view->findBlockByNumber(firstBlockOf(index)).position());
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::PreviousBlock);
    return cursor;
}

void MessageTimeline::write(qsizetype index, QTextCursor cursor, const Writer& writer)
{
    const int before = m_view->blockCount();
    writer(cursor);
    m_entries[index].blocks += m_view->blockCount() - before;
}

int MessageTimeline::insert(const QDateTime& time, const Writer& writer)
{
    checkView();
    const auto later = time.isValid()
                           ? std::find_if(m_entries.cbegin(), m_entries.cend(),
                                          [&time](const Entry& e) { return e.time.isValid() && e.time > time; })
                           : m_entries.cend();
    const qsizetype index = later - m_entries.cbegin();
    const bool wasEmpty = m_entries.isEmpty() && m_view->isEmpty();
    const int blocksBefore = m_view->blockCount();
    QTextCursor cursor = emptyBlockAt(index);
    // The view's first block is there before anything is written: the first entry takes it.
    const int added = wasEmpty ? 1 : m_view->blockCount() - blocksBefore;
    const int id = m_nextId++;
    m_entries.insert(index, {id, time, added});
    write(index, cursor, writer);
    return id;
}

void MessageTimeline::extend(int id, const Writer& writer)
{
    checkView();
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.cend()) {
        insert(QDateTime(), writer);
        return;
    }
    const qsizetype index = it - m_entries.cbegin();
    const QTextBlock last = m_view->findBlockByNumber(firstBlockOf(index) + it->blocks - 1);
    QTextCursor cursor(m_view);
    // length() includes the block's closing separator, so subtracting 1 gives the end of the
    // block's text.
    cursor.setPosition(last.position() + last.length() - 1);
    cursor.insertBlock();
    m_entries[index].blocks += 1;
    write(index, cursor, writer);
}

}  // namespace chatpages
