// The band templates of the orders, vehicles and parts: their look, their controls and which command each control
// runs. What a new band shows of its record is in OrderBands.Fill.cpp, the commands in OrderBands.Commands.cpp.

#include "purchasing/orders/OrderBands.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/BandControls.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/uPurchaseStatus.h"
#include "remote/AppContext.h"

#include <QPainter>

using namespace kq;

namespace orderbands {

namespace {

// Background of the vehicle band, passed as its `.back` so the vehicle rows stand apart from the
// order card and the part rows.
const QColor kVehicleBack(246, 248, 251);

// The part band's columns, shared by the column heads of the vehicle band.
struct Column {
    // Pixels from the band's left edge.
    int left;
    // Pixels wide. The column heads span this width and the part text sits 4 pixels inside it on
    // each side.
    int width;
};
// Each column starts where the previous one ends (0+200=200, 200+160=360, …, 700+110=810). The
// remark column takes what is left of the band: 967-810 = 157 pixels.
constexpr Column kNameCol{0, 200}, kConfigCol{200, 160}, kNumCol{360, 40}, kStatusCol{400, 70}, kOpsCol{470, 70},
    kSupplierCol{540, 160}, kPriceCol{700, 110}, kRemarkCol{810, kBandWidth - 810};

using bandcontrols::buttonAt;
using bandcontrols::Cell;
using bandcontrols::iconAt;
using bandcontrols::Ink;
using bandcontrols::textAt;

// The rows of the order band, the top of a vehicle's and a part's first line, and the other sizes of the bands.
constexpr int kFirstRow = 10, kSecondRow = 34, kCommandRow = 62, kIconRow = 12;
// Top of the vehicle band's labels and of the part band's first line.
constexpr int kBandTop = 5;
constexpr int kHeadTop = 30, kHeadHeight = 24;  // the column heads of the vehicle band
constexpr int kSecondLine = 28, kBadgeHeight = 17;  // the part's number and change kind under its name
constexpr int kLinkHeight = 18;  // the part's operation links
constexpr int kNoteHeight = 68;  // the configuration and the remark, wrapped over the part band
constexpr int kMarkerSize = 26;  // the pulsing link marker

// Every template is built with its own look. The font is the form font at the card pixel size, so
// all three bands share one text size.
bandcontrols::CardLook cardLook()
{
    return {formFont(cardstyle::fontPixels)};
}

// A control's event that runs `run` with the band the control sits on.
TNotifyEvent onBand(std::function<void(TkqBand*)> run)
{
    // The control's band is looked up when the event fires and passed on as `bandOf` returns it.
    // The order band's handlers below skip the call when it is null.
    return [run = std::move(run)](QObject* w) { run(bandOf(w)); };
}

// The order band's stock-problem badge: a red triangle with an exclamation mark.
QPixmap stockProblemIcon()
{
    // A 16×16 transparent canvas, so only the triangle and the white mark are painted over the
    // band.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 48, 49));
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
    return pm;
}

// The pay button's picture (it has no caption): a coin on an orange tag.
QPixmap payIcon()
{
    // Drawn at 64×22. The half-pixel offset keeps the antialiased edge of the rounded tag inside
    // the pixmap. The coin takes x 5–19, and the caption is centred in the rest, x 21–63.
    QPixmap pm(64, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 130, 30));
    p.drawRoundedRect(QRectF(0.5, 0.5, 63, 21), 4, 4);
    p.setBrush(QColor(255, 214, 90));
    p.drawEllipse(QRectF(5, 4, 14, 14));
    p.setPen(QColor(170, 90, 10));
    QFont f = formFont(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(5, 4, 14, 14), Qt::AlignCenter, QStringLiteral("￥"));
    p.setPen(Qt::white);
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRectF(21, 0, 42, 22), Qt::AlignCenter, QStringLiteral("付款"));
    return pm;
}

}  // namespace

