#pragma once
// A cart dialog for the forms that open "我的购物车": counts the refreshes asked of it; the test's dialog handler
// closes it (by its object name "FakeCart") with the result the test chooses.

#include "forms/FormRegistry.h"
#include "forms/contracts/Cart.h"

#include <QDialog>

namespace testsupport {

class FakeCart : public QDialog, public forms::IShopCartForm {
public:
    explicit FakeCart(int* refreshed) : m_refreshed(refreshed) { setObjectName(QStringLiteral("FakeCart")); }
    QDialog* dialog() override { return this; }
    void refreshCart() override { ++*m_refreshed; }

private:
    int* m_refreshed;
};

// The cart contract over a cart `make` gives: refreshed, run through the UI services, checked out when it answers so.
inline void provideShopCart(forms::ContractTable& contracts, std::function<std::unique_ptr<forms::IShopCartForm>()> make)
{
    contracts.provide<contracts::ShopCart>(
        [make](AppContext& ctx, QWidget*, const contracts::ShopCart::Input&) -> std::optional<contracts::ShopCart::Result> {
            const std::unique_ptr<forms::IShopCartForm> cart = make();
            cart->refreshCart();
            return contracts::ShopCart::Result{forms::runModal(ctx, *cart) == forms::IShopCartForm::kCheckedOut};
        });
}

}  // namespace testsupport
