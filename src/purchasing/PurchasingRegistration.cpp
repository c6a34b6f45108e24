/*
 * Registers the purchasing module with the FormRegistry. It adds the order and delivery list forms
 * with their menu entries, the payment and cart entries, and providers for the contracts that
 * other modules open: cart, purchase quantity, order detail, payment, delivery note and its
 * header. Each provider builds its form on the stack, runs it modally and turns the outcome into
 * that contract's Result; returning nullopt means no result. registerPurchasingForms is the only
 * public entry, and it ends by letting the purchase-solution forms register their contracts.
 */
#include "purchasing/PurchasingRegistration.h"

#include "forms/FormRegistry.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/Orders.h"
#include "purchasing/cart/CartLogic.h"
#include "purchasing/delivery/list/DeliveryListRequests.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/payment/PaymentLogic.h"
#include "remote/Rights.h"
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

namespace {

// Tags every list form and entry registered here as coming from the purchasing module.
const QString kProvider = QStringLiteral("purchasing");
// The purchase-order list's OpenFunction number: the cart's checkout leads there.
constexpr int kPurchaseOrdersFunction = 24;

// The cart is refreshed before it runs, so it opens on current contents. A Result is returned on
// every path: checkedOut is true only when the form ended with kCheckedOut, so closing the cart
// reads as not checked out.
std::optional<contracts::ShopCart::Result> openShopCart(AppContext& context, QWidget*, const contracts::ShopCart::Input&)
{
    TFrmShopCart cart(context);
    cart.refreshCart();
    return contracts::ShopCart::Result{forms::runModal(context, cart) == forms::IShopCartForm::kCheckedOut};
}

// Any end other than kAccepted yields nullopt, so the caller gets a quantity only from a confirmed
// form.
std::optional<contracts::PurchaseQuantity::Result> openPurchaseQuantity(AppContext& context, QWidget*,
                                                                        const contracts::PurchaseQuantity::Input& in)
{
    TFrmPurchaseNumSet form(context);
    form.setInput(in);
    if (forms::runModal(context, form) != forms::IPurchaseNumSetForm::kAccepted)
        return std::nullopt;
    return form.result();
}

void registerPurchasingEntries(forms::FormRegistry& registry)
{
    // These texts name ribbon tabs and groups, so an entry appears wherever its texts match.
    const QString& home = forms::places::kHomeTab;
    const QString trading = QStringLiteral("交易平台");
    const QString quickSearch = QStringLiteral("快速查询");
    const QString documents = QStringLiteral("单据管理  ");
    const QString orders = QStringLiteral("PurchaseOrders");
    const QString deliveries = QStringLiteral("Deliveries");

    // The list form and its entry share the id `orders`, and the entry's listForm ties them. Only
    // this list form reloads when reopened.
    registry.listForms.add({.id = orders,
                            .provider = kProvider,
                            .functionId = kPurchaseOrdersFunction,
                            .rights = {rights::purchase},
                            .business = purchaselist::kBusiness,
                            .reloadOnReopen = true,
                            .make = [](AppContext& context) -> QWidget* { return new TFrmAccessoriesPurchase(context); }});
    // The entry is placed in two ribbon locations. Its run goes through OpenFunction with the same
    // number the list form registered as functionId.
    registry.entries.add({.id = orders,
                          .provider = kProvider,
                          .caption = QStringLiteral("采购订单"),
                          .glyph = ui::Glyph::Order,
                          .ribbon = {{home, quickSearch, 1302, false}, {trading, documents, 2101, true}},
                          .listForm = orders,
                          .business = purchaselist::kBusiness,
                          .run = [](forms::EntryHost& host) { host.OpenFunction(kPurchaseOrdersFunction); }});
    // The function number 25 appears here and again in the entry's run below; the two must stay
    // equal for the entry to open this list.
    registry.listForms.add({.id = deliveries,
                            .provider = kProvider,
                            .functionId = 25,
                            .rights = {rights::delivery},
                            .business = deliverylist::kBusiness,
                            .make = [](AppContext& context) -> QWidget* { return new TFrmAccessoriesDelivery(context); }});
    registry.entries.add({.id = deliveries,
                          .provider = kProvider,
                          .caption = QStringLiteral("收货管理"),
                          .glyph = ui::Glyph::Delivery,
                          .ribbon = {{home, quickSearch, 1303, false}, {trading, documents, 2102, true}},
                          .listForm = deliveries,
                          .business = deliverylist::kBusiness,
                          .run = [](forms::EntryHost& host) { host.OpenFunction(25); }});
    // Payment has no list form: its run builds the payment form and shows it modally. A single
    // rightId gates the entry instead of a rights list.
    registry.entries.add({.id = QStringLiteral("Payment"),
                          .provider = kProvider,
                          .caption = QStringLiteral("充值支付"),
                          .glyph = ui::Glyph::Payment,
                          .rightId = rights::payment,
                          .ribbon = {{trading, documents, 2103, true}},
                          .business = payment::kBusiness,
                          .run = forms::modalAction([](AppContext& context) {
                              return std::make_unique<TFrmPaymentOnline>(context);
                          })});
    registry.entries.add({.id = QStringLiteral("ShopCart"),
                          .provider = kProvider,
                          .caption = QStringLiteral("我的购物车"),
                          .glyph = ui::Glyph::Cart,
                          .rightId = rights::purchase,
                          .ribbon = {{home, quickSearch, 1304, false}, {trading, documents, 2104, true}},
                          .business = cart::kBusiness,
                          .run = [](forms::EntryHost& host) {
                              // The cart opens through the contract, so whichever provider is
                              // registered for ShopCart runs. A checkout then leads to the
                              // purchase-order list.
                              const auto cart = host.context().forms().contracts.open<contracts::ShopCart>(
                                  host.context(), host.dialogParent());
                              if (cart && cart->checkedOut)
                                  host.OpenFunction(kPurchaseOrdersFunction);
                          }});
}

}  // namespace

