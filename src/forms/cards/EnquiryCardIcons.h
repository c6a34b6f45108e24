#pragma once
// The small pictures of the enquiry cards, drawn by the program: the chat and picture icons, the quality badges
// of a quotation and of a wanted part, the order-period clock and the remark note. 16 x 16 each. The purchasing
// cards use them too.

#include <QPixmap>

namespace enquirycards {

QPixmap chatIcon();
QPixmap pictureIcon();
QPixmap orderPeriodIcon();
QPixmap remarkIcon();
// Badges of the quality image list by index (0 genuine, 2 used grade, 8 OE supplier, 9 imported, 10 Taiwan,
// 11 domestic, 12 a new part wanted, 13 a used part wanted); a neutral badge for any other index.
QPixmap qualityBadge(int index);

}  // namespace enquirycards
