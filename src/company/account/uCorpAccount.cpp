/*
 * Builds the read-only account dialog: a panel of four balance figures above a tab widget with one
 * ledger page per entry of ledgerTabs(). Each page has its own date range, query button, grid over
 * a MemTable and footer of count and sums. On the first show GetBalances fills the figures from
 * one business call and GetLedger(1) loads the tab whose DocKind is 1; the other tabs load only
 * through their own "查询". placeFooter lays the footer labels over the grid's columns and runs
 * again whenever a grid or its header is resized or shown, a column is resized or the grid scrolls
 * sideways.
 */
#include "company/account/uCorpAccount.h"

#include "company/RecordGrid.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/RecordDialogCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace corpaccount;

namespace {

// Label for one balance figure, in the 14-point form font and at least 180 pixels wide.
QLabel* figureLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(formFont(14));
    l->setMinimumWidth(180);
    return l;
}

// Reads the field's value from the first row only. It returns an empty Money when the field is
// missing or the table has no rows. A currency value is taken as it is; any other value is parsed
// from its text by amountOf.
Money firstAmount(const rpc::Table& t, QStringView field)
{
    const qsizetype c = t.fieldIndex(field);
    if (c < 0 || t.rows.isEmpty())
        return Money();
    const rpc::Value& v = t.rows.first()[c];
    if (v.isCurrency())
        return v.currency();
    return amountOf(v.toText());
}

}  // namespace

TFrmCorpAccount::TFrmCorpAccount(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    // No title-bar buttons: the dialog is left through "关闭".
    openAsDialog(QStringLiteral("FrmCorpAccount"), text::caption, TitleBar::TitleOnly);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->setSpacing(8);
    root->addWidget(buildBalances());

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // All pages are appended before any is built, so the list no longer grows while buildPage
    // works on a reference into it.
    for (const LedgerTab& tab : ledgerTabs()) {
        LedgerPage p;
        p.tab = tab;
        pages.append(p);
    }
    for (LedgerPage& p : pages) {
        buildPage(p);
        const int index = pcMain->addTab(p.page, p.tab.caption);
        // A tab whose LedgerTab is not visible stays in the widget and in pages but is hidden from
        // the tab bar.
        pcMain->setTabVisible(index, p.tab.visible);
    }
    pcMain->setCurrentIndex(0);
    root->addWidget(pcMain, 1);

    auto* bottom = new QHBoxLayout;
    lblNote = new QLabel(text::note, this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: #A05A00;"));
    btnClose = forms::button(this, QStringLiteral("关闭"), "btnClose");
    btnClose->setMinimumWidth(90);
    // Closing returns ui::modal::Cancel; the dialog has no other result.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    bottom->addWidget(lblNote, 1);
    bottom->addWidget(btnClose);
    root->addLayout(bottom);

    resize(1080, 620);
    FormCreate();
}

TFrmCorpAccount::~TFrmCorpAccount() = default;

QWidget* TFrmCorpAccount::buildBalances()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlBalances"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#pnlBalances { background: #F3F7FC; border: 1px solid #C9D6E6; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    lblBalance = figureLabel(box, QStringLiteral("lblBalance"));
    lblDeposit = figureLabel(box, QStringLiteral("lblDeposit"));
    lblInTransit = figureLabel(box, QStringLiteral("lblInTransit"));
    lblTotal = figureLabel(box, QStringLiteral("lblTotal"));
    lblTotal->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));
    // Until GetBalances succeeds, each figure shows its caption followed by text::yuan and no
    // amount.
    lblBalance->setText(text::balance + text::yuan);
    lblDeposit->setText(text::deposit + text::yuan);
    lblInTransit->setText(text::inTransit + text::yuan);
    lblTotal->setText(text::total + text::yuan);
    for (QLabel* l : {lblBalance, lblDeposit, lblInTransit, lblTotal})
        row->addWidget(l);
    row->addStretch(1);
    return box;
}

