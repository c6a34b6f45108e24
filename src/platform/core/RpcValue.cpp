#include "platform/core/RpcValue.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace rpc {

// ---- Currency ----------------------------------------------------------------------------------------------

std::optional<Currency> currencyFromWire(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    auto digit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    qint64 whole = 0;
    int digits = 0;
    constexpr qint64 kMaxWhole = std::numeric_limits<qint64>::max() / Money::Scale - 1;
    while (digit(i)) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        if (whole > kMaxWhole)
            return std::nullopt;
        ++i;
        ++digits;
    }
    qint64 frac = 0;
    int fracDigits = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        while (digit(i)) {
            if (++fracDigits > 4)
                return std::nullopt;
            frac = frac * 10 + (text[i].unicode() - u'0');
            ++i;
        }
    }
    if (i != n || digits == 0)
        return std::nullopt;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    const qint64 units = whole * Money::Scale + frac;
    return Money::fromUnits(negative ? -units : units);
}

// ---- Value -------------------------------------------------------------------------------------------------

Value::Value(const Record& r) : m_v(std::make_shared<Record>(r)) {}
Value::Value(Record&& r) : m_v(std::make_shared<Record>(std::move(r))) {}
Value::Value(const Array& a) : m_v(std::make_shared<Array>(a)) {}
Value::Value(Array&& a) : m_v(std::make_shared<Array>(std::move(a))) {}
Value::Value(const Table& t) : m_v(std::make_shared<Table>(t)) {}
Value::Value(Table&& t) : m_v(std::make_shared<Table>(std::move(t))) {}

QString Value::text(const QString& def) const
{
    if (auto* p = std::get_if<QString>(&m_v))
        return *p;
    return def;
}

qint64 Value::integer(qint64 def) const
{
    if (auto* p = std::get_if<qint64>(&m_v))
        return *p;
    return def;
}

bool Value::boolean(bool def) const
{
    if (auto* p = std::get_if<bool>(&m_v))
        return *p;
    return def;
}

double Value::floatValue(double def) const
{
    if (auto* p = std::get_if<double>(&m_v))
        return *p;
    return def;
}

QDateTime Value::dateTime() const
{
    if (auto* p = std::get_if<QDateTime>(&m_v))
        return *p;
    return {};
}

Currency Value::currency() const
{
    if (auto* p = std::get_if<Currency>(&m_v))
        return *p;
    return {};
}

QByteArray Value::bytes() const
{
    if (auto* p = std::get_if<QByteArray>(&m_v))
        return *p;
    return {};
}

QString Value::errorText() const
{
    if (auto* p = std::get_if<ErrorText>(&m_v))
        return p->text;
    return {};
}

namespace {
const Record& emptyRecord()
{
    static const Record r;
    return r;
}
const Array& emptyArray()
{
    static const Array a;
    return a;
}
const Table& emptyTable()
{
    static const Table t;
    return t;
}

template <typename T>
T& detach(std::shared_ptr<T>& p)
{
    if (!p)
        p = std::make_shared<T>();
    else if (p.use_count() > 1)
        p = std::make_shared<T>(*p);
    return *p;
}
} // namespace

const Record& Value::record() const&
{
    if (auto* p = std::get_if<std::shared_ptr<Record>>(&m_v))
        return **p;
    return emptyRecord();
}

const Array& Value::array() const&
{
    if (auto* p = std::get_if<std::shared_ptr<Array>>(&m_v))
        return **p;
    return emptyArray();
}

const Table& Value::table() const&
{
    if (auto* p = std::get_if<std::shared_ptr<Table>>(&m_v))
        return **p;
    return emptyTable();
}

Record& Value::record() &
{
    if (!std::holds_alternative<std::shared_ptr<Record>>(m_v))
        m_v = std::make_shared<Record>();
    return detach(std::get<std::shared_ptr<Record>>(m_v));
}