// The view is the QObject parent, so the bands object goes with the view. The view configuration
// is derived from `kind` once, here, and every template set-up reads that copy.
OrderBands::OrderBands(AppContext& context, QWidget* view, BandView kind, const BandTables& tables)
    : QObject(view)
    , m_context(context)
    , m_view(view)
    , m_kind(kind)
    , m_config(viewConfig(kind))
    , m_tables(tables)
{
    // Default: the DocNum from `orders` for the document id kept in the part band's UserData12
    // (PurchaseID or DlvCfmID). A null band gives an empty number.
    documentNumber = [this](TkqBand* partBand) { return partBand ? orderNumberOf(partBand->UserData12) : QString(); };
    // In the order views this delegates to whatever `documentNumber` holds when it is called, so a
    // view that replaces `documentNumber` changes the reminders too. The delivery views read the
    // note's FrDocNum instead.
    reminderNumber = [this](TkqBand* partBand) {
        if (isOrderView(m_kind))
            return documentNumber ? documentNumber(partBand) : QString();
        return partBand ? orderNumberOf(partBand->UserData12, u"FrDocNum") : QString();
    };
    // Runs the status dialog modally over the view. An empty caption keeps the dialog's own title.
    showStatus = [this](const QString& pchStats, const QString& showName, const QString& caption) {
        TFrmPurchaseStatus dialog(m_context, m_view);
        dialog.NowStats = pchStats;
        dialog.ShowName = showName;
        if (!caption.isEmpty())
            dialog.setWindowTitle(caption);
        m_context.services().execDialog(&dialog);
    };
}

OrderBands::~OrderBands() = default;

// ---- templates -----------------------------------------------------------------------------------------------------

void OrderBands::setUpOrderTemplates(TkqPanelGrid& grid)
{
    // Every band the grid makes without items goes to appendBand, which fills its slots.
    grid.OnAppenBandWithOutItems = [this](TkqBand* b) { appendBand(b); };
    // Three levels: the order template is the grid's master, the vehicles are its sub band, and
    // the parts are the vehicles' sub band. The vehicles hang on the order's DocEntry.
    TkqBandTemplate& order = grid.gFirstBand();
    setUpOrderBand(order);
    setUpVehicleBand(order.subBand(), QStringLiteral("DocEntry"));
    setUpPartBand(order.subBand().subBand());
}

// The view's own master template stays as it is. Only its two sub levels are set up, with the
// vehicles joined on `noteKey`.
void OrderBands::setUpVehicleTemplates(TkqBandTemplate& master, const QString& noteKey)
{
    setUpVehicleBand(master.subBand(), noteKey);
    setUpPartBand(master.subBand().subBand());
}

// The part band is set up as in the other views, but under the vehicle band, which is here the top
// level.
void OrderBands::setUpVehicleMaster(TkqPanelGrid& grid)
{
    grid.OnAppenBandWithOutItems = [this](TkqBand* b) { appendBand(b); };
    TkqBandTemplate& vehicle = grid.gFirstBand();
    setUpVehicleBand(vehicle, QString());
    // These lines must come after setUpVehicleBand, which sets the vehicle keys and level 1.
    // Clearing them and setting level 0 makes the vehicle band an unfiltered master over the whole
    // vehicle table.
    vehicle.KeyFieldParent.clear();
    vehicle.KeyField.clear();
    vehicle.BandLevel = 0;
    setUpPartBand(vehicle.subBand());
}