void TFrmCorpAccount::buildPage(LedgerPage& p)
{
    p.page = new QWidget(this);
    p.page->setObjectName(p.tab.objectName);
    auto* col = new QVBoxLayout(p.page);
    col->setContentsMargins(6, 6, 6, 6);
    col->setSpacing(4);

    auto* head = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The range runs from seven days before today to today, and each page keeps its own range.
    p.dtpFrom = new QDateEdit(today.addDays(-7), p.page);
    p.dtpTo = new QDateEdit(today, p.page);
    for (QDateEdit* d : {p.dtpFrom, p.dtpTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumWidth(120);
    }
    p.dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    p.dtpTo->setObjectName(QStringLiteral("dtpTo"));
    p.btnQuery = forms::button(p.page, QStringLiteral("查询"), "btnQuery");
    p.btnQuery->setMinimumWidth(80);
    head->addWidget(new QLabel(QStringLiteral("业务日期："), p.page));
    head->addWidget(p.dtpFrom);
    head->addWidget(new QLabel(QStringLiteral("至"), p.page));
    head->addWidget(p.dtpTo);
    head->addWidget(p.btnQuery);
    head->addStretch(1);
    col->addLayout(head);

    p.table = new MemTable(this);
    p.model = new records::RecordTableModel(p.table, this);
    QList<records::ColumnSpec> shown;
    for (const LedgerColumn& c : p.tab.columns) {
        if (c.hidden)
            continue;
        shown.append({c.field, c.caption});
        // Hidden columns get neither a model column nor a footer cell. Display through cellText is
        // set for every column whose rule is not Plain, and for CreDate whatever its rule, with
        // the field name matched regardless of case.
        if (c.rule != Rule::Plain || c.field.compare(QStringLiteral("CreDate"), Qt::CaseInsensitive) == 0)
            p.model->setDisplay(c.field, [c](const QVariant& v, int) { return cellText(c, v); });
    }
    p.model->setColumnSpecs(shown);
    p.grid = company::makeRecordGrid(p.page, QStringLiteral("grdLedger"), p.model);
    p.grid->setSortingEnabled(false);
    col->addWidget(p.grid, 1);

    p.footer = new QWidget(p.page);
    p.footer->setObjectName(QStringLiteral("pnlFooter"));
    p.footer->setFixedHeight(26);
    p.footer->setAttribute(Qt::WA_StyledBackground);
    p.footer->setStyleSheet(QStringLiteral("#pnlFooter { background: #EEF1F5; border-top: 1px solid #C9D6E6; }"));
    // Footer cell i belongs to shown column i, which is also model column i and header section i;
    // updateFooter and placeFooter both rely on that order.
    for (int i = 0; i < shown.size(); ++i) {
        auto* cell = new QLabel(p.footer);
        cell->setObjectName(QStringLiteral("lblFooter_") + shown[i].field);
        // Sums stand right like the amounts above them; the count stands where the row texts begin.
        const bool sum = p.tab.sumFields.contains(shown[i].field);
        cell->setAlignment(Qt::AlignVCenter | (sum ? Qt::AlignRight : Qt::AlignLeft));
        cell->setStyleSheet(QStringLiteral("font-weight: bold; padding-left: 4px; padding-right: 4px;"));
        p.footerCells.append(cell);
    }
    col->addWidget(p.footer);
    // Resize and Show events of the grid and its header reach eventFilter, which places this
    // footer again.
    p.grid->horizontalHeader()->installEventFilter(this);
    p.grid->installEventFilter(this);
    // The slots capture the DocKind and look the page up through page() when they run, instead of
    // holding a reference to p.
    const int kind = p.tab.docKind;
    connect(p.grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this, kind] { placeFooter(page(kind)); });
    connect(p.grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, kind] { placeFooter(page(kind)); });
    connect(p.btnQuery, &QPushButton::clicked, this, [this, kind] { GetLedger(kind); });
    // Fills the footer for the table that is still empty, so it shows a count of 0.
    updateFooter(p);
}

TFrmCorpAccount::LedgerPage& TFrmCorpAccount::page(int docKind)
{
    // Searches the pages one by one for the DocKind. An unknown DocKind falls back to the last
    // page, so pages must not be empty.
    for (LedgerPage& p : pages)
        if (p.tab.docKind == docKind)
            return p;
    return pages.last();
}

void TFrmCorpAccount::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // Loading runs only on the first show; showing the dialog again keeps the figures and rows it
    // already has.
    if (m_shown)
        return;
    m_shown = true;
    GetBalances();
    GetLedger(1);
}

bool TFrmCorpAccount::eventFilter(QObject* watched, QEvent* event)
{
    // Handles these events without consuming them: every event still goes on to TFrmBase.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        for (LedgerPage& p : pages)
            if (watched == p.grid || watched == p.grid->horizontalHeader())
                placeFooter(p);
    }
    return TFrmBase::eventFilter(watched, event);
}

