/*
 * Dialog that pays one purchase order in one of three ways: online through the payment site, from
 * the account balance, or by leaving a transfer note. prepare must run before the dialog is shown;
 * it fills the header, works out the amount still due and picks the opening tab. Online, each pay
 * or re-pay asks the server for a new payment record and opens its page, after which the stack
 * switches to the result page. The balance tab is re-queried every time it is selected, and
 * balance payment is allowed only when the balance covers the amount due. Saving a transfer note
 * stores it, sends a chat reminder and closes the dialog.
 */
#include "purchasing/payment/uAccessoriesPayment.h"

#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/core/Guid.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/payment/PaymentLogic.h"
#include "purchasing/payment/PaymentWidgets.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/Reminders.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>
#include <QSignalBlocker>
#include <QTextCursor>

using namespace Qt::StringLiterals;
namespace text = payment::text;

namespace {

// The platform's receiving account for transfers.
const QString kAccountHolder = u"户  名：澄岚商联网络科技有限公司"_s;
const QString kAccountNumber = u"账  号：4402 2180 0910 0058 871"_s;
const QString kAccountBank = u"开户行：中国工商银行广州天河支行"_s;

}  // namespace

TFrmAccessoriesPayment::TFrmAccessoriesPayment(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(u"FrmAccessoriesPayment"_s, text::paymentCaption);
    setMinimumSize(600, 430);

    auto* root = new QVBoxLayout(this);
    auto* head = new QFrame(this);
    head->setStyleSheet(u"QFrame{background:#f4f7fb;border:1px solid #d8e1ec;border-radius:4px;}"
                        u"QLabel{border:0;background:transparent;}"_s);
    auto* hg = new QGridLayout(head);
    lbldh = new QLabel(head);
    lblxm = new QLabel(head);
    lblje = new QLabel(head);
    lblDj = new QLabel(head);
    lbldh->setObjectName(u"lbldh"_s);
    lblxm->setObjectName(u"lblxm"_s);
    lblje->setObjectName(u"lblje"_s);
    lblDj->setObjectName(u"lblDj"_s);
    hg->addWidget(lbldh, 0, 0);
    hg->addWidget(lblxm, 0, 1);
    hg->addWidget(lblje, 1, 0);
    hg->addWidget(lblDj, 1, 1);
    root->addWidget(head);

    // The tabs are built before prepare can run, because setPayMoney and prepare write into labels
    // that these builders create.
    pgcPay = new QTabWidget(this);
    pgcPay->setObjectName(u"pgcPay"_s);
    tsOnline = buildOnlineTab();
    tsBalance = buildBalanceTab();
    tsTransfer = buildTransferTab();
    pgcPay->addTab(tsOnline, text::tabOnline);
    pgcPay->addTab(tsBalance, text::tabBalance);
    pgcPay->addTab(tsTransfer, text::tabTransfer);
    root->addWidget(pgcPay, 1);
    // Selecting the balance tab always re-queries the balance, so every visit shows a fresh
    // figure.
    connect(pgcPay, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcPay->widget(i) == tsBalance)
            refreshBalance();
    });
    FormCreate();
}

