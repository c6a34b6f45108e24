#pragma once
// The field types of tables and their column definitions: what the in-memory table stores and what a table on the
// wire declares. The wire code reads and writes tables with these alone, without the in-memory table.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The field types; their names are the type names of tables on the wire.
enum class FieldType {
    String,    // "string"   QString (with a size)
    Memo,      // "memo"     QString
    Integer,   // "integer"  int
    LargeInt,  // "largeint" qlonglong
    Float,     // "float"    double
    Currency,  // "currency" Money (four decimals)
    Boolean,   // "boolean"  bool
    DateTime,  // "datetime" QDateTime (local time, no zone)
    Blob,      // "blob"     QByteArray
    Guid,      // "guid"     QString (36 characters, upper case, no braces)
};

QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(QStringView name);  // exact wire names, lower case
bool isTextFieldType(FieldType type);     // String, Memo, Guid
bool isNumericFieldType(FieldType type);  // Integer, LargeInt, Float, Currency

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // characters of a string field (36 for a guid); 0 for the others
    bool operator==(const FieldDef&) const = default;
};
using FieldDefs = QList<FieldDef>;
