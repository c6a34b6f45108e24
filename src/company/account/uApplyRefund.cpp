/*
 * Runs the withdrawal application dialog as two pages in a stacked widget: the application form
 * and a bank-account picker. prepare reads the balance, loads the server's template row into
 * kbmtblRefund and fills in the fields of a new record through RecordDialogCore; it is what
 * creates the row that submit writes into. Confirming an account copies its four fields from
 * kbmtblBank into the refund row and then into the read-only edits. submit rereads the balance,
 * checks the amount, writes the form into the row, rereads the balance again, saves through
 * RecordDialogCore, then asks the server to submit the saved entry and sends a reminder.
 */
#include "company/account/uApplyRefund.h"

#include "company/RecordGrid.h"
#include "company/account/Withdrawal.h"
#include "company/accounts/uCompanyBankDetail.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/RecordDialogCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace withdrawal;

namespace {

const QList<records::ColumnSpec> kBankColumns = {
    {QStringLiteral("AcctBank"), QStringLiteral("开户银行")},
    {QStringLiteral("AcctSub"), QStringLiteral("开户支行")},
    {QStringLiteral("AcctNum"), QStringLiteral("银行账户账号")},
    {QStringLiteral("AcctName"), QStringLiteral("银行账户名称")},
};
// The same field names exist in both tables; btnConfirmClick copies them from the chosen account
// into the refund row.
const QStringList kAccountFields = {QStringLiteral("AcctBank"), QStringLiteral("AcctSub"), QStringLiteral("AcctNum"),
                                    QStringLiteral("AcctName")};

// A caption with the red mark of a required field.
QLabel* required(const QString& caption, QWidget* parent)
{
    // Rich text is needed for the coloured asterisk span.
    auto* l = new QLabel(QStringLiteral("<span style='color:#D0021B'>*</span> ") + caption, parent);
    l->setTextFormat(Qt::RichText);
    return l;
}

QLineEdit* readOnlyField(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #F4F6F8; }"));
    return e;
}

// The column of a page: its title in `font` at the top, `margins` inside.
QVBoxLayout* titledColumn(QWidget* page, const QString& title, const QFont& font, const QMargins& margins)
{
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(margins);
    auto* label = new QLabel(title, page);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1F4E79; font-weight: bold;"));
    col->addWidget(label);
    return col;
}

}  // namespace

TFrmApplyRefund::TFrmApplyRefund(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmApplyRefund"), text::dialogCaption);
    kbmtblRefund = new MemTable(this);
    kbmtblBank = new MemTable(this);
    // m_record watches kbmtblRefund as table kTable keyed by kKey; its SaveChanges in submit is
    // what stores the row.
    m_record = new records::RecordDialogCore(context, this, kBusiness);
    m_record->monitor(kTable, kKey, kbmtblRefund);
    // A refused save shows the server's reason: the dialog has no words of its own for it.
    m_record->setShowRefusalReason(true);

    // The application page is added first, so it is the page shown when the dialog opens.
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->addWidget(buildApplicationPage());
    pcMain->addWidget(buildBankPage());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pcMain);
    resize(560, 470);
    FormCreate();
}

TFrmApplyRefund::~TFrmApplyRefund() = default;

