#include "purchasing/delivery/list/uAccessoriesDelivery.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/ListRequestLines.h"
#include "forms/SearchHead.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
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
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGridWidth = 977;  // bands of 967 pixels and the grid's margins
constexpr int kTitleRow = 34;
constexpr int kHeadRow = 38;
constexpr int kMoreRow = 36;
const QColor kPage(244, 246, 249);

QLabel* caption(const QString& text, QWidget* parent)
{
    return paging::headCaption(text, parent, formFont(12));
}

QLineEdit* edit(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(qMax(56, b->sizeHint().width()));
    return b;
}

}  // namespace

TFrmAccessoriesDelivery::TFrmAccessoriesDelivery(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("FrmAccessoriesDelivery"));
    setWindowTitle(QStringLiteral("发货单管理"));
    resize(1040, 720);
    FDocKind = deliverylist::kPending;

    kbmtblOrder = new MemTable(this);
    kbmtblCarType = new MemTable(this);
    kbmtblPart = new MemTable(this);
    kbmtblConfig = new MemTable(this);
    kbmtblDocImgNum = new MemTable(this);
    kbmtblPartImgNum = new MemTable(this);
    kbmtblRemark = new MemTable(this);

    pager = new paging::PagedListController(deliverylist::kPageSize, this);
    pager->setCall(paging::businessCall(this, context, deliverylist::kBusiness));
    pager->setDetailKeys(&deliverylist::detailKeys);
    connect(pager, &paging::PagedListController::pagesChanged, this, &TFrmAccessoriesDelivery::onPagesChanged);
    connect(pager, &paging::PagedListController::pageLoaded, this, [this] { showPageTables(pager->details()); });
    connect(pager, &paging::PagedListController::pageEmptied, this, [this] { kbmtblOrder->close(); });

    tmr1 = new QTimer(this);
    tmr1->setSingleShot(true);
    tmr1->setInterval(100);
    connect(tmr1, &QTimer::timeout, this, &TFrmAccessoriesDelivery::CountOrders);

    auto action = [this](const QString& text, ui::Glyph glyph, const char* name) {
        auto* a = new QAction(ui::glyphIcon(glyph), text, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actPending = action(QStringLiteral("待收货"), ui::Glyph::Delivery, "actPending");
    actReceived = action(QStringLiteral("已收货"), ui::Glyph::Document, "actReceived");
    connect(actPending, &QAction::triggered, this, &TFrmAccessoriesDelivery::showPending);
    connect(actReceived, &QAction::triggered, this, &TFrmAccessoriesDelivery::showReceived);

    frame = new paging::CardListFrame(*this, *pager, services(), {kGridWidth, kPage, deliverylist::kProgressTitle});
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

TFrmAccessoriesDelivery::~TFrmAccessoriesDelivery()
{
    if (pager->isLoading())
        services().hideProgress();
}

QList<ui::RibbonTabSpec> TFrmAccessoriesDelivery::ribbonTabs() const
{
    return {{QStringLiteral("发货单管理"), {{QStringLiteral("清单"), {{actPending, true}, {actReceived, true}}}}}};
}

// ---- head ----------------------------------------------------------------------------------------------------

void TFrmAccessoriesDelivery::buildHead()
{
    pnlHead = new kq::TBasePanel;
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    pnlHead->setColor(QColor(255, 255, 255));
    auto* rows = new QVBoxLayout(pnlHead);
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(0);

    // The title with the page buttons, then the conditions that are always there.
    auto* top = new QWidget(pnlHead);
    top->setFixedHeight(kTitleRow);
    auto* titleRow = new QHBoxLayout(top);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    lblTitle = paging::headTitle(top, deliverylist::kTitle, deliverylist::headingOfChoice(1), formFont(15));
    titleRow->addWidget(lblTitle);
    titleRow->addStretch(1);
    lnkMore = paging::moreLink(top);
    titleRow->addWidget(lnkMore);
    titleRow->addSpacing(12);
    std::tie(btnPrior, btnNext) = paging::headPageButtons(top);
    titleRow->addWidget(btnPrior);
    titleRow->addWidget(btnNext);
    rows->addWidget(top);

    auto* first = new QWidget(pnlHead);
    first->setFixedHeight(kHeadRow);
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(caption(QStringLiteral("配件名称："), first));
    edtPartName = edit("edtPartName", 100, first);
    row->addWidget(edtPartName);
    row->addSpacing(4);
    row->addWidget(caption(QStringLiteral("车牌号码："), first));
    edtPlateNum = edit("edtPlateNum", 84, first);
    row->addWidget(edtPlateNum);
    row->addSpacing(4);
    row->addWidget(caption(QStringLiteral("发货单状态："), first));
    cbbPchStats = paging::headChoiceBox("cbbPchStats", deliverylist::statusCaptions(), 84, first);
    row->addWidget(cbbPchStats);
    row->addSpacing(4);
    row->addWidget(caption(QStringLiteral("车辆称呼："), first));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    std::tie(btndtCarOwner, actCarOwner) = paging::headOwnerEdit(
        first, 140, context().forms().contracts.has<contracts::VehiclePicker>());
    btndtCarOwner->setObjectName(QStringLiteral("btndtCarOwner"));
    row->addWidget(btndtCarOwner);
    row->addSpacing(6);
    btnSearch = button(QStringLiteral("搜索"), "btnSearch", first);
    btnRefresh = button(QStringLiteral("刷新"), "btnRefresh", first);
    btnClear = button(QStringLiteral("清空查询条件"), "btnClear", first);
    row->addWidget(btnSearch);
    row->addWidget(btnRefresh);
    row->addWidget(btnClear);
    row->addStretch(1);
    rows->addWidget(first);

    buildMore();
    rows->addWidget(pnlMore);
    pnlMore->hide();

    head = new paging::SearchHead(this, {[this] { btnSearchClick(); }, [this] { btnCarOwnerClick(); },
                                         [this] { layoutHead(); }});
    head->setSearchButtons({btnSearch, btnRefresh});
    head->setMore(lnkMore, pnlMore);
    head->enterToFurther(cbbPchStats, edtDocNum);
    head->pickOnRight(btndtCarOwner);
    head->searchOnEnter(btndtCarOwner);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmAccessoriesDelivery::btnSearchClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TFrmAccessoriesDelivery::btnSearchClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmAccessoriesDelivery::btnClearClick);
    connect(actCarOwner, &QAction::triggered, this, &TFrmAccessoriesDelivery::btnCarOwnerClick);
    // The user's choice sets the status of the next search (the clear command only shows the kept one).
    connect(cbbPchStats, &QComboBox::currentIndexChanged, this,
            [this](int index) { FDocKind = deliverylist::statusOfChoice(index); });
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);
}

