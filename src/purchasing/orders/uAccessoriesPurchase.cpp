/*
 * Builds the purchase-order list window on top of the card-list base. The constructor fixes the
 * starting list kind, takes the base's reload timer and creates the three ribbon actions, then
 * assembles the form from listSpec and the view's detail tables. buildHead and buildMore lay out
 * the search head and return the widgets the base drives. readSearch turns the head's fields into
 * FSearchPaxParem and FDocStatus, and listLines pairs that status with the list kind. switchList
 * moves between my orders and voided orders: it refills the status choices, clears the conditions
 * and counts again.
 */
#include "purchasing/orders/uAccessoriesPurchase.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/ClearConditionsButton.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/OpenContract.h"
#include "forms/SearchHead.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/Vehicles.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/PurchaseListRequests.h"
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

// kHeadRow is both the first head row's height and the head's fixed height. kMoreRow is one row of
// pnlMore, so the further panel is 2 × 34 = 68 high.
constexpr int kHeadRow = 40;
constexpr int kMoreRow = 34;

paging::CardListSpec listSpec()
{
    paging::CardListSpec spec;
    spec.business = purchaselist::kBusiness;
    spec.pageSize = purchaselist::kPageSize;
    // The base reaches the detail keys through this pointer to purchaselist::detailKeys.
    spec.detailKeys = &purchaselist::detailKeys;
    // The details request repeats the list kind and status of the count whose pages are shown.
    spec.tailOfCount = {QStringLiteral("DocKind"), QStringLiteral("PchStats")};
    spec.reloadsShownPage = true;
    spec.progressTitle = purchaselist::kProgressTitle;
    return spec;
}

}  // namespace

TFrmAccessoriesPurchase::TFrmAccessoriesPurchase(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent)
    , paging::CardListForm(*this, context, services(), listSpec())
    , orderbands::ViewTables(this, orderbands::BandView::OrderList)
{
    setObjectName(QStringLiteral("FrmAccessoriesPurchase"));
    setWindowTitle(QStringLiteral("采购订单"));
    resize(1040, 720);
    // The list kind is set before assemble and FormCreate, so anything they run already sees my
    // orders.
    FDocKind = purchaselist::kOwnList;

    tmr1 = reloadTimer();

    actOwnList = listAction(QStringLiteral("我的采购单"), ui::Glyph::Order, "actOwnList");
    actVoidedList = listAction(QStringLiteral("已作废采购单"), ui::Glyph::Cancel, "actVoidedList");
    actVoidedList->setToolTip(QStringLiteral("已作废，取消，中止的采购订单"));
    actShopCart = listAction(QStringLiteral("购物车"), ui::Glyph::Cart, "actShopCart");
    // The cart action stays disabled when no ShopCart contract is registered, so btnShopCartClick
    // is not offered.
    actShopCart->setEnabled(context.forms().contracts.has<contracts::ShopCart>());
    connect(actOwnList, &QAction::triggered, this, &TFrmAccessoriesPurchase::showOwnList);
    connect(actVoidedList, &QAction::triggered, this, &TFrmAccessoriesPurchase::showVoidedList);
    connect(actShopCart, &QAction::triggered, this, &TFrmAccessoriesPurchase::btnShopCartClick);

    // assemble receives the view's detail tables together with their dataset indexes, so the base
    // can fill each page's tables from the details reply.
    assemble(datasets());
    FormCreate();
}

TFrmAccessoriesPurchase::~TFrmAccessoriesPurchase() = default;

QList<ui::RibbonTabSpec> TFrmAccessoriesPurchase::ribbonTabs() const
{
    return {{QStringLiteral("采购"),
             {{QStringLiteral("清单"), {{actOwnList, true}, {actVoidedList, true}, {actShopCart, true}}}}}};
}

// ---- head ----------------------------------------------------------------------------------------------------

