// The band templates of the orders, vehicles and parts, and what each new band shows of its record. The texts and
// rules are OrderBandsText's; the commands are in OrderBands.Commands.cpp.

#include "purchasing/orders/OrderBands.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QPainter>

using namespace kq;

namespace orderbands {

namespace {

const QColor kOrderBack(234, 239, 246);
const QColor kOrderBorder(196, 208, 226);
const QColor kAccent(66, 123, 189);
const QColor kVehicleBack(246, 248, 251);
const QColor kHeaderGrey(236, 239, 243);
const QColor kHeaderInk(96, 104, 115);
const QColor kLineGrey(222, 228, 236);
const QColor kInk(51, 51, 51);
const QColor kPriceRed(200, 40, 40);

// The part band's columns, shared by the column heads of the vehicle band.
struct Column {
    int left;
    int width;
};
constexpr Column kNameCol{0, 200}, kConfigCol{200, 160}, kNumCol{360, 40}, kStatusCol{400, 70}, kOpsCol{470, 70},
    kSupplierCol{540, 160}, kPriceCol{700, 110}, kRemarkCol{810, kBandWidth - 810};

QFont bandFont(bool bold = false, bool underline = false)
{
    QFont f = formFont(12);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

LabelSpec& label(TkqBandTemplate& t, QRect r, const QString& key, const QString& caption = {})
{
    LabelSpec& l = t.addLabel(r);
    l.tags.ConstUserData1 = key;
    l.caption = caption;
    l.Font = bandFont();
    l.FontColor = kInk;
    return l;
}

LabelSpec& link(TkqBandTemplate& t, QRect r, const QString& key, const QString& caption = {})
{
    LabelSpec& l = label(t, r, key, caption);
    l.FontColor = kBlue;
    l.Cursor = Qt::PointingHandCursor;
    return l;
}

LabelSpec& summary(TkqBandTemplate& t, QRect r, const QString& key, const QString& caption, TsumType type)
{
    LabelSpec& l = label(t, r, key);
    l.FieldCaption = caption;
    l.sumUsed = true;
    l.sumType = type;
    if (type == kqSum || type == kqSubsSum)
        l.sumSubField = QStringLiteral("MoneyT");
    return l;
}

ImageSpec& image(TkqBandTemplate& t, QRect r, const QString& key, const QPixmap& picture = {})
{
    ImageSpec& i = t.addImage(r);
    i.tags.ConstUserData1 = key;
    i.Picture = picture;
    i.Cursor = Qt::PointingHandCursor;
    return i;
}

ButtonSpec& button(TkqBandTemplate& t, QRect r, const QString& caption, const QString& key)
{
    ButtonSpec& b = t.addButton(r, caption);
    b.Font = bandFont();
    b.FontColor = kAccent;
    b.tags.ConstUserData1 = key;
    return b;
}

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

QString text(MemTable* t, const char16_t* field)
{
    return t ? t->fieldByName(QStringView(field)).asString() : QString();
}

int integer(MemTable* t, const char16_t* field, int fallback)
{
    if (!t)
        return fallback;
    const MemField f = t->fieldByName(QStringView(field));
    if (f.isNull())
        return fallback;
    bool ok = false;
    const int v = f.asString().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void applyStyled(TkqDBLable* l, const StyledText& s)
{
    l->setText(s.text);
    l->setFontColor(s.color);
    l->setToolTip(ui::displayText(s.hint));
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

void OrderBands::setUpVehicleTemplates(TkqBandTemplate& master)
{
    setUpVehicleBand(master.subBand(), QStringLiteral("DlvCfmID"));
    setUpPartBand(master.subBand().subBand());
}

void OrderBands::setUpOrderBand(TkqBandTemplate& e)
{
    const bool list = m_kind == BandView::OrderList;
    e.DataSource = m_tables.orders;
    e.GuidField = QStringLiteral("DocEntry");
    e.CountUserData1 = QStringLiteral("Order");
    e.Left = 0;
    e.Width = kBandWidth;
    e.Height = 92;
    e.spacing = list ? 14 : 0;
    e.style.Color = kOrderBack;
    e.DEFAULTCOLOR = kOrderBack;
    e.style.BorderLine = blLeft | blTop | blRight | blBottom;
    e.style.BorderColor = kOrderBorder;
    e.style.HeadLine1 = true;
    e.style.HeadLineHeight1 = 4;
    e.style.HeadLineColor1 = kAccent;
    e.ShowTreeBtn = list;
    e.TreeBtnColor = kAccent;

    // First row.
    label(e, QRect(30, 10, 150, 20), tag::Creator);
    LabelSpec& status = label(e, QRect(184, 10, 150, 20), tag::Status);
    status.Font = bandFont(true);
    if (list) {
        status.Cursor = Qt::PointingHandCursor;
        status.events.OnClick = [this](QObject* w) { runCommand(tag::Status, static_cast<TkqDBLable*>(w)->band()); };
    }
    LabelSpec& dai = label(e, QRect(336, 10, 16, 20), tag::Dai, QStringLiteral("代"));
    dai.Font = bandFont(true);
    dai.FontColor = kRed;
    dai.Hint = kDaiHint;
    label(e, QRect(356, 10, 210, 20), tag::DocNum);
    label(e, QRect(570, 10, 120, 20), tag::Settlement);
    LabelSpec& details = link(e, QRect(694, 10, 52, 20), tag::Details, QStringLiteral("订单详情"));
    details.Font = bandFont(false, true);
    details.events.OnClick = [this](QObject* w) {
        if (TkqBand* b = static_cast<TkqDBLable*>(w)->band())
            showOrderDetails(b->UserData1);
    };
    LabelSpec& priority = label(e, QRect(748, 10, 50, 20), tag::Priority, QStringLiteral("【优先】"));
    priority.Font = bandFont(true);
    priority.FontColor = kRed;
    priority.Hint = kPriorityHint;

    // Second row.
    label(e, QRect(30, 34, 170, 20), tag::Credate);
    summary(e, QRect(204, 34, 100, 20), tag::CarCount, QStringLiteral("合计车辆数："), kqCount);
    summary(e, QRect(308, 34, 112, 20), tag::PartCount, QStringLiteral("合计配件项目："), kqSubsCount);
    summary(e, QRect(424, 34, 156, 20), tag::Amount, QStringLiteral("合计金额：￥"), kqSubsSum).FontColor = kPriceRed;
    label(e, QRect(584, 34, 240, 20), tag::PayState);

    auto wholeChat = [this](QObject* w) {
        TkqBand* b = nullptr;
        if (auto* l = qobject_cast<TkqDBLable*>(w))
            b = l->band();
        else if (auto* i = qobject_cast<TkqImage*>(w))
            b = i->band();
        if (b)
            wholeOrderChat(b->UserData1);
    };
    LabelSpec& chat = link(e, QRect(872, 10, 62, 20), tag::WholeChat, QStringLiteral("整单咨询："));
    chat.FontColor = kInk;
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
    ButtonSpec& manage = button(e, QRect(28, 62, 90, 24), QStringLiteral("单据图片管理"), tag::ImgManage);
    manage.events.OnClick = [this](QObject* w) {
        if (auto* b = qobject_cast<TkqBand*>(static_cast<QWidget*>(w)->parentWidget()))
            orderPictures(b->UserData1, false);
    };
    if (list) {
        auto forward = [this](const QString& key) {
            return [this, key](QObject* w) {
                runCommand(key, qobject_cast<TkqBand*>(static_cast<QWidget*>(w)->parentWidget()));
            };
        };
        ButtonSpec& solution = button(e, QRect(28, 62, 70, 24), QStringLiteral("解决方案"), tag::Solution);
        solution.events.OnClick = forward(tag::Solution);
        button(e, QRect(28, 62, 90, 24), QStringLiteral("整单取消采购"), tag::WholeCancel).events.OnClick =
            forward(tag::WholeCancel);
        ButtonSpec& pay = button(e, QRect(kBandWidth - 160, 62, 66, 24), QString(), tag::Pay);
        pay.Glyph = payIcon();
        pay.events.OnClick = forward(tag::Pay);
        ButtonSpec& cancel = button(e, QRect(kBandWidth - 86, 62, 78, 24), QStringLiteral("取消订单"), tag::CancelOrder);
        cancel.FontColor = kRed;
        cancel.events.OnClick = forward(tag::CancelOrder);
    }

    e.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onOrderLabel(l, b); };
    e.OnAppenBtn = [this](TKqSpeedButton* b) { onOrderButton(b); };
    e.OnAppenImg = [this](TkqImage* i) { onOrderImage(i); };
}

void OrderBands::setUpVehicleBand(TkqBandTemplate& v, const QString& parentKey)
{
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
    v.style.BorderColor = kOrderBorder;

    label(v, QRect(12, 5, 66, 20), QString(), QStringLiteral("车辆称呼："));
    LabelSpec& owner = label(v, QRect(78, 5, 200, 20), tag::Owner);
    owner.Font = bandFont(true);
    owner.FontColor = kRed;
    label(v, QRect(282, 5, 230, 20), tag::Vin);
    LabelSpec& car = label(v, QRect(516, 5, 250, 20), tag::CarType);
    car.Font = bandFont(false, true);
    car.Cursor = Qt::PointingHandCursor;
    car.events.OnClick = [this](QObject* w) { carTypeView(static_cast<TkqDBLable*>(w)->band()); };
    summary(v, QRect(770, 5, 76, 20), tag::CarParts, QStringLiteral("此车项目："), kqCount);
    summary(v, QRect(848, 5, 116, 20), tag::CarSum, QStringLiteral("此车金额：￥"), kqSum).FontColor = kPriceRed;

    const std::pair<Column, QString> heads[] = {
        {kNameCol, QStringLiteral("KQ配件名称")}, {kConfigCol, m_config.configHead},
        {kNumCol, QStringLiteral("数量")},        {kStatusCol, QStringLiteral("配件状态")},
        {kOpsCol, QStringLiteral("操作")},        {kSupplierCol, QStringLiteral("供应商名称(工号)")},
        {kPriceCol, QStringLiteral("供应商报价")}, {kRemarkCol, m_config.remarkHead}};
    for (const auto& [col, caption] : heads) {
        LabelSpec& h = label(v, QRect(col.left, 30, col.width, 24), tag::Head, caption);
        h.Transparent = false;
        h.Color = kHeaderGrey;
        h.FontColor = kHeaderInk;
        h.Alignment = Qt::AlignCenter;
    }
    v.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onVehicleLabel(l, b); };
}

void OrderBands::setUpPartBand(TkqBandTemplate& p)
{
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
    p.style.BorderColor = kLineGrey;

    auto band = [](QObject* w) -> TkqBand* {
        if (auto* l = qobject_cast<TkqDBLable*>(w))
            return l->band();
        if (auto* i = qobject_cast<TkqImage*>(w))
            return i->band();
        return nullptr;
    };

    LabelSpec& name = label(p, QRect(6, 5, 190, 20), tag::PartName);
    name.Font = bandFont(true);
    LabelSpec& serial = label(p, QRect(6, 28, 110, 17), tag::Serial);
    serial.Transparent = false;
    serial.Color = kRed;
    serial.FontColor = Qt::white;
    serial.Alignment = Qt::AlignCenter;
    LabelSpec& kind = label(p, QRect(120, 28, 56, 17), tag::LastKind);
    kind.Font = bandFont(true);
    kind.FontColor = kBlue;
    if (m_config.rtApplyMark) {
        LabelSpec& rt = label(p, QRect(178, 28, 16, 17), tag::RtApply, QStringLiteral("申"));
        rt.Font = bandFont(true);
        rt.FontColor = kRed;
        rt.Hint = QStringLiteral("此配件已申请取消采购，等待审批中");
    }
    LabelSpec& config = label(p, QRect(kConfigCol.left + 4, 4, kConfigCol.width - 8, 68), tag::Config);
    config.WordWrap = true;
    config.Alignment = Qt::AlignLeft | Qt::AlignTop;
    config.FontColor = kRed;
    if (m_config.configLog)
        config.events.OnDblClick = [this, band](QObject* w) { configLog(band(w)); };
    label(p, QRect(kNumCol.left, 5, kNumCol.width, 20), tag::Num).Alignment = Qt::AlignCenter;
    LabelSpec& status = link(p, QRect(kStatusCol.left, 5, kStatusCol.width, 20), tag::PartStatus);
    status.Alignment = Qt::AlignCenter;
    status.events.OnClick = [this, band](QObject* w) { partStatus(band(w)); };

    const int opsLeft = kOpsCol.left + 6;
    link(p, QRect(opsLeft, 4, 58, 18), tag::PartDetail, QStringLiteral("配件详情")).events.OnClick =
        [this, band](QObject* w) { partDetails(band(w)); };
    link(p, QRect(opsLeft, 24, 58, 18), tag::PartImg, QStringLiteral("图片管理")).events.OnClick =
        [this, band](QObject* w) { partPictures(band(w), false); };
    if (m_config.orderPartLink || m_config.receiptLink) {
        const QString key = m_config.orderPartLink ? tag::PartLink : tag::Receipt;
        link(p, QRect(opsLeft, 44, 58, 18), key).events.OnClick = [this, band, key](QObject* w) {
            runCommand(key, band(w));
        };
    }
    LabelSpec& supplier = link(p, QRect(kSupplierCol.left + 4, 5, kSupplierCol.width - 8, 20), tag::Supplier);
    supplier.FontColor = kInk;
    supplier.events.OnClick = [this, band](QObject* w) { supplierChat(band(w), false); };
    LabelSpec& price = label(p, QRect(kPriceCol.left + 4, 5, 74, 20), tag::Price);
    price.Font = bandFont(true);
    price.FontColor = kPriceRed;
    LabelSpec& remark = label(p, QRect(kRemarkCol.left + 4, 4, kRemarkCol.width - 8, 68), tag::Remark);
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

// ---- band records --------------------------------------------------------------------------------------------------

void OrderBands::appendBand(TkqBand* b)
{
    if (b->CountUserData1 == QLatin1String("Order")) {
        MemTable* t = m_tables.orders;
        b->UserData1 = text(t, u"DocEntry");
        b->UserData2 = text(t, u"Status");
        b->UserData3 = text(t, u"BillType");
        b->UserData4 = text(t, u"PchStats");
        b->UserData5 = text(t, u"IsAbnormal");
        b->UserData6 = text(t, u"PayStats");
        b->UserData7 = text(t, u"LastLkID");
        b->UserData8 = text(t, u"StmtType");
        b->UserData9 = text(t, u"DocNum");
        m_nowOrderLeft = 28;
    } else if (b->CountUserData1 == QLatin1String("CarType")) {
        MemTable* t = m_tables.vehicles;
        b->UserData1 = text(t, u"PSCVID");
        b->UserData2 = text(t, u"CarID");
        b->UserData3 = text(t, u"CarType");
        b->UserData4 = text(t, u"VIN");
        // Parts are numbered per document, on across its vehicles.
        if (b->BandSubIndex == 1)
            FBIndex = 0;
    } else if (b->CountUserData1 == QLatin1String("Part")) {
        MemTable* t = m_tables.parts;
        b->UserData1 = text(t, u"DocEntry");
        b->UserData2 = isOrderView(m_kind) ? text(t, u"DlvCfmID") : QString();
        b->UserData3 = text(t, u"Quality");
        b->UserData4 = text(t, u"BillType");
        b->UserData5 = text(t, u"PriceBak");
        b->UserData6 = text(t, u"InqPrcID");
        b->UserData7 = text(t, u"QltBak");
        b->UserData8 = text(t, u"IsAbnormal");
        b->UserData9 = text(t, u"OdStat");
        b->UserData10 = text(t, u"ODDay");
        b->UserData11 = m_kind == BandView::DeliveryDetail ? QString() : text(t, u"InqPartID");
        b->UserData12 = isOrderView(m_kind) ? text(t, u"PurchaseID") : text(t, u"DlvCfmID");
        b->UserData13 = text(t, u"PartName");
        b->UserData14 = text(t, u"PchStats");
        m_nowPriceLeft = 0;
    }
}

void OrderBands::onOrderLabel(TkqDBLable* l, TkqBand* b)
{
    MemTable* t = m_tables.orders;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::Creator) {
        l->setText(QStringLiteral("录入人员：") + text(t, u"CreManName"));
    } else if (key == tag::Status) {
        applyStyled(l, orderStatusText(b->UserData2, b->UserData4, text(t, u"PCRemark")));
    } else if (key == tag::Dai) {
        l->setVisible(integer(t, u"InputKind", 0) == 1);
    } else if (key == tag::DocNum) {
        l->setText(QStringLiteral("采购单号：") + b->UserData9);
    } else if (key == tag::Settlement) {
        l->setText(QStringLiteral("结算方式：") + text(t, u"Settlment"));
    } else if (key == tag::Priority) {
        l->setVisible(integer(t, u"Priority", 0) == 1);
        // The hint stays five seconds on this label alone (not as a setting of the whole program).
        l->setToolTipDuration(5000);
    } else if (key == tag::Credate) {
        l->setText(entryTimeText(t->fieldByName(u"Credate").asDateTime()));
    } else if (key == tag::PayState) {
        applyStyled(l, settlementStatusText(b->UserData6, t->fieldByName(u"DdtnPay").asCurrency(),
                                            t->fieldByName(u"OthrPay").asCurrency()));
    }
}

void OrderBands::onOrderButton(TKqSpeedButton* button)
{
    auto* b = qobject_cast<TkqBand*>(button->parentWidget());
    if (!b)
        return;
    const OrderSlots order{b->UserData1, b->UserData2, b->UserData3, b->UserData4, b->UserData5,
                           b->UserData6, b->UserData7, b->UserData8, b->UserData9};
    const QString& key = button->tags.ConstUserData1;
    const bool fixedPlace = key == tag::Pay || key == tag::CancelOrder;
    const OrderCommands c = orderCommands(order, key == tag::WholeCancel && hasCancellablePart(b->UserData1));
    bool visible = false;
    if (key == tag::ImgManage) {
        visible = c.pictures;
    } else if (key == tag::Solution) {
        visible = c.solution != SolutionCommand::Hidden;
        const bool solution = c.solution == SolutionCommand::Solution;
        button->setText(solution ? QStringLiteral("解决方案") : QStringLiteral("查看原单"));
        button->setToolTip(solution ? kSolutionHint : kOriginalHint);
        button->setToolTipDuration(5000);
        if (solution) {
            QFont f = button->font();
            f.setBold(true);
            button->setFont(f);
            QPalette pal = button->palette();
            pal.setColor(QPalette::ButtonText, kRed);
            button->setPalette(pal);
        }
    } else if (key == tag::WholeCancel) {
        visible = c.wholeCancel;
    } else if (key == tag::Pay) {
        visible = c.pay;
    } else if (key == tag::CancelOrder) {
        visible = c.cancelOrder;
    }
    button->setVisible(visible);
    if (visible && !fixedPlace) {
        button->move(m_nowOrderLeft, button->y());
        m_nowOrderLeft += button->width() + 1;
    }
}

void OrderBands::onOrderImage(TkqImage* image)
{
    TkqBand* b = image->band();
    if (!b)
        return;
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::OrderImg) {
        const int n = pictureCount(m_tables.docImgNum, b->UserData1, QStringLiteral("CarImgNum"));
        image->setVisible(n >= 0);
        image->setToolTip(orderPicturesHint(n));
    } else if (key == tag::Abnormal) {
        image->setVisible(b->UserData5 == QLatin1String("3"));
        image->setToolTip(kStockProblemHint);
    } else if (key == tag::Invoice) {
        const QString hint = enquirycards::invoiceHint(b->UserData3);
        image->setPicture(kq::invoiceKindIcon(b->UserData3));
        image->setVisible(!hint.isEmpty());
        image->setToolTip(hint);
    }
}

void OrderBands::onVehicleLabel(TkqDBLable* l, TkqBand* b)
{
    MemTable* t = m_tables.vehicles;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::Owner) {
        const QString name = vehicleNameText(text(t, u"KQOwnName"), text(t, u"PlateNum"));
        l->setText(name);
        if (m_config.vehicleNameHint)
            l->setToolTip(name);
    } else if (key == tag::Vin) {
        l->setText(QStringLiteral("车架号码：") + b->UserData4);
    } else if (key == tag::CarType) {
        applyStyled(l, carTypeText(text(t, u"CarTypeName"), b->UserData3));
    }
}

void OrderBands::onPartLabel(TkqDBLable* l, TkqBand* b)
{
    MemTable* t = m_tables.parts;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::PartName) {
        applyStyled(l, partNameText(++FBIndex, b->UserData13, text(t, u"PartType")));
    } else if (key == tag::Serial) {
        const QString serial = text(t, u"SerialNo");
        l->setText(serial);
        l->setVisible(!serial.trimmed().isEmpty());
    } else if (key == tag::LastKind) {
        TkqBand* document = b->BParentBand ? b->BParentBand->BParentBand.data() : nullptr;
        const auto kind = changeKindText(integer(t, u"LastKind", -1), integer(t, u"NextKind", -1),
                                         document ? document->UserData5 : QString());
        l->setVisible(kind.has_value());
        l->setText(kind.value_or(QString()));
    } else if (key == tag::RtApply) {
        l->setVisible(integer(t, u"IsRtApply", 0) == 1);
    } else if (key == tag::Config) {
        const CutText c = configText(m_kind, configRows(b->UserData11), enquiryRemark(b->UserData11));
        l->setText(c.shown);
        l->setToolTip(ui::displayText(c.hint));
    } else if (key == tag::Num) {
        l->setText(text(t, u"Num"));
    } else if (key == tag::PartStatus) {
        l->setText(partStatusWord(b->UserData14));
    } else if (key == tag::PartLink) {
        const auto link = orderPartLink(integer(t, u"IsRtApply", 0), b->UserData14);
        l->setVisible(link.has_value());
        if (link) {
            l->setText(link->text);
            l->tags.HookString = link->mode;  // the mode travels with the label, unseen
        }
    } else if (key == tag::Receipt) {
        const auto link = receiptLink(m_kind, b->UserData14, integer(t, u"CanRtnNum", 0));
        l->setVisible(link.has_value());
        if (link) {
            l->setText(link->text);
            l->tags.HookString = link->mode;
        }
    } else if (key == tag::Supplier) {
        l->setText(enquirycards::supplierText(text(t, u"SupplyName"), text(t, u"CreManName")));
    } else if (key == tag::Price) {
        l->setText(QStringLiteral("￥") + t->fieldByName(u"Price").asCurrency().toString());
    } else if (key == tag::Remark) {
        const CutText r = remarkText(m_kind, text(t, u"Remark"), b->UserData14);
        l->setText(ui::displayText(r.shown));
        l->setToolTip(ui::displayText(r.hint));
        l->setFontColor(r.prompt ? kSilver : kInk);
    }
}

