/*
 * Window-free helpers behind the part configuration dialogs: the ParamText builders for the two
 * businesses, the quantity and caption rules, the part-number character filters, the line-break
 * conversions of the description, and the two temporary result tables. itemCaption and itemName
 * are paired, so a name survives the round trip through a grid caption only when both get the same
 * required flag. AppendTempPart and CollectConfigRows append values by position, in the column
 * order of createTempPartTable and createTempConfigTable, so a column list and its appending code
 * must change together.
 */
#include "enquiry/config/PartConfigRules.h"

#include "forms/ConfigChoiceGrid.h"
#include "platform/core/MemTable.h"
#include "remote/uTools.h"

namespace partconfig {

namespace {

ParamText configParams(int dataAction, const QString& partId)
{
    // The two configuration queries differ only in their DataAction; both send the part id as
    // DocEntry.
    return ParamText::query(dataAction, QStringLiteral("DocEntry"), partId);
}

}  // namespace

ParamText partConfigParams(const QString& partId)
{
    return configParams(1, partId);
}

ParamText linkConfigParams(const QString& partId)
{
    return configParams(2, partId);
}

ParamText standardNameParams(const QString& name)
{
    return ParamText::query(6, QStringLiteral("SearchText"), name.trimmed());
}

ParamText registerManualPartParams(const QString& partId, const QString& name)
{
    ParamText p;
    // Fields go into the parameter text in this order; the name is sent trimmed, like the
    // standard-name search.
    p.add(QStringLiteral("DataAction"), 3);
    p.add(QStringLiteral("DocEntry"), partId);
    p.add(QStringLiteral("Name"), name.trimmed());
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

std::optional<QString> quantityError(const QString& text)
{
    bool ok = false;
    // Trimmed, then parsed as an integer. "" and "1.5" fail and give kBadNumber, as does a value
    // too large for int. "0" and "-2" give kNumberBelowOne, and " 3 " passes.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return kBadNumber;
    if (number < 1)
        return kNumberBelowOne;
    return std::nullopt;
}

QString itemCaption(const QString& name, bool required)
{
    // For example ("颜色", true) gives "*颜色：" and ("颜色", false) gives "颜色：".
    return (required ? QStringLiteral("*") : QString()) + name + QStringLiteral("：");
}

QString itemName(const QString& caption, bool required)
{
    // Reverses itemCaption: "*颜色：" with required true loses the "：" and the "*" and gives "颜色". A
    // wrong flag removes or keeps the wrong first character.
    QString name = caption.left(caption.size() - 1);
    if (required)
        name.remove(0, 1);
    return name;
}

QString requiredMessage(const QString& caption, bool required)
{
    return itemName(caption, required) + kRequiredSuffix;
}

int firstUnsetRequiredRow(const forms::ConfigChoiceGrid& grid, const QStringList& requiredList)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (requiredList.value(r) == u"1" && !grid.hasChoice(r))
            return r;
    return -1;
}

bool refusedPartNoCharacter(QChar ch)
{
    return ch.unicode() >= 0x20AC;
}

QString asciiOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // The test is per UTF-16 unit, so both halves of a surrogate pair, and every accented or CJK
    // character, are dropped.
    for (QChar ch : text)
        if (ch.unicode() < 128)
            out += ch;
    return out;
}

QString remarkFromMemo(const QString& memoText)
{
    if (memoText.trimmed().isEmpty())
        return {};
    QString text = memoText;
    // CR LF and lone CR both become LF before splitting, so "a\rb\nc" turns into "a\r\nb\r\nc" and
    // an existing CR LF is not doubled.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n').join(QStringLiteral("\r\n"));
}

QString memoFromRemark(const QString& remark)
{
    QString text = remark;
    // After this conversion the text holds only LF line breaks, whatever mix of CR LF and CR it
    // had.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

namespace {

// A temporary table of these fields, open and empty.
void createTempTable(MemTable& table, const FieldDefs& fields)
{
    SetupMemTable(table);
    table.setFieldDefs(fields);
    // Defining the fields and creating the table leaves it open and empty, ready for appendRecord.
    table.createTable();
}

}  // namespace

void createTempPartTable(MemTable& table)
{
    // This column order is the order AppendTempPart writes its values in.
    createTempTable(table, {{QStringLiteral("DocEntry"), FieldType::Guid, 36},
                            {QStringLiteral("KQPartID"), FieldType::Guid, 36},
                            {QStringLiteral("Name"), FieldType::String, 100},
                            {QStringLiteral("Num"), FieldType::String, 10},
                            {QStringLiteral("CstPartNO"), FieldType::String, 50},
                            {QStringLiteral("Remark"), FieldType::Memo},
                            {QStringLiteral("CstQlt"), FieldType::Guid, 36}});
}

void createTempConfigTable(MemTable& table)
{
    // This column order is the order CollectConfigRows' append lambda writes its values in.
    createTempTable(table, {{QStringLiteral("DocEntry"), FieldType::Guid, 36},
                            {QStringLiteral("name"), FieldType::String, 50},
                            {QStringLiteral("Value"), FieldType::String, 50},
                            {QStringLiteral("ConfigID"), FieldType::Guid, 36},
                            {QStringLiteral("CfgValueID"), FieldType::Guid, 36},
                            {QStringLiteral("ShowOrder"), FieldType::String, 10}});
}

void AppendTempPart(MemTable& table, const TempPart& part)
{
    table.appendRecord({part.docEntry, part.partId, part.name, part.num, part.partNo, part.remark, part.quality});
}

void CollectConfigRows(const forms::ConfigChoiceGrid& grid, const QStringList& requiredList, const QString& id,
                       MemTable& table)
{
    for (int r = 0; r < grid.rowCount(); ++r) {
        const forms::ChoiceRow& row = grid.row(r);
        // The required flag from the list makes itemName strip the "*" exactly when itemCaption
        // added one.
        const QString name = itemName(row.caption, requiredList.value(r) == u"1");
        auto append = [&](const QString& value, const QString& valueId, int position) {
            table.appendRecord({id, name, value, row.itemId, valueId, QString::number(position)});
        };
        if (row.selModel == forms::ChoiceRow::Single) {
            const QString chosen = grid.singleValue(r);
            // An unset single choice adds no row.
            if (chosen.isEmpty())
                continue;
            QString caption;
            // When no option carries the chosen id the row is still written, with an empty Value.
            for (const forms::ChoiceOption& option : row.options)
                if (option.id == chosen) {
                    caption = option.caption;
                    break;
                }
            append(caption, chosen, 0);
        } else if (row.selModel == forms::ChoiceRow::Multiple) {
            for (int position : grid.tickedPositions(r))
                append(row.options.value(position).caption, row.options.value(position).id, position);
        }
    }
}

void removeTempPart(MemTable& parts, MemTable& configs, const QString& id)
{
    // Walking backwards keeps the rows still to be visited at their indexes after a delete;
    // setRecNo counts from 1, hence r + 1.
    for (int r = configs.recordCount() - 1; r >= 0; --r) {
        if (configs.value(r, u"DocEntry").toString() != id)
            continue;
        configs.setRecNo(r + 1);
        configs.deleteRecord();
    }
    for (int r = parts.recordCount() - 1; r >= 0; --r) {
        if (parts.value(r, u"DocEntry").toString() != id)
            continue;
        parts.setRecNo(r + 1);
        parts.deleteRecord();
    }
}

}  // namespace partconfig
