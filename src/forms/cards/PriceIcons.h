#pragma once
// The small icons beside a quotation's price on the cards (the enquiry's quotations, the cart's lines, the
// purchased parts): the quality badge, the invoice kind and the price remark. Each shows its meaning as its hint
// and tells it in a message when clicked; where it stands and whether it shows is the card's.

#include <QString>

class QWidget;
namespace kq {
class TkqImage;
}
namespace ui {
class UiServices;
}

namespace enquirycards {

// The badge of `quality` (a neutral one for a quality without its own), with the quality remark as its hint.
void showQualityIcon(kq::TkqImage* image, const QString& quality, const QString& remark, ui::UiServices& services,
                     QWidget* over);
// The picture of the invoice kind `billType`, its name as the hint. False when the kind has no name (no icon).
bool showInvoiceIcon(kq::TkqImage* image, const QString& billType, ui::UiServices& services, QWidget* over);
// The price remark as the hint. False when there is none (no icon).
bool showRemarkIcon(kq::TkqImage* image, const QString& remark, ui::UiServices& services, QWidget* over);

}  // namespace enquirycards