bool TFrmCorpAccount::GetBalances()
{
    // A failed call changes nothing and returns false. Dataset 0 holds the balance in BlcMny;
    // datasets 1 and 2 hold the deposit and the money in transit, both in TmpBL.
    const auto reply = remote::callForForm(this, context(), kBusiness, balanceParams());
    if (!reply)
        return false;
    const Money balance = firstAmount(reply->dataset(0), u"BlcMny");
    const Money deposit = firstAmount(reply->dataset(1), u"TmpBL");
    const Money transit = firstAmount(reply->dataset(2), u"TmpBL");
    lblBalance->setText(text::balance + yuanText(balance));
    lblDeposit->setText(text::deposit + yuanText(deposit));
    lblInTransit->setText(text::inTransit + yuanText(transit));
    // The total is the sum of the three figures; for example, 1000.00 + 200.00 + 50.00 gives
    // 1250.00.
    lblTotal->setText(text::total + yuanText(balance + deposit + transit));
    return true;
}

bool TFrmCorpAccount::GetLedger(int docKind)
{
    // DocKind 0 and below load nothing and return false.
    if (docKind <= 0)
        return false;  // "余额构成明细" shows nothing of its own
    LedgerPage& p = page(docKind);
    std::optional<remote::BusinessReply> reply;
    {
        // The query button is disabled only while the call runs; it is enabled again when this
        // scope ends, before the reply is checked.
        const auto busy = forms::disabledWhile(p.btnQuery);
        reply = remote::callForForm(this, context(), kBusiness,
                                    ledgerParams(docKind, p.dtpFrom->date(), p.dtpTo->date()));
    }
    if (!reply)
        return false;
    p.table->disableControls();
    records::loadDataset(*reply, 0, *p.table);
    p.table->enableControls();
    p.table->first();
    // The first row is selected when there is one; an empty result leaves no selection.
    if (p.table->recordCount() > 0)
        p.grid->selectRow(0);
    p.grid->resizeColumnsToContents();
    // Each column gets 12 pixels more than its content needs and at least 84: content 60 wide
    // gives 84, and content 100 wide gives 112.
    for (int c = 0; c < p.model->columnCount(); ++c)
        p.grid->setColumnWidth(c, std::max(p.grid->columnWidth(c) + 12, 84));
    updateFooter(p);
    return true;
}

void TFrmCorpAccount::updateFooter(LedgerPage& p)
{
    QList<records::ColumnSpec> shown;
    int cell = 0;
    for (const LedgerColumn& c : p.tab.columns) {
        if (c.hidden)
            continue;
        // Cells are taken in the order buildPage made them, skipping hidden columns in the same
        // way; a missing cell is skipped.
        QLabel* label = p.footerCells.value(cell++);
        if (!label)
            continue;
        // The count field shows the number of rows. A sum field adds amountOf over every row, so
        // rows of 10.00 and 2.50 give 12.50, shown in currency or plain form according to the
        // tab's footer style. All other cells are emptied.
        if (c.field == p.tab.countField) {
            label->setText(text::countCaption + QStringLiteral("：") + QString::number(p.table->recordCount()));
        } else if (p.tab.sumFields.contains(c.field)) {
            Money sum;
            for (int row = 0; row < p.table->recordCount(); ++row)
                sum += amountOf(p.table->value(row, c.field));
            label->setText(p.tab.footer == FooterStyle::Currency ? footerMoney(sum) : plainMoney(sum));
        } else {
            label->clear();
        }
    }
    placeFooter(p);
}

void TFrmCorpAccount::placeFooter(LedgerPage& p)
{
    if (!p.grid)
        return;
    QHeaderView* header = p.grid->horizontalHeader();
    // Gives the viewport's left edge in footer coordinates. Both positions are taken in the
    // footer's parent, so a viewport at 8 and a footer at 6 give an offset of 2.
    const int offset = p.grid->viewport()->mapTo(p.footer->parentWidget(), QPoint(0, 0)).x()
                       - p.footer->pos().x();
    for (int i = 0; i < p.footerCells.size(); ++i) {
        QLabel* cell = p.footerCells[i];
        // Section positions are relative to the viewport and go negative when the grid is scrolled
        // right. A cell is hidden when it lies wholly left of the viewport or starts past its
        // right edge; for example, x -50 with width 40 ends at -10 and is hidden.
        const int x = header->sectionViewportPosition(i);
        const int w = header->sectionSize(i);
        cell->setGeometry(offset + x, 0, std::max(w, 0), p.footer->height());
        cell->setVisible(x + w > 0 && x < p.grid->viewport()->width());
    }
}
