#pragma once
// A cart dialog for the forms that open "我的购物车": counts the refreshes asked of it; the test's dialog handler
// closes it (by its object name "FakeCart") with the result the test chooses.

#include "forms/FormRegistry.h"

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

}  // namespace testsupport
