#include "purchasing/orders/uAccessoriesPurchase.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/SearchHead.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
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
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGridWidth = 977;  // bands of 967 pixels and the grid's margins
constexpr int kHeadRow = 40;
constexpr int kMoreRow = 34;
const QColor kPage(244, 246, 249);

QLabel* caption(const QString& text, QWidget* parent)
{
    return paging::headCaption(text, parent, formFont(12));
}

}  // namespace

TFrmAccessoriesPurchase::TFrmAccessoriesPurchase(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("FrmAccessoriesPurchase"));
    setWindowTitle(QStringLiteral("采购订单"));
    resize(1040, 720);
    FDocKind = purchaselist::kOwnList;

    kbmtblOrder = new MemTable(this);
    kbmtblCarType = new MemTable(this);
    kbmtblPart = new MemTable(this);
    kbmtblConfig = new MemTable(this);
    kbmtblDocImgNum = new MemTable(this);
    kbmtblPartImgNum = new MemTable(this);
    kbmtblPay = new MemTable(this);
    kbmtblRemark = new MemTable(this);

    pager = new paging::PagedListController(purchaselist::kPageSize, this);
    pager->setCall(paging::businessCall(this, context, purchaselist::kBusiness));
    pager->setDetailKeys(&purchaselist::detailKeys);
    pager->setReloadsShownPage(true);
    connect(pager, &paging::PagedListController::pagesChanged, this, &TFrmAccessoriesPurchase::onPagesChanged);
    connect(pager, &paging::PagedListController::pageLoaded, this, [this] { showPageTables(pager->details()); });
    connect(pager, &paging::PagedListController::pageEmptied, this, [this] { kbmtblOrder->close(); });

    tmr1 = new QTimer(this);
    tmr1->setSingleShot(true);
    tmr1->setInterval(100);
    connect(tmr1, &QTimer::timeout, this, &TFrmAccessoriesPurchase::btnSearchClick);

    auto action = [this](const QString& text, ui::Glyph glyph, const char* name) {
        auto* a = new QAction(ui::glyphIcon(glyph), text, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actOwnList = action(QStringLiteral("我的采购单"), ui::Glyph::Order, "actOwnList");
    actVoidedList = action(QStringLiteral("已作废采购单"), ui::Glyph::Cancel, "actVoidedList");
    actVoidedList->setToolTip(QStringLiteral("已作废，取消，中止的采购订单"));
    actShopCart = action(QStringLiteral("购物车"), ui::Glyph::Cart, "actShopCart");
    actShopCart->setEnabled(context.forms().contracts.has<contracts::ShopCart>());
    connect(actOwnList, &QAction::triggered, this, &TFrmAccessoriesPurchase::showOwnList);
    connect(actVoidedList, &QAction::triggered, this, &TFrmAccessoriesPurchase::showVoidedList);
    connect(actShopCart, &QAction::triggered, this, &TFrmAccessoriesPurchase::btnShopCartClick);

    frame = new paging::CardListFrame(*this, *pager, services(), {kGridWidth, kPage, purchaselist::kProgressTitle});
    scrollBox = frame->scrollBox();
    grid = frame->grid();
    pagerBar = frame->pagerBar();
    grid->setMasterDataSource(kbmtblOrder);
    setUpCards();
    buildHead();
    frame->setHead(pnlHead);
    frame->bindHeadButtons(btnPrior, btnNext);
    layoutHead();
    FormCreate();
}

TFrmAccessoriesPurchase::~TFrmAccessoriesPurchase()
{
    if (pager->isLoading())
        services().hideProgress();
}

QList<ui::RibbonTabSpec> TFrmAccessoriesPurchase::ribbonTabs() const
{
    return {{QStringLiteral("采购"),
             {{QStringLiteral("清单"), {{actOwnList, true}, {actVoidedList, true}, {actShopCart, true}}}}}};
}

// ---- head ----------------------------------------------------------------------------------------------------

void TFrmAccessoriesPurchase::buildHead()
{
    pnlHead = new kq::TBasePanel;
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    pnlHead->setColor(QColor(255, 255, 255));
    auto* rows = new QVBoxLayout(pnlHead);
    rows->setContentsMargins(6, 0, 6, 0);
    rows->setSpacing(0);

    auto* first = new QWidget(pnlHead);
    first->setFixedHeight(kHeadRow);
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    lblTitle = paging::headTitle(first, QStringLiteral("我的采购单"), QStringLiteral("已作废采购单"), formFont(15));
    row->addWidget(lblTitle);
    row->addWidget(caption(QStringLiteral("配件名称："), first));
    edtPartName = new QLineEdit(first);
    edtPartName->setObjectName(QStringLiteral("edtPartName"));
    edtPartName->setFixedWidth(110);
    row->addWidget(edtPartName);
    row->addWidget(caption(QStringLiteral("车牌号码："), first));
    edtPlateNum = new QLineEdit(first);
    edtPlateNum->setObjectName(QStringLiteral("edtPlateNum"));
    edtPlateNum->setFixedWidth(90);
    row->addWidget(edtPlateNum);
    row->addWidget(caption(QStringLiteral("采购状态："), first));
    cbbStatus = new QComboBox(first);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    cbbStatus->setFixedWidth(96);
    row->addWidget(cbbStatus);
    btnSearch = new QPushButton(QStringLiteral("搜索"), first);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setFixedWidth(56);
    row->addWidget(btnSearch);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), first);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setFixedWidth(56);
    row->addWidget(btnRefresh);
    lnkMore = paging::moreLink(first);
    row->addWidget(lnkMore);
    row->addStretch(1);
    std::tie(btnPrior, btnNext) = paging::headPageButtons(first);
    row->addWidget(btnPrior);
    row->addWidget(btnNext);
    rows->addWidget(first);

    buildMore();
    rows->addWidget(pnlMore);
    pnlMore->hide();

    for (const purchaselist::StatusChoice& c : purchaselist::statusChoices(false))
        cbbStatus->addItem(c.caption);

    head = new paging::SearchHead(this, {[this] { btnSearchClick(); }, [this] { btnOwnerClick(); },
                                         [this] { layoutHead(); }});
    head->setSearchButtons({btnSearch, btnRefresh});
    head->setMore(lnkMore, pnlMore);
    head->enterToFurther(cbbStatus, edtDocNum);
    head->pickOnRight(edtOwner);
    head->searchOnEnter(edtOwner);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmAccessoriesPurchase::btnSearchClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TFrmAccessoriesPurchase::btnSearchClick);
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);
}

