// The cards of the cancellation list: one band per application. The template lays out the controls; each label
// and the quality badge are filled from the band's application as the band is made; the order number opens the
// order and the car type its vehicle-type dialog.

#include "aftersales/cancel/CancelGoodsRules.h"
#include "aftersales/cancel/uCancelGoodsApply.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/FormRegistry.h"
#include "forms/cards/BandControls.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/contracts/CarModels.h"
#include "platform/core/MemTable.h"
#include "platform/core/Money.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QPointer>
#include <QScopeGuard>

using namespace kq;

namespace {

// Band width; the remark column takes what remains after 794, which is 173.
constexpr int kBandWidth = 967;

namespace tag {
// Tags identify each label or image in onBandLabel and onBandImage; apart from Strip and Head,
// they carry field names.
const QString Strip = QStringLiteral("Strip");
const QString Head = QStringLiteral("Head");
const QString DocNum = QStringLiteral("PurDocNum");
const QString CarType = QStringLiteral("CarTypeName");
const QString Credate = QStringLiteral("Credate");
const QString AprDate = QStringLiteral("AprDate");
const QString Owner = QStringLiteral("KQOwnName");
const QString Vin = QStringLiteral("VIN");
const QString CreMan = QStringLiteral("CreMan");
const QString AprMan = QStringLiteral("AprMan");
const QString Part = QStringLiteral("KQPartName");
const QString Num = QStringLiteral("Num");
const QString Price = QStringLiteral("Price");
const QString Amount = QStringLiteral("Amount");
const QString Applied = QStringLiteral("AplPchStats");
const QString Now = QStringLiteral("NowPchStats");
const QString Reason = QStringLiteral("ProblemDes");
const QString Remark = QStringLiteral("AprRemark");
const QString Quality = QStringLiteral("Quality");
}  // namespace tag

// The columns of the part row, under their heads.
struct Column {
    int left;
    int width;
};
// Each column starts where the previous one ends (0, 230, 290, 380, 470, 542, 614, 794), so the
// heads tile the band with no gaps.
constexpr Column kPartCol{0, 230}, kNumCol{230, 60}, kPriceCol{290, 90}, kAmountCol{380, 90}, kAppliedCol{470, 72},
    kNowCol{542, 72}, kReasonCol{614, 180}, kRemarkCol{794, kBandWidth - 794};

// Where a cell of the part row lies: its column, inset by the column's padding.
QRect cellRect(Column c, int top, int height)
{
    // Insets 4 pixels on each side. kNumCol (230, 60) gives x 234 and width 52.
    return QRect(c.left + 4, top, c.width - 8, height);
}

using bandcontrols::Cell;
using bandcontrols::Ink;
using bandcontrols::text;

// Applies the text, colour and hint of a StyledText in one place.
void setStyled(TkqDBLable* l, const enquirycards::StyledText& s)
{
    l->setText(s.text);
    l->setFontColor(s.color);
    l->setToolTip(s.hint);
}

}  // namespace

