// The cards of the cart and of the order page's preview: one band per vehicle with one sub-band per line. The
// preview is the same list, read-only: no tick boxes and no line commands, its vehicle line begins "车牌号码：".

#include "purchasing/cart/uShopCart.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "forms/cards/BandControls.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/cards/PriceIcons.h"
#include "forms/contracts/CarModels.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

using namespace kq;
using namespace enquirycards;

namespace {

constexpr int kCardWidth = 1000;
const QColor kVehicleBack(236, 241, 248);
const QColor kBorder(205, 214, 228);
const QColor kGreyInk(110, 118, 130);
const QColor kLink(30, 90, 180);
const QColor kExpiredGrey(128, 128, 128);  // $00808080

namespace tag {
const QString Owner = QStringLiteral("Owner"), Vin = QStringLiteral("VIN"), CarType = QStringLiteral("CarTypeName"),
              CarCount = QStringLiteral("CarCount"), CarSum = QStringLiteral("CarSum"), Name = QStringLiteral("Name"),
              Config = QStringLiteral("Config"), Remark = QStringLiteral("Remark"), Price = QStringLiteral("Price"),
              Num = QStringLiteral("Num"), MoneyC = QStringLiteral("MoneyC"), Edit = QStringLiteral("Edit"),
              Del = QStringLiteral("Del"), Quality = QStringLiteral("Quality"), Bill = QStringLiteral("Bill"),
              OdStat = QStringLiteral("OdStat"), Bak = QStringLiteral("Bak");
}  // namespace tag

using bandcontrols::Cell;
using bandcontrols::iconAt;
using bandcontrols::Ink;
using bandcontrols::text;
using bandcontrols::textAt;

constexpr int kVehicleTop = 6, kLineTop = 5, kIconTop = 7;

}  // namespace

std::pair<TkqScrollBox*, TkqPanelGrid*> TFrmShopCart::cardsBox(QWidget* page, const std::array<const char*, 2>& names,
                                                               MemTable* vehicles, MemTable* lines, bool preview)
{
    auto* box = new TkqScrollBox(page);
    box->setObjectName(QString::fromLatin1(names[0]));
    auto* cards = new TkqPanelGrid;
    cards->setObjectName(QString::fromLatin1(names[1]));
    cards->setGeometry(0, 0, 1010, 100);
    cards->style().Color = Qt::white;
    // The cart's list keeps a margin under its last card; the order page's preview ends at its last card.
    cards->Bottomwidth = preview ? 0 : 6;
    cards->setUiServices(&services());
    setUpTemplates(cards, vehicles, lines, preview);
    cards->setMasterDataSource(vehicles);
    box->setPanelGrid(cards);
    return {box, cards};
}

