#include "purchasing/solutions/PurchaseSolutionModel.h"

#include "forms/SolutionGrids.h"
#include "platform/core/MemTable.h"
#include "platform/core/Money.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"
#include "remote/uTools.h"

#include <QColor>

namespace purchasesolution {

PurchaseSolutionModel::PurchaseSolutionModel(MemTable* lines, QString kind, QString link, QObject* parent)
    : QAbstractTableModel(parent), m_lines(lines), m_kind(std::move(kind)), m_link(std::move(link))
{
    m_rows = m_lines ? m_lines->recordCount() : 0;
    connect(lines, &MemTable::structureChanged, this, &PurchaseSolutionModel::reset);
    connect(lines, &MemTable::rowsReset, this, &PurchaseSolutionModel::reset);
    connect(lines, &MemTable::activeChanged, this, &PurchaseSolutionModel::reset);
}

void PurchaseSolutionModel::reset()
{
    beginResetModel();
    m_rows = m_lines ? m_lines->recordCount() : 0;
    endResetModel();
}

void PurchaseSolutionModel::setSelectedLink(const QString& link)
{
    m_selectedLink = link;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
}

QString PurchaseSolutionModel::text(int row, QStringView field) const
{
    return m_lines ? m_lines->value(row, field).toString() : QString();
}

QString PurchaseSolutionModel::linkOf(int row) const
{
    return text(row, m_link);
}

QString PurchaseSolutionModel::kindOf(int row) const
{
    return text(row, m_kind);
}

int PurchaseSolutionModel::firstRowOfLink(const QString& link) const
{
    if (link.isEmpty())
        return -1;
    for (int row = 0; row < m_rows; ++row)
        if (linkOf(row) == link)
            return row;
    return -1;
}

QStringList PurchaseSolutionModel::linkIds() const
{
    QStringList ids;
    for (int row = 0; row < m_rows; ++row)
        ids << linkOf(row);
    return ids;
}

QStringList PurchaseSolutionModel::carTypes() const
{
    QStringList names;
    for (int row = 0; row < m_rows; ++row)
        names << text(row, u"CarTypeName");
    return names;
}

QString PurchaseSolutionModel::display(int row, int column) const
{
    switch (column) {
    case ColKind:
        return linkKindText(kindOf(row));
    case ColSerialNo:
        return text(row, u"SerialNo");
    case ColCarType:
        return text(row, u"CarTypeName");
    case ColPartName:
        return text(row, u"PartName");
    case ColPartNO:
        return text(row, u"PartNO");
    case ColNum:
        return text(row, u"Num");
    case ColPrice: {
        // A money field holds a Money; a text one (scripted replies) is read as it stands.
        const QVariant value = m_lines ? m_lines->value(row, u"Price") : QVariant();
        if (value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().toFixed(2);
        const QString price = value.toString();
        const std::optional<Money> m = Money::parse(price);
        return m ? m->toFixed(2) : price;
    }
    case ColQuality: {
        const QString q = text(row, u"Quality");
        return q.isEmpty() ? q : PartQualityText(q);
    }
    case ColQltBak:
        return text(row, u"QltBak");
    case ColRemark:
        return text(row, u"Remark");
    default:
        return {};
    }
}

int PurchaseSolutionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int PurchaseSolutionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PurchaseSolutionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const int row = index.row();
    const bool highlighted = solutiongrids::isHighlighted(linkOf(row), m_selectedLink);
    const bool serial = index.column() == ColSerialNo;
    switch (role) {
    case Qt::DisplayRole:
        return display(row, index.column());
    case Qt::ToolTipRole:
        return index.column() == ColRemark || index.column() == ColQltBak ? QVariant(display(row, index.column()))
                                                                          : QVariant();
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ColKind:
        case ColSerialNo:
        case ColQuality:
        case ColNum:
            return int(Qt::AlignCenter);
        case ColPrice:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::BackgroundRole:
        if (highlighted)
            return solutiongrids::highlightBackground();
        return serial ? QVariant(QColor(220, 20, 20)) : QVariant();
    case Qt::ForegroundRole:
        if (highlighted)
            return solutiongrids::highlightForeground();
        if (serial)
            return QColor(Qt::white);
        return index.column() == ColKind ? QVariant(QColor(0, 0, 200)) : QVariant();
    default:
        return {};
    }
}

QVariant PurchaseSolutionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{QStringLiteral("处理 状态"), QStringLiteral("序号"),     QStringLiteral("车型简称"),
                                      QStringLiteral("配件名称"),  QStringLiteral("平台配件编码"), QStringLiteral("数量"),
                                      QStringLiteral("售价"),      QStringLiteral("品质"),     QStringLiteral("品质说明"),
                                      QStringLiteral("配件描述")};
    return solutiongrids::gridHeader(captions, section, orientation, role);
}

Qt::ItemFlags PurchaseSolutionModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace purchasesolution
