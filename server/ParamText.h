#pragma once
// The parameter text of GetData ("Params"): key=value lines ended by CR LF. Lines split on CR LF only (a lone CR
// or LF stays inside its value); the key is the text before the first "=", the value everything after it; keys
// compare without regard to case; lines without "=" are ignored. A key given twice is refused as a whole, so a
// value smuggled in as an extra line can never stand in for the caller's own.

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
    // The first key that was given twice; empty when none.
    QString duplicateKey() const { return m_duplicate; }
    const QList<std::pair<QString, QString>>& lines() const { return m_lines; }

private:
    QList<std::pair<QString, QString>> m_lines;
    QHash<QString, qsizetype> m_index; // case-folded key -> line
    QString m_duplicate;
};

} // namespace server