void TFrmAccessoriesPurchase::buildMore()
{
    // Two rows: the order's own conditions, then how it is settled and shipped and for which vehicle.
    pnlMore = new QWidget(pnlHead);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    pnlMore->setFixedHeight(2 * kMoreRow);
    auto* rows = new QVBoxLayout(pnlMore);
    rows->setContentsMargins(0, 0, 0, 6);
    rows->setSpacing(0);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    top->setSpacing(6);
    bottom->setSpacing(6);
    rows->addLayout(top);
    rows->addLayout(bottom);

    top->addWidget(caption(QStringLiteral("采购单号："), pnlMore));
    edtDocNum = new QLineEdit(pnlMore);
    edtDocNum->setObjectName(QStringLiteral("edtDocNum"));
    edtDocNum->setFixedWidth(150);
    top->addWidget(edtDocNum);
    top->addSpacing(12);
    top->addWidget(caption(QStringLiteral("录入时间："), pnlMore));
    chkFrom = new QCheckBox(pnlMore);
    chkFrom->setObjectName(QStringLiteral("chkFrom"));
    dtpFrom = paging::headDateEdit("dtpFrom", pnlMore);
    top->addWidget(chkFrom);
    top->addWidget(dtpFrom);
    top->addWidget(caption(QStringLiteral("至"), pnlMore));
    chkTo = new QCheckBox(pnlMore);
    chkTo->setObjectName(QStringLiteral("chkTo"));
    dtpTo = paging::headDateEdit("dtpTo", pnlMore);
    top->addWidget(chkTo);
    top->addWidget(dtpTo);
    top->addStretch(1);

    bottom->addWidget(caption(QStringLiteral("结算方式："), pnlMore));
    cbbSettlment = paging::headChoiceBox("cbbSettlment", purchaselist::settlementChoices(), 80, pnlMore);
    bottom->addWidget(cbbSettlment);
    bottom->addSpacing(12);
    bottom->addWidget(caption(QStringLiteral("物流方式："), pnlMore));
    cbbLogistics = paging::headChoiceBox("cbbLogistics", purchaselist::logisticsChoices(), 80, pnlMore);
    bottom->addWidget(cbbLogistics);
    bottom->addSpacing(12);
    bottom->addWidget(caption(QStringLiteral("车辆称呼："), pnlMore));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    std::tie(edtOwner, actOwner) = paging::headOwnerEdit(
        pnlMore, 180, context().forms().contracts.has<contracts::VehiclePicker>());
    bottom->addWidget(edtOwner);
    bottom->addSpacing(12);
    btnClear = new QPushButton(QStringLiteral("清空查询条件"), pnlMore);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    bottom->addWidget(btnClear);
    bottom->addStretch(1);

    connect(btnClear, &QPushButton::clicked, this, &TFrmAccessoriesPurchase::btnClearClick);
    connect(actOwner, &QAction::triggered, this, &TFrmAccessoriesPurchase::btnOwnerClick);
    bindEnterAsTab(edtDocNum);
}

void TFrmAccessoriesPurchase::layoutHead()
{
    frame->placeBelowHead(kHeadRow + (moreShown() ? pnlMore->height() : 0));
}

bool TFrmAccessoriesPurchase::moreShown() const
{
    return head && head->moreShown();
}

void TFrmAccessoriesPurchase::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The first showing lists my orders; from the event loop, so the window is up while it loads.
    QTimer::singleShot(0, this, [this] { switchList(false); });
}

