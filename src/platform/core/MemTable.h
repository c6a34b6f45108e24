#pragma once
// The in-memory table every form works on: typed fields, rows of values, one cursor shared by everything that
// looks at the table, a dataset API (First/Next/Eof, FieldByName, Locate, Append/Edit/Post, filter,
// sort, bookmarks) and a change recorder that produces the change log UpdateData sends.
//
// Cell values are stored in one canonical QVariant type per field type (see FieldType); a null cell is an invalid
// QVariant. Writes are converted to that type; a value that cannot be converted is refused (the setter answers
// false and the cell keeps its value). Readers never fail: a missing field or row reads as null.

#include "platform/core/FieldTypes.h"
#include "platform/core/Money.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

using RowValues = QList<QVariant>;

// Converts a value to the canonical cell type of a field type. A null or invalid input, and an empty text for a
// non-text field, give a null cell. nullopt when the value cannot be converted ("abc" into an integer field).
std::optional<QVariant> toCellValue(FieldType type, const QVariant& value);

// The change log of one table, in the plain form the wire codec turns into a "Delta" value:
// [actions, {"$table": {fields, rows}}]. Row images follow the actions in order: an insert gives the new row,
// an update the old row then the new row, a delete the old row.
struct ChangeLog {
    enum Action : int { Insert = 1, Update = 2, Delete = 3 };

    QList<int> actions;
    FieldDefs fields;
    QList<RowValues> rows;

    bool isEmpty() const { return actions.isEmpty(); }

    // Bookkeeping of the recorder that made the log (one per action), so that confirming this log confirms
    // exactly what was sent and not edits made while the request was on its way. Empty for a decoded log.
    struct Entry {
        quint64 rowId = 0;
        quint64 version = 0;
    };
    QList<Entry> entries;
};

class MemTable;

// A light handle on one field of a table's current row (what FieldByName gives). Readers are tolerant: a handle
// of a missing field, or on a table without a current row, reads as null (empty text, 0, false, invalid date)
// and its setters do nothing and answer false.
class MemField {
public:
    MemField() = default;
    MemField(MemTable* table, int index) : m_table(table), m_index(index) {}

    bool isValid() const;
    int index() const { return m_index; }
    QString name() const;
    FieldType type() const;
    int size() const;

    QVariant value() const;
    bool isNull() const;
    QString asString() const;       // text of the value: numbers in C form, money as Money::toString(),
                                    // booleans "True"/"False", date-times "yyyy-MM-dd HH:mm:ss"
    int asInteger() const;          // numbers rounded half away from zero; unreadable text 0
    qint64 asLargeInt() const;
    double asFloat() const;
    Money asCurrency() const;
    bool asBoolean() const;         // true for true, non-zero numbers and the texts "true", "t", "yes", "y", "1"
    QDateTime asDateTime() const;   // invalid when null or unreadable
    QByteArray asBytes() const;

    // Setters put the table into edit mode when it is browsing (as writing a field of a browsing dataset would
    // otherwise be lost); they answer false when the value does not fit the field type.
    bool setValue(const QVariant& value) const;
    bool setAsString(const QString& value) const { return setValue(value); }
    bool setAsInteger(qint64 value) const { return setValue(value); }
    bool setAsFloat(double value) const { return setValue(value); }
    bool setAsCurrency(Money value) const { return setValue(QVariant::fromValue(value)); }
    bool setAsBoolean(bool value) const { return setValue(value); }
    bool setAsDateTime(const QDateTime& value) const { return setValue(value); }
    bool clear() const { return setValue(QVariant()); }

private:
    MemTable* m_table = nullptr;
    int m_index = -1;
};

class MemTable : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    enum LocateOption { NoLocateOptions = 0x0, CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    enum class FilterOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    struct FilterCondition {
        QString field;
        FilterOp op = FilterOp::Equal;
        QVariant value;  // text, integer or floating literal
    };

    struct SortKey {
        QString field;
        bool descending = false;
    };

    using Bookmark = quint64;  // 0 is no bookmark

    static constexpr int ChineseLocaleId = 2052;

    explicit MemTable(QObject* parent = nullptr);
    ~MemTable() override;

