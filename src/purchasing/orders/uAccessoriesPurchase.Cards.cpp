// The cards of the purchase-order list: one band per order, under it one per vehicle and under each vehicle one
// per ordered part.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "purchasing/orders/uAccessoriesPurchase.h"

void TFrmAccessoriesPurchase::setUpCards()
{
}

void TFrmAccessoriesPurchase::buildCards()
{
}