void TFrmAccessoriesDelivery::buildMore()
{
    pnlMore = new QWidget(pnlHead);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    pnlMore->setFixedHeight(kMoreRow);
    auto* row = new QHBoxLayout(pnlMore);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(6);

    row->addWidget(caption(QStringLiteral("货运单号："), pnlMore));
    edtDocNum = edit("edtDocNum", 120, pnlMore);
    row->addWidget(edtDocNum);
    row->addSpacing(4);
    row->addWidget(caption(QStringLiteral("录入时间："), pnlMore));
    chkF = new QCheckBox(pnlMore);
    chkF->setObjectName(QStringLiteral("chkF"));
    dtpF = paging::headDateEdit("dtpF", pnlMore);
    row->addWidget(chkF);
    row->addWidget(dtpF);
    row->addWidget(caption(QStringLiteral("至"), pnlMore));
    chkE = new QCheckBox(pnlMore);
    chkE->setObjectName(QStringLiteral("chkE"));
    dtpE = paging::headDateEdit("dtpE", pnlMore);
    row->addWidget(chkE);
    row->addWidget(dtpE);
    row->addSpacing(4);
    row->addWidget(caption(QStringLiteral("发货方式："), pnlMore));
    cbbLogistics = paging::headChoiceBox("cbbLogistics", paging::logisticsChoices(), 72, pnlMore);
    row->addWidget(cbbLogistics);
    row->addSpacing(4);
    row->addWidget(caption(QStringLiteral("货运网点："), pnlMore));
    edtFrDpNtNm = edit("edtFrDpNtNm", 130, pnlMore);
    row->addWidget(edtFrDpNtNm);
    row->addStretch(1);

    bindEnterAsTab(edtDocNum);
    bindEnterAsTab(edtFrDpNtNm);
}

void TFrmAccessoriesDelivery::layoutHead()
{
    frame->placeBelowHead(kTitleRow + kHeadRow + (moreShown() ? pnlMore->height() : 0));
}

bool TFrmAccessoriesDelivery::moreShown() const
{
    return head && head->moreShown();
}

