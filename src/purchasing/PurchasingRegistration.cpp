#include "purchasing/PurchasingRegistration.h"

#include "forms/FormRegistry.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "purchasing/cart/uShopCart.h"
#include "purchasing/orders/uAccessoriesPurchase.h"

void registerPurchasingForms(forms::FormRegistry& registry)
{
    registry.shopCart = [](AppContext& context) -> std::unique_ptr<forms::IShopCartForm> {
        return std::make_unique<TFrmShopCart>(context);
    };
    registry.purchaseNumSet = [](AppContext& context) -> std::unique_ptr<forms::IPurchaseNumSetForm> {
        return std::make_unique<TFrmPurchaseNumSet>(context);
    };
    registry.registerListForm(forms::ListForm::Purchase,
                              [](AppContext& context) -> QWidget* { return new TFrmAccessoriesPurchase(context); });
}
