#include "platform/core/MemTable.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------------------------
// Field types and values

namespace {

struct TypeName {
    FieldType type;
    const char16_t* name;
};
constexpr TypeName kTypeNames[] = {
    {FieldType::String, u"string"},     {FieldType::Memo, u"memo"},         {FieldType::Integer, u"integer"},
    {FieldType::LargeInt, u"largeint"}, {FieldType::Float, u"float"},       {FieldType::Currency, u"currency"},
    {FieldType::Boolean, u"boolean"},   {FieldType::DateTime, u"datetime"}, {FieldType::Blob, u"blob"},
    {FieldType::Guid, u"guid"},
};

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Date-times typed as text: ISO with or without the T and milliseconds, or a date alone.
QDateTime parseDateTimeText(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const formats[] = {
        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
        "yyyy-MM-dd HH:mm",        "yyyy/M/d H:mm:ss",    "yyyy/M/d H:mm",          "yyyy/M/d",
    };
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return d.startOfDay();
    return {};
}

std::optional<qint64> integerOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return v.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return qint64(std::llround(d));
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Money>()) {
        const Money m = v.value<Money>();
        return (m.units() >= 0 ? m.units() + Money::Scale / 2 : m.units() - Money::Scale / 2) / Money::Scale;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        if (const auto m = Money::parse(t))
            return integerOf(QVariant::fromValue(*m));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> floatOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // C form only: the system locale never decides how a number reads.
        bool ok = false;
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok && std::isfinite(d))
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Money> moneyOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Money::fromInteger(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Money::parse(v.toString());
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed().toLower();
        if (t == u"true" || t == u"t" || t == u"yes" || t == u"y" || t == u"1")
            return true;
        if (t == u"false" || t == u"f" || t == u"no" || t == u"n" || t == u"0")
            return false;
        return std::nullopt;
    }
    if (const auto n = integerOf(v))
        return *n != 0;
    return std::nullopt;
}

QString floatText(double d)
{
    // Shortest text that reads back as the same number, C form.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString textOf(const QVariant& v)
{
    if (isNull(v))
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(v.toDouble());
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Text fields treat null and "" alike when deciding whether a row changed: a user who clears a remark that
// never had one has changed nothing.
bool cellsEqual(FieldType type, const QVariant& a, const QVariant& b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (isTextFieldType(type) || type == FieldType::Blob) {
        if (an || bn) {
            const bool aEmpty = an || (type == FieldType::Blob ? a.toByteArray().isEmpty() : a.toString().isEmpty());
            const bool bEmpty = bn || (type == FieldType::Blob ? b.toByteArray().isEmpty() : b.toString().isEmpty());
            return aEmpty && bEmpty;
        }
    } else if (an || bn) {
        return an && bn;
    }
    return a == b;
}

bool textEquals(const QString& a, const QString& b, bool caseInsensitive, bool partial)
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
}

}  // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return QString::fromUtf16(t.name);
    return QStringLiteral("string");
}

std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    for (const auto& t : kTypeNames)
        if (name == QStringView(t.name))
            return t.type;
    return std::nullopt;
}

bool isTextFieldType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::Guid;
}

bool isNumericFieldType(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Currency;
}

