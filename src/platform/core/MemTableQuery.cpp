/*
 * Finds, filters, sorts and marks rows of a MemTable. m_view lists storage indexes into m_rows for
 * the shown rows in order, and m_current is a position in m_view. parseFilter turns "field op
 * value AND ..." text into conditions. rebuildView compiles them once and runs each row through
 * filterAccepts, using a group index on one text column to narrow the rows it checks. sort
 * reorders m_rows itself, so it drops that index and rebuilds the view on the row it was on.
 * Bookmarks are row ids, with 0 meaning none.
 */
#include "platform/core/MemTable_p.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

// Locate, filter, sort and bookmarks.

using namespace memtable_detail;

// ---------------------------------------------------------------------------------------------------------------
// Locate

int MemTable::findRow(const QStringList& fields, const QVariantList& values, LocateOptions options) const
{
    // Values beyond the field count are ignored; fewer values than fields match nothing.
    if (fields.isEmpty() || values.size() < fields.size())
        return -1;
    QList<int> columns;
    for (const QString& f : fields) {
        const int c = fieldIndex(f);
        // One unknown field name makes the whole search fail, not just that key.
        if (c < 0)
            return -1;
        columns.append(c);
    }
    const bool ci = options.testFlag(CaseInsensitive);
    const bool partial = options.testFlag(PartialKey);
    for (int row = 0; row < m_view.size(); ++row) {
        const RowValues& cells = m_rows[m_view[row]].cells;
        bool all = true;
        for (int k = 0; k < columns.size() && all; ++k) {
            const int c = columns[k];
            const FieldType type = m_fields[c].type;
            const QVariant& have = cells[c];
            const QVariant& want = values[k];
            if (isTextFieldType(type)) {
                all = textEquals(textOf(have), textOf(want), ci, partial);
            } else if (isNullCell(want) || (want.typeId() == QMetaType::QString && want.toString().isEmpty())) {
                all = isNullCell(have);
            } else if (isNullCell(have)) {
                all = false;
            } else {
                // A value that cannot become the field's type, such as "abc" for an integer, fails
                // the row instead of the search.
                const auto converted = toCellValue(type, want);
                all = converted && cellsEqual(type, have, *converted);
            }
        }
        // The first match in view order wins, as a view row, not a storage index.
        if (all)
            return row;
    }
    return -1;
}

bool MemTable::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    checkBrowseMode();
    const int row = findRow(fields, values, options);
    if (row < 0)
        return false;
    setCurrent(row);
    // Both edge flags clear, so a following next or prior starts from the found row.
    m_bof = m_eof = false;
    return true;
}

bool MemTable::locate(QStringView field, const QVariant& value, LocateOptions options)
{
    // "A;B" names several fields, with the values in a list.
    const QStringList names = field.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "Name;City" with a list of two values searches both fields; with a single value the whole
    // text is looked up as one field name.
    if (names.size() > 1 && value.typeId() == QMetaType::QVariantList)
        return locate(names, value.toList(), options);
    return locate(QStringList{field.toString()}, QVariantList{value}, options);
}

// ---------------------------------------------------------------------------------------------------------------
// Filter

