/*
 * Implements the table. Rows sit in m_rows in storage order, each with an id from m_nextRowId that
 * no shown code resets. m_view lists the storage indexes of the shown rows in ascending order, and
 * the cursor m_current is a position in m_view, not in storage. An edit keeps the row's id and its
 * old cells in m_editOriginal until post or cancel, and post hands them to the recorder's pending
 * map in d. Every change reaches listeners through the notify helpers, which hold signals back
 * while disableControls is in force.
 */
#include "platform/core/MemTable_p.h"

#include <algorithm>

using namespace memtable_detail;

MemTable::MemTable(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

MemTable::~MemTable() = default;

// ---------------------------------------------------------------------------------------------------------------
// Notifications (held back while controls are disabled)

void MemTable::notifyStructure()
{
    // The cached group index goes before the held check, so it is dropped even while signals are
    // held back.
    d->group.drop();
    if (m_disableCount > 0) {
        // Only a flag is kept, so any number of held changes becomes one structureChanged at the
        // last enableControls.
        m_heldStructure = true;
        return;
    }
    emit structureChanged();
}

void MemTable::notifyRows()
{
    if (m_disableCount > 0) {
        m_heldRows = true;
        return;
    }
    emit rowsReset();
}

void MemTable::notifyRow(int row)
{
    if (m_disableCount > 0) {
        m_heldRows = true;
        return;
    }
    emit rowChanged(row);
}

void MemTable::notifyField(int row, int column)
{
    if (m_disableCount > 0) {
        m_heldRows = true;
        return;
    }
    // rowChanged goes out for every written row; fieldChanged only when that row is the current
    // one.
    emit rowChanged(row);
    if (row == m_current)
        emit fieldChanged(row, column);
}

void MemTable::notifyCurrent()
{
    if (m_disableCount > 0) {
        m_heldCurrent = true;
        return;
    }
    emit currentRowChanged(m_current);
}

void MemTable::notifyState()
{
    if (m_disableCount > 0) {
        m_heldState = true;
        return;
    }
    emit stateChanged(m_state);
}

void MemTable::disableControls()
{
    ++m_disableCount;
}

void MemTable::enableControls()
{
    // An extra enableControls with the count at zero is ignored, so the count cannot go below
    // zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    const bool structure = std::exchange(m_heldStructure, false);
    const bool rows = std::exchange(m_heldRows, false);
    const bool current = std::exchange(m_heldCurrent, false);
    const bool state = std::exchange(m_heldState, false);
    const bool activeHeld = std::exchange(m_heldActive, false);
    // Replay order: activeChanged, then structureChanged (which stands in for rowsReset), then
    // currentRowChanged whenever rows or structure changed, since the cursor may have moved, then
    // stateChanged. For a loadFrom all five flags are set, so it sends activeChanged(true),
    // structureChanged, currentRowChanged and stateChanged.
    if (activeHeld)
        emit activeChanged(active());
    if (structure)
        emit structureChanged();
    else if (rows)
        emit rowsReset();
    if (current || structure || rows)
        emit currentRowChanged(m_current);
    if (state)
        emit stateChanged(m_state);
}

void MemTable::setState(State state)
{
    if (m_state == state)
        return;
    const bool wasActive = active();
    m_state = state;
    // activeChanged fires only when Inactive is entered or left; Browse to Edit sends stateChanged
    // alone.
    if (wasActive != active()) {
        if (m_disableCount > 0)
            m_heldActive = true;
        else
            emit activeChanged(active());
    }
    notifyState();
}

// ---------------------------------------------------------------------------------------------------------------
// Structure

FieldDef MemTable::fieldDef(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return {};
    return m_fields[index];
}

int MemTable::fieldIndex(QStringView name) const
{
    const QStringView n = name.trimmed();
    // Names of another length never match: only names as long as the one asked for are compared, letter by letter.
    // Most callers spell the name as the table does, which a plain comparison settles before the case-blind one.
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString& f = m_fields[i].name;
        // The length test rejects most names cheaply; the exact comparison runs before the
        // case-blind one.
        if (f.size() == n.size() && (n == f || n.compare(f, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

void MemTable::clearFields()
{
    close();
    m_fields.clear();
    notifyStructure();
}

int MemTable::addField(const QString& name, FieldType type, int size)
{
    const QString n = name.trimmed();
    // The duplicate check is case-blind, so "Price" and "PRICE" cannot both be defined.
    if (n.isEmpty() || fieldIndex(n) >= 0)
        return -1;
    close();
    m_fields.append({n, type, size});
    notifyStructure();
    return int(m_fields.size()) - 1;
}

void MemTable::setFieldDefs(const FieldDefs& defs)
{
    close();
    m_fields.clear();
    for (const FieldDef& f : defs) {
        const QString n = f.name.trimmed();
        // Empty and repeated names are skipped without a report, so later fields move up and their
        // indexes differ from their positions in defs.
        if (n.isEmpty() || fieldIndex(n) >= 0)
            continue;
        m_fields.append({n, f.type, f.size});
    }
    notifyStructure();
}

void MemTable::createTable()
{
    close();
    open();
}

void MemTable::open()
{
    // Opening an open table does nothing, so its rows and cursor stay as they are.
    if (active())
        return;
    // Rows loaded while closed keep their width in step with the definitions.
    for (Row& r : m_rows)
        r.cells.resize(m_fields.size());
    setState(State::Browse);
    rebuildView(0, 0);
    // After opening, bof is set; eof is set only when no row is shown.
    m_bof = true;
    m_eof = m_view.isEmpty();
    notifyStructure();
    notifyCurrent();
}

void MemTable::close()
{
    // A closed table with no rows sends no signals on a second close.
    if (!active() && m_rows.isEmpty())
        return;
    m_rows.clear();
    d->group.drop();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_editRowId = 0;
    m_editOriginal.clear();
    // Pending changes go with the rows because they refer to row ids that no longer exist.
    dropChanges();
    setState(State::Inactive);
    notifyRows();
    notifyCurrent();
}

void MemTable::dropChanges()
{
    d->pending.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Loading

void MemTable::loadFrom(const FieldDefs& defsIn, const QList<RowValues>& rowsIn)
{
    // The caller may pass this table's own field list (or rows read from it); closing clears those, so load from
    // copies (shared, cheap) that outlive the close.
    const FieldDefs defs = defsIn;
    const QList<RowValues> rows = rowsIn;
    // Held signals make the close, redefinition, open and first below reach listeners as one
    // refresh at enableControls.
    disableControls();
    close();
    setFieldDefs(defs);
    m_rows.reserve(rows.size());
    for (const RowValues& src : rows) {
        Row r{m_nextRowId++, RowValues(m_fields.size())};
        // Missing source values stay null and extra ones are ignored: with three fields, a source
        // row of two values leaves the third cell null.
        for (int c = 0; c < m_fields.size() && c < src.size(); ++c)
            r.cells[c] = toCellValue(m_fields[c].type, src[c]).value_or(QVariant());
        m_rows.append(std::move(r));
    }
    // The rows were added after setFieldDefs dropped the group index, so it is dropped again.
    d->group.drop();
    open();
    first();
    enableControls();
}

void MemTable::copyFrom(const MemTable& source)
{
    if (&source == this)
        return;
    QList<RowValues> rows;
    // Rows are read through the source's view, so its filter and order decide what is copied and
    // in which order.
    rows.reserve(source.m_view.size());
    for (int row = 0; row < source.m_view.size(); ++row)
        rows.append(source.rowValues(row));
    loadFrom(source.m_fields, rows);
}

void MemTable::emptyTable()
{
    // The edit buffer is cleared without posting; an open table returns to Browse and a closed one
    // stays Inactive.
    if (m_state == State::Edit || m_state == State::Insert) {
        m_editRowId = 0;
        m_editOriginal.clear();
    }
    m_rows.clear();
    d->group.drop();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    dropChanges();
    if (active())
        setState(State::Browse);
    notifyRows();
    notifyCurrent();
}

// ---------------------------------------------------------------------------------------------------------------
// View, filter and cursor

int MemTable::storageIndexOfRow(int row) const
{
    if (row < 0 || row >= m_view.size())
        return -1;
    return m_view[row];
}

int MemTable::storageIndexOfId(quint64 id) const
{
    // A linear search by id, used when a view position cannot be trusted to lead to the row.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

// The view lists storage indexes in ascending order; these keep it so when one row enters or leaves storage,
// without evaluating the filter on every other row.
int MemTable::viewInsertStorage(int storageIndex)
{
    // Storage indexes at or above the new one shift up first. Example: view [0,2,5] with a row
    // entering storage 2 becomes [0,3,6], lower_bound gives 1, and the view ends as [0,2,3,6]. The
    // new row is shown whatever the filter says.
    for (int& v : m_view)
        if (v >= storageIndex)
            ++v;
    const qsizetype pos = std::lower_bound(m_view.begin(), m_view.end(), storageIndex) - m_view.begin();
    m_view.insert(pos, storageIndex);
    return int(pos);
}

void MemTable::viewRemoveStorage(int storageIndex)
{
    // Example: view [0,2,5] with storage 2 leaving becomes [0,5], then [0,4]. A row that was
    // filtered out only shifts the others.
    const qsizetype pos = std::lower_bound(m_view.begin(), m_view.end(), storageIndex) - m_view.begin();
    if (pos < m_view.size() && m_view[pos] == storageIndex)
        m_view.removeAt(pos);
    for (int& v : m_view)
        if (v > storageIndex)
            --v;
}

void MemTable::setCurrent(int row)
{
    // Any target is clamped into the view: with three rows, 7 becomes 2, and an empty view gives
    // -1. No signal is sent when the position stays the same.
    if (m_view.isEmpty())
        row = -1;
    else
        row = std::clamp(row, 0, int(m_view.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    notifyCurrent();
}

void MemTable::checkBrowseMode()
{
    // Every cursor move posts a pending edit or insert first, so the edited row is always the
    // current one.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void MemTable::first()
{
    checkBrowseMode();
    setCurrent(0);
    m_bof = true;
    m_eof = m_view.isEmpty();
}

void MemTable::last()
{
    checkBrowseMode();
    setCurrent(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.isEmpty();
}

void MemTable::next()
{
    checkBrowseMode();
    // At the last row the cursor stays put and only eof is set; an empty view sets bof as well.
    if (m_view.isEmpty() || m_current >= m_view.size() - 1) {
        m_eof = true;
        if (m_view.isEmpty())
            m_bof = true;
        return;
    }
    setCurrent(m_current + 1);
    m_bof = false;
    m_eof = false;
}

void MemTable::prior()
{
    checkBrowseMode();
    if (m_view.isEmpty() || m_current <= 0) {
        m_bof = true;
        if (m_view.isEmpty())
            m_eof = true;
        return;
    }
    setCurrent(m_current - 1);
    m_bof = false;
    m_eof = false;
}

int MemTable::moveBy(int distance)
{
    checkBrowseMode();
    if (m_view.isEmpty()) {
        m_bof = m_eof = true;
        return 0;
    }
    // Example: five rows, current 3, distance 4 gives target 7, clamped to 4, moved 1, eof true,
    // bof false.
    const int target = m_current + distance;
    const int clamped = std::clamp(target, 0, int(m_view.size()) - 1);
    const int moved = clamped - m_current;
    setCurrent(clamped);
    m_bof = target < 0;
    m_eof = target > int(m_view.size()) - 1;
    return moved;
}

bool MemTable::setRecNo(int recNo)
{
    if (recNo < 1 || recNo > m_view.size())
        return false;
    checkBrowseMode();
    // Posting can drop the current row from a filtered view, so the range is checked again after
    // it.
    if (recNo > m_view.size())  // posting may have filtered rows out
        return false;
    setCurrent(recNo - 1);
    m_bof = m_eof = false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Field access

MemField MemTable::fieldByName(QStringView name)
{
    return MemField(this, fieldIndex(name));
}

MemField MemTable::field(int index)
{
    return MemField(this, index >= 0 && index < m_fields.size() ? index : -1);
}

QVariant MemTable::cell(int row, int column) const
{
    const int s = storageIndexOfRow(row);
    // The column is checked against the row's own cells, not the field count.
    if (s < 0 || column < 0 || column >= m_rows[s].cells.size())
        return {};
    return m_rows[s].cells[column];
}

QVariant MemTable::value(QStringView field) const
{
    // With no current row, m_current is -1, the storage lookup fails and the value reads as null.
    return cell(m_current, fieldIndex(field));
}

QVariant MemTable::value(int row, QStringView field) const
{
    return cell(row, fieldIndex(field));
}

RowValues MemTable::rowValues(int row) const
{
    const int s = storageIndexOfRow(row);
    if (s < 0)
        return {};
    return m_rows[s].cells;
}

bool MemTable::writeCell(int column, const QVariant& value)
{
    if (column < 0 || column >= m_fields.size() || m_current < 0)
        return false;
    // Conversion comes first, so a refused value returns false before the table enters edit mode.
    const auto converted = toCellValue(m_fields[column].type, value);
    if (!converted)
        return false;
    if (m_state == State::Browse)
        edit();
    // An Inactive table is still not in Edit or Insert after the edit call and refuses the write.
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    const int s = storageIndexOfRow(m_current);
    if (s < 0)
        return false;
    QVariant& target = m_rows[s].cells[column];
    // An unchanged value answers true without signals; the null comparison keeps a change between
    // null and a value that compares equal to it from being skipped.
    if (target == *converted && isNullCell(target) == isNullCell(*converted))
        return true;
    target = *converted;
    // The group index is dropped only when it was built on this column.
    d->group.dropIfColumn(column);
    notifyField(m_current, column);
    return true;
}

bool MemTable::setValue(QStringView field, const QVariant& value)
{
    return writeCell(fieldIndex(field), value);
}

bool MemTable::setValue(int column, const QVariant& value)
{
    return writeCell(column, value);
}

bool MemTable::setCell(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= m_view.size() || column < 0 || column >= m_fields.size())
        return false;
    if (row != m_current) {
        // Moving posts any pending edit on another row, which can filter rows out, so the row is
        // checked again.
        checkBrowseMode();
        if (row >= m_view.size())
            return false;
        setCurrent(row);
        m_bof = m_eof = false;
    }
    if (!writeCell(column, value))
        return false;
    // The cell is posted at once, as a grid edit is one step.
    return post();
}

// ---------------------------------------------------------------------------------------------------------------
// Editing and the recorder

void MemTable::append()
{
    if (!active())
        return;
    checkBrowseMode();
    Row r{m_nextRowId++, RowValues(m_fields.size())};
    m_editRowId = r.id;
    m_editOriginal.clear();
    m_rows.append(std::move(r));
    d->group.drop();
    setState(State::Insert);
    // The new row is last in storage, so it lands at the end of the view even when a filter is on.
    m_current = viewInsertStorage(int(m_rows.size()) - 1);
    m_bof = m_eof = false;
    notifyRows();
    notifyCurrent();
}

void MemTable::insert()
{
    if (!active())
        return;
    checkBrowseMode();
    // The new row takes the current row's storage index. Example: view [0,3] with current 1
    // inserts at storage 3, the old row moves to 4, the view becomes [0,3,4] and the cursor stays
    // at 1, on the new row.
    const int at = m_current >= 0 ? storageIndexOfRow(m_current) : int(m_rows.size());
    Row r{m_nextRowId++, RowValues(m_fields.size())};
    m_editRowId = r.id;
    m_editOriginal.clear();
    m_rows.insert(at, std::move(r));
    d->group.drop();
    setState(State::Insert);
    m_current = viewInsertStorage(at);
    m_bof = m_eof = false;
    notifyRows();
    notifyCurrent();
}

void MemTable::edit()
{
    if (m_state != State::Browse)
        return;
    // As with any dataset, editing a table without rows starts a new one.
    if (m_view.isEmpty()) {
        // insert does nothing on a closed table.
        insert();
        return;
    }
    const int s = storageIndexOfRow(m_current);
    if (s < 0)
        return;
    m_editRowId = m_rows[s].id;
    // The old cells serve both cancel and the recorder's old-row image.
    m_editOriginal = m_rows[s].cells;
    setState(State::Edit);
}

bool MemTable::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    const bool inserting = m_state == State::Insert;
    const quint64 id = m_editRowId;
    // The row being edited is the current one: the cursor cannot move without posting first.
    int s = storageIndexOfRow(m_current);
    // When the view position does not lead to the edited id, the row is looked up by id.
    if (s < 0 || m_rows[s].id != id)
        s = storageIndexOfId(id);
    const int oldRow = m_current;
    if (s >= 0 && m_recording) {
        auto it = d->pending.find(id);
        if (inserting) {
            // A new row is recorded with no old image; seq orders the first recording and version
            // marks the latest post of the row.
            d->pending.insert(id, {Pending::Inserted, {}, ++d->seq, ++d->version});
        } else if (it != d->pending.end()) {
            // A row already pending keeps its kind and its first old image; only its version
            // moves, so later edits fold into one change.
            it->version = ++d->version;
        } else {
            // A first edit that left every cell equal to the original records nothing.
            bool changed = false;
            for (int c = 0; c < m_fields.size() && !changed; ++c)
                changed = !cellsEqual(m_fields[c].type, m_editOriginal.value(c), m_rows[s].cells.value(c));
            if (changed)
                d->pending.insert(id, {Pending::Updated, m_editOriginal, ++d->seq, ++d->version});
        }
    }
    m_editRowId = 0;
    m_editOriginal.clear();
    setState(State::Browse);
    // A posted row that no longer passes the filter leaves the view.
    if (s >= 0 && m_filtered && !rowMatchesFilter(m_rows[s].cells)) {
        const qsizetype pos = std::lower_bound(m_view.begin(), m_view.end(), s) - m_view.begin();
        if (pos < m_view.size() && m_view[pos] == s)
            m_view.removeAt(pos);
        // The cursor keeps its position, so it lands on the following row, or on the new last row.
        m_current = m_view.isEmpty() ? -1 : std::clamp(oldRow, 0, int(m_view.size()) - 1);
        notifyRows();
        notifyCurrent();
    }
    return true;
}

void MemTable::cancel()
{
    if (m_state == State::Insert) {
        const int s = storageIndexOfId(m_editRowId);
        const int oldRow = m_current;
        if (s >= 0) {
            // A cancelled insert leaves no trace in storage or in the view.
            m_rows.removeAt(s);
            d->group.drop();
            viewRemoveStorage(s);
        }
        m_editRowId = 0;
        setState(State::Browse);
        // Back to the row the new one stood before (the last row after a cancelled append).
        m_current = m_view.isEmpty() ? -1 : std::clamp(oldRow, 0, int(m_view.size()) - 1);
        notifyRows();
        notifyCurrent();
    } else if (m_state == State::Edit) {
        const int s = storageIndexOfId(m_editRowId);
        QList<int> changed;
        if (s >= 0) {
            // A column counts as changed when its values differ or only one of them is null.
            for (int c = 0; c < m_fields.size(); ++c)
                if (!cellsEqual(m_fields[c].type, m_rows[s].cells.value(c), m_editOriginal.value(c)) ||
                    isNullCell(m_rows[s].cells.value(c)) != isNullCell(m_editOriginal.value(c)))
                    changed.append(c);
            m_rows[s].cells = m_editOriginal;
            d->group.drop();
        }
        m_editRowId = 0;
        m_editOriginal.clear();
        setState(State::Browse);
        // Field signals are sent after the return to Browse, against the current row.
        for (int c : changed)
            notifyField(m_current, c);
    }
}

void MemTable::deleteRecord()
{
    if (m_state == State::Insert) {
        // A new row not yet posted is only cancelled, so nothing is recorded.
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    const int s = storageIndexOfRow(m_current);
    if (s < 0)
        return;
    const quint64 id = m_rows[s].id;
    if (m_recording) {
        auto it = d->pending.find(id);
        if (it == d->pending.end()) {
            d->pending.insert(id, {Pending::Deleted, m_rows[s].cells, ++d->seq, ++d->version});
        } else if (it->kind == Pending::Inserted) {
            // Inserting and then deleting leaves no change.
            d->pending.erase(it);  // the server never saw it
        } else {
            // An updated row keeps the old image from its first edit.
            it->kind = Pending::Deleted;  // keeps the row as the server has it
            it->version = ++d->version;
        }
    }
    const int oldRow = m_current;
    m_rows.removeAt(s);
    d->group.drop();
    viewRemoveStorage(s);
    // The cursor keeps its position, now on the following row, or on the last row when the deleted
    // one was last.
    m_current = m_view.isEmpty() ? -1 : std::clamp(oldRow, 0, int(m_view.size()) - 1);
    // bof and eof change only when the view became empty.
    m_eof = m_view.isEmpty() ? true : m_eof;
    m_bof = m_view.isEmpty() ? true : m_bof;
    notifyRows();
    notifyCurrent();
}

bool MemTable::appendRecord(const RowValues& values)
{
    if (!active())
        return false;
    // append posts any pending edit before the new row is made.
    append();
    bool ok = true;
    for (int c = 0; c < values.size() && c < m_fields.size(); ++c)
        ok = writeCell(c, values[c]) && ok;
    // The row is posted even when some values were refused.
    post();
    return ok;
}