Array& Value::array() &
{
    if (!std::holds_alternative<std::shared_ptr<Array>>(m_v))
        m_v = std::make_shared<Array>();
    return detach(std::get<std::shared_ptr<Array>>(m_v));
}

Table& Value::table() &
{
    if (!std::holds_alternative<std::shared_ptr<Table>>(m_v))
        m_v = std::make_shared<Table>();
    return detach(std::get<std::shared_ptr<Table>>(m_v));
}

Record Value::record() &&
{
    return std::as_const(*this).record();
}

Array Value::array() &&
{
    return std::as_const(*this).array();
}

Table Value::table() &&
{
    return std::as_const(*this).table();
}

namespace {
QString floatText(double d)
{
    if (!std::isfinite(d))
        return {};
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    return s;
}
} // namespace

QString Value::toText() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Text:
        return std::get<QString>(m_v);
    case Type::Integer:
        return QString::number(std::get<qint64>(m_v));
    case Type::Boolean:
        return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Float:
        return floatText(std::get<double>(m_v));
    case Type::DateTime:
        return dateTimeToWire(std::get<QDateTime>(m_v));
    case Type::Currency:
        return std::get<Currency>(m_v).toWireText();
    case Type::Error:
        return std::get<ErrorText>(m_v).text;
    case Type::Bytes:
    case Type::Record:
    case Type::Array:
    case Type::Table:
        return {};
    }
    return {};
}

qint64 Value::toInteger(bool* ok) const
{
    bool good = true;
    qint64 r = 0;
    switch (type()) {
    case Type::Integer:
        r = std::get<qint64>(m_v);
        break;
    case Type::Boolean:
        r = std::get<bool>(m_v) ? 1 : 0;
        break;
    case Type::Float: {
        const double d = std::get<double>(m_v);
        good = std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18;
        r = good ? qint64(std::llround(d)) : 0;
        break;
    }
    case Type::Currency:
        r = std::get<Currency>(m_v).units() / Money::Scale;
        break;
    case Type::Text:
        r = std::get<QString>(m_v).trimmed().toLongLong(&good);
        break;
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return r;
}

double Value::toDouble(bool* ok) const
{
    bool good = true;
    double r = 0;
    switch (type()) {
    case Type::Integer:
        r = double(std::get<qint64>(m_v));
        break;
    case Type::Float:
        r = std::get<double>(m_v);
        break;
    case Type::Currency:
        r = std::get<Currency>(m_v).toDouble();
        break;
    case Type::Boolean:
        r = std::get<bool>(m_v) ? 1 : 0;
        break;
    case Type::Text:
        r = QLocale::c().toDouble(std::get<QString>(m_v).trimmed(), &good);
        break;
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return r;
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_v);
    case Type::Integer:
        return std::get<qint64>(m_v) != 0;
    case Type::Float:
        return std::get<double>(m_v) != 0;
    case Type::Text: {
        const QString t = std::get<QString>(m_v).trimmed();
        return t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0;
    }
    default:
        return false;
    }
}

bool operator==(const Value& a, const Value& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Value::Type::Record:
        return a.record() == b.record();
    case Value::Type::Array:
        return a.array() == b.array();
    case Value::Type::Table:
        return a.table() == b.table();
    case Value::Type::Float: {
        const double x = a.floatValue(), y = b.floatValue();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Value::Type::DateTime:
        // Compare the wall-clock reading that travels, not the instant (local times have no zone on the wire).
        return a.dateTime().date() == b.dateTime().date() && a.dateTime().time() == b.dateTime().time();
    default:
        return a.m_v == b.m_v;
    }
}

// ---- Record ------------------------------------------------------------------------------------------------

Record::Record(std::initializer_list<Entry> entries)
{
    for (const auto& e : entries)
        set(e.first, e.second);
}

