#pragma once
// One grid of the order solution dialogs over its line table: "处理 状态" (the word of the line's link kind),
// "序号" (white on red), "车型简称", "配件名称", "平台配件编码", "数量", "售价", "品质", "品质说明" and "配件描述". Every row
// whose link id is the selected link is drawn white on the highlight colour; nothing while no link is selected.

#include <QAbstractTableModel>
#include <QPointer>

class MemTable;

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

class PurchaseSolutionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `kind` and `link`: "LastKind"/"LastLkID" (solution lines) or "NextKind"/"NextLkID" (old lines).
    PurchaseSolutionModel(MemTable* lines, QString kind, QString link, QObject* parent = nullptr);

    void setSelectedLink(const QString& link);

    QString linkOf(int row) const;
    QString kindOf(int row) const;
    // The first row whose link id is the given one; -1 when none (or when it is empty).
    int firstRowOfLink(const QString& link) const;
    QStringList linkIds() const;
    // The car model names of the rows in order (their equal neighbours merge too).
    QStringList carTypes() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString text(int row, QStringView field) const;
    QString display(int row, int column) const;
    void reset();

    QPointer<MemTable> m_lines;
    QString m_kind;
    QString m_link;
    QString m_selectedLink;
    int m_rows = 0;
};

}  // namespace purchasesolution
