/*
 * Lets the user recharge the balance or pay an existing record again through the payment page
 * opened in the browser. Its stacked pages follow the Page enum: recharge, result and re-pay. A
 * recharge sends the amount and channel to the server, takes the record id and status from the
 * reply, opens the page and switches to the result page. prepareRepay must be called before
 * showing the dialog for a re-pay. Both result-page back buttons end the dialog with Ok; the two
 * "not now" buttons reject it.
 */
#include "purchasing/payment/uRechargeEdit.h"

#include "forms/Dialogs.h"
#include "platform/core/Money.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/payment/PaymentLogic.h"
#include "purchasing/payment/PaymentWidgets.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;
namespace text = payment::text;

namespace {

// Local button helper: it sets the object name and a minimum size.
QPushButton* button(const QString& s, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(s, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(96, 30);
    return b;
}

}  // namespace

TFrmRechargeEdit::TFrmRechargeEdit(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(u"FrmRechargeEdit"_s, text::rechargeCaption, TitleBar::TitleOnly);
    setMinimumSize(420, 220);
    auto* root = new QVBoxLayout(this);
    // Pages are added in Page order (recharge 0, result 1, re-pay 2), so setCurrentIndex with a
    // Page value picks the matching page.
    pages = new QStackedWidget(this);
    root->addWidget(pages);

    // Recharge.
    auto* recharge = new QWidget(pages);
    auto* rl = new QVBoxLayout(recharge);
    rl->addWidget(payment::heading(recharge, u"请输入您要充值的金额:"_s));
    edtAmount = new QLineEdit(recharge);
    edtAmount->setObjectName(u"edtAmount"_s);
    // Allows up to nine integer digits and at most two decimals. "12.345" cannot be typed, but an
    // empty or "0" entry can, so btnRechargeClick still checks the amount.
    edtAmount->setValidator(new QRegularExpressionValidator(QRegularExpression(u"^\\d{0,9}(\\.\\d{0,2})?$"_s), edtAmount));
    edtAmount->setMaximumWidth(200);
    rl->addWidget(edtAmount);
    const payment::Channels channels = payment::channels(recharge, false);
    std::tie(rbAlipay, rbBill99) = std::tie(channels.alipay, channels.bill99);
    rl->addLayout(channels.row);
    auto* rb = new QHBoxLayout;
    btnRecharge = button(u"立刻充值"_s, "btnRecharge", recharge);
    btnNotNow = button(u"暂不充值"_s, "btnNotNow", recharge);
    rb->addWidget(btnRecharge);
    rb->addWidget(btnNotNow);
    rb->addStretch();
    rl->addLayout(rb);
    rl->addStretch();
    pages->addWidget(recharge);

    // Result.
    const payment::ResultPage result =
        payment::resultPage(pages, u"返回查看付款记录"_s, u"返回选择“重新付款”"_s, "btnBackRepay");
    std::tie(btnBack, btnBackRepay, btnHelp) = std::tie(result.back, result.repay, result.help);
    pages->addWidget(result.page);

    // Re-pay.
    auto* repay = new QWidget(pages);
    auto* pl = new QVBoxLayout(repay);
    lblRepayAmount = payment::heading(repay, u"付款金额："_s);
    lblRepayAmount->setObjectName(u"lblRepayAmount"_s);
    pl->addWidget(lblRepayAmount);
    const payment::Channels repayChannels = payment::channels(repay, true);
    std::tie(rbRepayAlipay, rbRepayBill99) = std::tie(repayChannels.alipay, repayChannels.bill99);
    pl->addLayout(repayChannels.row);
    auto* pb = new QHBoxLayout;
    btnRepay = button(text::payNow, "btnRepay", repay);
    btnNotPay = button(u"暂不付款"_s, "btnNotPay", repay);
    pb->addWidget(btnRepay);
    pb->addWidget(btnNotPay);
    pb->addStretch();
    pl->addLayout(pb);
    pl->addStretch();
    pages->addWidget(repay);

    connect(btnRecharge, &QPushButton::clicked, this, &TFrmRechargeEdit::btnRechargeClick);
    connect(btnRepay, &QPushButton::clicked, this, &TFrmRechargeEdit::btnRepayClick);
    connect(btnNotNow, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNotPay, &QPushButton::clicked, this, &QDialog::reject);
    // Either back button ends with Ok, so the caller reloads and reads REPayID.
    connect(btnBack, &QPushButton::clicked, this, [this] { done(ui::modal::Ok); });
    connect(btnBackRepay, &QPushButton::clicked, this, [this] { done(ui::modal::Ok); });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        // Nothing opens when no help URL can be built.
        if (const auto url = payment::helpPageUrl(this->context().remote().settings().webSiteUrl()))
            services().openUrl(*url);
    });
    FormCreate();
}

void TFrmRechargeEdit::prepareRepay(const QString& recordId, const QString& subKind, const QString& amount)
{
    REPayID = recordId;
    (subKind == u"1" ? rbRepayAlipay : rbRepayBill99)->setChecked(true);
    lblRepayAmount->setText(u"付款金额："_s + amount);
    // The re-pay page is shown directly, so the recharge page is never seen in this case.
    pages->setCurrentIndex(RepayPage);
}

void TFrmRechargeEdit::openPage(bool alipay)
{
    // The URL carries the channel and REPayID. If no URL can be built, nothing opens, but the
    // result page is still shown.
    const auto url = payment::paymentPageUrl(context().remote().settings().webSiteUrl(),
                                             alipay ? payment::Channel::Alipay : payment::Channel::Bill99, REPayID);
    if (url)
        services().openUrl(*url);
    pages->setCurrentIndex(ResultPage);
}

void TFrmRechargeEdit::btnRechargeClick()
{
    const auto busy = forms::disabledWhile(btnRecharge);
    // Text that cannot be parsed becomes zero. Example: "" or "0.00" leads to the rechargePositive
    // message and focus returns to the amount box.
    const Money amount = Money::parse(edtAmount->text()).value_or(Money());
    if (amount <= Money()) {
        services().showInfoBox(text::rechargePositive, this);
        edtAmount->setFocus();
        return;
    }
    // Bill99 is used only when its button is checked; otherwise Alipay is used.
    const payment::Channel channel = rbBill99->isChecked() ? payment::Channel::Bill99 : payment::Channel::Alipay;
    const auto reply = remote::callForForm(this, context(), payment::kBusiness,
                                           payment::rechargeRecordParams(REPayID, channel, amount));
    if (!reply)
        return;
    const rpc::Table t = reply->dataset(0);
    const qsizetype idCol = t.fieldIndex(u"DatarowID");
    const qsizetype statCol = t.fieldIndex(u"PayStat");
    // The first reply row replaces REPayID and FPayStatus; a missing column gives an empty id.
    // With no rows, the id set by the caller stays.
    if (!t.rows.isEmpty()) {
        REPayID = idCol >= 0 ? t.rows[0][idCol].toText() : QString();
        FPayStatus = statCol >= 0 ? t.rows[0][statCol].toText() : QString();
    }
    // The payment page opens only for a non-blank record id; otherwise the dialog stays on the
    // recharge page.
    if (!REPayID.trimmed().isEmpty())
        openPage(!rbBill99->isChecked());
}

void TFrmRechargeEdit::btnRepayClick()
{
    // Without a record id, re-pay does nothing.
    if (REPayID.trimmed().isEmpty())
        return;
    // Status "0" stops the re-pay with the repaidAlready message.
    if (FPayStatus == u"0") {
        services().showInfoBox(text::repaidAlready, this);
        return;
    }
    openPage(rbRepayAlipay->isChecked());
}
