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
    QString answer;
    try {
        answer = service->GetResult(text, kSuggestionPageSize);
    } catch (const autocomplete::AutocompleteError& e) {
        DebugLog(QStringLiteral("part suggestions: ") + e.message());
        return std::nullopt;
    }
    if (question != m_sequence || answer.trimmed().isEmpty())
        return std::nullopt;
    try {
        return autocomplete::parseSuggestions(answer);
    } catch (const autocomplete::AutocompleteError& e) {
        DebugLog(QStringLiteral("part suggestions: ") + e.message());
        return std::nullopt;
    }
}

}  // namespace guideparts
