#include "purchasing/PurchasingRegistration.h"

#include "forms/FormRegistry.h"
#include "forms/contracts/Orders.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "purchasing/cart/uShopCart.h"
#include "purchasing/delivery/list/uAccessoriesDelivery.h"
#include "purchasing/delivery/uDeliveryOrderDetail.h"
#include "purchasing/delivery/uDlvDetail.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "purchasing/orders/uPurchaseDetail.h"
#include "remote/AppContext.h"
#include "purchasing/payment/uAccessoriesPayment.h"
#include "purchasing/payment/uPaymentOnline.h"
#include "purchasing/solutions/PurchaseSolutionRegistration.h"

void registerPurchasingForms(forms::FormRegistry& registry)
{
    registry.shopCart = [](AppContext& context) -> std::unique_ptr<forms::IShopCartForm> {
        return std::make_unique<TFrmShopCart>(context);
    };
    registry.purchaseNumSet = [](AppContext& context) -> std::unique_ptr<forms::IPurchaseNumSetForm> {
        return std::make_unique<TFrmPurchaseNumSet>(context);
    };
    registry.contracts.provide<contracts::OrderDetail>(
        [](AppContext& context, QWidget* parent,
           const contracts::OrderDetail::Input& in) -> std::optional<contracts::OrderDetail::Result> {
            TFrmPurchaseDetail form(context, parent);
            form.NowOrderID = in.DocEntry;
            context.services().execDialog(&form);
            return contracts::OrderDetail::Result{form.IsChange};
        });
    registry.contracts.provide<contracts::OrderPayment>(
        [](AppContext& context, QWidget* parent,
           const contracts::OrderPayment::Input& in) -> std::optional<contracts::OrderPayment::Result> {
            TFrmAccessoriesPayment form(context, parent);
            form.prepare(in);
            return contracts::OrderPayment::Result{context.services().execDialog(&form)};
        });
    registry.contracts.provide<contracts::DeliveryNote>(
        [](AppContext& context, QWidget* parent,
           const contracts::DeliveryNote::Input& in) -> std::optional<contracts::DeliveryNote::Result> {
            TFrmDeliveryOrderDetail form(context, parent);
            form.pDlvCfmID = in.DlvCfmID;
            form.GetDeliveryDetail();
            context.services().execDialog(&form);
            return contracts::DeliveryNote::Result{form.IsChange};
        });
    registry.contracts.provide<contracts::DeliveryNoteHeader>(
        [](AppContext& context, QWidget* parent,
           const contracts::DeliveryNoteHeader::Input& in) -> std::optional<contracts::DeliveryNoteHeader::Result> {
            TFrmDlvDetail form(context, parent);
            form.setNote(in.Fields);
            context.services().execDialog(&form);
            return contracts::DeliveryNoteHeader::Result{};
        });
    registerPurchaseSolutionForms(registry.contracts);
    registry.paymentOnline = [](AppContext& context) -> std::unique_ptr<forms::IModalForm> {
        return std::make_unique<TFrmPaymentOnline>(context);
    };
    registry.registerListForm(forms::ListForm::Purchase,
                              [](AppContext& context) -> QWidget* { return new TFrmAccessoriesPurchase(context); });
    registry.registerListForm(forms::ListForm::Delivery,
                              [](AppContext& context) -> QWidget* { return new TFrmAccessoriesDelivery(context); });
}
