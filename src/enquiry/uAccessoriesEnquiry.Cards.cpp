// The cards of the enquiry list: the band templates (enquiry, part, quotation) and what each new band shows of
// its record. The texts and visibility rules are EnquiryCardText's; this file puts them on the band controls.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/BandControls.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "enquiry/EnquiryListRequests.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/uEnquiryStatus.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/uTools.h"

#include <QPointer>

using namespace enquirycards;
using namespace kq;

namespace {

// Builds the three nested band templates of the enquiry grid (the enquiry card, its part rows, and
// each part's quotations to the right) and fills each new band's controls from its record.
// setUpTemplates lays out the templates and then has wireCardEvents attach click handlers to the
// specs on them. When the grid appends a band, onAppendBand branches on the band's kind and resets
// a layout cursor for that level. The label, button and image events of the band then read the
// tables and the band's UserData values. Some of them move controls along that cursor so hidden
// controls leave no gap. Texts and visibility rules come from the EnquiryCardText functions.
constexpr int kEnquiryWidth = 1000;
// The quotation band takes the rest of the card: it starts at 5 + 610 = 615 and is 1000 - 610 =
// 390 wide. x 615 is also where the supplier and price column heads begin.
constexpr int kPartWidth = 610;

// Tags of the controls the append events look for.
namespace tag {
// The append and click handlers compare each value with a control's ConstUserData1. One tag can
// mark several controls: WholeLink marks both a caption and an icon, and Status and ImgNum are
// used on both the enquiry and the part templates. The handlers tell these apart by which template
// and which kind of control they run for.
const QString Owner = QStringLiteral("KQOwnName"), Dai = QStringLiteral("Dai"), Entered = QStringLiteral("CmplDate"),
              Status = QStringLiteral("InqStats"), CarType = QStringLiteral("CarTypeName"),
              Corrected = QStringLiteral("HasChk"), QuoteDate = QStringLiteral("EndDate"),
              WholeLink = QStringLiteral("WholeLink"), ImgNum = QStringLiteral("ImgNum"),
              BillType = QStringLiteral("BillType"), PartName = QStringLiteral("PartName"),
              LastKind = QStringLiteral("LastKind"), PartNo = QStringLiteral("PartNO"), Config = QStringLiteral("Config"),
              Reason = QStringLiteral("BrkReson"), CstQlt = QStringLiteral("CstQlt"), Supplier = QStringLiteral("SupplyName"),
              Price = QStringLiteral("Price"), PrcLink = QStringLiteral("PrcLink"), Quality = QStringLiteral("Quality"),
              OdStat = QStringLiteral("OdStat"), SDocNum = QStringLiteral("SDocNum"), Bak = QStringLiteral("Bak");
}  // namespace tag

using bandcontrols::Cell;
using bandcontrols::Ink;
using bandcontrols::text;

// Used for the entry and quotation date texts.
QDateTime date(MemTable* t, const char16_t* field)
{
    return t->fieldByName(QStringView(field)).asDateTime();
}

// Puts a StyledText on a label in one step: its text, its colour, and its hint as a tooltip passed
// through ui::displayText.
void applyStyled(TkqDBLable* l, const StyledText& s)
{
    l->setText(s.text);
    l->setFontColor(s.color);
    l->setToolTip(ui::displayText(s.hint));
}

}  // namespace

// The append callback is set first. The three templates are then built as a chain of sub-bands:
// enquiry, part under it, quotation under the part. wireCardEvents runs last because it walks the
// button, image and label specs of the templates these calls have built.
void TFrmAccessoriesEnquiry::setUpTemplates()
{
    grid->OnAppenBandWithOutItems = [this](TkqBand* b) { onAppendBand(b); };
    // A page's cards are filled again with the next page's records rather than made anew.
    grid->ReuseBands = true;
    // One CardLook, made from the form font at the card pixel size, is shared by all three
    // templates.
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    TkqBandTemplate& e = grid->gFirstBand();
    setUpEnquiryBand(card, e);
    TkqBandTemplate& p = e.subBand();
    setUpPartBand(card, p);
    setUpQuotationBand(card, p.subBand());
    wireCardEvents();
}