void TFrmShopCart::setUpTemplates(TkqPanelGrid* target, MemTable* vehicles, MemTable* lines, bool preview)
{
    target->OnAppenBandWithOutItems = [this, vehicles, lines, preview](TkqBand* b) {
        onAppendBand(b, vehicles, lines, preview);
    };
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};

    TkqBandTemplate& v = target->gFirstBand();
    bandcontrols::setUpLevel(v, {.data = vehicles, .guid = QStringLiteral("SCVID"), .kind = QStringLiteral("CarType"),
                                 .width = kCardWidth, .height = 32, .spacing = preview ? 4 : 8, .back = kVehicleBack,
                                 .border = blLeft | blTop | blRight | blBottom, .borderColour = kBorder});
    v.showCheckBtn = false;
    // Each cell begins after the one before it ends, inside the 1000-pixel card: 12+250=262 before
    // 268, 268+230=498 before 500, 500+240=740 before 744, 744+84=828, and 828+170=998.
    card.build(v, {
        Cell::label(textAt(12, kVehicleTop, 250), tag::Owner).bold(),
        Cell::label(textAt(268, kVehicleTop, 230), tag::Vin),
        Cell::label(textAt(500, kVehicleTop, 240), tag::CarType)
            .pointer()
            .hint(QStringLiteral("双击查看车型信息"))
            .doubleClicked([this](QObject* w) { kqdblblCarTypeNameClick(static_cast<TkqDBLable*>(w)); }),
        Cell::label(textAt(744, kVehicleTop, 84), tag::CarCount),
        // Wide enough for the sum of many lines at the largest quantity.
        Cell::label(textAt(828, kVehicleTop, 170), tag::CarSum).in(Ink::Price),
    });
    // Vehicle cells are filled by onCarTypeLabel. It is handed the line table so that it can tell
    // the preview from the cart by which table it got.
    v.OnAppenLabel = [this, lines](TkqDBLable* l, TkqBand* b) { onCarTypeLabel(l, b, lines); };

    TkqBandTemplate& p = v.subBand();
    // Line bands hang under their vehicle band by matching SCVID. DocEntry identifies the line,
    // and the kind "Part" is what onAppendBand tests and counts.
    bandcontrols::setUpLevel(p, {.data = lines, .parentKey = QStringLiteral("SCVID"), .key = QStringLiteral("SCVID"),
                                 .guid = QStringLiteral("DocEntry"), .kind = QStringLiteral("Part"), .level = 1,
                                 .width = kCardWidth, .height = preview ? 44 : 54, .borderColour = kBorder});
    // The template only decides whether tick boxes can appear at all. onAppendBand hides the box
    // again on each cart line whose IsEftv is not "1".
    p.showCheckBtn = !preview;
    // The four icons start 18 pixels apart, at 218, 236, 254 and 272. onPartImage moves OdStat and
    // Bak at run time to follow whichever icons before them are shown, so their x values here are
    // only where they start.
    QList<Cell> cells{
        Cell::label(textAt(28, kLineTop, 186), tag::Name).bold(),
        Cell::label(textAt(28, 26, 350), tag::Config).coloured(kGreyInk),
        Cell::label(QRect(390, kLineTop, 210, 40), tag::Remark).wrapped().coloured(kGreyInk),
        Cell::label(textAt(610, kLineTop, 90), tag::Price),
        Cell::label(textAt(710, kLineTop, 60), tag::Num),
        Cell::label(textAt(774, kLineTop, 112), tag::MoneyC).in(Ink::Price),
        Cell::image(iconAt(218, kIconTop), tag::Quality),
        Cell::image(iconAt(236, kIconTop), tag::Bill),
        Cell::image(iconAt(254, kIconTop), tag::OdStat, orderPeriodIcon()),
        Cell::image(iconAt(272, kIconTop), tag::Bak, remarkIcon()),
    };
    // Only the cart gets the edit and delete commands. They sit at 890+70=960 and 962+34=996,
    // inside the card.
    if (!preview)
        cells << Cell::label(textAt(890, kLineTop, 70), tag::Edit)
                     .coloured(kLink)
                     .pointer()
                     .clicked([this](QObject* w) { kqdblblEditRemarkClick(static_cast<TkqDBLable*>(w)); })
              << Cell::caption(textAt(962, kLineTop, 34), QStringLiteral("删除"), tag::Del)
                     .in(Ink::Price)
                     .pointer()
                     .clicked([this](QObject* w) { kqdblblPartDelClick(static_cast<TkqDBLable*>(w)); });
    card.build(p, cells);
    p.OnAppenLabel = [this, preview](TkqDBLable* l, TkqBand* b) { onPartLabel(l, b, preview); };
    p.OnAppenImg = [this](TkqImage* i) { onPartImage(i); };
    // Each tick or untick in the cart recomputes the totals. The preview has no tick boxes, so it
    // needs no handler.
    if (!preview)
        p.OnCheck = [this](TkqBand*, bool) { showTotals(); };
}

