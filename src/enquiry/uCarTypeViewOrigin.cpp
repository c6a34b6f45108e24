/*
 * A dialog that browses the vehicle library in four stacked pages: origins, then brands of an
 * origin, then car types of a brand, then the sale versions of one car type with their parameters.
 * LoadOrigins fills the origin tile counts. Clicking an origin or brand goes through choose, which
 * loads page 0 from GetDataForMainUI, sizes the pager and draws the tiles; the pager then reloads
 * other pages through pageChosen. FpOrigin and FpBrand hold the current path; the loaders send
 * them and the header labels show them. A sale link on a car-type tile opens the last page through
 * chooseSaleVersion.
 */
#include "enquiry/uCarTypeViewOrigin.h"

#include "enquiry/CarParamGrid.h"
#include "enquiry/LibraryPaging.h"
#include "enquiry/LibraryWidgets.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/vin/VehicleCalls.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The fixed origin list, one tile per name; any origin the server returns that is not here gets no
// tile and no count.
const QStringList& originNames()
{
    static const QStringList names{QStringLiteral("中国"), QStringLiteral("韩国"),   QStringLiteral("日本"),
                                   QStringLiteral("马来西亚"), QStringLiteral("澳大利亚"), QStringLiteral("美国"),
                                   QStringLiteral("英国"), QStringLiteral("西班牙"), QStringLiteral("法国"),
                                   QStringLiteral("荷兰"), QStringLiteral("德国"),   QStringLiteral("捷克"),
                                   QStringLiteral("瑞典"), QStringLiteral("意大利")};
    return names;
}

// Strong labels are the last, current step of a path; plain ones are the steps before it.
QLabel* headerLabel(QWidget* parent, bool strong = false)
{
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setPixelSize(strong ? 16 : 14);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(strong ? QStringLiteral("color:#1F3A5F;") : QStringLiteral("color:#6B7280;"));
    return l;
}

