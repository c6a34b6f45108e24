#include "platform/core/MemTable_p.h"

#include <algorithm>

// The change recorder: the pending changes folded into the change log, and their confirmation.

using namespace memtable_detail;

bool MemTable::hasChanges() const
{
    return !changeLog().isEmpty();
}

ChangeLog MemTable::changeLog() const
{
    ChangeLog log;
    log.fields = m_fields;
    QList<std::pair<quint64, const Pending*>> order;
    order.reserve(d->pending.size());
    for (auto it = d->pending.cbegin(); it != d->pending.cend(); ++it)
        order.append({it.key(), &it.value()});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second->seq < b.second->seq; });
    auto postedImage = [&](quint64 id) -> std::optional<RowValues> {
        const int s = storageIndexOfId(id);
        if (s < 0)
            return std::nullopt;
        // A row being edited counts as it was last posted.
        if (m_state == State::Edit && id == m_editRowId)
            return m_editOriginal;
        if (m_state == State::Insert && id == m_editRowId)
            return std::nullopt;
        return m_rows[s].cells;
    };
    for (const auto& [id, p] : order) {
        switch (p->kind) {
        case Pending::Inserted: {
            const auto image = postedImage(id);
            if (!image)
                continue;
            log.actions.append(ChangeLog::Insert);
            log.rows.append(*image);
            break;
        }
        case Pending::Updated: {
            const auto image = postedImage(id);
            if (!image)
                continue;
            bool changed = false;
            for (int c = 0; c < m_fields.size() && !changed; ++c)
                changed = !cellsEqual(m_fields[c].type, p->original.value(c), image->value(c));
            if (!changed)
                continue;
            log.actions.append(ChangeLog::Update);
            log.rows.append(p->original);
            log.rows.append(*image);
            break;
        }
        case Pending::Deleted:
            log.actions.append(ChangeLog::Delete);
            log.rows.append(p->original);
            break;
        }
        log.entries.append({id, p->version});
    }
    return log;
}

void MemTable::commitChanges()
{
    dropChanges();
}

void MemTable::commitChanges(const ChangeLog& sent)
{
    int imageIndex = 0;
    for (int i = 0; i < sent.actions.size(); ++i) {
        const int action = sent.actions[i];
        // The row as the server has it after this log: the new image of an insert or update, none after a delete.
        std::optional<RowValues> serverImage;
        if (action == ChangeLog::Insert)
            serverImage = sent.rows.value(imageIndex);
        else if (action == ChangeLog::Update)
            serverImage = sent.rows.value(imageIndex + 1);
        imageIndex += action == ChangeLog::Update ? 2 : 1;
        if (i >= sent.entries.size())
            continue;
        const ChangeLog::Entry& e = sent.entries[i];
        auto it = d->pending.find(e.rowId);
        if (it != d->pending.end() && it->version == e.version) {
            d->pending.erase(it);
            continue;
        }
        if (!serverImage)
            continue;  // a confirmed delete: nothing of that row is left to send
        // Changed again while the log was on its way: what is still to send is measured against what the server
        // now holds.
        if (it == d->pending.end()) {
            // Inserted (or updated), sent, then deleted here before the answer came: the server has it now.
            if (storageIndexOfId(e.rowId) < 0)
                d->pending.insert(e.rowId, {Pending::Deleted, *serverImage, ++d->seq, ++d->version});
            continue;
        }
        if (it->kind == Pending::Inserted)
            it->kind = Pending::Updated;
        it->original = *serverImage;
    }
}

