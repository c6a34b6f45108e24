// The shopping cart's frame and its cart page: loading the lines, the selection totals, editing a line through
// the quantity dialog and the three kinds of delete.

#include "purchasing/cart/uShopCart.h"

#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/OpenContract.h"
#include "forms/cards/CardStyle.h"
#include "forms/contracts/Cart.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/PageClickGuard.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

using namespace kq;

namespace {

// Builds the shopping cart dialog and runs its cart page: the constructor stacks five pages under
// a blue header whose caption and progress bar follow the page shown. A refresh asks the server
// for the vehicles, their lines, the line configuration and a must-pay flag, fills the in-memory
// tables and lets the card grid build itself from them. The selection totals are always recomputed
// from the line bands' tick boxes and stored amounts, never kept running. Editing a line changes
// it on the server first and then patches the local record and its labels, while each delete
// defers a full reload through a single-shot timer.
constexpr int kWidth = 1060;
constexpr int kHeight = 700;
const QColor kHeaderBlue(45, 98, 160);
const QColor kRed(220, 40, 40);

// The red figures of the cart page (the line count, the ticked count).
QLabel* figure(const QString& text, const QString& name, QWidget* parent)
{
    // A caption in the form's 12-pixel font, turned red and bold by its style sheet.
    QLabel* l = forms::caption(parent, text, formFont(12));
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: rgb(220,40,40); font-weight: bold;"));
    return l;
}

}  // namespace

TFrmShopCart::TFrmShopCart(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    // A fixed-size dialog whose title bar offers only the close of the page shown.
    openAsDialog(QStringLiteral("FrmShopCart"), QStringLiteral("我的购物车"), TitleBar::FixedWithClose, {kWidth, kHeight});
    // The window colour only paints because auto-fill is switched on just below.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, cardstyle::page);
    setPalette(pal);
    setAutoFillBackground(true);

    // Seven in-memory tables owned by the form; the cart page's grid is bound to the vehicle table
    // as master and the line table as detail.
    kbmtblCarType = new MemTable(this);
    kbmtblPart = new MemTable(this);
    kbmtblConfig = new MemTable(this);
    kbmtblAddress = new MemTable(this);
    kbmtblFreight = new MemTable(this);
    kbmtblCarTypeView = new MemTable(this);
    kbmtblPartView = new MemTable(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildHeader(root);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    new PageClickGuard(pages);
    // The pages go in the order cart, order, sending, success, failure; showPage indexes both this
    // stack and its own step table with the same Page value, so the two orders must match.
    pages->addWidget(buildCartPage());
    pages->addWidget(buildOrderPage());
    auto* sending = new QWidget;
    auto* sendingRow = new QVBoxLayout(sending);
    auto* sendingText = forms::caption(sending, QStringLiteral("正在提交发送，请稍候..."), formFont(12));
    sendingText->setAlignment(Qt::AlignCenter);
    sendingRow->addWidget(sendingText);
    pages->addWidget(sending);
    // The same builder makes both result pages; true gives the success page, false the failure
    // page.
    pages->addWidget(buildResultPage(true));
    pages->addWidget(buildResultPage(false));
    root->addWidget(pages, 1);

    // Deferred refresh: start() restarts the 100 ms interval, so several requests in quick
    // succession give a single reload.
    tmr1 = new QTimer(this);
    tmr1->setSingleShot(true);
    tmr1->setInterval(100);
    connect(tmr1, &QTimer::timeout, this, [this] {
        tmr1->stop();
        btnRefreshClick();
    });

    FormCreate();
    showPage(pgCart);
}

TFrmShopCart::~TFrmShopCart() = default;

void TFrmShopCart::closeEvent(QCloseEvent* event)
{
    // The title bar's close leaves the dialog as the current page's own way out does; while the orders are being
    // sent it waits for their answer.
    event->ignore();
    // The handlers below decide whether to close, since the event itself is always ignored; the
    // sending page has no case, so closing is refused while it shows.
    switch (pages->currentIndex()) {
    case pgCart: btnCloseClick(); break;
    case pgOrder:
    case pgFailure: btnCancelClick(); break;
    case pgSuccess: btnOKClick(); break;
    default: break;
    }
}

void TFrmShopCart::buildHeader(QVBoxLayout* root)
{
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("pnlHead"));
    head->setAutoFillBackground(true);
    QPalette pal = head->palette();
    pal.setColor(QPalette::Window, kHeaderBlue);
    head->setPalette(pal);
    head->setFixedHeight(54);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(20, 8, 20, 8);
    lblCaption = largeLabel(head, QString(), QStringLiteral("lblCaption"), 18, QStringLiteral("white"));
    row->addWidget(lblCaption);
    row->addStretch(1);
    // Percent progress bar that shows how far the ordering steps have gone; showPage sets its
    // value.
    pbGuide = new QProgressBar(head);
    pbGuide->setObjectName(QStringLiteral("pbGuide"));
    pbGuide->setRange(0, 100);
    pbGuide->setFixedSize(260, 18);
    pbGuide->setTextVisible(true);
    pbGuide->setFormat(QStringLiteral("%p%"));
    row->addWidget(pbGuide);
    root->addWidget(head);
}