QWidget* TFrmApplyRefund::buildApplicationPage()
{
    tsApply = new QWidget(this);
    tsApply->setObjectName(QStringLiteral("tsApply"));
    QVBoxLayout* col = titledColumn(tsApply, QStringLiteral("申请退款"), formFont(16), QMargins(20, 16, 20, 12));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(9);
    lblBalance = new QLabel(tsApply);
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    lblBalance->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));
    form->addRow(QStringLiteral("可用金额："), lblBalance);

    edtApplyMoney = new QLineEdit(tsApply);
    edtApplyMoney->setObjectName(QStringLiteral("edtApplyMoney"));
    // Digits and one point with up to four decimals: nothing unreadable can be typed or pasted.
    edtApplyMoney->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,14}(\\.\\d{0,4})?$")), edtApplyMoney));
    form->addRow(required(QStringLiteral("申请提现金额："), tsApply), edtApplyMoney);

    auto* kinds = new QWidget(tsApply);
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    rbBank = new QRadioButton(QStringLiteral("银行转账"), kinds);
    rbBank->setObjectName(QStringLiteral("rbBank"));
    rbCash = new QRadioButton(QStringLiteral("现金结算"), kinds);
    rbCash->setObjectName(QStringLiteral("rbCash"));
    // The cash option is hidden, so bank transfer stays chosen, the bank panel stays visible and
    // PayKind is saved as pkBankTransfer.
    rbBank->setChecked(true);
    rbCash->setVisible(false);
    kindRow->addWidget(rbBank);
    kindRow->addWidget(rbCash);
    kindRow->addStretch(1);
    form->addRow(QStringLiteral("付款方式："), kinds);

    pnlBank = new QWidget(tsApply);
    pnlBank->setObjectName(QStringLiteral("pnlBank"));
    auto* bankForm = new QFormLayout(pnlBank);
    bankForm->setContentsMargins(0, 0, 0, 0);
    bankForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bankForm->setHorizontalSpacing(10);
    bankForm->setVerticalSpacing(9);
    auto* bankRow = new QHBoxLayout;
    edtAcctBank = readOnlyField(QStringLiteral("edtAcctBank"), pnlBank);
    btnBank = new QToolButton(pnlBank);
    btnBank->setObjectName(QStringLiteral("btnBank"));
    btnBank->setText(QStringLiteral("选择…"));
    bankRow->addWidget(edtAcctBank, 1);
    bankRow->addWidget(btnBank);
    bankForm->addRow(required(QStringLiteral("开户银行："), pnlBank), bankRow);
    edtAcctSub = readOnlyField(QStringLiteral("edtAcctSub"), pnlBank);
    bankForm->addRow(QStringLiteral("开户支行："), edtAcctSub);
    // Read-only and filled from the chosen account, which may hold up to 50 characters: no length limit here.
    edtAcctNum = readOnlyField(QStringLiteral("edtAcctNum"), pnlBank);
    disableInputMethod(edtAcctNum);
    bankForm->addRow(QStringLiteral("银行账户账号："), edtAcctNum);
    edtAcctName = readOnlyField(QStringLiteral("edtAcctName"), pnlBank);
    bankForm->addRow(QStringLiteral("银行账户名称："), edtAcctName);
    form->addRow(pnlBank);

    mmoRemark = new QPlainTextEdit(tsApply);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setFixedHeight(76);
    form->addRow(QStringLiteral("备注："), mmoRemark);
    col->addLayout(form);

    auto* legend = required(QStringLiteral("表示该项为必填项"), tsApply);
    legend->setStyleSheet(QStringLiteral("color: #666666;"));
    col->addWidget(legend);
    col->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnSubmit = forms::button(tsApply, QStringLiteral("提交"), "btnSubmit");
    btnCancel = forms::button(tsApply, QStringLiteral("取消"), "btnCancel");
    for (QPushButton* b : {btnSubmit, btnCancel})
        b->setMinimumWidth(90);
    buttons->addStretch(1);
    buttons->addWidget(btnSubmit);
    buttons->addWidget(btnCancel);
    col->addLayout(buttons);

    // The bank panel is shown only while bank transfer is chosen.
    connect(rbBank, &QRadioButton::toggled, pnlBank, &QWidget::setVisible);
    connect(btnBank, &QToolButton::clicked, this, &TFrmApplyRefund::btnBankClick);
    connect(btnSubmit, &QPushButton::clicked, this, &TFrmApplyRefund::btnSubmitClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    bindEnterAsTab(edtApplyMoney);
    // Enter on the read-only bank field opens the account page (see eventFilter).
    edtAcctBank->installEventFilter(this);
    return tsApply;
}

