/*
 * Builds the delivery-note list form: the card paging comes from paging::CardListForm with
 * listSpec(), and the head is built by buildHead and buildMore. The head's fields are read into
 * FSearchPaxParem by readSearch, while FDocKind keeps the note status that listLines sends with
 * every request. The constructor fixes the pending status, the ribbon actions and the tables
 * before FormCreate runs. initialLoad, the ribbon's kinds and the clear command all reset the head
 * through btnClearClick before counting again.
 */
#include "purchasing/delivery/list/uAccessoriesDelivery.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/FormWidgets.h"
#include "forms/ListRequestLines.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/delivery/list/DeliveryListRequests.h"
#include "remote/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Heights of the head's rows in pixels: the title row and the first condition row are always
// shown, and the further row can be hidden.
constexpr int kTitleRow = 34;
constexpr int kHeadRow = 38;
constexpr int kMoreRow = 36;

// Everything the shared paging needs from this list: the business to call, the notes per page,
// which replies count as details, and the progress title.
paging::CardListSpec listSpec()
{
    paging::CardListSpec spec;
    spec.business = deliverylist::kBusiness;
    spec.pageSize = deliverylist::kPageSize;
    spec.detailKeys = &deliverylist::detailKeys;
    spec.progressTitle = deliverylist::kProgressTitle;
    return spec;
}

// The head's buttons are as wide as their texts, at least 56 pixels.
QPushButton* headButton(QWidget* parent, const QString& text, const char* name)
{
    QPushButton* b = forms::button(parent, text, name);
    // For example, a button whose text needs 40 pixels is widened to 56, and one needing 80 keeps
    // 80.
    b->setMinimumWidth(qMax(56, b->sizeHint().width()));
    return b;
}

}  // namespace

TFrmAccessoriesDelivery::TFrmAccessoriesDelivery(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent)
    , paging::CardListForm(*this, context, services(), listSpec())
    , orderbands::ViewTables(this, orderbands::BandView::DeliveryList)
{
    setObjectName(QStringLiteral("FrmAccessoriesDelivery"));
    setWindowTitle(QStringLiteral("发货单管理"));
    resize(1040, 720);
    // A count made before any status is chosen therefore lists the notes awaiting receipt.
    FDocKind = deliverylist::kPending;

    tmr1 = reloadTimer();

    actPending = listAction(QStringLiteral("待收货"), ui::Glyph::Delivery, "actPending");
    actReceived = listAction(QStringLiteral("已收货"), ui::Glyph::Document, "actReceived");
    connect(actPending, &QAction::triggered, this, &TFrmAccessoriesDelivery::showPending);
    connect(actReceived, &QAction::triggered, this, &TFrmAccessoriesDelivery::showReceived);

    assemble(datasets());
    FormCreate();
}

TFrmAccessoriesDelivery::~TFrmAccessoriesDelivery() = default;

QList<ui::RibbonTabSpec> TFrmAccessoriesDelivery::ribbonTabs() const
{
    // One ribbon tab with a single group holding the two list kinds; the actions are the ones
    // connected in the constructor.
    return {{QStringLiteral("发货单管理"), {{QStringLiteral("清单"), {{actPending, true}, {actReceived, true}}}}}};
}

// ---- head ----------------------------------------------------------------------------------------------------

paging::CardListHead TFrmAccessoriesDelivery::buildHead()
{
    auto [panel, rows] = headPanel(8);
    pnlHead = panel;

    // The title with the page buttons, then the conditions that are always there.
    auto [top, titleRow] = headRow(panel, kTitleRow, 6);
    // The title starts with the heading of choice 1; readSearch later replaces it with the heading
    // of the selector's current index.
    lblTitle = paging::headTitle(top, deliverylist::kTitle, deliverylist::headingOfChoice(1), headFont(15));
    titleRow->addWidget(lblTitle);
    titleRow->addStretch(1);
    lnkMore = paging::moreLink(top);
    titleRow->addWidget(lnkMore);
    titleRow->addSpacing(12);
    std::tie(btnPrior, btnNext) = paging::headPageButtons(top);
    titleRow->addWidget(btnPrior);
    titleRow->addWidget(btnNext);
    rows->addWidget(top);

    auto [first, row] = headRow(panel, kHeadRow, 6);
    edtPartName = headField(row, first, QStringLiteral("配件名称："), "edtPartName", 100);
    row->addSpacing(4);
    edtPlateNum = headField(row, first, QStringLiteral("车牌号码："), "edtPlateNum", 84);
    row->addSpacing(4);
    row->addWidget(headCaption(first, QStringLiteral("发货单状态：")));
    cbbPchStats = forms::choiceBox(first, deliverylist::statusCaptions(), "cbbPchStats", 84);
    row->addWidget(cbbPchStats);
    row->addSpacing(4);
    row->addWidget(headCaption(first, QStringLiteral("车辆称呼：")));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    std::tie(btndtCarOwner, btnCarOwner) = paging::headOwnerEdit(first, 140, pickerProvided());
    btndtCarOwner->setObjectName(QStringLiteral("btndtCarOwner"));
    btnCarOwner->setObjectName(QStringLiteral("btnCarOwner"));
    row->addWidget(btndtCarOwner);
    row->addWidget(btnCarOwner);
    row->addSpacing(6);
    btnSearch = headButton(first, QStringLiteral("搜索"), "btnSearch");
    btnRefresh = headButton(first, QStringLiteral("刷新"), "btnRefresh");
    btnClear = headButton(first, QStringLiteral("清空查询条件"), "btnClear");
    row->addWidget(btnSearch);
    row->addWidget(btnRefresh);
    row->addWidget(btnClear);
    row->addStretch(1);
    rows->addWidget(first);

    // buildMore parents its row on pnlHead, so pnlHead must already be set, as it is at the top of
    // this method.
    buildMore();
    rows->addWidget(pnlMore);

    connect(btnClear, &QPushButton::clicked, this, &TFrmAccessoriesDelivery::btnClearClick);
    connect(btnCarOwner, &QToolButton::clicked, this, &TFrmAccessoriesDelivery::btnCarOwnerClick);
    // The user's choice sets the status of the next search (the clear command only shows the kept one).
    connect(cbbPchStats, &QComboBox::currentIndexChanged, this,
            [this](int index) { FDocKind = deliverylist::statusOfChoice(index); });
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);

    // fixedHeight counts only the two rows that never hide: 34 + 38 = 72 pixels; the 36-pixel
    // further row is handed over separately as pnlMore.
    return {.panel = panel, .fixedHeight = kTitleRow + kHeadRow, .further = pnlMore, .moreLink = lnkMore,
            .searchButtons = {btnSearch, btnRefresh}, .prior = btnPrior, .next = btnNext, .owner = btndtCarOwner,
            .statusSelector = cbbPchStats, .furtherFocus = edtDocNum};
}

