#pragma once
// The parameter text of GetData: lines "key=value", each ended by CR LF (the last one too). The key of a line is
// the text before its first "=", the value everything after it.
//
// A value never spans two lines: every line break inside a value (CR LF, a lone CR, a lone LF) becomes the
// character 11 (vertical tab), which the reader turns back into a line break. Without this a remark typed in a
// text edit (whose lines end with a lone LF) could add keys of its own to a request.
//
// Reading follows one set of rules on both sides: lines split at CR LF only (a lone CR or LF stays inside its
// value); the key is the text before the first "=" with the blanks around it left out, the value everything after
// it; lines without "=" or with an empty key are skipped; keys compare without regard to letter case; a key given
// again is not read a second time but reported, so a reader can refuse a text that names a key twice.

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
    // The way back, for a value read from a parameter text or stored from one: 11 -> LF, the line break of Qt's
    // text edits, so a text typed, sent, stored and shown again is the text that was typed.
    static QString restoreLineBreaks(const QString& text);

    // Reads a parameter text by the rules above: its lines in order, and the first key given twice (empty when
    // none).
    struct Reading {
        QList<Line> lines;
        QString duplicateKey;
    };
    static Reading read(QStringView text);
    // Up to this many lines, keys are compared with one another in place (simple case folding keeps a character's
    // length in UTF-16, so keys of other lengths never match); a longer text goes through a set of its case-folded
    // keys, so that no text makes the comparing quadratic.
    static constexpr qsizetype kLinesComparedInPlace = 64;
    static bool sameKey(QStringView a, QStringView b)
    {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }
    static QList<Line> parse(QStringView text) { return read(text).lines; }
    static ParamText fromText(QStringView text);

    ParamText() = default;

    // A query by one field: "DataAction=<dataAction>", "<key>=<value>", "ResultDataset=1".
    static ParamText query(int dataAction, const QString& key, const QString& value);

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