paging::CardListHead TFrmAccessoriesPurchase::buildHead()
{
    auto [panel, rows] = headPanel(6);
    auto [first, row] = headRow(panel, kHeadRow, 6);
    lblTitle = paging::headTitle(first, QStringLiteral("我的采购单"), QStringLiteral("已作废采购单"), headFont(15));
    row->addWidget(lblTitle);
    edtPartName = headField(row, first, QStringLiteral("配件名称："), "edtPartName", 110);
    edtPlateNum = headField(row, first, QStringLiteral("车牌号码："), "edtPlateNum", 90);
    row->addWidget(headCaption(first, QStringLiteral("采购状态：")));
    cbbStatus = new QComboBox(first);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    cbbStatus->setFixedWidth(96);
    row->addWidget(cbbStatus);
    btnSearch = forms::button(first, QStringLiteral("搜索"), "btnSearch", 56);
    row->addWidget(btnSearch);
    btnRefresh = forms::button(first, QStringLiteral("刷新"), "btnRefresh", 56);
    row->addWidget(btnRefresh);
    lnkMore = paging::moreLink(first);
    row->addWidget(lnkMore);
    row->addStretch(1);
    std::tie(btnPrior, btnNext) = paging::headPageButtons(first);
    row->addWidget(btnPrior);
    row->addWidget(btnNext);
    rows->addWidget(first);

    // pnlHead must be set before buildMore, because furtherPanel builds pnlMore under it.
    pnlHead = panel;
    buildMore();
    rows->addWidget(pnlMore);

    // The box starts with the choices for my orders (false means not voided). switchList refills
    // it for whichever kind is shown.
    for (const purchaselist::StatusChoice& c : purchaselist::statusChoices(false))
        cbbStatus->addItem(c.caption);

    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);

    // Only the first row's height is fixed here; pnlMore is handed over separately as the further
    // part. edtOwner and edtDocNum were created by buildMore above, so they are not null when
    // returned.
    return {.panel = panel, .fixedHeight = kHeadRow, .further = pnlMore, .moreLink = lnkMore,
            .searchButtons = {btnSearch, btnRefresh}, .prior = btnPrior, .next = btnNext, .owner = edtOwner,
            .statusSelector = cbbStatus, .furtherFocus = edtDocNum};
}

void TFrmAccessoriesPurchase::buildMore()
{
    // Two rows: the order's own conditions, then how it is settled and shipped and for which vehicle.
    pnlMore = furtherPanel(pnlHead, "pnlMore", 2 * kMoreRow);
    auto* rows = new QVBoxLayout(pnlMore);
    rows->setContentsMargins(0, 0, 0, 6);
    rows->setSpacing(0);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    top->setSpacing(6);
    bottom->setSpacing(6);
    rows->addLayout(top);
    rows->addLayout(bottom);

    edtDocNum = headField(top, pnlMore, QStringLiteral("采购单号："), "edtDocNum", 150);
    top->addSpacing(12);
    const DateRange entered =
        headDateRange(top, pnlMore, QStringLiteral("录入时间："), {"chkFrom", "dtpFrom", "chkTo", "dtpTo"});
    // Copies the four widgets of the date range into the form's own fields, which readSearch and
    // btnClearClick use.
    std::tie(chkFrom, dtpFrom, chkTo, dtpTo) = std::tie(entered.fromOn, entered.from, entered.toOn, entered.to);
    top->addStretch(1);

    bottom->addWidget(headCaption(pnlMore, QStringLiteral("结算方式：")));
    cbbSettlment = forms::choiceBox(pnlMore, purchaselist::settlementChoices(), "cbbSettlment", 80);
    bottom->addWidget(cbbSettlment);
    bottom->addSpacing(12);
    bottom->addWidget(headCaption(pnlMore, QStringLiteral("物流方式：")));
    cbbLogistics = forms::choiceBox(pnlMore, purchaselist::logisticsChoices(), "cbbLogistics", 80);
    bottom->addWidget(cbbLogistics);
    bottom->addSpacing(12);
    bottom->addWidget(headCaption(pnlMore, QStringLiteral("车辆称呼：")));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    std::tie(edtOwner, btnOwner) = paging::headOwnerEdit(pnlMore, 180, pickerProvided());
    bottom->addWidget(edtOwner);
    bottom->addWidget(btnOwner);
    btnClear = paging::clearConditionsButton(bottom, pnlMore, 12);

    connect(btnClear, &QPushButton::clicked, this, &TFrmAccessoriesPurchase::btnClearClick);
    connect(btnOwner, &QToolButton::clicked, this, &TFrmAccessoriesPurchase::btnOwnerClick);
    bindEnterAsTab(edtDocNum);
}

