// Review pictures of the tab control in the configurations the chat uses, plus the other orientations and outline
// styles. They are checked by eye; the assertions pin what the picture must show.

#include "TabControlFixture.h"

#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QSet>
#include <gtest/gtest.h>

using namespace kq;
using tabtest::TestTabs;

namespace {

// The page colour of the side-panel tabs, read from the same integer that configureChat uses for
// its end colour.
const QColor pageColor = ui::bgrColor(16577257);

void colourPages(TestTabs& c)
{
    for (int i = 0; i < c.Tabcount(); ++i)
        c.tab(i).Color = QColor(255, 255, 255);
}

// A page inside the card, so the pictures show the control as the window will.
QLabel* addPage(TestTabs& c, const QString& text)
{
    // The label is a child of the control, which deletes it with itself.
    auto* page = new QLabel(text, &c);
    page->setAlignment(Qt::AlignCenter);
    page->setStyleSheet(QStringLiteral("color: #6a7a8c;"));
    page->setFont(tabtest::tabFont());
    return page;
}

}  // namespace

TEST(TabScreenshots, ChatWindowStripMultiRowHotTabAndHint)
{
    // Twelve captions in 780 pixels make the multi-line strip wrap, which the rowCount assert
    // checks before anything is hovered.
    TestTabs c;
    tabtest::configureChat(c);
    c.resize(780, 200);
    c.addTabs({"华东汽配", "京城汽车配件", "Service", "广州恒通", "A&B 汽配", "申城澄驰 4S 店", "杭州远航", "南京顺达汽配", "苏州新锐",
               "成都蓉城汽配", "重庆山城", "西安秦川配件"});
    c.tab(4).Caption = Tkqcustomtabcontrol::Datacaption(QStringLiteral("A&B 汽配"));
    colourPages(c);
    // Two tabs carry the marker and tab 3 is current, so the picture shows a marked tab, the
    // current tab and a hovered tab together.
    c.tab(6).Msghint = true;
    c.tab(9).Msghint = true;
    c.setTabindex(3);
    addPage(c, QStringLiteral("会话内容"));
    c.show();
    tabtest::settle();
    ASSERT_GE(c.Layout().rowCount(), 2);
    // Hover a tab of the front row.
    QTest::mouseMove(&c, c.tabCenter(1));
    tabtest::settle();
    EXPECT_EQ(c.Hottrackindex(), 1);
    EXPECT_TRUE(testsupport::saveScreenshot(&c, QStringLiteral("chat_tabs_chat_strip")));
}

TEST(TabScreenshots, ChatWindowSingleRowWithDropMarker)
{
    TestTabs c;
    tabtest::configureChat(c);
    c.resize(780, 140);
    c.addTabs({"华东汽配", "京城汽车配件", "广州恒通", "杭州远航"});
    colourPages(c);
    c.tab(3).Msghint = true;
    c.setTabindex(0);
    c.show();
    tabtest::settle();
    // The short first move leaves the press point before the pointer reaches tab 2. The drag must
    // be live when the picture is taken, and the release afterwards ends it.
    const QPoint from = c.tabCenter(0);
    QTest::mousePress(&c, Qt::LeftButton, {}, from);
    QTest::mouseMove(&c, from + QPoint(20, 0));
    QTest::mouseMove(&c, c.tabCenter(2));
    ASSERT_TRUE(c.Dragging());
    EXPECT_TRUE(testsupport::saveScreenshot(&c, QStringLiteral("chat_tabs_chat_drag")));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, c.tabCenter(2));
}

TEST(TabScreenshots, SidePanelSingleRow)
{
    TestTabs c;
    tabtest::configureSidePanel(c);
    // At 295 pixels the four tabs fit without a scroller; narrowed to 200, the same tabs need one.
    c.resize(295, 220);
    c.addTabs({"参与人员", "单据信息", "共享文件", "消息记录"});
    for (int i = 0; i < 4; ++i)
        c.tab(i).Color = pageColor;
    c.setTabindex(0);
    addPage(c, QStringLiteral("参与人员"));
    c.show();
    tabtest::settle();
    EXPECT_FALSE(c.Layout().scrollerNeeded()) << "the four pages fit the panel";
    EXPECT_TRUE(testsupport::saveScreenshot(&c, QStringLiteral("chat_tabs_side_panel")));

    c.resize(200, 220);
    tabtest::settle();
    ASSERT_TRUE(c.Layout().scrollerNeeded());
    EXPECT_TRUE(testsupport::saveScreenshot(&c, QStringLiteral("chat_tabs_side_panel_scrolled")));
}

