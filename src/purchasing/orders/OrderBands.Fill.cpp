// What each new order, vehicle and part band shows of its record, by the rules of OrderBandsText, and the lookups
// in the page's tables that the rules need (picture counts, configuration rows, enquiry remarks).

#include "purchasing/orders/OrderBands.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/BandControls.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/PriceIcons.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"


using namespace kq;

namespace orderbands {

namespace {

QString text(MemTable* t, const char16_t* field)
{
    // A null table gives an empty string, so a band may be filled before its table is set.
    return t ? bandcontrols::text(t, field) : QString();
}

int integer(MemTable* t, const char16_t* field, int fallback)
{
    if (!t)
        return fallback;
    const MemField f = t->fieldByName(QStringView(field));
    if (f.isNull())
        return fallback;
    bool ok = false;
    // A null field or a text that is not a number gives the fallback; for example, " 1 " gives 1
    // and "" gives the fallback.
    const int v = f.asString().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void applyStyled(TkqDBLable* l, const StyledText& s)
{
    l->setText(s.text);
    l->setFontColor(s.color);
    // The hint passes through displayText like the other shown texts; an empty hint leaves no
    // tooltip text.
    l->setToolTip(ui::displayText(s.hint));
}

}  // namespace

// ---- band records --------------------------------------------------------------------------------------------------

OrderSlots orderSlots(const TkqBand* b)
{
    // The nine slots are copied in order, matching the nine order fields that appendBand keeps.
    return {b->UserData1, b->UserData2, b->UserData3, b->UserData4, b->UserData5,
            b->UserData6, b->UserData7, b->UserData8, b->UserData9};
}

void OrderBands::appendBand(TkqBand* b)
{
    // The band kind in CountUserData1 picks which table's fields are kept. The readers below take
    // the n-th kept field from UserDatan: for an order, DocNum is read as UserData9, and for a
    // part, InqPartID as UserData11.
    if (b->CountUserData1 == QLatin1String("Order")) {
        bandcontrols::keepFields(b, m_tables.orders, {u"DocEntry", u"Status", u"BillType", u"PchStats", u"IsAbnormal",
                                                      u"PayStats", u"LastLkID", u"StmtType", u"DocNum"});
        // The visible order buttons are packed from x = 28 in each new order band; onOrderButton
        // advances the position.
        m_nowOrderLeft = 28;
    } else if (b->CountUserData1 == QLatin1String("CarType")) {
        bandcontrols::keepFields(b, m_tables.vehicles, {u"PSCVID", u"CarID", u"CarType", u"VIN"});
        // Parts are numbered per document, on across its vehicles.
        if (b->BandSubIndex == 1)
            FBIndex = 0;
    } else if (b->CountUserData1 == QLatin1String("Part")) {
        // Every view keeps the enquiry part (UserData11): the delivery detail's part details and pictures need it
        // too. The document (UserData12) is the order, or in a delivery view the note, whose id only the order
        // views keep beside it (UserData2).
        const bool orderView = isOrderView(m_kind);
        bandcontrols::keepFields(b, m_tables.parts,
                                 {u"DocEntry", u"DlvCfmID", u"Quality", u"BillType", u"PriceBak", u"InqPrcID", u"QltBak",
                                  u"IsAbnormal", u"OdStat", u"ODDay", u"InqPartID",
                                  orderView ? u"PurchaseID" : u"DlvCfmID", u"PartName", u"PchStats"});
        // In delivery views UserData2 would hold the note id a second time, and it is cleared so
        // only the order views keep it there.
        if (!orderView)
            b->UserData2.clear();
        // A zero position leaves the first price icons at their designed place until the quality
        // icon sets one.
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
        // The marker shows only for InputKind 1; a missing or non-numeric field reads as 0 and
        // hides it.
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

void OrderBands::onOrderButton(TkqBandButton* button)
{
    TkqBand* b = button->band();
    if (!b)
        return;
    const OrderSlots order = orderSlots(b);
    const QString& key = button->tags.ConstUserData1;
    // Pay and CancelOrder keep their designed place; every other visible button is packed from
    // left to right.
    const bool fixedPlace = key == tag::Pay || key == tag::CancelOrder;
    // The parts table is scanned for a cancellable part only when this button is the whole-cancel
    // one.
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
            button->setTextColor(kRed);
        }
    } else if (key == tag::WholeCancel) {
        visible = c.wholeCancel;
    } else if (key == tag::Pay) {
        visible = c.pay;
    } else if (key == tag::CancelOrder) {
        visible = c.cancelOrder;
    }
    button->setVisible(visible);
    // For example, with the position at 28, a visible 80-pixel button moves to x = 28 and the next
    // one starts at 109; hidden buttons take no room.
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
        showDocumentPictures(image, b->UserData1);
    } else if (key == tag::Abnormal) {
        // The icon shows only when the fifth slot is exactly "3".
        image->setVisible(b->UserData5 == QLatin1String("3"));
        image->setToolTip(kStockProblemHint);
    } else if (key == tag::Invoice) {
        const QString hint = enquirycards::invoiceHint(b->UserData3);
        image->setPicture(kq::invoiceKindIcon(b->UserData3));
        // The invoice icon shows only when its kind has a hint; the picture is set either way.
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
        const StyledText car = carTypeText(text(t, u"CarTypeName"), b->UserData3);
        applyStyled(l, car);
        // A long model name ends in "…" within its place; the whole name is then the hint of a library model.
        const QString shown = bandcontrols::elidedText(l->font(), car.text, l->width());
        if (shown != car.text) {
            l->setText(shown);
            if (car.hint.isEmpty())
                l->setToolTip(car.text);
        }
    }
}

void OrderBands::onPartLabel(TkqDBLable* l, TkqBand* b)
{
    MemTable* t = m_tables.parts;
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::PartName) {
        // The number advances on every part-name label, so each part band must fill this label
        // exactly once for the numbering to run in order.
        applyStyled(l, partNameText(++FBIndex, b->UserData13, text(t, u"PartType")));
    } else if (key == tag::Serial) {
        const QString serial = text(t, u"SerialNo");
        l->setText(serial);
        l->setVisible(!serial.trimmed().isEmpty());
    } else if (key == tag::LastKind) {
        // A part band's grandparent is its document band (part, then vehicle, then document);
        // without both parents an empty value is passed.
        TkqBand* document = b->BParentBand ? b->BParentBand->BParentBand.data() : nullptr;
        const auto kind = changeKindText(integer(t, u"LastKind", -1), integer(t, u"NextKind", -1),
                                         document ? document->UserData5 : QString());
        l->setVisible(kind.has_value());
        l->setText(kind.value_or(QString()));
    } else if (key == tag::RtApply) {
        l->setVisible(integer(t, u"IsRtApply", 0) == 1);
    } else if (key == tag::Config) {
        // Both the configuration rows and the enquiry remark are found by the enquiry part id in
        // UserData11.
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
        // Whether the receipt link shows depends on the view kind, the part status and CanRtnNum,
        // which reads as 0 when missing.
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
        // Prompt text is drawn in silver and real remarks in ink.
        l->setFontColor(r.prompt ? kSilver : kInk);
    }
}