std::optional<QVariant> toCellValue(FieldType type, const QVariant& value)
{
    if (isNull(value))
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    if (isText && !isTextFieldType(type) && type != FieldType::Blob && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        if (isText)
            return value;
        return QVariant(textOf(value));
    case FieldType::Integer: {
        const auto n = integerOf(value);
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(*n));
    }
    case FieldType::LargeInt: {
        const auto n = integerOf(value);
        if (!n)
            return std::nullopt;
        return QVariant(qlonglong(*n));
    }
    case FieldType::Float: {
        const auto d = floatOf(value);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldType::Currency: {
        const auto m = moneyOf(value);
        if (!m)
            return std::nullopt;
        return QVariant::fromValue(*m);
    }
    case FieldType::Boolean: {
        const auto b = boolOf(value);
        if (!b)
            return std::nullopt;
        return QVariant(*b);
    }
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? std::optional<QVariant>(value) : std::nullopt;
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        if (isText || value.typeId() == QMetaType::QByteArray) {
            const QDateTime dt = parseDateTimeText(value.toString());
            if (!dt.isValid())
                return std::nullopt;
            return QVariant(dt);
        }
        return std::nullopt;
    }
    case FieldType::Blob:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        if (isText)
            return QVariant(value.toString().toUtf8());
        return std::nullopt;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------------
// MemField

bool MemField::isValid() const
{
    return m_table && m_index >= 0 && m_index < m_table->fieldCount();
}

QString MemField::name() const
{
    return isValid() ? m_table->m_fields[m_index].name : QString();
}

FieldType MemField::type() const
{
    return isValid() ? m_table->m_fields[m_index].type : FieldType::String;
}

int MemField::size() const
{
    return isValid() ? m_table->m_fields[m_index].size : 0;
}

QVariant MemField::value() const
{
    return isValid() ? m_table->cell(m_table->m_current, m_index) : QVariant();
}

bool MemField::isNull() const
{
    return ::isNull(value());
}

QString MemField::asString() const
{
    return textOf(value());
}

int MemField::asInteger() const
{
    const qint64 n = asLargeInt();
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 MemField::asLargeInt() const
{
    const QVariant v = value();
    if (::isNull(v))
        return 0;
    return integerOf(v).value_or(0);
}

double MemField::asFloat() const
{
    const QVariant v = value();
    if (::isNull(v))
        return 0.0;
    return floatOf(v).value_or(0.0);
}

Money MemField::asCurrency() const
{
    const QVariant v = value();
    if (::isNull(v))
        return Money();
    return moneyOf(v).value_or(Money());
}

bool MemField::asBoolean() const
{
    const QVariant v = value();
    if (::isNull(v))
        return false;
    return boolOf(v).value_or(false);
}

QDateTime MemField::asDateTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return parseDateTimeText(v.toString());
    return {};
}

QByteArray MemField::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return asString().toUtf8();
}

bool MemField::setValue(const QVariant& value) const
{
    if (!isValid())
        return false;
    return m_table->setValue(m_index, value);
}

// ---------------------------------------------------------------------------------------------------------------
// MemTable: the recorder's bookkeeping

struct MemTable::Pending {
    enum Kind { Inserted, Updated, Deleted } kind = Inserted;
    RowValues original;  // the row as the server has it (updates and deletes)
    quint64 seq = 0;     // order of the first change
    quint64 version = 0;
};

struct MemTable::Private {
    QHash<quint64, Pending> pending;
    quint64 seq = 0;
    quint64 version = 0;
};

