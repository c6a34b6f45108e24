#pragma once
// Shared inside the table's implementation files only: value conversions and the recorder's bookkeeping.

#include "platform/core/MemTable.h"

#include <QHash>

namespace memtable_detail {

bool isNullCell(const QVariant& v);
QDateTime parseDateTimeText(const QString& text);
std::optional<qint64> integerOf(const QVariant& v);
std::optional<double> floatOf(const QVariant& v);
std::optional<Money> moneyOf(const QVariant& v);
std::optional<bool> boolOf(const QVariant& v);
QString floatText(double d);
QString dateTimeText(const QDateTime& dt);
QString textOf(const QVariant& v);
// Text fields treat null and "" alike when deciding whether a row changed.
bool cellsEqual(FieldType type, const QVariant& a, const QVariant& b);
bool textEquals(const QString& a, const QString& b, bool caseInsensitive, bool partial);

}  // namespace memtable_detail

// The recorder's bookkeeping.
struct MemTable::Pending {
    enum Kind { Inserted, Updated, Deleted } kind = Inserted;
    RowValues original;  // the row as the server has it (updates and deletes)
    quint64 seq = 0;     // order of the first change
    quint64 version = 0;
};

// The rows of each value of one text field, in storage order: a detail table filtered once per parent row on its
// link field picks each parent's rows from here instead of testing every row. Built on the second filter on the
// same field in a row (a filter used once costs no more than one pass), and dropped whenever a row is added,
// removed, reordered or has that field changed, or the fields change: the storage indexes it keeps would be wrong.
struct MemTableGroupIndex {
    int column = -1;           // the field grouped on; -1 when there is no index
    int wantedColumn = -1;     // the field of the last equality filter, for building on the second one
    QHash<QString, QList<int>> groups;

    void drop()
    {
        column = -1;
        groups.clear();
    }
    void dropIfColumn(int changed)
    {
        if (changed == column)
            drop();
    }
};

struct MemTable::Private {
    QHash<quint64, Pending> pending;
    quint64 seq = 0;
    quint64 version = 0;
    MemTableGroupIndex group;
};

