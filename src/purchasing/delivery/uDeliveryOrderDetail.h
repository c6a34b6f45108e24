#pragma once
// TFrmDeliveryOrderDetail ("发货单明细"): one delivery note, modal, for the order list's "发货详情". Above, the note's
// header (sender, amounts, receiver); below, its vehicles with their parts (the band presenters of OrderBands,
// delivery-detail view, the vehicles as the master); at the foot the totals, the note's pictures and the receipt of
// the whole note. Parts are received here one by one (the part band's "确认收货") or all at once; each answered
// receipt sets IsChange and the note is loaded again, so the view always shows the server's state.
//
//     TFrmDeliveryOrderDetail form(context, parent);
//     form.pDlvCfmID = id;
//     form.GetDeliveryDetail();
//     execDialog(&form);  … if (form.IsChange) reload;

#include "frame/uBase.h"
#include "purchasing/orders/ViewTables.h"

#include <QString>

class MemTable;
class QLabel;
class QPushButton;
class QTimer;

namespace kq {
class TkqBand;
class TkqPanelGrid;
class TkqScrollBox;
}  // namespace kq
namespace delivery {
class DeliveryHeader;
}

class TFrmDeliveryOrderDetail : public TFrmBase, public orderbands::ViewTables {
    Q_OBJECT
public:
    explicit TFrmDeliveryOrderDetail(AppContext& context, QWidget* parent = nullptr);
    ~TFrmDeliveryOrderDetail() override;

    QString pDlvCfmID;      // the note to show; set by the opener
    bool IsChange = false;  // a receipt was answered here: the opener reloads

    // Loads the note and rebuilds the view. A failed call shows the query error and keeps what is shown.
    void GetDeliveryDetail();
    // How many loads brought an answer (tests wait on it).
    int loadsAnswered() const { return m_answered; }

    // Dataset0: the note. Of the ViewTables the vehicles are the grid's master; the note's picture count is
    // loaded, not shown.
    MemTable* kbmtblOrder = nullptr;

    delivery::DeliveryHeader* header = nullptr;
    kq::TkqScrollBox* scrollBox = nullptr;
    kq::TkqPanelGrid* grid = nullptr;
    orderbands::OrderBands* bands = nullptr;
    QLabel* lblAmount = nullptr;    // "发货金额：￥"
    QLabel* lblPartCount = nullptr; // "合计配件项目："
    QLabel* lblCarCount = nullptr;  // "合计车辆数："
    QPushButton* btnImgManage = nullptr;  // "单据图片管理"
    QPushButton* btnReceive = nullptr;    // "确认收货": the whole note, while nobody signed for it
    QTimer* tmr1 = nullptr;               // the reload after a part receipt (100 ms, once)

    void btnReceiveClick();
    void btnImgManageClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void partReceipt(kq::TkqBand* partBand);
    QString noteField(QStringView field) const;

    int m_loads = 0;  // the latest load; the answer to an older one is dropped
    int m_answered = 0;
    bool m_receiving = false;  // a receipt waits for its question or its answer
};
