/*
 * Turns a table's field definitions and rows into a byte array and back, with thin wrappers that
 * use files instead of buffers. `save` writes the header, then the field definitions, then every
 * cell through `writeCell`. `load` reads the same sequence back, checking each step. It gathers
 * the definitions and rows in local lists and passes them to `table.loadFrom` only after the last
 * cell is read, so an early return leaves the table as it was. Both directions call `setup` first
 * so that byte order and stream version agree, and `fail` carries the reason out through the
 * optional error pointer.
 */
#include "platform/core/MemTableStream.h"

#include "platform/core/MemTable.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <cstring>

namespace memtablestream {

namespace {

// Written as four raw bytes with no length prefix, and `load` compares them byte for byte before
// reading anything else.
constexpr char kMagic[4] = {'O', 'M', 'T', 'S'};
// Caps the field count `load` will accept, so a damaged count cannot drive the definition loop
// through billions of reads.
constexpr quint32 kMaxFields = 4096;
// Shared by `writeCell` and `readCell`. Milliseconds are part of the text, so a date-time survives
// a round trip to the millisecond.
const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Any stream that reads or writes this format needs the same two settings, or every multi-byte
// integer is read with its bytes in the wrong order.
void setup(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::LittleEndian);
}

// A cell is a presence byte (0 null, 1 value), followed by the value only when present. The
// encoding is chosen by the field's declared type, not by the variant's own type, so an Integer
// field holding the text "42" is written as qint32 42 through `toInt`.
void writeCell(QDataStream& out, FieldType type, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        out << quint8(0);
        return;
    }
    out << quint8(1);
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid: out << value.toString(); break;
    case FieldType::Integer: out << qint32(value.toInt()); break;
    case FieldType::LargeInt: out << qint64(value.toLongLong()); break;
    case FieldType::Float: out << value.toDouble(); break;
    // Money goes out as its integer units, so no amount passes through a double on the way to the
    // stream.
    case FieldType::Currency: out << qint64(value.value<Money>().units()); break;
    case FieldType::Boolean: out << quint8(value.toBool() ? 1 : 0); break;
    case FieldType::DateTime: out << value.toDateTime().toString(kDateFormat); break;
    case FieldType::Blob: out << value.toByteArray(); break;
    }
}

// Mirrors `writeCell` and returns false on a presence byte other than 0 or 1, on date text that
// does not match the format, or on any stream error, so `load` can abandon the whole stream.
bool readCell(QDataStream& in, FieldType type, QVariant& value)
{
    quint8 present = 0;
    in >> present;
    // A status other than Ok here means the stream ended before the presence byte.
    if (in.status() != QDataStream::Ok || present > 1)
        return false;
    if (!present) {
        value = QVariant();
        return true;
    }
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid: {
        QString s;
        in >> s;
        value = s;
        break;
    }
    case FieldType::Integer: {
        qint32 v = 0;
        in >> v;
        value = int(v);
        break;
    }
    case FieldType::LargeInt: {
        qint64 v = 0;
        in >> v;
        value = qlonglong(v);
        break;
    }
    case FieldType::Float: {
        double v = 0;
        in >> v;
        value = v;
        break;
    }
    case FieldType::Currency: {
        qint64 v = 0;
        in >> v;
        value = QVariant::fromValue(Money::fromUnits(v));
        break;
    }
    case FieldType::Boolean: {
        quint8 v = 0;
        in >> v;
        value = v != 0;
        break;
    }
    case FieldType::DateTime: {
        QString s;
        in >> s;
        const QDateTime dt = QDateTime::fromString(s, kDateFormat);
        // The text must match the format exactly; a single unreadable date rejects the whole load.
        if (!dt.isValid())
            return false;
        value = dt;
        break;
    }
    case FieldType::Blob: {
        QByteArray b;
        in >> b;
        value = b;
        break;
    }
    }
    // Catches a value that was cut short by the end of the data, which the read itself does not
    // report.
    return in.status() == QDataStream::Ok;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

