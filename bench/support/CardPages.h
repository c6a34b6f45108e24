#pragma once
// What the card-list benchmarks share: painting a widget as a shown window would be painted, and the floor's table
// (the first tables of a details reply side by side in one table, as a plain list would show them).

#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

inline void paint(benchmark::State& state, QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&image);
    if (image.isNull())
        state.SkipWithError("nothing painted");
}

// The rows of the first `count` tables of a reply in one table: each table's columns (prefixed with its number)
// side by side, each row filling its own table's columns.
inline std::unique_ptr<MemTable> flatTable(const QList<rpc::Table>& tables, int count)
{
    FieldDefs defs;
    QList<RowValues> rows;
    for (int i = 0; i < count && i < tables.size(); ++i) {
        MemTable source;
        rpc::tableToMemTable(tables.at(i), source);
        const int before = int(defs.size());
        for (const FieldDef& f : source.fieldDefs())
            defs.append({QStringLiteral("T%1").arg(i) + f.name, f.type, f.size});
        for (int r = 0; r < source.recordCount(); ++r) {
            RowValues row(before);
            row.append(source.rowValues(r));
            rows.append(row);
        }
    }
    for (RowValues& row : rows)
        row.resize(defs.size());
    auto t = std::make_unique<MemTable>();
    t->loadFrom(defs, rows);
    return t;
}

}  // namespace bench
