#pragma once
// TFrmDlvDetail ("发货单详情"): the header of one delivery note, read-only, from the row the delivery-note list holds
// (nothing is loaded). Its one command is "关闭".

#include "frame/uBase.h"

#include <QMap>
#include <QVariant>

class MemTable;
class QPushButton;

namespace delivery {
class DeliveryHeader;
}

class TFrmDlvDetail : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmDlvDetail(AppContext& context, QWidget* parent = nullptr);
    ~TFrmDlvDetail() override;

    // Loads kbmtblOrderShow with the note's fields (money and times as the views show them) and shows them.
    void setNote(const QMap<QString, QVariant>& fields);

    MemTable* kbmtblOrderShow = nullptr;
    delivery::DeliveryHeader* header = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyDepotRule();
};