void OrderBands::onPartImage(TkqImage* image)
{
    TkqBand* b = image->band();
    if (!b)
        return;
    const QString& key = image->tags.ConstUserData1;
    // The tax, order-period and remark icons each follow the last icon shown. For example, a
    // quality icon at x = 100, 16 wide, sets the position to 117 and the next icon moves there. A
    // hidden icon sets the position back to its own x, so the icon after it takes its place.
    auto closeUp = [this, image](bool shown) {
        if (m_nowPriceLeft > 0)
            image->move(m_nowPriceLeft, image->y());
        image->setVisible(shown);
        m_nowPriceLeft = shown ? image->x() + image->width() + 1 : image->x();
    };
    if (key == tag::ImgNum) {
        const int n = pictureCount(m_tables.partImgNum, b->UserData1, QStringLiteral("PartImgNum"));
        // A count of -1 (no table, no id or no row) hides the icon; 0 still shows it.
        image->setVisible(n >= 0);
        image->setToolTip(enquirycards::partPicturesHint(n));
    } else if (key == tag::Quality) {
        enquirycards::showQualityIcon(image, b->UserData3, b->UserData7, m_context.services(), m_view);
        m_nowPriceLeft = image->x() + image->width() + 1;
    } else if (key == tag::Tax) {
        closeUp(enquirycards::showInvoiceIcon(image, b->UserData4, m_context.services(), m_view));
    } else if (key == tag::OdStat) {
        image->setToolTip(enquirycards::orderPeriodHint(b->UserData10.toInt()));
        // The order-period icon is hidden only when UserData9 is "0"; its hint is built from
        // UserData10 as a number.
        closeUp(b->UserData9 != QLatin1String("0"));
    } else if (key == tag::Bak) {
        closeUp(enquirycards::showRemarkIcon(image, b->UserData5, m_context.services(), m_view));
    }
}

// ---- lookups -------------------------------------------------------------------------------------------------------

void OrderBands::showDocumentPictures(TkqImage* image, const QString& docId) const
{
    // Document pictures use the CarImgNum column of the document counts table, looked up by DocID.
    const int n = pictureCount(m_tables.docImgNum, docId, QStringLiteral("CarImgNum"));
    image->setVisible(n >= 0);
    image->setToolTip(orderPicturesHint(n));
}

// Reads every row whatever filter the grid left on the table, and puts the filter back.
template <typename Fn>
static void eachRow(MemTable* table, Fn fn)
{
    if (!table || !table->active())
        return;
    // The filter and the current row are saved so that both can be put back once every row has
    // been read.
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
        // The scan stops at the first cancellable part of the order.
        return !found;
    });
    return found;
}

int OrderBands::pictureCount(MemTable* counts, const QString& docId, const QString& field) const
{
    if (!counts || !counts->active() || docId.isEmpty())
        return -1;
    const QList<int> rows = bandcontrols::rowsWithKey(counts, QStringLiteral("DocID"), docId);
    // Only the first row with the key counts; a missing row gives -1, not 0.
    return rows.isEmpty() ? -1 : counts->value(rows.first(), field).toInt();
}

QList<ConfigRow> OrderBands::configRows(const QString& inqPartId) const
{
    QList<ConfigRow> rows;
    MemTable* config = m_tables.config;
    if (!config || !config->active() || inqPartId.isEmpty())
        return rows;
    // Every configuration row of the enquiry part is returned, in the table's order.
    for (int r : bandcontrols::rowsWithKey(config, QStringLiteral("DocEntry"), inqPartId))
        rows.append({config->value(r, u"Name").toString(), config->value(r, u"CfgValue").toString()});
    return rows;
}

std::optional<QString> OrderBands::enquiryRemark(const QString& inqPartId) const
{
    MemTable* remarks = m_tables.remarks;
    if (!remarks || !remarks->active() || inqPartId.isEmpty())
        return std::nullopt;
    const QList<int> rows = bandcontrols::rowsWithKey(remarks, QStringLiteral("DocEntry"), inqPartId);
    if (rows.isEmpty())
        return std::nullopt;
    // Only the first remark row counts. An absent row is nullopt, which differs from a present but
    // empty remark.
    return remarks->value(rows.first(), u"Remark").toString();
}

}  // namespace orderbands