QWidget* TFrmAccessoriesPayment::buildOnlineTab()
{
    auto* tab = new QWidget(this);
    auto* lay = new QVBoxLayout(tab);
    pgcOnline = new QStackedWidget(tab);
    lay->addWidget(pgcOnline);

    auto* pay = new QWidget(pgcOnline);
    auto* pl = new QVBoxLayout(pay);
    lblPay = payment::heading(pay, text::toPay);
    lblPay->setObjectName(u"lblPay"_s);
    pl->addWidget(lblPay);
    const payment::Channels channels = payment::channels(pay, false, u"支付方式："_s);
    // Copies the pointers out of the shared struct into this dialog's members; the widgets
    // themselves are owned by `pay`.
    std::tie(rbAlipay, rbBill99) = std::tie(channels.alipay, channels.bill99);
    pl->addLayout(channels.row);
    btnPay = forms::button(pay, text::payNow, "btnPay");
    btnPay->setFixedSize(120, 34);
    pl->addWidget(btnPay);
    pl->addStretch();
    // The pay page becomes stack index 0 and the result page becomes index 1; btnPayClick relies
    // on this order.
    pgcOnline->addWidget(pay);

    const payment::ResultPage result = payment::resultPage(pgcOnline, text::backToOrders, text::payAgain, "btnRepay");
    std::tie(btnBack, btnRepay, btnHelp) = std::tie(result.back, result.repay, result.help);
    pgcOnline->addWidget(result.page);

    connect(btnPay, &QPushButton::clicked, this, &TFrmAccessoriesPayment::btnPayClick);
    // Going back closes the dialog with Ok, while the transfer tab's cancel closes it with
    // kCancelled.
    connect(btnBack, &QPushButton::clicked, this, [this] { done(ui::modal::Ok); });
    connect(btnRepay, &QPushButton::clicked, this, &TFrmAccessoriesPayment::btnRepayClick);
    connect(btnHelp, &QPushButton::clicked, this, &TFrmAccessoriesPayment::btnHelpClick);
    return tab;
}

QWidget* TFrmAccessoriesPayment::buildBalanceTab()
{
    auto* tab = new QWidget(this);
    auto* lay = new QVBoxLayout(tab);
    lblPay1 = payment::heading(tab, text::toPay);
    lblPay1->setObjectName(u"lblPay1"_s);
    lay->addWidget(lblPay1);
    auto* row = new QHBoxLayout;
    lblBalance = new QLabel(text::currentBalance + FBlnMny.toString(), tab);
    lblBalance->setObjectName(u"lblBalance"_s);
    btnRefresh = payment::linkButton(tab, text::refresh, "btnRefresh");
    row->addWidget(lblBalance);
    row->addWidget(btnRefresh);
    row->addStretch();
    lay->addLayout(row);
    btnBalancePay = forms::button(tab, text::payNow, "btnBalancePay");
    btnBalancePay->setFixedSize(120, 34);
    // Stays disabled until refreshBalance finds a balance that covers the amount due.
    btnBalancePay->setEnabled(false);
    lay->addWidget(btnBalancePay);
    lay->addStretch();
    connect(btnRefresh, &QPushButton::clicked, this, &TFrmAccessoriesPayment::refreshBalance);
    connect(btnBalancePay, &QPushButton::clicked, this, &TFrmAccessoriesPayment::btnBalancePayClick);
    return tab;
}

QWidget* TFrmAccessoriesPayment::buildTransferTab()
{
    auto* tab = new QWidget(this);
    auto* lay = new QVBoxLayout(tab);
    auto* account = new QFrame(tab);
    account->setStyleSheet(u"QFrame{background:#fffdf3;border:1px solid #eadca6;border-radius:4px;}"
                           u"QLabel{border:0;background:transparent;}"_s);
    auto* al = new QVBoxLayout(account);
    al->addWidget(payment::heading(account, u"平台收款账户"_s));
    // The account lines can be selected with the mouse so that they can be copied.
    for (const QString& s : {kAccountHolder, kAccountNumber, kAccountBank}) {
        auto* l = new QLabel(s, account);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        al->addWidget(l);
    }
    lay->addWidget(account);
    lay->addWidget(new QLabel(text::noteCaption, tab));
    mmoNote = new QPlainTextEdit(tab);
    mmoNote->setObjectName(u"mmoNote"_s);
    mmoNote->setPlaceholderText(text::notePrompt);
    lay->addWidget(mmoNote, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(text::save, tab);
    btnCancel = new QPushButton(text::cancel, tab);
    btnSave->setObjectName(u"btnSave"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(mmoNote, &QPlainTextEdit::textChanged, this, &TFrmAccessoriesPayment::limitNote);
    connect(btnSave, &QPushButton::clicked, this, &TFrmAccessoriesPayment::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kCancelled); });
    return tab;
}

void TFrmAccessoriesPayment::setPayMoney(Money amount)
{
    // Writes the amount due into both the online and the balance headings, so the two tabs always
    // agree.
    PayMoney = amount;
    lblPay->setText(text::toPay + amount.toString());
    lblPay1->setText(text::toPay + amount.toString());
}

