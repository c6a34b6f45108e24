#include "enquiry/uAccessoriesEnquiry.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/cards/EnquiryCardText.h"
#include "enquiry/EnquiryListRequests.h"
#include "forms/CardListFrame.h"
#include "forms/SearchHead.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "platform/core/RightIds.h"
#include "remote/uApplicationDatabase.h"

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
#include <QToolButton>
#include <QVBoxLayout>

using namespace enquirycards;

namespace {

constexpr int kGridWidth = 1010;
constexpr int kHeadRow = 40;
constexpr int kMoreRow = 36;
const QColor kPage(244, 246, 249);

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(formFont(12));
    return l;
}

}  // namespace

TFrmAccessoriesEnquiry::TFrmAccessoriesEnquiry(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("FrmAccessoriesEnquiry"));
    setWindowTitle(QStringLiteral("价格管理"));
    resize(1060, 720);

    FIsCanLookPrice = context.database().CheckOperateRights(rights::enquiryPrices);
    FDocKind = enquirylist::kOwnList;

    kbmtblOrder = new MemTable(this);
    kbmtblPart = new MemTable(this);
    kbmtblPrice = new MemTable(this);
    kbmtblConfig = new MemTable(this);
    kbmtblDocImgNum = new MemTable(this);
    kbmtblPartImgNum = new MemTable(this);

    pager = new paging::PagedListController(enquirylist::kPageSize, this);
    pager->setCall(paging::businessCall(this, context, enquirylist::kBusiness));
    pager->setDetailKeys(&enquirylist::detailKeys);
    pager->setDetailTail(enquirylist::detailTail(FIsCanLookPrice));
    connect(pager, &paging::PagedListController::pageLoaded, this, &TFrmAccessoriesEnquiry::onPageLoaded);
    connect(pager, &paging::PagedListController::pageEmptied, this, &TFrmAccessoriesEnquiry::onPageEmptied);

    tmr2 = new QTimer(this);
    tmr2->setSingleShot(true);
    tmr2->setInterval(100);
    connect(tmr2, &QTimer::timeout, this, &TFrmAccessoriesEnquiry::QueryPageCount);

    auto action = [this](const QString& text, ui::Glyph glyph, const char* name) {
        auto* a = new QAction(ui::glyphIcon(glyph), text, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actNewEnquiry = action(QStringLiteral("新增车型询价单"), ui::Glyph::Price, "actNewEnquiry");
    actOwnList = action(QStringLiteral("我的车型询价单"), ui::Glyph::Document, "actOwnList");
    actVoidedList = action(QStringLiteral("已作废询价单"), ui::Glyph::Cancel, "actVoidedList");
    actShopCart = action(QStringLiteral("我的购物车"), ui::Glyph::Cart, "actShopCart");
    const forms::FormRegistry& registry = context.forms();
    actNewEnquiry->setEnabled(registry.contracts.has<contracts::EnquiryWizard>());
    actShopCart->setEnabled(registry.contracts.has<contracts::ShopCart>());
    connect(actNewEnquiry, &QAction::triggered, this, &TFrmAccessoriesEnquiry::startCarModelEnquiry);
    connect(actOwnList, &QAction::triggered, this, &TFrmAccessoriesEnquiry::showOwnList);
    connect(actVoidedList, &QAction::triggered, this, &TFrmAccessoriesEnquiry::showVoidedList);
    connect(actShopCart, &QAction::triggered, this, &TFrmAccessoriesEnquiry::openShopCart);

    frame = new paging::CardListFrame(*this, *pager, services(), {kGridWidth, kPage, QStringLiteral("读取单据信息：")});
    scrollBox = frame->scrollBox();
    grid = frame->grid();
    pagerBar = frame->pagerBar();
    grid->setMasterDataSource(kbmtblOrder);
    setUpTemplates();
    buildHead();
    frame->setHead(pnlHead);
    frame->bindHeadButtons(btnPrior, btnNext);
    layoutHead();
    FormCreate();
}

TFrmAccessoriesEnquiry::~TFrmAccessoriesEnquiry()
{
    if (pager->isLoading())
        services().hideProgress();
}

QList<ui::RibbonTabSpec> TFrmAccessoriesEnquiry::ribbonTabs() const
{
    return {{QStringLiteral("询价"),
             {{QStringLiteral("询价设定"), {{actNewEnquiry, true}}},
              {QStringLiteral("清单"), {{actOwnList, true}, {actVoidedList, true}, {actShopCart, true}}}}}};
}

void TFrmAccessoriesEnquiry::startCarModelEnquiry()
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::EnquiryWizard>())
        return;
    QPointer<TFrmAccessoriesEnquiry> self(this);
    const auto result = registry.contracts.open<contracts::EnquiryWizard>(context(), this, {});
    if (self && result)
        reloadList();
}

