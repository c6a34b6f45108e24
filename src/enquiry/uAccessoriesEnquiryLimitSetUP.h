#pragma once
// TFrmAccessoriesEnquiryLimitSetUP ("车型询价单 限定条件设定"): default conditions of an enquiry (settlement,
// logistics, quotation time, arrival time, special needs). It stores nothing: both buttons only close it. The
// list's entry that would open it is never shown.

#include "frame/uBase.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFrmAccessoriesEnquiryLimitSetUP : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmAccessoriesEnquiryLimitSetUP(AppContext& context, QWidget* parent = nullptr);

    QComboBox* cbbSettlement = nullptr;  // "结算方式："
    QComboBox* cbbLogistics = nullptr;   // "物流方式："
    QRadioButton* rbLimited = nullptr;   // "需要限定时间"
    QSpinBox* speTime = nullptr;
    QComboBox* cbbUnit = nullptr;        // "分钟", "小时", "天"
    QRadioButton* rbUnlimited = nullptr; // "不限定时间"
    QPlainTextEdit* mmoArrival = nullptr;  // "到货时间："
    QPlainTextEdit* mmoSpecial = nullptr;  // "特殊要求："
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
