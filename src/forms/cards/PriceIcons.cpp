/*
 * Sets up the TkqImage icons beside a quotation's price. Each function gives the image its tooltip
 * and a click handler that opens an information message through UiServices over the given widget.
 * Texts and pictures come from EnquiryCardText and EnquiryCardIcons. The two bool returns let the
 * card hide an icon that has nothing to say.
 */
#include "forms/cards/PriceIcons.h"

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/widgets/UiServices.h"

namespace enquirycards {

namespace {

// A click on the icon tells `text` over `over`.
void tellOnClick(kq::TkqImage* image, const QString& text, ui::UiServices& services, QWidget* over)
{
    // The text is copied into the handler, while services is captured by reference and over as a
    // pointer, so both must outlive the image.
    image->events.OnClick = [text, &services, over](QObject*) {
        services.messageDlg(text, ui::Icon::Information, ui::Ok, over);
    };
}

}  // namespace

void showQualityIcon(kq::TkqImage* image, const QString& quality, const QString& remark, ui::UiServices& services,
                     QWidget* over)
{
    image->setPicture(qualityBadge(qualityImage(quality)));
    image->setToolTip(remark);
    tellOnClick(image, qualityClickText(quality, remark), services, over);
}

bool showInvoiceIcon(kq::TkqImage* image, const QString& billType, ui::UiServices& services, QWidget* over)
{
    const QString hint = invoiceHint(billType);
    image->setPicture(kq::invoiceKindIcon(billType));
    image->setToolTip(hint);
    tellOnClick(image, QStringLiteral("此配件开票类型为：") + hint, services, over);
    // Picture, hint and handler are set even for an unnamed kind; only the false return tells the
    // card to hide the icon.
    return !hint.isEmpty();
}

bool showRemarkIcon(kq::TkqImage* image, const QString& remark, ui::UiServices& services, QWidget* over)
{
    image->setToolTip(remark);
    tellOnClick(image, remark, services, over);
    return !remark.isEmpty();
}

}  // namespace enquirycards