MemTable::MemTable(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

MemTable::~MemTable() = default;

// ---------------------------------------------------------------------------------------------------------------
// Notifications (held back while controls are disabled)

void MemTable::notifyStructure()
{
    if (m_disableCount > 0) {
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
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    const bool structure = std::exchange(m_heldStructure, false);
    const bool rows = std::exchange(m_heldRows, false);
    const bool current = std::exchange(m_heldCurrent, false);
    const bool state = std::exchange(m_heldState, false);
    const bool activeHeld = std::exchange(m_heldActive, false);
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
    for (int i = 0; i < m_fields.size(); ++i)
        if (n.compare(m_fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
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
    if (active())
        return;
    // Rows loaded while closed keep their width in step with the definitions.
    for (Row& r : m_rows)
        r.cells.resize(m_fields.size());
    setState(State::Browse);
    rebuildView(0, 0);
    m_bof = true;
    m_eof = m_view.isEmpty();
    notifyStructure();
    notifyCurrent();
}

void MemTable::close()
{
    if (!active() && m_rows.isEmpty())
        return;
    m_rows.clear();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_editRowId = 0;
    m_editOriginal.clear();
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

void MemTable::loadFrom(const FieldDefs& defs, const QList<RowValues>& rows)
{
    disableControls();
    close();
    setFieldDefs(defs);
    m_rows.reserve(rows.size());
    for (const RowValues& src : rows) {
        Row r{m_nextRowId++, RowValues(m_fields.size())};
        for (int c = 0; c < m_fields.size() && c < src.size(); ++c)
            r.cells[c] = toCellValue(m_fields[c].type, src[c]).value_or(QVariant());
        m_rows.append(std::move(r));
    }
    open();
    first();
    enableControls();
}

void MemTable::copyFrom(const MemTable& source)
{
    if (&source == this)
        return;
    QList<RowValues> rows;
    rows.reserve(source.m_view.size());
    for (int row = 0; row < source.m_view.size(); ++row)
        rows.append(source.rowValues(row));
    loadFrom(source.m_fields, rows);
}

void MemTable::emptyTable()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        m_editRowId = 0;
        m_editOriginal.clear();
    }
    m_rows.clear();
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
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

void MemTable::rebuildView(quint64 keepId, int fallbackRow)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    int keepRow = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        // The row being inserted shows until it is posted, whatever the filter says.
        const bool shown = r.id == m_editRowId && m_state == State::Insert ? true : rowMatchesFilter(r.cells);
        if (!shown)
            continue;
        if (r.id == keepId && keepId != 0)
            keepRow = int(m_view.size());
        m_view.append(i);
    }
    if (m_view.isEmpty())
        m_current = -1;
    else if (keepRow >= 0)
        m_current = keepRow;
    else
        m_current = std::clamp(fallbackRow, 0, int(m_view.size()) - 1);
}

void MemTable::setCurrent(int row)
{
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
    if (s < 0 || column < 0 || column >= m_rows[s].cells.size())
        return {};
    return m_rows[s].cells[column];
}

QVariant MemTable::value(QStringView field) const
{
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
    const auto converted = toCellValue(m_fields[column].type, value);
    if (!converted)
        return false;
    if (m_state == State::Browse)
        edit();
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    const int s = storageIndexOfRow(m_current);
    if (s < 0)
        return false;
    QVariant& target = m_rows[s].cells[column];
    if (target == *converted && isNull(target) == isNull(*converted))
        return true;
    target = *converted;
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
        checkBrowseMode();
        if (row >= m_view.size())
            return false;
        setCurrent(row);
        m_bof = m_eof = false;
    }
    if (!writeCell(column, value))
        return false;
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
    setState(State::Insert);
    rebuildView(m_editRowId, 0);
    m_bof = m_eof = false;
    notifyRows();
    notifyCurrent();
}

void MemTable::insert()
{
    if (!active())
        return;
    checkBrowseMode();
    const int at = m_current >= 0 ? storageIndexOfRow(m_current) : int(m_rows.size());
    Row r{m_nextRowId++, RowValues(m_fields.size())};
    m_editRowId = r.id;
    m_editOriginal.clear();
    m_rows.insert(at, std::move(r));
    setState(State::Insert);
    rebuildView(m_editRowId, 0);
    m_bof = m_eof = false;
    notifyRows();
    notifyCurrent();
}

void MemTable::edit()
{
    if (m_state != State::Browse)
        return;
    const int s = storageIndexOfRow(m_current);
    if (s < 0)
        return;
    m_editRowId = m_rows[s].id;
    m_editOriginal = m_rows[s].cells;
    setState(State::Edit);
}

bool MemTable::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    const bool inserting = m_state == State::Insert;
    const quint64 id = m_editRowId;
    const int s = storageIndexOfId(id);
    const int oldRow = m_current;
    if (s >= 0 && m_recording) {
        auto it = d->pending.find(id);
        if (inserting) {
            d->pending.insert(id, {Pending::Inserted, {}, ++d->seq, ++d->version});
        } else if (it != d->pending.end()) {
            it->version = ++d->version;
        } else {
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
    const int before = int(m_view.size());
    rebuildView(id, oldRow);
    if (m_view.size() != before || (s >= 0 && (m_current < 0 || m_view[m_current] != s))) {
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
        if (s >= 0)
            m_rows.removeAt(s);
        m_editRowId = 0;
        setState(State::Browse);
        rebuildView(0, oldRow > 0 ? oldRow - 1 : 0);
        notifyRows();
        notifyCurrent();
    } else if (m_state == State::Edit) {
        const int s = storageIndexOfId(m_editRowId);
        if (s >= 0)
            m_rows[s].cells = m_editOriginal;
        m_editRowId = 0;
        m_editOriginal.clear();
        setState(State::Browse);
        notifyRow(m_current);
    }
}

void MemTable::deleteRecord()
{
    if (m_state == State::Insert) {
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
            d->pending.erase(it);  // the server never saw it
        } else {
            it->kind = Pending::Deleted;  // keeps the row as the server has it
            it->version = ++d->version;
        }
    }
    const int oldRow = m_current;
    m_rows.removeAt(s);
    rebuildView(0, oldRow);
    m_eof = m_view.isEmpty() ? true : m_eof;
    m_bof = m_view.isEmpty() ? true : m_bof;
    notifyRows();
    notifyCurrent();
}

bool MemTable::appendRecord(const RowValues& values)
{
    if (!active())
        return false;
    append();
    bool ok = true;
    for (int c = 0; c < values.size() && c < m_fields.size(); ++c)
        ok = writeCell(c, values[c]) && ok;
    post();
    return ok;
}

bool MemTable::hasChanges() const
{
    return !changeLog().isEmpty();
}

ChangeLog MemTable::changeLog() const
{
    ChangeLog log;
    log.fields = m_fields;
    QList<std::pair<quint64, const Pending*>> order;
    order.reserve(d->pending.size());
    for (auto it = d->pending.cbegin(); it != d->pending.cend(); ++it)
        order.append({it.key(), &it.value()});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second->seq < b.second->seq; });
    auto postedImage = [&](quint64 id) -> std::optional<RowValues> {
        const int s = storageIndexOfId(id);
        if (s < 0)
            return std::nullopt;
        // A row being edited counts as it was last posted.
        if (m_state == State::Edit && id == m_editRowId)
            return m_editOriginal;
        if (m_state == State::Insert && id == m_editRowId)
            return std::nullopt;
        return m_rows[s].cells;
    };
    for (const auto& [id, p] : order) {
        switch (p->kind) {
        case Pending::Inserted: {
            const auto image = postedImage(id);
            if (!image)
                continue;
            log.actions.append(ChangeLog::Insert);
            log.rows.append(*image);
            break;
        }
        case Pending::Updated: {
            const auto image = postedImage(id);
            if (!image)
                continue;
            bool changed = false;
            for (int c = 0; c < m_fields.size() && !changed; ++c)
                changed = !cellsEqual(m_fields[c].type, p->original.value(c), image->value(c));
            if (!changed)
                continue;
            log.actions.append(ChangeLog::Update);
            log.rows.append(p->original);
            log.rows.append(*image);
            break;
        }
        case Pending::Deleted:
            log.actions.append(ChangeLog::Delete);
            log.rows.append(p->original);
            break;
        }
        log.entries.append({id, p->version});
    }
    return log;
}