// The enquiry: its vehicle and document, its commands, and the heads of the part and quotation columns.
void TFrmAccessoriesEnquiry::setUpEnquiryBand(const bandcontrols::CardLook& card, TkqBandTemplate& e)
{
    // The "Order" kind given here is the string onAppendBand compares to recognise an enquiry
    // band.
    bandcontrols::setUpLevel(e, {.data = kbmtblOrder, .guid = QStringLiteral("DocEntry"), .kind = QStringLiteral("Order"),
                                 .left = 5, .width = kEnquiryWidth, .height = 120, .spacing = 15,
                                 .back = cardstyle::cardBack});
    bandcontrols::cardFrame(e, cardstyle::cardBack, 5);
    e.ShowTreeBtn = true;
    e.TreeBtnColor = cardstyle::accent;
    e.ClickPanelHeight = 30;
    e.ClickPanelColor = QColor(250, 251, 253);

    const QColor head = cardstyle::headerGreyWarm;
    // All command buttons except CloseDoc share x 28, because onEnquiryButton moves each visible
    // one to a running cursor. Their template x therefore only matters for AddCarImg, which starts
    // the row. The column heads match the part band (x 5 to 615) and the quotation band (x 615 to
    // 999).
    card.build(e, {
        // First row: the vehicle, the document, who entered it, when, and its status.
        Cell::caption(QRect(30, 15, 66, 20), QStringLiteral("车辆称呼：")),
        Cell::label(QRect(96, 15, 170, 20), tag::Owner).in(Ink::Warning).bold(),
        Cell::caption(QRect(268, 15, 16, 20), QStringLiteral("代"), tag::Dai)
            .in(Ink::Warning)
            .bold()
            .hint(QStringLiteral("平台代录入")),
        Cell::fieldOf(QRect(292, 15, 190, 20), QStringLiteral("DocNum"), QStringLiteral("询价单号：")),
        Cell::fieldOf(QRect(486, 15, 150, 20), QStringLiteral("CreManName"), QStringLiteral("录入人员：")),
        Cell::label(QRect(640, 15, 190, 20), tag::Entered),
        Cell::label(QRect(834, 15, 160, 20), tag::Status).bold().pointer(),
        // Second row: the model, the VIN, the part count, the quotation date and the badges.
        Cell::label(QRect(30, 39, 300, 20), tag::CarType),
        Cell::caption(QRect(334, 40, 30, 17), QStringLiteral("校正"), tag::Corrected)
            .badge()
            .hint(QStringLiteral("此单车型信息录入有误，平台已校正")),
        Cell::fieldOf(QRect(372, 39, 210, 20), QStringLiteral("VIN"), QStringLiteral("车架号码：")),
        Cell::count(QRect(586, 39, 90, 20), QStringLiteral("项目数量：")),
        Cell::label(QRect(680, 39, 200, 20), tag::QuoteDate),
        Cell::image(QRect(884, 41, 16, 16), tag::BillType),
        Cell::image(QRect(904, 41, 16, 16), tag::ImgNum, pictureIcon()),
        Cell::caption(QRect(926, 39, 64, 20), QStringLiteral("整单咨询："), tag::WholeLink),
        Cell::image(QRect(978, 41, 16, 16), tag::WholeLink, chatIcon()),
        // The commands: laid out from the left by what the enquiry offers (onEnquiryButton); voiding on the right.
        Cell::button(QRect(28, 66, 90, 24), QStringLiteral("车型图片管理"), QStringLiteral("AddCarImg")),
        Cell::button(QRect(28, 66, 90, 24), QStringLiteral("查看车型信息"), QStringLiteral("CarDetail")),
        Cell::button(QRect(28, 66, 66, 24), QStringLiteral("更换车辆"), QStringLiteral("ChangeCar")),
        Cell::button(QRect(28, 66, 66, 24), QStringLiteral("添加配件"), QStringLiteral("AddPart")),
        Cell::button(QRect(28, 66, 78, 24), QStringLiteral("提交询价单"), QStringLiteral("CmplDoc")),
        Cell::button(QRect(28, 66, 66, 24), QStringLiteral("解决方案"), QStringLiteral("Solution")),
        Cell::button(QRect(28, 66, 78, 24), QStringLiteral("复制询价单"), QStringLiteral("CopyDoc")),
        Cell::button(QRect(28, 66, 66, 24), QStringLiteral("批量采购"), QStringLiteral("BatchPch")),
        Cell::button(QRect(28, 66, 78, 24), QStringLiteral("打印询价单"), QStringLiteral("Print")),
        Cell::button(QRect(kEnquiryWidth - 88, 66, 80, 24), QStringLiteral("作废询价单"), QStringLiteral("CloseDoc"))
            .in(Ink::Warning),
        // Column heads on the card's bottom row, over the part and quotation columns.
        Cell::header(QRect(5, 100, 224, 20), QStringLiteral("KQ配件名称"), head),
        Cell::header(QRect(229, 100, 134, 20), QStringLiteral("配件编码"), head),
        Cell::header(QRect(363, 100, 128, 20), QStringLiteral("功能配置及配件描述"), head),
        Cell::header(QRect(491, 100, 62, 20), QStringLiteral("配件状态"), head),
        Cell::header(QRect(553, 100, 62, 20), QStringLiteral("操作"), head),
        Cell::header(QRect(615, 100, 200, 20), QStringLiteral("供应商名称(工号)"), head),
        Cell::header(QRect(815, 100, 184, 20), QStringLiteral("供应商报价"), head),
    });
    // These run for each control of a newly appended enquiry band and set its text, visibility and
    // tooltip from the band's record.
    e.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onEnquiryLabel(l, b); };
    e.OnAppenBtn = [this](TkqBandButton* b) { onEnquiryButton(b); };
    e.OnAppenImg = [this](TkqImage* i) { onEnquiryImage(i); };
}