QString MemTable::quoteFilterValue(const QString& text)
{
    // Inner quotes are doubled, e.g. O'Brien becomes 'O''Brien', which parseFilter reads back as
    // O'Brien.
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Accepts conditions "field op value" joined by AND, with no OR or brackets for grouping. On
// failure error gets a message with a position and nullopt is returned; on success error is
// cleared.
std::optional<QList<MemTable::FilterCondition>> MemTable::parseFilter(const QString& text, QString* error)
{
    QList<FilterCondition> out;
    const QString& s = text;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto fail = [&](const QString& why) -> std::optional<QList<FilterCondition>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    // Dots, _ and $ are name characters, so "t.amount" reads as one name.
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; };
    skipBlanks();
    if (i == n) {
        if (error)
            error->clear();
        return out;  // an empty filter lets every row through
    }
    while (true) {
        skipBlanks();
        // field name, optionally in brackets
        QString field;
        // Bracketed names may hold blanks and are trimmed, e.g. "[ Unit Price ]" gives "Unit
        // Price".
        if (i < n && s[i] == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                return fail(QStringLiteral("unclosed [ at %1").arg(i));
            field = s.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < n && isWordChar(s[i]))
                ++i;
            field = s.mid(start, i - start);
        }
        if (field.isEmpty())
            return fail(QStringLiteral("field name expected at %1").arg(i));
        skipBlanks();
        FilterOp op;
        // Two-character operators are tried first, so "<=" is not read as "<" with a value
        // starting "=".
        if (s.mid(i, 2) == u"<>") {
            op = FilterOp::NotEqual;
            i += 2;
        } else if (s.mid(i, 2) == u"<=") {
            op = FilterOp::LessOrEqual;
            i += 2;
        } else if (s.mid(i, 2) == u">=") {
            op = FilterOp::GreaterOrEqual;
            i += 2;
        } else if (i < n && s[i] == u'=') {
            op = FilterOp::Equal;
            ++i;
        } else if (i < n && s[i] == u'<') {
            op = FilterOp::Less;
            ++i;
        } else if (i < n && s[i] == u'>') {
            op = FilterOp::Greater;
            ++i;
        } else {
            return fail(QStringLiteral("comparison expected after %1").arg(field));
        }
        skipBlanks();
        QVariant value;
        // Either quote kind opens a literal, and only the same kind closes it; 'it''s' gives it's.
        if (i < n && (s[i] == u'\'' || s[i] == u'"')) {
            const QChar quote = s[i++];
            QString literal;
            bool closed = false;
            while (i < n) {
                if (s[i] == quote) {
                    if (i + 1 < n && s[i + 1] == quote) {  // doubled quote inside the literal
                        literal += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                literal += s[i++];
            }
            if (!closed)
                return fail(QStringLiteral("unclosed quote in the value of %1").arg(field));
            value = literal;
        } else {
            // An unquoted value runs to the next blank and becomes a whole number, a double, or
            // else text, e.g. 42, 4.5 and abc.
            const qsizetype start = i;
            while (i < n && !s[i].isSpace())
                ++i;
            const QString word = s.mid(start, i - start);
            if (word.isEmpty())
                return fail(QStringLiteral("value expected for %1").arg(field));
            bool ok = false;
            const qlonglong whole = word.toLongLong(&ok);
            if (ok) {
                value = whole;
            } else {
                const double d = word.toDouble(&ok);
                value = ok ? QVariant(d) : QVariant(word);
            }
        }
        out.append({field, op, value});
        skipBlanks();
        if (i == n)
            break;
        const QString word = s.mid(i, 3);
        // "and" must be followed by a blank or the end, so "andy" fails; a trailing "and" fails on
        // the missing field name.
        if (word.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 && (i + 3 == n || s[i + 3].isSpace())) {
            i += 3;
            continue;
        }
        return fail(QStringLiteral("AND expected at %1").arg(i));
    }
    if (error)
        error->clear();
    return out;
}

// Text and error are stored even when parsing fails; the invalid flag then makes a filtered view
// show no rows.
bool MemTable::setFilterText(const QString& text)
{
    QString error;
    const auto conditions = parseFilter(text, &error);
    m_filterText = text;
    m_filterError = error;
    m_filterInvalid = !conditions.has_value();
    m_filterConditions = conditions.value_or(QList<FilterCondition>());
    if (m_filtered) {
        checkBrowseMode();
        refilterFromTop();
    }
    return conditions.has_value();
}

// Conditions given directly are taken as valid, and the old text and error no longer describe
// them.
void MemTable::setFilterConditions(const QList<FilterCondition>& conditions)
{
    m_filterConditions = conditions;
    m_filterText.clear();
    m_filterError.clear();
    m_filterInvalid = false;
    if (m_filtered) {
        checkBrowseMode();
        refilterFromTop();
    }
}

// Nothing happens when the state is unchanged, so the cursor is not sent back to the top.
void MemTable::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    checkBrowseMode();
    m_filtered = on;
    refilterFromTop();
}