void TFrmAccessoriesPayment::prepare(const contracts::OrderPayment::Input& order)
{
    // A text that does not parse counts as zero.
    const auto amount = [](const QString& s) { return Money::parse(s).value_or(Money()); };
    const Money total = amount(order.OrderAmount), deposit = amount(order.Deposit), deduction = amount(order.Deduction);
    PMOrderID = order.DocEntry;
    lbldh->setText(u"订单单号："_s + order.DocNum);
    lbldh->setToolTip(order.DocNum);
    lblxm->setText(u"订单项目："_s + QString::number(order.VehicleCount));
    lblje->setText(u"订单金额："_s + total.toString());
    lblje->setToolTip(total.toString());
    // The deposit line stays empty unless the deposit or the deduction is positive.
    lblDj->setText(deposit > Money() || deduction > Money()
                       ? u"已付订金："_s + deposit.toString() + u"  余额抵扣："_s + deduction.toString()
                       : QString());
    // Example: a total of 100 with a deposit of 30 and a deduction of 20 leaves 50 due; a result
    // of zero or below is refused later by btnPayClick.
    setPayMoney(total - deposit - deduction);
    // Transfer orders open on the transfer tab and all others on the online tab.
    pgcPay->setCurrentWidget(order.ByTransfer ? tsTransfer : tsOnline);
}

// The note box takes at most kMaxNote characters; what goes past (typed or pasted) is cut off at once.
void TFrmAccessoriesPayment::limitNote()
{
    const QString s = mmoNote->toPlainText();
    if (s.size() <= kMaxNote)
        return;
    // Blocks the edit's signals so that setPlainText does not re-enter limitNote. The cursor is
    // then moved to the end, because setPlainText resets it.
    QSignalBlocker block(mmoNote);
    mmoNote->setPlainText(s.left(kMaxNote));
    QTextCursor c = mmoNote->textCursor();
    c.movePosition(QTextCursor::End);
    mmoNote->setTextCursor(c);
}

// ---- online ------------------------------------------------------------------------------------------------------

bool TFrmAccessoriesPayment::createPayRecord()
{
    // Clearing first means a failed call leaves no id from an earlier record for openPaymentPage
    // to use.
    FPayID.clear();
    FPayStatus.clear();
    const payment::Channel channel = rbBill99->isChecked() ? payment::Channel::Bill99 : payment::Channel::Alipay;
    const auto reply = remote::callForForm(this, context(), payment::kBusiness,
                                           payment::orderRecordParams(guid::newGuidString(), channel, PayMoney, PMOrderID));
    if (!reply)
        return false;
    const rpc::Table t = reply->dataset(0);
    // A missing column gives -1, and its value is then read as empty.
    const qsizetype idCol = t.fieldIndex(u"DatarowID");
    const qsizetype statCol = t.fieldIndex(u"PayStat");
    if (!t.rows.isEmpty()) {
        FPayID = idCol >= 0 ? t.rows[0][idCol].toText().trimmed() : QString();
        FPayStatus = statCol >= 0 ? t.rows[0][statCol].toText().trimmed() : QString();
    }
    // No record for an order that needs none: said on "重新付款" too, where saying nothing looks like a dead link.
    if (FPayID.isEmpty()) {
        services().messageDlg(text::alreadyDone, ui::Icon::Information, ui::Ok, this);
        return false;
    }
    // PayStat "0" is the state stateText reads as success, so an order already paid is not sent to
    // the site again.
    if (FPayStatus == u"0") {
        services().messageDlg(text::alreadyPaid, ui::Icon::Information, ui::Ok, this);
        return false;
    }
    return true;
}

void TFrmAccessoriesPayment::openPaymentPage()
{
    // The channel is read again here, so a re-pay uses whichever channel is checked at that
    // moment.
    const payment::Channel channel = rbBill99->isChecked() ? payment::Channel::Bill99 : payment::Channel::Alipay;
    const std::optional<QUrl> url =
        payment::paymentPageUrl(context().remote().settings().webSiteUrl(), channel, FPayID);
    // An address that cannot be built opens nothing, and no message is shown.
    if (url)
        services().openUrl(*url);
}

