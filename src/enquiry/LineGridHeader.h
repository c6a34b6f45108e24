#pragma once
// The header of the line grids of the solutions and the batch purchase: the captions centred across, the 1-based
// row numbers down (which the row-number header paints).

#include <QStringList>
#include <QVariant>

inline QVariant lineGridHeader(const QStringList& captions, int section, Qt::Orientation orientation, int role)
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return role == Qt::DisplayRole ? QVariant(captions.value(section)) : QVariant();
}