void MemTable::refilterFromTop()
{
    // Like a dataset whose filter changes: the cursor goes back to the first row.
    rebuildView(0, 0);
    // After a refilter the cursor sits at the start; EOF is set too only when no row is shown.
    m_bof = true;
    m_eof = m_view.isEmpty();
    notifyRows();
    notifyCurrent();
}

namespace memtable_detail {

// One filter condition with its column found and its literal converted once, so that a rebuild does not look
// names up and parse literals again for every row.
struct CompiledCondition {
    int column = -1;
    FieldType type = FieldType::String;
    MemTable::FilterOp op = MemTable::FilterOp::Equal;
    QString text;                    // text form of the literal
    // Set for text fields only when the literal was a number, which turns on numeric comparison of
    // texts.
    std::optional<double> number;    // the literal as a number (numeric fields; numbers kept as text)
    std::optional<Money> money;      // currency fields
    std::optional<bool> boolean;     // boolean fields
    // Invalid when the literal was not a string or did not parse; such a condition then compares
    // with no row.
    QDateTime dateTime;              // date-time fields
};

// matchAll means filtering is off. matchNothing is set for an invalid filter text or a condition
// on an unknown field.
struct CompiledFilter {
    bool matchAll = true;
    bool matchNothing = false;
    QList<CompiledCondition> conditions;
};

}  // namespace memtable_detail

namespace {

CompiledFilter compileFilter(const MemTable& table, const QList<MemTable::FilterCondition>& conditions, bool filtered,
                             bool invalid)
{
    CompiledFilter f;
    if (!filtered)
        return f;
    f.matchAll = false;
    if (invalid) {
        f.matchNothing = true;
        return f;
    }
    for (const MemTable::FilterCondition& cond : conditions) {
        CompiledCondition c;
        c.column = table.fieldIndex(cond.field);
        if (c.column < 0) {
            f.matchNothing = true;  // a condition on a field the table lacks holds for no row
            return f;
        }
        c.type = table.fieldDef(c.column).type;
        c.op = cond.op;
        c.text = textOf(cond.value);
        const bool literalIsNumber =
            cond.value.typeId() == QMetaType::LongLong || cond.value.typeId() == QMetaType::Double;
        // A numeric literal on a text field keeps both its text and its number; the number is
        // tried first per row.
        if (isTextFieldType(c.type) || c.type == FieldType::Blob) {
            if (literalIsNumber)
                c.number = cond.value.toDouble();
        } else if (c.type == FieldType::DateTime) {
            if (cond.value.typeId() == QMetaType::QString)
                c.dateTime = parseDateTimeText(cond.value.toString());
        } else if (c.type == FieldType::Currency) {
            c.money = moneyOf(cond.value);
        } else if (c.type == FieldType::Boolean) {
            c.boolean = boolOf(cond.value);
        } else {
            // Integer, large-integer and float fields compare as doubles through floatOf.
            c.number = floatOf(cond.value);
        }
        f.conditions.append(c);
    }
    return f;
}

// Only operator< is used, so Money and QDateTime work as well as numbers.
template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Conditions are ANDed: the first failing one rejects the row.
bool filterAccepts(const CompiledFilter& f, const RowValues& cells)
{
    if (f.matchAll)
        return true;
    if (f.matchNothing)
        return false;
    for (const CompiledCondition& c : f.conditions) {
        const QVariant& have = cells.value(c.column);
        int cmp = 0;
        bool comparable = true;
        if (isTextFieldType(c.type) || c.type == FieldType::Blob) {
            // Null reads as an empty text. Numbers kept as text ("rowid" columns) compare as numbers when the
            // literal is a number and the cell reads as one.
            const QString a = textOf(have);
            bool okA = false;
            // E.g. cell " 10" against literal 9 compares 10 with 9 and is greater, where text
            // order would put "10" before "9"; a cell that is not a number falls back to
            // case-sensitive text order.
            const double na = c.number ? a.trimmed().toDouble(&okA) : 0.0;
            if (c.number && okA)
                cmp = threeWay(na, *c.number);
            else
                cmp = a.compare(c.text);
        } else if (isNullCell(have)) {
            // A null cell in a non-text field cannot be ordered against any literal.
            comparable = false;
        } else if (c.type == FieldType::DateTime) {
            comparable = c.dateTime.isValid();
            if (comparable)
                cmp = threeWay(have.toDateTime(), c.dateTime);
        } else if (c.type == FieldType::Currency) {
            comparable = c.money.has_value();
            if (comparable)
                cmp = threeWay(have.value<Money>(), *c.money);
        } else if (c.type == FieldType::Boolean) {
            comparable = c.boolean.has_value();
            // false orders before true.
            if (comparable)
                cmp = int(have.toBool()) - int(*c.boolean);
        } else {
            const auto a = floatOf(have);
            comparable = a && c.number;
            if (comparable)
                cmp = threeWay(*a, *c.number);
        }
        bool pass = false;
        if (!comparable) {
            // E.g. on a null Amount, "Amount<>5" passes while "=", "<" and ">" all fail.
            pass = c.op == MemTable::FilterOp::NotEqual;  // a null or unreadable value differs from everything
        } else {
            switch (c.op) {
            case MemTable::FilterOp::Equal: pass = cmp == 0; break;
            case MemTable::FilterOp::NotEqual: pass = cmp != 0; break;
            case MemTable::FilterOp::Less: pass = cmp < 0; break;
            case MemTable::FilterOp::LessOrEqual: pass = cmp <= 0; break;
            case MemTable::FilterOp::Greater: pass = cmp > 0; break;
            case MemTable::FilterOp::GreaterOrEqual: pass = cmp >= 0; break;
            }
        }
        if (!pass)
            return false;
    }
    return true;
}

}  // namespace