void TfrmCancelGoodsApply::setUpCards()
{
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    grid->OnAppenBandWithOutItems = [this](TkqBand* b) {
        // These fields are kept on the band itself. The click and image handlers read them back
        // from it, because kbmtblOrder's current record has moved on by the time they run.
        bandcontrols::keepFields(b, kbmtblOrder, {u"DatarowID", u"PurchaseID", u"Quality", u"QltBak", u"CarID",
                                                  u"CarType", u"VIN", u"PurDocNum"});
    };

    TkqBandTemplate& e = grid->gFirstBand();
    // Bands are keyed by DatarowID. Each card is 130 pixels high, with 12 pixels between cards.
    bandcontrols::setUpLevel(e, {.data = kbmtblOrder, .guid = QStringLiteral("DatarowID"), .width = kBandWidth,
                                 .height = 130, .spacing = 12});
    bandcontrols::cardFrame(e, cardstyle::white, 3);

    const int line = cardstyle::textHeight, icon = cardstyle::iconSize;
    // The strip spans y 3 to 57. Its two text lines sit at y 8 and y 32, in four columns at x 12,
    // 270, 560 and 765.
    QList<Cell> cells = {
        // The order and the vehicle, on a tinted strip.
        Cell::label(QRect(0, 3, kBandWidth, 54), tag::Strip).filled(cardstyle::cardBack),
        Cell::label(QRect(12, 8, 250, line), tag::DocNum)
            .coloured(cardstyle::linkDeep)
            .underlined()
            .pointer()
            .clicked([this](QObject* w) {
                // Taken before the dialog: the page may be rebuilt while it is open.
                if (TkqBand* b = static_cast<TkqDBLable*>(w)->band())
                    openOrder(QString(b->UserData2), QString(b->UserData8));
            }),
        Cell::label(QRect(270, 8, 278, line), tag::CarType)
            .underlined()
            .pointer()
            .clicked([this](QObject* w) { openCarType(static_cast<TkqDBLable*>(w)); }),
        Cell::label(QRect(560, 8, 200, line), tag::Credate),
        Cell::label(QRect(765, 8, 195, line), tag::AprDate),
        Cell::label(QRect(12, 32, 250, line), tag::Owner).bold(),
        Cell::label(QRect(270, 32, 284, line), tag::Vin),
        Cell::label(QRect(560, 32, 200, line), tag::CreMan),
        Cell::label(QRect(765, 32, 195, line), tag::AprMan),
    };
    // The heads form a 24-pixel row at y 60, each spanning its full column.
    const std::pair<Column, QString> heads[] = {
        {kPartCol, QStringLiteral("配件名称")},     {kNumCol, QStringLiteral("申请数量")},
        {kPriceCol, QStringLiteral("单价")},        {kAmountCol, QStringLiteral("金额")},
        {kAppliedCol, QStringLiteral("申请时状态")}, {kNowCol, QStringLiteral("当前状态")},
        {kReasonCol, QStringLiteral("取消采购原因")}, {kRemarkCol, QStringLiteral("审批说明")}};
    for (const auto& [col, caption] : heads)
        cells << Cell::header(QRect(col.left, 60, col.width, 24), caption, cardstyle::headerGrey).tagged(tag::Head);
    // The part row under its heads; the quality badge under the price.
    cells << Cell::label(QRect(kPartCol.left, 90, kPartCol.width, line), tag::Part).bold()
          << Cell::label(cellRect(kNumCol, 90, line), tag::Num).aligned(Qt::AlignCenter)
          << Cell::label(cellRect(kPriceCol, 90, line), tag::Price).aligned(Qt::AlignCenter)
          << Cell::label(cellRect(kAmountCol, 90, line), tag::Amount).aligned(Qt::AlignCenter).in(Ink::Price)
          << Cell::label(cellRect(kAppliedCol, 90, line), tag::Applied).aligned(Qt::AlignCenter)
          << Cell::label(cellRect(kNowCol, 90, line), tag::Now).aligned(Qt::AlignCenter).bold()
          << Cell::label(QRect(kReasonCol.left + 6, 88, kReasonCol.width - 12, 38), tag::Reason).wrapped()
          << Cell::label(QRect(kRemarkCol.left + 6, 88, kRemarkCol.width - 12, 38), tag::Remark).wrapped()
          // Kept for a quality without a badge of its own.
          << Cell::image(QRect(kPriceCol.left + kPriceCol.width / 2 - icon / 2, 110, icon, icon), tag::Quality,
                         enquirycards::qualityBadge(-1));
    card.build(e, cells);

    // Labels and images are filled as each band is made, while kbmtblOrder is on that band's
    // record.
    e.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onBandLabel(l, b); };
    e.OnAppenImg = [this](TkqImage* i) { onBandImage(i); };
}