// When a row holds fewer values than there are fields, the missing cells are written as nulls;
// values past the last field are not written.
QByteArray save(const MemTable& table)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setup(out);
    out.writeRawData(kMagic, 4);
    // The flags word is always written as 0 and is read but not checked by `load`.
    out << kFormatVersion << quint16(0);
    const FieldDefs& fields = table.fieldDefs();
    out << quint32(fields.size());
    for (const FieldDef& f : fields)
        out << f.name << fieldTypeName(f.type) << qint32(f.size);
    const int rows = table.recordCount();
    out << quint32(rows);
    for (int r = 0; r < rows; ++r) {
        const RowValues values = table.rowValues(r);
        for (int c = 0; c < fields.size(); ++c)
            writeCell(out, fields[c].type, c < values.size() ? values[c] : QVariant());
    }
    return bytes;
}

bool load(MemTable& table, const QByteArray& bytes, QString* error)
{
    QDataStream in(bytes);
    setup(in);
    char magic[4] = {};
    if (in.readRawData(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
        return fail(error, QStringLiteral("not a table stream"));
    quint16 version = 0, flags = 0;
    in >> version >> flags;
    if (in.status() != QDataStream::Ok)
        return fail(error, QStringLiteral("truncated header"));
    // Version 0 and versions newer than `kFormatVersion` are refused; any older nonzero version is
    // read with the current layout.
    if (version == 0 || version > kFormatVersion)
        return fail(error, QStringLiteral("unsupported table stream version %1").arg(version));

    quint32 fieldCount = 0;
    in >> fieldCount;
    if (in.status() != QDataStream::Ok || fieldCount > kMaxFields)
        return fail(error, QStringLiteral("bad field count"));
    FieldDefs defs;
    for (quint32 i = 0; i < fieldCount; ++i) {
        QString name, typeName;
        qint32 size = 0;
        in >> name >> typeName >> size;
        const auto type = fieldTypeFromName(typeName);
        // Checked after the read because a truncated stream yields empty values; an empty name, an
        // unknown type name or a negative size each rejects the stream.
        if (in.status() != QDataStream::Ok || name.isEmpty() || !type || size < 0)
            return fail(error, QStringLiteral("bad field definition %1").arg(i));
        defs.append(FieldDef{name, *type, size});
    }

    quint32 rowCount = 0;
    in >> rowCount;
    if (in.status() != QDataStream::Ok)
        return fail(error, QStringLiteral("truncated row count"));
    QList<RowValues> rows;
    // Every cell takes at least one byte, so a count beyond what is left is a damaged stream, not an allocation.
    // Rows without fields take no bytes at all: a stream that claims some is damaged too (its count could ask
    // for billions of empty rows).
    const qint64 left = in.device()->bytesAvailable();
    // For example, 3 fields and a claimed 1000 rows need at least 3000 bytes, so with 100 bytes
    // left the load stops before `reserve` is reached.
    if (fieldCount == 0 ? rowCount > 0 : qint64(rowCount) * qint64(fieldCount) > left)
        return fail(error, QStringLiteral("truncated rows"));
    // Reached only when the row count is bounded by the bytes left, so the reservation is limited
    // by the input size.
    rows.reserve(int(rowCount));
    for (quint32 r = 0; r < rowCount; ++r) {
        RowValues values;
        values.reserve(int(fieldCount));
        for (const FieldDef& f : defs) {
            QVariant v;
            if (!readCell(in, f.type, v))
                return fail(error, QStringLiteral("bad cell in row %1, field %2").arg(r).arg(f.name));
            values.append(v);
        }
        rows.append(values);
    }
    // Reached only after every cell has been read successfully.
    table.loadFrom(defs, rows);
    return true;
}

bool saveToFile(const MemTable& table, const QString& path, QString* error)
{
    // `QSaveFile` writes to a temporary file and replaces the target only on `commit`, so a short
    // write or a failed commit leaves the previous file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    const QByteArray bytes = save(table);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, file.errorString());
    return true;
}

bool loadFromFile(MemTable& table, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    // Reads the whole file into memory and applies the same checks as `load` on a buffer.
    return load(table, file.readAll(), error);
}

}  // namespace memtablestream
