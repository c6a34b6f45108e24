/*
 * Sets up the enquiry list form on the shared paged card list. The constructor creates the detail
 * tables and the ribbon actions and hands the tables to assemble, and buildHead makes the search
 * head. switchList moves between the own enquiries and the voided ones. readSearch turns the
 * head's fields into FSearchPaxParem and FDocStatus, which listLines and countFilter send on.
 * readDetails collects, per page, the enquiries with an effective quote, which the card code reads
 * through hasEffectiveQuote.
 */
#include "enquiry/uAccessoriesEnquiry.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/OpenContract.h"
#include "forms/cards/EnquiryCardText.h"
#include "enquiry/EnquiryListRequests.h"
#include "forms/CardListFrame.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/SearchHead.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/Enquiries.h"
#include "platform/core/MemTable.h"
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
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace enquirycards;

namespace {

// kHeadRow is the height of the first head row and also the head's fixed height; kMoreRow is the
// height of the further-conditions panel.
constexpr int kHeadRow = 40;
constexpr int kMoreRow = 36;

// Read once for the list spec and again in the constructor for FIsCanLookPrice.
bool canLookPrice(AppContext& context)
{
    return context.database().CheckOperateRights(rights::enquiryPrices);
}

paging::CardListSpec listSpec(AppContext& context)
{
    paging::CardListSpec spec;
    spec.business = enquirylist::kBusiness;
    spec.pageSize = enquirylist::kPageSize;
    spec.detailKeys = &enquirylist::detailKeys;
    // The detail requests depend on the price right, so users without it get a different tail of
    // detail keys.
    spec.detailTail = enquirylist::detailTail(canLookPrice(context));
    spec.gridWidth = 1010;
    spec.progressTitle = QStringLiteral("读取单据信息：");
    return spec;
}

}  // namespace

TFrmAccessoriesEnquiry::TFrmAccessoriesEnquiry(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), paging::CardListForm(*this, context, services(), listSpec(context))
{
    setObjectName(QStringLiteral("FrmAccessoriesEnquiry"));
    setWindowTitle(QStringLiteral("价格管理"));
    resize(1060, 720);

    FIsCanLookPrice = canLookPrice(context);
    FDocKind = enquirylist::kOwnList;

    // These tables are owned by the form through their Qt parent. They must exist before assemble
    // pairs them with their numbers.
    kbmtblPart = new MemTable(this);
    kbmtblPrice = new MemTable(this);
    kbmtblConfig = new MemTable(this);
    kbmtblDocImgNum = new MemTable(this);
    kbmtblPartImgNum = new MemTable(this);
    tmr2 = reloadTimer();

    actNewEnquiry = listAction(QStringLiteral("新增车型询价单"), ui::Glyph::Price, "actNewEnquiry");
    actOwnList = listAction(QStringLiteral("我的车型询价单"), ui::Glyph::Document, "actOwnList");
    actVoidedList = listAction(QStringLiteral("已作废询价单"), ui::Glyph::Cancel, "actVoidedList");
    actShopCart = listAction(QStringLiteral("我的购物车"), ui::Glyph::Cart, "actShopCart");
    const forms::FormRegistry& registry = context.forms();
    // The new-enquiry and cart actions are enabled only when their contracts are registered;
    // startCarModelEnquiry checks again before opening.
    actNewEnquiry->setEnabled(registry.contracts.has<contracts::EnquiryWizard>());
    actShopCart->setEnabled(registry.contracts.has<contracts::ShopCart>());
    connect(actNewEnquiry, &QAction::triggered, this, &TFrmAccessoriesEnquiry::startCarModelEnquiry);
    connect(actOwnList, &QAction::triggered, this, &TFrmAccessoriesEnquiry::showOwnList);
    connect(actVoidedList, &QAction::triggered, this, &TFrmAccessoriesEnquiry::showVoidedList);
    connect(actShopCart, &QAction::triggered, this, &TFrmAccessoriesEnquiry::openShopCart);

    // Runs after all five tables exist and before FormCreate.
    assemble({{5, kbmtblPartImgNum}, {4, kbmtblDocImgNum}, {3, kbmtblConfig}, {2, kbmtblPrice}, {1, kbmtblPart}});
    FormCreate();
}

TFrmAccessoriesEnquiry::~TFrmAccessoriesEnquiry() = default;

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
    // The list reloads only when the wizard reports success.
    if (forms::openContract<contracts::EnquiryWizard>(this, context()))
        reloadList();
}

// ---- head ----------------------------------------------------------------------------------------------------

