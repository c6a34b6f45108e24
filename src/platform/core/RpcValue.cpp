#include "platform/core/RpcValue.h"
#include "platform/core/RpcWire.h"

#include <QLocale>
#include <QTimeZone>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace rpc {

// ---- Currency ----------------------------------------------------------------------------------------------

namespace {
// The wire's currency text in UTF-16 or in Latin-1 (as the reader finds it in the body).
template <typename Char>
std::optional<Currency> currencyFromChars(const Char* text, qsizetype n)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == Char('-') || text[i] == Char('+'))) {
        negative = text[i] == Char('-');
        ++i;
    }
    auto digit = [&](qsizetype k) { return k < n && text[k] >= Char('0') && text[k] <= Char('9'); };
    qint64 whole = 0;
    int digits = 0;
    constexpr qint64 kMaxWhole = std::numeric_limits<qint64>::max() / Money::Scale - 1;
    while (digit(i)) {
        whole = whole * 10 + (text[i] - Char('0'));
        if (whole > kMaxWhole)
            return std::nullopt;
        ++i;
        ++digits;
    }
    qint64 frac = 0;
    int fracDigits = 0;
    if (i < n && text[i] == Char('.')) {
        ++i;
        while (digit(i)) {
            if (++fracDigits > 4)
                return std::nullopt;
            frac = frac * 10 + (text[i] - Char('0'));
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
} // namespace

std::optional<Currency> currencyFromWire(QStringView text)
{
    return currencyFromChars(text.utf16(), text.size());
}

std::optional<Currency> currencyFromWireLatin1(const char* text, qsizetype n)
{
    return currencyFromChars(reinterpret_cast<const unsigned char*>(text), n);
}

// ---- Utf8Text ----------------------------------------------------------------------------------------------

namespace {
// Whether the n bytes at p are UTF-8, p being a place in a block (Utf8Text::kReadAhead bytes may be read past them).
// Most texts of a reply are ASCII (ids, numbers, codes): they are checked sixteen bytes at a time, and Qt's check
// reads from the first block that is not.
bool isUtf8InBlock(const char* p, qsizetype n)
{
#if defined(__SSE2__)
    static_assert(Utf8Text::kReadAhead >= 16);
    for (qsizetype i = 0; i < n; i += 16) {
        uint high = uint(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
        if (n - i < 16)
            high &= (1u << (n - i)) - 1;
        if (high != 0)
            return QByteArrayView(p + i, n - i).isValidUtf8();
    }
    return true;
#else
    return QByteArrayView(p, n).isValidUtf8();
#endif
}
} // namespace

// A text's read-ahead reaches into the place of the next text, which add() writes: the texts of one writer go to
// other threads once it has written its last (tableFromQuery's writer ends with the table).
std::optional<Utf8Text> Utf8Texts::add(QByteArrayView utf8)
{
    // A block's offsets and sizes are 32-bit; a text of many mebibytes is no cell of a reply.
    constexpr qsizetype kFirstBlock = 4096, kLargestBlock = 1024 * 1024, kLargestText = 64 * 1024 * 1024;
    const qsizetype n = utf8.size();
    if (n > kLargestText)
        return std::nullopt;
    if (!m_block || m_block->capacity - m_block->used < n) {
        const qsizetype next = m_block ? qMin(2 * m_block->capacity, kLargestBlock) : kFirstBlock;
        m_block = QExplicitlySharedDataPointer<Utf8Text::Block>(new Utf8Text::Block(qMax(next, n)));
    }
    // Copied first, with the zeros after it that keep the bytes past every text written, and checked in the block;
    // taken only when it is UTF-8 and does not begin with a byte order mark, which QString::fromUtf8 drops.
    Utf8Text::Block& b = *m_block;
    const qsizetype at = b.used;
    char* to = b.bytes.get() + at;
    if (n > 0)
        std::memcpy(to, utf8.data(), size_t(n));
    std::memset(to + n, 0, size_t(Utf8Text::kReadAhead));
    const auto* u = reinterpret_cast<const uchar*>(to);
    if ((n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) || !isUtf8InBlock(to, n))
        return std::nullopt;
    b.used += n;
    return Utf8Text(m_block, quint32(at), quint32(n));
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
    if (auto* p = std::get_if<Utf8Text>(&m_v))
        return p->toString();
    return def;
}

QString Value::storedText() const
{
    if (auto* p = std::get_if<QString>(&m_v))
        return *p;
    return std::get<Utf8Text>(m_v).toString();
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
        return storedText();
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
        r = storedText().trimmed().toLongLong(&good);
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
        r = QLocale::c().toDouble(storedText().trimmed(), &good);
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
        const QString t = storedText().trimmed();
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
    case Value::Type::Text:
        // The same characters whether held as UTF-16 or as UTF-8.
        if (a.m_v.index() != b.m_v.index())
            return a.storedText() == b.storedText();
        return a.m_v == b.m_v;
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

namespace {
// Names compare without regard to case, one UTF-16 unit against one: names of different lengths never match.
bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

qsizetype Record::indexOf(QStringView name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (sameName(m_entries[i].first, name))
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
        if (sameName(fields[i].name, name))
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

namespace {

constexpr qint64 kMSecsPerDay = 86'400'000;
constexpr qint64 kUnixEpochJulianDay = 2'440'588;

// The wall clock of a date and time counted as if it were UTC: the key of the local-time conversion below.
qint64 wallMSecs(QDate d, QTime t)
{
    return (d.toJulianDay() - kUnixEpochJulianDay) * kMSecsPerDay + t.msecsSinceStartOfDay();
}

// A stretch of wall-clock time in which this machine's zone keeps one offset from UTC and every wall-clock time
// names exactly one instant: between two transitions of the zone, with a margin of two days on either side that
// covers the hour a transition repeats or skips.
struct LocalSpan {
    qint64 fromWall = 1;
    qint64 toWall = 0; // empty until learnt
    qint64 offsetMs = 0;
};

LocalSpan learnSpan(const QDateTime& local, qint64 wall)
{
    constexpr qint64 kMargin = 2 * kMSecsPerDay;
    LocalSpan s;
    s.offsetMs = wall - local.toMSecsSinceEpoch();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QTimeZone::OffsetData before = zone.previousTransition(local);
    const QTimeZone::OffsetData after = zone.nextTransition(local);
    s.fromWall = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() + s.offsetMs + kMargin
                                        : std::numeric_limits<qint64>::min();
    s.toWall = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() + s.offsetMs - kMargin
                                     : std::numeric_limits<qint64>::max();
    return s;
}

// A zone with summer time has two spans a year; a few years of dates fit in these.
struct Spans {
    std::array<LocalSpan, 16> known;
    size_t next = 0;
    std::string zone; // TZ when they were learnt: a fixed offset is not checked against the zone again

    // Forgets the spans when TZ names another zone than the one they were learnt in.
    void keepToZone()
    {
        const char* now = std::getenv("TZ");
        if (zone == (now ? now : ""))
            return;
        known = {};
        zone = now ? now : "";
    }
    LocalSpan* find(qint64 wall)
    {
        for (LocalSpan& span : known)
            if (wall >= span.fromWall && wall < span.toWall)
                return &span;
        return nullptr;
    }
    // A local date-time the library made, for the spans after it.
    QDateTime learn(QDate date, QTime time, qint64 wall)
    {
        QDateTime dt(date, time, Qt::LocalTime);
        if (dt.isValid() && dt.time() == time && dt.date() == date) {
            known[next] = learnSpan(dt, wall);
            next = (next + 1) % known.size();
        }
        return dt;
    }
};
thread_local Spans t_spans;

// The fields of a wire date-time text in UTF-16 or in Latin-1.
template <typename Char>
bool wireFields(const Char* text, qsizetype n, QDate* date, QTime* time)
{
    // Exactly "yyyy-MM-ddTHH:mm:ss.zzz"; QDateTime's own parser is lenient about lengths, so check the shape first.
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd.ddd";
    constexpr qsizetype kLen = sizeof(kShape) - 1;
    static_assert(kLen == kDateTimeWireLength);
    if (n != kLen)
        return false;
    for (qsizetype i = 0; i < kLen; ++i) {
        const Char c = text[i];
        if (kShape[i] == 'd' ? !(c >= Char('0') && c <= Char('9')) : c != Char(kShape[i]))
            return false;
    }
    auto num = [&](qsizetype from, qsizetype len) {
        int r = 0;
        for (qsizetype i = from; i < from + len; ++i)
            r = r * 10 + int(text[i] - Char('0'));
        return r;
    };
    *date = QDate(num(0, 4), num(5, 2), num(8, 2));
    *time = QTime(num(11, 2), num(14, 2), num(17, 2), num(20, 3));
    return date->isValid() && time->isValid();
}

bool wireFields(QStringView text, QDate* date, QTime* time)
{
    return wireFields(text.utf16(), text.size(), date, time);
}

} // namespace

QDateTime localDateTime(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time, Qt::LocalTime);
    // Building a local QDateTime from its fields asks the C library for the offset (mktime, which looks at the
    // zone file again on every call); going from the instant back to the fields does not. Within a span of one
    // offset the instant is the wall clock less that offset; the fields read back confirm it, and anything else
    // (a skipped hour, a zone changed under the running program) takes the library's own way.
    const qint64 wall = wallMSecs(date, time);
    if (LocalSpan* span = t_spans.find(wall)) {
        QDateTime dt = QDateTime::fromMSecsSinceEpoch(wall - span->offsetMs, Qt::LocalTime);
        if (dt.time() == time && dt.date() == date)
            return dt;
        *span = LocalSpan(); // the zone changed since it was learnt
    }
    return t_spans.learn(date, time, wall);
}

std::optional<QDateTime> fixedOffsetDateTimeFromWire(QStringView text)
{
    QDate date;
    QTime time;
    if (!wireFields(text, &date, &time))
        return std::nullopt;
    const qint64 wall = wallMSecs(date, time);
    t_spans.keepToZone();
    if (const LocalSpan* span = t_spans.find(wall))
        return QDateTime(date, time, Qt::OffsetFromUTC, int(span->offsetMs / 1000));
    // The first in its span: the library's own local date-time, which teaches the span.
    return t_spans.learn(date, time, wall);
}

bool writeDateTimeWire(const QDateTime& dt, char* out)
{
    if (!dt.isValid())
        return false;
    int y = 0, mo = 0, d = 0;
    dt.date().getDate(&y, &mo, &d);
    if (y < 0 || y > 9999)
        return false;
    const int ms = dt.time().msecsSinceStartOfDay();
    const int h = ms / 3'600'000, mi = ms / 60'000 % 60, s = ms / 1000 % 60, z = ms % 1000;
    auto two = [&out](int v, qsizetype at) {
        out[at] = char('0' + v / 10);
        out[at + 1] = char('0' + v % 10);
    };
    two(y / 100, 0);
    two(y % 100, 2);
    out[4] = '-';
    two(mo, 5);
    out[7] = '-';
    two(d, 8);
    out[10] = 'T';
    two(h, 11);
    out[13] = ':';
    two(mi, 14);
    out[16] = ':';
    two(s, 17);
    out[19] = '.';
    out[20] = char('0' + z / 100);
    two(z % 100, 21);
    return true;
}

QString dateTimeToWire(const QDateTime& dt)
{
    char text[kDateTimeWireLength];
    if (writeDateTimeWire(dt, text))
        return QString::fromLatin1(text, kDateTimeWireLength);
    // A year beyond four digits has no wire text the reader takes; it is written as the formatter gives it.
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QString();
}

std::optional<QDateTime> dateTimeFromWire(QStringView text)
{
    QDate date;
    QTime time;
    if (!wireFields(text, &date, &time))
        return std::nullopt;
    return localDateTime(date, time);
}

std::optional<QDateTime> dateTimeFromWireLatin1(const char* text, qsizetype n)
{
    QDate date;
    QTime time;
    if (!wireFields(reinterpret_cast<const unsigned char*>(text), n, &date, &time))
        return std::nullopt;
    return localDateTime(date, time);
}

} // namespace rpc