// Returns a bold label in the form's font at the given pixel size, coloured through a style sheet
// so any CSS colour text works.
QLabel* TFrmShopCart::largeLabel(QWidget* parent, const QString& text, const QString& name, int pixels,
                                 const QString& colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = formFont(pixels);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: ") + colour + QStringLiteral(";"));
    return l;
}

// Builds the cart page: a mode and refresh bar, fixed column captions, the card grid over the
// vehicle and line tables, a footer with check-all, deletes and totals, and the leave and order
// buttons.
QWidget* TFrmShopCart::buildCartPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCart"));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(12, 8, 12, 8);
    col->setSpacing(6);

    auto* top = new QHBoxLayout;
    // The two radio buttons choose which lines the server returns; a click on either reloads the
    // cart straight away.
    rbValid = new QRadioButton(QStringLiteral("显示有效报价配件"), page);
    rbValid->setObjectName(QStringLiteral("rbValid"));
    rbExpired = new QRadioButton(QStringLiteral("显示报价失效配件"), page);
    rbExpired->setObjectName(QStringLiteral("rbExpired"));
    rbValid->setChecked(true);
    btnRefresh = forms::button(page, QStringLiteral("刷新"), "btnRefresh");
    top->addWidget(rbValid);
    top->addWidget(rbExpired);
    top->addWidget(btnRefresh);
    top->addStretch(1);
    top->addWidget(forms::caption(page, QStringLiteral("购物车商品总数："), formFont(12)));
    lblCount = figure(QStringLiteral("(0)"), QStringLiteral("lblCount"), page);
    top->addWidget(lblCount);
    col->addLayout(top);
    connect(rbValid, &QRadioButton::clicked, this, &TFrmShopCart::btnRefreshClick);
    connect(rbExpired, &QRadioButton::clicked, this, &TFrmShopCart::btnRefreshClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TFrmShopCart::btnRefreshClick);

    // Column captions over the line cards.
    auto* captions = new QWidget(page);
    captions->setFixedHeight(26);
    captions->setAutoFillBackground(true);
    QPalette cp = captions->palette();
    cp.setColor(QPalette::Window, QColor(228, 233, 241));
    captions->setPalette(cp);
    // The captions are placed at fixed pixel x offsets with move() rather than by a layout, so
    // they keep their positions whatever the page width.
    const std::pair<const char*, int> heads[] = {{"商品信息", 40},  {"采购备注", 390}, {"单价", 610},
                                                 {"数量", 710},     {"金额", 790},     {"操作", 905}};
    for (const auto& h : heads) {
        auto* l = forms::caption(captions, QString::fromUtf8(h.first), formFont(12));
        l->move(h.second, 4);
        l->setStyleSheet(QStringLiteral("color: rgb(80,90,105);"));
    }
    col->addWidget(captions);

    // The grid is built from the vehicle table as master and the line table as detail; false is
    // passed through to cardsBox unchanged.
    std::tie(scrollBox, grid) = cardsBox(page, {"scrollBox", "grid"}, kbmtblCarType, kbmtblPart, false);
    col->addWidget(scrollBox, 1);

    m_cartFooter = new QWidget(page);
    auto* foot = new QHBoxLayout(m_cartFooter);
    foot->setContentsMargins(6, 4, 0, 4);
    chkAll = new TkqCheckBox(m_cartFooter);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setText(QStringLiteral("全选"));
    // Linking the footer check-all to the grid is what lets btnRefreshClick tick every line by
    // emitting its click.
    grid->setKqCheckBox(chkAll);
    foot->addWidget(chkAll);
    btnDelBatch = forms::button(m_cartFooter, QStringLiteral("批量删除选中商品"), "btnDelBatch");
    btnDelAll = forms::button(m_cartFooter, QStringLiteral("删除所有失效商品"), "btnDelAll");
    foot->addWidget(btnDelBatch);
    foot->addWidget(btnDelAll);
    foot->addStretch(1);
    foot->addWidget(forms::caption(m_cartFooter, QStringLiteral("已选商品"), formFont(12)));
    lblTotalNum = figure(QStringLiteral("0"), QStringLiteral("lblTotalNum"), m_cartFooter);
    foot->addWidget(lblTotalNum);
    foot->addWidget(forms::caption(m_cartFooter, QStringLiteral("件"), formFont(12)));
    foot->addSpacing(16);
    foot->addWidget(forms::caption(m_cartFooter, QStringLiteral("合计（不含运费）：￥"), formFont(12)));
    lblTotalM = largeLabel(m_cartFooter, QStringLiteral("0"), QStringLiteral("lblTotalM"), 18,
                           QStringLiteral("rgb(220,40,40)"));
    foot->addWidget(lblTotalM);
    col->addWidget(m_cartFooter);

    btnClose = forms::button(page, QStringLiteral("<< 返回继续采购"), "btnClose");
    btnPch = forms::button(page, QStringLiteral("立即下单 >>"), "btnPch");
    btnPch->setDefault(true);
    for (QPushButton* b : {btnClose, btnPch})
        b->setMinimumSize(130, 32);
    forms::fillButton(btnPch, kOrderOrange);
    col->addLayout(forms::trailingButtons({btnClose, btnPch}));

    connect(btnDelBatch, &QPushButton::clicked, this, &TFrmShopCart::btnDelBatchClick);
    connect(btnDelAll, &QPushButton::clicked, this, &TFrmShopCart::btnDelAllClick);
    connect(btnPch, &QPushButton::clicked, this, &TFrmShopCart::btnPchClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmShopCart::btnCloseClick);
    // Delete-all only makes sense for expired lines; GetShopCartData shows or hides it on each
    // load, depending on the mode chosen.
    btnDelAll->hide();
    return page;
}