QWidget* TFrmApplyRefund::buildBankPage()
{
    tsBank = new QWidget(this);
    tsBank->setObjectName(QStringLiteral("tsBank"));
    QVBoxLayout* col = titledColumn(tsBank, QStringLiteral("银行账户信息"), formFont(16), QMargins(12, 12, 12, 12));
    bankModel = new records::RecordTableModel(kbmtblBank, this);
    bankModel->setColumnSpecs(kBankColumns);
    grdBank = company::makeRecordGrid(tsBank, QStringLiteral("grdBank"), bankModel);
    col->addWidget(grdBank, 1);
    // The notice is a child of the grid's viewport so it overlays the empty grid; eventFilter
    // keeps it covering the viewport when that resizes.
    lblNoBank = new QLabel(text::noAccounts, grdBank->viewport());
    lblNoBank->setObjectName(QStringLiteral("lblNoBank"));
    lblNoBank->setAlignment(Qt::AlignCenter);
    lblNoBank->setStyleSheet(QStringLiteral("color: #888888;"));
    // The viewport is filtered for resizes and the grid itself for Enter.
    grdBank->viewport()->installEventFilter(this);
    grdBank->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    btnBankAdd = forms::button(tsBank, QStringLiteral("新增"), "btnBankAdd");
    btnBankEdit = forms::button(tsBank, QStringLiteral("修改"), "btnBankEdit");
    btnConfirm = forms::button(tsBank, QStringLiteral("确认"), "btnConfirm");
    btnBankCancel = forms::button(tsBank, QStringLiteral("取消"), "btnBankCancel");
    buttons->addWidget(btnBankAdd);
    buttons->addWidget(btnBankEdit);
    buttons->addStretch(1);
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnBankCancel);
    col->addLayout(buttons);

    connect(btnConfirm, &QPushButton::clicked, this, &TFrmApplyRefund::btnConfirmClick);
    // A double click confirms only while accounts exist, that is, while btnConfirm is enabled.
    connect(grdBank, &QTableView::doubleClicked, this, [this] {
        if (btnConfirm->isEnabled())
            btnConfirmClick();
    });
    connect(btnBankCancel, &QPushButton::clicked, this, &TFrmApplyRefund::showApplicationPage);
    connect(btnBankAdd, &QPushButton::clicked, this, &TFrmApplyRefund::btnBankAddClick);
    connect(btnBankEdit, &QPushButton::clicked, this, &TFrmApplyRefund::btnBankEditClick);
    return tsBank;
}

bool TFrmApplyRefund::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the bank field opens the account page; Enter on the grid confirms only when it has
    // rows, and otherwise passes on to the base filter.
    if (event->type() == QEvent::KeyPress && EnterAsTab::isEnterKey(static_cast<QKeyEvent*>(event))) {
        if (watched == edtAcctBank) {
            btnBankClick();
            return true;
        }
        if (grdBank && watched == grdBank && kbmtblBank->recordCount() > 0) {
            btnConfirmClick();
            return true;
        }
    }
    if (grdBank && watched == grdBank->viewport() && event->type() == QEvent::Resize)
        lblNoBank->setGeometry(grdBank->viewport()->rect());
    return TFrmBase::eventFilter(watched, event);
}

void TFrmApplyRefund::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // Shows the balance read by prepare or the latest refresh each time the dialog appears, then
    // puts the cursor in the amount.
    lblBalance->setText(pBalance.toString());
    focusAmount();
}

QString TFrmApplyRefund::docEntry() const
{
    // Empty while the refund table is not active.
    return kbmtblRefund->active() ? kbmtblRefund->value(kKey).toString() : QString();
}

void TFrmApplyRefund::showApplicationPage()
{
    pcMain->setCurrentWidget(tsApply);
}

Money TFrmApplyRefund::readBalance()
{
    // A failed call, a missing BlcMny column or no rows gives zero; a currency value is used
    // directly, and any other value is parsed from its text, with unreadable text giving zero.
    const auto reply = remote::callForForm(this, context(), kBusiness, balanceParams());
    if (!reply)
        return Money();
    const rpc::Table t = reply->dataset(0);
    const qsizetype c = t.fieldIndex(u"BlcMny");
    if (c < 0 || t.rows.isEmpty())
        return Money();
    const rpc::Value& v = t.rows.first()[c];
    return v.isCurrency() ? v.currency() : Money::parse(v.toText()).value_or(Money());
}

