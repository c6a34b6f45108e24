/*
 * The batch purchase form. GetDetail loads the parts, quotations and configuration of one enquiry
 * from a single reply into three tables. It gives every part with exactly one quotation that
 * quotation. BatchPartsModel and its delegate show the parts. The delegate's price button opens
 * TFrmBatchPrice for that part, and the chosen row is copied back with takeQuotation. "加入购物车"
 * sends the ticked lines and then closes with kOpenCart or kStayHere, according to the buyer's
 * answer. FNowPartID follows the DocEntry of the current grid row and is cleared whenever the
 * model resets.
 */
#include "enquiry/batch/uEnquiryBatchPch.h"

#include "enquiry/EnquiryBusiness.h"
#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"
#include "enquiry/batch/BatchPartsModel.h"
#include "enquiry/batch/BatchPurchaseRules.h"
#include "enquiry/batch/uBatchPrice.h"
#include "enquiry/lines/LineDialogRules.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace batchpurchase;

namespace {

using enquirydocs::kEnquiryBusiness;
const QString kCartBusiness = QStringLiteral("GetShopCart");

// Each label is at least 260 pixels wide, so the head grid holds two captions per row and the
// checkbox to their right.
QLabel* headerLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(260);
    return l;
}

}  // namespace

TFrmEnquiryBatchPch::TFrmEnquiryBatchPch(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmEnquiryBatchPch"), kCaption, TitleBar::FixedTitleOnly);
    // All three tables are prepared before the model that reads the part and configuration tables
    // is built.
    for (MemTable* t : {&kbmtblPart, &kbmtblPrice, &kbmtblConfig})
        SetupMemTable(*t);

    lblCarType = headerLabel(QStringLiteral("lblCarType"), this);
    lblKQOwnName = headerLabel(QStringLiteral("lblKQOwnName"), this);
    lblVIN = headerLabel(QStringLiteral("lblVIN"), this);
    lblBillType = headerLabel(QStringLiteral("lblBillType"), this);
    chkOnlyPch = new QCheckBox(QStringLiteral("只显示可采购配件"), this);
    chkOnlyPch->setObjectName(QStringLiteral("chkOnlyPch"));
    // Checked by default, so the first load in GetDetail already hides the parts that cannot be
    // bought.
    chkOnlyPch->setChecked(true);

    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("pnlHead"));
    head->setStyleSheet(QStringLiteral("#pnlHead { background:#EEF4FB; border:1px solid #C9D8EA; }"
                                       "#pnlHead QLabel { color:#1F3A5F; }"));
    auto* headGrid = new QGridLayout(head);
    headGrid->setContentsMargins(10, 6, 10, 6);
    headGrid->setHorizontalSpacing(24);
    headGrid->addWidget(lblCarType, 0, 0);
    headGrid->addWidget(lblKQOwnName, 0, 1);
    headGrid->addWidget(lblVIN, 1, 0);
    headGrid->addWidget(lblBillType, 1, 1);
    headGrid->addWidget(chkOnlyPch, 1, 2, Qt::AlignRight);
    headGrid->setColumnStretch(2, 1);

    m_model = new BatchPartsModel(&kbmtblPart, &kbmtblConfig, this);
    m_delegate = new BatchPartsDelegate(this);
    grdPart = new QTableView(this);
    grdPart->setObjectName(QStringLiteral("grdPart"));
    grdPart->setVerticalHeader(new kq::TkqRowNumberHeader(grdPart));
    grdPart->setModel(m_model);
    grdPart->setItemDelegate(m_delegate);
    grdPart->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdPart->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are selected one at a time. An edit starts on a click on the selected cell, a double
    // click or the edit key, and the delegate decides which columns get an editor.
    grdPart->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    grdPart->setWordWrap(true);
    // Two-line captions ("需求\n品质") need 36 pixels in the CJK font.
    grdPart->horizontalHeader()->setFixedHeight(36);
    grdPart->horizontalHeader()->setSectionsClickable(false);
    grdPart->verticalHeader()->setMinimumWidth(20);
    grdPart->verticalHeader()->setMinimumSectionSize(30);
    grdPart->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // One width per Column value, in enum order, 15 entries for ColumnCount. Adding a column needs
    // a width here.
    const int widths[ColumnCount] = {40, 40, 104, 80, 48, 156, 56, 56, 64, 60, 84, 84, 48, 100, 76};
    for (int c = 0; c < ColumnCount; ++c)
        grdPart->setColumnWidth(c, widths[c]);
    grdPart->horizontalHeader()->setSectionResizeMode(ColConfig, QHeaderView::Stretch);

    btnAddCart = forms::button(this, QStringLiteral("加入购物车"), "btnAddCart");
    btnReturn = forms::button(this, QStringLiteral("返回"), "btnReturn");
    for (QPushButton* b : {btnAddCart, btnReturn}) {
        b->setAutoDefault(false);
        b->setMinimumSize(96, 30);
    }
    auto* buttons = forms::trailingButtons({btnAddCart, btnReturn});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addWidget(head);
    main->addWidget(grdPart, 1);
    main->addLayout(buttons);
    setFixedSize(1200, 540);

    connect(chkOnlyPch, &QCheckBox::toggled, this, &TFrmEnquiryBatchPch::applyFilter);
    connect(m_delegate, &BatchPartsDelegate::priceButtonClicked, this, &TFrmEnquiryBatchPch::choosePrice);
    connect(grdPart, &QTableView::doubleClicked, this, &TFrmEnquiryBatchPch::gridDoubleClick);
    connect(grdPart->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        FNowPartID = current.isValid() ? kbmtblPart.value(current.row(), u"DocEntry").toString() : QString();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        FNowPartID.clear();
        grdPart->resizeRowsToContents();
    });
    connect(btnAddCart, &QPushButton::clicked, this, &TFrmEnquiryBatchPch::btnAddCartClick);
    connect(btnReturn, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    FormCreate();
}

