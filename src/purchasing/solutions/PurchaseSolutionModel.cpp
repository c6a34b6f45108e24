/*
 * Table model for one order-solution grid over a line table. The constructor declares the columns
 * in Column order: the kind text, plain fields, a formatted price and a quality name. Display data
 * comes from LinkedLinesModel. Background and foreground come from lineColour, using the row's
 * highlight and whether the cell is in the serial or kind column. Headers are built from the
 * declared captions.
 */
#include "purchasing/solutions/PurchaseSolutionModel.h"

#include "forms/SolutionDialogParts.h"
#include "platform/core/Money.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"

namespace purchasesolution {

PurchaseSolutionModel::PurchaseSolutionModel(MemTable* lines, QString kindField, QString linkField, QObject* parent)
    : LinkedLinesModel(lines, std::move(kindField), std::move(linkField), parent)
{
    // Entries must stay in Column order, because data() compares column numbers with ColSerialNo
    // and ColKind.
    setColumns({
        {.caption = QStringLiteral("处理 状态"),
         .shown = [this](int row) { return linkKindText(kindText(row)); },
         .alignment = kCentred},
        {.caption = QStringLiteral("序号"), .shown = field(QStringLiteral("SerialNo")), .alignment = kCentred},
        {.caption = QStringLiteral("车型简称"), .shown = field(QStringLiteral("CarTypeName"))},
        {.caption = QStringLiteral("配件名称"), .shown = field(QStringLiteral("PartName"))},
        {.caption = QStringLiteral("平台配件编码"), .shown = field(QStringLiteral("PartNO"))},
        {.caption = QStringLiteral("数量"), .shown = field(QStringLiteral("Num")), .alignment = kCentred},
        {.caption = QStringLiteral("售价"), .shown = [this](int row) { return price(row); }, .alignment = kRight},
        {.caption = QStringLiteral("品质"), .shown = qualityName(QStringLiteral("Quality")), .alignment = kCentred},
        {.caption = QStringLiteral("品质说明"), .shown = field(QStringLiteral("QltBak")), .tipShown = true},
        {.caption = QStringLiteral("配件描述"), .shown = field(QStringLiteral("Remark")), .tipShown = true},
    });
}

// A money field holds a Money; a text one (scripted replies) is read as it stands.
QString PurchaseSolutionModel::price(int row) const
{
    const QVariant price = value(row, u"Price");
    // Example: a Money of 12.5 shows "12.50"; the text "3" shows "3.00"; the text "abc" cannot be
    // parsed and is shown unchanged.
    if (price.metaType() == QMetaType::fromType<Money>())
        return price.value<Money>().toFixed(2);
    const std::optional<Money> m = Money::parse(price.toString());
    return m ? m->toFixed(2) : price.toString();
}

QVariant PurchaseSolutionModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and rows past rowCount give an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // Both colour roles go to lineColour; every other role falls through to the base model.
        return solutiongrids::lineColour(role, highlighted(index.row()), index.column() == ColSerialNo,
                                         index.column() == ColKind);
    default:
        return LinkedLinesModel::data(index, role);
    }
}

QVariant PurchaseSolutionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return solutiongrids::gridHeader(captions(), section, orientation, role);
}

}  // namespace purchasesolution