void MemTable::commitChanges()
{
    dropChanges();
}

void MemTable::commitChanges(const ChangeLog& sent)
{
    int imageIndex = 0;
    for (int i = 0; i < sent.actions.size(); ++i) {
        const int action = sent.actions[i];
        // The row as the server has it after this log: the new image of an insert or update, none after a delete.
        std::optional<RowValues> serverImage;
        if (action == ChangeLog::Insert)
            serverImage = sent.rows.value(imageIndex);
        else if (action == ChangeLog::Update)
            serverImage = sent.rows.value(imageIndex + 1);
        imageIndex += action == ChangeLog::Update ? 2 : 1;
        if (i >= sent.entries.size())
            continue;
        const ChangeLog::Entry& e = sent.entries[i];
        auto it = d->pending.find(e.rowId);
        if (it != d->pending.end() && it->version == e.version) {
            d->pending.erase(it);
            continue;
        }
        if (!serverImage)
            continue;  // a confirmed delete: nothing of that row is left to send
        // Changed again while the log was on its way: what is still to send is measured against what the server
        // now holds.
        if (it == d->pending.end()) {
            // Inserted (or updated), sent, then deleted here before the answer came: the server has it now.
            if (storageIndexOfId(e.rowId) < 0)
                d->pending.insert(e.rowId, {Pending::Deleted, *serverImage, ++d->seq, ++d->version});
            continue;
        }
        if (it->kind == Pending::Inserted)
            it->kind = Pending::Updated;
        it->original = *serverImage;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Locate

int MemTable::findRow(const QStringList& fields, const QVariantList& values, LocateOptions options) const
{
    if (fields.isEmpty() || values.size() < fields.size())
        return -1;
    QList<int> columns;
    for (const QString& f : fields) {
        const int c = fieldIndex(f);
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
            } else if (isNull(want) || (want.typeId() == QMetaType::QString && want.toString().isEmpty())) {
                all = isNull(have);
            } else if (isNull(have)) {
                all = false;
            } else {
                const auto converted = toCellValue(type, want);
                all = converted && cellsEqual(type, have, *converted);
            }
        }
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
    m_bof = m_eof = false;
    return true;
}

bool MemTable::locate(QStringView field, const QVariant& value, LocateOptions options)
{
    // "A;B" names several fields, with the values in a list.
    const QStringList names = field.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() > 1 && value.typeId() == QMetaType::QVariantList)
        return locate(names, value.toList(), options);
    return locate(QStringList{field.toString()}, QVariantList{value}, options);
}

// ---------------------------------------------------------------------------------------------------------------
// Filter

QString MemTable::quoteFilterValue(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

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
                const double d = QLocale::c().toDouble(word, &ok);
                value = ok ? QVariant(d) : QVariant(word);
            }
        }
        out.append({field, op, value});
        skipBlanks();
        if (i == n)
            break;
        const QString word = s.mid(i, 3);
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
        rebuildView(0, 0);
        m_bof = true;
        m_eof = m_view.isEmpty();
        notifyRows();
        notifyCurrent();
    }
    return conditions.has_value();
}

