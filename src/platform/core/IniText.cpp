/*
 * Reads INI-style text into sections of key–value pairs, kept in file order, and then answers
 * typed lookups. fromText builds m_sections once. Every reader goes through findValue, which
 * matches section and key names case-insensitively after trimming. A missing value, or one that
 * fails to parse, gives the caller's default.
 */
#include "platform/core/IniText.h"

#include <QLocale>

#include <cmath>

IniText IniText::fromUtf8(const QByteArray& bytes)
{
    return fromText(QString::fromUtf8(bytes));
}

IniText IniText::fromText(const QString& source)
{
    IniText ini;
    QString text = source;
    // A leading byte-order mark is removed; otherwise the first line would not start with '[' or a
    // comment sign.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section* current = nullptr;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        const QStringView line = raw.trimmed();  // also drops the CR of a CR LF line end
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket, the rest of the line is the name: "[Main" names Main.
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString();
            current = nullptr;
            // A section that is named again, in any letter case, adds its keys to the first one.
            for (Section& s : ini.m_sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                // The new section goes last, which keeps file order for sections().
                ini.m_sections.append({name, {}});
                current = &ini.m_sections.last();
            }
            continue;
        }
        if (!current)
            continue;  // keys before the first section belong to none
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=', or with nothing before it, are skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        bool seen = false;
        // The first value of a repeated key wins; later ones are dropped.
        for (const auto& e : current->entries)
            seen = seen || e.first.compare(key, Qt::CaseInsensitive) == 0;
        if (!seen)
            current->entries.append({key, line.mid(eq + 1).trimmed().toString()});
    }
    return ini;
}

const IniText::Section* IniText::findSection(const QString& name) const
{
    // Trimmed because stored names were trimmed when they were read.
    const QString n = name.trimmed();
    for (const Section& s : m_sections)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const QString* IniText::findValue(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    const QString k = key.trimmed();
    for (const auto& e : s->entries)
        if (e.first.compare(k, Qt::CaseInsensitive) == 0)
            return &e.second;
    return nullptr;
}

bool IniText::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniText::hasKey(const QString& section, const QString& key) const
{
    return findValue(section, key) != nullptr;
}

QStringList IniText::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        out.append(s.name);
    return out;
}

QStringList IniText::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const auto& e : s->entries)
            out.append(e.first);
    return out;
}

QString IniText::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString* v = findValue(section, key);
    return v ? *v : defaultValue;
}

qint64 IniText::readInteger(const QString& section, const QString& key, qint64 defaultValue) const
{
    const QString* v = findValue(section, key);
    if (!v)
        return defaultValue;
    QString t = *v;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    // A '$' or '0x' after the sign means hexadecimal: "-$1F" gives −31.
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // A second sign is refused, so "--5" or "0x-5" gives the default.
    if (t.isEmpty() || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return defaultValue;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, base);
    if (!ok)
        return defaultValue;
    return negative ? -n : n;
}

double IniText::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    const QString* v = findValue(section, key);
    if (!v)
        return defaultValue;
    bool ok = false;
    const double d = v->toDouble(&ok);
    return ok && std::isfinite(d) ? d : defaultValue;
}

bool IniText::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString* v = findValue(section, key);
    if (!v)
        return defaultValue;
    // Compared without letter case; anything outside the six words, such as "on", gives the
    // default.
    const QString t = v->toLower();
    if (t == u"1" || t == u"true" || t == u"yes")
        return true;
    if (t == u"0" || t == u"false" || t == u"no")
        return false;
    return defaultValue;
}
