/*
 * Builds the parts of the card area that the detail dialogs share: a scroll box painted in the
 * page colour, a panel grid one band wide with fixed margins, and a single-shot reload timer. The
 * caller puts the grid into the box and its bands onto the grid, and starts the timer after a band
 * command.
 */
#include "purchasing/orders/DetailCards.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include "forms/cards/CardStyle.h"

#include <QPalette>
#include <QTimer>

namespace orderbands {

kq::TkqScrollBox* detailScrollBox(QWidget* parent)
{
    auto* scrollBox = new kq::TkqScrollBox(parent);
    scrollBox->setObjectName(QStringLiteral("scrollBox"));
    // Both the viewport and the content widget are filled, so no strip outside the content shows
    // the default background.
    for (QWidget* w : {scrollBox->viewport(), scrollBox->content()}) {
        QPalette page = w->palette();
        page.setColor(QPalette::Window, cardstyle::page);
        w->setPalette(page);
        w->setAutoFillBackground(true);
    }
    return scrollBox;
}

kq::TkqPanelGrid* detailGrid(ui::UiServices& services)
{
    auto* grid = new kq::TkqPanelGrid;
    grid->setObjectName(QStringLiteral("grid"));
    // The width is kBandWidth plus the left and right margins (5 + 5); the height of 100 is only a
    // starting value.
    grid->setGeometry(0, 0, kDetailGridWidth, 100);
    grid->style().Color = cardstyle::page;
    grid->Leftwidth = 5;
    grid->Rightwidth = 5;
    grid->Topwidth = 5;
    grid->Bottomwidth = 10;
    grid->setUiServices(&services);
    return grid;
}

QTimer* reloadTimer(QObject* parent, std::function<void()> reload)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("tmr1"));
    timer->setSingleShot(true);
    timer->setInterval(100);
    // The parent is the connection's context, so the reload is never run after the dialog is
    // destroyed.
    QObject::connect(timer, &QTimer::timeout, parent, [timer, reload = std::move(reload)] {
        timer->stop();
        reload();
    });
    return timer;
}

}  // namespace orderbands
