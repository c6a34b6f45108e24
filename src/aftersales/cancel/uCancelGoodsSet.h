#pragma once
// TFrmCancelGoodsSet ("取消采购申请"): the reason of a cancellation application, asked modally before the
// application is sent for one part or (captioned "整单取消采购申请") a whole order. It closes with 1 once a reason
// is given; anything else means nothing is to be sent.

#include "frame/uBase.h"

#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmCancelGoodsSet : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int kConfirmed = 1;

    explicit TFrmCancelGoodsSet(AppContext& context, QWidget* parent = nullptr);

    // Run by forms::runModalWith: the typed reason as it is sent (none when it is blank).
    using Result = std::optional<QString>;
    Result output() const;

    QLabel* lblHint = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnOKClick();
};
