/*
 * Builds the in-memory tables and the master band template that the panel-grid tests share.
 * makeTable loads field definitions and rows into a new MemTable. The three field lists give the
 * order, part and price layouts: a part's OrderID holds its order's DocEntry, and a price's PartID
 * holds its part's DocEntry. masterTemplate binds one table to both the grid and its first
 * template. bandKeys reads the record keys back from built bands, so tests can compare what is
 * shown.
 */
#pragma once
// Tables and grids for the panel-grid tests: orders with parts, parts with supplier prices.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"

#include <QStringList>

#include <memory>

namespace gridtest {

// The returned unique_ptr keeps ownership; the tests hand only .get() to grids and templates, so
// the table is kept alive beside the grid that reads it.
inline std::unique_ptr<MemTable> makeTable(const FieldDefs& defs, const QList<RowValues>& rows)
{
    auto t = std::make_unique<MemTable>();
    t->loadFrom(defs, rows);
    return t;
}

// Each entry is a name, a type and a size. DocEntry is the order key that part rows point at
// through OrderID.
inline FieldDefs orderFields()
{
    return {{QStringLiteral("DocEntry"), FieldType::String, 36}, {QStringLiteral("DocNum"), FieldType::String, 20},
            {QStringLiteral("Customer"), FieldType::String, 50}, {QStringLiteral("VIN"), FieldType::String, 17}};
}

// A part carries its own DocEntry, which prices reference through PartID, and an OrderID that
// links it to its order.
inline FieldDefs partFields()
{
    return {{QStringLiteral("DocEntry"), FieldType::String, 36}, {QStringLiteral("OrderID"), FieldType::String, 36},
            {QStringLiteral("PartName"), FieldType::String, 50}, {QStringLiteral("Num"), FieldType::Integer, 0},
            {QStringLiteral("Price"), FieldType::Currency, 0}};
}

inline FieldDefs priceFields()
{
    return {{QStringLiteral("DatarowID"), FieldType::String, 36}, {QStringLiteral("PartID"), FieldType::String, 36},
            {QStringLiteral("Supplier"), FieldType::String, 50}, {QStringLiteral("Price"), FieldType::Currency, 0}};
}

// The parse result is dereferenced with no check, so callers pass only plain decimal literals such
// as "180.00".
inline QVariant money(const char* text)
{
    return QVariant::fromValue(*Money::parse(QString::fromLatin1(text)));
}

// n orders "O1".."On", customer "客户k"; no parts.
inline QList<RowValues> orderRows(int n)
{
    QList<RowValues> rows;
    // For i = 3 the row is "O3", "XS-1003", the customer caption with 3, and a VIN ending in
    // "00003", because arg(i, 5, 10, '0') pads to five digits.
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("O%1").arg(i), QStringLiteral("XS-%1").arg(1000 + i), QStringLiteral("客户%1").arg(i),
                     QStringLiteral("LSVAB4180E20%1").arg(i, 5, 10, QLatin1Char('0'))});
    return rows;
}

// A grid of width `width` with a master template of the given geometry on table `orders`.
inline kq::TkqBandTemplate& masterTemplate(kq::TkqPanelGrid& grid, MemTable* orders, QRect geometry, int spacing)
{
    // The grid's master source and the first template get the same table; the template still needs
    // its own DataSource set.
    grid.setMasterDataSource(orders);
    // The reference stays valid after return, and callers go on configuring labels, events and
    // sub-bands on it.
    kq::TkqBandTemplate& t = grid.gFirstBand();
    t.DataSource = orders;
    t.Left = geometry.left();
    t.Top = geometry.top();
    t.Width = geometry.width();
    t.Height = geometry.height();
    t.spacing = spacing;
    // Bands take DocEntry as their DataRecordGuid, which bandKeys collects; tests that clear this
    // field make the grid position records by index.
    t.GuidField = QStringLiteral("DocEntry");
    return t;
}

inline QStringList bandKeys(const QList<kq::TkqBand*>& bands)
{
    QStringList out;
    // Keys come out in the order of the given list, so comparisons depend on band order.
    for (kq::TkqBand* b : bands)
        out << b->DataRecordGuid;
    return out;
}

}  // namespace gridtest