// Not resizable, so the fixed size each tile page gives its content decides the scrolling;
// StrongFocus lets the setFocus calls after a page is shown hand keys to the scroll box.
QScrollArea* tileScroll(QWidget* parent)
{
    auto* s = new QScrollArea(parent);
    s->setWidgetResizable(false);
    s->setFrameShape(QFrame::NoFrame);
    s->setStyleSheet(QStringLiteral("QScrollArea { background:#FFFFFF; }"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tiles"));
    s->setWidget(content);
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

}  // namespace

// The tables are prepared before any page is built, because the loaders and tile builders fill and
// read them.
TFrmCarTypeViewOrigin::TFrmCarTypeViewOrigin(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmCarTypeViewOrigin"), QStringLiteral("车型数据"));
    for (MemTable* t : {&kbmtblOrigin, &kbmtblBrand, &kbmtblCarType, &kbmtblCarTypeSale, &kbmFLDCH})
        SetupMemTable(*t);

    pgcMain = new QStackedWidget(this);
    // The pages must be built in this order: each later page's back arrow captures the pointer of
    // the page before it, which is only set once that page's assignment has run.
    pgcMain->addWidget(tsOrigins = buildOriginsPage());
    pgcMain->addWidget(tsBrands = buildBrandsPage());
    pgcMain->addWidget(tsCarTypes = buildCarTypesPage());
    pgcMain->addWidget(tsSale = buildSalePage());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(pgcMain);
    FormCreate();
    // After FormCreate, which fits a parentless dialog to its contents.
    resize(1050, 568);
}

TFrmCarTypeViewOrigin::~TFrmCarTypeViewOrigin() = default;

// The content widget is replaced every time tiles are shown, so a pointer returned here is only
// good until the next page is drawn.
QWidget* TFrmCarTypeViewOrigin::brandTiles() const { return scbBrand->widget(); }
QWidget* TFrmCarTypeViewOrigin::carTypeTiles() const { return scbCarType->widget(); }

QWidget* TFrmCarTypeViewOrigin::buildOriginsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsOrigins"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(14);
    int i = 0;
    for (const QString& origin : originNames()) {
        auto* tile = new QFrame(page);
        tile->setObjectName(QStringLiteral("originTile"));
        tile->setStyleSheet(QStringLiteral("#originTile { background:#FFFFFF; border:1px solid #E3E7ED; border-radius:6px; }"));
        auto* large = new ClickLabel(tile);
        large->setPixmap(libraryart::originLarge(origin));
        auto* small = new ClickLabel(tile);
        small->setPixmap(libraryart::originSmall(origin));
        auto* name = new ClickLabel(tile);
        name->setText(origin);
        name->setFont(libraryart::tileFont(11, true));
        auto* count = new ClickLabel(tile);
        count->setObjectName(QStringLiteral("lblCount"));
        count->setStyleSheet(QStringLiteral("color:#808080;"));
        // Keyed by origin name, so LoadOrigins can find a tile's count label from the "Origin"
        // column of its reply.
        m_countLabels.insert(origin, count);
        for (ClickLabel* l : {large, small, name, count}) {
            l->setToolTip(origin);
            connect(l, &ClickLabel::clicked, this, [this, origin] { chooseOrigin(origin); });
        }
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(small);
        nameRow->addWidget(name, 1);
        auto* l = new QVBoxLayout(tile);
        l->setContentsMargins(6, 6, 6, 6);
        l->addWidget(large, 0, Qt::AlignHCenter);
        l->addLayout(nameRow);
        l->addWidget(count);
        // Five tiles per grid row: the 14 origins fill rows 0 and 1, and row 2 holds indices 10 to
        // 13 in columns 0 to 3.
        grid->addWidget(tile, i / 5, i % 5);
        ++i;
    }
    auto* close = forms::button(page, QStringLiteral("关闭"), "btnClose");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = forms::trailingButtons({close});
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(16, 12, 16, 12);
    l->addLayout(grid);
    l->addStretch(1);
    l->addLayout(bottom);
    return page;
}

// The back arrow shows target and gives focus to that page's tile scroll box, if it has one. A ">"
// is put before every label but the first, so {origin, brand} reads origin > brand.
QHBoxLayout* TFrmCarTypeViewOrigin::pathHead(QWidget* target, QWidget* page, std::initializer_list<QLabel*> path)
{
    auto* back = new ClickLabel(page);
    back->setObjectName(QStringLiteral("btnBack"));
    back->setPixmap(libraryart::arrow(libraryart::Arrow::Back, 28));
    back->setToolTip(QStringLiteral("返回"));
    connect(back, &ClickLabel::clicked, this, [this, target] {
        pgcMain->setCurrentWidget(target);
        if (target == tsBrands)
            scbBrand->setFocus();
        else if (target == tsCarTypes)
            scbCarType->setFocus();
    });
    auto* head = new QHBoxLayout;
    head->addWidget(back);
    for (QLabel* step : path) {
        if (step != *path.begin())
            head->addWidget(new QLabel(QStringLiteral(">"), page));
        head->addWidget(step);
    }
    head->addStretch(1);
    return head;
}

PageBar* TFrmCarTypeViewOrigin::layTilesPage(QWidget* page, QHBoxLayout* head, QScrollArea* tiles,
                                            void (TFrmCarTypeViewOrigin::*chosen)(int))
{
    // Each pager choice runs the given member function; reaching either end only shows the pager's
    // message.
    auto* pager = new PageBar(page);
    connect(pager, &PageBar::pageChosen, this, chosen);
    connect(pager, &PageBar::edgeReached, this, [this](const QString& m) { services().showInfoBox(m, this); });
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(8, 8, 8, 0);
    l->addLayout(head);
    l->addWidget(tiles, 1);
    l->addWidget(pager);
    return pager;
}

QWidget* TFrmCarTypeViewOrigin::buildBrandsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsBrands"));
    lblBrandOrigin = headerLabel(page, true);
    QHBoxLayout* head = pathHead(tsOrigins, page, {lblBrandOrigin});
    scbBrand = tileScroll(page);
    pgrBrand = layTilesPage(page, head, scbBrand, &TFrmCarTypeViewOrigin::brandPageChosen);
    return page;
}

QWidget* TFrmCarTypeViewOrigin::buildCarTypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCarTypes"));
    lblCarOrigin = headerLabel(page);
    lblCarBrand = headerLabel(page, true);
    QHBoxLayout* head = pathHead(tsBrands, page, {lblCarOrigin, lblCarBrand});
    scbCarType = tileScroll(page);
    pgrCarType = layTilesPage(page, head, scbCarType, &TFrmCarTypeViewOrigin::carTypePageChosen);
    return page;
}

QWidget* TFrmCarTypeViewOrigin::buildSalePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsSale"));
    lblSaleOrigin = headerLabel(page);
    lblSaleBrand = headerLabel(page);
    lblSaleName = headerLabel(page, true);
    QHBoxLayout* head = pathHead(tsCarTypes, page, {lblSaleOrigin, lblSaleBrand, lblSaleName});
    lstSale = new QListWidget(page);
    lstSale->setObjectName(QStringLiteral("lstSale"));
    lstSale->setFixedWidth(230);
    lstSale->setStyleSheet(QStringLiteral("QListWidget { background:#EAEEF7; border:none; }"
                                          "QListWidget::item { height:27px; padding-left:6px; }"
                                          "QListWidget::item:selected { background:#FFFFFF; color:#1A5FB4; }"));
    grdParams = new CarParamGrid(CarParamGrid::libraryLook(), page);
    grdParams->setObjectName(QStringLiteral("grdParams"));
    auto* body = new QHBoxLayout;
    body->addWidget(lstSale);
    body->addWidget(grdParams, 1);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(8, 8, 8, 8);
    l->addLayout(head);
    l->addLayout(body, 1);
    // The row is checked because clearing the list reports -1; a valid row is mapped through
    // m_saleRows to its row in kbmtblCarTypeSale.
    connect(lstSale, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_saleRows.size())
            return;
        lblSaleName->setText(lstSale->item(row)->text());
        fillParams(m_saleRows[row]);
    });
    return page;
}