// A part of the enquiry, a row of the card's table.
void TFrmAccessoriesEnquiry::setUpPartBand(const bandcontrols::CardLook& card, TkqBandTemplate& p)
{
    // A part row joins its enquiry through parentKey DocEntry against key InquiryID. It sits at
    // level 1 and is 610 wide, leaving the right side of the card to its quotations.
    bandcontrols::setUpLevel(p, {.data = kbmtblPart, .parentKey = QStringLiteral("DocEntry"),
                                 .key = QStringLiteral("InquiryID"), .guid = QStringLiteral("DocEntry"),
                                 .kind = QStringLiteral("Part"), .level = 1, .left = 5, .width = kPartWidth, .height = 65,
                                 .borderColour = cardstyle::lineGrey});
    p.AutoHeightWihtSub = true;
    p.NextLineOnSubIsEmpty = true;
    p.ShowSubBandOnFilter = true;

    // In the template the three buttons stack at y 3, 23 and 43. onPartButton restacks them from
    // m_nowPartTop so a hidden delete button leaves no gap. The 1x1 PartNo label is hidden, so
    // nothing on the card shows its value.
    card.build(p, {
        Cell::image(QRect(6, 7, 16, 16), tag::CstQlt),
        Cell::fieldOf(QRect(26, 5, 170, 20), QStringLiteral("PartName"), {}, tag::PartName).bold(),
        Cell::image(QRect(200, 7, 16, 16), tag::ImgNum, pictureIcon()),
        Cell::fieldOf(QRect(26, 30, 29, 16), QStringLiteral("SerialNo")).badge(),
        Cell::label(QRect(60, 30, 80, 16), tag::LastKind).in(Ink::Link).bold(),
        Cell::fieldOf(QRect(229, 5, 125, 54), QStringLiteral("CstPartNO")).in(Ink::Purple).wrapped(),
        Cell::label(QRect(0, 0, 1, 1), tag::PartNo).hidden(),
        Cell::label(QRect(362, 5, 120, 54), tag::Config).in(Ink::Warning).wrapped(),
        Cell::label(QRect(490, 5, 54, 20), tag::Status).in(Ink::Link).aligned(Qt::AlignCenter).pointer(),
        Cell::fieldOf(QRect(625, 5, 360, 20), QStringLiteral("BrkReson"), QStringLiteral("无法报价原因："), tag::Reason)
            .in(Ink::Warning),
        Cell::button(QRect(551, 3, 56, 18), QStringLiteral("删除配件"), QStringLiteral("PartDel")).in(Ink::Warning),
        Cell::button(QRect(551, 23, 56, 18), QStringLiteral("配件详情"), QStringLiteral("PartDetail")),
        Cell::button(QRect(551, 43, 56, 18), QStringLiteral("图片管理"), QStringLiteral("PartImg")),
    });
    // These are vertical rules in band coordinates. Since the band starts at 5, they fall one
    // pixel left of the header edges 229, 363, 491 and 553.
    for (int x : {223, 357, 485, 547})
        p.addLine(x);
    p.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onPartLabel(l, b); };
    p.OnAppenBtn = [this](TkqBandButton* b) { onPartButton(b); };
    p.OnAppenImg = [this](TkqImage* i) { onPartImage(i); };
}

