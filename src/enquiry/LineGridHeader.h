#pragma once
// What the line grids of the solutions and the batch purchase read the same way: the header (the solution grids'
// own) and the configuration rows of a line.

#include "forms/SolutionGrids.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/core/MemTable.h"

inline QVariant lineGridHeader(const QStringList& captions, int section, Qt::Orientation orientation, int role)
{
    return solutiongrids::gridHeader(captions, section, orientation, role);
}

// The rows of the configuration table that name the line by its id (DocEntry), in the table's order; none for an
// empty id or without the table.
inline QList<enquirycards::ConfigRow> lineConfigRows(const MemTable* config, const QString& lineId)
{
    QList<enquirycards::ConfigRow> rows;
    if (config && !lineId.isEmpty())
        for (int i = 0; i < config->recordCount(); ++i)
            if (config->value(i, u"DocEntry").toString() == lineId)
                rows.append({config->value(i, u"Name").toString(), config->value(i, u"CfgValue").toString()});
    return rows;
}
