#pragma once
// The shopping cart and the quantity dialog of a quotation, built by purchasing and opened by the main window's
// entry, the purchase-order list and the enquiry list.

#include "forms/FormRegistry.h"

namespace contracts {

// "我的购物车", loaded anew each time it opens.
struct ShopCart {
    struct Input {};
    struct Result {
        bool checkedOut = false;  // left with "完成" after a checkout: the caller shows the purchase orders
    };
};

// "采购配件确认": nullopt unless it was left with "确定".
struct PurchaseQuantity {
    using Input = forms::PurchaseNumSetInput;
    using Result = forms::PurchaseNumSetResult;
};

}  // namespace contracts
