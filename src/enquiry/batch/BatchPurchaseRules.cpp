/*
 * Holds the widget-free decisions of the batch purchase. Part rows read "CanPch" through
 * purchasable() to get their button and tick. takeQuotation copies a quotation row into whichever
 * part record is current. cartLines and cartParams turn the ticked rows into the numbered cart
 * request.
 */
#include "enquiry/batch/BatchPurchaseRules.h"

#include "platform/core/MemTable.h"

namespace batchpurchase {

bool purchasable(const QVariant& canPch)
{
    // Compares the value as trimmed text, so a number 1 or the text " 1 " counts as purchasable. A
    // 0, an empty value or a null value does not.
    return canPch.toString().trimmed() == u"1";
}

PriceButton priceButton(const QVariant& canPch, int prcNum)
{
    if (!purchasable(canPch))
        return {QStringLiteral("不可采购"), false};
    // PrcNum 1 is the value the form writes when it takes a part's only quotation by itself.
    if (prcNum == 1)
        return {QStringLiteral("无需选择"), false};
    return {QStringLiteral("选择价格"), true};
}

bool mayTick(const QString& defPrcId, const QVariant& canPch)
{
    return !defPrcId.trimmed().isEmpty() && purchasable(canPch);
}

QString configText(const QList<enquirycards::ConfigRow>& rows, const QString& remark)
{
    QString config;
    // Example: the rows ("颜色", " 红 ") and ("型号", "") with remark "急" build "  颜色：红", which trims
    // to "颜色：红", and the result is "颜色：红;急". An empty remark leaves a trailing ";".
    for (const enquirycards::ConfigRow& r : rows) {
        const QString value = r.value.trimmed();
        if (!value.isEmpty())
            config += QStringLiteral("  ") + r.name + QStringLiteral("：") + value;
    }
    config = config.trimmed();
    const QString text = config.isEmpty() ? remark.trimmed() : config + u';' + remark.trimmed();
    // Texts up to 28 characters pass unchanged. Longer ones keep 28 characters plus "...", 31 in
    // all.
    return text.size() > 28 ? text.left(28) + QStringLiteral("...") : text;
}

void takeQuotation(MemTable& parts, const MemTable& prices, int priceRow, int prcNum)
{
    // Writes into the table's current record, so the caller must first position it, as the form
    // does with setRecNo.
    parts.edit();
    parts.setValue(u"DefPrcID", prices.value(priceRow, u"DatarowID"));
    parts.setValue(u"PrcNum", prcNum);
    parts.setValue(u"Price", prices.value(priceRow, u"Price"));
    parts.setValue(u"OfferQty", prices.value(priceRow, u"Quality"));
    for (const char16_t* f : {u"QltBak", u"PriceBak", u"OdStat", u"ODDay"})
        parts.setValue(f, prices.value(priceRow, f));
    parts.post();
}

ParamText detailParams(const QString& inquiryId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 9).add(QStringLiteral("ResultDataset"), 1).add(QStringLiteral("InquiryID"), inquiryId);
    return p;
}

QList<CartLine> cartLines(const MemTable& parts)
{
    QList<CartLine> out;
    for (int row = 0; row < parts.recordCount(); ++row) {
        const QString price = parts.value(row, u"DefPrcID").toString().trimmed();
        // A row is skipped unless all three hold: it is ticked, it is purchasable and it has a
        // chosen DefPrcID.
        if (!parts.value(row, u"Sele").toBool() || !purchasable(parts.value(row, u"CanPch")) || price.isEmpty())
            continue;
        out.append({price, parts.value(row, u"Num").toInt(), parts.value(row, u"PurBak").toString()});
    }
    return out;
}

ParamText cartParams(const QList<CartLine>& lines)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6);
    // Numbering starts at 1. Two lines give InqPrcID1, Num1, PurBak1, InqPrcID2, Num2, PurBak2,
    // then PriceCount=2. No lines give only DataAction and PriceCount=0.
    for (int i = 0; i < lines.size(); ++i) {
        const QString n = QString::number(i + 1);
        p.add(QStringLiteral("InqPrcID") + n, lines.at(i).priceId);
        p.add(QStringLiteral("Num") + n, lines.at(i).num);
        p.add(QStringLiteral("PurBak") + n, lines.at(i).purBak);
    }
    p.add(QStringLiteral("PriceCount"), int(lines.size()));
    return p;
}

}  // namespace batchpurchase