// Runs once per band the grid appends. CountUserData1 holds the level's kind ("CarType" or
// "Part"), which decides which fields the band keeps.
void TFrmShopCart::onAppendBand(TkqBand* b, MemTable* vehicles, MemTable* lines, bool preview)
{
    if (b->CountUserData1 == QLatin1String("CarType")) {
        // The handlers read these by slot: UserData1 is SCVID (the key of the sums), UserData2 is
        // CarID, UserData3 is CarType and UserData4 is VIN. UserData13 to UserData15 are added by
        // hand for the owner, plate and model name.
        bandcontrols::keepFields(b, vehicles, {u"SCVID", u"CarID", u"CarType", u"VIN"});
        b->UserData13 = text(vehicles, u"KQOwnName");
        b->UserData14 = text(vehicles, u"PlateNum");
        b->UserData15 = text(vehicles, u"CarTypeName");
        return;
    }
    // In the same way, slots 1 to 14 follow this list. The handlers and CollectSelectedLines rely
    // on UserData1 DocEntry, 2 SCVID, 3 Quality, 4 BillType, 5 PriceBak, 7 QltBak, 8 IsEftv, 9
    // OdStat, 10 ODDay, 12 PartName, 13 InqPartID and 14 PartType.
    bandcontrols::keepFields(b, lines, {u"DocEntry", u"SCVID", u"Quality", u"BillType", u"PriceBak", u"InqPrcID",
                                        u"QltBak", u"IsEftv", u"OdStat", u"ODDay", u"MoneyC", u"PartName",
                                        u"InqPartID", u"PartType"});
    // The amount is kept as the money reads, not as the field's text.
    b->UserData11 = lines->fieldByName(u"MoneyC").asCurrency().toString();
    // Lines are numbered through the whole list, across vehicles.
    int number = 0;
    // The number is taken from the line bands the grid holds at this moment. The order in which
    // bands are appended therefore decides each line's number.
    for (TkqBand* x : b->BGridPanel()->bands())
        number += x->CountUserData1 == QLatin1String("Part") ? 1 : 0;
    b->UserData15 = QString::number(number);
    // A line can be ticked only in the cart and only while its quote is in effect (IsEftv "1").
    // The tree is laid out again only when the flag actually flips.
    const bool tickable = !preview && b->UserData8 == QLatin1String("1");
    if (b->showCheckBtn != tickable) {
        b->showCheckBtn = tickable;
        b->layoutTreeAndCheck();
    }
}

// Fills each vehicle cell from the band's kept data, picking the cell by its tag.
void TFrmShopCart::onCarTypeLabel(TkqDBLable* l, TkqBand* b, MemTable* lines)
{
    const QString& key = l->tags.ConstUserData1;
    // The preview grid was built over kbmtblPartView, and this comparison is the only way the
    // handler knows which grid it serves.
    const bool preview = lines == kbmtblPartView;
    if (key == tag::Owner) {
        const QString name = vehicleText(b->UserData13, b->UserData14);
        l->setText((preview ? QStringLiteral("车牌号码：") : QStringLiteral("车辆称呼：")) + name);
        l->setToolTip(name);
    } else if (key == tag::Vin) {
        l->setText(QStringLiteral("车架号码：") + b->UserData4);
    } else if (key == tag::CarType) {
        // The colour comes from carModelText, which is given 0 when CarType is "0" and 1 for
        // anything else. The shown text is the raw model name, not the styled text.
        const StyledText model = carModelText(b->UserData15, b->UserData3 == QLatin1String("0") ? 0 : 1);
        l->setText(QStringLiteral("KQ车型简称：") + b->UserData15);
        l->setFontColor(model.color);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        // Only models with CarType "0" are offered the double-click hint; any other model gets the
        // user-model text.
        l->setToolTip(b->UserData3 == QLatin1String("0") ? QStringLiteral("双击查看车型信息") : cart::text::userModel);
    } else if (key == tag::CarCount || key == tag::CarSum) {
        // The sums are keyed by the vehicle's SCVID. The preview reads m_viewSums, built from the
        // chosen lines only, and the cart reads m_vehicleSums. For example, a sum of 1234.5 shows
        // as "此车金额：￥1234.50".
        const auto [count, sum] = (preview ? m_viewSums : m_vehicleSums).value(b->UserData1);
        l->setText(key == tag::CarCount ? QStringLiteral("此车项目：") + QString::number(count)
                                        : QStringLiteral("此车金额：￥") + sum.toFixed(2));
    }
}

