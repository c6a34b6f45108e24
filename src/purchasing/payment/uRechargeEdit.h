#pragma once
// TFrmRechargeEdit ("在线充值"): takes a recharge amount and opens the platform's payment page for a new recharge
// record, or pays an existing record again. Its three pages: recharge, result and re-pay. It has no title-bar
// buttons and is left through its own; on result 1 the caller reads REPayID (the record made or paid).

#include "frame/uBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TFrmRechargeEdit : public TFrmBase {
    Q_OBJECT
public:
    enum Page { RechargePage = 0, ResultPage = 1, RepayPage = 2 };

    explicit TFrmRechargeEdit(AppContext& context, QWidget* parent = nullptr);

    QString REPayID;
    QString FPayStatus;

    // Re-pay: the record, its channel ("1": 支付宝) and its amount text.
    void prepareRepay(const QString& recordId, const QString& subKind, const QString& amount);

    QStackedWidget* pages = nullptr;
    QLineEdit* edtAmount = nullptr;
    QRadioButton* rbAlipay = nullptr;
    QRadioButton* rbBill99 = nullptr;
    QPushButton* btnRecharge = nullptr;   // "立刻充值"
    QPushButton* btnNotNow = nullptr;     // "暂不充值"
    QPushButton* btnBack = nullptr;       // "返回查看付款记录"
    QPushButton* btnBackRepay = nullptr;  // "返回选择“重新付款”"
    QPushButton* btnHelp = nullptr;
    QLabel* lblRepayAmount = nullptr;
    QRadioButton* rbRepayAlipay = nullptr;
    QRadioButton* rbRepayBill99 = nullptr;
    QPushButton* btnRepay = nullptr;      // "立刻支付"
    QPushButton* btnNotPay = nullptr;     // "暂不付款"

    void btnRechargeClick();
    void btnRepayClick();

private:
    void openPage(bool alipay);
};
