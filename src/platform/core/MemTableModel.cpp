/*
 * Adapts a MemTable to Qt's item-view model. A list of field indexes maps each view column to a
 * table field, and a cached row count is what views are told about. Structure changes, row-set
 * changes and the cursor move arrive as table signals. The first two reset the model and rebuild
 * the columns, a single-row change repaints that row, and the cursor signal is passed on. Reads go
 * through data, which turns a cell into text, an edit value, a sortable value or a check state by
 * role. Writes go through setData to the table's setCell, once flags allows them.
 */
#include "platform/core/MemTableModel.h"

#include <QLocale>

// Columns and the row count are read before any signal is connected, so the model starts in step
// with the table; with a null table it stays empty and connects nothing.
MemTableModel::MemTableModel(MemTable* table, QObject* parent) : QAbstractTableModel(parent), m_table(table)
{
    rebuildColumns();
    m_rowCount = m_table ? m_table->recordCount() : 0;
    if (!m_table)
        return;
    connect(m_table, &MemTable::structureChanged, this, &MemTableModel::onStructure);
    connect(m_table, &MemTable::activeChanged, this, &MemTableModel::onRows);
    connect(m_table, &MemTable::rowsReset, this, &MemTableModel::onRows);
    connect(m_table, &MemTable::rowChanged, this, &MemTableModel::onRow);
    connect(m_table, &MemTable::currentRowChanged, this, &MemTableModel::currentRowChanged);
    // m_table is a QPointer, so it is already null here; the reset empties the model so views stop
    // asking for cells of a gone table.
    connect(m_table, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        m_rowCount = 0;
        endResetModel();
    });
}

// A full reset, because every column index views hold may now name another field; names the table
// lacks are dropped by rebuildColumns.
void MemTableModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_requestedColumns = fieldNames;
    rebuildColumns();
    m_rowCount = m_table ? m_table->recordCount() : 0;
    endResetModel();
}

void MemTableModel::setHeaderCaption(const QString& fieldName, const QString& caption)
{
    m_captions.insert(fieldName.toLower(), caption);
    // The caption is stored even for a field not shown; only a shown column needs its header
    // repainted.
    const int c = columnOfField(fieldName);
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

void MemTableModel::setColumnEditable(const QString& fieldName, bool editable)
{
    // No signal is emitted; the new setting shows the next time a view asks flags.
    m_columnEditable.insert(fieldName.toLower(), editable);
}

void MemTableModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_table)
        return;
    // With no chosen columns every field shows in table order. Otherwise the chosen order is kept
    // and unknown names are skipped, e.g. "Name", "Nope", "Id" gives two columns.
    if (m_requestedColumns.isEmpty()) {
        for (int i = 0; i < m_table->fieldCount(); ++i)
            m_columns.append(i);
        return;
    }
    for (const QString& name : m_requestedColumns) {
        const int f = m_table->fieldIndex(name);
        if (f >= 0)
            m_columns.append(f);
    }
}

int MemTableModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

int MemTableModel::columnOfField(QStringView fieldName) const
{
    if (!m_table)
        return -1;
    const int f = m_table->fieldIndex(fieldName);
    // A field that exists but is not shown gives -1 through indexOf.
    return f < 0 ? -1 : int(m_columns.indexOf(f));
}

void MemTableModel::onStructure()
{
    beginResetModel();
    rebuildColumns();
    m_rowCount = m_table ? m_table->recordCount() : 0;
    endResetModel();
}

void MemTableModel::onRows()
{
    beginResetModel();
    // Columns may differ when definitions changed while the table held back its signals.
    rebuildColumns();
    // The count is re-read only inside a reset, so views never meet a count other than the one
    // they were told.
    m_rowCount = m_table ? m_table->recordCount() : 0;
    endResetModel();
}

void MemTableModel::onRow(int row)
{
    // Rows past the last announced count are unknown to views yet, so no dataChanged is sent for
    // them.
    if (row < 0 || row >= m_rowCount || m_columns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

// Null or invalid values give empty text for every type; a negative moneyDecimals picks Money's
// plain form.
QString MemTableModel::displayText(FieldType type, const QVariant& value, int moneyDecimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Currency: {
        const Money m = value.value<Money>();
        return moneyDecimals >= 0 ? m.toFixed(moneyDecimals) : m.toString();
    }
    case FieldType::Float:
        // Shortest text that reads back as the same double, e.g. 0.1 shows as "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(value.toLongLong());
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    case FieldType::Boolean:
        return {};  // shown as a check box
    case FieldType::Blob:
        return {};
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        return value.toString();
    }
    // Reached only for a type value outside the listed cases.
    return value.toString();
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int MemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const
{
    // Rows past the announced count answer nothing even if the table already holds more.
    if (!m_table || !index.isValid() || index.row() >= m_rowCount)
        return {};
    const int f = fieldOfColumn(index.column());
    if (f < 0)
        return {};
    const FieldType type = m_table->fieldDef(f).type;
    const QVariant v = m_table->cell(index.row(), f);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(type, v, m_moneyDecimals);
    case Qt::EditRole:
        // Money is edited as its plain text; a null cell gives an empty string so the editor
        // starts blank.
        if (type == FieldType::Currency)
            return v.isValid() ? QVariant(v.value<Money>().toString()) : QVariant(QString());
        return v;
    case RawValueRole:
        // A null money cell stays an invalid variant, which keeps nulls apart from zero when
        // sorting.
        if (type == FieldType::Currency && v.isValid())
            return v.value<Money>().toDouble();
        return v;
    case CellValueRole:
        return v;
    case Qt::CheckStateRole:
        if (type == FieldType::Boolean)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (isNumericFieldType(type))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers are 1-based row numbers.
    if (orientation == Qt::Vertical)
        return section + 1;
    const int f = fieldOfColumn(section);
    if (f < 0 || !m_table)
        return {};
    const QString name = m_table->fieldDef(f).name;
    // Captions are keyed by lower-case name, matching setHeaderCaption; without one the field's
    // own name shows.
    return m_captions.value(name.toLower(), name);
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int f = fieldOfColumn(index.column());
    if (f < 0 || !m_table)
        return fl;
    const QString name = m_table->fieldDef(f).name.toLower();
    // A per-field setting wins over the model-wide m_editable in either direction.
    const bool editable = m_columnEditable.value(name, m_editable);
    if (editable) {
        // Boolean cells are toggled through the check box, never through an editor.
        if (m_table->fieldDef(f).type == FieldType::Boolean)
            fl |= Qt::ItemIsUserCheckable;
        else
            fl |= Qt::ItemIsEditable;
    }
    return fl;
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_table || !index.isValid() || index.row() >= m_rowCount)
        return false;
    // Going through flags keeps writes to what views are offered, including per-field settings.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int f = fieldOfColumn(index.column());
    if (f < 0)
        return false;
    QVariant v = value;
    if (role == Qt::CheckStateRole) {
        if (m_table->fieldDef(f).type != FieldType::Boolean)
            return false;
        // Only Qt::Checked gives true; unchecked and partly checked both write false.
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    // Whether the write is accepted is up to the table's setCell.
    return m_table->setCell(index.row(), f, v);
}

void MemTableModel::setCurrentRow(int row)
{
    // View rows are 0-based and the table's record numbers 1-based; rows out of range leave the
    // cursor alone.
    if (m_table && row >= 0 && row < m_table->recordCount())
        m_table->setRecNo(row + 1);
}

int MemTableModel::currentRow() const
{
    return m_table ? m_table->currentRow() : -1;
}
