#pragma once
// A model whose rows are the rows of an in-memory table. It resets when the table (or another table it watches)
// loads, changes its fields or opens or closes; subclasses give the columns and read the row's values here.

#include <QAbstractTableModel>
#include <QPointer>

class MemTable;

namespace forms {

class TableRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableRowsModel(MemTable* rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    MemTable* table() const { return m_table; }
    QVariant value(int row, QStringView field) const;
    QString text(int row, QStringView field) const;
    // Another table whose loads change what the rows show.
    void watch(MemTable* table);
    // Every cell of these columns again.
    void refreshColumns(int first, int last);

private:
    void reset();

    QPointer<MemTable> m_table;
    int m_rows = 0;
};

}  // namespace forms
