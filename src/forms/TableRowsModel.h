#pragma once
// A model whose rows are the rows of an in-memory table. It resets when the table (or another table it watches)
// loads, changes its fields or opens or closes. Subclasses describe their columns (caption, what a cell shows, its
// tooltip and alignment) and answer here for the text, tooltip and alignment of a cell; other roles are theirs.

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

class MemTable;

namespace forms {

class TableRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableRowsModel(MemTable* rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // A cell's text, tooltip and alignment as its column gives them; nothing for other roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    // What a cell of a row shows.
    using Cell = std::function<QString(int row)>;
    struct Column {
        QString caption;
        Cell shown = {};  // none: the cell has no text
        int alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Cell tip = {};          // the tooltip; none: the shown text where `tipShown`, else no tooltip
        bool tipShown = false;  // the tooltip repeats the shown text
    };
    static constexpr int kCentred = Qt::AlignCenter;
    static constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

    // The columns in their order (once, in the subclass's constructor).
    void setColumns(QList<Column> columns) { m_columns = std::move(columns); }
    QStringList captions() const;
    // The cell's text: the field's text of the row.
    Cell field(const QString& name) const;
    // The cell's text: the name of the quality whose code the field holds.
    Cell qualityName(const QString& name) const;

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
    QList<Column> m_columns;
};

}  // namespace forms