    // --- structure -------------------------------------------------------------------------------------------
    // Changing the definitions closes the table (its rows go with it); createTable opens it empty.
    void clearFields();
    // Answers the new field's index; -1 (nothing added) for an empty name or one already defined.
    int addField(const QString& name, FieldType type, int size = 0);
    void setFieldDefs(const FieldDefs& defs);
    const FieldDefs& fieldDefs() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    FieldDef fieldDef(int index) const;
    int fieldIndex(QStringView name) const;  // case-insensitive; -1 when there is no such field
    bool hasField(QStringView name) const { return fieldIndex(name) >= 0; }
    void createTable();

    // --- open / close ----------------------------------------------------------------------------------------
    void open();   // opens with the current definitions (a closed table holds no rows, so it opens empty)
    void close();  // drops the rows (an open table with no rows stays valid); pending changes are dropped
    bool active() const { return m_state != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }

    // --- loading ---------------------------------------------------------------------------------------------
    // Replaces definitions and rows (a reply's table); the table is open with the cursor on the first row.
    // Values are converted to the field types; a value that does not convert becomes null.
    void loadFrom(const FieldDefs& defs, const QList<RowValues>& rows);
    // Copies another table's definitions and the rows it shows now (its filter applied, in its order).
    void copyFrom(const MemTable& source);
    // Removes every row; the definitions stay and the table stays open. Not recorded as deletes.
    void emptyTable();

