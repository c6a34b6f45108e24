#pragma once
// The parameter text of GetData ("Params") as the server reads it: the lines are read by the program's one
// parameter-text reader (platform/core/ParamText.h) and looked up by key without regard to letter case. A key given twice is refused
// as a whole by the caller, so a value smuggled in as an extra line can never stand in for the caller's own.

#include "platform/core/RpcValue.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace server {

class ParamText {
public:
    static ParamText parse(const QString& text);

    bool has(QStringView key) const;
    QString value(QStringView key, const QString& def = {}) const;
    std::optional<qint64> integer(QStringView key) const;  // nullopt when missing or not a decimal integer
    // "DataAction"; -1 when missing or not a number.
    int dataAction() const;
    // The value with its character-11 line breaks restored (a remark or another multi-line text).
    QString text(QStringView key) const;
    // The first key that was given twice; empty when none.
    QString duplicateKey() const { return m_duplicate; }
    const QList<std::pair<QString, QString>>& lines() const { return m_lines; }

private:
    // The line of the key, or nullptr. The reader keeps one line per key, and a call's text has a few dozen lines:
    // they are compared in place, without a folded copy of either key. A longer text (never one of ours) is looked up
    // by its case-folded keys, so that no text makes each look-up long.
    const std::pair<QString, QString>* find(QStringView key) const;

    QList<std::pair<QString, QString>> m_lines;
    QHash<QString, qsizetype> m_index; // case-folded key -> line, for a text of more lines than compared in place
    QString m_duplicate;
};

// Control characters never belong in a value a client sends: a NUL ends a text early in one database and is refused
// by another, the others only hide what a text says. Tab and the line ends stay allowed, and so does character 11,
// which stands for a line break inside a parameter value. The name of the first parameter holding one (inside
// "Params", the key of its line; inside a table, its column), or empty when every text is clean.
QString controlCharacterIn(const rpc::Record& params);

} // namespace server