// ---- head ----------------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::buildHead()
{
    pnlHead = new kq::TBasePanel;
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    pnlHead->setColor(QColor(255, 255, 255));
    auto* rows = new QVBoxLayout(pnlHead);
    rows->setContentsMargins(4, 0, 4, 0);
    rows->setSpacing(0);

    auto* first = new QWidget(pnlHead);
    first->setFixedHeight(kHeadRow);
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(0, 0, 0, 0);
    // The first row holds every everyday condition and the page buttons within the cards' width: sizes are
    // kept to what the texts need.
    row->setSpacing(5);
    lblTitle = paging::headTitle(first, QStringLiteral("我的询价单"), QStringLiteral("已作废询价单"), formFont(15), 8);
    row->addWidget(lblTitle);
    row->addWidget(caption(QStringLiteral("配件名称："), first));
    edtPartName = new QLineEdit(first);
    edtPartName->setObjectName(QStringLiteral("edtPartName"));
    edtPartName->setFixedWidth(104);
    row->addWidget(edtPartName);
    row->addWidget(caption(QStringLiteral("车牌号码："), first));
    edtPlateNum = new QLineEdit(first);
    edtPlateNum->setObjectName(QStringLiteral("edtPlateNum"));
    edtPlateNum->setFixedWidth(84);
    row->addWidget(edtPlateNum);
    chkPch = new QCheckBox(QStringLiteral("仅显示可采购单据"), first);
    chkPch->setObjectName(QStringLiteral("chkPch"));
    row->addWidget(chkPch);
    row->addWidget(caption(QStringLiteral("询价单状态："), first));
    cbbStatus = new QComboBox(first);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    cbbStatus->setFixedWidth(90);
    row->addWidget(cbbStatus);
    btnSearch = new QPushButton(QStringLiteral("搜索/刷新"), first);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setFixedWidth(74);
    row->addWidget(btnSearch);
    lnkMore = paging::moreLink(first);
    row->addWidget(lnkMore);
    row->addStretch(1);
    std::tie(btnPrior, btnNext) = paging::headPageButtons(first, 70);
    row->addWidget(btnPrior);
    row->addWidget(btnNext);
    rows->addWidget(first);

    pnlMore = new QWidget(pnlHead);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    pnlMore->setFixedHeight(kMoreRow);
    auto* more = new QHBoxLayout(pnlMore);
    more->setContentsMargins(0, 0, 0, 6);
    more->setSpacing(6);
    more->addWidget(caption(QStringLiteral("询价单号："), pnlMore));
    edtDocNum = new QLineEdit(pnlMore);
    edtDocNum->setObjectName(QStringLiteral("edtDocNum"));
    edtDocNum->setFixedWidth(120);
    more->addWidget(edtDocNum);
    more->addWidget(caption(QStringLiteral("车辆称呼："), pnlMore));
    edtOwner = new QLineEdit(pnlMore);
    edtOwner->setObjectName(QStringLiteral("edtOwner"));
    edtOwner->setReadOnly(true);
    edtOwner->setFixedWidth(120);
    more->addWidget(edtOwner);
    btnOwner = new QToolButton(pnlMore);
    btnOwner->setObjectName(QStringLiteral("btnOwner"));
    btnOwner->setIcon(ui::glyphIcon(ui::Glyph::Search));
    btnOwner->setToolTip(QStringLiteral("点击右侧图标选择所属车主单位"));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    btnOwner->setEnabled(context().forms().contracts.has<contracts::VehiclePicker>());
    more->addWidget(btnOwner);
    more->addSpacing(10);
    more->addWidget(caption(QStringLiteral("录入时间："), pnlMore));
    chkFrom = new QCheckBox(pnlMore);
    chkFrom->setObjectName(QStringLiteral("chkFrom"));
    dtpFrom = new QDateEdit(QDate::currentDate(), pnlMore);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpFrom->setCalendarPopup(true);
    dtpFrom->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    more->addWidget(chkFrom);
    more->addWidget(dtpFrom);
    more->addWidget(caption(QStringLiteral("至"), pnlMore));
    chkTo = new QCheckBox(pnlMore);
    chkTo->setObjectName(QStringLiteral("chkTo"));
    dtpTo = new QDateEdit(QDate::currentDate(), pnlMore);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    dtpTo->setCalendarPopup(true);
    dtpTo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    more->addWidget(chkTo);
    more->addWidget(dtpTo);
    more->addSpacing(10);
    btnClear = new QPushButton(QStringLiteral("清空查询条件"), pnlMore);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    more->addWidget(btnClear);
    more->addStretch(1);
    rows->addWidget(pnlMore);
    pnlMore->hide();

    for (const StatusChoice& c : statusChoices(false))
        cbbStatus->addItem(c.caption, c.status);

    head = new paging::SearchHead(this, {[this] { btnSearchClick(); }, [this] { btnOwnerClick(); },
                                         [this] { layoutHead(); }});
    head->setSearchButtons({btnSearch});
    head->setMore(lnkMore, pnlMore);
    head->enterToFurther(cbbStatus, edtDocNum);
    head->pickOnRight(edtOwner);
    head->searchOnEnter(dtpTo);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmAccessoriesEnquiry::btnSearchClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmAccessoriesEnquiry::btnClearClick);
    connect(btnOwner, &QToolButton::clicked, this, &TFrmAccessoriesEnquiry::btnOwnerClick);
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);
    bindEnterAsTab(edtDocNum);
}