// A supplier's quotation of the part, beside it.
void TFrmAccessoriesEnquiry::setUpQuotationBand(const bandcontrols::CardLook& card, TkqBandTemplate& q)
{
    // Each quotation band hangs under a part at level 2, with DatarowID as its guid. Left 615 and
    // width 390 place it beside the part, and only its right and bottom borders are drawn.
    bandcontrols::setUpLevel(q, {.data = kbmtblPrice, .parentKey = QStringLiteral("DocEntry"),
                                 .key = QStringLiteral("DocEntry"), .guid = QStringLiteral("DatarowID"),
                                 .kind = QStringLiteral("Price"), .level = 2, .left = 5 + kPartWidth,
                                 .width = kEnquiryWidth - kPartWidth, .height = 31, .border = blRight | blBottom,
                                 .borderColour = cardstyle::lineGrey});
    // OdStat and Bak both start at x 300. onPriceImage moves Bak to just after OdStat when OdStat
    // is shown (317), or onto OdStat's place when it is hidden (300). The cart button sits 76 from
    // the band's right edge: 390 - 76 = 314.
    card.build(q, {
        Cell::image(QRect(8, 7, 16, 16), tag::PrcLink, chatIcon()),
        Cell::label(QRect(31, 5, 165, 20), tag::Supplier),
        Cell::label(QRect(198, 5, 78, 20), tag::Price).in(Ink::Price).bold().aligned(Qt::AlignRight | Qt::AlignVCenter),
        Cell::image(QRect(282, 7, 16, 16), tag::Quality),
        Cell::image(QRect(300, 7, 16, 16), tag::OdStat, orderPeriodIcon()),
        Cell::label(QRect(0, 0, 1, 1), tag::SDocNum).hidden(),
        Cell::image(QRect(300, 7, 16, 16), tag::Bak, remarkIcon()),
        Cell::button(QRect(kEnquiryWidth - kPartWidth - 76, 4, 72, 22), QStringLiteral("加入购物车"), QStringLiteral("ShorCart")),
    });
    q.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onPriceLabel(l, b); };
    q.OnAppenBtn = [this](TkqBandButton* b) { onPriceButton(b); };
    q.OnAppenImg = [this](TkqImage* i) { onPriceImage(i); };
}

