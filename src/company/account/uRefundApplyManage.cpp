/*
 * Lists the company's withdrawal applications of one state at a time, within a range of entry
 * dates. Four checkable actions in an exclusive group, offered on the ribbon, choose the state.
 * showState stores the state in DocKind, and LoadList passes it to the business call together with
 * the dates. Dataset 0 of the reply fills the bill table behind the grid, and dataset 1 fills the
 * user table that turns CreMan and AprMan into names. "新增提现申请", as a button or as an action, opens
 * TFrmApplyRefund and reloads the list after it closes.
 */
#include "company/account/uRefundApplyManage.h"

#include "company/RecordGrid.h"
#include "company/account/AccountLedger.h"
#include "company/account/Withdrawal.h"
#include "company/account/uApplyRefund.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/RecordDialogCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QAction>
#include <QActionGroup>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace withdrawal;

namespace {

// The approval columns, shown only for states past "等待审批".
const QStringList kApprovalFields = {QStringLiteral("AprMoney"), QStringLiteral("AprMan"), QStringLiteral("AprDate"),
                                     QStringLiteral("AprRemark")};

const QList<records::ColumnSpec> kColumns = {
    {QStringLiteral("DocNum"), QStringLiteral("单据编号")},
    {QStringLiteral("CreMan"), QStringLiteral("申请\r\n录入人")},
    {QStringLiteral("CreDate"), QStringLiteral("申请日期")},
    {QStringLiteral("ApplyMoney"), QStringLiteral("申请提现\r\n金额")},
    {QStringLiteral("AprMoney"), QStringLiteral("实际返款\r\n金额")},
    {QStringLiteral("AprMan"), QStringLiteral("审核人")},
    {QStringLiteral("AprDate"), QStringLiteral("审核时间")},
    {QStringLiteral("AprRemark"), QStringLiteral("审核说明")},
    {QStringLiteral("PayKind"), QStringLiteral("返款\r\n方式")},
    {QStringLiteral("AcctBank"), QStringLiteral("开户银行")},
    {QStringLiteral("AcctSub"), QStringLiteral("开户支行")},
    {QStringLiteral("AcctNum"), QStringLiteral("银行账户账号")},
    {QStringLiteral("AcctName"), QStringLiteral("银行账户名称")},
    {QStringLiteral("Remark"), QStringLiteral("申请备注")},
};

// The remarks are memos: a cell shows their first line and the whole text when the pointer rests on it.
class BillModel : public records::RecordTableModel {
public:
    using records::RecordTableModel::RecordTableModel;
    // For the two remark columns the cell shows only the text before the first line break, so
    // "first\nsecond" shows "first", while the tooltip shows the whole display text. Other columns
    // and roles pass to RecordTableModel unchanged.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ToolTipRole && index.isValid()
            && (index.column() == columnOfField(u"AprRemark") || index.column() == columnOfField(u"Remark")))
            return RecordTableModel::data(index, Qt::DisplayRole);
        if (role == Qt::DisplayRole && index.isValid()
            && (index.column() == columnOfField(u"AprRemark") || index.column() == columnOfField(u"Remark")))
            return RecordTableModel::data(index, role).toString().section(QLatin1Char('\n'), 0, 0);
        return RecordTableModel::data(index, role);
    }
};

// A date-time is shown to the minute as yyyy-MM-dd HH:mm; any other value goes through toString.
QString timeText(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return v.toString();
}

}  // namespace

TFrmRefundApplyManage::TFrmRefundApplyManage(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("FrmRefundApplyManage"));
    setWindowTitle(text::listCaption);

    grpState = new QActionGroup(this);
    // Each state action is checkable, joins grpState and calls showState with its state when
    // triggered.
    const auto stateAction = [this](QAction** slot, int state, const QString& name) {
        *slot = new QAction(stateName(state), this);
        (*slot)->setObjectName(name);
        (*slot)->setCheckable(true);
        grpState->addAction(*slot);
        connect(*slot, &QAction::triggered, this, [this, state] { showState(state); });
    };
    stateAction(&actAwaiting, wdAwaiting, QStringLiteral("actAwaiting"));
    stateAction(&actApprovedUnpaid, wdApprovedUnpaid, QStringLiteral("actApprovedUnpaid"));
    stateAction(&actPaid, wdPaid, QStringLiteral("actPaid"));
    stateAction(&actRejected, wdRejected, QStringLiteral("actRejected"));
    actAwaiting->setChecked(true);
    actNew = new QAction(QStringLiteral("新增提现申请"), this);
    actNew->setObjectName(QStringLiteral("actNew"));
    connect(actNew, &QAction::triggered, this, &TFrmRefundApplyManage::btnNewClick);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    auto* head = new QHBoxLayout;
    lblCaption = new QLabel(stateCaption(wdAwaiting), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFont(formFont(15));
    lblCaption->setStyleSheet(QStringLiteral("color: #1F4E79; font-weight: bold;"));
    const QDate today = QDate::currentDate();
    dtpF = new QDateEdit(today.addDays(-7), this);
    dtpE = new QDateEdit(today, this);
    for (QDateEdit* d : {dtpF, dtpE}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumWidth(120);
    }
    dtpF->setObjectName(QStringLiteral("dtpF"));
    dtpE->setObjectName(QStringLiteral("dtpE"));
    btnSearch = forms::button(this, QStringLiteral("搜索/刷新"), "btnSearch");
    connect(btnSearch, &QPushButton::clicked, this, &TFrmRefundApplyManage::LoadList);
    auto* btnNew = forms::button(this, QStringLiteral("新增提现申请"), "btnNew");
    // The button triggers actNew, so the button and the ribbon action both reach btnNewClick.
    connect(btnNew, &QPushButton::clicked, actNew, &QAction::trigger);
    head->addWidget(lblCaption);
    head->addStretch(1);
    head->addWidget(new QLabel(QStringLiteral("申请录入时间："), this));
    head->addWidget(dtpF);
    head->addWidget(new QLabel(QStringLiteral("至"), this));
    head->addWidget(dtpE);
    head->addWidget(btnSearch);
    head->addWidget(btnNew);
    root->addLayout(head);

    buildGrid();
    root->addWidget(grdBill, 1);
    resize(1100, 560);
    FormCreate();
}