void OrderBands::setUpOrderBand(TkqBandTemplate& e)
{
    // Only the order list gets the tree button, 14 pixels between cards, a clickable status and
    // the four list commands.
    const bool list = m_kind == BandView::OrderList;
    // Height 92 holds the three rows: labels at 10 and 34, and buttons at 62.
    bandcontrols::setUpLevel(e, {.data = m_tables.orders, .guid = QStringLiteral("DocEntry"),
                                 .kind = QStringLiteral("Order"), .width = kBandWidth, .height = 92,
                                 .spacing = list ? 14 : 0});
    bandcontrols::cardFrame(e, cardstyle::cardBack, 4);
    e.ShowTreeBtn = list;
    e.TreeBtnColor = cardstyle::accent;

    // Sends the control's tag to runCommand together with the band. This is how the list-only
    // commands reach the view.
    const auto forward = [this](const QString& key) { return onBand([this, key](TkqBand* b) { runCommand(key, b); }); };
    // Runs a shared order command with the band's UserData1, which is the order's DocEntry.
    const auto ofOrder = [this](void (OrderBands::*run)(const QString&)) {
        return onBand([this, run](TkqBand* b) {
            if (b)
                (this->*run)(b->UserData1);
        });
    };
    // `true` means the command comes from the picture icon, `false` from the management button.
    // The two reload differently (see orderPictures).
    const auto pictures = [this](bool fromIcon) {
        return onBand([this, fromIcon](TkqBand* b) {
            if (b)
                orderPictures(b->UserData1, fromIcon);
        });
    };
    // Built once and then used either as it is or, in the list, with a pointer cursor and the
    // status command.
    const Cell status = Cell::label(textAt(184, kFirstRow, 150), tag::Status).bold();
    QList<Cell> cells{
        // First row: who entered the order, its state, the document and how it is settled.
        Cell::label(textAt(30, kFirstRow, 150), tag::Creator),
        list ? status.pointer().clicked(forward(tag::Status)) : status,
        Cell::caption(textAt(336, kFirstRow, 16), QStringLiteral("代"), tag::Dai).in(Ink::Warning).bold().hint(kDaiHint),
        Cell::label(textAt(356, kFirstRow, 210), tag::DocNum),
        Cell::label(textAt(570, kFirstRow, 120), tag::Settlement),
        Cell::caption(textAt(694, kFirstRow, 52), QStringLiteral("订单详情"), tag::Details)
            .in(Ink::Link)
            .underlined()
            .pointer()
            .clicked(ofOrder(&OrderBands::showOrderDetails)),
        Cell::caption(textAt(748, kFirstRow, 50), QStringLiteral("【优先】"), tag::Priority)
            .in(Ink::Warning)
            .bold()
            .hint(kPriorityHint),
        // Second row: when, how much, and how it is paid.
        Cell::label(textAt(30, kSecondRow, 170), tag::Credate),
        Cell::count(textAt(204, kSecondRow, 100), QStringLiteral("合计车辆数：")).tagged(tag::CarCount),
        Cell::count(textAt(308, kSecondRow, 112), QStringLiteral("合计配件项目："))
            .tagged(tag::PartCount)
            .summing(kqSubsCount),
        Cell::count(textAt(424, kSecondRow, 156), QStringLiteral("合计金额：￥"))
            .tagged(tag::Amount)
            .summing(kqSubsSum, QStringLiteral("MoneyT"))
            .in(Ink::Price),
        Cell::label(textAt(584, kSecondRow, 240), tag::PayState),
        // The icons of the first row and the conversation about the whole order.
        Cell::caption(textAt(872, kFirstRow, 62), QStringLiteral("整单咨询："), tag::WholeChat)
            .pointer()
            .clicked(ofOrder(&OrderBands::wholeOrderChat)),
        Cell::image(iconAt(800, kIconRow), tag::OrderImg, enquirycards::pictureIcon()).clicked(pictures(true)),
        Cell::image(iconAt(820, kIconRow), tag::Abnormal, stockProblemIcon()).arrow(),
        Cell::image(iconAt(840, kIconRow), tag::Invoice).arrow(),
        Cell::image(QRect(934, 7, kMarkerSize, kMarkerSize), tag::ChatGif)
            .animated()
            .clicked(ofOrder(&OrderBands::wholeOrderChat)),
        // Third row: the commands, flowing from the left by what the order offers (onOrderButton).
        Cell::button(buttonAt(28, kCommandRow, 90), QStringLiteral("单据图片管理"), tag::ImgManage).clicked(pictures(false)),
    };
    // Solution and WholeCancel are placed at the same left as the picture button, and
    // onOrderButton moves the buttons the order offers. Pay and Cancel are anchored to the right
    // edge: 967-160 = 807 (to 873) and 967-86 = 881 (to 959), leaving 8 pixels of margin.
    if (list)
        cells << Cell::button(buttonAt(28, kCommandRow, 70), QStringLiteral("解决方案"), tag::Solution)
                     .clicked(forward(tag::Solution))
              << Cell::button(buttonAt(28, kCommandRow, 90), QStringLiteral("整单取消采购"), tag::WholeCancel)
                     .clicked(forward(tag::WholeCancel))
              << Cell::pictureButton(buttonAt(kBandWidth - 160, kCommandRow, 66), payIcon(), tag::Pay)
                     .clicked(forward(tag::Pay))
              << Cell::button(buttonAt(kBandWidth - 86, kCommandRow, 78), QStringLiteral("取消订单"), tag::CancelOrder)
                     .in(Ink::Warning)
                     .clicked(forward(tag::CancelOrder));
    cardLook().build(e, cells);

    // The grid raises these as each clone's controls are made, so each clone is filled from its
    // own record.
    e.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onOrderLabel(l, b); };
    e.OnAppenBtn = [this](TkqBandButton* b) { onOrderButton(b); };
    e.OnAppenImg = [this](TkqImage* i) { onOrderImage(i); };
}