bool TFrmApplyRefund::prepare()
{
    pBalance = readBalance();
    lblBalance->setText(pBalance.toString());
    const auto reply = remote::callForForm(this, context(), kBusiness, templateParams());
    if (!reply)
        return false;
    records::loadDataset(*reply, 0, *kbmtblRefund);
    // The append mode and beginWrite come before the field values; post only completes the row in
    // the memory table, and nothing reaches the server until submit.
    m_record->TableAction = taAppend;
    m_record->beginWrite(*kbmtblRefund, kKey);
    kbmtblRefund->setValue(u"Status", recNew);
    kbmtblRefund->setValue(u"CorpID", m_record->corpGuid());
    kbmtblRefund->setValue(u"Approvel", apvPending);
    kbmtblRefund->setValue(u"CreMan", m_record->userGuid());
    kbmtblRefund->post();
    return true;
}

void TFrmApplyRefund::focusAmount()
{
    edtApplyMoney->setFocus();
    edtApplyMoney->selectAll();
}

// ---- the account page ---------------------------------------------------------------------------------------------

bool TFrmApplyRefund::loadAccounts(const QString& focusId)
{
    // When the call fails, the rows already loaded stay as they were.
    const auto reply = remote::callForForm(this, context(), kBusiness, accountParams());
    if (reply) {
        records::loadDataset(*reply, 0, *kbmtblBank);
        grdBank->resizeColumnsToContents();
        for (int c = 0; c < bankModel->columnCount(); ++c)
            grdBank->setColumnWidth(c, std::max(grdBank->columnWidth(c) + 12, 90));
    }
    const bool any = kbmtblBank->active() && kbmtblBank->recordCount() > 0;
    // The account with focusId is selected when the id is non-empty and locate finds it; otherwise
    // the first row is selected.
    if (any && !(focusId.isEmpty() || !kbmtblBank->locate(u"DatarowID", focusId)))
        grdBank->selectRow(kbmtblBank->currentRow());
    else if (any)
        grdBank->selectRow(0);
    // Confirm and edit are enabled only when there are rows; the notice shows otherwise.
    btnConfirm->setEnabled(any);
    btnBankEdit->setEnabled(any);
    lblNoBank->setVisible(!any);
    lblNoBank->setGeometry(grdBank->viewport()->rect());
    // Reports whether the call succeeded, even when it returned no accounts.
    return reply.has_value();
}

void TFrmApplyRefund::btnBankClick()
{
    pcMain->setCurrentWidget(tsBank);
    // The accounts are reloaded each time the page opens.
    loadAccounts();
    grdBank->setFocus();
}

void TFrmApplyRefund::btnConfirmClick()
{
    if (!kbmtblBank->active() || kbmtblBank->recordCount() == 0)
        return;
    // The refund row is opened for editing, given the chosen account's four fields, and posted
    // before they are shown.
    kbmtblRefund->edit();
    for (const QString& field : kAccountFields)
        kbmtblRefund->setValue(field, kbmtblBank->value(field));
    kbmtblRefund->post();
    showAccountFields();
    showApplicationPage();
    mmoRemark->setFocus();
}

void TFrmApplyRefund::showAccountFields()
{
    edtAcctBank->setText(kbmtblRefund->value(u"AcctBank").toString());
    edtAcctSub->setText(kbmtblRefund->value(u"AcctSub").toString());
    edtAcctNum->setText(kbmtblRefund->value(u"AcctNum").toString());
    edtAcctName->setText(kbmtblRefund->value(u"AcctName").toString());
}

void TFrmApplyRefund::btnBankAddClick()
{
    // An empty id asks the detail dialog for a new account; a non-empty returned id reloads the
    // list and selects that account, and an empty one leaves the list as it is.
    const QString id = runCompanyBankDetail(context(), this, QString());
    if (!id.isEmpty())
        loadAccounts(id);
}

void TFrmApplyRefund::btnBankEditClick()
{
    if (!kbmtblBank->active() || kbmtblBank->recordCount() == 0)
        return;
    const QString id = runCompanyBankDetail(context(), this, kbmtblBank->value(u"DatarowID").toString());
    if (!id.isEmpty())
        loadAccounts(id);
}

