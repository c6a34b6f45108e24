#include "purchasing/solutions/PurchaseSolutionModel.h"

#include "forms/SolutionDialogParts.h"
#include "platform/core/Money.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"
#include "remote/uTools.h"

namespace purchasesolution {

QString PurchaseSolutionModel::display(int row, int column) const
{
    switch (column) {
    case ColKind:
        return linkKindText(kindText(row));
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
        const QVariant price = value(row, u"Price");
        if (price.metaType() == QMetaType::fromType<Money>())
            return price.value<Money>().toFixed(2);
        const std::optional<Money> m = Money::parse(price.toString());
        return m ? m->toFixed(2) : price.toString();
    }
    case ColQuality:
        return PartQualityText(text(row, u"Quality"));
    case ColQltBak:
        return text(row, u"QltBak");
    case ColRemark:
        return text(row, u"Remark");
    default:
        return {};
    }
}

int PurchaseSolutionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PurchaseSolutionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const bool selected = highlighted(row);
    const bool serial = index.column() == ColSerialNo;
    switch (role) {
    case Qt::DisplayRole:
        return display(row, index.column());
    case Qt::ToolTipRole:
        return index.column() == ColRemark || index.column() == ColQltBak ? QVariant(display(row, index.column()))
                                                                          : QVariant();
    case Qt::TextAlignmentRole:
        return solutiongrids::cellAlignment(index.column(), {ColKind, ColSerialNo, ColQuality, ColNum}, {ColPrice});
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return solutiongrids::lineColour(role, selected, serial, index.column() == ColKind);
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

}  // namespace purchasesolution
