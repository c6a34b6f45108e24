#pragma once
// The value model of remote calls, shared by the client and the platform server: the typed values a request
// carries as parameters and a reply carries as its record (text, integer, Boolean, float, date-time, currency,
// bytes, record, array, table, error text, null). RpcCodec.h turns them into the wire form and back.

#include "platform/core/FieldTypes.h"
#include "platform/core/Money.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace rpc {

class Value;
class Record;
struct Table;
using Array = QList<Value>;

// Currency travels as a decimal text with four places ("1280.5000"); the program's fixed-point Money keeps
// ten-thousandths in an integer so no amount is ever rounded through a double.
using Currency = Money;
// The strict wire reading: optional sign, digits, at most four decimals; no blanks, grouping or exponent.
std::optional<Currency> currencyFromWire(QStringView text);
inline QString currencyToWire(Currency c) { return c.toWireText(); }

// An error answer carries only a text ("E0001", "E9999" or the server's message).
struct ErrorText {
    QString text;
    friend bool operator==(const ErrorText& a, const ErrorText& b) { return a.text == b.text; }
};

// Column types and definitions of a table are those of platform/core/FieldTypes.h (wire names "string", "memo",
// "integer", "largeint", "float", "currency", "boolean", "datetime", "blob", "guid").
using FieldType = ::FieldType;
using Field = ::FieldDef;
using ::fieldTypeFromName;
using ::fieldTypeName;

// A text held as the UTF-8 bytes it was read as, in a block it shares with the texts read with it (the cells of a
// reply's tables): a table read from the database and sent on is written to the wire from those bytes, without a
// UTF-16 copy of each cell and without an allocation of its own. A value holding one is a text like any other:
// Value::text(), toText() and the comparisons make or compare its QString. The bytes are valid UTF-8 (Utf8Texts
// checks), so the QString holds exactly the characters they encode and the wire text is the same either way.
class Utf8Text {
public:
    // Sixteen bytes may be loaded from any place of bytes(): its block holds that many written bytes (other texts or
    // zeros) past the end of every text, so a writer reads a text in whole blocks.
    static constexpr qsizetype kReadAhead = 16;

    QByteArrayView bytes() const { return {m_block->bytes.get() + m_offset, qsizetype(m_size)}; }
    QString toString() const { return QString::fromUtf8(bytes()); }
    friend bool operator==(const Utf8Text& a, const Utf8Text& b) { return a.bytes() == b.bytes(); }

private:
    friend class Utf8Texts;
    struct Block : QSharedData {
        explicit Block(qsizetype capacity) : bytes(new char[size_t(capacity + kReadAhead)]), capacity(capacity)
        {
            std::fill_n(bytes.get(), kReadAhead, char(0));
        }
        std::unique_ptr<char[]> bytes;
        qsizetype capacity;
        qsizetype used = 0;
    };
    Utf8Text(const QExplicitlySharedDataPointer<Block>& block, quint32 offset, quint32 size)
        : m_block(block), m_offset(offset), m_size(size)
    {
    }
    QExplicitlySharedDataPointer<Block> m_block;
    quint32 m_offset;
    quint32 m_size;
};

// Writes the texts of one reader (a result's rows, read on one thread) into blocks they share. A block is only ever
// appended to, so a text handed out never moves while others are added after it.
class Utf8Texts {
public:
    // A text of the bytes; nullopt when they are not valid UTF-8, begin with a byte order mark or are not of a size a
    // block takes (the caller makes a QString, which reads a broken sequence as replacement characters and leaves a
    // byte order mark at the start out).
    std::optional<Utf8Text> add(QByteArrayView utf8);

private:
    QExplicitlySharedDataPointer<Utf8Text::Block> m_block;
};

class Value {
public:
    enum class Type { Null, Text, Integer, Boolean, Float, DateTime, Currency, Bytes, Record, Array, Table, Error };

    Value() = default; // null
    Value(std::nullptr_t) {}
    Value(const QString& s) : m_v(s) {}
    Value(QString&& s) : m_v(std::move(s)) {}
    Value(Utf8Text s) : m_v(std::move(s)) {}
    Value(const char16_t* s) : m_v(QString::fromUtf16(s)) {}
    Value(int i) : m_v(qint64(i)) {}
    Value(qint64 i) : m_v(i) {}
    Value(bool b) : m_v(b) {}
    Value(double d) : m_v(d) {}
    Value(const QDateTime& dt) : m_v(dt) {}
    Value(Currency c) : m_v(c) {}
    Value(const QByteArray& b) : m_v(b) {}
    Value(const Record& r);
    Value(Record&& r);
    Value(const Array& a);
    Value(Array&& a);
    Value(const Table& t);
    Value(Table&& t);
    Value(const ErrorText& e) : m_v(e) {}
    // Deleted so that a stray `const char*` does not silently become a Boolean.
    Value(const char*) = delete;

