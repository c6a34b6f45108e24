#pragma once
// The part-name suggestions of page 2, asked from the suggestion service while the user types. The call waits
// with the window live, so the user may type on and ask again before an answer came: only the answer to the
// newest question is used, an older one is dropped. A service that fails or answers nonsense gives no
// suggestions and no message (the user simply types on and searches).

#include "remote/Autocomplete.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace guideparts {

class SuggestionSource {
public:
    using Factory = std::function<std::unique_ptr<IAutocomplete>()>;

    // `factory` null: the service of the settings.
    explicit SuggestionSource(Factory factory = {});
    ~SuggestionSource();

    // The suggestions for `text` (10 at most). Nullopt when nothing is to change: a blank or unreadable answer,
    // a failed call, or an answer overtaken by a newer question.
    std::optional<QList<autocomplete::Suggestion>> fetch(const QString& text);
    // Forgets any question on its way (its answer will be dropped).
    void cancel() { ++m_sequence; }

private:
    IAutocomplete* GetAutocomplete();

    Factory m_factory;
    std::unique_ptr<IAutocomplete> FAutocomplete;
    quint64 m_sequence = 0;
};

}  // namespace guideparts
