#pragma once
// A table model over a MemTable for Qt's item views: one column per field (or the chosen fields), one row per
// shown row of the table. It follows the table's signals and reports the table's current row, so several views
// over one table share one cursor.
//
// Roles: DisplayRole gives the text a user reads (money without grouping or trailing zeros, dates as
// "yyyy-MM-dd HH:mm" or "yyyy-MM-dd" when the time is midnight); RawValueRole a value a sort proxy orders
// correctly (money and dates by value); CellValueRole the cell itself; Boolean fields show as check boxes.

#include "platform/core/MemTable.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The value to sort by: numbers, QDateTime, text as stored; money as a double (item views and
    // QSortFilterProxyModel compare only built-in types), null as an invalid variant.
    static constexpr int RawValueRole = Qt::UserRole + 1;
    // The cell exactly as the table stores it (Money for currency).
    static constexpr int CellValueRole = Qt::UserRole + 2;

    explicit MemTableModel(MemTable* table, QObject* parent = nullptr);

    MemTable* table() const { return m_table; }

    // Shows only these fields, in this order (names are matched case-insensitively); empty: every field.
    void setColumns(const QStringList& fieldNames);
    // Header captions by field name; a field without a caption shows its name.
    void setHeaderCaption(const QString& fieldName, const QString& caption);
    // Edits through the model write the table (edit, set, post). Off by default.
    void setEditable(bool editable) { m_editable = editable; }
    void setColumnEditable(const QString& fieldName, bool editable);
    // Texts of money fields: the plain form (default) or a fixed number of decimals (the "0.00" of sums).
    void setMoneyDecimals(int decimals) { m_moneyDecimals = decimals; }

    int fieldOfColumn(int column) const;  // index into the table's fields, -1 when none
    int columnOfField(QStringView fieldName) const;

    // The display text of a value of a field type, as this model shows it.
    static QString displayText(FieldType type, const QVariant& value, int moneyDecimals = -1);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Moves the table's cursor (a view's selection changed).
    void setCurrentRow(int row);
    int currentRow() const;

signals:
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    void onStructure();
    void onRows();
    void onRow(int row);

    QPointer<MemTable> m_table;
    QStringList m_requestedColumns;
    QList<int> m_columns;  // field indexes
    QHash<QString, QString> m_captions;      // lower-case field name -> caption
    QHash<QString, bool> m_columnEditable;   // lower-case field name -> editable
    bool m_editable = false;
    int m_moneyDecimals = -1;
    int m_rowCount = 0;  // as last announced, so views stay consistent while the table holds back its signals
};