qsizetype Record::indexOf(QStringView name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (QStringView(m_entries[i].first).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Record& Record::set(const QString& name, Value value)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_entries[i].second = std::move(value);
    else
        m_entries.append({name, std::move(value)});
    return *this;
}

const Value* Record::find(QStringView name) const
{
    const qsizetype i = indexOf(name);
    return i >= 0 ? &m_entries[i].second : nullptr;
}

Value* Record::find(QStringView name)
{
    const qsizetype i = indexOf(name);
    return i >= 0 ? &m_entries[i].second : nullptr;
}

const Value& Record::value(QStringView name) const
{
    static const Value null;
    const Value* v = find(name);
    return v ? *v : null;
}

bool Record::remove(QStringView name)
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        return false;
    m_entries.removeAt(i);
    return true;
}

QString Record::text(QStringView name) const
{
    const Value* v = find(name);
    return v ? v->toText() : QString();
}

qint64 Record::integer(QStringView name, qint64 def) const
{
    const Value* v = find(name);
    if (!v)
        return def;
    bool ok = false;
    const qint64 r = v->toInteger(&ok);
    return ok ? r : def;
}

bool Record::boolean(QStringView name) const
{
    const Value* v = find(name);
    return v && v->isBoolean() && v->boolean();
}

QStringList Record::names() const
{
    QStringList r;
    r.reserve(m_entries.size());
    for (const auto& e : m_entries)
        r << e.first;
    return r;
}

// ---- Table -------------------------------------------------------------------------------------------------

qsizetype Table::fieldIndex(QStringView name) const
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (QStringView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- change log --------------------------------------------------------------------------------------------

qsizetype Delta::imageCount() const
{
    qsizetype n = 0;
    for (int a : actions)
        n += a == Update ? 2 : 1;
    return n;
}

Value deltaToValue(const Delta& log)
{
    Array actions;
    actions.reserve(log.actions.size());
    for (int a : log.actions)
        actions.append(Value(qint64(a)));
    return Value(Array{Value(std::move(actions)), Value(log.images)});
}

std::optional<Delta> deltaFromValue(const Value& v, QString* error)
{
    auto fail = [error](const QString& e) -> std::optional<Delta> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (!v.isArray() || v.array().size() != 2)
        return fail(QStringLiteral("change log is not [actions, images]"));
    const Value& acts = v.array()[0];
    const Value& imgs = v.array()[1];
    if (!acts.isArray() || !imgs.isTable())
        return fail(QStringLiteral("change log is not [actions, images]"));
    Delta log;
    for (const Value& a : acts.array()) {
        if (!a.isInteger() || a.integer() < Delta::Insert || a.integer() > Delta::Delete)
            return fail(QStringLiteral("unknown change action"));
        log.actions.append(int(a.integer()));
    }
    log.images = imgs.table();
    if (log.imageCount() != log.images.rows.size())
        return fail(QStringLiteral("change log images do not match its actions"));
    return log;
}

// ---- date-time ---------------------------------------------------------------------------------------------

QString dateTimeToWire(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> dateTimeFromWire(QStringView text)
{
    // Exactly "yyyy-MM-ddTHH:mm:ss.zzz"; QDateTime's own parser is lenient about lengths, so check the shape first.
    static constexpr char16_t kShape[] = u"dddd-dd-ddTdd:dd:dd.ddd";
    constexpr qsizetype kLen = sizeof(kShape) / sizeof(kShape[0]) - 1;
    if (text.size() != kLen)
        return std::nullopt;
    for (qsizetype i = 0; i < kLen; ++i) {
        const char16_t c = text[i].unicode();
        if (kShape[i] == u'd' ? !(c >= u'0' && c <= u'9') : c != kShape[i])
            return std::nullopt;
    }
    auto num = [&](qsizetype from, qsizetype len) {
        int r = 0;
        for (qsizetype i = from; i < from + len; ++i)
            r = r * 10 + (text[i].unicode() - u'0');
        return r;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t(num(11, 2), num(14, 2), num(17, 2), num(20, 3));
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, Qt::LocalTime);
}

} // namespace rpc