// The name comes from the band's kept data. Remark, price, quantity and amount are read from the
// line table's current record, so they hold only while the table is positioned on this band's row
// as its labels are appended.
void TFrmShopCart::onPartLabel(TkqDBLable* l, TkqBand* b, bool preview)
{
    MemTable* lines = preview ? kbmtblPartView : kbmtblPart;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::Name) {
        const StyledText name = partNameText(b->UserData15.toInt(), b->UserData12, b->UserData14.toInt());
        l->setText(name.text);
        l->setFontColor(name.color);
        l->setToolTip(name.hint.isEmpty() ? name.text : name.hint);
    } else if (key == tag::Config) {
        // Every row of kbmtblConfig is scanned for every line, keeping rows whose DocEntry equals
        // the line's InqPartID and whose value is not blank. Each pair gets two leading spaces, so
        // two rows read "  A：x  B：y"; the tooltip trims the outer spaces.
        QString config;
        MemTable* cfg = kbmtblConfig;
        for (int r = 0; r < cfg->recordCount(); ++r) {
            const QString value = cfg->value(r, u"CfgValue").toString().trimmed();
            if (cfg->value(r, u"DocEntry").toString() == b->UserData13 && !value.isEmpty())
                config += QStringLiteral("  ") + cfg->value(r, u"Name").toString() + QStringLiteral("：") + value;
        }
        l->setText(config);
        l->setToolTip(config.trimmed());
    } else if (key == tag::Remark) {
        l->setText(text(lines, u"Remark"));
        l->setToolTip(l->text());
    } else if (key == tag::Price) {
        // The unit price carries the ￥ sign; the amount column below does not.
        l->setText(QStringLiteral("￥") + cart::moneyText(lines->fieldByName(u"Price").asCurrency()));
    } else if (key == tag::Num) {
        l->setText(text(lines, u"Num"));
    } else if (key == tag::MoneyC) {
        l->setText(cart::moneyText(lines->fieldByName(u"MoneyC").asCurrency()));
    } else if (key == tag::Edit) {
        // An expired line keeps its edit cell, but it reads "报价已失效" in grey with the plain arrow
        // cursor.
        if (b->UserData8 == QLatin1String("1")) {
            l->setText(QStringLiteral("修改"));
        } else {
            l->setText(QStringLiteral("报价已失效"));
            l->setFontColor(kExpiredGrey);
            l->setCursor(Qt::ArrowCursor);
            l->setToolTip(cart::text::expired);
        }
    }
}

// m_iconLeft is carried from one image of a band to the next. The placing therefore depends on the
// images arriving in template order: Quality, Bill, OdStat, Bak.
void TFrmShopCart::onPartImage(TkqImage* image)
{
    TkqBand* b = image->band();
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::Quality) {
        showQualityIcon(image, b->UserData3, b->UserData7, services(), this);
        // Quality always sets the next free x. Assuming 16-pixel icons, Quality at 218 gives 236.
        m_iconLeft = image->x() + image->width() + 2;
    } else if (key == tag::Bill) {
        const bool shown = showInvoiceIcon(image, b->UserData4, services(), this);
        image->setVisible(shown);
        // A hidden invoice icon leaves m_iconLeft where Quality put it, so the icons after it
        // close the gap. With 16-pixel icons, a shown Bill at 236 moves the next free x to 253.
        if (shown)
            m_iconLeft = image->x() + image->width() + 1;
    } else if (key == tag::OdStat) {
        // The order-period icon is shown only when OdStat is neither empty nor "0". Its tooltip is
        // set from ODDay either way.
        const bool shown = !b->UserData9.isEmpty() && b->UserData9 != QLatin1String("0");
        image->move(m_iconLeft, image->y());
        image->setVisible(shown);
        image->setToolTip(orderPeriodHint(b->UserData10.toInt()));
        if (shown)
            m_iconLeft += image->width() + 1;
    } else if (key == tag::Bak) {
        image->move(m_iconLeft, image->y());
        // Bak always lands at the running x. For example, with Bill hidden and OdStat shown at
        // 236, Bak goes to 236+16+1=253.
        image->setVisible(showRemarkIcon(image, b->UserData5, services(), this));
    }
}

// Opens the car-model view for the band's CarID, CarType (as a number) and VIN. It does nothing
// when the label is not on a band or no such view is registered.
void TFrmShopCart::kqdblblCarTypeNameClick(TkqDBLable* label)
{
    TkqBand* band = label->band();
    if (!band || !context().forms().contracts.has<contracts::CarTypeView>())
        return;
    // The label is disabled while the view is open. open may keep the event loop running long
    // enough for the label to be destroyed, so it is re-enabled only through the guard.
    QPointer<TkqDBLable> guard(label);
    label->setEnabled(false);
    context().forms().contracts.open<contracts::CarTypeView>(
        context(), this, {band->UserData2, band->UserData3.toInt(), band->UserData4});
    if (guard)
        guard->setEnabled(true);
}