void TFrmAccessoriesDelivery::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The first showing lists the notes awaiting receipt, without a search's "nothing found"; from the event loop,
    // so the window is up while it loads.
    QTimer::singleShot(0, this, [this] {
        FDocKind = deliverylist::kPending;
        btnClearClick();
        FSearchPaxParem.clear();
        CountOrders();
    });
}

void TFrmAccessoriesDelivery::lnkMoreClick()
{
    head->toggleMore();
}

// ---- search and list kinds -----------------------------------------------------------------------------------------

void TFrmAccessoriesDelivery::btnSearchClick()
{
    const bool searched = head->run([this] {
        tmr1->stop();
        lblTitle->setText(deliverylist::headingOfChoice(cbbPchStats->currentIndex()));
        deliverylist::SearchInput in;
        in.partName = edtPartName->text();
        in.plate = edtPlateNum->text();
        in.ownerId = FSelOwnID;
        in.moreShown = moreShown();
        in.waybill = edtDocNum->text();
        if (chkF->isChecked())
            in.from = dtpF->date();
        if (chkE->isChecked())
            in.to = dtpE->date();
        in.logistics = cbbLogistics->currentText();
        in.depot = edtFrDpNtNm->text();
        FSearchPaxParem = deliverylist::searchLines(in);
        CountOrders();
    });
    if (searched && (!kbmtblOrder->active() || kbmtblOrder->isEmpty()))
        services().messageDlg(deliverylist::kNothingFound, ui::Icon::Information, ui::Ok, this);
}

void TFrmAccessoriesDelivery::CountOrders()
{
    tmr1->stop();
    QPointer<TFrmAccessoriesDelivery> self(this);
    pager->queryPageCount(deliverylist::listLines(FDocKind), FSearchPaxParem);
    if (!self)
        return;
    scrollBox->setFocus();
}

void TFrmAccessoriesDelivery::reloadLater()
{
    tmr1->start();
}

void TFrmAccessoriesDelivery::onPagesChanged(int pages)
{
    if (pages == 0) {
        kbmtblOrder->close();
        grid->hide();
    }
}

void TFrmAccessoriesDelivery::btnClearClick()
{
    edtPartName->clear();
    edtPlateNum->clear();
    btndtCarOwner->clear();
    edtDocNum->clear();
    edtFrDpNtNm->clear();
    dtpF->setDate(QDate::currentDate());
    dtpE->setDate(QDate::currentDate());
    chkF->setChecked(false);
    chkE->setChecked(false);
    cbbLogistics->setCurrentIndex(0);
    FSelOwnID.clear();
    // The selector shows the kept status; the status itself stays.
    cbbPchStats->setCurrentIndex(deliverylist::choiceOfStatus(FDocKind));
    // The next count goes without the old filter; the pages already counted keep theirs.
    FSearchPaxParem.clear();
}

void TFrmAccessoriesDelivery::btnCarOwnerClick()
{
    paging::pickOwner(context(), this, btndtCarOwner, FSelOwnID);
}

void TFrmAccessoriesDelivery::showKind(const QString& docKind)
{
    FDocKind = docKind;
    btnClearClick();
    FSearchPaxParem.clear();
    btnSearchClick();
}

// ---- paging ------------------------------------------------------------------------------------------------------

void TFrmAccessoriesDelivery::showPageTables(const QList<rpc::Table>& d)
{
    if (d.isEmpty())
        return;
    kbmtblOrder->close();
    // The detail tables first, the notes last: filling the notes builds the cards once, on complete data.
    const std::pair<int, MemTable*> details[] = {{5, kbmtblPartImgNum}, {4, kbmtblDocImgNum}, {6, kbmtblRemark},
                                                 {3, kbmtblConfig},     {2, kbmtblPart},      {1, kbmtblCarType}};
    for (const auto& [index, target] : details) {
        if (index < d.size())
            rpc::tableToMemTable(d.at(index), *target);
        else
            target->close();
    }
    services().updateProgress(90);
    grid->show();
    rpc::tableToMemTable(d.at(0), *kbmtblOrder);
    if (!grid->firstBand())
        grid->open();
    // A part name in the search also hides, on the page, the cards none of whose texts holds it (the condition
    // the page was asked with, not what the field shows since).
    const QString partName = paging::partNameCondition(pager->filterLines());
    if (!partName.isEmpty())
        grid->DoFilter(partName, 1);
    scrollBox->relayout();
}
