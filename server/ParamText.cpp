/*
 * Wraps the shared parameter-text reader's lines with key lookup that ignores letter case, and
 * checks request values for refused control characters. parse keeps the lines and the first
 * duplicate key. It builds a case-folded index only when the lines exceed kLinesComparedInPlace.
 * has, value, text, integer and dataAction all go through find, which uses the index when there is
 * one and otherwise does two linear passes: the exact key first, then sameKey. controlCharacterIn
 * walks a record through texts, nested records, arrays and table cells, and returns a slash-joined
 * path to the first offender.
 */
#include "server/ParamText.h"

#include "platform/core/ParamText.h"

#include <algorithm>

namespace server {

ParamText ParamText::parse(const QString& text)
{
    ParamText p;
    ::ParamText::Reading reading = ::ParamText::read(text);
    p.m_lines = std::move(reading.lines);
    p.m_duplicate = std::move(reading.duplicateKey);
    if (p.m_lines.size() > ::ParamText::kLinesComparedInPlace) {
        // The index keys are case-folded, so find folds the requested key the same way. If two
        // lines fold alike, the later one's position is stored.
        p.m_index.reserve(p.m_lines.size());
        for (qsizetype i = 0; i < p.m_lines.size(); ++i)
            p.m_index.insert(p.m_lines[i].first.toCaseFolded(), i);
    }
    return p;
}

const std::pair<QString, QString>* ParamText::find(QStringView key) const
{
    if (!m_index.isEmpty()) {
        const auto it = m_index.constFind(key.toString().toCaseFolded());
        return it == m_index.cend() ? nullptr : &m_lines[*it];
    }
    // A client writes the keys as they are documented: the key as it is given is looked for first. A key is given
    // once without regard to case, so that line is the only one.
    for (const auto& line : m_lines)
        if (line.first == key)
            return &line;
    for (const auto& line : m_lines)
        if (::ParamText::sameKey(line.first, key))
            return &line;
    return nullptr;
}

bool ParamText::has(QStringView key) const
{
    return find(key) != nullptr;
}

QString ParamText::value(QStringView key, const QString& def) const
{
    const auto* line = find(key);
    // `def` is returned only for a missing key. A key that is present with an empty value gives
    // the empty text.
    return line ? line->second : def;
}

QString ParamText::text(QStringView key) const
{
    return ::ParamText::restoreLineBreaks(value(key));
}

std::optional<qint64> ParamText::integer(QStringView key) const
{
    const auto* line = find(key);
    if (!line)
        return std::nullopt;
    bool ok = false;
    // The value is trimmed before parsing. "12 " gives 12, while "1e3", an empty text or an
    // out-of-range number give nullopt.
    const qint64 v = QStringView(line->second).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

namespace {

bool isRefusedControl(QChar ch)
{
    const char16_t c = ch.unicode();
    // The refused characters are the C0 controls other than tab, LF, CR and 11, plus DEL (127).
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != 0x0B) || c == 0x7F;
}

bool hasRefusedControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isRefusedControl);
}

// The key of the parameter-text line that holds the character, else the whole text's name.
QString lineKeyOf(const QString& name, const QString& text)
{
    // Only the first line holding a refused character is considered. It is named "name/key" when
    // it has a non-empty key before '=' and that key is itself free of such characters; otherwise
    // the path is just the parameter's name.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (!hasRefusedControl(line))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !hasRefusedControl(line.left(eq)))
            return name + u'/' + line.left(eq).trimmed().toString();
        return name;
    }
    return name;
}

QString controlIn(const QString& name, const rpc::Value& v)
{
    if (v.isText())
        return hasRefusedControl(v.text()) ? lineKeyOf(name, v.text()) : QString();
    if (v.isRecord()) {
        const QString inner = server::controlCharacterIn(v.record());
        return inner.isEmpty() ? QString() : name + u'/' + inner;
    }
    if (v.isArray()) {
        for (const rpc::Value& item : v.array())
            if (const QString found = controlIn(name, item); !found.isEmpty())
                return found;
        return {};
    }
    if (v.isTable()) {
        const rpc::Table& t = v.table();
        // A refused character in a column name names only the parameter. A cell beyond the
        // declared fields is named by its index.
        for (const auto& f : t.fields)
            if (hasRefusedControl(f.name))
                return name;
        for (const QList<rpc::Value>& row : t.rows)
            for (qsizetype i = 0; i < row.size(); ++i)
                if (const QString found =
                        controlIn(name + u'/' + (i < t.fields.size() ? t.fields[i].name : QString::number(i)), row[i]);
                    !found.isEmpty())
                    return found;
    }
    return {};
}

} // namespace

QString controlCharacterIn(const rpc::Record& params)
{
    for (const auto& [name, value] : params.entries()) {
        // A parameter name with a control character is reported as "?", so the character is not
        // echoed back.
        if (hasRefusedControl(name))
            return QStringLiteral("?");
        if (QString found = controlIn(name, value); !found.isEmpty())
            return found;
    }
    return {};
}

int ParamText::dataAction() const
{
    const auto v = integer(u"DataAction");
    // Values outside 0 to 100000 are treated like a missing or malformed one and give -1.
    return v && *v >= 0 && *v <= 100000 ? int(*v) : -1;
}

} // namespace server