void TfrmCancelGoodsApply::onBandLabel(TkqDBLable* l, TkqBand* b)
{
    // The label's tag chooses what is shown. Strip and head labels match no branch and keep their
    // template text.
    MemTable* t = kbmtblOrder;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::DocNum) {
        l->setText(QStringLiteral("所属采购单号：") + text(t, u"PurDocNum"));
    } else if (key == tag::CarType) {
        // The full name is kept for the hint before the caption is prefixed; a user-defined type
        // keeps its own hint instead.
        enquirycards::StyledText s = cancelgoods::carTypeText(text(t, u"CarTypeName"), text(t, u"CarType"));
        // A long name is cut at the label's edge: the hint holds it whole.
        if (s.hint.isEmpty())
            s.hint = s.text;
        s.text = QStringLiteral("KQ车型简称：") + s.text;
        setStyled(l, s);
    } else if (key == tag::Credate) {
        // Both dates are formatted by cardDate. Applicant and approver are ids resolved through
        // kbmtblUser, so a user missing from the page leaves only the caption.
        l->setText(QStringLiteral("申请时间：") + enquirycards::cardDate(t->fieldByName(u"Credate").asDateTime()));
    } else if (key == tag::AprDate) {
        l->setText(QStringLiteral("审批时间：") + enquirycards::cardDate(t->fieldByName(u"AprDate").asDateTime()));
    } else if (key == tag::Owner) {
        l->setText(cancelgoods::ownerText(text(t, u"KQOwnName"), text(t, u"PlateNum")));
        l->setToolTip(l->text());
    } else if (key == tag::Vin) {
        l->setText(QStringLiteral("车架号码：") + text(t, u"VIN"));
    } else if (key == tag::CreMan) {
        l->setText(cancelgoods::applicantText(userName(text(t, u"CreMan"))));
    } else if (key == tag::AprMan) {
        l->setText(cancelgoods::approverText(userName(text(t, u"AprMan"))));
    } else if (key == tag::Part) {
        // The card's number on the page comes from the band's sub-index, or 0 when the label has
        // no band.
        setStyled(l, cancelgoods::partText(b ? b->BandSubIndex : 0, text(t, u"KQPartName"), text(t, u"PartType")));
    } else if (key == tag::Num) {
        l->setText(text(t, u"Num"));
    } else if (key == tag::Price) {
        l->setText(moneyText(u"Price"));
    } else if (key == tag::Amount) {
        l->setText(moneyText(u"Amount"));
    } else if (key == tag::Applied) {
        l->setText(cancelgoods::appliedStatusText(text(t, u"AplPchStats")));
    } else if (key == tag::Now) {
        l->setText(cancelgoods::nowStatusText(text(t, u"NowPchStats")));
    } else if (key == tag::Reason || key == tag::Remark) {
        // Reason and remark share one branch; the displayed value is also the tooltip, since
        // wrapped text can be cut off.
        const QString value = ui::displayText(text(t, key == tag::Reason ? u"ProblemDes" : u"AprRemark"));
        l->setText(value);
        l->setToolTip(value);
    }
}

void TfrmCancelGoodsApply::onBandImage(TkqImage* image)
{
    TkqBand* b = image->band();
    // Uses the quality and its remark kept on the band, not the table's current record.
    if (b && image->tags.ConstUserData1 == tag::Quality)
        showQuality(image, b->UserData3, b->UserData4);
}

void TfrmCancelGoodsApply::openCarType(TkqDBLable* label)
{
    TkqBand* band = label ? label->band() : nullptr;
    if (!band || !context().forms().contracts.has<contracts::CarTypeView>())
        return;
    bool isNumber = false;
    // The kept CarType decides the sign: "0" gives 0, other numbers pass as they are, and
    // non-numeric text gives 1.
    const int sign = band->UserData6.toInt(&isNumber);
    // Text that is no number names no library type: the dialog treats it as the user's own.
    const contracts::CarTypeView::Input in{band->UserData5, isNumber ? sign : 1, band->UserData7};
    QPointer<TkqDBLable> guard(label);
    // The label is disabled while the dialog is open so that repeated clicks cannot open it twice.
    // The scope guard re-enables it only if the label still exists, because the page may be
    // rebuilt while the dialog is open.
    label->setEnabled(false);
    const auto enable = qScopeGuard([&] {
        if (guard)
            guard->setEnabled(true);
    });
    context().forms().contracts.open<contracts::CarTypeView>(context(), this, in);
}
