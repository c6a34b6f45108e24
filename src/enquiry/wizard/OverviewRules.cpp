/*
 * Builds the request parameters for the wizard's preview and contact-person lookups, and decides
 * how the invoice combo is filled and which invoice kind "确定" writes. The two invoice functions
 * work as a pair: the enabled flag and selected index that invoiceCombo produces are what
 * invoiceKindToWrite reads later. Nothing here keeps state.
 */
#include "enquiry/wizard/OverviewRules.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"

namespace guideoverview {

namespace text {
QString lineCount(int n) { return QStringLiteral("共") + QString::number(n) + QStringLiteral("个配件项目"); }
}  // namespace text

ParamText previewParams(const QString& kqOwnId, const QString& carTpOrg, const QString& carId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1);
    p.add(QStringLiteral("KQOwnID"), kqOwnId);
    p.add(QStringLiteral("CarTpOrg"), carTpOrg);
    p.add(QStringLiteral("CarID"), carId);
    return p.setResultDataset(true);
}

ParamText staffParams()
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 4);
    p.add(QStringLiteral("SelKind"), 4);
    return p.setResultDataset(true);
}

InvoiceCombo invoiceCombo(const QString& blHisId, const QString& billType, int defaultItem)
{
    InvoiceCombo c;
    // Without a blHisId the combo stays disabled, showing only notSet with that item selected.
    if (blHisId.isEmpty()) {
        c.items = {text::notSet};
        c.selected = 0;
        return c;
    }
    c.enabled = true;
    c.items = {text::noInvoice};
    if (billType == kq::codes::invOrdinary)
        c.items << text::ordinaryInvoice;
    else if (billType == kq::codes::invVat)
        c.items << text::vatInvoice;
    // For example, an ordinary kind gives two items: defaultItem 2 selects index 1, while
    // defaultItem 3 gives index 2, which is out of range, so nothing is selected (-1).
    const int index = defaultItem > 0 ? defaultItem - 1 : 0;
    c.selected = index < c.items.size() ? index : -1;
    return c;
}

std::optional<QString> invoiceKindToWrite(bool comboEnabled, int selected, const QString& companyBillType)
{
    const QString none = kq::codes::invNone;
    if (!comboEnabled)
        return none;
    if (selected < 0)
        return std::nullopt;
    if (selected == 0 || companyBillType.isEmpty())
        return none;
    return companyBillType;
}

}  // namespace guideoverview
