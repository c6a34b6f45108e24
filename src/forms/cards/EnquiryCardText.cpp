/*
 * Turns the raw codes and values of an enquiry, its parts and its quotations into the texts,
 * colours, hints and button flags the cards show, and into the filter lines of the list search.
 * Status strings are compared against the shared code constants with is(). The tests run in a
 * fixed order and the first match returns, so earlier tests win. StyledText bundles text, colour
 * and hint so that a caller can set a label in one step.
 */
#include "forms/cards/EnquiryCardText.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/ListRequestLines.h"
#include "remote/uTools.h"

namespace enquirycards {

using namespace kq::codes;

namespace {

// Plain equality: a code that differs in case or carries spaces counts as no match.
bool is(const QString& value, const QString& code)
{
    return value == code;
}

}  // namespace

StyledText enquiryStatusText(const QString& status, const QString& inqStats, const QString& subEqSt,
                             const QString& brkReson)
{
    const QString head = QStringLiteral("单据状态：");
    // The voided record status is tested before the processing status, so a voided enquiry reads
    // as voided whatever inqStats holds.
    if (is(status, recVoided))
        return {head + QStringLiteral("已作废"), kBlack, {}};
    if (is(inqStats, pstNotSubmitted))
        return {head + QStringLiteral("未提交"), kStatusBlue, {}};
    if (is(inqStats, pstPending))
        return {head + (is(subEqSt, ssHasSolution) ? QStringLiteral("报价中(有方案)") : QStringLiteral("报价中")),
                kStatusBlue, {}};
    if (is(inqStats, pstConfirmed))
        return {head + QStringLiteral("已完成"), kStatusBlue, {}};
    // Only the refused case carries a hint: brkReson is passed through as the label's hint.
    if (is(inqStats, pstCancelled))
        return {head + QStringLiteral("无法报价"), kStatusBlue, brkReson};
    return {head + QStringLiteral("未知"), kStatusBlue, {}};
}

QString cardDate(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
}

QString quotationDateText(const QString& inqStats, const QDateTime& expected, const QDateTime& completed,
                          const QDateTime& refused)
{
    // A pending enquiry without a valid expected time falls through. No later test matches it, so
    // it ends at the bare label on the last line, as does any unknown status.
    if (is(inqStats, pstPending) && expected.isValid())
        return QStringLiteral("预计报价时间：") + cardDate(expected);
    // The completed and refused dates are not checked. An invalid one gives an empty cardDate, so
    // the label stands alone.
    if (is(inqStats, pstConfirmed))
        return QStringLiteral("完成报价时间：") + cardDate(completed);
    if (is(inqStats, pstCancelled))
        return QStringLiteral("无法报价时间：") + cardDate(refused);
    return QStringLiteral("预计报价时间：");
}

QString entryDateText(const QDateTime& submitted, const QDateTime& created)
{
    if (submitted.isValid())
        return QStringLiteral("提交时间：") + cardDate(submitted);
    return QStringLiteral("录入时间：") + cardDate(created);
}

QString vehicleText(const QString& ownerName, const QString& plate)
{
    // A plate of only spaces counts as none. Owner "A" with plate " " gives "A"; with plate " X1 "
    // it gives "A(X1)".
    const QString p = plate.trimmed();
    return p.isEmpty() ? ownerName : ownerName + u'(' + p + u')';
}

StyledText carModelText(const QString& carTypeName, int carTypeOrigin)
{
    // Any non-zero origin counts as custom. The custom hint is the warning, a carriage return,
    // then the name; a standard model's hint is just its name.
    if (carTypeOrigin != 0)
        return {carTypeName, kRed, QStringLiteral("此车型为用户自定义，非系统标准车型！\r") + carTypeName};
    return {carTypeName, kBlack, carTypeName};
}

QString invoiceHint(const QString& billType)
{
    if (is(billType, invOrdinary))
        return QStringLiteral("普通发票");
    if (is(billType, invVat))
        return QStringLiteral("增值税发票");
    return {};
}

QString invoiceClickText(const QString& billType)
{
    // For a bill type without a name, the text ends right after the colon, because invoiceHint
    // returns an empty string.
    return QStringLiteral("此单开票类型为：") + invoiceHint(billType);
}

QString carPicturesHint(int count)
{
    return QStringLiteral("此车型上传图片：") + QString::number(count) + QStringLiteral("张");
}

QString partPicturesHint(int count)
{
    return QStringLiteral("此配件上传图片：") + QString::number(count) + QStringLiteral("张");
}

EnquiryButtons enquiryButtons(const QString& status, const QString& inqStats, const QString& subEqSt,
                              const QString& lastLinkId, bool hasEffectiveQuote)
{
    EnquiryButtons b;
    const bool draft = is(status, recDraft);
    // Car pictures are offered for every status except voided. The editing buttons (change car,
    // add part, submit, void) appear only for a draft.
    b.carPictures = !is(status, recVoided);
    b.changeCar = b.addPart = b.submit = b.voidDocument = draft;
    // The solution button needs all three conditions: a platform solution, a pending quote and a
    // live record. Failing that, a set lastLinkId shows the link back to the original; with
    // neither, the button stays Hidden.
    if (is(subEqSt, ssHasSolution) && is(inqStats, pstPending) && is(status, recLive))
        b.solution = SolutionButton::Solution;
    else if (!lastLinkId.isEmpty())
        b.solution = SolutionButton::Original;
    b.copy = is(inqStats, pstConfirmed) || is(inqStats, pstCancelled);
    b.batchPurchase = hasEffectiveQuote;
    // The caption shows until the enquiry is completed. The icon also needs a live record, so a
    // draft shows the caption without the icon.
    b.wholeChatCaption = !is(inqStats, pstConfirmed);
    b.wholeChat = b.wholeChatCaption && is(status, recLive);
    return b;
}

StyledText partNameText(int position, const QString& partName, int partType)
{
    // Position 3 and name "X" give "3.X".
    const QString text = QString::number(position) + u'.' + partName;
    if (partType != 0)
        return {text, kRed, QStringLiteral("此配件为用户自定义，非系统标准配件！")};
    return {text, kBlack, {}};
}

std::optional<QString> solutionLinkText(int lastKind, int nextKind, const QString& subEqSt, const QString& templateText)
{
    static const QStringList kTexts{QStringLiteral("正常"), QStringLiteral("合并"), QStringLiteral("拆分"),
                                    QStringLiteral("替换"), QStringLiteral("无法报价")};
    int kind;
    // A next kind is used only when the platform has a solution; otherwise the last kind is used,
    // and a negative last kind hides the link. For example, nextKind 2 with a solution gives the
    // third text, while nextKind 2 without one and lastKind 0 gives the first.
    if (nextKind >= 0 && is(subEqSt, ssHasSolution))
        kind = nextKind;
    else if (lastKind < 0)
        return std::nullopt;
    else
        kind = lastKind;
    // Both branches above leave a kind of 0 or more. Kinds 5 and above fall back to templateText.
    return kind < kTexts.size() ? kTexts.at(kind) : templateText;
}

QString partStatusText(const QString& inqStats)
{
    if (is(inqStats, pstNotSubmitted))
        return QStringLiteral("未提交");
    if (is(inqStats, pstPending))
        return QStringLiteral("报价中");
    if (is(inqStats, pstConfirmed))
        return QStringLiteral("已完成");
    if (is(inqStats, pstCancelled))
        return QStringLiteral("无法报价");
    return QStringLiteral("未知");
}

ConfigText configText(const QList<ConfigRow>& rows, const QString& remark, const QString& partInqStats)
{
    QString config;
    // Rows with blank values are skipped. Each kept row adds two spaces, its name, a full-width
    // colon and its trimmed value.
    for (const ConfigRow& r : rows) {
        const QString value = r.value.trimmed();
        if (!value.isEmpty())
            config += QStringLiteral("  ") + r.name + QStringLiteral("：") + value;
    }
    // The remark follows a ';' only when some configuration was kept, so a remark on its own has
    // no separator. Rows with an empty remark leave the text ending in ';'.
    const QString text = config.isEmpty() ? remark : config + u';' + remark;
    ConfigText out;
    // A 30-character text shows its first 28 characters plus "...", while a 28-character text
    // shows whole.
    out.shown = text.size() > 28 ? text.left(28) + QStringLiteral("...") : text;
    // The prompt replaces the shown text only when the text is empty and the part is pending. The
    // hint is still built from the empty text.
    if (text.isEmpty() && is(partInqStats, pstPending)) {
        out.shown = kDescribePrompt;
        out.prompt = true;
    }
    // The hint wraps the full text, not the cut one.
    out.hint = WrapEvery(text, 39);
    return out;
}

QString supplierText(const QString& supplyName, const QString& userName)
{
    return supplyName + u'(' + userName + u')';
}

QString priceText(const std::optional<Money>& price)
{
    return price ? QStringLiteral("￥") + price->toFixed(2) : QString();
}

CartLink cartLink(bool effective)
{
    if (effective)
        return {QStringLiteral("加入购物车"), true};
    return {QStringLiteral("报价已失效"), false};
}

int qualityImage(const QString& quality)
{
    struct Entry {
        const QString& id;
        int image;
    };
    // These indices match the badges drawn in EnquiryCardIcons.cpp. A quality not listed gives -1,
    // which qualityBadge draws as the neutral badge.
    const Entry table[] = {{pqGenuine, 0},  {pqUsedGrade, 2}, {pqOESupplier, 8},
                           {pqImported, 9}, {pqTaiwan, 10},   {pqDomestic, 11}};
    for (const Entry& e : table)
        if (quality == e.id)
            return e.image;
    return -1;
}

QString qualityClickText(const QString& quality, const QString& qualityRemark)
{
    QString text = QStringLiteral("该价格所提供的配件品质为：") + PartQualityText(quality);
    // The remark is added in full-width brackets only when it is not empty.
    if (!qualityRemark.isEmpty())
        text += QStringLiteral("（") + qualityRemark + QStringLiteral("）");
    return text;
}

QString orderPeriodHint(int days)
{
    return QStringLiteral("订货期：") + QString::number(days) + QStringLiteral("天");
}

QStringList searchLines(const SearchInput& in)
{
    paging::FilterLines lines;
    // Lines come out in call order, which is the order they are sent.
    lines.text(QStringLiteral("PartName"), in.partName);
    lines.text(QStringLiteral("PlateNum"), in.plate);
    if (in.purchasableOnly)
        lines.exact(QStringLiteral("PchCheck"), QStringLiteral("1"));
    // Owner, document number and date range count only while the second row is shown, so values
    // left in a hidden row are not searched.
    if (in.moreShown) {
        lines.exact(QStringLiteral("KQOwnID"), in.ownerId);
        lines.text(QStringLiteral("DocNum"), in.docNum);
        lines.entered(in.from, in.to);
    }
    return lines.lines();
}

QStringList countFilterLines(const QStringList& lastSearch, bool purchasableTicked)
{
    static const QString kPch = QStringLiteral("PchCheck=1");
    QStringList lines = lastSearch;
    // The contains check stops the line from appearing twice when the last search already had it.
    // Unticking the box now does not remove a line the last search carried.
    if (purchasableTicked && !lines.contains(kPch))
        lines << kPch;
    return lines;
}

QList<StatusChoice> statusChoices(bool voidedList)
{
    // The voided list offers one choice, with an empty status, like "all" in the ordinary list.
    if (voidedList)
        return {{QStringLiteral("已作废"), {}}};
    return {{QStringLiteral("全部状态"), {}},
            {QStringLiteral("未提交"), pstNotSubmitted},
            {QStringLiteral("报价中"), pstPending},
            {QStringLiteral("已完成"), pstConfirmed},
            {QStringLiteral("无法报价"), pstCancelled}};
}

}  // namespace enquirycards
