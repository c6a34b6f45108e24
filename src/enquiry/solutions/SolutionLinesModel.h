#pragma once
// One grid of the solution forms over its line table: "处理 状态" (the text of the line's link kind), "序号",
// "配件名称", "配件编码", "品质" and "功能配置及配件描述" (from the configuration table, keyed by the line's key
// field). Every row whose link id equals the selected link is drawn white on the highlight colour; nothing is
// highlighted while no link is selected.

#include "forms/cards/EnquiryCardText.h"

#include <QAbstractTableModel>
#include <QPointer>

class MemTable;

namespace enquirysolution {

enum Column { ColKind, ColSerialNo, ColPartName, ColPartNO, ColQuality, ColDescription, ColumnCount };

class SolutionLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Fields {
        QString kind;  // "NextKind" / "LastKind"
        QString link;  // "NextLkID" / "LastLkID"
        QString key;   // the field the configuration rows name the line by ("DocEntry" or "datarowid")
    };
    SolutionLinesModel(MemTable* lines, MemTable* config, Fields fields, QObject* parent = nullptr);

    // "序号" white on red.
    void setSerialRed(bool on) { m_serialRed = on; }
    void setKeyField(const QString& key);
    void setSelectedLink(const QString& link);

    QString linkOf(int row) const;
    int kindOf(int row) const;
    // The first row whose link id is the given one; -1 when none (or when it is empty).
    int firstRowOfLink(const QString& link) const;
    QStringList linkIds() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString text(int row, QStringView field) const;
    enquirycards::ConfigText description(int row) const;
    void reset();

    QPointer<MemTable> m_lines;
    QPointer<MemTable> m_config;
    Fields m_fields;
    QString m_selectedLink;
    bool m_serialRed = false;
    int m_rows = 0;
};

}  // namespace enquirysolution