TFrmEnquiryBatchPch::~TFrmEnquiryBatchPch() = default;

void TFrmEnquiryBatchPch::GetDetail(const QString& InquiryID)
{
    // On a failed call, nothing is loaded and the tables keep what they held.
    const auto reply = remote::callForForm(this, context(), kEnquiryBusiness, detailParams(InquiryID));
    if (!reply)
        return;
    // Dataset 2 holds the configuration and dataset 1 the quotations. Both are loaded before the
    // parts, so the grid already finds them when it redraws for the new parts.
    RtcDataSetToMemTable(reply->dataset(2), kbmtblConfig);
    RtcDataSetToMemTable(reply->dataset(1), kbmtblPrice);
    // Views stay detached while the parts load and quotations are taken. The guard reattaches them
    // when the block ends, on any exit.
    kbmtblPart.disableControls();
    {
        const auto attach = qScopeGuard([this] { kbmtblPart.enableControls(); });
        RtcDataSetToMemTable(reply->dataset(0), kbmtblPart);
        applyFilter();
        // A part with a single quotation takes it at once.
        for (int row = 0; row < kbmtblPart.recordCount(); ++row) {
            const QString part = kbmtblPart.value(row, u"DocEntry").toString();
            int only = -1;
            int count = 0;
            // Counts this part's quotations by DocEntry. Example: quotations at rows 3 and 7 give
            // count 2, and nothing is taken. A single quotation at row 5 gives count 1 and only =
            // 5. That row is taken with PrcNum 1, and the button then reads "无需选择".
            for (int p = 0; p < kbmtblPrice.recordCount(); ++p)
                if (kbmtblPrice.value(p, u"DocEntry").toString() == part) {
                    only = p;
                    ++count;
                }
            // setRecNo is 1-based, so row 0 is record 1. If positioning fails, the part is
            // skipped.
            if (count == 1 && kbmtblPart.setRecNo(row + 1))
                takeQuotation(kbmtblPart, kbmtblPrice, only, 1);
        }
        // Returns the cursor to the first record after the loop left it on the last part it took.
        kbmtblPart.first();
    }
    // Row heights are recomputed after the views are reattached, because the configuration text
    // wraps.
    grdPart->resizeRowsToContents();
}

void TFrmEnquiryBatchPch::applyFilter()
{
    if (chkOnlyPch->isChecked()) {
        kbmtblPart.setFilterConditions({{QStringLiteral("CanPch"), MemTable::FilterOp::Equal, QStringLiteral("1")}});
        kbmtblPart.setFiltered(true);
    } else {
        kbmtblPart.setFiltered(false);
    }
}

