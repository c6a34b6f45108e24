#include "forms/EntryTable.h"

namespace forms {

void EntryTable::add(EntryDefinition entry)
{
    const std::pair<QString, QString> provided{entry.id, entry.provider};
    if (!m_providers.contains(provided))
        m_providers.append(provided);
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

QStringList EntryTable::providersOf(const QString& id) const
{
    QStringList out;
    for (const auto& [entry, provider] : m_providers)
        if (entry == id)
            out << provider;
    return out;
}

void ListFormTable::add(ListFormDefinition form)
{
    for (ListFormDefinition& existing : m_forms)
        if (existing.id == form.id) {
            existing = std::move(form);
            return;
        }
    m_forms.append(std::move(form));
}

const ListFormDefinition* ListFormTable::find(const QString& id) const
{
    for (const ListFormDefinition& f : m_forms)
        if (f.id == id && f.make)
            return &f;
    return nullptr;
}

const ListFormDefinition* ListFormTable::findFunction(int functionId) const
{
    if (functionId == 0)
        return nullptr;
    for (const ListFormDefinition& f : m_forms)
        if (f.functionId == functionId && f.make)
            return &f;
    return nullptr;
}

}  // namespace forms