void OrderBands::onPartImage(TkqImage* image)
{
    TkqBand* b = image->band();
    if (!b)
        return;
    const QString& key = image->tags.ConstUserData1;
    auto closeUp = [this, image](bool shown) {
        if (m_nowPriceLeft > 0)
            image->move(m_nowPriceLeft, image->y());
        image->setVisible(shown);
        m_nowPriceLeft = shown ? image->x() + image->width() + 2 : image->x();
    };
    if (key == tag::ImgNum) {
        const int n = pictureCount(m_tables.partImgNum, b->UserData1, QStringLiteral("PartImgNum"));
        image->setVisible(n >= 0);
        image->setToolTip(enquirycards::partPicturesHint(n));
    } else if (key == tag::Quality) {
        const int index = enquirycards::qualityImage(b->UserData3);
        image->setPicture(enquirycards::qualityBadge(index));
        image->setToolTip(b->UserData7);
        image->events.OnClick = [this, quality = b->UserData3, remark = b->UserData7](QObject*) {
            m_context.services().messageDlg(enquirycards::qualityClickText(quality, remark), ui::Icon::Information,
                                            ui::Ok, m_view);
        };
        m_nowPriceLeft = image->x() + image->width() + 2;
    } else if (key == tag::Tax) {
        const QString hint = enquirycards::invoiceHint(b->UserData4);
        image->setPicture(kq::invoiceKindIcon(b->UserData4));
        image->setToolTip(hint);
        closeUp(!hint.isEmpty());
        image->events.OnClick = [this, hint](QObject*) {
            m_context.services().messageDlg(QStringLiteral("此配件开票类型为：") + hint, ui::Icon::Information, ui::Ok,
                                            m_view);
        };
    } else if (key == tag::OdStat) {
        image->setToolTip(enquirycards::orderPeriodHint(b->UserData10.toInt()));
        closeUp(b->UserData9 != QLatin1String("0"));
    } else if (key == tag::Bak) {
        image->setToolTip(b->UserData5);
        closeUp(!b->UserData5.isEmpty());
        image->events.OnClick = [this, remark = b->UserData5](QObject*) {
            m_context.services().messageDlg(remark, ui::Icon::Information, ui::Ok, m_view);
        };
    }
}

