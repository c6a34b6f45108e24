#pragma once
// The header of the line grids of the solutions and the batch purchase (the solution grids' own).

#include "forms/SolutionGrids.h"

inline QVariant lineGridHeader(const QStringList& captions, int section, Qt::Orientation orientation, int role)
{
    return solutiongrids::gridHeader(captions, section, orientation, role);
}
