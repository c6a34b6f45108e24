#pragma once
// One grid of the order solution dialogs over its line table: "处理 状态" (the word of the line's link kind),
// "序号" (white on red), "车型简称", "配件名称", "平台配件编码", "数量", "售价", "品质", "品质说明" and "配件描述". Every row
// whose link id is the selected link is drawn white on the highlight colour; nothing while no link is selected.

#include "forms/LinkedLinesModel.h"

namespace purchasesolution {

enum Column {
    ColKind,
    ColSerialNo,
    ColCarType,
    ColPartName,
    ColPartNO,
    ColNum,
    ColPrice,
    ColQuality,
    ColQltBak,
    ColRemark,
    ColumnCount
};

class PurchaseSolutionModel : public solutiongrids::LinkedLinesModel {
    Q_OBJECT
public:
    // `kind` and `link`: "LastKind"/"LastLkID" (solution lines) or "NextKind"/"NextLkID" (old lines).
    PurchaseSolutionModel(MemTable* lines, QString kindField, QString linkField, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString price(int row) const;
};

}  // namespace purchasesolution