// ---- search and list kinds -----------------------------------------------------------------------------------------

void TFrmAccessoriesPurchase::readSearch()
{
    purchaselist::SearchInput in;
    readCommonConditions(in, edtPartName, edtPlateNum, {chkFrom, dtpFrom, chkTo, dtpTo});
    in.docNum = edtDocNum->text();
    in.logistics = cbbLogistics->currentText();
    in.settlement = cbbSettlment->currentText();
    // The search lines are kept in FSearchPaxParem until the next readSearch or clear.
    FSearchPaxParem = purchaselist::searchLines(in);
    // The combo index is only meaningful against statusChoices of the same kind. This holds
    // because the box is always filled from that list: by buildHead for my orders and by
    // switchList for either kind.
    FDocStatus = purchaselist::statusOfChoice(FDocKind != purchaselist::kOwnList, cbbStatus->currentIndex());
}

ParamText TFrmAccessoriesPurchase::listLines() const
{
    // The kind and status are passed as they stand; for example, a voided list keeps the
    // kWholeOrderVoided status that switchList set until readSearch replaces it.
    return purchaselist::listLines(FDocKind, FDocStatus);
}

QString TFrmAccessoriesPurchase::nothingFoundText() const
{
    return purchaselist::kNothingFound;
}

void TFrmAccessoriesPurchase::btnClearClick()
{
    clearCommonConditions(edtPartName, edtPlateNum, edtOwner, {chkFrom, dtpFrom, chkTo, dtpTo});
    edtDocNum->clear();
    // Index 0 is each box's first choice, whatever list it was filled from.
    cbbStatus->setCurrentIndex(0);
    cbbLogistics->setCurrentIndex(0);
    cbbSettlment->setCurrentIndex(0);
    // The next count goes without the old filter; the pages already counted keep theirs.
    FSearchPaxParem.clear();
}

void TFrmAccessoriesPurchase::btnShopCartClick()
{
    const auto cart = forms::openContract<contracts::ShopCart>(this, context());
    // Only a checked-out cart switches to my orders; closing the cart any other way leaves the
    // list as it is.
    if (cart && cart->checkedOut)
        showOwnList();
}

void TFrmAccessoriesPurchase::showOwnList()
{
    switchList(false);
}

void TFrmAccessoriesPurchase::showVoidedList()
{
    switchList(true);
}

void TFrmAccessoriesPurchase::switchList(bool voided)
{
    // Stopping the timer drops a search still pending from a card action, so it cannot run after
    // the kind has changed.
    tmr1->stop();
    FDocKind = voided ? purchaselist::kVoidedList : purchaselist::kOwnList;
    // The voided list starts on the whole-order-voided status. My orders start with no status
    // filter until readSearch reads the box.
    FDocStatus = voided ? purchaselist::kWholeOrderVoided : QString();
    cbbStatus->clear();
    for (const purchaselist::StatusChoice& c : purchaselist::statusChoices(voided))
        cbbStatus->addItem(c.caption);
    lblTitle->setText(voided ? QStringLiteral("已作废采购单") : QStringLiteral("我的采购单"));
    // Clearing after the refill puts the status box back on its first choice and empties the other
    // conditions, so the new kind starts unfiltered.
    btnClearClick();
    FSearchPaxParem.clear();
    // The count runs at once, not through the timer.
    CountOrders();
}
