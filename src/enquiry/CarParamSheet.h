#pragma once
// The parameter sheet of a car model, without widgets: four basic rows, then the model's extended parameters two
// to a row, each as caption and value. The vehicle-type dialog and the library browser fill their grids from it;
// they differ only in the columns they leave out.

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <utility>

class MemTable;

namespace carparams {

// Column names never shown as parameters: a column is left out when its lower-case trimmed name occurs anywhere
// in the list (so "id" or "date" are left out too).
QString expandExclusions();   // the vehicle-type dialog's
QString libraryExclusions();  // the library browser's, which also holds the basic fields in the same row
bool excludedColumn(const QString& name, const QString& exclusions);

// "1" is 有, "0" is 无; any other text stays as it is.
QString ParamValueText(const QString& value);
// The caption of a column from a caption table (columns name, cndesc), the name compared without regard to
// letter case; the column name itself when the table has none.
QString ParamCaption(const MemTable* captions, const QString& name);

using Row = std::array<QString, 4>;  // caption, value, caption, value

// The four basic rows from the model's CarType, ModlYear, ProdYear, OutpVolu, GboxTyp, EnginTyp and BrandVed.
QList<Row> basicRows(const std::function<QString(const QString&)>& field);

// The extended parameters (name, value in column order) taken: not left out, value not empty, trimmed value not
// "-1"; appended two to a row after the rows given.
void appendExtended(QList<Row>& rows, const QList<std::pair<QString, QString>>& columns, const QString& exclusions,
                    const MemTable* captions);

// The columns of one row of a table as (name, value) pairs, in column order.
QList<std::pair<QString, QString>> rowColumns(const MemTable& table, int row);

}  // namespace carparams