TEST(TabScreenshots, OrientationsAndStyles)
{
    QWidget sheet;
    sheet.setStyleSheet(QStringLiteral("background: #f0f0f0;"));
    auto* grid = new QGridLayout(&sheet);
    // Six controls fill a two-column grid, each pairing an orientation with an outline style. Even
    // cells get soft corners, and tab 2 is disabled in every control.
    const std::pair<Tkqtaborientation, Tkqtabstyle> cells[] = {
        {Tkqtaborientation::Totop, Tkqtabstyle::Tssingleslant},   {Tkqtaborientation::Tobottom, Tkqtabstyle::Tsdoubleslant},
        {Tkqtaborientation::Toleft, Tkqtabstyle::Tscutcorner},    {Tkqtaborientation::Toright, Tkqtabstyle::Tsbackslant},
        {Tkqtaborientation::Totop, Tkqtabstyle::Tssquarecorners}, {Tkqtaborientation::Tobottom, Tkqtabstyle::Tsroundcorners},
    };
    // A small filled circle, used as the tab image on the right-hand control.
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    {
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(60, 140, 220));
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 10, 10);
    }
    int n = 0;
    for (const auto& [o, s] : cells) {
        auto* c = new TestTabs;
        c->setFont(tabtest::tabFont());
        c->setTaborientation(o);
        c->setTabstyle(s);
        c->setSoftcorners(n % 2 == 0);
        c->setBackgroundcolor(QColor(240, 240, 240));
        c->setEndcolor(QColor(240, 240, 240));
        c->setShowmenubutton(true);
        c->addTabs({"订单", "发货单", "退货", "账户"});
        c->tab(2).Enabled = false;
        if (n >= 2 && n <= 3) {  // left and right tabs: turned text, with images on the right-hand ones
            c->setTextorientation(TOrientation::orVertical);
            if (n == 3) {
                c->setImages({dot});
                for (int i = 0; i < 4; ++i)
                    c->tab(i).Imageindex = 0;
                c->setImageposition(Tkqimageposition::Iptop);
            }
        }
        c->setTabindex(1);
        c->setMinimumSize(300, 160);
        grid->addWidget(c, n / 2, n % 2);
        ++n;
    }
    sheet.resize(640, 520);
    sheet.show();
    tabtest::settle();
    EXPECT_TRUE(testsupport::saveScreenshot(&sheet, QStringLiteral("chat_tabs_orientations")));
    // Each strip lies on the side its orientation names and shows the current (second) tab; the strips along the top
    // and the bottom hold all four, the short upright ones scroll.
    const auto controls = sheet.findChildren<TestTabs*>();
    ASSERT_EQ(controls.size(), 6);
    for (TestTabs* c : controls) {
        QRect band;
        QSet<int> found;
        // Samples every second pixel with Tabatpos, collecting the tabs hit and the strip's
        // bounding box.
        for (int y = 0; y < c->height(); y += 2)
            for (int x = 0; x < c->width(); x += 2)
                if (const int t = c->Tabatpos(x, y); t >= 0) {
                    band |= QRect(x, y, 1, 1);
                    found.insert(t);
                }
        const QPoint mid = c->rect().center();
        // Labels failures with the orientation, since all six controls are checked in one loop.
        SCOPED_TRACE(int(c->Taborientation()));
        const bool upright =
            c->Taborientation() == Tkqtaborientation::Toleft || c->Taborientation() == Tkqtaborientation::Toright;
        EXPECT_EQ(found, upright ? QSet<int>({1}) : QSet<int>({0, 1, 2, 3}));
        EXPECT_EQ(c->Tabindex(), 1);
        // The strip's bounding box must lie wholly on the side of the centre that its orientation
        // names.
        switch (c->Taborientation()) {
        case Tkqtaborientation::Totop: EXPECT_LT(band.bottom(), mid.y()); break;
        case Tkqtaborientation::Tobottom: EXPECT_GT(band.top(), mid.y()); break;
        case Tkqtaborientation::Toleft: EXPECT_LT(band.right(), mid.x()); break;
        case Tkqtaborientation::Toright: EXPECT_GT(band.left(), mid.x()); break;
        }
    }
}
