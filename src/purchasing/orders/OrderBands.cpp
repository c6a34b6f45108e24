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

const QColor kVehicleBack(246, 248, 251);

// The part band's columns, shared by the column heads of the vehicle band.
struct Column {
    int left;
    int width;
};
constexpr Column kNameCol{0, 200}, kConfigCol{200, 160}, kNumCol{360, 40}, kStatusCol{400, 70}, kOpsCol{470, 70},
    kSupplierCol{540, 160}, kPriceCol{700, 110}, kRemarkCol{810, kBandWidth - 810};

using bandcontrols::image;

// The order band's stock-problem badge: a red triangle with an exclamation mark.
QPixmap stockProblemIcon()
{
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

OrderBands::OrderBands(AppContext& context, QWidget* view, BandView kind, const BandTables& tables)
    : QObject(view)
    , m_context(context)
    , m_view(view)
    , m_kind(kind)
    , m_config(viewConfig(kind))
    , m_tables(tables)
{
    documentNumber = [this](TkqBand* partBand) { return partBand ? orderNumberOf(partBand->UserData12) : QString(); };
    reminderNumber = [this](TkqBand* partBand) {
        if (isOrderView(m_kind))
            return documentNumber ? documentNumber(partBand) : QString();
        return partBand ? orderNumberOf(partBand->UserData12, u"FrDocNum") : QString();
    };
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
    grid.OnAppenBandWithOutItems = [this](TkqBand* b) { appendBand(b); };
    TkqBandTemplate& order = grid.gFirstBand();
    setUpOrderBand(order);
    setUpVehicleBand(order.subBand(), QStringLiteral("DocEntry"));
    setUpPartBand(order.subBand().subBand());
}

void OrderBands::setUpVehicleTemplates(TkqBandTemplate& master, const QString& noteKey)
{
    setUpVehicleBand(master.subBand(), noteKey);
    setUpPartBand(master.subBand().subBand());
}

void OrderBands::setUpVehicleMaster(TkqPanelGrid& grid)
{
    grid.OnAppenBandWithOutItems = [this](TkqBand* b) { appendBand(b); };
    TkqBandTemplate& vehicle = grid.gFirstBand();
    setUpVehicleBand(vehicle, QString());
    vehicle.KeyFieldParent.clear();
    vehicle.KeyField.clear();
    vehicle.BandLevel = 0;
    setUpPartBand(vehicle.subBand());
}

void OrderBands::setUpOrderBand(TkqBandTemplate& e)
{
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    const bool list = m_kind == BandView::OrderList;
    e.DataSource = m_tables.orders;
    e.GuidField = QStringLiteral("DocEntry");
    e.CountUserData1 = QStringLiteral("Order");
    e.Left = 0;
    e.Width = kBandWidth;
    e.Height = 92;
    e.spacing = list ? 14 : 0;
    e.style.Color = cardstyle::cardBack;
    e.DEFAULTCOLOR = cardstyle::cardBack;
    e.style.BorderLine = blLeft | blTop | blRight | blBottom;
    e.style.BorderColor = cardstyle::cardBorder;
    e.style.HeadLine1 = true;
    e.style.HeadLineHeight1 = 4;
    e.style.HeadLineColor1 = cardstyle::accent;
    e.ShowTreeBtn = list;
    e.TreeBtnColor = cardstyle::accent;

    // First row.
    card.label(e, QRect(30, 10, 150, 20), tag::Creator);
    LabelSpec& status = card.label(e, QRect(184, 10, 150, 20), tag::Status);
    status.Font = card.cardFont(true);
    if (list) {
        status.Cursor = Qt::PointingHandCursor;
        status.events.OnClick = [this](QObject* w) { runCommand(tag::Status, static_cast<TkqDBLable*>(w)->band()); };
    }
    LabelSpec& dai = card.caption(e, QRect(336, 10, 16, 20), QStringLiteral("代"), tag::Dai);
    dai.Font = card.cardFont(true);
    dai.FontColor = cardstyle::warningRed;
    dai.Hint = kDaiHint;
    card.label(e, QRect(356, 10, 210, 20), tag::DocNum);
    card.label(e, QRect(570, 10, 120, 20), tag::Settlement);
    LabelSpec& details = card.link(e, QRect(694, 10, 52, 20), tag::Details, QStringLiteral("订单详情"));
    details.Font = card.cardFont(false, true);
    details.events.OnClick = [this](QObject* w) {
        if (TkqBand* b = static_cast<TkqDBLable*>(w)->band())
            showOrderDetails(b->UserData1);
    };
    LabelSpec& priority = card.caption(e, QRect(748, 10, 50, 20), QStringLiteral("【优先】"), tag::Priority);
    priority.Font = card.cardFont(true);
    priority.FontColor = cardstyle::warningRed;
    priority.Hint = kPriorityHint;

    // Second row.
    card.label(e, QRect(30, 34, 170, 20), tag::Credate);
    card.summary(e, QRect(204, 34, 100, 20), tag::CarCount, QStringLiteral("合计车辆数："), kqCount);
    card.summary(e, QRect(308, 34, 112, 20), tag::PartCount, QStringLiteral("合计配件项目："), kqSubsCount);
    card.summary(e, QRect(424, 34, 156, 20), tag::Amount, QStringLiteral("合计金额：￥"), kqSubsSum, QStringLiteral("MoneyT")).FontColor = cardstyle::priceRed;
    card.label(e, QRect(584, 34, 240, 20), tag::PayState);

    auto wholeChat = [this](QObject* w) {
        TkqBand* b = nullptr;
        if (auto* l = qobject_cast<TkqDBLable*>(w))
            b = l->band();
        else if (auto* i = qobject_cast<TkqImage*>(w))
            b = i->band();
        if (b)
            wholeOrderChat(b->UserData1);
    };
    LabelSpec& chat = card.link(e, QRect(872, 10, 62, 20), tag::WholeChat, QStringLiteral("整单咨询："));
    chat.FontColor = cardstyle::ink;
    chat.events.OnClick = wholeChat;

    ImageSpec& pictures = image(e, QRect(800, 12, 16, 16), tag::OrderImg, enquirycards::pictureIcon());
    pictures.events.OnClick = [this](QObject* w) {
        if (TkqBand* b = static_cast<TkqImage*>(w)->band())
            orderPictures(b->UserData1, true);
    };
    image(e, QRect(820, 12, 16, 16), tag::Abnormal, stockProblemIcon()).Cursor = Qt::ArrowCursor;
    image(e, QRect(840, 12, 16, 16), tag::Invoice).Cursor = Qt::ArrowCursor;
    ImageSpec& gif = image(e, QRect(934, 7, 26, 26), tag::ChatGif);
    gif.UserGif = true;
    gif.events.OnClick = wholeChat;

    // Third row: the commands.
    ButtonSpec& manage = card.button(e, QRect(28, 62, 90, 24), QStringLiteral("单据图片管理"), tag::ImgManage);
    manage.events.OnClick = [this](QObject* w) {
        if (TkqBand* b = bandOf(w))
            orderPictures(b->UserData1, false);
    };
    if (list) {
        auto forward = [this](const QString& key) {
            return [this, key](QObject* w) {
                runCommand(key, bandOf(w));
            };
        };
        ButtonSpec& solution = card.button(e, QRect(28, 62, 70, 24), QStringLiteral("解决方案"), tag::Solution);
        solution.events.OnClick = forward(tag::Solution);
        card.button(e, QRect(28, 62, 90, 24), QStringLiteral("整单取消采购"), tag::WholeCancel).events.OnClick =
            forward(tag::WholeCancel);
        ButtonSpec& pay = card.button(e, QRect(kBandWidth - 160, 62, 66, 24), QString(), tag::Pay);
        pay.Glyph = payIcon();
        pay.events.OnClick = forward(tag::Pay);
        ButtonSpec& cancel = card.button(e, QRect(kBandWidth - 86, 62, 78, 24), QStringLiteral("取消订单"), tag::CancelOrder);
        cancel.FontColor = cardstyle::warningRed;
        cancel.events.OnClick = forward(tag::CancelOrder);
    }

    e.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onOrderLabel(l, b); };
    e.OnAppenBtn = [this](TkqBandButton* b) { onOrderButton(b); };
    e.OnAppenImg = [this](TkqImage* i) { onOrderImage(i); };
}

