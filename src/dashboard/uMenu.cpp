#include "dashboard/uMenu.h"

#include "dashboard/DealChartLoader.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/TabChain.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTransform>
#include <QVBoxLayout>

#include <utility>

namespace {

// What the tiles open, by the ids their subsystems registered them under.
const QString kEnquiryList = QStringLiteral("PriceManage");
const QString kDeliveryList = QStringLiteral("Deliveries");
const QString kServiceChatEntry = QStringLiteral("ExclusiveService");

const QString kHotline = QStringLiteral("400-613-2870");

// The refresh picture turns this many degrees every step while the figures load.
constexpr int kSpinStepMs = 60;
constexpr int kSpinStepDegrees = 30;

// Text roles the style sheet below knows.
QLabel* label(const QString& text, const char* role, QWidget* parent, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    l->setProperty("role", QString::fromLatin1(role));
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

const char* const kStyle = R"(
TFrmMenu, QWidget#pnlContent { background: #EEF2F6; }
QScrollArea#sbxMain { background: #EEF2F6; border: 2px solid #EEF2F6; }
QScrollArea#sbxMain:focus { border-color: #2D8FD5; }
QFrame#pnlTitle {
    border-radius: 10px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1B5E96, stop:1 #2D8FD5);
}
QFrame#pnlTitle QLabel { color: white; background: transparent; }
QLabel#lblTitle1 { font-size: 20pt; font-weight: 600; }
QLabel#lblTitle2 { font-size: 11pt; }
QLabel#lbl1 { font-size: 10pt; }
TDashboardTile#imgRefresh { border-radius: 22px; background: rgba(255, 255, 255, 40); }
TDashboardTile#imgRefresh:hover { background: rgba(255, 255, 255, 80); }
QFrame[tile="true"] { background: white; border: 1px solid #DCE3EA; border-radius: 10px; }
TDashboardTile[tile="true"]:hover { background: #F6FAFF; border: 1px solid #2D8FD5; }
QFrame[tile="true"] QLabel { background: transparent; border: none; }
QLabel[role="tileTitle"] { font-size: 12pt; font-weight: 600; }
QLabel[role="caption"] { color: #6B7785; font-size: 10pt; }
QLabel[role="figure"] { color: #1F2D3D; font-size: 16pt; font-weight: 600; }
QLabel[role="money"] { color: #D9822B; font-size: 16pt; font-weight: 600; }
QLabel[role="line"] { color: #1F2D3D; font-size: 12pt; font-weight: 600; }
QLabel[role="lineMoney"] { color: #D9822B; font-size: 12pt; font-weight: 600; }
QLabel[role="unit"] { color: #8A96A3; font-size: 10pt; }
QLabel[role="hotline"] { color: #1B5E96; font-size: 19pt; font-weight: 700; }
QLabel[role="link"] { color: #2D8FD5; font-size: 9pt; }
)";

struct Tile {
    QFrame* frame;
    QVBoxLayout* body;
};

// A white tile with a coloured title row; `clickable` makes it a TDashboardTile with a hint below.
Tile makeTile(QWidget* parent, const QString& name, const QString& title, ui::Glyph glyph, const QString& accent,
              const QString& hint = {})
{
    QFrame* frame = hint.isEmpty() ? new QFrame(parent) : new TDashboardTile(parent);
    frame->setObjectName(name);
    frame->setProperty("tile", true);
    // The three columns share the width equally, whatever their texts ask for.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    frame->setMinimumWidth(250);
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* icon = new QLabel(frame);
    icon->setPixmap(QPixmap::fromImage(ui::glyphImage(glyph, 24)));
    auto* caption = label(title, "tileTitle", frame);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
    head->addWidget(icon);
    head->addWidget(caption);
    head->addStretch(1);
    if (!hint.isEmpty())
        head->addWidget(label(hint + QStringLiteral(" ›"), "link", frame));
    outer->addLayout(head);
    auto* body = new QVBoxLayout;
    body->setSpacing(5);
    outer->addLayout(body);
    outer->addStretch(1);
    return {frame, body};
}

// A number with its unit label `gap` pixels behind it, and what follows.
QHBoxLayout* figureRow(QLabel* number, QLabel* unit, int gap)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(gap);
    row->addWidget(number, 0, Qt::AlignBaseline);
    if (unit)
        row->addWidget(unit, 0, Qt::AlignBaseline);
    row->addStretch(1);
    return row;
}

// The tiles' texts: a large figure (its text role "figure" or "money"), a unit behind a figure, a caption.
QLabel* figure(QWidget* parent, const QString& name, const char* role = "figure")
{
    return label(QStringLiteral("0"), role, parent, name);
}

QLabel* unit(QWidget* parent, const QString& text, const QString& name = {})
{
    return label(text, "unit", parent, name);
}

QLabel* caption(QWidget* parent, const QString& text)
{
    return label(text, "caption", parent);
}

// A count of vehicles and one of parts side by side, 14 pixels apart, and the rest of the row after them.
QHBoxLayout* countsRow(QLabel* cars, QLabel* parts)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(cars);
    row->addWidget(parts);
    row->addStretch(1);
    return row;
}

}  // namespace

// ---- TDashboardTile ---------------------------------------------------------------------------------------------

TDashboardTile::TDashboardTile(QWidget* parent)
    : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TDashboardTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---- TFrmMenu -----------------------------------------------------------------------------------------------------

TFrmMenu::TFrmMenu(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("FrmMenu"));
    setWindowTitle(QStringLiteral("主界面"));
    setWindowIcon(ui::glyphIcon(ui::Glyph::Dashboard));
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(QString::fromLatin1(kStyle));

    // The tiles scroll when the window is smaller than they need; the header scrolls with them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbxMain"));
    // Its frame, of the page's colour, shows the focus (the style sheet).
    scroll->setFrameShape(QFrame::StyledPanel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("pnlContent"));
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // The page takes the keys that scroll it (the arrows, Page Up and Down) while there is something to scroll:
    // only then is it a Tab stop, named after the page.
    scroll->setAccessibleName(windowTitle());
    const auto scrollsByKeys = [scroll] {
        const bool scrolls = scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0;
        scroll->setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
    };
    for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, scroll, scrollsByKeys);
    scrollsByKeys();

    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(14);
    buildHeader(page);
    auto* grid = new QGridLayout;
    grid->setSpacing(14);
    buildTiles(grid);
    page->addLayout(grid, 1);

    m_spin = new QTimer(this);
    m_spin->setInterval(kSpinStepMs);
    connect(m_spin, &QTimer::timeout, this, &TFrmMenu::turnRefreshPicture);

    FormCreate();
    fillHeader();
    ShowDashboardValues();
    // The login started the session's first load of the figures when it was accepted: the dashboard shows them
    // when they come, its refresh picture turning meanwhile. Without such a load (a login made another way) the
    // session's first dashboard loads them itself once it is on the screen; the main window never waits for them.
    TdmApplicationDatabase& db = context.database();
    using First = TdmApplicationDatabase::FirstValues;
    if (db.firstValues() == First::Loading) {
        setLoading(true);
        connect(&db, &TdmApplicationDatabase::mainUIValuesLoaded, this, &TFrmMenu::firstFiguresCame);
    } else if (db.firstValues() == First::NotStarted && db.kbmtblValues->fieldCount() == 0) {
        QTimer::singleShot(0, this, &TFrmMenu::loadFigures);
    }
}

bool TFrmMenu::focusNextPrevChild(bool next)
{
    // The home page shows in the work area without a frame of its own: Tab goes on from it round the main window
    // (the work area's tabs), not round inside its sub-window as a form's Tab does.
    if (QWidget* main = window(); main != this)
        return ui::moveFocusOn(main, next);
    return TFrmBase::focusNextPrevChild(next);
}

void TFrmMenu::firstFiguresCame()
{
    // A failed load was shown already; the figures stay as they were and the refresh picture loads them again.
    setLoading(false);
    ShowDashboardValues();
}

TFrmMenu::~TFrmMenu() = default;

void TFrmMenu::buildHeader(QVBoxLayout* page)
{
    auto* pnlTitle = new QFrame(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setMinimumHeight(76);
    auto* row = new QHBoxLayout(pnlTitle);
    row->setContentsMargins(22, 10, 22, 10);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    lblTitle1 = label({}, "", pnlTitle, QStringLiteral("lblTitle1"));
    lblTitle2 = label(QStringLiteral("欢迎[用户名称]用户登录"), "", pnlTitle, QStringLiteral("lblTitle2"));
    names->addWidget(lblTitle1);
    names->addWidget(lblTitle2);

    // The refresh picture sits in the middle of the header, whatever the texts beside it take.
    imgRefresh = new TDashboardTile(pnlTitle);
    imgRefresh->setObjectName(QStringLiteral("imgRefresh"));
    imgRefresh->setFixedSize(44, 44);
    imgRefresh->setToolTip(QStringLiteral("刷新"));
    auto* refreshLayout = new QHBoxLayout(imgRefresh);
    refreshLayout->setContentsMargins(6, 6, 6, 6);
    imgRefreshIcon = new QLabel(imgRefresh);
    imgRefreshIcon->setObjectName(QStringLiteral("imgRefreshIcon"));
    m_refreshImage = ui::glyphImage(ui::Glyph::Refresh, 32);
    imgRefreshIcon->setPixmap(QPixmap::fromImage(m_refreshImage));
    imgRefreshIcon->setAlignment(Qt::AlignCenter);
    refreshLayout->addWidget(imgRefreshIcon);
    connect(imgRefresh, &TDashboardTile::clicked, this, &TFrmMenu::imgRefreshClick);

    lbl1 = label({}, "", pnlTitle, QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    row->addLayout(names, 1);
    row->addWidget(imgRefresh, 0, Qt::AlignCenter);
    row->addWidget(lbl1, 1);
    page->addWidget(pnlTitle);
}

void TFrmMenu::buildTiles(QGridLayout* grid)
{
    // The tiles three to a row; those with a hint open something when clicked.
    const struct {
        QString name;
        QString title;
        ui::Glyph glyph;
        QString accent;
        QString hint;
        void (TFrmMenu::*fill)(QFrame* tile, QVBoxLayout* body);
    } tiles[] = {
        {QStringLiteral("tileMoney"), QStringLiteral("资金概况"), ui::Glyph::Account, QStringLiteral("#D9822B"), {},
         &TFrmMenu::fillMoneyTile},
        {QStringLiteral("tileEnquiry"), QStringLiteral("询价"), ui::Glyph::Price, QStringLiteral("#2D8FD5"),
         QStringLiteral("新增询价"), &TFrmMenu::fillEnquiryTile},
        {QStringLiteral("tilePurchase"), QStringLiteral("采购"), ui::Glyph::Order, QStringLiteral("#3BA272"), {},
         &TFrmMenu::fillPurchaseTile},
        {QStringLiteral("tileStock"), QStringLiteral("采购备货"), ui::Glyph::Cart, QStringLiteral("#8E6CC9"), {},
         &TFrmMenu::fillStockTile},
        {QStringLiteral("tileDelivery"), QStringLiteral("物流信息"), ui::Glyph::Delivery, QStringLiteral("#E0663F"),
         QStringLiteral("待收货"), &TFrmMenu::fillDeliveryTile},
        {QStringLiteral("tileService"), QStringLiteral("联系专属客服"), ui::Glyph::Service, QStringLiteral("#1B5E96"),
         QStringLiteral("在线咨询"), &TFrmMenu::fillServiceTile},
        {QStringLiteral("tileTotals"), QStringLiteral("累计"), ui::Glyph::Document, QStringLiteral("#3BA272"), {},
         &TFrmMenu::fillTotalsTile},
        {QStringLiteral("tileChart"), QStringLiteral("报价与成交"), ui::Glyph::Dashboard, QStringLiteral("#6E9F3A"), {},
         &TFrmMenu::fillChartTile},
        {QStringLiteral("tileCarLibrary"), QStringLiteral("车型库"), ui::Glyph::CarManage, QStringLiteral("#D94F70"),
         QStringLiteral("查看车型"), &TFrmMenu::fillCarLibraryTile},
    };
    int i = 0;
    for (const auto& spec : tiles) {
        const Tile t = makeTile(this, spec.name, spec.title, spec.glyph, spec.accent, spec.hint);
        (this->*spec.fill)(t.frame, t.body);
        grid->addWidget(t.frame, i / 3, i % 3);
        ++i;
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(2, 1);
}

// Money: the amount purchased so far and the balance.
void TFrmMenu::fillMoneyTile(QFrame*, QVBoxLayout* body)
{
    lbTotalMoney = figure(this, QStringLiteral("lbTotalMoney"), "money");
    lbBalance = figure(this, QStringLiteral("lbBalance"), "money");
    lbTotalMoney->setText(QStringLiteral("88888888.00"));
    lbBalance->setText(QStringLiteral("0.00"));
    body->addWidget(caption(this, QStringLiteral("累计采购金额")));
    body->addLayout(figureRow(lbTotalMoney, unit(this, QStringLiteral("元")), 10));
    body->addWidget(caption(this, QStringLiteral("账户余额")));
    body->addLayout(figureRow(lbBalance, unit(this, QStringLiteral("元")), 10));
}

// Today's enquiries: the tile starts a new car-model enquiry.
void TFrmMenu::fillEnquiryTile(QFrame* tile, QVBoxLayout* body)
{
    tileEnquiry = static_cast<TDashboardTile*>(tile);
    lbl18 = label(QStringLiteral("0 辆车 0 项配件"), "line", this, QStringLiteral("lbl18"));
    body->addWidget(caption(this, QStringLiteral("当日共计询价")));
    body->addWidget(lbl18);
    connect(tileEnquiry, &TDashboardTile::clicked, this, &TFrmMenu::tileEnquiryClick);
}

// Today's purchases.
void TFrmMenu::fillPurchaseTile(QFrame*, QVBoxLayout* body)
{
    lbl21 = label(QStringLiteral("0 辆车 0 项配件"), "line", this, QStringLiteral("lbl21"));
    lbl20 = label(QStringLiteral("0.00"), "lineMoney", this, QStringLiteral("lbl20"));
    body->addWidget(caption(this, QStringLiteral("当日共计采购：")));
    body->addWidget(lbl21);
    auto* ordered = figureRow(caption(this, QStringLiteral("下单")), lbl20, 10);
    ordered->insertWidget(2, unit(this, QStringLiteral("元")));
    body->addLayout(ordered);
}

// Stock: being prepared, and ready.
void TFrmMenu::fillStockTile(QFrame*, QVBoxLayout* body)
{
    const auto stockLine = [&](const QString& title, QLabel*& cars, QLabel*& parts, QLabel*& money,
                               const QString& n1, const QString& n2, const QString& n3) {
        cars = label(QStringLiteral("0 辆车"), "line", this, n1);
        parts = label(QStringLiteral("0 项配件"), "line", this, n2);
        money = label(QStringLiteral("0.00"), "lineMoney", this, n3);
        body->addWidget(caption(this, title));
        QHBoxLayout* row = countsRow(cars, parts);
        row->addWidget(money);
        row->addWidget(unit(this, QStringLiteral("元")));
        body->addLayout(row);
    };
    stockLine(QStringLiteral("备货中"), lbl11, lbl12, lbl15, QStringLiteral("lbl11"), QStringLiteral("lbl12"),
              QStringLiteral("lbl15"));
    stockLine(QStringLiteral("完成备货"), lbl13, lbl14, lbl16, QStringLiteral("lbl13"), QStringLiteral("lbl14"),
              QStringLiteral("lbl16"));
}

// Goods in transit: the tile opens the deliveries awaiting receipt.
void TFrmMenu::fillDeliveryTile(QFrame* tile, QVBoxLayout* body)
{
    tileDelivery = static_cast<TDashboardTile*>(tile);
    lbl8 = label(QStringLiteral("0 辆车"), "line", this, QStringLiteral("lbl8"));
    lbl9 = label(QStringLiteral("0 项配件"), "line", this, QStringLiteral("lbl9"));
    lbl10 = label(QStringLiteral("0.00"), "lineMoney", this, QStringLiteral("lbl10"));
    body->addWidget(caption(this, QStringLiteral("货物在途共计")));
    body->addLayout(countsRow(lbl8, lbl9));
    body->addLayout(figureRow(lbl10, unit(this, QStringLiteral("元")), 10));
    connect(tileDelivery, &TDashboardTile::clicked, this, &TFrmMenu::tileDeliveryClick);
}

// The exclusive customer service.
void TFrmMenu::fillServiceTile(QFrame* tile, QVBoxLayout* body)
{
    tileService = static_cast<TDashboardTile*>(tile);
    lblHotline = label(kHotline, "hotline", this, QStringLiteral("lblHotline"));
    body->addWidget(caption(this, QStringLiteral("客服中心电话")));
    body->addWidget(lblHotline);
    connect(tileService, &TDashboardTile::clicked, this, &TFrmMenu::tileServiceClick);
}

// Totals so far, each unit 10 px behind its number.
void TFrmMenu::fillTotalsTile(QFrame*, QVBoxLayout* body)
{
    lbInputCar = figure(this, QStringLiteral("lbInputCar"));
    lbInCar = figure(this, QStringLiteral("lbInCar"));
    lbTotalPri = figure(this, QStringLiteral("lbTotalPri"));
    lbTotalPart = figure(this, QStringLiteral("lbTotalPart"));
    lbl23 = unit(this, QStringLiteral("辆"), QStringLiteral("lbl23"));
    lbl24 = unit(this, QStringLiteral("辆"), QStringLiteral("lbl24"));
    lbl25 = unit(this, QStringLiteral("项"), QStringLiteral("lbl25"));
    lbl26 = unit(this, QStringLiteral("项"), QStringLiteral("lbl26"));
    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(18);
    totals->setVerticalSpacing(4);
    const auto place = [&](int r, int c, const QString& title, QLabel* number, QLabel* unitLabel) {
        totals->addWidget(caption(this, title), r * 2, c);
        totals->addLayout(figureRow(number, unitLabel, 10), r * 2 + 1, c);
    };
    place(0, 0, QStringLiteral("累计录入车辆"), lbInputCar, lbl23);
    place(0, 1, QStringLiteral("累计采购配件"), lbInCar, lbl24);
    place(1, 0, QStringLiteral("累计报价"), lbTotalPri, lbl25);
    place(1, 1, QStringLiteral("累计成交"), lbTotalPart, lbl26);
    body->addLayout(totals);
}

// The deal rate: the chart takes the tile's whole height.
void TFrmMenu::fillChartTile(QFrame* tile, QVBoxLayout* body)
{
    auto* column = static_cast<QVBoxLayout*>(tile->layout());
    column->setContentsMargins(16, 12, 16, 4);
    delete column->takeAt(column->count() - 1);
    column->setStretchFactor(body, 1);
    m_chartView = dashboard::makeDealChartView(this);
    if (m_chartView) {
        Chart1 = m_chartView->widget();
        body->addWidget(Chart1, 1);
    } else {
        lblChartTitle = label({}, "line", this, QStringLiteral("lblChartTitle"));
        lblChartTitle->setAlignment(Qt::AlignCenter);
        body->addWidget(lblChartTitle, 1);
    }
}

// The platform's car-model library.
void TFrmMenu::fillCarLibraryTile(QFrame* tile, QVBoxLayout* body)
{
    tileCarLibrary = static_cast<TDashboardTile*>(tile);
    body->addWidget(caption(this, QStringLiteral("青枫鹿系统拥有")));
    const auto libraryLine = [&](QLabel*& number, QLabel*& text, const QString& n1, const QString& n2,
                                 const QString& words) {
        number = label(QStringLiteral("0"), "line", this, n1);
        text = unit(this, words, n2);
        body->addLayout(figureRow(number, text, 0));
    };
    libraryLine(lbCar1, lbCar11, QStringLiteral("lbCar1"), QStringLiteral("lbCar11"), QStringLiteral(" 个 国家车型数据"));
    libraryLine(lbCar2, lbCar21, QStringLiteral("lbCar2"), QStringLiteral("lbCar21"), QStringLiteral(" 家 汽车品牌数据"));
    libraryLine(lbCar3, lbCar31, QStringLiteral("lbCar3"), QStringLiteral("lbCar31"), QStringLiteral(" 款 车型数据"));
    connect(tileCarLibrary, &TDashboardTile::clicked, this, &TFrmMenu::tileCarLibraryClick);
}

void TFrmMenu::fillHeader()
{
    const TdmRemoteAccess& remote = context().remote();
    lblTitle1->setText(remote.CorpShortName());
    lblTitle2->setText(dashboard::greeting(remote.UserAccount(), remote.UserName()));
    lbl1->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void TFrmMenu::ShowDashboardValues()
{
    const TdmApplicationDatabase* db = &context().database();
    showFigures(dashboard::FigureRow::fromTable(*db->kbmtblValues));
}

void TFrmMenu::showFigures(const dashboard::FigureRow& row)
{
    const dashboard::DashboardTexts t = dashboard::dashboardTexts(row);
    const std::pair<QLabel*, QString> texts[] = {
        {lbTotalMoney, t.lbTotalMoney}, {lbBalance, t.lbBalance},   {lbInputCar, t.lbInputCar},
        {lbInCar, t.lbInCar},           {lbTotalPri, t.lbTotalPri}, {lbTotalPart, t.lbTotalPart},
        {lbCar1, t.lbCar1},             {lbCar2, t.lbCar2},         {lbCar3, t.lbCar3},
        {lbl18, t.lbl18},               {lbl21, t.lbl21},           {lbl20, t.lbl20},
        {lbl11, t.lbl11},               {lbl12, t.lbl12},           {lbl15, t.lbl15},
        {lbl13, t.lbl13},               {lbl14, t.lbl14},           {lbl16, t.lbl16},
        {lbl8, t.lbl8},                 {lbl9, t.lbl9},             {lbl10, t.lbl10},
    };
    for (const auto& [target, text] : texts)
        target->setText(text);
    showChart(t.chart);
}

void TFrmMenu::showChart(const dashboard::DealChart& chart)
{
    m_chart = chart;
    if (m_chartView)
        m_chartView->showChart(chart);
    else
        lblChartTitle->setText(chart.title);
}

forms::EntryHost* TFrmMenu::host() const
{
    return dynamic_cast<forms::EntryHost*>(window());
}

void TFrmMenu::imgRefreshClick()
{
    loadFigures();
}

void TFrmMenu::loadFigures()
{
    if (m_loading)
        return;
    setLoading(true);
    TdmApplicationDatabase* db = &context().database();
    // The window stays live while the call waits: the dashboard may be closed meanwhile, and then its answer is
    // left to the session's table alone. A failed load leaves the figures as they were (the refresh picture
    // loads them again); they are shown from the table all the same.
    if (!forms::survives(this, [db] { db->GetMainUIValues(); }))
        return;
    setLoading(false);
    ShowDashboardValues();
}

void TFrmMenu::setLoading(bool on)
{
    m_loading = on;
    if (on) {
        m_spin->start();
        return;
    }
    m_spin->stop();
    m_refreshAngle = 0;
    imgRefreshIcon->setPixmap(QPixmap::fromImage(m_refreshImage));
}

void TFrmMenu::turnRefreshPicture()
{
    m_refreshAngle = (m_refreshAngle + kSpinStepDegrees) % 360;
    // Turned about its centre and cut back to its own size, so the picture does not wander or grow as it turns.
    const QImage turned = m_refreshImage.transformed(QTransform().rotate(m_refreshAngle), Qt::SmoothTransformation);
    const QRect keep((turned.width() - m_refreshImage.width()) / 2, (turned.height() - m_refreshImage.height()) / 2,
                     m_refreshImage.width(), m_refreshImage.height());
    imgRefreshIcon->setPixmap(QPixmap::fromImage(turned.copy(keep)));
}

void TFrmMenu::tileEnquiryClick()
{
    forms::EntryHost* h = host();
    if (!h)
        return;
    QPointer<QWidget> list = h->showListForm(kEnquiryList);
    if (auto* enquiries = dynamic_cast<forms::IEnquiryListForm*>(list.data()))
        enquiries->startCarModelEnquiry();
}

void TFrmMenu::tileDeliveryClick()
{
    forms::EntryHost* h = host();
    if (!h || !RightsGate(context()).require(rights::delivery, this))
        return;
    bool wasOpen = false;
    QPointer<QWidget> list = h->showListForm(kDeliveryList, &wasOpen);
    if (wasOpen)
        if (auto* deliveries = dynamic_cast<forms::IDeliveryListForm*>(list.data()))
            deliveries->showPending();
}

void TFrmMenu::tileServiceClick()
{
    forms::EntryHost* h = host();
    if (h)
        h->runEntry(kServiceChatEntry);
}

void TFrmMenu::tileCarLibraryClick()
{
    context().forms().contracts.open<contracts::CarModelLibrary>(context(), this, {});
}
