// The cards of the purchase-order list: one band per order, under it one per vehicle and under each vehicle one
// per ordered part. The order bands' presenters lay out the templates and fill each band from its record; this
// file hands them the page's tables and the list's own hooks.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "purchasing/orders/uPurchaseStatus.h"

#include <QPointer>
#include <QScopeGuard>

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
    // The steps of a part's state, and of an order's from its status label (my orders only: a voided order's
    // label says so and nothing more).
    bands->showStatus = [this](const QString& pchStats, const QString& showName, const QString& caption) {
        showPurchaseStatus(pchStats, showName, caption);
    };
    bands->command = [this](const QString& key, kq::TkqBand* band) {
        if (key == orderbands::tag::Status && FDocKind == purchaselist::kOwnList && band)
            showPurchaseStatus(band->UserData4, QStringLiteral("采购单"), {});
    };
}

void TFrmAccessoriesPurchase::showPurchaseStatus(const QString& pchStats, const QString& showName,
                                                 const QString& caption)
{
    QPointer<TFrmPurchaseStatus> dialog = new TFrmPurchaseStatus(context(), this);
    const auto free = qScopeGuard([&] { delete dialog.data(); });
    dialog->NowStats = pchStats;
    dialog->ShowName = showName;
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    services().execDialog(dialog);
}

void TFrmAccessoriesPurchase::buildCards()
{
    if (!grid->firstBand())
        grid->open();
}