void TFrmShopCart::showPage(Page page)
{
    struct Step {
        const char* caption;
        int percent;
    };
    // One caption and percent per page, in Page order; the last entry, the failure page, reuses
    // the order-confirmation caption at 66 percent.
    static const Step steps[] = {{"购物车查看", 0}, {"确定订单信息", 33}, {"正在提交发送", 66}, {"操作完成", 100},
                                 {"确定订单信息", 66}};
    lblCaption->setText(QString::fromUtf8(steps[page].caption));
    pbGuide->setValue(steps[page].percent);
    pages->setCurrentIndex(page);
}

// ---- loading ---------------------------------------------------------------------------------------------------

void TFrmShopCart::btnRefreshClick()
{
    // The refresh button stays disabled until this method returns, which blocks a second refresh
    // started by clicking it again.
    const auto busy = forms::disabledWhile(btnRefresh);
    // Closing the vehicle table first means that a failed load leaves it inactive, so showTotals
    // falls back to zero totals.
    kbmtblCarType->close();
    chkAll->setChecked(false);
    FTotalM = Money();
    FTotalNum = 0;
    bool loaded = false;
    // If the form goes away during the server call, nothing else here may touch its members, so
    // return at once.
    if (!forms::survives(this, [&] { loaded = GetShopCartData(); }))
        return;
    if (loaded && kbmtblCarType->active() && !kbmtblCarType->isEmpty()) {
        grid->show();
        // Only the valid-quote mode ticks everything on load; in expired mode the lines start
        // unticked.
        if (rbValid->isChecked()) {
            // The grid's check-all ticks every line; the totals follow from the ticked lines.
            chkAll->setChecked(true);
            emit chkAll->OnKqClick();
        }
    } else {
        lblCount->setText(QStringLiteral("(0)"));
        grid->hide();
    }
    showTotals();
}