paging::CardListHead TFrmAccessoriesEnquiry::buildHead()
{
    auto [panel, rows] = headPanel(4);
    pnlHead = panel;

    // The first row holds every everyday condition and the page buttons within the cards' width: sizes are
    // kept to what the texts need.
    auto [first, row] = headRow(panel, kHeadRow, 5);
    lblTitle = paging::headTitle(first, QStringLiteral("我的询价单"), QStringLiteral("已作废询价单"), headFont(15), 8);
    row->addWidget(lblTitle);
    edtPartName = headField(row, first, QStringLiteral("配件名称："), "edtPartName", 104);
    edtPlateNum = headField(row, first, QStringLiteral("车牌号码："), "edtPlateNum", 84);
    chkPch = new QCheckBox(QStringLiteral("仅显示可采购单据"), first);
    chkPch->setObjectName(QStringLiteral("chkPch"));
    row->addWidget(chkPch);
    row->addWidget(headCaption(first, QStringLiteral("询价单状态：")));
    cbbStatus = new QComboBox(first);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    cbbStatus->setFixedWidth(90);
    row->addWidget(cbbStatus);
    btnSearch = forms::button(first, QStringLiteral("搜索/刷新"), "btnSearch", 74);
    row->addWidget(btnSearch);
    lnkMore = paging::moreLink(first);
    row->addWidget(lnkMore);
    row->addStretch(1);
    std::tie(btnPrior, btnNext) = paging::headPageButtons(first, 70);
    row->addWidget(btnPrior);
    row->addWidget(btnNext);
    rows->addWidget(first);

    pnlMore = furtherPanel(panel, "pnlMore", kMoreRow);
    auto* more = new QHBoxLayout(pnlMore);
    more->setContentsMargins(0, 0, 0, 6);
    more->setSpacing(6);
    edtDocNum = headField(more, pnlMore, QStringLiteral("询价单号："), "edtDocNum", 120);
    edtOwner = headField(more, pnlMore, QStringLiteral("车辆称呼："), "edtOwner", 120);
    // The owner field cannot be typed into; it is filled through the btnOwner picker, and
    // btnClearClick empties it together with FSelOwnID.
    edtOwner->setReadOnly(true);
    btnOwner = forms::pickButton(edtOwner, QStringLiteral("btnOwner"), ui::glyphIcon(ui::Glyph::Search),
                                 QStringLiteral("点击右侧图标选择所属车主单位"));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    btnOwner->setEnabled(pickerProvided());
    more->addWidget(btnOwner);
    more->addSpacing(10);
    const DateRange entered =
        headDateRange(more, pnlMore, QStringLiteral("录入时间："), {"chkFrom", "dtpFrom", "chkTo", "dtpTo"});
    std::tie(chkFrom, dtpFrom, chkTo, dtpTo) = std::tie(entered.fromOn, entered.from, entered.toOn, entered.to);
    more->addSpacing(10);
    btnClear = forms::button(pnlMore, QStringLiteral("清空查询条件"), "btnClear");
    more->addWidget(btnClear);
    more->addStretch(1);
    rows->addWidget(pnlMore);

    // The box starts with the non-voided status choices; switchList refills it whenever the list
    // kind changes.
    for (const StatusChoice& c : statusChoices(false))
        cbbStatus->addItem(c.caption, c.status);

    connect(btnClear, &QPushButton::clicked, this, &TFrmAccessoriesEnquiry::btnClearClick);
    connect(btnOwner, &QToolButton::clicked, this, &TFrmAccessoriesEnquiry::btnOwnerClick);
    bindEnterAsTab(edtPartName);
    bindEnterAsTab(edtPlateNum);
    bindEnterAsTab(edtDocNum);

    // Enter in dtpTo starts a search, and edtDocNum takes the focus when the further panel is
    // used.
    return {.panel = panel, .fixedHeight = kHeadRow, .further = pnlMore, .moreLink = lnkMore,
            .searchButtons = {btnSearch}, .prior = btnPrior, .next = btnNext, .owner = edtOwner,
            .searchOnEnter = dtpTo, .statusSelector = cbbStatus, .furtherFocus = edtDocNum};
}

void TFrmAccessoriesEnquiry::initialLoad()
{
    switchList(enquirylist::kOwnList);
}

// ---- search and list kinds -----------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::readSearch()
{
    // Part name, plate number and the entry-date range are read through the shared helper, and the
    // purchasable tick and document number are added. The status is the data of the selected item,
    // not its caption.
    SearchInput in;
    readCommonConditions(in, edtPartName, edtPlateNum, {chkFrom, dtpFrom, chkTo, dtpTo});
    in.purchasableOnly = chkPch->isChecked();
    in.docNum = edtDocNum->text();
    FSearchPaxParem = searchLines(in);
    FDocStatus = cbbStatus->currentData().toString();
}

ParamText TFrmAccessoriesEnquiry::listLines() const
{
    return enquirylist::listLines(FDocKind, FDocStatus);
}

QStringList TFrmAccessoriesEnquiry::countFilter() const
{
    return countFilterLines(FSearchPaxParem, chkPch->isChecked());
}

QString TFrmAccessoriesEnquiry::nothingFoundText() const
{
    return kNothingFound;
}

void TFrmAccessoriesEnquiry::btnClearClick()
{
    // Resets every condition except the purchasable tick. Both dates go back to today with their
    // ticks cleared, and the status goes back to the first choice.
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
    // The order matters. The status box is refilled before btnClearClick resets it to index 0. The
    // conditions are cleared before QueryPageCount counts the new list.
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

void TFrmAccessoriesEnquiry::readDetails(const QList<rpc::Table>& d)
{
    // Only the third detail table is read, and the ids of enquiries that have a quote with IsEftv
    // "1" are kept. With fewer than three tables, or with either column missing, the set stays
    // empty and no enquiry counts as having an effective quote.
    m_effectiveQuotes.clear();
    if (d.size() > 2) {
        const rpc::Table& quotes = d.at(2);
        const int enquiry = quotes.fieldIndex(u"InquiryID"), effective = quotes.fieldIndex(u"IsEftv");
        if (enquiry >= 0 && effective >= 0)
            for (const auto& row : quotes.rows)
                if (row.at(effective).toText() == QLatin1String("1"))
                    m_effectiveQuotes.insert(row.at(enquiry).toText());
    }
}

QString TFrmAccessoriesEnquiry::pageFilter() const
{
    // The page filter is the trimmed part name only.
    return edtPartName->text().trimmed();
}
