/*
 * Validates the external model ids the client sends, in their bare and quoted-list forms, and
 * numbers the rows of a paged table. modelCodes uses isModelCode on each id, whichever form
 * arrives.
 */
#include "server/areas/VehiclesCommon.h"

#include "server/areas/DesignParams.h"

namespace server::vehicles {

bool isModelCode(QStringView text)
{
    // isEmpty is a size of zero, so "" fails here; 51 characters also fail.
    if (text.isEmpty() || text.size() > 50)
        return false;
    // Only ASCII letters and digits pass; an accented letter or a dash makes the id invalid.
    for (QChar ch : text)
        if (!((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')))
            return false;
    return true;
}

std::optional<QStringList> modelCodes(QStringView text)
{
    if (text.isEmpty())
        return QStringList();
    // A bare id must be one model code, so "A1" gives {"A1"}.
    if (!text.startsWith(u'\'')) {
        if (!isModelCode(text))
            return std::nullopt;
        return QStringList{text.toString()};
    }
    // The one strict reader of quoted lists the server has; it is not copied here.
    std::optional<QStringList> list = design::parseQuotedList(text);
    if (!list)
        return std::nullopt;
    // One bad id rejects the whole list: 'A1','B-2' gives nullopt.
    for (const QString& code : *list)
        if (!isModelCode(code))
            return std::nullopt;
    return list;
}

void numberRows(rpc::Table& table, qint64 first)
{
    // Each row gets first + i: with first 20 and three rows, the values are 20, 21 and 22.
    table.fields.append({QStringLiteral("rowid"), FieldType::Integer, 0});
    for (qsizetype i = 0; i < table.rows.size(); ++i)
        table.rows[i].append(rpc::Value(first + i));
}

}  // namespace server::vehicles