void TFrmEnquiryBatchPch::focusRow(int row)
{
    // Moves focus to the price button cell. Rows outside the model are ignored.
    if (row >= 0 && row < m_model->rowCount())
        grdPart->setCurrentIndex(m_model->index(row, ColPriceButton));
}

void TFrmEnquiryBatchPch::choosePrice(int row)
{
    // The row comes from the delegate and is checked against the part table before it is read.
    if (row < 0 || row >= kbmtblPart.recordCount())
        return;
    focusRow(row);
    const QString part = kbmtblPart.value(row, u"DocEntry").toString();
    const QString name = kbmtblPart.value(row, u"PartName").toString();
    QList<RowValues> rows;
    // Copies only this part's quotations. The dialog loads them under the same field definitions,
    // so its model finds the same field names.
    for (int p = 0; p < kbmtblPrice.recordCount(); ++p)
        if (kbmtblPrice.value(p, u"DocEntry").toString() == part)
            rows.append(kbmtblPrice.rowValues(p));

    const auto picked = forms::runModalWith<TFrmBatchPrice>(services(), context(), this, [&](TFrmBatchPrice& dlg) {
        dlg.kbmtblTempPrice.loadFrom(kbmtblPrice.fieldDefs(), rows);
        dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral("   配件名称：") + name);
    });
    // No result or an empty DatarowID means the dialog was cancelled or nothing was picked, and
    // the part stays unchanged.
    if (!picked || picked->isEmpty())
        return;
    const QString& chosen = *picked;
    for (int p = 0; p < kbmtblPrice.recordCount(); ++p) {
        // Both the part's DocEntry and the picked DatarowID must match, so a quotation of another
        // part is never taken.
        if (kbmtblPrice.value(p, u"DocEntry").toString() == part && kbmtblPrice.value(p, u"DatarowID").toString() == chosen) {
            // The filter may have moved rows while the dialog was open: find the part again by its id.
            const int at = kbmtblPart.findRow({QStringLiteral("DocEntry")}, {part});
            // findRow is 0-based and setRecNo is 1-based. If the part cannot be found, nothing is
            // written.
            if (at < 0 || !kbmtblPart.setRecNo(at + 1))
                return;
            // PrcNum 2 keeps the price button "选择价格" enabled, so the buyer can choose again.
            takeQuotation(kbmtblPart, kbmtblPrice, p, 2);
            focusRow(at);
            return;
        }
    }
}

void TFrmEnquiryBatchPch::gridDoubleClick(const QModelIndex& index)
{
    // Only double clicks on the configuration column open the part's remark log.
    if (!index.isValid() || index.column() != ColConfig)
        return;
    const auto in = linedialogs::enquiryLogInput(kbmtblPart.value(index.row(), u"DocEntry").toString(),
                                                 kbmtblPart.value(index.row(), u"PartName").toString(), false);
    context().forms().contracts.open<contracts::PartRemarkLog>(context(), this, in);
}

void TFrmEnquiryBatchPch::btnAddCartClick()
{
    const QList<CartLine> lines = cartLines(kbmtblPart);
    if (lines.isEmpty()) {
        services().messageDlg(kNothingTicked, ui::Icon::Information, ui::Ok, this);
        return;
    }
    const auto sent = [&] {
        // The button stays disabled while the request runs, so a second click cannot send the same
        // lines twice.
        const auto busy = forms::disabledWhile(btnAddCart);
        return remote::updateForForm(this, context(), kCartBusiness, cartParams(lines),
                                     remote::FailureNotice::infoBox(kSendFailed));
    }();
    if (!sent)
        return;
    // If the question yields no answer, openCart is empty and the form is left as it is. Otherwise
    // a yes closes with kOpenCart (1) and a no with kStayHere (8), which the registration turns
    // into the contract result.
    const auto openCart =
        forms::unlessClosed(this, [&] { return std::optional(services().askYesNo(kAskOpenCart, QStringLiteral("信息"), this)); });
    if (openCart)
        done(*openCart ? kOpenCart : kStayHere);
}
