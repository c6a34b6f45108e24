#pragma once
// TFrmAccessoriesPayment ("支付货款"): pays one purchase order online through the platform's payment page in the
// browser, from the company balance, or by a bank transfer the buyer reports with a note. The caller fills the
// order labels and PMOrderID and PayMoney, runs the dialog modally and reloads its list on result 1; "取消" on the
// transfer tab ends with 8.

#include "forms/contracts/Orders.h"
#include "frame/uBase.h"
#include "platform/core/Money.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

class TFrmAccessoriesPayment : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int kCancelled = 8;  // "取消" on the transfer tab
    static constexpr int kMaxNote = 199;

    explicit TFrmAccessoriesPayment(AppContext& context, QWidget* parent = nullptr);

    QString PMOrderID;
    Money PayMoney;
    QString FPayID;
    QString FPayStatus;
    Money FBlnMny;

    // Filled by the caller (the order number's bare text in lbldh's tool tip, the amount in lblje's).
    QLabel* lbldh = nullptr;
    QLabel* lblxm = nullptr;
    QLabel* lblje = nullptr;
    QLabel* lblDj = nullptr;
    QLabel* lblPay = nullptr;   // "待支付金额：" on the online tab
    QLabel* lblPay1 = nullptr;  // and on the balance tab

    QTabWidget* pgcPay = nullptr;
    QWidget* tsOnline = nullptr;
    QWidget* tsBalance = nullptr;
    QWidget* tsTransfer = nullptr;
    QStackedWidget* pgcOnline = nullptr;  // the pay page and the result page
    QRadioButton* rbAlipay = nullptr;
    QRadioButton* rbBill99 = nullptr;  // hidden
    QPushButton* btnPay = nullptr;
    QPushButton* btnBack = nullptr;     // "返回刷新订单支付情况"
    QPushButton* btnRepay = nullptr;    // "重新付款"
    QPushButton* btnHelp = nullptr;     // "查看帮助"
    QLabel* lblBalance = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnBalancePay = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

    // Sets the amount to pay and its labels.
    void setPayMoney(Money amount);
    // Fills the order labels, the amount to pay and the first tab from what the order card shows.
    void prepare(const contracts::OrderPayment::Input& order);

    void btnPayClick();
    void btnRepayClick();
    void btnHelpClick();
    void refreshBalance();
    void btnBalancePayClick();
    void btnSaveClick();

private:
    QWidget* buildOnlineTab();
    QWidget* buildBalanceTab();
    QWidget* buildTransferTab();
    // Makes a payment record; false when the call failed (shown) or the order needs no payment.
    bool createPayRecord();
    void openPaymentPage();
    void limitNote();
};