// ---- lookups -------------------------------------------------------------------------------------------------------

// Reads every row whatever filter the grid left on the table, and puts the filter back.
template <typename Fn>
static void eachRow(MemTable* table, Fn fn)
{
    if (!table || !table->active())
        return;
    const bool wasFiltered = table->filtered();
    const int current = table->currentRow();
    if (wasFiltered)
        table->setFiltered(false);
    for (int r = 0; r < table->recordCount(); ++r)
        if (!fn(r))
            break;
    if (wasFiltered) {
        table->setFiltered(true);
        if (current >= 0)
            table->setRecNo(current + 1);
    }
}

bool OrderBands::hasCancellablePart(const QString& orderId) const
{
    bool found = false;
    MemTable* parts = m_tables.parts;
    eachRow(parts, [&](int r) {
        if (parts->value(r, u"PurchaseID").toString() == orderId &&
            isCancellablePart(parts->value(r, u"IsRtApply").toInt(), parts->value(r, u"PchStats").toString()))
            found = true;
        return !found;
    });
    return found;
}

int OrderBands::pictureCount(MemTable* counts, const QString& docId, const QString& field) const
{
    if (!counts || !counts->active() || docId.isEmpty())
        return -1;
    for (int r = 0; r < counts->recordCount(); ++r)
        if (counts->value(r, u"DocID").toString() == docId)
            return counts->value(r, field).toInt();
    return -1;
}

QList<ConfigRow> OrderBands::configRows(const QString& inqPartId) const
{
    QList<ConfigRow> rows;
    MemTable* config = m_tables.config;
    if (!config || !config->active() || inqPartId.isEmpty())
        return rows;
    for (int r = 0; r < config->recordCount(); ++r)
        if (config->value(r, u"DocEntry").toString() == inqPartId)
            rows.append({config->value(r, u"Name").toString(), config->value(r, u"CfgValue").toString()});
    return rows;
}

std::optional<QString> OrderBands::enquiryRemark(const QString& inqPartId) const
{
    MemTable* remarks = m_tables.remarks;
    if (!remarks || !remarks->active() || inqPartId.isEmpty())
        return std::nullopt;
    for (int r = 0; r < remarks->recordCount(); ++r)
        if (remarks->value(r, u"DocEntry").toString() == inqPartId)
            return remarks->value(r, u"Remark").toString();
    return std::nullopt;
}

}  // namespace orderbands
