#include "server/ParamText.h"

#include "platform/core/ParamText.h"

namespace server {

ParamText ParamText::parse(const QString& text)
{
    ParamText p;
    ::ParamText::Reading reading = ::ParamText::read(text);
    p.m_lines = std::move(reading.lines);
    p.m_duplicate = std::move(reading.duplicateKey);
    p.m_index.reserve(p.m_lines.size());
    for (qsizetype i = 0; i < p.m_lines.size(); ++i)
        p.m_index.insert(p.m_lines[i].first.toCaseFolded(), i);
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

QString ParamText::text(QStringView key) const
{
    return ::ParamText::restoreLineBreaks(value(key));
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
