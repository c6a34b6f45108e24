#pragma once
// The grid model of the record lists and pickers: the table model over a MemTable with the columns and captions
// a list names, display texts of its own for coded fields (a company id shown as its short name, an invoice type
// or a model origin as words), a text colour per row (vehicles corrected by the platform in red), and cells that
// cannot be edited. The raw value stays under RawValueRole, so a sort orders by value.

#include "platform/core/MemTableModel.h"

#include <QColor>
#include <QHash>

#include <functional>

namespace records {

struct ColumnSpec {
    QString field;
    QString caption;
};

class RecordTableModel : public MemTableModel {
    Q_OBJECT
public:
    using DisplayText = std::function<QString(const QVariant& value, int row)>;
    using RowColor = std::function<QColor(int row)>;

    explicit RecordTableModel(MemTable* table, QObject* parent = nullptr);

    // The shown columns in order with their captions (a caption's "\r\n" is a line break in the header).
    void setColumnSpecs(const QList<ColumnSpec>& columns);
    // The text a field shows instead of its value.
    void setDisplay(const QString& field, DisplayText text);
    // The text colour of a row; an invalid colour keeps the view's own.
    void setRowColor(RowColor color) { m_rowColor = std::move(color); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QHash<QString, DisplayText> m_display;  // lower-case field name
    RowColor m_rowColor;
};

}  // namespace records
