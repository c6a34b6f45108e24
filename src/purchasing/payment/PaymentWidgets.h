#pragma once
// The looks and the parts the payment dialogs share: the heading of a section, the command that reads as a link,
// the choice of the payment channel and the page that tells how a payment went.

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace payment {

// A section's heading: bold, 14 pixels, in the payment pages' dark blue.
QLabel* heading(QWidget* parent, const QString& text);
// A flat, underlined button in link blue with the pointing hand, named `name`.
QPushButton* linkButton(QWidget* parent, const QString& text, const char* name);

// The payment channels in a row of their own, after `caption` when there is one: "支付宝", chosen, and "快钱",
// which only a re-payment of a record paid through it offers.
struct Channels {
    QHBoxLayout* row = nullptr;
    QRadioButton* alipay = nullptr;
    QRadioButton* bill99 = nullptr;
};
Channels channels(QWidget* parent, bool bill99Offered, const QString& caption = {});

// The page shown once the payment site was opened: "付款成功" with `backText` ("btnBack") beside it, "付款失败"
// with `repayText` (`repayName`) and "查看帮助" ("btnHelp") beside it.
struct ResultPage {
    QWidget* page = nullptr;
    QPushButton* back = nullptr;
    QPushButton* repay = nullptr;
    QPushButton* help = nullptr;
};
ResultPage resultPage(QWidget* parent, const QString& backText, const QString& repayText, const char* repayName);

}  // namespace payment
