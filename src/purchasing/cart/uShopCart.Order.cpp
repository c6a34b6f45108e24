// The order page of the cart and the pages after it: the layout, going from the cart to the order page
// (the chosen lines, their preview and the order ids per invoice kind), the nine checks of "提交", the
// submission and the reminders for the new orders, and the navigation between the pages.

#include "purchasing/cart/uShopCart.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/Reminders.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

using namespace kq;

namespace {

// Makes an option box whose radios go into a child named "radios", where rebuildGroup finds them.
// Rows added later to the box's own layout, such as the balance row, come below the radios.
QGroupBox* group(const QString& title, QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    g->setFont(formFont(12));
    auto* col = new QVBoxLayout(g);
    col->setContentsMargins(8, 6, 8, 6);
    auto* radios = new QWidget(g);
    radios->setObjectName(QStringLiteral("radios"));
    auto* radioCol = new QVBoxLayout(radios);
    radioCol->setContentsMargins(0, 0, 0, 0);
    radioCol->setSpacing(2);
    col->addWidget(radios);
    return g;
}

}  // namespace

QWidget* TFrmShopCart::buildOrderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsOrder"));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(12, 6, 12, 8);
    col->setSpacing(6);

    // The preview grid is bound to the view tables, which BuildOrderPreview fills.
    std::tie(viewBox, gridView) = cardsBox(page, {"viewBox", "gridView"}, kbmtblCarTypeView, kbmtblPartView, true);
    viewBox->setFixedHeight(150);
    col->addWidget(viewBox);
    buildAddresses(page, col);
    col->addLayout(buildDeliveryOptions(page));
    col->addLayout(buildDeductionRow(page));
    buildOrderCommands(page, col);
    // The connections come last because they use the controls the builders above create.
    connectOrderPage();
    // The depot box stays hidden until the options show that one is needed.
    grpDepot->hide();
    return page;
}

void TFrmShopCart::buildAddresses(QWidget* page, QVBoxLayout* col)
{
    auto* head = new QHBoxLayout;
    auto* title = forms::caption(page, QStringLiteral("收货地址"), formFont(12));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    head->addWidget(title);
    head->addStretch(1);
    btnAddress = forms::button(page, QStringLiteral("增加收货地址"), "btnAddress");
    head->addWidget(btnAddress);
    col->addLayout(head);

    // Six columns. Column 5 carries the edit buttons as index widgets and holds no text.
    addressModel = new QStandardItemModel(0, 6, this);
    addressModel->setHorizontalHeaderLabels({QStringLiteral("是否默认"), QStringLiteral("收货人"), QStringLiteral("手机"),
                                             QStringLiteral("电话"), QStringLiteral("收货地址"), QStringLiteral("操作")});
    tvAddress = new QTableView(page);
    tvAddress->setObjectName(QStringLiteral("tvAddress"));
    tvAddress->setModel(addressModel);
    tvAddress->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvAddress->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrows choose an address; Tab goes on to the next control instead of round the table's cells forever.
    tvAddress->setTabKeyNavigation(false);
    tvAddress->verticalHeader()->hide();
    tvAddress->horizontalHeader()->setStretchLastSection(false);
    // The address takes what the other columns leave.
    tvAddress->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    const std::pair<int, int> widths[] = {{0, 70}, {1, 90}, {2, 110}, {3, 130}, {5, 100}};
    for (auto [column, width] : widths)
        tvAddress->setColumnWidth(column, width);
    tvAddress->setFixedHeight(104);
    tvAddress->setStyleSheet(QStringLiteral("QTableView::item:selected { background: rgb(255,255,0); color: black; }"));
    col->addWidget(tvAddress);
    // setModel installs a new selection model, so this connection has to come after it.
    connect(tvAddress->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { addressRowChanged(current.row()); });

    chkSendMsg = forms::checkBox(page, QStringLiteral("完成备货后发送短信通知"), "chkSendMsg", true);
    chkDefault = forms::checkBox(page, QStringLiteral("将当前选中的收货地址设为默认收货地址"), "chkDefault", true);
    auto* options = new QHBoxLayout;
    options->addWidget(chkSendMsg);
    options->addWidget(chkDefault);
    options->addStretch(1);
    col->addLayout(options);
}