void registerPurchasingForms(forms::FormRegistry& registry)
{
    registerPurchasingEntries(registry);
    registry.contracts.provide<contracts::ShopCart>(&openShopCart);
    registry.contracts.provide<contracts::PurchaseQuantity>(&openPurchaseQuantity);
    registry.contracts.provide<contracts::OrderDetail>(
        [](AppContext& context, QWidget* parent,
           const contracts::OrderDetail::Input& in) -> std::optional<contracts::OrderDetail::Result> {
            TFrmPurchaseDetail form(context, parent);
            // The order id must be set before execDialog; IsChange is read afterwards to tell the
            // caller whether the order changed.
            form.NowOrderID = in.DocEntry;
            context.services().execDialog(&form);
            return contracts::OrderDetail::Result{form.IsChange};
        });
    registry.contracts.provide<contracts::OrderPayment>(
        [](AppContext& context, QWidget* parent,
           const contracts::OrderPayment::Input& in) -> std::optional<contracts::OrderPayment::Result> {
            TFrmAccessoriesPayment form(context, parent);
            form.prepare(in);
            // The payment Result carries the dialog's exec code as it is, whether Accepted,
            // Rejected or a custom code.
            return contracts::OrderPayment::Result{context.services().execDialog(&form)};
        });
    registry.contracts.provide<contracts::DeliveryNote>(
        [](AppContext& context, QWidget* parent,
           const contracts::DeliveryNote::Input& in) -> std::optional<contracts::DeliveryNote::Result> {
            TFrmDeliveryOrderDetail form(context, parent);
            // The id is set before GetDeliveryDetail, which loads the note that id selects.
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
            // The header dialog returns an empty Result however it was closed.
            return contracts::DeliveryNoteHeader::Result{};
        });
    // The purchase-solution providers are registered last, on the same contract table.
    registerPurchaseSolutionForms(registry.contracts);
}