void TFrmAccessoriesEnquiry::layoutHead()
{
    // The cards start below the head, which grows by the second row of conditions.
    frame->placeBelowHead(kHeadRow + (moreShown() ? kMoreRow : 0));
}

bool TFrmAccessoriesEnquiry::moreShown() const
{
    return head && head->moreShown();
}

void TFrmAccessoriesEnquiry::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The first showing lists the own enquiries; from the event loop, so the window is up while it loads.
    QTimer::singleShot(0, this, [this] { switchList(enquirylist::kOwnList); });
}

// ---- search and list kinds -----------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::btnSearchClick()
{
    const bool searched = head->run([this] {
        SearchInput in;
        in.partName = edtPartName->text();
        in.plate = edtPlateNum->text();
        in.purchasableOnly = chkPch->isChecked();
        in.moreShown = moreShown();
        in.ownerId = FSelOwnID;
        in.docNum = edtDocNum->text();
        if (chkFrom->isChecked())
            in.from = dtpFrom->date();
        if (chkTo->isChecked())
            in.to = dtpTo->date();
        FSearchPaxParem = searchLines(in);
        FDocStatus = cbbStatus->currentData().toString();
        QueryPageCount();
    });
    if (searched && (!kbmtblOrder->active() || kbmtblOrder->isEmpty()))
        services().messageDlg(kNothingFound, ui::Icon::Information, ui::Ok, this);
}

void TFrmAccessoriesEnquiry::QueryPageCount()
{
    tmr2->stop();
    pager->queryPageCount(enquirylist::listLines(FDocKind, FDocStatus),
                          countFilterLines(FSearchPaxParem, chkPch->isChecked()));
    if (pager->pages() == 0) {
        kbmtblOrder->close();
        grid->hide();
    }
    scrollBox->setFocus();
}

void TFrmAccessoriesEnquiry::reloadList()
{
    tmr2->start();
}

void TFrmAccessoriesEnquiry::lnkMoreClick()
{
    head->toggleMore();
}

void TFrmAccessoriesEnquiry::btnClearClick()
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
    FSelOwnID.clear();
    // The next count goes without the old filter; the pages already counted keep theirs.
    FSearchPaxParem.clear();
}

void TFrmAccessoriesEnquiry::btnOwnerClick()
{
    paging::pickOwner(context(), this, edtOwner, FSelOwnID);
}

void TFrmAccessoriesEnquiry::showOwnList()
{
    switchList(enquirylist::kOwnList);
}

void TFrmAccessoriesEnquiry::showVoidedList()
{
    switchList(enquirylist::kVoidedList);
}

void TFrmAccessoriesEnquiry::switchList(const QString& kind)
{
    const bool voided = kind == enquirylist::kVoidedList;
    FDocKind = kind;
    FDocStatus.clear();
    cbbStatus->clear();
    for (const StatusChoice& c : statusChoices(voided))
        cbbStatus->addItem(c.caption, c.status);
    // The tick stays (and still applies) while the box is hidden in the voided list.
    chkPch->setVisible(!voided);
    lblTitle->setText(voided ? QStringLiteral("已作废询价单") : QStringLiteral("我的询价单"));
    btnClearClick();
    FSearchPaxParem.clear();
    QueryPageCount();
}

// ---- paging ------------------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::onPageEmptied()
{
    kbmtblOrder->close();
}

void TFrmAccessoriesEnquiry::onPageLoaded()
{
    showPageTables(pager->details());
}

void TFrmAccessoriesEnquiry::showPageTables(const QList<rpc::Table>& d)
{
    if (d.isEmpty())
        return;
    MemTable* targets[] = {kbmtblOrder, kbmtblPart, kbmtblPrice, kbmtblConfig, kbmtblDocImgNum, kbmtblPartImgNum};
    kbmtblOrder->close();
    // The detail tables first, the enquiries last: filling the enquiries builds the cards.
    for (int i = 5; i >= 1; --i) {
        if (i < d.size())
            rpc::tableToMemTable(d.at(i), *targets[i]);
        else
            targets[i]->close();
    }
    m_effectiveQuotes.clear();
    if (d.size() > 2) {
        const rpc::Table& quotes = d.at(2);
        const int enquiry = quotes.fieldIndex(u"InquiryID"), effective = quotes.fieldIndex(u"IsEftv");
        if (enquiry >= 0 && effective >= 0)
            for (const auto& row : quotes.rows)
                if (row.at(effective).toText() == QLatin1String("1"))
                    m_effectiveQuotes.insert(row.at(enquiry).toText());
    }
    services().updateProgress(90);
    grid->show();
    rpc::tableToMemTable(d.at(0), *kbmtblOrder);
    if (!grid->firstBand())
        grid->open();
    // While the part-name field holds a search, the part cards none of whose texts holds a word of it are hidden;
    // a cleared field shows every part again, whatever the last search was.
    const QString partName = edtPartName->text().trimmed();
    if (!partName.isEmpty())
        grid->DoFilter(partName, 1);
    scrollBox->relayout();
}
