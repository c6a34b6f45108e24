#pragma once
// Finding the order cards and their part bands on the purchase list's grid, for the command tests.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include <QString>

namespace ordercards {

// The order's card (UserData1 is the order id).
inline kq::TkqBand* card(const kq::TkqPanelGrid* grid, const QString& orderId)
{
    for (kq::TkqBand* b : grid->masterBands())
        if (b->UserData1 == orderId)
            return b;
    return nullptr;
}

// The part band of an order line, below its card's vehicle band (UserData1 is the line id).
inline kq::TkqBand* part(const kq::TkqPanelGrid* grid, const QString& lineId)
{
    for (kq::TkqBand* o : grid->masterBands())
        for (kq::TkqBand* v : o->subBands())
            for (kq::TkqBand* p : v->subBands())
                if (p->UserData1 == lineId)
                    return p;
    return nullptr;
}

}  // namespace ordercards