// The clicks of the card controls go to the actions (uAccessoriesEnquiry.Actions.cpp) with the band they are on.
void TFrmAccessoriesEnquiry::wireCardEvents()
{
    // The handlers are set on the template specs and shared by every band made from them, so each
    // one finds its band from the sender at click time. A sender of another type, or a control
    // without a band, yields null, and the action is skipped.
    const auto buttonBand = [](QObject* sender) { return bandOf(sender); };
    const auto imageBand = [](QObject* sender) {
        auto* i = qobject_cast<TkqImage*>(sender);
        return i ? i->band() : nullptr;
    };
    const auto labelBand = [](QObject* sender) {
        auto* l = qobject_cast<TkqDBLable*>(sender);
        return l ? l->band() : nullptr;
    };

    TkqBandTemplate& e = grid->gFirstBand();
    for (ButtonSpec& b : e.buttons)
        b.events.OnClick = [this, buttonBand, key = b.tags.ConstUserData1](QObject* s) {
            if (TkqBand* band = buttonBand(s))
                enquiryButtonClick(band, key);
        };
    // Only the ImgNum and WholeLink icons are wired here. The BillType icon gets its handler per
    // band in onEnquiryImage, because it carries that band's invoice kind.
    for (ImageSpec& i : e.images) {
        if (i.tags.ConstUserData1 == tag::ImgNum)
            i.events.OnClick = [this, imageBand](QObject* s) {
                if (TkqBand* band = imageBand(s))
                    showCarPictures(band);
            };
        else if (i.tags.ConstUserData1 == tag::WholeLink)
            i.events.OnClick = [this, imageBand](QObject* s) {
                if (TkqBand* band = imageBand(s))
                    openWholeEnquiryChat(band);
            };
    }
    for (LabelSpec& l : e.labels) {
        // FDocKind is tested at click time, not when the card is built, so the status diagram
        // opens only while the own list is shown.
        if (l.tags.ConstUserData1 == tag::Status)
            l.events.OnClick = [this, labelBand](QObject* s) {
                TkqBand* band = labelBand(s);
                if (FDocKind == enquirylist::kOwnList && band)
                    showStatusDiagram(band->UserData5, QStringLiteral("询价单状态"));
            };
        // The Corrected badge gets a hand cursor and opens the corrected car model. onEnquiryLabel
        // shows it only when the record has an OldCarID.
        if (l.tags.ConstUserData1 == tag::Corrected) {
            l.Cursor = Qt::PointingHandCursor;
            l.events.OnClick = [this, labelBand](QObject* s) {
                if (TkqBand* band = labelBand(s))
                    showCorrectedCarModel(band);
            };
        }
    }

    TkqBandTemplate& p = e.subBand();
    // As on the enquiry level, every part button goes through one handler, with its tag as the
    // key.
    for (ButtonSpec& b : p.buttons)
        b.events.OnClick = [this, buttonBand, key = b.tags.ConstUserData1](QObject* s) {
            if (TkqBand* band = buttonBand(s))
                partButtonClick(band, key);
        };
    for (ImageSpec& i : p.images)
        if (i.tags.ConstUserData1 == tag::ImgNum)
            i.events.OnClick = [this, imageBand](QObject* s) {
                if (TkqBand* band = imageBand(s))
                    showPartPictures(band);
            };
    // Double-clicking the configuration text opens the part remarks. A single click on the part
    // status opens its diagram with the part's UserData5. That label is visible only in the own
    // list (onPartLabel).
    for (LabelSpec& l : p.labels) {
        if (l.tags.ConstUserData1 == tag::Config)
            l.events.OnDblClick = [this, labelBand](QObject* s) {
                if (TkqBand* band = labelBand(s))
                    showPartRemarks(band);
            };
        else if (l.tags.ConstUserData1 == tag::Status)
            l.events.OnClick = [this, labelBand](QObject* s) {
                if (TkqBand* band = labelBand(s))
                    showStatusDiagram(band->UserData5, QStringLiteral("询价配件状态"));
            };
    }

    TkqBandTemplate& q = p.subBand();
    // Of the quotation controls, only the cart button and the supplier chat icon are wired here.
    // The Quality and Bak icons get per-band handlers in onPriceImage.
    for (ButtonSpec& b : q.buttons)
        if (b.tags.ConstUserData1 == u"ShorCart")
            b.events.OnClick = [this, buttonBand](QObject* s) {
                if (TkqBand* band = buttonBand(s))
                    addQuotationToCart(band);
            };
    for (ImageSpec& i : q.images)
        if (i.tags.ConstUserData1 == tag::PrcLink)
            i.events.OnClick = [this, imageBand](QObject* s) {
                if (TkqBand* band = imageBand(s))
                    openSupplierChat(band);
            };
}

// ---- band records --------------------------------------------------------------------------------------------------

void TFrmAccessoriesEnquiry::onAppendBand(TkqBand* b)
{
    // The branch is chosen by the band's kind string as set in the templates; a band of any other
    // kind is left as it is. Each branch also resets its level's layout cursor for the controls
    // that follow: 3 for enquiry and part buttons, 218 for quotation icons.
    if (b->CountUserData1 == QLatin1String("Order")) {
        bandcontrols::keepFields(b, kbmtblOrder,
                                 {u"DocEntry", u"Status", u"SubEqSt", u"BillType", u"InqStats", u"LastLkID", u"DocNum"});
        m_nowOrderLeft = 3;
    } else if (b->CountUserData1 == QLatin1String("Part")) {
        bandcontrols::keepFields(b, kbmtblPart, {u"DocEntry", u"CstQlt", u"InquiryID", u"PartName", u"InqStats"});
        m_nowPartTop = 3;
    } else if (b->CountUserData1 == QLatin1String("Price")) {
        bandcontrols::keepFields(b, kbmtblPrice,
                                 {u"DatarowID", u"BillType", u"PriceBak", u"Quality", u"QltBak", u"InquiryID", u"DocEntry",
                                  u"SupplyID", u"CreMan", u"SDocNum", u"OdStat", u"ODDay", u"Price"});
        m_nowPriceLeft = 218;
    }
}