// DataAction 3 returns three datasets: origins with their brand counts, brands, and the field
// table that fillParams reads later.
void TFrmCarTypeViewOrigin::LoadOrigins()
{
    pgcMain->setCurrentWidget(tsOrigins);
    ParamText p;
    p.add(QStringLiteral("DataAction"), 3);
    p.add(QStringLiteral("ResultDataset"), 1);
    const auto reply = remote::callForForm(this, context(), QStringLiteral("GetDataForMainUI"), p);
    // The origin tiles are built already, so a failed call only leaves the count labels empty.
    if (!reply)
        return;  // the origins stay, without numbers (or the form went away)
    vehiclecalls::toMemTable(*reply, 0, kbmtblOrigin);
    vehiclecalls::toMemTable(*reply, 1, kbmtblBrand);
    vehiclecalls::toMemTable(*reply, 2, kbmFLDCH);
    // The "Brand" column of each origin row is shown as the number of brands; rows whose origin
    // has no tile are passed over.
    for (int r = 0; r < kbmtblOrigin.recordCount(); ++r)
        if (QLabel* count = m_countLabels.value(kbmtblOrigin.value(r, u"Origin").toString()))
            count->setText(kbmtblOrigin.value(r, u"Brand").toString() + QStringLiteral("个汽车品牌"));
}

// Called after every change of FpOrigin or FpBrand, so all three path heads show the same choice.
void TFrmCarTypeViewOrigin::setHeaderLabels()
{
    lblBrandOrigin->setText(FpOrigin);
    lblCarOrigin->setText(FpOrigin);
    lblCarBrand->setText(FpBrand);
    lblSaleOrigin->setText(FpOrigin);
    lblSaleBrand->setText(FpBrand);
}

TFrmCarTypeViewOrigin::TileLevel TFrmCarTypeViewOrigin::brandLevel()
{
    // The bundle choose and pageChosen need for one tile level: progress text, the choice field it
    // sets, its loader and drawer, pager, total count, page size, last shown page, page widget and
    // scroll box.
    return {QStringLiteral("正在加载品牌数据"), &FpOrigin, &TFrmCarTypeViewOrigin::LoadBrandPage,
            &TFrmCarTypeViewOrigin::ShowBrandTiles, pgrBrand, &FpCountBrand, library::kBrandsPerPage, &m_brandPageShown,
            tsBrands, scbBrand};
}

TFrmCarTypeViewOrigin::TileLevel TFrmCarTypeViewOrigin::carTypeLevel()
{
    return {QStringLiteral("正在加载车型数据"), &FpBrand, &TFrmCarTypeViewOrigin::LoadCarTypePage,
            &TFrmCarTypeViewOrigin::ShowCarTypeTiles, pgrCarType, &FpCountCar, library::kCarTypesPerPage,
            &m_carTypePageShown, tsCarTypes, scbCarType};
}

void TFrmCarTypeViewOrigin::chooseOrigin(const QString& origin)
{
    choose(brandLevel(), origin);
}

void TFrmCarTypeViewOrigin::chooseBrand(const QString& brand)
{
    choose(carTypeLevel(), brand);
}

// The new choice's page is never opened with the tiles of the one before.
void TFrmCarTypeViewOrigin::choose(const TileLevel& level, const QString& choice)
{
    // The scope guard hides the progress on every way out, including a return after the form went
    // away.
    ui::UiServices& ui = services();
    ui.showProgress(this, level.progressText, 100);
    const auto hide = qScopeGuard([&ui] { ui.hideProgress(); });
    const QString previous = *level.choice;
    *level.choice = choice;
    bool loaded = false;
    // survives reports false when the form was destroyed during the call, so nothing more of this
    // object may be touched.
    if (!forms::survives(this, [&] { loaded = (this->*level.load)(0); }))
        return;
    // On a failed load the old choice comes back, so the headers and later page loads still match
    // the tiles on screen.
    if (!loaded) {
        *level.choice = previous;
        return;
    }
    // The page count comes from the total the loader just stored and the level's page size, and is
    // set before page 0 is drawn.
    level.pager->setPages(library::pageCount(*level.count, level.perPage));
    (this->*level.show)(0);
    setHeaderLabels();
    pgcMain->setCurrentWidget(level.page);
    level.tiles->setFocus();
}

