/*
 * Keeps entries and list forms in lists, in the order they were first registered. Adding a
 * definition whose id is already there replaces it in place through putById. EntryTable also keeps
 * each (id, provider) pair once, so providersOf names every subsystem that added an id, even after
 * a later one replaced the definition. Every lookup is a linear scan, and ListFormTable lookups
 * skip definitions that have no make.
 */
#include "forms/EntryTable.h"

namespace forms {

namespace {

// A definition registered again under its id replaces the one before, in its place.
template <class Definition>
void putById(QList<Definition>& table, Definition definition)
{
    // Only the first definition with a matching id is replaced, and it keeps its place in the
    // list.
    for (Definition& existing : table)
        if (existing.id == definition.id) {
            existing = std::move(definition);
            return;
        }
    table.append(std::move(definition));
}

}  // namespace

void EntryTable::add(EntryDefinition entry)
{
    // The provider is recorded before the definition is replaced, so an earlier provider stays
    // listed even though the latest definition wins.
    const std::pair<QString, QString> provided{entry.id, entry.provider};
    if (!m_providers.contains(provided))
        m_providers.append(provided);
    putById(m_entries, std::move(entry));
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
    putById(m_forms, std::move(form));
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
    // Zero means the form is not opened by function id, so it never matches, even if a form
    // carries it.
    if (functionId == 0)
        return nullptr;
    for (const ListFormDefinition& f : m_forms)
        if (f.functionId == functionId && f.make)
            return &f;
    return nullptr;
}

}  // namespace forms