void OrderBands::setUpVehicleBand(TkqBandTemplate& v, const QString& parentKey)
{
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    v.DataSource = m_tables.vehicles;
    v.KeyFieldParent = parentKey;
    v.KeyField = isOrderView(m_kind) ? QStringLiteral("PurchaseID") : QStringLiteral("DlvCfmID");
    v.GuidField = QStringLiteral("PSCVID");
    v.CountUserData1 = QStringLiteral("CarType");
    v.BandLevel = 1;
    v.Left = 0;
    v.Width = kBandWidth;
    v.Height = 54;
    v.style.Color = kVehicleBack;
    v.DEFAULTCOLOR = kVehicleBack;
    v.style.BorderLine = blLeft | blRight | blBottom;
    v.style.BorderColor = cardstyle::cardBorder;

    card.caption(v, QRect(12, 5, 66, 20), QStringLiteral("车辆称呼："));
    LabelSpec& owner = card.label(v, QRect(78, 5, 200, 20), tag::Owner);
    owner.Font = card.cardFont(true);
    owner.FontColor = cardstyle::warningRed;
    card.label(v, QRect(282, 5, 230, 20), tag::Vin);
    LabelSpec& car = card.label(v, QRect(516, 5, 250, 20), tag::CarType);
    car.Font = card.cardFont(false, true);
    car.Cursor = Qt::PointingHandCursor;
    car.events.OnClick = [this](QObject* w) { carTypeView(static_cast<TkqDBLable*>(w)->band()); };
    card.summary(v, QRect(770, 5, 76, 20), tag::CarParts, QStringLiteral("此车项目："), kqCount);
    card.summary(v, QRect(848, 5, 116, 20), tag::CarSum, QStringLiteral("此车金额：￥"), kqSum, QStringLiteral("MoneyT")).FontColor = cardstyle::priceRed;

    const std::pair<Column, QString> heads[] = {
        {kNameCol, QStringLiteral("KQ配件名称")}, {kConfigCol, m_config.configHead},
        {kNumCol, QStringLiteral("数量")},        {kStatusCol, QStringLiteral("配件状态")},
        {kOpsCol, QStringLiteral("操作")},        {kSupplierCol, QStringLiteral("供应商名称(工号)")},
        {kPriceCol, QStringLiteral("供应商报价")}, {kRemarkCol, m_config.remarkHead}};
    for (const auto& [col, caption] : heads)
        card.header(v, QRect(col.left, 30, col.width, 24), caption, cardstyle::headerGrey, tag::Head);
    v.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onVehicleLabel(l, b); };
}

