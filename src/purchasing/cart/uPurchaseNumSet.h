#pragma once
// TFrmPurchaseNumSet ("采购配件确认"): the quantity and remark of one quoted price, for a cart line (the cart's
// "修改") and for a price the enquiry list adds to the cart. Opened from the cart it closes at "确定"; opened
// from the enquiry list it then shows its second page, which asks whether to go on or to open the cart.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class TFrmPurchaseNumSet : public TFrmBase, public forms::IPurchaseNumSetForm {
    Q_OBJECT
public:
    explicit TFrmPurchaseNumSet(AppContext& context, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    void setInput(const forms::PurchaseNumSetInput& input) override;
    forms::PurchaseNumSetResult result() const override;

    bool IsSC = false;
    QString pNum;
    QString pRemark;
    Money pPrice;
    bool IsOpenShopCart = false;

    QStackedWidget* pages = nullptr;
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtMoney = nullptr;
    QSpinBox* cxspndtNum = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QLabel* lblShowMsg = nullptr;
    QLabel* lbl1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnContinue = nullptr;  // "<< 返回继续采购"
    QPushButton* btnOpenCart = nullptr;  // "打开购物车 >>"

protected:
    // Escape: "取消" on the quantity page; on the confirmation page "<< 返回继续采购", as the part is taken.
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void quantityChanged();
    void settleQuantity();
    void btnOKClick();
};