// Loads the current mode's cart from the server: dataset 0 holds the vehicles, 1 the lines, 2
// their configuration and 3 the must-pay flag. Returns false only when the call fails; an empty
// cart returns true with the vehicle table closed, which btnRefreshClick treats as nothing to
// show.
bool TFrmShopCart::GetShopCartData()
{
    lblTotalNum->setText(QStringLiteral("0"));
    lblTotalM->setText(QStringLiteral("0"));
    const bool valid = rbValid->isChecked();
    const auto reply = remote::callForForm(this, context(), cart::kBusiness, cart::loadParams(valid));
    if (!reply)
        return false;
    const rpc::Table vehicles = reply->dataset(0);
    if (vehicles.rows.isEmpty()) {
        kbmtblCarType->close();
        return true;
    }
    // The list's last build left the line table filtered on its last vehicle; a new load counts all its lines.
    kbmtblPart->setFiltered(false);
    // The configuration and lines must be filled before the vehicle table, since opening that
    // master table builds the card list from them.
    kbmtblConfig->disableControls();
    RtcDataSetToMemTable(reply->dataset(2), *kbmtblConfig);
    kbmtblConfig->enableControls();
    kbmtblPart->disableControls();
    RtcDataSetToMemTable(reply->dataset(1), *kbmtblPart);
    kbmtblPart->enableControls();
    lblCount->setText(QStringLiteral("(") + QString::number(kbmtblPart->recordCount()) + QStringLiteral(")"));
    // Expired mode offers only delete-all; valid mode offers batch delete and placing the order.
    btnDelAll->setVisible(!valid);
    btnDelBatch->setVisible(valid);
    btnPch->setVisible(valid);
    // The per-vehicle sums are taken here, while the line table is still unfiltered and holds
    // every line.
    m_vehicleSums = sumsByVehicle(kbmtblPart);
    RtcDataSetToMemTable(vehicles, *kbmtblCarType);  // opening the master table builds the list
    const rpc::Table mustPay = reply->dataset(3);
    // The flag is the first column of the first row of dataset 3, and 0 when that dataset has no
    // rows.
    FIsMustPay = mustPay.rows.isEmpty() ? 0 : int(mustPay.rows.first().value(0).toInteger());
    return true;
}

// Groups the lines by their SCVID and counts them and adds up their MoneyC amounts; for example
// two lines of one vehicle at 10.00 and 5.50 give that vehicle (2, 15.50). Rows are read by index,
// so any filter on the table is not applied.
QHash<QString, std::pair<int, Money>> TFrmShopCart::sumsByVehicle(MemTable* lines)
{
    QHash<QString, std::pair<int, Money>> sums;
    for (int r = 0; r < lines->recordCount(); ++r) {
        auto& s = sums[lines->value(r, u"SCVID").toString()];
        ++s.first;
        s.second += lines->value(r, u"MoneyC").value<Money>();
    }
    return sums;
}

