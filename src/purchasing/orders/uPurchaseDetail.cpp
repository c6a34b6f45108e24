#include "purchasing/orders/uPurchaseDetail.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/Dialogs.h"
#include "forms/FirstShow.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "purchasing/orders/DetailCards.h"
#include "purchasing/orders/OrderBands.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QTimer>
#include <QVBoxLayout>

TFrmPurchaseDetail::TFrmPurchaseDetail(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), ViewTables(this, orderbands::BandView::OrderDetail)
{
    openAsDialog(QStringLiteral("FrmPurchaseDetail"), QStringLiteral("采购订单详情"));

    kbmtblOrder = new MemTable(this);
    SetupMemTable(*kbmtblOrder);

    scrollBox = orderbands::detailScrollBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox);

    grid = orderbands::detailGrid(services());
    grid->setMasterDataSource(kbmtblOrder);
    connect(grid, &kq::TkqPanelGrid::built, this, [this] { ++m_builds; });

    bands = new orderbands::OrderBands(context, this, orderbands::BandView::OrderDetail, bandTables(kbmtblOrder));
    bands->setUpOrderTemplates(*grid);
    scrollBox->setPanelGrid(grid);

    tmr1 = orderbands::reloadTimer(this, [this] { GetOrderByID(); });
    // A command link reloads through the timer, so the band that raised it is not freed inside its own event; a
    // picture icon reloads at once.
    bands->reloadLater = [this] {
        IsChange = true;
        tmr1->start();
    };
    bands->reloadNow = [this] {
        IsChange = true;
        reloadAfterChange();
    };

    // From the event loop, so the window is up while the order loads.
    new forms::FirstShow(*this, [this] { GetOrderByID(); });
    FormCreate();
    // After FormCreate: a dialog without a parent is fitted to its layout's hint there, which a scroll box keeps small.
    resize(orderbands::kDetailGridWidth + 30, 640);
}

TFrmPurchaseDetail::~TFrmPurchaseDetail() = default;

void TFrmPurchaseDetail::resizeEvent(QResizeEvent* event)
{
    TFrmBase::resizeEvent(event);
    if (scrollBox)
        scrollBox->relayout();
}

void TFrmPurchaseDetail::reloadAfterChange()
{
    // The band whose icon was clicked is freed by the rebuild: let its event end first.
    QTimer::singleShot(0, this, [this] { GetOrderByID(); });
}

void TFrmPurchaseDetail::GetOrderByID()
{
    const int load = ++m_loads;
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] {
            reply = remote::callForForm(this, context(), orderbands::kPaymentBusiness,
                                        orderbands::orderLoadParams(NowOrderID));
        }))
        return;
    ++m_answered;
    if (!reply || load != m_loads)
        return;
    const rpc::Table orders = reply->dataset(0);
    if (orders.rows.isEmpty()) {
        kbmtblOrder->close();
        return;
    }
    // The detail tables first and the order last: filling the order builds the card once, on complete data.
    kbmtblOrder->close();
    for (const auto& [index, table] : datasets())
        rpc::tableToMemTable(reply->dataset(index), *table);
    rpc::tableToMemTable(orders, *kbmtblOrder);
    if (!grid->firstBand())
        grid->open();
    scrollBox->relayout();
}
