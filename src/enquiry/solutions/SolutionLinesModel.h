#pragma once
// One grid of the solution forms over its line table: "处理 状态" (the text of the line's link kind), "序号",
// "配件名称", "配件编码", "品质" and "功能配置及配件描述" (from the configuration table, keyed by the line's key
// field). Every row whose link id equals the selected link is drawn white on the highlight colour; nothing is
// highlighted while no link is selected.

#include "forms/LinkedLinesModel.h"
#include "forms/cards/EnquiryCardText.h"

#include <QPointer>

class MemTable;

namespace enquirysolution {

enum Column { ColKind, ColSerialNo, ColPartName, ColPartNO, ColQuality, ColDescription, ColumnCount };

class SolutionLinesModel : public solutiongrids::LinkedLinesModel {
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

    int kindOf(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    enquirycards::ConfigText description(int row) const;

    QPointer<MemTable> m_config;
    Fields m_fields;
    bool m_serialRed = false;
};

}  // namespace enquirysolution