// Record values come from kbmtblOrder, and state codes come from the band (UserData2, 3, 5 and 6).
// Labels with any other tag are left untouched.
void TFrmAccessoriesEnquiry::onEnquiryLabel(TkqDBLable* l, TkqBand* b)
{
    MemTable* t = kbmtblOrder;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::Owner) {
        l->setText(vehicleText(text(t, u"KQOwnName"), text(t, u"PlateNum")));
    } else if (key == tag::Dai) {
        l->setVisible(t->fieldByName(u"InputKind").asInteger() == 1);
    } else if (key == tag::Entered) {
        l->setText(entryDateText(date(t, u"CmplDate"), date(t, u"Credate")));
    } else if (key == tag::Status) {
        applyStyled(l, enquiryStatusText(b->UserData2, b->UserData5, b->UserData3, text(t, u"BrkReson")));
    } else if (key == tag::CarType) {
        applyStyled(l, carModelText(text(t, u"CarTypeName"), t->fieldByName(u"CarTpOrg").asInteger()));
    } else if (key == tag::Corrected) {
        l->setVisible(!text(t, u"OldCarID").isEmpty());
    } else if (key == tag::QuoteDate) {
        l->setText(quotationDateText(b->UserData5, date(t, u"ExpEdDat"), date(t, u"EndDate"), date(t, u"BrkDate")));
    } else if (key == tag::WholeLink) {
        // Both the whole-enquiry caption and its icon (onEnquiryImage) pass false for the
        // effective-quote flag. So, unlike the command buttons, they do not depend on
        // m_effectiveQuotes.
        l->setVisible(enquiryButtons(b->UserData2, b->UserData5, b->UserData3, b->UserData6, false).wholeChatCaption);
    }
}

// Lays out the visible commands from left to right. AddCarImg fixes the start; each later visible
// button moves to m_nowOrderLeft and advances it by its width plus 1; hidden buttons leave no gap.
// Example: AddCarImg shown at 28 with width 90 puts the cursor at 119. A shown CarDetail (90)
// moves to 119 and leaves 210. A hidden ChangeCar is skipped, and a shown AddPart (66) moves to
// 210. This relies on AddCarImg being handled before the other commands, as in the template order.
void TFrmAccessoriesEnquiry::onEnquiryButton(TkqBandButton* button)
{
    TkqBand* b = button->band();
    if (!b)
        return;
    // Which commands are offered depends on the band's state codes and on whether the enquiry
    // (UserData1) has an effective quote among the current page's details.
    const EnquiryButtons shown =
        enquiryButtons(b->UserData2, b->UserData5, b->UserData3, b->UserData6, hasEffectiveQuote(b->UserData1));
    const QString& key = button->tags.ConstUserData1;
    bool visible = true;
    if (key == QLatin1String("AddCarImg")) {
        visible = shown.carPictures;
        // It keeps its place at the left; the flow continues after it, or starts at its place when it is hidden.
        m_nowOrderLeft = visible ? button->x() + button->width() + 1 : button->x();
        button->setVisible(visible);
        return;
    }
    // CloseDoc keeps its fixed place at the right (1000 - 88 = 912) and neither reads nor moves
    // the cursor.
    if (key == QLatin1String("CloseDoc")) {
        button->setVisible(shown.voidDocument);
        return;
    }
    if (key == QLatin1String("CarDetail"))
        visible = shown.carDetail;
    else if (key == QLatin1String("ChangeCar"))
        visible = shown.changeCar;
    else if (key == QLatin1String("AddPart"))
        visible = shown.addPart;
    else if (key == QLatin1String("CmplDoc"))
        visible = shown.submit;
    else if (key == QLatin1String("Solution")) {
        // One button serves two commands. Solution shows 解决方案 with the solution hint; any other
        // non-hidden value shows 查看原单 with the original-document hint.
        visible = shown.solution != SolutionButton::Hidden;
        const bool solution = shown.solution == SolutionButton::Solution;
        button->setText(solution ? QStringLiteral("解决方案") : QStringLiteral("查看原单"));
        button->setToolTip(solution ? kSolutionHint : kOriginalHint);
        button->setToolTipDuration(5000);
    } else if (key == QLatin1String("CopyDoc"))
        visible = shown.copy;
    else if (key == QLatin1String("BatchPch"))
        visible = shown.batchPurchase;
    else if (key == QLatin1String("Print"))
        visible = shown.print;
    button->setVisible(visible);
    if (visible) {
        button->move(m_nowOrderLeft, button->y());
        m_nowOrderLeft += button->width() + 1;
    }
}

