#pragma once
// The card area the order detail and the delivery-note detail dialogs share: a scroll box on the order views' page
// colour holding a panel grid one band wide. Each dialog puts its own bands on the grid.

#include "purchasing/orders/OrderBands.h"

#include <functional>

class QObject;
class QTimer;
class QWidget;
namespace kq {
class TkqPanelGrid;
class TkqScrollBox;
}  // namespace kq
namespace ui {
class UiServices;
}

namespace orderbands {

// A detail dialog's width for its cards: a band and the grid's margins.
inline constexpr int kDetailGridWidth = kBandWidth + 10;

// The scroll box ("scrollBox") on the page colour, not yet in a layout.
kq::TkqScrollBox* detailScrollBox(QWidget* parent);
// The panel grid ("grid"), kDetailGridWidth wide, with margins of 5 pixels (10 below) on the page colour.
kq::TkqPanelGrid* detailGrid(ui::UiServices& services);
// The dialog's reload timer ("tmr1", once, 100 ms after it is started): `reload` runs from the event loop, so the
// band that asked for it is not freed inside its own event.
QTimer* reloadTimer(QObject* parent, std::function<void()> reload);

}  // namespace orderbands