void OrderBands::setUpPartBand(TkqBandTemplate& p)
{
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    p.DataSource = m_tables.parts;
    p.KeyFieldParent = QStringLiteral("PSCVID");
    p.KeyField = QStringLiteral("PSCVID");
    p.GuidField = QStringLiteral("DocEntry");
    p.CountUserData1 = QStringLiteral("Part");
    p.BandLevel = 2;
    p.Left = 0;
    p.Width = kBandWidth;
    p.Height = 74;
    p.style.Color = Qt::white;
    p.DEFAULTCOLOR = Qt::white;
    p.style.BorderLine = blLeft | blRight | blBottom;
    p.style.BorderColor = cardstyle::lineGrey;

    auto band = [](QObject* w) -> TkqBand* {
        if (auto* l = qobject_cast<TkqDBLable*>(w))
            return l->band();
        if (auto* i = qobject_cast<TkqImage*>(w))
            return i->band();
        return nullptr;
    };

    LabelSpec& name = card.label(p, QRect(6, 5, 190, 20), tag::PartName);
    name.Font = card.cardFont(true);
    LabelSpec& serial = card.label(p, QRect(6, 28, 110, 17), tag::Serial);
    serial.Transparent = false;
    serial.Color = cardstyle::warningRed;
    serial.FontColor = Qt::white;
    serial.Alignment = Qt::AlignCenter;
    LabelSpec& kind = card.label(p, QRect(120, 28, 56, 17), tag::LastKind);
    kind.Font = card.cardFont(true);
    kind.FontColor = cardstyle::linkBlue;
    if (m_config.rtApplyMark) {
        LabelSpec& rt = card.caption(p, QRect(178, 28, 16, 17), QStringLiteral("申"), tag::RtApply);
        rt.Font = card.cardFont(true);
        rt.FontColor = cardstyle::warningRed;
        rt.Hint = QStringLiteral("此配件已申请取消采购，等待审批中");
    }
    LabelSpec& config = card.label(p, QRect(kConfigCol.left + 4, 4, kConfigCol.width - 8, 68), tag::Config);
    config.WordWrap = true;
    config.Alignment = Qt::AlignLeft | Qt::AlignTop;
    config.FontColor = cardstyle::warningRed;
    if (m_config.configLog)
        config.events.OnDblClick = [this, band](QObject* w) { configLog(band(w)); };
    card.label(p, QRect(kNumCol.left, 5, kNumCol.width, 20), tag::Num).Alignment = Qt::AlignCenter;
    LabelSpec& status = card.link(p, QRect(kStatusCol.left, 5, kStatusCol.width, 20), tag::PartStatus);
    status.Alignment = Qt::AlignCenter;
    status.events.OnClick = [this, band](QObject* w) { partStatus(band(w)); };

    const int opsLeft = kOpsCol.left + 6;
    card.link(p, QRect(opsLeft, 4, 58, 18), tag::PartDetail, QStringLiteral("配件详情")).events.OnClick =
        [this, band](QObject* w) { partDetails(band(w)); };
    card.link(p, QRect(opsLeft, 24, 58, 18), tag::PartImg, QStringLiteral("图片管理")).events.OnClick =
        [this, band](QObject* w) { partPictures(band(w), false); };
    if (m_config.orderPartLink || m_config.receiptLink) {
        const QString key = m_config.orderPartLink ? tag::PartLink : tag::Receipt;
        card.link(p, QRect(opsLeft, 44, 58, 18), key).events.OnClick = [this, band, key](QObject* w) {
            runCommand(key, band(w));
        };
    }
    LabelSpec& supplier = card.link(p, QRect(kSupplierCol.left + 4, 5, kSupplierCol.width - 8, 20), tag::Supplier);
    supplier.FontColor = cardstyle::ink;
    supplier.events.OnClick = [this, band](QObject* w) { supplierChat(band(w), false); };
    LabelSpec& price = card.label(p, QRect(kPriceCol.left + 4, 5, 74, 20), tag::Price);
    price.Font = card.cardFont(true);
    price.FontColor = cardstyle::priceRed;
    LabelSpec& remark = card.label(p, QRect(kRemarkCol.left + 4, 4, kRemarkCol.width - 8, 68), tag::Remark);
    remark.WordWrap = true;
    remark.Alignment = Qt::AlignLeft | Qt::AlignTop;
    if (m_config.remarkLog)
        remark.events.OnDblClick = [this, band](QObject* w) { remarkLog(band(w)); };

    ImageSpec& pictures = image(p, QRect(178, 52, 16, 16), tag::ImgNum, enquirycards::pictureIcon());
    pictures.events.OnClick = [this, band](QObject* w) { partPictures(band(w), true); };
    ImageSpec& gif = image(p, QRect(kPriceCol.left + 80, 2, 26, 26), tag::LinkGif);
    gif.UserGif = true;
    gif.events.OnClick = [this, band](QObject* w) { supplierChat(band(w), true); };
    // The price icons close up behind the visible ones: quality, invoice (delivery views), order period, remark.
    const int iconTop = 32;
    image(p, QRect(kPriceCol.left + 6, iconTop, 16, 16), tag::Quality);
    if (m_config.taxIcon)
        image(p, QRect(kPriceCol.left + 24, iconTop, 16, 16), tag::Tax);
    image(p, QRect(kPriceCol.left + 42, iconTop, 16, 16), tag::OdStat, enquirycards::orderPeriodIcon()).Cursor =
        Qt::ArrowCursor;
    image(p, QRect(kPriceCol.left + 60, iconTop, 16, 16), tag::Bak, enquirycards::remarkIcon());

    for (const Column& c : {kConfigCol, kNumCol, kStatusCol, kOpsCol, kSupplierCol, kPriceCol, kRemarkCol})
        p.addLine(c.left);
    p.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onPartLabel(l, b); };
    p.OnAppenImg = [this](TkqImage* i) { onPartImage(i); };
}

}  // namespace orderbands
