#include "dashboard/uMenu.h"

#include "dashboard/DealChartLoader.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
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
#include <QVBoxLayout>

#include <utility>

namespace {

// What the tiles open, by the ids their subsystems registered them under.
const QString kEnquiryList = QStringLiteral("PriceManage");
const QString kDeliveryList = QStringLiteral("Deliveries");
const QString kServiceChatEntry = QStringLiteral("ExclusiveService");

const QString kHotline = QStringLiteral("400-613-2870");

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
QScrollArea#sbxMain { background: #EEF2F6; border: none; }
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
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("pnlContent"));
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(14);
    buildHeader(page);
    auto* grid = new QGridLayout;
    grid->setSpacing(14);
    buildTiles(grid);
    page->addLayout(grid, 1);

    FormCreate();
    fillHeader();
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
    auto* refreshIcon = new QLabel(imgRefresh);
    refreshIcon->setPixmap(QPixmap::fromImage(ui::glyphImage(ui::Glyph::Refresh, 32)));
    refreshIcon->setAlignment(Qt::AlignCenter);
    refreshLayout->addWidget(refreshIcon);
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
    QWidget* p = this;
    const auto figure = [p](const QString& name, const char* role = "figure") {
        return label(QStringLiteral("0"), role, p, name);
    };
    const auto unit = [p](const QString& text, const QString& name = {}) { return label(text, "unit", p, name); };
    const auto caption = [p](const QString& text) { return label(text, "caption", p); };

    // Money: the amount purchased so far and the balance.
    {
        Tile t = makeTile(p, QStringLiteral("tileMoney"), QStringLiteral("资金概况"), ui::Glyph::Account,
                          QStringLiteral("#D9822B"));
        lbTotalMoney = figure(QStringLiteral("lbTotalMoney"), "money");
        lbBalance = figure(QStringLiteral("lbBalance"), "money");
        lbTotalMoney->setText(QStringLiteral("88888888.00"));
        lbBalance->setText(QStringLiteral("0.00"));
        t.body->addWidget(caption(QStringLiteral("累计采购金额")));
        t.body->addLayout(figureRow(lbTotalMoney, unit(QStringLiteral("元")), 10));
        t.body->addWidget(caption(QStringLiteral("账户余额")));
        t.body->addLayout(figureRow(lbBalance, unit(QStringLiteral("元")), 10));
        grid->addWidget(t.frame, 0, 0);
    }
    // Today's enquiries: the tile starts a new car-model enquiry.
    {
        Tile t = makeTile(p, QStringLiteral("tileEnquiry"), QStringLiteral("询价"), ui::Glyph::Price,
                          QStringLiteral("#2D8FD5"), QStringLiteral("新增询价"));
        tileEnquiry = static_cast<TDashboardTile*>(t.frame);
        lbl18 = label(QStringLiteral("0 辆车 0 项配件"), "line", p, QStringLiteral("lbl18"));
        t.body->addWidget(caption(QStringLiteral("当日共计询价")));
        t.body->addWidget(lbl18);
        grid->addWidget(t.frame, 0, 1);
        connect(tileEnquiry, &TDashboardTile::clicked, this, &TFrmMenu::tileEnquiryClick);
    }
    // Today's purchases.
    {
        Tile t = makeTile(p, QStringLiteral("tilePurchase"), QStringLiteral("采购"), ui::Glyph::Order,
                          QStringLiteral("#3BA272"));
        lbl21 = label(QStringLiteral("0 辆车 0 项配件"), "line", p, QStringLiteral("lbl21"));
        lbl20 = label(QStringLiteral("0.00"), "lineMoney", p, QStringLiteral("lbl20"));
        t.body->addWidget(caption(QStringLiteral("当日共计采购：")));
        t.body->addWidget(lbl21);
        auto* ordered = figureRow(caption(QStringLiteral("下单")), lbl20, 10);
        ordered->insertWidget(2, unit(QStringLiteral("元")));
        t.body->addLayout(ordered);
        grid->addWidget(t.frame, 0, 2);
    }
    // Stock: being prepared, and ready.
    {
        Tile t = makeTile(p, QStringLiteral("tileStock"), QStringLiteral("采购备货"), ui::Glyph::Cart,
                          QStringLiteral("#8E6CC9"));
        const auto stockLine = [&](const QString& title, QLabel*& cars, QLabel*& parts, QLabel*& money,
                                   const QString& n1, const QString& n2, const QString& n3) {
            cars = label(QStringLiteral("0 辆车"), "line", p, n1);
            parts = label(QStringLiteral("0 项配件"), "line", p, n2);
            money = label(QStringLiteral("0.00"), "lineMoney", p, n3);
            t.body->addWidget(caption(title));
            auto* row = new QHBoxLayout;
            row->setSpacing(14);
            row->addWidget(cars);
            row->addWidget(parts);
            row->addStretch(1);
            row->addWidget(money);
            row->addWidget(unit(QStringLiteral("元")));
            t.body->addLayout(row);
        };
        stockLine(QStringLiteral("备货中"), lbl11, lbl12, lbl15, QStringLiteral("lbl11"), QStringLiteral("lbl12"),
                  QStringLiteral("lbl15"));
        stockLine(QStringLiteral("完成备货"), lbl13, lbl14, lbl16, QStringLiteral("lbl13"), QStringLiteral("lbl14"),
                  QStringLiteral("lbl16"));
        grid->addWidget(t.frame, 1, 0);
    }
    // Goods in transit: the tile opens the deliveries awaiting receipt.
    {
        Tile t = makeTile(p, QStringLiteral("tileDelivery"), QStringLiteral("物流信息"), ui::Glyph::Delivery,
                          QStringLiteral("#E0663F"), QStringLiteral("待收货"));
        tileDelivery = static_cast<TDashboardTile*>(t.frame);
        lbl8 = label(QStringLiteral("0 辆车"), "line", p, QStringLiteral("lbl8"));
        lbl9 = label(QStringLiteral("0 项配件"), "line", p, QStringLiteral("lbl9"));
        lbl10 = label(QStringLiteral("0.00"), "lineMoney", p, QStringLiteral("lbl10"));
        t.body->addWidget(caption(QStringLiteral("货物在途共计")));
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(lbl8);
        row->addWidget(lbl9);
        row->addStretch(1);
        t.body->addLayout(row);
        t.body->addLayout(figureRow(lbl10, unit(QStringLiteral("元")), 10));
        grid->addWidget(t.frame, 1, 1);
        connect(tileDelivery, &TDashboardTile::clicked, this, &TFrmMenu::tileDeliveryClick);
    }
    // The exclusive customer service.
    {
        Tile t = makeTile(p, QStringLiteral("tileService"), QStringLiteral("联系专属客服"), ui::Glyph::Service,
                          QStringLiteral("#1B5E96"), QStringLiteral("在线咨询"));
        tileService = static_cast<TDashboardTile*>(t.frame);
        lblHotline = label(kHotline, "hotline", p, QStringLiteral("lblHotline"));
        t.body->addWidget(caption(QStringLiteral("客服中心电话")));
        t.body->addWidget(lblHotline);
        grid->addWidget(t.frame, 1, 2);
        connect(tileService, &TDashboardTile::clicked, this, &TFrmMenu::tileServiceClick);
    }
    // Totals so far, each unit 10 px behind its number.
    {
        Tile t = makeTile(p, QStringLiteral("tileTotals"), QStringLiteral("累计"), ui::Glyph::Document,
                          QStringLiteral("#3BA272"));
        lbInputCar = figure(QStringLiteral("lbInputCar"));
        lbInCar = figure(QStringLiteral("lbInCar"));
        lbTotalPri = figure(QStringLiteral("lbTotalPri"));
        lbTotalPart = figure(QStringLiteral("lbTotalPart"));
        lbl23 = unit(QStringLiteral("辆"), QStringLiteral("lbl23"));
        lbl24 = unit(QStringLiteral("辆"), QStringLiteral("lbl24"));
        lbl25 = unit(QStringLiteral("项"), QStringLiteral("lbl25"));
        lbl26 = unit(QStringLiteral("项"), QStringLiteral("lbl26"));
        auto* totals = new QGridLayout;
        totals->setHorizontalSpacing(18);
        totals->setVerticalSpacing(4);
        const auto place = [&](int r, int c, const QString& title, QLabel* number, QLabel* unitLabel) {
            totals->addWidget(caption(title), r * 2, c);
            totals->addLayout(figureRow(number, unitLabel, 10), r * 2 + 1, c);
        };
        place(0, 0, QStringLiteral("累计录入车辆"), lbInputCar, lbl23);
        place(0, 1, QStringLiteral("累计采购配件"), lbInCar, lbl24);
        place(1, 0, QStringLiteral("累计报价"), lbTotalPri, lbl25);
        place(1, 1, QStringLiteral("累计成交"), lbTotalPart, lbl26);
        t.body->addLayout(totals);
        grid->addWidget(t.frame, 2, 0);
    }
    // The deal rate.
    {
        Tile t = makeTile(p, QStringLiteral("tileChart"), QStringLiteral("报价与成交"), ui::Glyph::Dashboard,
                          QStringLiteral("#6E9F3A"));
        // The chart takes the tile's whole height.
        auto* column = static_cast<QVBoxLayout*>(t.frame->layout());
        column->setContentsMargins(16, 12, 16, 4);
        delete column->takeAt(column->count() - 1);
        column->setStretchFactor(t.body, 1);
        m_chartView = dashboard::makeDealChartView(p);
        if (m_chartView) {
            Chart1 = m_chartView->widget();
            t.body->addWidget(Chart1, 1);
        } else {
            lblChartTitle = label({}, "line", p, QStringLiteral("lblChartTitle"));
            lblChartTitle->setAlignment(Qt::AlignCenter);
            t.body->addWidget(lblChartTitle, 1);
        }
        grid->addWidget(t.frame, 2, 1);
    }
    // The platform's car-model library.
    {
        Tile t = makeTile(p, QStringLiteral("tileCarLibrary"), QStringLiteral("车型库"), ui::Glyph::CarManage,
                          QStringLiteral("#D94F70"), QStringLiteral("查看车型"));
        tileCarLibrary = static_cast<TDashboardTile*>(t.frame);
        t.body->addWidget(caption(QStringLiteral("青枫鹿系统拥有")));
        const auto libraryLine = [&](QLabel*& number, QLabel*& text, const QString& n1, const QString& n2,
                                     const QString& words) {
            number = label(QStringLiteral("0"), "line", p, n1);
            text = unit(words, n2);
            t.body->addLayout(figureRow(number, text, 0));
        };
        libraryLine(lbCar1, lbCar11, QStringLiteral("lbCar1"), QStringLiteral("lbCar11"),
                    QStringLiteral(" 个 国家车型数据"));
        libraryLine(lbCar2, lbCar21, QStringLiteral("lbCar2"), QStringLiteral("lbCar21"),
                    QStringLiteral(" 家 汽车品牌数据"));
        libraryLine(lbCar3, lbCar31, QStringLiteral("lbCar3"), QStringLiteral("lbCar31"),
                    QStringLiteral(" 款 车型数据"));
        grid->addWidget(t.frame, 2, 2);
        connect(tileCarLibrary, &TDashboardTile::clicked, this, &TFrmMenu::tileCarLibraryClick);
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(2, 1);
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
    TdmApplicationDatabase* db = &context().database();
    // A failed load leaves the figures as they were; they are shown from the table all the same.
    if (forms::survives(this, [db] { db->GetMainUIValues(); }))
        ShowDashboardValues();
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
