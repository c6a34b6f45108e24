#pragma once
// The lines the server-paged card lists build alike: the list's own lines every request of a count repeats, and
// the filter lines a search head turns its conditions into.

#include "platform/core/ParamText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace paging {

// "DocKind=" and the list's status line ("<statusKey>=").
ParamText listLines(const QString& docKind, const QString& statusKey, const QString& docStatus);

// The filter lines of a search, in the order added.
class FilterLines {
public:
    // "<key>=<value>" with the value as typed; a blank-only value is no condition.
    void text(const QString& key, const QString& value);
    // "<key>=<value>" unless the value is empty.
    void exact(const QString& key, const QString& value);
    // "<key>=yyyy-MM-dd", which reads the same whatever the user's locale is; nothing when unset.
    void date(const QString& key, const std::optional<QDate>& value);

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

}  // namespace paging