// The key differs by view: PurchaseID in the order views, DlvCfmID in the delivery views. Height
// 54 fits the labels at 5 and the column heads from 30 to 54.
void OrderBands::setUpVehicleBand(TkqBandTemplate& v, const QString& parentKey)
{
    bandcontrols::setUpLevel(v, {.data = m_tables.vehicles, .parentKey = parentKey,
                                 .key = isOrderView(m_kind) ? QStringLiteral("PurchaseID") : QStringLiteral("DlvCfmID"),
                                 .guid = QStringLiteral("PSCVID"), .kind = QStringLiteral("CarType"), .level = 1,
                                 .width = kBandWidth, .height = 54, .back = kVehicleBack});

    // Texts on one line, ending with the per-vehicle part count and sum. The sum totals MoneyT.
    QList<Cell> cells{
        Cell::caption(textAt(12, kBandTop, 66), QStringLiteral("车辆称呼：")),
        Cell::label(textAt(78, kBandTop, 200), tag::Owner).in(Ink::Warning).bold(),
        Cell::label(textAt(282, kBandTop, 230), tag::Vin),
        Cell::label(textAt(516, kBandTop, 250), tag::CarType)
            .underlined()
            .pointer()
            .clicked(onBand([this](TkqBand* b) { carTypeView(b); })),
        Cell::count(textAt(770, kBandTop, 76), QStringLiteral("此车项目：")).tagged(tag::CarParts),
        Cell::count(textAt(848, kBandTop, 116), QStringLiteral("此车金额：￥"))
            .tagged(tag::CarSum)
            .summing(kqSum, QStringLiteral("MoneyT"))
            .in(Ink::Price),
    };
    // The column heads of the part bands below.
    const std::pair<Column, QString> heads[] = {
        {kNameCol, QStringLiteral("KQ配件名称")}, {kConfigCol, m_config.configHead},
        {kNumCol, QStringLiteral("数量")},        {kStatusCol, QStringLiteral("配件状态")},
        {kOpsCol, QStringLiteral("操作")},        {kSupplierCol, QStringLiteral("供应商名称(工号)")},
        {kPriceCol, QStringLiteral("供应商报价")}, {kRemarkCol, m_config.remarkHead}};
    // The heads use the same Column values as the part band, so each caption sits exactly over the
    // rules and text of its column below.
    for (const auto& [col, caption] : heads)
        cells << Cell::header(QRect(col.left, kHeadTop, col.width, kHeadHeight), caption, cardstyle::headerGrey)
                     .tagged(tag::Head);
    cardLook().build(v, cells);
    v.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onVehicleLabel(l, b); };
}