bool MemTable::rowMatchesFilter(const RowValues& cells) const
{
    // The filter is compiled anew on every call.
    return filterAccepts(compileFilter(*this, m_filterConditions, m_filtered, m_filterInvalid), cells);
}

// Returns storage indexes of the rows whose text in column equals key, in storage order. A request
// for a new column only records it and returns null, and the index is built when the same column
// is asked again. The returned list lives in d->group until it is dropped or rebuilt, and an
// unknown key gives a shared empty list.
const QList<int>* MemTable::groupRows(int column, const QString& key)
{
    MemTableGroupIndex& g = d->group;
    if (g.column != column) {
        if (g.wantedColumn != column) {
            g.wantedColumn = column;
            return nullptr;
        }
        g.drop();
        // Keys are the cells' exact text, matching the exact text equality filterAccepts uses for
        // "=" on texts.
        for (int i = 0; i < m_rows.size(); ++i)
            g.groups[textOf(m_rows[i].cells.value(column))].append(i);
        g.column = column;
    }
    static const QList<int> none;
    const auto it = g.groups.constFind(key);
    return it == g.groups.constEnd() ? &none : &*it;
}

void MemTable::rebuildView(quint64 keepId, int fallbackRow)
{
    const CompiledFilter filter = compileFilter(*this, m_filterConditions, m_filtered, m_filterInvalid);
    // Only the rows of the first text field compared for equality with a text can pass. The row being inserted
    // shows whatever the filter says, so with one the whole table is gone through.
    const QList<int>* candidates = nullptr;
    if (!filter.matchAll && !filter.matchNothing && !(m_state == State::Insert && m_editRowId != 0)) {
        for (const CompiledCondition& c : filter.conditions) {
            // Conditions with a numeric literal are left out, since "10.0" and "10" would compare
            // equal as numbers yet fall in different groups.
            if (c.op == FilterOp::Equal && !c.number && (isTextFieldType(c.type) || c.type == FieldType::Blob)) {
                candidates = groupRows(c.column, c.text);
                break;
            }
        }
    }
    m_view.clear();
    int keepRow = -1;
    auto consider = [&](int i) {
        const Row& r = m_rows[i];
        // The row being inserted shows until it is posted, whatever the filter says.
        const bool shown = (r.id == m_editRowId && m_state == State::Insert) || filterAccepts(filter, r.cells);
        if (!shown)
            return;
        // keepId 0 never marks a row, so the current row falls back.
        if (r.id == keepId && keepId != 0)
            keepRow = int(m_view.size());
        m_view.append(i);
    };
    if (candidates) {
        m_view.reserve(candidates->size());
        for (int i : *candidates)
            consider(i);
    } else {
        m_view.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            consider(i);
    }
    // With no kept row the fallback is clamped to the shown rows, e.g. 7 with 3 rows shown gives
    // row 2.
    if (m_view.isEmpty())
        m_current = -1;
    else if (keepRow >= 0)
        m_current = keepRow;
    else
        m_current = std::clamp(fallbackRow, 0, int(m_view.size()) - 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Sort

void MemTable::sort(const QList<SortKey>& keys)
{
    // checkBrowseMode runs even when every key names an unknown field and the sort does nothing.
    checkBrowseMode();
    struct Key {
        int column;
        FieldType type;
        bool descending;
    };
    QList<Key> resolved;
    for (const SortKey& k : keys) {
        const int c = fieldIndex(k.field);
        if (c >= 0)
            resolved.append({c, m_fields[c].type, k.descending});
    }
    if (resolved.isEmpty())
        return;
    // The current row's id, so the cursor stays on the same record after rows move.
    const quint64 keep = bookmark();
    // The table's Chinese locale id selects Chinese collation; otherwise the default locale's.
    // With numeric mode off "item10" sorts before "item9".
    QCollator collator(m_localeId == ChineseLocaleId ? QLocale(QLocale::Chinese, QLocale::China) : QLocale());
    collator.setNumericMode(false);
    auto compareCells = [&](const Key& k, const QVariant& a, const QVariant& b) -> int {
        const bool an = isNullCell(a), bn = isNullCell(b);
        // Nulls come before every value ascending, and after them once a descending key flips the
        // sign.
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        switch (k.type) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Guid:
            return collator.compare(a.toString(), b.toString());
        case FieldType::Currency: {
            const Money x = a.value<Money>(), y = b.value<Money>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldType::DateTime:
            return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
        case FieldType::Blob:
            // Blobs compare byte by byte.
            return a.toByteArray().compare(b.toByteArray());
        case FieldType::Boolean:
            return int(a.toBool()) - int(b.toBool());
        case FieldType::Integer:
        case FieldType::LargeInt: {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldType::Float: {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        }
        return 0;
    };
    // A stable sort keeps rows equal on every key in their previous order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& x, const Row& y) {
        for (const Key& k : resolved) {
            int c = compareCells(k, x.cells.value(k.column), y.cells.value(k.column));
            if (k.descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // Storage indexes have moved, so the group index no longer fits the rows.
    d->group.drop();
    rebuildView(keep, 0);
    notifyRows();
    notifyCurrent();
}

// E.g. "Name; Amount DESC" sorts Name ascending then Amount descending; the asc and desc suffixes
// need a blank before them and ignore case.
void MemTable::sortOn(const QString& fieldList)
{
    QList<SortKey> keys;
    for (const QString& part : fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool descending = false;
        if (name.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
            descending = true;
            name.chop(5);
        } else if (name.endsWith(QLatin1String(" asc"), Qt::CaseInsensitive)) {
            name.chop(4);
        }
        keys.append({name.trimmed(), descending});
    }
    sort(keys);
}

// ---------------------------------------------------------------------------------------------------------------
// Bookmarks

MemTable::Bookmark MemTable::bookmark() const
{
    // 0 when no row is current.
    const int s = storageIndexOfRow(m_current);
    return s < 0 ? 0 : m_rows[s].id;
}

bool MemTable::bookmarkValid(Bookmark mark) const
{
    if (mark == 0)
        return false;
    // Only shown rows count, so a row hidden by the filter gives false.
    for (int s : m_view)
        if (m_rows[s].id == mark)
            return true;
    return false;
}

bool MemTable::gotoBookmark(Bookmark mark)
{
    // A zero mark returns false before checkBrowseMode runs; an unfound mark leaves the cursor
    // where it was.
    if (mark == 0)
        return false;
    checkBrowseMode();
    for (int row = 0; row < m_view.size(); ++row) {
        if (m_rows[m_view[row]].id == mark) {
            setCurrent(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