void MemTable::setFilterConditions(const QList<FilterCondition>& conditions)
{
    m_filterConditions = conditions;
    m_filterText.clear();
    m_filterError.clear();
    m_filterInvalid = false;
    if (m_filtered) {
        checkBrowseMode();
        rebuildView(0, 0);
        m_bof = true;
        m_eof = m_view.isEmpty();
        notifyRows();
        notifyCurrent();
    }
}

void MemTable::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    checkBrowseMode();
    m_filtered = on;
    // Like a dataset whose filter changes: the cursor goes back to the first row.
    rebuildView(0, 0);
    m_bof = true;
    m_eof = m_view.isEmpty();
    notifyRows();
    notifyCurrent();
}

bool MemTable::rowMatchesFilter(const RowValues& cells) const
{
    if (!m_filtered)
        return true;
    if (m_filterInvalid)
        return false;
    for (const FilterCondition& cond : m_filterConditions) {
        const int c = fieldIndex(cond.field);
        if (c < 0)
            return false;
        const FieldType type = m_fields[c].type;
        const QVariant& have = cells.value(c);
        int cmp = 0;
        bool comparable = true;
        const bool wantNumber = cond.value.typeId() == QMetaType::LongLong || cond.value.typeId() == QMetaType::Double;
        if (isTextFieldType(type) || type == FieldType::Blob) {
            const QString a = textOf(have);
            const QString b = textOf(cond.value);
            // Numbers kept as text ("rowid" columns) compare as numbers when both sides read as numbers.
            bool okA = false, okB = false;
            const double na = wantNumber ? QLocale::c().toDouble(a.trimmed(), &okA) : 0.0;
            const double nb = wantNumber ? cond.value.toDouble(&okB) : 0.0;
            if (wantNumber && okA && okB)
                cmp = na < nb ? -1 : (na > nb ? 1 : 0);
            else
                cmp = a.compare(b);
        } else if (isNull(have)) {
            comparable = false;
        } else if (type == FieldType::DateTime) {
            const QDateTime want = cond.value.typeId() == QMetaType::QString ? parseDateTimeText(cond.value.toString())
                                                                              : QDateTime();
            if (!want.isValid())
                comparable = false;
            else
                cmp = have.toDateTime() < want ? -1 : (have.toDateTime() > want ? 1 : 0);
        } else if (type == FieldType::Currency) {
            const auto want = moneyOf(cond.value);
            if (!want)
                comparable = false;
            else
                cmp = have.value<Money>() < *want ? -1 : (have.value<Money>() > *want ? 1 : 0);
        } else if (type == FieldType::Boolean) {
            const auto want = boolOf(cond.value);
            if (!want)
                comparable = false;
            else
                cmp = int(have.toBool()) - int(*want);
        } else {
            const auto a = floatOf(have);
            const auto b = floatOf(cond.value);
            if (!a || !b)
                comparable = false;
            else
                cmp = *a < *b ? -1 : (*a > *b ? 1 : 0);
        }
        bool pass = false;
        if (!comparable) {
            pass = cond.op == FilterOp::NotEqual;
        } else {
            switch (cond.op) {
            case FilterOp::Equal: pass = cmp == 0; break;
            case FilterOp::NotEqual: pass = cmp != 0; break;
            case FilterOp::Less: pass = cmp < 0; break;
            case FilterOp::LessOrEqual: pass = cmp <= 0; break;
            case FilterOp::Greater: pass = cmp > 0; break;
            case FilterOp::GreaterOrEqual: pass = cmp >= 0; break;
            }
        }
        if (!pass)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Sort

void MemTable::sort(const QList<SortKey>& keys)
{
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
    const quint64 keep = bookmark();
    QCollator collator(m_localeId == ChineseLocaleId ? QLocale(QLocale::Chinese, QLocale::China) : QLocale());
    collator.setNumericMode(false);
    auto compareCells = [&](const Key& k, const QVariant& a, const QVariant& b) -> int {
        const bool an = isNull(a), bn = isNull(b);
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
    rebuildView(keep, 0);
    notifyRows();
    notifyCurrent();
}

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
    const int s = storageIndexOfRow(m_current);
    return s < 0 ? 0 : m_rows[s].id;
}

bool MemTable::bookmarkValid(Bookmark mark) const
{
    if (mark == 0)
        return false;
    for (int s : m_view)
        if (m_rows[s].id == mark)
            return true;
    return false;
}

bool MemTable::gotoBookmark(Bookmark mark)
{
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