// The parts are keyed on PSCVID both as parent key and as own key, so each vehicle shows only its
// own parts. Height 74 fits the notes, which run from 4 to 72.
void OrderBands::setUpPartBand(TkqBandTemplate& p)
{
    bandcontrols::setUpLevel(p, {.data = m_tables.parts, .parentKey = QStringLiteral("PSCVID"),
                                 .key = QStringLiteral("PSCVID"), .guid = QStringLiteral("DocEntry"),
                                 .kind = QStringLiteral("Part"), .level = 2, .width = kBandWidth, .height = 74,
                                 .borderColour = cardstyle::lineGrey});

    // Wraps a part command that takes the part band itself rather than an id.
    const auto partCommand = [this](void (OrderBands::*run)(TkqBand*)) {
        return onBand([this, run](TkqBand* b) { (this->*run)(b); });
    };
    const auto pictures = [this](bool fromIcon) {
        return onBand([this, fromIcon](TkqBand* b) { partPictures(b, fromIcon); });
    };
    // `true` comes from the pulsing link marker, `false` from the supplier name.
    const auto chat = [this](bool fromLinkIcon) {
        return onBand([this, fromLinkIcon](TkqBand* b) { supplierChat(b, fromLinkIcon); });
    };
    // A column's text inside its rules; the notes fill the band's height.
    const auto inside = [](Column c, int top, int height) { return QRect(c.left + 4, top, c.width - 8, height); };
    // The operations column's links, one under the other.
    const auto opsLink = [](int row) { return QRect(kOpsCol.left + 6, 4 + row * 20, 58, kLinkHeight); };
    // The price icons close up behind the visible ones: quality, invoice (delivery views), order period, remark.
    const auto priceIcon = [](int slot) { return iconAt(kPriceCol.left + 6 + slot * 18, 32); };

    // Name column: the name at 5, and under it, at 28–45, the serial badge (x 6–116) and the
    // change kind (x 120–176).
    QList<Cell> cells{
        Cell::label(textAt(6, kBandTop, 190), tag::PartName).bold(),
        Cell::label(QRect(6, kSecondLine, 110, kBadgeHeight), tag::Serial).badge(),
        Cell::label(QRect(120, kSecondLine, 56, kBadgeHeight), tag::LastKind).in(Ink::Link).bold(),
    };
    // Placed at x 178, just right of the change kind.
    if (m_config.rtApplyMark)
        cells << Cell::caption(QRect(178, kSecondLine, 16, kBadgeHeight), QStringLiteral("申"), tag::RtApply)
                     .in(Ink::Warning)
                     .bold()
                     .hint(QStringLiteral("此配件已申请取消采购，等待审批中"));
    // Without the configuration log, an empty event leaves the double-click unbound.
    cells << Cell::label(inside(kConfigCol, 4, kNoteHeight), tag::Config)
                 .wrapped()
                 .in(Ink::Warning)
                 .doubleClicked(m_config.configLog ? partCommand(&OrderBands::configLog) : TNotifyEvent{})
          << Cell::label(textAt(kNumCol.left, kBandTop, kNumCol.width), tag::Num).aligned(Qt::AlignCenter)
          << Cell::label(textAt(kStatusCol.left, kBandTop, kStatusCol.width), tag::PartStatus)
                 .in(Ink::Link)
                 .pointer()
                 .aligned(Qt::AlignCenter)
                 .clicked(partCommand(&OrderBands::partStatus))
          << Cell::caption(opsLink(0), QStringLiteral("配件详情"), tag::PartDetail)
                 .in(Ink::Link)
                 .pointer()
                 .clicked(partCommand(&OrderBands::partDetails))
          << Cell::caption(opsLink(1), QStringLiteral("图片管理"), tag::PartImg)
                 .in(Ink::Link)
                 .pointer()
                 .clicked(pictures(false));
    // One third link at most, at 4+2·20 = 44. When both flags are set, the order part link wins
    // over the receipt link.
    if (m_config.orderPartLink || m_config.receiptLink) {
        const QString key = m_config.orderPartLink ? tag::PartLink : tag::Receipt;
        cells << Cell::label(opsLink(2), key).in(Ink::Link).pointer().clicked(
            onBand([this, key](TkqBand* b) { runCommand(key, b); }));
    }
    // Clicking the supplier name opens the supplier conversation. The marker at the price column
    // opens it too.
    cells << Cell::label(inside(kSupplierCol, kBandTop, cardstyle::textHeight), tag::Supplier)
                 .pointer()
                 .clicked(chat(false))
          << Cell::label(textAt(kPriceCol.left + 4, kBandTop, 74), tag::Price).in(Ink::Price).bold()
          << Cell::label(inside(kRemarkCol, 4, kNoteHeight), tag::Remark)
                 .wrapped()
                 .doubleClicked(m_config.remarkLog ? partCommand(&OrderBands::remarkLog) : TNotifyEvent{})
          << Cell::image(iconAt(178, 52), tag::ImgNum, enquirycards::pictureIcon()).clicked(pictures(true))
          << Cell::image(QRect(kPriceCol.left + 80, 2, kMarkerSize, kMarkerSize), tag::LinkGif)
                 .animated()
                 .clicked(chat(true))
          << Cell::image(priceIcon(0), tag::Quality);
    // Icons sit at 706 + slot·18, giving 706, 724, 742 and 760 for slots 0 to 3. The tax icon only
    // exists when the configuration asks for it.
    if (m_config.taxIcon)
        cells << Cell::image(priceIcon(1), tag::Tax);
    cells << Cell::image(priceIcon(2), tag::OdStat, enquirycards::orderPeriodIcon()).arrow()
          << Cell::image(priceIcon(3), tag::Bak, enquirycards::remarkIcon());
    cardLook().build(p, cells);

    // A vertical rule at the left of every column but the name column, whose left is the band's
    // edge.
    for (const Column& c : {kConfigCol, kNumCol, kStatusCol, kOpsCol, kSupplierCol, kPriceCol, kRemarkCol})
        p.addLine(c.left);
    // Fill each part clone's labels and images from its record as they are made.
    p.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onPartLabel(l, b); };
    p.OnAppenImg = [this](TkqImage* i) { onPartImage(i); };
}

}  // namespace orderbands
