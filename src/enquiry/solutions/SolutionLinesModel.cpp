/*
 * Presents one line table of the solution forms as a grid model; which fields hold the link kind,
 * the link and the key is decided by the Fields passed in. Each column's text is computed per row
 * by a lambda over the line table. The description column is looked up in the configuration table
 * by the line's key field. Colours are decided here, and every other role is left to
 * LinkedLinesModel.
 */
#include "enquiry/solutions/SolutionLinesModel.h"

#include "enquiry/LineGridHeader.h"
#include "enquiry/solutions/SolutionRules.h"
#include "forms/SolutionDialogParts.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"

namespace enquirysolution {

// The base is always constructed first, so it receives fields.kind and fields.link before m_fields
// takes fields by move.
SolutionLinesModel::SolutionLinesModel(MemTable* lines, MemTable* config, Fields fields, QObject* parent)
    : LinkedLinesModel(lines, fields.kind, fields.link, parent), m_config(config), m_fields(std::move(fields))
{
    setColumns({
        {.caption = QStringLiteral("处理 状态"),
         .shown = [this](int row) { return linkKindText(kindOf(row)); },
         .alignment = kCentred},
        {.caption = QStringLiteral("序号"), .shown = field(QStringLiteral("SerialNo")), .alignment = kCentred},
        {.caption = QStringLiteral("配件名称"), .shown = field(QStringLiteral("PartName"))},
        {.caption = QStringLiteral("配件编码"), .shown = field(QStringLiteral("CstPartNO"))},
        {.caption = QStringLiteral("品质"), .shown = qualityName(QStringLiteral("CstQlt")), .alignment = kCentred},
        {.caption = QStringLiteral("功能配置及配件描述"),
         .shown = [this](int row) { return description(row).shown; },
         .tip = [this](int row) { return ui::displayText(description(row).hint); }},
    });
    // The configuration table is watched as well as the lines, since the description column reads
    // from it.
    watch(config);
}

void SolutionLinesModel::setKeyField(const QString& key)
{
    // A new key changes which configuration rows match each line, so only the description column
    // is refreshed.
    m_fields.key = key;
    refreshColumn(ColDescription);
}

int SolutionLinesModel::kindOf(int row) const
{
    return value(row, m_fields.kind).toInt();
}

enquirycards::ConfigText SolutionLinesModel::description(int row) const
{
    // The configuration rows whose key equals this line's key field value are joined with the
    // line's Remark; the shown text fills the cell and the hint becomes its tooltip.
    return enquirycards::configText(lineConfigRows(m_config, text(row, m_fields.key)), text(row, u"Remark"), QString());
}

QVariant SolutionLinesModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and rows at or past rowCount give an empty variant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // Both colours come from lineColour with three flags: the row's highlight, whether this is
        // the "序号" cell with red serials switched on, and whether this is the kind column.
        return solutiongrids::lineColour(role, highlighted(index.row()), index.column() == ColSerialNo && m_serialRed,
                                         index.column() == ColKind);
    default:
        return LinkedLinesModel::data(index, role);
    }
}

QVariant SolutionLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return lineGridHeader(captions(), section, orientation, role);
}

}  // namespace enquirysolution