    // --- cursor (row numbers are 1-based like RecNo; "rows" in other calls are 0-based view indexes) ---------
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // answers the distance actually moved
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_current + 1; }  // 0 when there is no current row
    bool setRecNo(int recNo);                    // false (cursor unchanged) when out of range
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int currentRow() const { return m_current; }  // 0-based, -1 when none

    // --- field access ----------------------------------------------------------------------------------------
    MemField fieldByName(QStringView name);  // a handle that reads as null when the field is missing
    MemField fieldByNameOrNull(QStringView name) { return fieldByName(name); }
    MemField field(int index);
    QVariant value(QStringView field) const;         // current row
    QVariant value(int row, QStringView field) const;
    QVariant cell(int row, int column) const;
    RowValues rowValues(int row) const;
    RowValues currentValues() const { return rowValues(m_current); }
    // Writes a field of the current row; enters edit mode when browsing.
    bool setValue(QStringView field, const QVariant& value);
    bool setValue(int column, const QVariant& value);
    // Writes one cell of any shown row (a grid edit): moves the cursor there, edits and posts.
    bool setCell(int row, int column, const QVariant& value);

    // --- editing ---------------------------------------------------------------------------------------------
    State state() const { return m_state; }
    void append();   // a new empty row at the end, in insert mode
    void insert();   // a new empty row before the current one, in insert mode
    void edit();     // edit mode on the current row; on a table without rows it inserts one
    bool post();     // browse mode; records the change; true also when there was nothing to post
    void cancel();   // undoes the edit or the new row
    void deleteRecord();  // removes the current row (posting nothing pending on it)
    // Appends one row with the values in field order (fewer values leave the rest null) and posts it.
    bool appendRecord(const RowValues& values);

    // --- locate ----------------------------------------------------------------------------------------------
    // Moves the cursor to the first shown row whose fields match; unchanged cursor when none. Texts compare
    // exactly unless CaseInsensitive; PartialKey matches text fields that start with the value. A null cell
    // matches an empty text or a null value.
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(QStringView field, const QVariant& value, LocateOptions options = {});
    // The same search without moving: the 0-based row, or -1.
    int findRow(const QStringList& fields, const QVariantList& values, LocateOptions options = {}) const;

    // --- filter ----------------------------------------------------------------------------------------------
    // The filter text: conditions "field op literal" joined by AND (any letter case); op one of = <> < <= > >=;
    // a literal is a quoted text ('it''s', inner quotes doubled), a number, or a bare word. Answers false and
    // keeps nothing shown while Filtered when the text does not parse (filterError() tells why).
    bool setFilterText(const QString& text);
    QString filterText() const { return m_filterText; }
    QString filterError() const { return m_filterError; }
    // The structured form: every condition must hold.
    void setFilterConditions(const QList<FilterCondition>& conditions);
    QList<FilterCondition> filterConditions() const { return m_filterConditions; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    static std::optional<QList<FilterCondition>> parseFilter(const QString& text, QString* error = nullptr);
    // A text as a filter literal: in single quotes with inner single quotes doubled.
    static QString quoteFilterValue(const QString& text);

    // --- sort ------------------------------------------------------------------------------------------------
    // Reorders the rows (stable; nulls first ascending). Texts compare with the collation of the table's
    // locale: Chinese (PRC, pinyin order) for locale 2052, otherwise the program's default locale.
    void sort(const QList<SortKey>& keys);
    // "A;B" with an optional " DESC" after a name ("Price DESC;Name").
    void sortOn(const QString& fieldList);
    void setLocaleId(int localeId) { m_localeId = localeId; }
    int localeId() const { return m_localeId; }

    // --- bookmarks -------------------------------------------------------------------------------------------
    Bookmark bookmark() const;  // of the current row; 0 when none
    bool gotoBookmark(Bookmark mark);  // false when the row is gone or filtered out
    bool bookmarkValid(Bookmark mark) const;

    // --- attached controls ---------------------------------------------------------------------------------
    // Nested: signals are held back until the last enableControls, which sends one refresh.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- change recorder -----------------------------------------------------------------------------------
    // While on, posted inserts, updates and deletes are recorded; switching off pauses recording (loading a
    // table with the recorder off is how a form sets its baseline). Loading, copying, emptying, closing or
    // redefining the table drops pending changes: they referred to rows that are gone.
    void setChangeRecording(bool on) { m_recording = on; }
    bool changeRecording() const { return m_recording; }
    bool hasChanges() const;
    // The pending changes, folded: several edits of one row are one update with the original old row; an edit
    // that changed nothing and a row inserted then deleted contribute nothing. Taking the log changes nothing:
    // the changes stay pending until confirmed, so a failed save sends them again.
    ChangeLog changeLog() const;
    // The server accepted this log: its changes are no longer pending. Changes made after the log was taken
    // stay pending (against the rows as sent).
    void commitChanges(const ChangeLog& sent);
    void confirmChanges(const ChangeLog& sent) { commitChanges(sent); }
    // Forgets every pending change.
    void commitChanges();

signals:
    void activeChanged(bool active);
    void structureChanged();           // field definitions changed (rows reset with them)
    void rowsReset();                  // rows added, removed, reordered or filtered
    void rowChanged(int row);          // values of one shown row changed
    void fieldChanged(int row, int column);  // one field of the current row changed
    void currentRowChanged(int row);   // 0-based, -1 when none
    void stateChanged(MemTable::State state);

private:
    friend class MemField;
    struct Row {
        quint64 id = 0;
        RowValues cells;
    };
    struct Pending;
    struct Private;

    int storageIndexOfRow(int row) const;
    int storageIndexOfId(quint64 id) const;
    bool rowMatchesFilter(const RowValues& cells) const;
    void rebuildView(quint64 keepId, int fallbackRow);
    // After the filter changed: the view built again, the cursor on the first row, and the views told.
    void refilterFromTop();
    // The storage indexes of the rows whose text field reads key, from the group index (built here when the same
    // field was asked for last time); nullptr when the rows are to be gone through instead.
    const QList<int>* groupRows(int column, const QString& key);
    int viewInsertStorage(int storageIndex);  // answers the new row's position in the view
    void viewRemoveStorage(int storageIndex);
    void setCurrent(int row);
    void setState(State state);
    void dropChanges();
    void checkBrowseMode();
    void notifyStructure();
    void notifyRows();
    void notifyRow(int row);
    void notifyField(int row, int column);
    void notifyCurrent();
    void notifyState();
    bool writeCell(int column, const QVariant& value);

    FieldDefs m_fields;
    QList<Row> m_rows;          // storage order
    QList<int> m_view;          // storage indexes of the shown rows
    int m_current = -1;         // index into m_view
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    quint64 m_nextRowId = 1;

    // edit/insert buffer
    quint64 m_editRowId = 0;
    RowValues m_editOriginal;

    QString m_filterText;
    QString m_filterError;
    QList<FilterCondition> m_filterConditions;
    bool m_filterInvalid = false;
    bool m_filtered = false;
    int m_localeId = 0;

    int m_disableCount = 0;
    bool m_heldStructure = false;
    bool m_heldRows = false;
    bool m_heldCurrent = false;
    bool m_heldState = false;
    bool m_heldActive = false;

    bool m_recording = false;
    std::unique_ptr<Private> d;  // the recorder's pending changes
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MemTable::LocateOptions)
