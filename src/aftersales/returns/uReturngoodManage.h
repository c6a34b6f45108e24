#pragma once
// TfrmReturngoodManage ("退货管理"): the parts the platform received back as return records, ten a page, unfinished
// ("未完成退货") or finished ("已完成退货"). A card shows the order, the vehicle, who received the part and when, who
// approved, the returned quantity with the sale price and amount, the reason and the platform's inspection, and,
// once the return is finished, the return price and amount, the result and its explanation. The pictures are the
// returned part's.

#include "aftersales/returns/ReturnListBase.h"

class TfrmReturngoodManage : public returns::ReturnListBase {
    Q_OBJECT
public:
    explicit TfrmReturngoodManage(AppContext& context, QWidget* parent = nullptr);

protected:
    void setUpCards() override;
    void fillLabel(kq::TkqDBLable* label, kq::TkqBand* band) override;
};
