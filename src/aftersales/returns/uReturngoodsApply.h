#pragma once
// TfrmReturngoodsApply ("退货申请"): the company's return applications as cards, ten a page, by state ("等待审批",
// "已审批未收货" under "未处理完成"; "平台已收货", "审批不通过" under "历史"). A card shows the order, the vehicle,
// who applied and who decided, the part with its quantity, price and amount, its status when applied and now,
// the reason and the approval remark, and the pictures of the part (uploaded with the application or later).

#include "aftersales/returns/ReturnListBase.h"

class TfrmReturngoodsApply : public returns::ReturnListBase {
    Q_OBJECT
public:
    explicit TfrmReturngoodsApply(AppContext& context, QWidget* parent = nullptr);

protected:
    void setUpCards() override;
    void fillLabel(kq::TkqDBLable* label, kq::TkqBand* band) override;
};
