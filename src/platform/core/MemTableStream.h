#pragma once
// The in-memory table's own binary stream: field definitions and rows in one small, versioned format, used where
// a table is kept in a file or a resource (the region tables Data/CA001.DAT .. CA003.DAT).
//
// Layout (little endian, Qt data stream version 6.0):
//   magic "OMTS" (4 bytes), format version (quint16, currently 1), flags (quint16, 0)
//   field count (quint32), then per field: name (QString), wire type name (QString, see fieldTypeName), size (qint32)
//   row count (quint32), then per row and field: present (quint8, 0 = null) followed, when present, by the value:
//     string/memo/guid QString · integer qint32 · largeint qint64 · float double · currency qint64 ten-thousandths
//     boolean quint8 · datetime QString "yyyy-MM-ddTHH:mm:ss.zzz" (local time, no zone) · blob QByteArray
// A reader refuses another magic, a newer version, an unknown type and a truncated stream; it never half-loads.

#include <QByteArray>
#include <QString>

class MemTable;

namespace memtablestream {

inline constexpr quint16 kFormatVersion = 1;

// The shown rows of the table (its filter and order applied) with its field definitions.
QByteArray save(const MemTable& table);
// Replaces the table's definitions and rows; the table is open on its first row. On failure the table is left
// unchanged and `error` tells why.
bool load(MemTable& table, const QByteArray& bytes, QString* error = nullptr);

bool saveToFile(const MemTable& table, const QString& path, QString* error = nullptr);
bool loadFromFile(MemTable& table, const QString& path, QString* error = nullptr);

}  // namespace memtablestream