    Type type() const { return m_v.index() == kUtf8Index ? Type::Text : Type(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isText() const { return type() == Type::Text; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isFloat() const { return type() == Type::Float; }
    bool isDateTime() const { return type() == Type::DateTime; }
    bool isCurrency() const { return type() == Type::Currency; }
    bool isBytes() const { return type() == Type::Bytes; }
    bool isRecord() const { return type() == Type::Record; }
    bool isArray() const { return type() == Type::Array; }
    bool isTable() const { return type() == Type::Table; }
    bool isError() const { return type() == Type::Error; }

    // Typed reads: the stored value when the type matches, otherwise the given default (no conversion).
    QString text(const QString& def = {}) const;
    qint64 integer(qint64 def = 0) const;
    bool boolean(bool def = false) const;
    double floatValue(double def = 0.0) const;
    QDateTime dateTime() const;       // invalid when not a date-time
    Currency currency() const;        // 0 when not a currency
    QByteArray bytes() const;         // empty when not bytes
    QString errorText() const;        // empty when not an error
    // The stored text itself, without a copy, in the form it is held: UTF-16 (a text made of a QString) or UTF-8 (a
    // text read so from the database, see Utf8Text). For a text exactly one of the two is set, for another value
    // neither.
    const QString* utf16If() const { return std::get_if<QString>(&m_v); }
    const Utf8Text* utf8If() const { return std::get_if<Utf8Text>(&m_v); }

    // Containers: a const read of the wrong type gives an empty container; the mutable forms detach
    // (values share their containers until one is changed) and turn a value of another type into an empty one.
    // A temporary value hands out copies, so `call().record()` never refers into a value that is gone.
    const Record& record() const&;
    const Array& array() const&;
    const Table& table() const&;
    Record& record() &;
    Array& array() &;
    Table& table() &;
    Record record() &&;
    Array array() &&;
    Table table() &&;

    // Lenient reads used where the caller wants a number or a text whatever came (a parameter "converted to
    // text", an integer sent as float, a Boolean sent as "1"). Text of a float uses '.', of a date-time the
    // wire form, of currency four decimals, of bytes nothing.
    QString toText() const;
    qint64 toInteger(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    bool toBool() const;

    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
    // In the order of Type, then the UTF-8 form of a text.
    using Storage = std::variant<std::monostate, QString, qint64, bool, double, QDateTime, Currency, QByteArray,
                                 std::shared_ptr<Record>, std::shared_ptr<Array>, std::shared_ptr<Table>, ErrorText,
                                 Utf8Text>;
    static constexpr size_t kUtf8Index = size_t(Type::Error) + 1;
    // The text of a value known to be one.
    QString storedText() const;
    Storage m_v;
};

// An ordered list of named values; lookups ignore letter case ("result" finds "Result"), as callers read fields
// by their documented names whatever case the sender used. Names are unique without regard to case.
class Record {
public:
    using Entry = std::pair<QString, Value>;

    Record() = default;
    Record(std::initializer_list<Entry> entries);
    // Takes entries whose names the caller has already made unique (the decoder does); no check here.
    static Record fromUniqueEntries(QList<Entry> entries)
    {
        Record r;
        r.m_entries = std::move(entries);
        return r;
    }

    // Replaces the value of an existing name (its spelling and place are kept) or appends a new entry.
    Record& set(const QString& name, Value value);
    bool contains(QStringView name) const { return indexOf(name) >= 0; }
    const Value* find(QStringView name) const;
    Value* find(QStringView name);
    const Value& value(QStringView name) const; // a null value when missing
    bool remove(QStringView name);
    qsizetype indexOf(QStringView name) const;

    // Typed reads with the defaults the callers expect: a missing Boolean reads as False, a missing text as "".
    QString text(QStringView name) const;
    qint64 integer(QStringView name, qint64 def = 0) const;
    bool boolean(QStringView name) const;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList names() const;
    const QList<Entry>& entries() const { return m_entries; }

    friend bool operator==(const Record& a, const Record& b) { return a.m_entries == b.m_entries; }

private:
    QList<Entry> m_entries;
};

// A result table: typed columns and rows of cells; a null cell is a null Value. Cells hold the Value type that
// goes with their column: text for string/memo/guid, integer for integer/largeint, float, currency, Boolean,
// date-time, bytes for blob.
struct Table {
    QList<Field> fields;
    QList<QList<Value>> rows;

    qsizetype fieldIndex(QStringView name) const; // ignores letter case; -1 when missing
    friend bool operator==(const Table& a, const Table& b) { return a.fields == b.fields && a.rows == b.rows; }
};

// The change log of one edited table as "UpdateData" carries it in "Delta{i}": a value holding the array
// [actions, images]; actions are 1 insert, 2 update, 3 delete in the order of the changes; images is a table with
// the columns of the edited table whose rows are the row images in the same order (an insert gives the new row,
// an update the old row then the new row, a delete the old row).
struct Delta {
    enum Action { Insert = 1, Update = 2, Delete = 3 };
    QList<int> actions;
    Table images;

    // The row images of action i: [first, first + count) in images.rows.
    qsizetype imageCount() const;
    friend bool operator==(const Delta& a, const Delta& b)
    {
        return a.actions == b.actions && a.images == b.images;
    }
};

Value deltaToValue(const Delta& log);
// Checks the shape fully: unknown actions, a missing image or an extra one are errors (text in *error).
std::optional<Delta> deltaFromValue(const Value& v, QString* error = nullptr);

// The wire form of a date-time: local time without zone, milliseconds included ("2026-12-12T09:30:00.000").
QString dateTimeToWire(const QDateTime& dt);
std::optional<QDateTime> dateTimeFromWire(QStringView text);
// The same instant with this machine's offset from UTC at that time held in it (Qt::OffsetFromUTC) rather than the
// zone: date, time, instant and wire text are the local one's, and no zone is consulted once the offset of the
// period is known. A local date-time asks the C library for the zone at each construction, under a lock of the whole
// process; a server that only passes stored date-times on to the wire has no use for the zone. Arithmetic that
// crosses a change of the offset is the fixed offset's, not the zone's.
std::optional<QDateTime> fixedOffsetDateTimeFromWire(QStringView text);

} // namespace rpc
