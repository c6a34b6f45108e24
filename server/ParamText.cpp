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
        if (p.has(key)) {
            if (p.m_duplicate.isEmpty())
                p.m_duplicate = key;
            continue;
        }
        p.m_lines.append({key, line.mid(eq + 1)});
    }
    return p;
}

bool ParamText::has(QStringView key) const
{
    for (const auto& [k, v] : m_lines)
        if (QStringView(k).compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ParamText::value(QStringView key, const QString& def) const
{
    for (const auto& [k, v] : m_lines)
        if (QStringView(k).compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return def;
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
