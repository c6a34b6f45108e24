/*
 * Turns the client's quoted-literal lists and infoN assignments into plain values, and checks id
 * text. readQuoted reads one literal, undoing doubled quotes and restoring line breaks. Both
 * parsers loop over it, demanding the end of text or a comma right after each literal. Any other
 * shape gives nullopt.
 */
#include "server/areas/DesignParams.h"

#include "platform/core/Guid.h"
#include "platform/core/ParamText.h"

namespace server::design {

namespace {

// Reads one quoted literal starting at pos; pos ends after its closing quote.
bool readQuoted(QStringView text, qsizetype& pos, QString& out)
{
    if (pos >= text.size() || text[pos] != u'\'')
        return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c != u'\'') {
            out += c;
            continue;
        }
        // A doubled quote stands for one: 'it''s' yields it's, with the second quote skipped.
        if (pos + 1 < text.size() && text[pos + 1] == u'\'') {
            out += u'\'';
            ++pos;
            continue;
        }
        ++pos;
        out = ::ParamText::restoreLineBreaks(out);
        return true;
    }
    return false;  // no closing quote
}

}  // namespace

std::optional<QStringList> parseQuotedList(QStringView text)
{
    QStringList out;
    qsizetype pos = 0;
    QString value;
    while (true) {
        if (!readQuoted(text, pos, value))
            return std::nullopt;
        out << value;
        // A trailing comma leaves pos at the end, so the next readQuoted fails and the whole list
        // is refused.
        if (pos == text.size())
            return out;
        if (text[pos] != u',')
            return std::nullopt;
        ++pos;
    }
}

std::optional<QMap<int, QString>> parseAssignments(QStringView text)
{
    QMap<int, QString> out;
    if (text.isEmpty())
        return out;
    qsizetype pos = 0;
    QString value;
    while (true) {
        const qsizetype eq = text.indexOf(u'=', pos);
        if (eq < 0)
            return std::nullopt;
        // The name is the raw text between the previous comma and the '='.
        const int field = valueFieldNumber(text.mid(pos, eq - pos));
        // Zero means no value field matched. A field named twice, such as info3 twice, is refused
        // rather than overwritten.
        if (field == 0 || out.contains(field))
            return std::nullopt;
        pos = eq + 1;
        if (!readQuoted(text, pos, value))
            return std::nullopt;
        out.insert(field, value);
        if (pos == text.size())
            return out;
        if (text[pos] != u',')
            return std::nullopt;
        ++pos;
    }
}

bool isId(QStringView text)
{
    return guid::isGuidText(text);
}

}  // namespace server::design
