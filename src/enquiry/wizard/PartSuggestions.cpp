/*
 * Wraps the part-name suggestion service. The service is created on the first fetch, from the
 * factory or else from the settings, and kept for later calls. Each fetch takes a new sequence
 * number before the blocking call. Its reply is used only if no later fetch or cancel raised the
 * counter during the wait.
 */
#include "enquiry/wizard/PartSuggestions.h"

#include "enquiry/wizard/PartSelection.h"
#include "remote/uTools.h"

namespace guideparts {

SuggestionSource::SuggestionSource(Factory factory) : m_factory(std::move(factory)) {}

SuggestionSource::~SuggestionSource() = default;

IAutocomplete* SuggestionSource::GetAutocomplete()
{
    if (!FAutocomplete)
        FAutocomplete = m_factory ? m_factory() : GetIAutocomplete(false, QString());
    return FAutocomplete.get();
}

std::optional<QList<autocomplete::Suggestion>> SuggestionSource::fetch(const QString& text)
{
    const quint64 question = ++m_sequence;
    IAutocomplete* service = GetAutocomplete();
    if (!service)
        return std::nullopt;
    const autocomplete::SuggestionReply reply = autocomplete::askSuggestions(*service, text, kSuggestionPageSize);
    // A failure is logged even when the reply is later dropped as stale.
    if (!reply.failure.isEmpty())
        DebugLog(QStringLiteral("part suggestions: ") + reply.failure);
    if (question != m_sequence || !reply.answered)
        return std::nullopt;
    return reply.suggestions;
}

}  // namespace guideparts