QHBoxLayout* TFrmShopCart::buildDeliveryOptions(QWidget* page)
{
    grpSettlement = group(QStringLiteral("结算方式"), page);
    grpSettlement->setObjectName(QStringLiteral("grpSettlement"));
    auto* balanceRow = new QHBoxLayout;
    lblBalance = forms::caption(grpSettlement, QString(), formFont(12));
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    btnBalance = forms::button(grpSettlement, QStringLiteral("刷新"), "btnBalance");
    balanceRow->addWidget(lblBalance);
    balanceRow->addWidget(btnBalance);
    balanceRow->addStretch(1);
    // group() gave the box a QVBoxLayout, so the cast holds.
    static_cast<QVBoxLayout*>(grpSettlement->layout())->addLayout(balanceRow);
    // The groups start without buttons; rebuildGroup fills them for each address's options.
    settlementGroup = new QButtonGroup(this);
    grpLogistics = group(QStringLiteral("发货方式"), page);
    grpLogistics->setObjectName(QStringLiteral("grpLogistics"));
    logisticsGroup = new QButtonGroup(this);
    buildDepotBox(page);

    auto* options = new QHBoxLayout;
    options->addWidget(grpSettlement, 3);
    options->addWidget(grpLogistics, 2);
    options->addWidget(grpDepot, 4);
    return options;
}

void TFrmShopCart::buildDepotBox(QWidget* page)
{
    grpDepot = new QGroupBox(QStringLiteral("货运部"), page);
    grpDepot->setObjectName(QStringLiteral("grpDepot"));
    auto* grid = new QGridLayout(grpDepot);
    grid->setContentsMargins(8, 6, 8, 6);
    const auto readOnly = [this] {
        auto* e = new QLineEdit(grpDepot);
        e->setReadOnly(true);
        return e;
    };
    const auto caption = [this](const QString& text) { return forms::caption(grpDepot, text, formFont(12)); };
    // Despite its name, btnFrDpNtNm is a read-only line edit. It shows the depot's name and
    // carries its id property.
    btnFrDpNtNm = readOnly();
    btnFrDpNtNm->setObjectName(QStringLiteral("btnFrDpNtNm"));
    btnDepotPick = new QToolButton(grpDepot);
    btnDepotPick->setObjectName(QStringLiteral("btnDepotPick"));
    btnDepotPick->setText(QStringLiteral("…"));
    lblShortName = caption(QStringLiteral("货运部简称："));
    edtShortName = readOnly();
    lblDepotAddress = caption(QStringLiteral("货运部网点地址："));
    edtDepotAddress = readOnly();
    // The arrival station is filled from the address's FDArvTo by RefreshDlvOptions, not from the
    // depot.
    edtArriveTo = readOnly();

    // The depot picked with its button, then what is known of it, read-only over both columns.
    grid->addWidget(caption(QStringLiteral("货运部网点：")), 0, 0);
    grid->addWidget(btnFrDpNtNm, 0, 1);
    grid->addWidget(btnDepotPick, 0, 2);
    const std::pair<QLabel*, QLineEdit*> rows[] = {
        {lblShortName, edtShortName}, {lblDepotAddress, edtDepotAddress}, {caption(QStringLiteral("到站：")), edtArriveTo}};
    // The rows start under the depot line, and each field spans the name and button columns.
    int row = 1;
    for (auto [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
}

QHBoxLayout* TFrmShopCart::buildDeductionRow(QWidget* page)
{
    chkDDt = forms::checkBox(page, QStringLiteral("使用余额抵扣："), "chkDDt");
    cxcrncydtDdt = new QLineEdit(QStringLiteral("0.00"), page);
    cxcrncydtDdt->setObjectName(QStringLiteral("cxcrncydtDdt"));
    cxcrncydtDdt->setFixedWidth(110);
    cxcrncydtDdt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits and one decimal point only.
    cxcrncydtDdt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,9}(\\.\\d{0,2})?$")), cxcrncydtDdt));
    cxcrncydtDdt->setEnabled(false);
    lblOrderTotal = forms::caption(page, QString(), formFont(12));
    lblOrderTotal->setObjectName(QStringLiteral("lblOrderTotal"));
    lblOrderTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblToPay = forms::caption(page, QString(), formFont(12));
    lblToPay->setObjectName(QStringLiteral("lblToPay"));
    lblToPay->setStyleSheet(QStringLiteral("color: rgb(220,40,40); font-weight: bold; font-size: 15px;"));

    auto* row = new QHBoxLayout;
    row->addWidget(chkDDt);
    row->addWidget(cxcrncydtDdt);
    row->addSpacing(30);
    row->addWidget(lblOrderTotal);
    row->addSpacing(30);
    row->addWidget(lblToPay);
    row->addStretch(1);
    return row;
}

void TFrmShopCart::buildOrderCommands(QWidget* page, QVBoxLayout* col)
{
    auto* remark = new QHBoxLayout;
    mmoRemark = new QPlainTextEdit(page);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setPlaceholderText(QStringLiteral("选填，对本次交易的补充说明"));
    mmoRemark->setFixedHeight(48);
    remark->addWidget(forms::caption(page, QStringLiteral("订单备注："), formFont(12)));
    remark->addWidget(mmoRemark, 1);
    col->addLayout(remark);

    // The split notice stays hidden until BuildOrderPreview finds that the lines make more than
    // one order.
    lblSplit = forms::caption(page, cart::text::splitNotice, formFont(12));
    lblSplit->setObjectName(QStringLiteral("lblSplit"));
    lblSplit->setStyleSheet(QStringLiteral("color: rgb(220,40,40);"));
    lblSplit->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSplit);
    buttons->addStretch(1);
    btn4 = forms::button(page, QStringLiteral("上一步"), "btn4");
    btnSend = forms::button(page, QStringLiteral("提交"), "btnSend");
    btnCancel = forms::button(page, QStringLiteral("取消"), "btnCancel");
    for (QPushButton* b : {btn4, btnSend, btnCancel}) {
        b->setMinimumSize(100, 30);
        buttons->addWidget(b);
    }
    forms::fillButton(btnSend, kOrderOrange);
    col->addLayout(buttons);
}