// ---- selection -------------------------------------------------------------------------------------------------

QList<TkqBand*> TFrmShopCart::lineBands() const
{
    // Vehicle header bands are skipped; only bands tagged "Part" in CountUserData1 are lines.
    QList<TkqBand*> lines;
    for (TkqBand* b : grid->bands())
        if (b->CountUserData1 == QLatin1String("Part"))
            lines << b;
    return lines;
}

cart::Totals TFrmShopCart::currentTotals() const
{
    QList<cart::LineState> states;
    // Each line contributes its tick state, whether it shows a tick box at all, and its amount
    // held as text in UserData11; text that does not parse counts as zero.
    for (TkqBand* b : lineBands())
        states.append({b->CtlCheckBtn()->Checked(), b->showCheckBtn,
                       Money::parse(b->UserData11).value_or(Money())});
    return cart::totalsOf(states);
}

void TFrmShopCart::showTotals()
{
    // With no vehicle table open there are no bands worth reading, so the totals are empty.
    const cart::Totals t = kbmtblCarType->active() ? currentTotals() : cart::Totals{};
    FTotalNum = t.count;
    FTotalM = t.sum;
    lblTotalNum->setText(QString::number(FTotalNum));
    lblTotalM->setText(cart::moneyText(FTotalM));
}

// ---- line commands ---------------------------------------------------------------------------------------------

void TFrmShopCart::kqdblblEditRemarkClick(TkqDBLable* label)
{
    TkqBand* band = label->band();
    if (!band)
        return;
    // UserData8 is "1" only for lines whose quote is still valid; any other line just gets a
    // notice.
    if (band->UserData8 != QLatin1String("1")) {
        services().messageDlg(cart::text::expired, ui::Icon::Information, ui::Ok, this);
        return;
    }
    // The label goes when the lines are rebuilt meanwhile.
    const QPointer<TkqDBLable> guard(label);
    const auto busy = forms::disabledWhile(label);
    const QString lineId = band->UserData1;
    // Unfiltering first lets locate find the line whatever vehicle the table was last filtered on.
    kbmtblPart->setFiltered(false);
    if (!kbmtblPart->locate(u"DocEntry", lineId))
        return;
    const QString oldNum = kbmtblPart->fieldByName(u"Num").asString();
    const Money price = kbmtblPart->fieldByName(u"Price").asCurrency();
    const Money oldAmount = kbmtblPart->fieldByName(u"MoneyC").asCurrency();
    // Without a registered quantity dialog the click does nothing.
    if (!context().forms().contracts.has<contracts::PurchaseQuantity>())
        return;
    forms::PurchaseNumSetInput in;
    in.pNum = oldNum;
    in.pRemark = kbmtblPart->fieldByName(u"Remark").asString();
    in.pPrice = price;
    in.IsSC = true;
    in.caption = QStringLiteral("修改采购配件信息");
    in.partName = kbmtblPart->fieldByName(u"PartName").asString();
    in.priceText = cart::moneyText(price);
    in.okText = QStringLiteral("确认修改");
    const auto chosen = forms::openContract<contracts::PurchaseQuantity>(this, context(), in);
    if (!chosen)
        return;
    const forms::PurchaseNumSetResult& out = *chosen;
    const QString remark = out.remarkLines.join(QLatin1Char('\n')).trimmed();
    const auto reply = remote::updateForForm(this, context(), cart::kBusiness,
                                             cart::editParams(lineId, out.quantity, remark),
                                             remote::FailureNotice::infoBox(cart::text::editFailed));
    // The modal dialog and the server call leave time for a refresh, so the label guard and a
    // second locate make sure the band and the record still exist before they are changed.
    if (!reply || !guard || !kbmtblPart->locate(u"DocEntry", lineId))
        return;
    // The server took the change: the line shows it, the totals follow from the ticked lines.
    const int num = out.quantity.toInt();
    // The new amount is worked out locally from the stored price: for example 12.50 times a
    // quantity of 4 gives 50.00.
    const Money amount = price * num;
    kbmtblPart->edit();
    kbmtblPart->fieldByName(u"Num").setAsInteger(num);
    kbmtblPart->fieldByName(u"Remark").setAsString(remark);
    kbmtblPart->fieldByName(u"MoneyC").setAsCurrency(amount);
    kbmtblPart->post();
    // UserData11 is what currentTotals and the vehicle sum read, so it must be updated along with
    // the labels.
    band->UserData11 = amount.toString();
    if (TkqDBLable* l = band->labelByTag(QStringLiteral("Num")))
        l->setText(QString::number(num));
    if (TkqDBLable* l = band->labelByTag(QStringLiteral("MoneyC")))
        l->setText(cart::moneyText(amount));
    if (TkqDBLable* l = band->labelByTag(QStringLiteral("Remark")))
        l->setText(remark);
    // The vehicle's sum is recomputed from the stored amounts of all its lines rather than
    // adjusted by the difference.
    if (TkqBand* vehicle = band->BParentBand) {
        if (TkqDBLable* l = vehicle->labelByTag(QStringLiteral("CarSum"))) {
            Money sum;
            for (TkqBand* s : vehicle->subBands())
                sum += Money::parse(s->UserData11).value_or(Money());
            l->setText(QStringLiteral("此车金额：￥") + sum.toFixed(2));
        }
    }
    Q_UNUSED(oldAmount);
    showTotals();
}