void TFrmCarTypeViewOrigin::brandPageChosen(int page)
{
    pageChosen(brandLevel(), page);
}

void TFrmCarTypeViewOrigin::carTypePageChosen(int page)
{
    pageChosen(carTypeLevel(), page);
}

void TFrmCarTypeViewOrigin::pageChosen(const TileLevel& level, int page)
{
    services().showProgress(this, level.progressText, 100);
    const auto hide = qScopeGuard([&] { services().hideProgress(); });
    // After a failed load the pager goes back to the last page drawn, so pager and tiles stay in
    // step.
    if (!(this->*level.load)(page)) {
        level.pager->setCurrentPage(*level.pageShown);
        return;
    }
    (this->*level.show)(page);
    level.tiles->setFocus();
}

// Pages are numbered from 0. Dataset 0 replaces the brand table with this page's brands; the first
// cell of dataset 1 is the total brand count, or 0 when that dataset has no rows.
bool TFrmCarTypeViewOrigin::LoadBrandPage(int page)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6);
    p.add(QStringLiteral("ResultDataset"), 1);
    p.add(QStringLiteral("Origin"), FpOrigin);
    p.add(QStringLiteral("PageNum"), library::kBrandsPerPage);
    p.add(QStringLiteral("PageNo"), page);
    services().updateProgress(30);
    const auto reply = remote::callForForm(this, context(), QStringLiteral("GetDataForMainUI"), p);
    if (!reply)
        return false;
    vehiclecalls::toMemTable(*reply, 0, kbmtblBrand);
    const rpc::Table total = reply->dataset(1);
    FpCountBrand = total.rows.isEmpty() ? 0 : int(total.rows[0][0].integer());
    return true;
}

// Datasets: 0 the car types of the page, 1 all their sale versions, which the tiles and sale page
// read by car-type name, and 2 the total count, or 0 when it has no rows.
bool TFrmCarTypeViewOrigin::LoadCarTypePage(int page)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 7);
    p.add(QStringLiteral("ResultDataset"), 1);
    p.add(QStringLiteral("Origin"), FpOrigin);
    p.add(QStringLiteral("Brand"), FpBrand);
    p.add(QStringLiteral("PageNum"), library::kCarTypesPerPage);
    p.add(QStringLiteral("PageNo"), page);
    services().updateProgress(30);
    const auto reply = remote::callForForm(this, context(), QStringLiteral("GetDataForMainUI"), p);
    if (!reply)
        return false;
    vehiclecalls::toMemTable(*reply, 0, kbmtblCarType);
    vehiclecalls::toMemTable(*reply, 1, kbmtblCarTypeSale);
    const rpc::Table total = reply->dataset(2);
    FpCountCar = total.rows.isEmpty() ? 0 : int(total.rows[0][0].integer());
    return true;
}

void TFrmCarTypeViewOrigin::fillParams(int row)
{
    // Basic rows read named columns of the given sale row; the other columns follow as extended
    // rows, minus the library's excluded ones, named from kbmFLDCH.
    QList<carparams::Row> rows =
        carparams::basicRows([&](const QString& f) { return kbmtblCarTypeSale.value(row, f).toString(); });
    carparams::appendExtended(rows, carparams::rowColumns(kbmtblCarTypeSale, row), carparams::libraryExclusions(),
                              &kbmFLDCH);
    grdParams->setRows(rows);
}

void TFrmCarTypeViewOrigin::chooseSaleVersion(const QString& carType, const QString& docEntry)
{
    // Signals are held back so that clearing and refilling the list does not run the
    // currentRowChanged handler while m_saleRows is half built; the chosen row is filled in by
    // hand below.
    const QSignalBlocker block(lstSale);
    lstSale->clear();
    m_saleRows.clear();
    int chosen = -1;
    // Every version with this car-type name is listed in table order; chosen is its place in the
    // list. Example: three matching rows where the second has the docEntry gives chosen 1.
    for (int r = 0; r < kbmtblCarTypeSale.recordCount(); ++r) {
        if (kbmtblCarTypeSale.value(r, u"CarTypeName").toString() != carType)
            continue;
        if (kbmtblCarTypeSale.value(r, u"DocEntry").toString() == docEntry)
            chosen = int(m_saleRows.size());
        m_saleRows << r;
        lstSale->addItem(kbmtblCarTypeSale.value(r, u"SaleName").toString());
    }
    // If no listed version has the docEntry, the list is refilled but the page does not change.
    if (chosen < 0)
        return;
    lstSale->setCurrentRow(chosen);
    setHeaderLabels();
    lblSaleName->setText(lstSale->item(chosen)->text());
    fillParams(m_saleRows[chosen]);
    pgcMain->setCurrentWidget(tsSale);
    lstSale->setFocus();
}