void TFrmShopCart::connectOrderPage()
{
    connect(btnAddress, &QPushButton::clicked, this, &TFrmShopCart::btnAddressClick);
    connect(btnBalance, &QPushButton::clicked, this, &TFrmShopCart::btnBalanceClick);
    connect(btnDepotPick, &QToolButton::clicked, this, &TFrmShopCart::btnFrDpNtNmPropertiesButtonClick);
    connect(chkDDt, &QCheckBox::clicked, this, &TFrmShopCart::chkDDtClick);
    // textChanged fires for text set by code too, so every reset of the box elsewhere goes through
    // deductionChanged.
    connect(cxcrncydtDdt, &QLineEdit::textChanged, this, &TFrmShopCart::deductionChanged);
    // The amount is never left empty: an emptied box reads 0.
    connect(cxcrncydtDdt, &QLineEdit::editingFinished, this, [this] {
        if (cxcrncydtDdt->text().trimmed().isEmpty())
            cxcrncydtDdt->setText(QStringLiteral("0.00"));
    });
    // idToggled fires for the button turned off as well as the one turned on, so only the latter
    // triggers the handler.
    connect(settlementGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            settlementChanged();
    });
    connect(logisticsGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            logisticsChanged();
    });
    connect(btnSend, &QPushButton::clicked, this, &TFrmShopCart::btnSendClick);
    connect(btn4, &QPushButton::clicked, this, &TFrmShopCart::btn4Click);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmShopCart::btnCancelClick);
    bindEnterAsTab(cxcrncydtDdt);
    // Enter in the order remark goes on to "提交" (a remark is one line of text).
    auto* enter = new EnterAsTab(this);
    enter->bindTo(mmoRemark, btnSend);
}

// Builds the success or failure page. Both pages' cancel buttons share btnCancelClick, and "返回上一步"
// goes back to the order page.
QWidget* TFrmShopCart::buildResultPage(bool success)
{
    auto* page = new QWidget;
    page->setObjectName(success ? QStringLiteral("tsSuccess") : QStringLiteral("tsFailure"));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(80, 80, 80, 40);
    auto* title = largeLabel(page, success ? QStringLiteral("数据成功递交") : QStringLiteral("数据递交失败"), QString(),
                             22, success ? QStringLiteral("rgb(40,140,60)") : QStringLiteral("rgb(210,50,40)"));
    auto* body = forms::caption(
        page,
        success ? QStringLiteral("您录入的配件采购单信息已经成功递交，我们会尽快为您进行采购，请耐心等待！")
                : QStringLiteral("您录入的配件采购单信息尚未成功递交，您可以根据实际情况返回上一步重新递交或者选择其它操作。"),
        formFont(12));
    body->setWordWrap(true);
    col->addWidget(title);
    col->addSpacing(16);
    col->addWidget(body);
    col->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (success) {
        btnOK = forms::button(page, QStringLiteral("完成"), "btnOK");
        btnOK->setMinimumSize(110, 32);
        buttons->addWidget(btnOK);
        connect(btnOK, &QPushButton::clicked, this, &TFrmShopCart::btnOKClick);
    } else {
        btn3 = forms::button(page, QStringLiteral("返回上一步"), "btn3");
        btnCancelFail = forms::button(page, QStringLiteral("取消"), "btnCancelFail");
        for (QPushButton* b : {btn3, btnCancelFail}) {
            b->setMinimumSize(110, 32);
            buttons->addWidget(b);
        }
        connect(btn3, &QPushButton::clicked, this, &TFrmShopCart::btn3Click);
        connect(btnCancelFail, &QPushButton::clicked, this, &TFrmShopCart::btnCancelClick);
    }
    col->addLayout(buttons);
    return page;
}