void TFrmShopCart::scheduleRefresh()
{
    // Never rebuild the list inside the handler of one of its own labels or buttons.
    tmr1->start();
}

// Asks for confirmation with the band's UserData12 in the question, deletes the line by its
// UserData1 id and, on success, reloads the cart later.
void TFrmShopCart::kqdblblPartDelClick(TkqDBLable* label)
{
    TkqBand* band = label->band();
    if (!band)
        return;
    const auto busy = forms::disabledWhile(label);
    if (!services().askYesNo(cart::askDeleteLine(band->UserData12), cart::text::deleteCaption, this))
        return;
    if (remote::updateForForm(this, context(), cart::kBusiness, cart::deleteLineParams(band->UserData1),
                              remote::FailureNotice::infoBox(cart::text::deleteFailed)))
        scheduleRefresh();
}

void TFrmShopCart::btnDelBatchClick()
{
    QStringList ids;
    // Only lines that show a tick box and have it ticked are collected; lines without a box are
    // never deleted from here.
    for (TkqBand* b : lineBands())
        if (b->showCheckBtn && b->CtlCheckBtn()->Checked())
            ids << b->UserData1;
    // The count of ticked lines decides, not their total: lines priced 0 can be deleted too.
    if (ids.isEmpty()) {
        services().messageDlg(cart::text::chooseToDelete, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (!services().askYesNo(cart::text::askDeleteTicked, cart::text::infoCaption, this))
        return;
    if (remote::updateForForm(this, context(), cart::kBusiness, cart::deleteTickedParams(ids),
                              remote::FailureNotice::infoBox(cart::text::deleteFailed)))
        scheduleRefresh();
}

// Deletes the expired lines on the server without sending any ids, then reloads the cart once the
// call succeeds.
void TFrmShopCart::btnDelAllClick()
{
    if (!services().askYesNo(cart::text::askDeleteExpired, cart::text::deleteCaption, this))
        return;
    if (remote::updateForForm(this, context(), cart::kBusiness, cart::deleteExpiredParams(),
                              remote::FailureNotice::infoBox(cart::text::deleteFailed)))
        scheduleRefresh();
}

void TFrmShopCart::btnCloseClick()
{
    // Ends the dialog with the continue-shopping result, which the title-bar close also uses while
    // the cart page shows.
    done(kContinueShopping);
}