// ---- submitting ---------------------------------------------------------------------------------------------------

void TFrmApplyRefund::btnSubmitClick()
{
    // The guard is held for the whole click, across both remote calls and the messages.
    const auto enable = forms::disabledWhile(btnSubmit);
    // The dialog closes with Ok only when submit returned true; on any failure it stays open.
    if (submit())
        done(ui::modal::Ok);
}

bool TFrmApplyRefund::refreshBalance()
{
    Money balance;
    // When survives reports false, pBalance keeps its old value and the submit stops.
    if (!forms::survives(this, [&] { balance = readBalance(); }))
        return false;
    pBalance = balance;
    return true;
}

bool TFrmApplyRefund::submit()
{
    // The balance is reread first so the amount is checked against the current value, not the one
    // read when the dialog opened.
    if (!refreshBalance())
        return false;
    const QString message = checkAmount(edtApplyMoney->text(), pBalance);
    if (!message.isEmpty()) {
        services().messageDlg(message, ui::Icon::Information, ui::Ok, this);
        focusAmount();
        return false;
    }
    // checkAmount passed, so parseAmount has a value here.
    const Money amount = *parseAmount(edtApplyMoney->text());
    // A bank account is required only for bank transfer.
    if (rbBank->isChecked() && kbmtblRefund->value(u"AcctBank").toString().isEmpty()) {
        services().messageDlg(text::chooseBank, ui::Icon::Information, ui::Ok, this);
        edtAcctBank->setFocus();
        return false;
    }
    // The form's values go into the row before the second balance read, so a rejection below
    // leaves them in the row.
    kbmtblRefund->edit();
    kbmtblRefund->setValue(u"ApplyMoney", QVariant::fromValue(amount));
    kbmtblRefund->setValue(u"PayKind", rbBank->isChecked() ? pkBankTransfer : pkCash);
    kbmtblRefund->setValue(u"Remark", mmoRemark->toPlainText());
    kbmtblRefund->post();

    // The balance is read again and now compared signed: with a balance of -50 and an amount of
    // 30, checkAmount allows up to 50, but 30 > -50 fails here.
    if (!refreshBalance())
        return false;
    lblBalance->setText(pBalance.toString());
    const QString over = checkAgainstBalance(amount, pBalance);
    if (!over.isEmpty()) {
        services().messageDlg(over, ui::Icon::Information, ui::Ok, this);
        // The row is left in edit state; the post below closes any such pending edit on the next
        // attempt before saving.
        kbmtblRefund->edit();
        focusAmount();
        return false;
    }

    if (kbmtblRefund->state() != MemTable::State::Browse)
        kbmtblRefund->post();
    bool saved = false;
    // A failed save, or one that survives reports false for, stops here with the dialog still
    // open.
    if (!forms::survives(this, [&] { saved = m_record->SaveChanges(); }) || !saved)
        return false;

    // The key is read after the save, from the saved row, and is sent as BillID in the submit
    // request.
    const QString id = docEntry();
    remote::BusinessReply reply;
    if (!forms::survives(this, [&] { reply = remote::updateBusiness(context().remote(), kBusiness, submitParams(id)); }))
        return false;
    if (!reply.ok()) {
        // The server's refusal (the amount past the balance) is told as it came; other failures as a failed query.
        const QString reason =
            reply.status == remote::BusinessReply::Status::Refused ? reply.value.record().text(u"Message") : QString();
        remote::reportFailure(kBusiness, reply, services(), this,
                              reason.isEmpty() ? remote::FailureNotice::queryError()
                                               : remote::FailureNotice::message(reason));
        return false;
    }
    // The reminder goes out only after the server accepted the submission, with the company's
    // short name before the content text.
    context().chat().HWXOutSend(text::reminderCaption, context().remote().CorpShortName() + text::reminderContent, id,
                                6, QString(), 1);
    // The success message is shown before true is returned, so it appears before the dialog closes
    // with Ok.
    services().messageDlg(text::submitted, ui::Icon::Information, ui::Ok, this);
    return true;
}