// A picture count of 0 still shows the icon with its hint; only a missing row (-1) hides it.
void TFrmAccessoriesEnquiry::onEnquiryImage(TkqImage* image)
{
    TkqBand* b = image->band();
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::ImgNum) {
        const int n = pictureCount(kbmtblDocImgNum, b->UserData1, QStringLiteral("CarImgNum"));
        image->setVisible(n >= 0);
        image->setToolTip(carPicturesHint(n));
    } else if (key == tag::BillType) {
        const QString hint = invoiceHint(b->UserData4);
        image->setPicture(kq::invoiceKindIcon(b->UserData4));
        image->setVisible(!hint.isEmpty());
        image->setToolTip(hint);
        // The handler is set on this control, not on the spec, and captures this band's invoice
        // kind, so the message matches the record shown. It is replaced each time the band is
        // filled.
        image->events.OnClick = [this, billType = b->UserData4](QObject*) {
            services().messageDlg(invoiceClickText(billType), ui::Icon::Information, ui::Ok, this);
        };
    } else if (key == tag::WholeLink) {
        image->setVisible(enquiryButtons(b->UserData2, b->UserData5, b->UserData3, b->UserData6, false).wholeChat);
    }
}

void TFrmAccessoriesEnquiry::onPartLabel(TkqDBLable* l, TkqBand* b)
{
    MemTable* t = kbmtblPart;
    const QString& key = l->tags.ConstUserData1;
    // subEqSt is the enquiry's UserData3 taken from the parent band. It is empty for a band
    // without a parent.
    const QString subEqSt = b->BParentBand ? b->BParentBand->UserData3 : QString();
    if (key == tag::PartName) {
        // BandSubIndex, the part's place within its enquiry, goes into the name text together with
        // the field value and PartType.
        applyStyled(l, partNameText(b->BandSubIndex, l->FieldValue, t->fieldByName(u"PartType").asInteger()));
    } else if (key == tag::LastKind) {
        const std::optional<QString> link = solutionLinkText(t->fieldByName(u"LastKind").asInteger(),
                                                             t->fieldByName(u"NextKind").asInteger(), subEqSt, l->text());
        l->setVisible(link.has_value());
        if (link)
            l->setText(*link);
    } else if (key == tag::Config) {
        // Collects, in row order, the Name and CfgValue of every kbmtblConfig row whose DocEntry
        // equals this part's UserData1. configText then combines them with the part's Remark.
        QList<ConfigRow> rows;
        for (int r : bandcontrols::rowsWithKey(kbmtblConfig, QStringLiteral("DocEntry"), b->UserData1))
            rows.append({kbmtblConfig->value(r, u"Name").toString(), kbmtblConfig->value(r, u"CfgValue").toString()});
        const ConfigText c = configText(rows, text(t, u"Remark"), b->UserData5);
        l->setText(ui::displayText(c.shown));
        l->setToolTip(ui::displayText(c.hint));
        l->setToolTipDuration(5000);
        // A prompt is drawn in silver; configuration text is drawn in red.
        l->setFontColor(c.prompt ? enquirycards::kSilver : enquirycards::kRed);
    } else if (key == tag::Status) {
        l->setText(partStatusText(b->UserData5));
        l->setVisible(FDocKind == enquirylist::kOwnList);
        // The status label sits at 490, so the cursor becomes 490 + 135 = 625. The Reason label,
        // handled after it, is placed there, which is also its template x. m_nowPartLeft is set
        // only here.
        m_nowPartLeft = l->x() + 135;
    } else if (key == tag::Reason) {
        l->move(m_nowPartLeft, l->y());
        // The reason is shown only for parts whose status is pstCancelled.
        l->setVisible(b->UserData5 == QStringView(codes::pstCancelled));
    }
}

void TFrmAccessoriesEnquiry::onPartButton(TkqBandButton* button)
{
    TkqBand* b = button->band();
    if (!b)
        return;
    const QString& key = button->tags.ConstUserData1;
    if (key == QLatin1String("PartDel")) {
        // Delete is offered only for unsubmitted parts in the own list. When shown at y 3 with
        // height 18, it leaves the cursor at 25, so Detail moves to 25 and the image button to 47.
        // When it is hidden, Detail takes 3 and the image button 25.
        const bool shown = b->UserData5 == QStringView(codes::pstNotSubmitted) && FDocKind == enquirylist::kOwnList;
        button->setVisible(shown);
        m_nowPartTop = shown ? button->y() + button->height() + 4 : button->y();
    } else if (key == QLatin1String("PartDetail")) {
        button->move(button->x(), m_nowPartTop);
        m_nowPartTop += button->height() + 4;
    } else if (key == QLatin1String("PartImg")) {
        button->move(button->x(), m_nowPartTop);
    }
}

