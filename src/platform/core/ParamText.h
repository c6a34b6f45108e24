#pragma once
// The parameter text of GetData: lines "key=value", each ended by CR LF (the last one too). The key of a line is
// the text before its first "=", the value everything after it.
//
// A value never spans two lines: every line break inside a value (CR LF, a lone CR, a lone LF) becomes the
// character 11 (vertical tab), which the server reads back as a line break. Without this a remark typed in a
// text edit (whose lines end with a lone LF) could add keys of its own to a request.

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

class Money;

class ParamText {
public:
    using Line = std::pair<QString, QString>;  // key, value

    // CR LF -> 11, then a lone CR -> 11, then a lone LF -> 11.
    static QString flattenLineBreaks(const QString& text);

    // Splits a parameter text into its lines, in order. Lines are split at CR LF only; a lone CR or LF stays
    // inside its value. Empty lines are skipped; a line without "=" gives its whole text as key and an empty value.
    static QList<Line> parse(QStringView text);
    static ParamText fromText(QStringView text);

    ParamText() = default;

    // Appends a line. Keys are the program's own names; line breaks in them are flattened all the same.
    ParamText& add(const QString& key, const QString& value);
    ParamText& add(const QString& key, qint64 value);
    ParamText& add(const QString& key, int value) { return add(key, qint64(value)); }
    ParamText& add(const QString& key, const Money& value);
    // Appends a prepared "key=value" line (a kept search condition): split at its first "=", value flattened.
    ParamText& addLine(const QString& line);
    // Appends every line of another parameter text.
    ParamText& append(const ParamText& other);

    // Replaces the value of the first line with this key (keys compare without regard to letter case) or,
    // when there is none, appends the line.
    ParamText& setValue(const QString& key, const QString& value);
    QString value(QStringView key) const;  // of the first line with the key; empty when none
    bool contains(QStringView key) const;
    void remove(QStringView key);  // every line with the key

    // "ResultDataset=1" asks for the result tables, "ResultDataset=0" for Result alone.
    ParamText& setResultDataset(bool withTables) { return setValue(resultDatasetKey(), withTables ? u1() : u0()); }
    // What UpdateTable does to its caller's list before sending: "ResultDataset=0", added when missing.
    ParamText& prepareForUpdateTable() { return setResultDataset(false); }

    const QList<Line>& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }

    // The text sent as "Params": "key=value\r\n" per line.
    QString text() const;

    bool operator==(const ParamText&) const = default;

private:
    static QString resultDatasetKey() { return QStringLiteral("ResultDataset"); }
    static QString u0() { return QStringLiteral("0"); }
    static QString u1() { return QStringLiteral("1"); }
    QList<Line> m_lines;
};