// ---- to the order page ---------------------------------------------------------------------------------------

void TFrmShopCart::btnPchClick()
{
    // The totals are recomputed first, so the checks and the balance cap below use the current
    // ticks.
    showTotals();
    if (!kbmtblCarType->active() || kbmtblCarType->isEmpty()) {
        services().messageDlg(cart::text::emptyCart, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (FTotalM <= Money()) {
        services().messageDlg(cart::text::zeroTotal, ui::Icon::Information, ui::Ok, this);
        return;
    }
    CollectSelectedLines();
    BuildOrderPreview();
    // The page is shown before the addresses are fetched. GetDlvAddress picks the address and
    // computes its options.
    showPage(pgOrder);
    GetDlvAddress();
    lblOrderTotal->setText(QStringLiteral("单据合计金额：¥") + cart::moneyText(FTotalM));
    lblToPay->setText(QStringLiteral("待支付:") + cart::moneyText(FTotalM));
    // The balance is fetched after the total is set, since CanUseMny is capped by FTotalM.
    btnBalanceClick();
    chkDDt->setChecked(false);
}

// Keeps the ids of the lines that are ticked and still tickable, in band order. It also keeps
// their vehicles' ids, each once, in first-seen order.
void TFrmShopCart::CollectSelectedLines()
{
    FPartIDList.clear();
    FCarTypeIDList.clear();
    for (TkqBand* b : lineBands()) {
        if (!b->showCheckBtn || !b->CtlCheckBtn()->Checked())
            continue;
        FPartIDList << b->UserData1;
        if (!FCarTypeIDList.contains(b->UserData2))
            FCarTypeIDList << b->UserData2;
    }
}

void TFrmShopCart::BuildOrderPreview()
{
    kbmtblCarTypeView->close();
    kbmtblPartView->close();
    QList<RowValues> lines;
    QStringList billTypes;
    // The filter is dropped so that findRow sees every line. An id that is no longer found is
    // skipped.
    kbmtblPart->setFiltered(false);
    for (const QString& id : FPartIDList) {
        const int row = kbmtblPart->findRow({QStringLiteral("DocEntry")}, {id});
        if (row < 0)
            continue;
        lines << kbmtblPart->rowValues(row);
        // billTypes runs parallel to the found lines, giving one invoice kind per line for
        // assignOrderIds.
        billTypes << kbmtblPart->value(row, u"BillType").toString();
    }
    kbmtblPartView->loadFrom(kbmtblPart->fieldDefs(), lines);
    // The sums are built before the vehicle view opens, so onCarTypeLabel finds them when the
    // bands are made.
    m_viewSums = sumsByVehicle(kbmtblPartView);
    QString ids[3];
    cart::assignOrderIds(billTypes, ids, [] { return NewGuidString(); });
    FPurchaseID1 = ids[0];
    FPurchaseID2 = ids[1];
    FPurchaseID3 = ids[2];
    // The split notice shows only when the chosen lines make more than one order.
    lblSplit->setVisible(cart::orderCount(ids) > 1);

    QList<RowValues> vehicles;
    // The vehicles keep the cart's order, not the order of FCarTypeIDList.
    for (int r = 0; r < kbmtblCarType->recordCount(); ++r)
        if (FCarTypeIDList.contains(kbmtblCarType->value(r, u"SCVID").toString()))
            vehicles << kbmtblCarType->rowValues(r);
    kbmtblCarTypeView->close();
    kbmtblCarTypeView->loadFrom(kbmtblCarType->fieldDefs(), vehicles);  // opening it builds the preview
    kbmtblCarTypeView->open();
}

// ---- submitting ----------------------------------------------------------------------------------------------

void TFrmShopCart::btnSendClick()
{
    // From the first check to the answer of the submission "提交" does nothing more: the calls on the way keep
    // the window live, and a second submission would send the reminders twice.
    if (m_sending)
        return;
    // The scope guard clears the flag and re-enables the button on every way out. forms::guarded
    // keeps it from touching the form if it is gone.
    m_sending = true;
    btnSend->setEnabled(false);
    const auto release = qScopeGuard(forms::guarded(this, [this] {
        m_sending = false;
        btnSend->setEnabled(true);
    }));
    ui::UiServices& ui = services();
    // Every box below waits in its own loop, and the cart may be closed meanwhile: what follows runs only if not.
    const auto tell = [&](const QString& text) { return forms::survives(this, [&] { ui.showInfoBox(text, this); }); };
    const auto refuse = [&](const QString& text, const std::function<void()>& then) {
        if (tell(text))
            then();
    };
    // The nine checks run in order. Each refusal shows its message and then, only if the cart is
    // still open, focuses or opens the thing to fix.
    const int row = currentAddressRow();
    // 1-3: an address with a receiver and an address text.
    if (row < 0) {
        refuse(cart::text::addAddress, [this] { btnAddress->setFocus(); });
        return;
    }
    if (kbmtblAddress->value(row, u"Linkman").toString().isEmpty()
        || kbmtblAddress->value(row, u"ShowAddress").toString().trimmed().isEmpty()) {
        refuse(cart::text::completeAddress, [this] { EditDlvAddress(); });
        return;
    }
    // 4-6: settlement, logistics and, where one is needed, the freight depot.
    if (!settlementGroup->checkedButton()) {
        refuse(cart::text::chooseSettlement, [this] { grpSettlement->setFocus(); });
        return;
    }
    if (!logisticsGroup->checkedButton()) {
        refuse(cart::text::chooseLogistics, [this] { grpLogistics->setFocus(); });
        return;
    }
    // A depot is needed in an own area or for a fetched logistics style (id above 0); the
    // automatic option (id 0) needs none.
    const bool needsDepot = FIsSprtDtrt == 1 || logisticsGroup->id(logisticsGroup->checkedButton()) > 0;
    if (needsDepot && btnFrDpNtNm->property("DatarowID").toString().trimmed().isEmpty()) {
        refuse(cart::text::chooseDepot, [this] { btnFrDpNtNmPropertiesButtonClick(); });
        return;
    }
    // 7-9: the deduction.
    const Money deduction = chkDDt->isChecked() ? deductionValue().value_or(Money()).rounded(2) : Money();
    if (chkDDt->isChecked()) {
        if (deduction <= Money()) {
            refuse(cart::text::deductionPositive, [this] { cxcrncydtDdt->setFocus(); });
            return;
        }
        if (deduction > CanUseMny) {
            refuse(cart::deductionTooHigh(CanUseMny), [this] { cxcrncydtDdt->setFocus(); });
            return;
        }
    } else if (chkDDt->isEnabled()) {
        const auto useBalance = forms::unlessClosed(
            this, [&] { return std::optional(ui.askYesNo(cart::text::unusedBalance, cart::text::infoCaption, this)); });
        if (!useBalance)
            return;
        if (*useBalance) {
            chkDDt->setChecked(true);
            chkDDtClick();
            return;
        }
    }

    // The split notice is shown again as information; only a closed window stops the submission.
    if (!lblSplit->isHidden() && !tell(cart::text::splitInfo))
        return;
    bool deductible = true;
    // The server checks the deduction only when there is one. CheckDeduction shows its own
    // refusal, so a refusal only returns here.
    if (deduction > Money() && (!forms::survives(this, [&] { deductible = CheckDeduction(deduction); }) || !deductible))
        return;

    showPage(pgSending);
    bool done = false;
    // If the cart was closed during the submission, nothing further is done.
    if (!forms::survives(this, [&] { done = SubmitOrders(); }))
        return;
    if (done) {
        sendReminders();
        showPage(pgSuccess);
    } else {
        showPage(pgFailure);
        services().messageDlg(LockErrorMsg, ui::Icon::Warning, ui::Ok, this);
    }
}

// A reply is taken as accepted only when its msgId is 1; a missing msgId counts as 0. A refusal
// keeps the reply's message in LockErrorMsg and shows it. A failed call just returns false.
bool TFrmShopCart::CheckDeduction(Money amount)
{
    const auto reply = remote::callForForm(this, context(), cart::kBusiness, cart::deductionCheckParams(amount));
    if (!reply)
        return false;
    if (reply->msgId().value_or(0) == 1)
        return true;
    LockErrorMsg = reply->msg();
    services().showInfoBox(LockErrorMsg, this);
    return false;
}

// Relies on btnSendClick's checks: an address row exists and both groups have a checked button.
bool TFrmShopCart::SubmitOrders()
{
    const int row = currentAddressRow();
    cart::Submission s;
    s.purchaseIds[0] = FPurchaseID1;
    s.purchaseIds[1] = FPurchaseID2;
    s.purchaseIds[2] = FPurchaseID3;
    s.remark = mmoRemark->toPlainText();
    s.linkman = kbmtblAddress->value(row, u"Linkman").toString();
    s.areaCode = kbmtblAddress->value(row, u"AreaCode").toString();
    s.linkTel = kbmtblAddress->value(row, u"LinkTel").toString();
    s.extsNum = kbmtblAddress->value(row, u"ExtsNum").toString();
    s.linkPhone = kbmtblAddress->value(row, u"LinkPhone").toString();
    s.settlementItem = settlementGroup->checkedButton()->text();
    s.logistics = logisticsGroup->checkedButton()->text();
    s.arriveTo = kbmtblAddress->value(row, u"FDArvTo").toString();
    s.depotId = btnFrDpNtNm->property("DatarowID").toString();
    s.districts = FNow;
    s.showAddress = kbmtblAddress->value(row, u"ShowAddress").toString();
    // The text message is asked for only while the box is visible, that is, when the address has a
    // mobile number.
    s.sendMessage = chkSendMsg->isChecked() && !chkSendMsg->isHidden();
    s.lineIds = FPartIDList;
    s.deduction = chkDDt->isChecked() ? deductionValue().value_or(Money()).rounded(2) : Money();
    if (chkDefault->isEnabled() && chkDefault->isChecked())
        s.defaultAddressId = kbmtblAddress->value(row, u"DatarowID").toString();
    // Each submission gets a fresh temporary id, kept in m_lastTempId. A retry from the failure
    // page keeps the same purchase ids.
    s.tempId = NewGuidString();
    m_lastTempId = s.tempId;
    const auto reply = remote::callForForm(this, context(), cart::kBusiness, cart::submitParams(s),
                                           remote::FailureNotice::silent());
    if (!reply) {
        // The failure is silent here. Its text goes to LockErrorMsg, which btnSendClick shows with
        // the failure page.
        LockErrorMsg = remote::queryErrorText();
        return false;
    }
    if (reply->msgId().value_or(0) == 1)
        return true;
    LockErrorMsg = reply->msg();
    return false;
}

void TFrmShopCart::sendReminders()
{
    const QString content = context().remote().CorpShortName() + cart::text::reminderText;
    // Empty ids are skipped, so only orders that were given an id get a reminder.
    for (const QString& id : {FPurchaseID1, FPurchaseID2, FPurchaseID3}) {
        if (id.isEmpty())
            continue;
        // A reminder is a courtesy: the orders stand whether or not it went out.
        context().chat().HWXOutSend(cart::text::reminderCaption, content, id, 2, QString(), 1);
    }
}

// ---- navigation ----------------------------------------------------------------------------------------------

void TFrmShopCart::btn4Click()
{
    showPage(pgCart);
    // With no address in use, the next GetDlvAddress picks the default address again. The cleared
    // flag and districts make RefreshDlvOptions compute afresh.
    FNowAddressID.clear();
    FNow = {};
    FOptionsComputed = false;
    FNowSettlment.clear();
    grpDepot->hide();
}

void TFrmShopCart::btnCancelClick()
{
    // The cart closes with Cancel only when the user confirms.
    if (services().askYesNo(cart::text::askCancel, cart::text::cancelCaption, this, ui::No))
        done(ui::modal::Cancel);
}

void TFrmShopCart::btn3Click()
{
    // Back to the order page with its choices, preview and purchase ids as they were, so the same
    // orders can be submitted again.
    showPage(pgOrder);
}

void TFrmShopCart::btnOKClick()
{
    // Closes the cart with kCheckedOut, the result that tells the caller the orders went through.
    done(kCheckedOut);
}
