#include "server/ParamText.h"

namespace server {

ParamText ParamText::parse(const QString& text)
{
    ParamText p;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString folded = key.toCaseFolded();
        if (p.m_index.contains(folded)) {
            if (p.m_duplicate.isEmpty())
                p.m_duplicate = key;
            continue;
        }
        p.m_index.insert(folded, p.m_lines.size());
        p.m_lines.append({key, line.mid(eq + 1)});
    }
    return p;
}

bool ParamText::has(QStringView key) const
{
    return m_index.contains(key.toString().toCaseFolded());
}

QString ParamText::value(QStringView key, const QString& def) const
{
    const auto it = m_index.constFind(key.toString().toCaseFolded());
    return it == m_index.cend() ? def : m_lines[*it].second;
}

std::optional<qint64> ParamText::integer(QStringView key) const
{
    if (!has(key))
        return std::nullopt;
    bool ok = false;
    const qint64 v = value(key).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

int ParamText::dataAction() const
{
    const auto v = integer(u"DataAction");
    return v && *v >= 0 && *v <= 100000 ? int(*v) : -1;
}

} // namespace server