void TFrmAccessoriesDelivery::buildMore()
{
    QHBoxLayout* row = nullptr;
    std::tie(pnlMore, row) = furtherRow(pnlHead, "pnlMore", kMoreRow);

    edtDocNum = headField(row, pnlMore, QStringLiteral("货运单号："), "edtDocNum", 120);
    row->addSpacing(4);
    const DateRange entered =
        headDateRange(row, pnlMore, QStringLiteral("录入时间："), {"chkF", "dtpF", "chkE", "dtpE"});
    // The four date widgets are kept as members so readSearch and btnClearClick can pass them back
    // as one group in the same order.
    std::tie(chkF, dtpF, chkE, dtpE) = std::tie(entered.fromOn, entered.from, entered.toOn, entered.to);
    row->addSpacing(4);
    row->addWidget(headCaption(pnlMore, QStringLiteral("发货方式：")));
    cbbLogistics = forms::choiceBox(pnlMore, paging::logisticsChoices(), "cbbLogistics", 72);
    row->addWidget(cbbLogistics);
    row->addSpacing(4);
    edtFrDpNtNm = headField(row, pnlMore, QStringLiteral("货运网点："), "edtFrDpNtNm", 130);
    row->addStretch(1);

    bindEnterAsTab(edtDocNum);
    bindEnterAsTab(edtFrDpNtNm);
}

// FDocKind is set before btnClearClick, so the selector is moved to the pending choice; the count
// then goes out with no search lines.
void TFrmAccessoriesDelivery::initialLoad()
{
    FDocKind = deliverylist::kPending;
    btnClearClick();
    FSearchPaxParem.clear();
    CountOrders();
}

// ---- search and list kinds -----------------------------------------------------------------------------------------

void TFrmAccessoriesDelivery::readSearch()
{
    // The heading follows the selector at the moment of the search, not FDocKind.
    lblTitle->setText(deliverylist::headingOfChoice(cbbPchStats->currentIndex()));
    deliverylist::SearchInput in;
    readCommonConditions(in, edtPartName, edtPlateNum, {chkF, dtpF, chkE, dtpE});
    in.docNum = edtDocNum->text();
    in.logistics = cbbLogistics->currentText();
    in.depot = edtFrDpNtNm->text();
    // These lines are kept for the count that follows; the paging asks every page of that count
    // with them.
    FSearchPaxParem = deliverylist::searchLines(in);
}

ParamText TFrmAccessoriesDelivery::listLines() const
{
    // Only the status goes here; the search conditions travel separately in FSearchPaxParem.
    return deliverylist::listLines(FDocKind);
}

QString TFrmAccessoriesDelivery::nothingFoundText() const
{
    return deliverylist::kNothingFound;
}

void TFrmAccessoriesDelivery::btnClearClick()
{
    clearCommonConditions(edtPartName, edtPlateNum, btndtCarOwner, {chkF, dtpF, chkE, dtpE});
    edtDocNum->clear();
    edtFrDpNtNm->clear();
    cbbLogistics->setCurrentIndex(0);
    // The selector shows the kept status; the status itself stays.
    cbbPchStats->setCurrentIndex(deliverylist::choiceOfStatus(FDocKind));
    // The next count goes without the old filter; the pages already counted keep theirs.
    FSearchPaxParem.clear();
}

// Used by the ribbon's kinds with "0" and "1": the status is set first, then the head is emptied
// and a search starts from it, so the list shows the notes of that status unfiltered.
void TFrmAccessoriesDelivery::showKind(const QString& docKind)
{
    FDocKind = docKind;
    btnClearClick();
    FSearchPaxParem.clear();
    btnSearchClick();
}