void TFrmAccessoriesPayment::btnPayClick()
{
    const auto busy = forms::disabledWhile(btnPay);
    // Refuses zero or negative amounts, for example when the deposit and the deduction cover the
    // whole total.
    if (PayMoney <= Money()) {
        services().messageDlg(text::amountPositive, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (!createPayRecord())
        return;
    openPaymentPage();
    // Switches to the result page (index 1) after a record was created, whether or not a page was
    // opened.
    pgcOnline->setCurrentIndex(1);
}

void TFrmAccessoriesPayment::btnRepayClick()
{
    const auto busy = forms::disabledWhile(btnRepay);
    if (!createPayRecord())
        return;
    // Re-pay stays on the result page and does not check the amount again.
    openPaymentPage();
}

void TFrmAccessoriesPayment::btnHelpClick()
{
    if (const std::optional<QUrl> url = payment::helpPageUrl(context().remote().settings().webSiteUrl()))
        services().openUrl(*url);
}

// ---- balance -----------------------------------------------------------------------------------------------------

void TFrmAccessoriesPayment::refreshBalance()
{
    const auto reply = remote::callForForm(this, context(), payment::kBusiness, payment::balanceParams());
    if (!reply)
        return;
    const rpc::Table t = reply->dataset(0);
    const qsizetype c = t.fieldIndex(u"BlcMny");
    // Reset before reading, so a reply without a BlcMny column or rows shows a zero balance; a
    // failed call returns early and keeps the previous figure and button state.
    FBlnMny = Money();
    if (c >= 0 && !t.rows.isEmpty()) {
        const rpc::Value& v = t.rows[0][c];
        // Takes the value directly when it is a currency value; otherwise it parses the text, and
        // text that does not parse gives zero.
        FBlnMny = v.isCurrency() ? v.currency() : Money::parse(v.toText()).value_or(Money());
    }
    lblBalance->setText(text::currentBalance + FBlnMny.toString());
    // The button is enabled when the amount due is no more than the balance: 50 due against 80
    // enables it, 50 against 40 disables it, and equal amounts enable it.
    btnBalancePay->setEnabled(PayMoney <= FBlnMny);
}

void TFrmAccessoriesPayment::btnBalancePayClick()
{
    ui::Message question{text::askPay, text::infoCaption, ui::Icon::Warning, ui::Yes | ui::No};
    // Only an explicit No stops the payment; any other answer goes on.
    if (services().showMessage(this, question) == ui::No)
        return;
    const auto reply = remote::callForForm(this, context(), payment::kBusiness, payment::balancePaymentParams(PMOrderID));
    if (!reply)
        return;
    // The server's message is shown as sent, and the dialog then closes with Ok.
    services().messageDlg(reply->msg(), ui::Icon::Information, ui::Ok, this);
    done(ui::modal::Ok);
}

// ---- transfer ----------------------------------------------------------------------------------------------------

void TFrmAccessoriesPayment::btnSaveClick()
{
    // The note is trimmed, so a note of only whitespace counts as empty, and the trimmed text is
    // what gets stored.
    const QString note = mmoNote->toPlainText().trimmed();
    if (note.isEmpty()) {
        services().messageDlg(text::noteEmpty, ui::Icon::Information, ui::Ok, this);
        mmoNote->setFocus();
        return;
    }
    const auto saved = remote::updateForForm(this, context(), payment::kOrderBusiness,
                                             payment::transferNoteParams(PMOrderID, note),
                                             remote::FailureNotice::infoBox(text::noteFailed));
    if (!saved)
        return;  // refused: the note was not stored, so nobody is told about it
    // The reminder goes out only for a note that was stored.
    const QString content =
        payment::transferReminder(context().remote().CorpShortName(), lbldh->toolTip(), note);
    // A reminder is a courtesy: the note stands whether or not it went out.
    context().chat().HWXOutSend(text::reminderCaption, content, QString(), 2, QString(), 1);
    services().messageDlg(text::noteSaved, ui::Icon::Information, ui::Ok, this);
    done(ui::modal::Ok);
}
