// The scroll box's bars paint from a kept picture while nothing they show has changed: what the user sees is what
// a plain scroll bar of the same range, step and position paints, before and after the grid grows or is scrolled.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace kq;

namespace {

QImage plainBarLike(const QScrollBar& bar, QWidget* window)
{
    QScrollBar plain(bar.orientation(), window);
    plain.setGeometry(bar.geometry());
    plain.setRange(bar.minimum(), bar.maximum());
    plain.setPageStep(bar.pageStep());
    plain.setSingleStep(bar.singleStep());
    plain.setValue(bar.value());
    return plain.grab().toImage();
}

TEST(ScrollBoxBarPicture, PaintsAsAPlainBarThroughGrowthAndScrolling)
{
    TkqScrollBox box;
    box.resize(400, 300);
    TkqPanelGrid* grid = box.ItemsAppen();
    grid->resize(grid->width(), 2000);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QScrollBar* bar = box.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_GT(bar->height(), 200);

    const struct {
        const char* step;
        int gridHeight;
        int value;
    } steps[] = {{"first paint", 2000, 0},   {"painted again", 2000, 0}, {"scrolled", 2000, 500},
                 {"grid grown", 5000, 500}, {"grid shrunk", 900, 100}};
    for (const auto& s : steps) {
        grid->resize(grid->width(), s.gridHeight);
        bar->setValue(s.value);
        const QImage shown = bar->grab().toImage();
        EXPECT_EQ(shown, plainBarLike(*bar, &box)) << s.step;
    }
}

}  // namespace