void TFrmAccessoriesPurchase::lnkMoreClick()
{
    head->toggleMore();
}

// ---- search and list kinds -----------------------------------------------------------------------------------------

void TFrmAccessoriesPurchase::btnSearchClick()
{
    const bool searched = head->run([this] {
        tmr1->stop();
        purchaselist::SearchInput in;
        in.partName = edtPartName->text();
        in.plate = edtPlateNum->text();
        in.ownerId = FSelOwnID;
        in.moreShown = moreShown();
        in.docNum = edtDocNum->text();
        if (chkFrom->isChecked())
            in.from = dtpFrom->date();
        if (chkTo->isChecked())
            in.to = dtpTo->date();
        in.logistics = cbbLogistics->currentText();
        in.settlement = cbbSettlment->currentText();
        FSearchPaxParem = purchaselist::searchLines(in);
        FDocStatus = purchaselist::statusOfChoice(FDocKind != purchaselist::kOwnList, cbbStatus->currentIndex());
        CountOrders();
    });
    if (searched && (!kbmtblOrder->active() || kbmtblOrder->isEmpty()))
        services().messageDlg(purchaselist::kNothingFound, ui::Icon::Information, ui::Ok, this);
}

void TFrmAccessoriesPurchase::CountOrders()
{
    QPointer<TFrmAccessoriesPurchase> self(this);
    pager->queryPageCount(purchaselist::listLines(FDocKind, FDocStatus), FSearchPaxParem);
    if (!self)
        return;
    scrollBox->setFocus();
}

void TFrmAccessoriesPurchase::researchLater()
{
    tmr1->start();
}

void TFrmAccessoriesPurchase::onPagesChanged(int pages)
{
    // The details request repeats the list kind and status of the count whose pages are shown.
    ParamText tail;
    tail.add(QStringLiteral("DocKind"), pager->listLines().value(u"DocKind"));
    tail.add(QStringLiteral("PchStats"), pager->listLines().value(u"PchStats"));
    pager->setDetailTail(tail);
    if (pages == 0) {
        kbmtblOrder->close();
        grid->hide();
    }
}

void TFrmAccessoriesPurchase::btnClearClick()
{
    edtPartName->clear();
    edtPlateNum->clear();
    edtDocNum->clear();
    edtOwner->clear();
    dtpFrom->setDate(QDate::currentDate());
    dtpTo->setDate(QDate::currentDate());
    chkFrom->setChecked(false);
    chkTo->setChecked(false);
    cbbStatus->setCurrentIndex(0);
    cbbLogistics->setCurrentIndex(0);
    cbbSettlment->setCurrentIndex(0);
    FSelOwnID.clear();
    // The next count goes without the old filter; the pages already counted keep theirs.
    FSearchPaxParem.clear();
}

void TFrmAccessoriesPurchase::btnOwnerClick()
{
    paging::pickOwner(context(), this, edtOwner, FSelOwnID);
}

void TFrmAccessoriesPurchase::btnShopCartClick()
{
    QPointer<TFrmAccessoriesPurchase> self(this);
    const auto cart = context().forms().contracts.open<contracts::ShopCart>(context(), this);
    if (self && cart && cart->checkedOut)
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
    tmr1->stop();
    FDocKind = voided ? purchaselist::kVoidedList : purchaselist::kOwnList;
    FDocStatus = voided ? purchaselist::kWholeOrderVoided : QString();
    cbbStatus->clear();
    for (const purchaselist::StatusChoice& c : purchaselist::statusChoices(voided))
        cbbStatus->addItem(c.caption);
    lblTitle->setText(voided ? QStringLiteral("已作废采购单") : QStringLiteral("我的采购单"));
    btnClearClick();
    FSearchPaxParem.clear();
    CountOrders();
}

// ---- paging ------------------------------------------------------------------------------------------------------

void TFrmAccessoriesPurchase::showPageTables(const QList<rpc::Table>& d)
{
    if (d.isEmpty())
        return;
    kbmtblOrder->close();
    // The detail tables first, in the order the cards look them up, the orders last: filling the orders builds
    // the cards once, on complete data.
    const std::pair<int, MemTable*> details[] = {{6, kbmtblPay},    {5, kbmtblPartImgNum}, {4, kbmtblDocImgNum},
                                                 {7, kbmtblRemark}, {3, kbmtblConfig},     {2, kbmtblPart},
                                                 {1, kbmtblCarType}};
    for (const auto& [index, target] : details) {
        if (index < d.size())
            rpc::tableToMemTable(d.at(index), *target);
        else
            target->close();
    }
    services().updateProgress(90);
    grid->show();
    rpc::tableToMemTable(d.at(0), *kbmtblOrder);
    buildCards();
    // A part name in the search also hides, on the page, the cards none of whose texts holds it (the condition
    // the page was asked with, not what the field shows since).
    const QString partName = paging::partNameCondition(pager->filterLines());
    if (!partName.isEmpty())
        grid->DoFilter(partName, 1);
    scrollBox->relayout();
}
