#include "forms/EntryTable.h"

namespace forms {

void EntryTable::add(EntryDefinition entry)
{
    for (EntryDefinition& existing : m_entries)
        if (existing.id == entry.id) {
            existing = std::move(entry);
            return;
        }
    m_entries.append(std::move(entry));
}

const EntryDefinition* EntryTable::find(const QString& id) const
{
    for (const EntryDefinition& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

}  // namespace forms
