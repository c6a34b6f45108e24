// The cards of the purchase-order list: one band per order, under it one per vehicle and under each vehicle one
// per ordered part. The order bands' presenters lay out the templates and fill each band from its record; this
// file hands them the page's tables and the list's own hooks.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"

void TFrmAccessoriesPurchase::setUpCards()
{
    bands = new orderbands::OrderBands(context(), this, orderbands::BandView::OrderList, bandTables(kbmtblOrder));
    bands->setUpOrderTemplates(*grid);
    // A page's cards are filled again with the next page's records rather than made anew.
    grid->ReuseBands = true;
    // A change made from a card searches again, and a picture added from an icon counts again, once the card's
    // own event is over: a card is never rebuilt inside its own handler.
    bands->reloadLater = [this] { researchLater(); };
    bands->reloadNow = [this] { countLater(); };
    bands->command = [this](const QString& key, kq::TkqBand* band) { cardCommand(key, band); };
}

void TFrmAccessoriesPurchase::buildCards()
{
    if (!grid->firstBand())
        grid->open();
}
