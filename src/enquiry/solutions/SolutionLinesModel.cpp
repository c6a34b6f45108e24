#include "enquiry/solutions/SolutionLinesModel.h"

#include "enquiry/LineGridHeader.h"
#include "enquiry/solutions/SolutionRules.h"
#include "forms/SolutionDialogParts.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/uTools.h"

namespace enquirysolution {

SolutionLinesModel::SolutionLinesModel(MemTable* lines, MemTable* config, Fields fields, QObject* parent)
    : LinkedLinesModel(lines, fields.kind, fields.link, parent), m_config(config), m_fields(std::move(fields))
{
    watch(config);
}

void SolutionLinesModel::setKeyField(const QString& key)
{
    m_fields.key = key;
    refreshColumn(ColDescription);
}

int SolutionLinesModel::kindOf(int row) const
{
    return value(row, m_fields.kind).toInt();
}

enquirycards::ConfigText SolutionLinesModel::description(int row) const
{
    return enquirycards::configText(lineConfigRows(m_config, text(row, m_fields.key)), text(row, u"Remark"), QString());
}

int SolutionLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SolutionLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const bool selected = highlighted(row);
    const bool serial = index.column() == ColSerialNo && m_serialRed;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColKind:
            return linkKindText(kindOf(row));
        case ColSerialNo:
            return text(row, u"SerialNo");
        case ColPartName:
            return text(row, u"PartName");
        case ColPartNO:
            return text(row, u"CstPartNO");
        case ColQuality:
            return PartQualityText(text(row, u"CstQlt"));
        case ColDescription:
            return description(row).shown;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return index.column() == ColDescription ? QVariant(ui::displayText(description(row).hint)) : QVariant();
    case Qt::TextAlignmentRole:
        return solutiongrids::cellAlignment(index.column(), {ColKind, ColSerialNo, ColQuality});
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return solutiongrids::lineColour(role, selected, serial, index.column() == ColKind);
    default:
        return {};
    }
}

QVariant SolutionLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{QStringLiteral("处理 状态"), QStringLiteral("序号"),     QStringLiteral("配件名称"),
                                      QStringLiteral("配件编码"),  QStringLiteral("品质"),     QStringLiteral("功能配置及配件描述")};
    return lineGridHeader(captions, section, orientation, role);
}

}  // namespace enquirysolution