TFrmRefundApplyManage::~TFrmRefundApplyManage() = default;

QList<ui::RibbonTabSpec> TFrmRefundApplyManage::ribbonTabs() const
{
    // One ribbon tab "提现", with the four state actions in the group "申请清单" and actNew in the group
    // "新增".
    return {{QStringLiteral("提现"),
             {{QStringLiteral("申请清单"),
               {{actAwaiting, true}, {actApprovedUnpaid, true}, {actPaid, true}, {actRejected, true}}},
              {QStringLiteral("新增"), {{actNew, true}}}}}};
}

void TFrmRefundApplyManage::buildGrid()
{
    kbmtblBill = new MemTable(this);
    kbmtblUser = new MemTable(this);
    model = new BillModel(kbmtblBill, this);
    model->setColumnSpecs(kColumns);
    // CreMan and AprMan hold user ids, which are shown as names through userName.
    const auto user = [this](const QVariant& v, int) { return userName(v.toString()); };
    model->setDisplay(QStringLiteral("CreMan"), user);
    model->setDisplay(QStringLiteral("AprMan"), user);
    model->setDisplay(QStringLiteral("PayKind"), [](const QVariant& v, int) { return payKindText(v.toString()); });
    model->setDisplay(QStringLiteral("CreDate"), [](const QVariant& v, int) { return timeText(v); });
    model->setDisplay(QStringLiteral("AprDate"), [](const QVariant& v, int) { return timeText(v); });
    const auto money = [](const QVariant& v, int) {
        // A null amount shows as empty text instead of going through amountOf.
        return v.isNull() ? QString() : corpaccount::amountOf(v).toString();
    };
    model->setDisplay(QStringLiteral("ApplyMoney"), money);
    model->setDisplay(QStringLiteral("AprMoney"), money);
    grdBill = company::makeRecordGrid(this, QStringLiteral("grdBill"), model);
    // Leaves room for the captions in kColumns that break onto two lines with "\r\n".
    grdBill->horizontalHeader()->setMinimumHeight(44);
    grdBill->setWordWrap(false);
}

QString TFrmRefundApplyManage::userName(const QString& id) const
{
    // Before the user table is loaded, the raw id is shown. Once it is loaded, an id that is not
    // found shows as empty text.
    if (id.isEmpty() || !kbmtblUser->active())
        return id;
    const int row = kbmtblUser->findRow({QStringLiteral("DocEntry")}, {id});
    return row < 0 ? QString() : kbmtblUser->value(row, u"ShowName").toString();
}

void TFrmRefundApplyManage::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Triggering actAwaiting runs showState and so the first LoadList; later shows do not reload.
    actAwaiting->trigger();
}

void TFrmRefundApplyManage::showState(int state)
{
    // DocKind is set before LoadList, which reads it both for the query and for the approval
    // columns.
    DocKind = state;
    lblCaption->setText(stateCaption(state));
    const QList<QAction*> actions{actAwaiting, actApprovedUnpaid, actPaid, actRejected};
    // The state is used as an index into this list and picks the action at that position; a state
    // outside 0 to 3 checks none.
    if (QAction* a = actions.value(state))
        a->setChecked(true);
    LoadList();
}

bool TFrmRefundApplyManage::LoadList()
{
    // The columns follow the new state at once, even when the call below fails.
    showApprovalColumns();
    ui::UiServices& ui = services();
    ui.showProgress(this, text::loading, 100);
    // The guard hides the progress on every return, including the one after a failed call.
    const auto hide = qScopeGuard([&ui] { ui.hideProgress(); });
    ui.updateProgress(70);
    std::optional<remote::BusinessReply> reply;
    {
        const auto busy = forms::disabledWhile(btnSearch);
        reply = remote::callForForm(this, context(), kBusiness, listParams(DocKind, dtpF->date(), dtpE->date()));
    }
    if (!reply)
        return false;
    ui.updateProgress(90);
    // The user table is filled before the bill table, so userName can already find the names when
    // the bill rows are shown.
    records::loadDataset(*reply, 1, *kbmtblUser);
    records::loadDataset(*reply, 0, *kbmtblBill);
    kbmtblBill->first();
    grdBill->resizeColumnsToContents();
    for (int c = 0; c < model->columnCount(); ++c)
        grdBill->setColumnWidth(c, std::clamp(grdBill->columnWidth(c) + 12, 80, 260));
    showApprovalColumns();
    return true;
}

void TFrmRefundApplyManage::showApprovalColumns()
{
    for (const QString& field : kApprovalFields) {
        const int column = model->columnOfField(field);
        if (column >= 0)
            grdBill->setColumnHidden(column, DocKind == wdAwaiting);
    }
}

void TFrmRefundApplyManage::btnNewClick()
{
    {
        // The dialog lives in its own scope, so it is destroyed before the list is reloaded.
        TFrmApplyRefund dialog(context(), this);
        dialog.showApplicationPage();
        // The application page is chosen before prepare; when prepare fails, the dialog is never
        // shown.
        if (dialog.prepare())
            services().execDialog(&dialog);
    }
    // The list is reloaded whatever the dialog ended with, including after a cancel or a failed
    // prepare.
    LoadList();
}
