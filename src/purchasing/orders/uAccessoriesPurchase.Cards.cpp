// The cards of the purchase-order list: one band per order, under it one per vehicle and under each vehicle one
// per ordered part. The order bands' presenters lay out the templates and fill each band from its record; this
// file hands them the page's tables and the list's own hooks.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"

void TFrmAccessoriesPurchase::setUpCards()
{
    orderbands::BandTables tables;
    tables.orders = kbmtblOrder;
    tables.vehicles = kbmtblCarType;
    tables.parts = kbmtblPart;
    tables.config = kbmtblConfig;
    tables.docImgNum = kbmtblDocImgNum;
    tables.partImgNum = kbmtblPartImgNum;
    tables.remarks = kbmtblRemark;
    bands = new orderbands::OrderBands(context(), this, orderbands::BandView::OrderList, tables);
    bands->setUpOrderTemplates(*grid);
    // A change made from a card searches again once the card's own event is over; a picture added from an icon
    // counts again at once.
    bands->reloadLater = [this] { researchLater(); };
    bands->reloadNow = [this] { CountOrders(); };
    // The order's status label explains the steps of the order as the part's explains the part's (my orders only:
    // a voided order's label says so and nothing more).
    bands->command = [this](const QString& key, kq::TkqBand* band) {
        if (key == orderbands::tag::Status && FDocKind == purchaselist::kOwnList && band && bands->showStatus)
            bands->showStatus(band->UserData4, QStringLiteral("采购单"), {});
    };
}

void TFrmAccessoriesPurchase::buildCards()
{
    if (!grid->firstBand())
        grid->open();
}
