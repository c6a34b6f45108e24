/*
 * Lists the company's payment records between two dates, one page at a time, and lets the user act
 * on each record. CountPayRecords asks the server for the record count, sizes the pager and
 * chooses page 1. The pager then calls loadPage, which fetches that page's records and users,
 * rebuilds the grid through fillGrid and selects a row. Delete and re-pay set FNowPayID and, when
 * they succeed, start the one-shot timer that repeats the count; a recharge sets FNowPayID and
 * counts at once. After each reload, the row whose DatarowID equals FNowPayID is selected when it
 * is on the page; otherwise the first row is selected.
 */
#include "purchasing/payment/uPaymentOnline.h"

#include "forms/ContractTable.h"
#include "forms/FirstShow.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/PagerBar.h"
#include "forms/RowTable.h"
#include "forms/contracts/Orders.h"
#include "platform/core/Guid.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/payment/PaymentLogic.h"
#include "purchasing/payment/uRechargeEdit.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace text = payment::text;

namespace {

// Grid column order. cCount sizes the header list, the width table and each row's text array, so a
// new column needs an entry in all three.
enum Column { cCreated, cAmount, cOrder, cOperator, cKind, cState, cActions, cBank, cPaid, cDeal, cDealTime, cCount };

// A flat, underlined push button with a hand cursor, drawn as a link; used for the order number
// and the row actions.
QPushButton* link(const QString& s, QWidget* parent)
{
    auto* b = new QPushButton(s, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton{color:#1f78c8;text-decoration:underline;border:0;padding:0 4px;}"_s);
    return b;
}

// An unknown field or a row out of range gives an empty string instead of failing, so callers can
// compare or convert the result without checks.
QString tableText(const rpc::Table& t, int row, QStringView field)
{
    const qsizetype c = t.fieldIndex(field);
    if (c < 0 || row < 0 || row >= t.rows.size())
        return {};
    const rpc::Value& v = t.rows[row][c];
    // Currency values and date-time values get their own formats; every other value goes through
    // toText.
    if (v.isCurrency())
        return v.currency().toString();
    if (v.isDateTime())
        return v.dateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    return v.toText();
}

}  // namespace

TFrmPaymentOnline::TFrmPaymentOnline(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(u"FrmPaymentOnline"_s, text::recordsCaption);
    setMinimumSize(1060, 560);

    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"创建日期："_s, this));
    dtpBegin = new QDateEdit(QDate::currentDate(), this);
    dtpEnd = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {dtpBegin, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    dtpBegin->setObjectName(u"dtpBegin"_s);
    dtpEnd->setObjectName(u"dtpEnd"_s);
    head->addWidget(dtpBegin);
    head->addWidget(new QLabel(u"至"_s, this));
    head->addWidget(dtpEnd);
    btnQuery = forms::button(this, text::query, "btnQuery");
    head->addWidget(btnQuery);
    head->addStretch();
    btnRecharge = forms::button(this, text::rechargeNow, "btnRecharge");
    forms::fillButton(btnRecharge, QColor(0xE6, 0x7E, 0x22), false);
    head->addWidget(btnRecharge);
    root->addLayout(head);

    grid = new QTableWidget(0, cCount, this);
    grid->setObjectName(u"grid"_s);
    grid->setHorizontalHeaderLabels({u"创建时间"_s, u"提交金额"_s, u"关联采购单号"_s, u"操作人"_s, u"交易类型"_s, u"支付状态"_s,
                                     u"操作"_s, u"付款银行"_s, u"实际交易金额"_s, u"平台交易编号"_s, u"平台交易时间"_s});
    forms::readOnlyRows(grid);
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAlternatingRowColors(true);
    grid->setStyleSheet(u"QTableWidget{selection-background-color:#d6e9fb;selection-color:#1a1a1a;}"_s);
    // One width per column, in Column order.
    const int widths[cCount] = {140, 80, 140, 70, 90, 70, 140, 110, 90, 130, 140};
    for (int i = 0; i < cCount; ++i)
        grid->setColumnWidth(i, widths[i]);
    root->addWidget(grid, 1);
    // eventFilter watches the grid so that it takes the focus when it is resized while showing
    // rows.
    grid->installEventFilter(this);

    pager = new paging::PageBar(services(), payment::kPageSize, this, {.margins = {}});
    // The pager calls loadPage for each page it chooses; the bool reports whether that page was
    // loaded.
    pager->setLoad([this](int page) { return loadPage(page); });
    auto* foot = new QHBoxLayout;
    lblPages = new QLabel(u"共0页"_s, this);
    lblPages->setObjectName(u"lblPages"_s);
    // "共n页" stays at the right end, whether the pager shows or not.
    foot->addStretch(1);
    foot->addWidget(pager);
    foot->addWidget(lblPages);
    root->addLayout(foot);
    // The grid stays hidden until a count finds at least one record.
    grid->hide();

    // Delete and re-pay start this timer instead of counting directly, so the reload runs after
    // the click handler that started it has returned.
    tmr1 = new QTimer(this);
    tmr1->setSingleShot(true);
    tmr1->setInterval(100);
    connect(tmr1, &QTimer::timeout, this, &TFrmPaymentOnline::CountPayRecords);
    connect(btnQuery, &QPushButton::clicked, this, &TFrmPaymentOnline::CountPayRecords);
    connect(btnRecharge, &QPushButton::clicked, this, &TFrmPaymentOnline::rechargeClick);
    // The first count runs when the form is first shown, with today's date in both edits.
    new forms::FirstShow(*this, [this] { CountPayRecords(); });
    FormCreate();
}

bool TFrmPaymentOnline::eventFilter(QObject* watched, QEvent* event)
{
    // Focus is taken only while the grid is visible and has rows.
    if (watched == grid && event->type() == QEvent::Resize && grid->rowCount() > 0 && grid->isVisible())
        grid->setFocus();
    return TFrmBase::eventFilter(watched, event);
}

void TFrmPaymentOnline::CountPayRecords()
{
    const auto reply = remote::callForForm(this, context(), payment::kBusiness,
                                           payment::countParams(dtpBegin->date(), dtpEnd->date()));
    // If the call fails, the grid, pager and records stay as they were.
    if (!reply)
        return;
    const rpc::Table t = reply->dataset(0);
    // A missing or non-numeric CountNum reads as 0 and a negative one is clamped to 0, so both
    // empty the grid below.
    const int count = std::max(0, tableText(t, 0, u"CountNum").toInt());
    pager->setCount(count);
    lblPages->setText(paging::totalText(pager->pages()));
    // With no records, the page data is dropped and the grid is emptied and hidden, but the pager
    // and "共n页" label are still updated first.
    if (count < 1) {
        records = {};
        grid->setRowCount(0);
        grid->hide();
        return;
    }
    // The grid is shown only when choosing page 1 succeeds; otherwise it keeps its previous
    // visibility.
    if (pager->choosePage(1))
        grid->show();
}

bool TFrmPaymentOnline::loadPage(int page)
{
    // The pager turns the page number into the window (topNum, maxNum) that is sent with the
    // dates.
    const paging::PageWindow k = pager->window(page);
    const auto reply = remote::callForForm(this, context(), payment::kBusiness,
                                           payment::pageParams(dtpBegin->date(), dtpEnd->date(), k.topNum, k.maxNum));
    if (!reply)
        return false;
    records = reply->dataset(0);
    users = reply->dataset(1);
    fillGrid();
    if (records.rows.isEmpty())
        return true;
    // Example: if FNowPayID names a record on page 2 while page 1 is loaded, rowOf returns -1 and
    // row 0 is selected.
    const int found = FNowPayID.isEmpty() ? -1 : rowOf(FNowPayID);
    const int row = found >= 0 ? found : 0;
    grid->selectRow(row);
    grid->scrollToItem(grid->item(row, 0));
    return true;
}

QString TFrmPaymentOnline::cell(int row, QStringView field) const
{
    return tableText(records, row, field);
}

int TFrmPaymentOnline::rowOf(const QString& recordId) const
{
    // Linear scan; the first row with the id wins.
    for (int i = 0; i < records.rows.size(); ++i)
        if (cell(i, u"DatarowID") == recordId)
            return i;
    return -1;
}

void TFrmPaymentOnline::fillGrid()
{
    // Old contents are cleared and the row count is reset before the rows are rebuilt from
    // records.
    grid->clearContents();
    grid->setRowCount(int(records.rows.size()));
    for (int r = 0; r < records.rows.size(); ++r) {
        QString operatorName;
        // Every user is checked, so the last user whose DocEntry equals the record's CreMan gives
        // the name; with no match the operator stays empty.
        for (int u = 0; u < users.rows.size(); ++u)
            if (tableText(users, u, u"DocEntry") == cell(r, u"CreMan"))
                operatorName = tableText(users, u, u"ShowName");
        const int payStat = cell(r, u"PayStat").toInt();
        // The order and action columns get empty text, because link widgets are laid over them
        // below.
        const QString texts[cCount] = {cell(r, u"Credate"),
                                       cell(r, u"OrderAmount"),
                                       QString(),
                                       operatorName,
                                       payment::kindText(cell(r, u"Kind").toInt(), cell(r, u"SubKind").toInt()),
                                       payment::stateText(payStat),
                                       QString(),
                                       payment::bankName(cell(r, u"BankID")),
                                       cell(r, u"PayAmount"),
                                       cell(r, u"DealID"),
                                       cell(r, u"DealTime")};
        for (int c = 0; c < cCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // PayStat 0 is drawn green, 1 red, and any other value grey.
            if (c == cState)
                item->setForeground(payStat == 0 ? QColor(0x2e, 0x7d, 0x32) : payStat == 1 ? QColor(0xc0, 0x39, 0x2b)
                                                                                            : QColor(0x80, 0x80, 0x80));
            grid->setItem(r, c, item);
        }
        // The order link appears only when the record has a DocNum.
        if (const QString docNum = cell(r, u"DocNum"); !docNum.isEmpty()) {
            QPushButton* order = link(docNum, grid);
            order->setObjectName(u"order%1"_s.arg(r));
            // The lambdas capture the row index, which stays valid because the buttons are rebuilt
            // every time records changes.
            connect(order, &QPushButton::clicked, this, [this, r] { openOrder(r); });
            grid->setCellWidget(r, cOrder, order);
        }
        // Only records whose PayStat is not 0 get the re-pay and delete links.
        if (payStat != 0) {
            auto* box = new QWidget(grid);
            auto* bl = new QHBoxLayout(box);
            bl->setContentsMargins(2, 0, 2, 0);
            QPushButton* repay = link(text::payAgain, box);
            QPushButton* del = link(text::deleteRecord, box);
            repay->setObjectName(u"repay%1"_s.arg(r));
            del->setObjectName(u"delete%1"_s.arg(r));
            bl->addWidget(repay);
            bl->addWidget(del);
            bl->addStretch();
            connect(repay, &QPushButton::clicked, this, [this, r] { repayRecord(r); });
            connect(del, &QPushButton::clicked, this, [this, r] { deleteRecord(r); });
            grid->setCellWidget(r, cActions, box);
        }
    }
}

void TFrmPaymentOnline::openOrder(int row)
{
    const QString id = cell(row, u"PurchaseID");
    // Without a PurchaseID no order form opens.
    if (id.isEmpty())
        return;
    context().forms().contracts.open<contracts::OrderDetail>(context(), this,
                                                            contracts::OrderDetail::Input{id, cell(row, u"DocNum")});
}

void TFrmPaymentOnline::deleteRecord(int row)
{
    const QString id = cell(row, u"DatarowID");
    if (!services().askYesNo(text::askDelete, text::askDeleteCaption, this))
        return;
    // FNowPayID is set before the call. After a successful delete it matches no row, so the reload
    // selects the first row.
    FNowPayID = id;
    const auto done = remote::updateForForm(this, context(), payment::kBusiness, payment::deleteParams(id),
                                            remote::FailureNotice::infoBox(text::deleteFailed));
    // On failure the deleteFailed message is shown and nothing is reloaded.
    if (done)
        tmr1->start();
}

void TFrmPaymentOnline::repayRecord(int row)
{
    // After an Ok re-pay, the delayed reload selects this record again if it is on the page.
    FNowPayID = cell(row, u"DatarowID");
    TFrmRechargeEdit dialog(context(), this);
    dialog.prepareRepay(FNowPayID, cell(row, u"SubKind"), cell(row, u"OrderAmount"));
    if (services().execDialog(&dialog) == ui::modal::Ok)
        tmr1->start();
}

void TFrmPaymentOnline::rechargeClick()
{
    TFrmRechargeEdit dialog(context(), this);
    // A fresh id is given before the dialog runs; the dialog may replace it with the server's
    // DatarowID, and that id is the one selected after the reload.
    dialog.REPayID = guid::newGuidString();
    if (services().execDialog(&dialog) != ui::modal::Ok)
        return;
    FNowPayID = dialog.REPayID;
    CountPayRecords();
}
