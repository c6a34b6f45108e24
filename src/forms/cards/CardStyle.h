#pragma once
// The named sizes and colours of the card lists (enquiries, orders, delivery notes, cancellations, returns). A card
// file names what it means ("the ordinary text", "a column head") and reads the value here, so one look is kept in
// one place and a change of it reaches every list.

#include <QColor>

namespace cardstyle {

// ---- colours ----
inline const QColor ink(51, 51, 51);              // the ordinary text of a card
inline const QColor accent(66, 123, 189);         // buttons, head strips, tree buttons
inline const QColor cardBack(234, 239, 246);      // the head of a card (an enquiry, an order, a delivery note)
inline const QColor cardBorder(196, 208, 226);    // the frame around a card
inline const QColor lineGrey(222, 228, 236);      // rules between the columns and rows of a card
inline const QColor headerGrey(236, 239, 243);    // column heads of order and cancellation cards
inline const QColor headerGreyPale(238, 242, 247);  // column heads of return cards
inline const QColor headerGreyWarm(243, 244, 243);  // column heads of enquiry cards
inline const QColor headerInk(96, 104, 115);      // the text of column heads
inline const QColor priceRed(200, 40, 40);        // prices and amounts
inline const QColor warningRed(255, 0, 0);        // refusals, deletions, badges
inline const QColor linkBlue(0, 0, 255);          // statuses and links that open more
inline const QColor purple(128, 0, 128);          // the customer's own part numbers
inline const QColor white(255, 255, 255);
inline const QColor page(244, 246, 249);       // the page the cards of a list or a detail lie on
inline const QColor linkDeep(30, 99, 196);        // an order number that opens the order
inline const QColor linkHot(255, 102, 0);         // a link under the mouse
inline const QColor noteGrey(102, 102, 102);      // a remark beside the main text
inline const QColor resultRed(204, 0, 0);         // the outcome of a return

// ---- sizes, in pixels ----
inline constexpr int fontPixels = 12;    // the card font
inline constexpr int textHeight = 20;    // one line of card text
inline constexpr int iconSize = 16;      // badges and small pictures
inline constexpr int buttonHeight = 24;  // a command button of a card head

}  // namespace cardstyle
