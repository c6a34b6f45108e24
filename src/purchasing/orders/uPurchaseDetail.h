#pragma once
// TFrmPurchaseDetail ("采购订单详情"): one purchase order, read-only, for the forms that know an order by its id (the
// payment records and the after-sales lists). Its card is the order list's order band with the order's vehicles and
// parts below (the band presenters of OrderBands, order-detail view); from it the user reads the order details,
// talks to the platform and to the suppliers, manages pictures and adds remarks to purchased parts. Every change
// made from it ends in a reload from the server; nothing here edits the order itself.
//
// The opener sets NowOrderID and runs the dialog modally; showing it loads the order ("GetPaymentOnline" 31).

#include "frame/uBase.h"
#include "purchasing/orders/ViewTables.h"

#include <QString>

class MemTable;
class QTimer;

namespace kq {
class TkqPanelGrid;
class TkqScrollBox;
}  // namespace kq

class TFrmPurchaseDetail : public TFrmBase, public orderbands::ViewTables {
    Q_OBJECT
public:
    explicit TFrmPurchaseDetail(AppContext& context, QWidget* parent = nullptr);
    ~TFrmPurchaseDetail() override;

    QString NowOrderID;  // the order to show; set by the opener before showing
    // Something of the order changed while it was shown (pictures or a remark added): the opener reloads.
    bool IsChange = false;

    MemTable* kbmtblOrder = nullptr;  // Dataset0; the others are the ViewTables

    kq::TkqScrollBox* scrollBox = nullptr;
    kq::TkqPanelGrid* grid = nullptr;
    orderbands::OrderBands* bands = nullptr;
    QTimer* tmr1 = nullptr;  // the reload after a command (100 ms, once)

    // Loads the order and builds its card. A failed call keeps what is shown; an order the server does not know
    // (no order row) leaves the view empty without a message.
    void GetOrderByID();
    // How often the card was built (once per load that brought an order).
    int buildCount() const { return m_builds; }
    // How many loads came to an end (a card, an empty view or a failure shown).
    int loadsAnswered() const { return m_answered; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reloadAfterChange();

    int m_builds = 0;
    int m_loads = 0;  // the latest load; an answer to an older one is dropped
    int m_answered = 0;
};
