/*
 * Builds and reads the parameter text as a list of key/value pairs held in m_lines. The add family
 * flattens line breaks so each value stays on one line, and text() joins the pairs with CR LF.
 * read, parse and fromText go the other way and keep only the first line of a repeated key. value,
 * contains and setValue act on the first line whose key matches without regard to case, while
 * remove drops every matching line.
 */
#include "platform/core/ParamText.h"

#include "platform/core/Money.h"

#include <QSet>

#include <algorithm>

QString ParamText::flattenLineBreaks(const QString& text)
{
    QString out = text;
    // CR LF is replaced before the lone characters, so "a\r\nb" becomes "a", 11, "b" rather than
    // two 11s in a row.
    out.replace(QLatin1String("\r\n"), QString(QChar(11)));
    out.replace(QLatin1Char('\r'), QChar(11));
    out.replace(QLatin1Char('\n'), QChar(11));
    return out;
}

QString ParamText::restoreLineBreaks(const QString& text)
{
    QString out = text;
    out.replace(QChar(11), QLatin1Char('\n'));
    return out;
}

ParamText::Reading ParamText::read(QStringView text)
{
    Reading out;
    const QList<QStringView> lines = text.split(u"\r\n");
    out.lines.reserve(lines.size());
    // With 64 lines or fewer, each key is compared with those already kept; with more, the
    // case-folded keys go into seen, which is only reserved in that case.
    const bool inPlace = lines.size() <= kLinesComparedInPlace;
    QSet<QString> seen;
    if (!inPlace)
        seen.reserve(lines.size());
    for (const QStringView line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // For " Key =a=b" the key is "Key" and the value "a=b"; only the key is trimmed.
        const QStringView key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        bool given;
        if (inPlace) {
            given = std::any_of(out.lines.cbegin(), out.lines.cend(),
                                [key](const Line& l) { return sameKey(l.first, key); });
        } else {
            QString folded = key.toString().toCaseFolded();
            given = seen.contains(folded);
            if (!given)
                seen.insert(std::move(folded));
        }
        // A repeated key keeps the first line's value, and duplicateKey records only the first
        // repeat found.
        if (given) {
            if (out.duplicateKey.isEmpty())
                out.duplicateKey = key.toString();
            continue;
        }
        out.lines.append({key.toString(), line.mid(eq + 1).toString()});
    }
    return out;
}

ParamText ParamText::query(int dataAction, const QString& key, const QString& value)
{
    ParamText p;
    // Unless key is itself "ResultDataset" in some letter case, setResultDataset finds no such
    // line and appends "ResultDataset=1" third.
    p.add(QStringLiteral("DataAction"), dataAction).add(key, value).setResultDataset(true);
    return p;
}

ParamText ParamText::fromText(QStringView text)
{
    ParamText p;
    p.m_lines = parse(text);
    return p;
}

ParamText& ParamText::add(const QString& key, const QString& value)
{
    m_lines.append({flattenLineBreaks(key), flattenLineBreaks(value)});
    return *this;
}

ParamText& ParamText::add(const QString& key, qint64 value)
{
    return add(key, QString::number(value));
}

ParamText& ParamText::add(const QString& key, const Money& value)
{
    return add(key, value.toString());
}

ParamText& ParamText::addLine(const QString& line)
{
    // A line without "=" becomes a key with an empty value, so text() writes it back as "line=".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return add(line, QString());
    return add(line.left(eq), line.mid(eq + 1));
}

ParamText& ParamText::append(const ParamText& other)
{
    // Lines are appended unchecked, so a key may now appear twice; value and setValue then see
    // only the first.
    m_lines.append(other.m_lines);
    return *this;
}

ParamText& ParamText::setValue(const QString& key, const QString& value)
{
    const QString k = flattenLineBreaks(key);
    for (Line& line : m_lines) {
        if (line.first.compare(k, Qt::CaseInsensitive) == 0) {
            line.second = flattenLineBreaks(value);
            return *this;
        }
    }
    m_lines.append({k, flattenLineBreaks(value)});
    return *this;
}

QString ParamText::value(QStringView key) const
{
    for (const Line& line : m_lines)
        if (key.compare(line.first, Qt::CaseInsensitive) == 0)
            return line.second;
    return {};
}

bool ParamText::contains(QStringView key) const
{
    for (const Line& line : m_lines)
        if (key.compare(line.first, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ParamText::remove(QStringView key)
{
    m_lines.removeIf([&](const Line& line) { return key.compare(line.first, Qt::CaseInsensitive) == 0; });
}

QString ParamText::text() const
{
    QString out;
    for (const Line& line : m_lines)
        out += line.first + QLatin1Char('=') + line.second + QLatin1String("\r\n");
    return out;
}