void TFrmAccessoriesEnquiry::onPartImage(TkqImage* image)
{
    TkqBand* b = image->band();
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::ImgNum) {
        const int n = pictureCount(kbmtblPartImgNum, b->UserData1, QStringLiteral("PartImgNum"));
        image->setVisible(n >= 0);
        image->setToolTip(partPicturesHint(n));
    } else if (key == tag::CstQlt) {
        // Chooses one of two badges by whether UserData2 equals pqNew.
        image->setPicture(qualityBadge(b->UserData2 == pqNew ? 12 : 13));
        image->setToolTip(PartQualityText(b->UserData2));
    }
}

void TFrmAccessoriesEnquiry::onPriceLabel(TkqDBLable* l, TkqBand* b)
{
    // Supplier and price are read straight from kbmtblPrice, so the band itself is not needed.
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::Supplier) {
        l->setText(supplierText(text(kbmtblPrice, u"SupplyName"), text(kbmtblPrice, u"CreManName")));
    } else if (key == tag::Price) {
        const MemField price = kbmtblPrice->fieldByName(u"Price");
        // A null Price is passed as no value, so priceText can tell a missing quote from a price
        // of zero.
        l->setText(priceText(price.isNull() ? std::nullopt : std::optional<Money>(price.asCurrency())));
    }
    Q_UNUSED(b);
}

void TFrmAccessoriesEnquiry::onPriceButton(TkqBandButton* button)
{
    if (button->tags.ConstUserData1 != QLatin1String("ShorCart"))
        return;
    // The cart link's text and enabled state follow IsEftv, and only the string "1" counts as
    // effective.
    const CartLink cart = cartLink(kbmtblPrice->fieldByName(u"IsEftv").asString() == QLatin1String("1"));
    button->setText(cart.text);
    button->setEnabled(cart.enabled);
}

void TFrmAccessoriesEnquiry::onPriceImage(TkqImage* image)
{
    TkqBand* b = image->band();
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::Quality) {
        image->setPicture(qualityBadge(qualityImage(b->UserData4)));
        image->setToolTip(b->UserData5);
        // The handler is set per control on each fill and captures this band's quality code and
        // remark, so the message matches the quotation shown.
        image->events.OnClick = [this, quality = b->UserData4, remark = b->UserData5](QObject*) {
            services().messageDlg(qualityClickText(quality, remark), ui::Icon::Information, ui::Ok, this);
        };
    } else if (key == tag::OdStat) {
        // The order-period icon shows when UserData11 is neither empty nor "0". When shown, the
        // cursor moves past it (300 + 16 + 1 = 317); when hidden, it stays at its x of 300. The
        // Bak icon is placed at the cursor next.
        const bool shown = b->UserData11 != QLatin1String("0") && !b->UserData11.isEmpty();
        image->setVisible(shown);
        image->setToolTip(orderPeriodHint(b->UserData12.toInt()));
        m_nowPriceLeft = shown ? image->x() + image->width() + 1 : image->x();
    } else if (key == tag::Bak) {
        image->move(m_nowPriceLeft, image->y());
        // The remark in UserData3 decides whether Bak is shown, and it is also the icon's tooltip
        // and click message.
        image->setVisible(!b->UserData3.isEmpty());
        image->setToolTip(b->UserData3);
        image->events.OnClick = [this, hint = b->UserData3](QObject*) {
            services().messageDlg(hint, ui::Icon::Information, ui::Ok, this);
        };
    }
}

// ---- helpers -------------------------------------------------------------------------------------------------------

bool TFrmAccessoriesEnquiry::hasEffectiveQuote(const QString& enquiryId) const
{
    // True when the id is in m_effectiveQuotes, which readDetails clears and refills for each
    // page.
    return m_effectiveQuotes.contains(enquiryId);
}

// The picture count of a document, or -1 when it has no row (the icon stays hidden then).
int TFrmAccessoriesEnquiry::pictureCount(MemTable* counts, const QString& docId, const QString& field) const
{
    const QList<int> rows = bandcontrols::rowsWithKey(counts, QStringLiteral("DocID"), docId);
    // Only the first row with a matching DocID counts.
    return rows.isEmpty() ? -1 : counts->value(rows.first(), field).toInt();
}

void TFrmAccessoriesEnquiry::showStatusDiagram(const QString& inqStats, const QString& caption)
{
    // The dialog is modal and lives only for this call. InqStats must be set before execDialog
    // shows it.
    TFrmEnquiryStatus dialog(context(), this);
    dialog.InqStats = inqStats;
    dialog.setWindowTitle(caption);
    services().execDialog(&dialog);
}
