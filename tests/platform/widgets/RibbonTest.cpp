/*
 * Exercises the ribbon bar, its backstage view and the glyph icons through real widgets. A shared
 * fixture puts a ribbon at the top of a main window; each test adds tabs, groups, buttons or
 * contexts, drives them with simulated mouse and key input, and checks captions, the current index
 * and the signals sent. Context tabs are checked for their place after the normal tabs and for
 * what happens when either the context or the bar goes first. Several tests also save a screenshot
 * of what was built.
 */
#include "platform/widgets/Backstage.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/Ribbon.h"
#include "tests/support/DialogDriver.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Builds the window each ribbon test starts from; the ribbon hangs from the central widget, so the
// window's destruction takes the ribbon and all its pages with it.
struct Fixture {
    QMainWindow window;
    RibbonBar* ribbon = nullptr;
    QList<QAction*> actions;

    Fixture()
    {
        window.resize(1100, 420);
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        // The ribbon sits in a zero-margin column above a stretch, so it keeps its own height at
        // the top and the rest of the window stays empty.
        ribbon = new RibbonBar(central);
        ribbon->setApplicationButtonText(QStringLiteral("系统"));
        layout->addWidget(ribbon);
        layout->addStretch(1);
        window.setCentralWidget(central);
    }

    // Actions are parented to the window, not to any ribbon part, so removing a tab or a context
    // leaves them alive; the context test checks exactly this parent.
    QAction* action(const QString& text, Glyph g)
    {
        auto* a = new QAction(glyphIcon(g), text, &window);
        actions << a;
        return a;
    }
};

}  // namespace

// The first tab added becomes current (index 0), and the tool button returned for an action must
// fire that action's triggered signal once per mouse click.
TEST(Ribbon, TabsGroupsAndButtonsAreBoundToActions)
{
    Fixture f;
    RibbonPage* home = f.ribbon->addTab(QStringLiteral("主界面"));
    RibbonGroup* sys = home->addGroup(QStringLiteral("系统"));
    QAction* exitAction = f.action(QStringLiteral("退出系统"), Glyph::Exit);
    QToolButton* exitButton = sys->addLargeButton(exitAction);
    f.ribbon->addTab(QStringLiteral("交易平台"));

    EXPECT_EQ(f.ribbon->tabCaptions(), (QStringList{QStringLiteral("主界面"), QStringLiteral("交易平台")}));
    EXPECT_EQ(f.ribbon->currentIndex(), 0);
    QSignalSpy triggered(exitAction, &QAction::triggered);
    f.window.show();
    QTest::mouseClick(exitButton, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
}

// Click points come from the ribbon's own tab-row layout rectangles, so the test follows the
// layout instead of fixed pixel positions.
TEST(Ribbon, ClickingTabRowSelectsTabOrApplicationButton)
{
    Fixture f;
    f.ribbon->addTab(QStringLiteral("主界面"));
    f.ribbon->addTab(QStringLiteral("交易平台"));
    f.window.show();
    QSignalSpy app(f.ribbon, &RibbonBar::applicationButtonClicked);
    QSignalSpy changed(f.ribbon, &RibbonBar::currentChanged);
    const auto& layout = f.ribbon->tabRowLayout();
    ASSERT_EQ(layout.tabs.size(), 2);
    // Clicking the second tab's centre must make it current and emit currentChanged once; the
    // application button's centre only emits applicationButtonClicked.
    QTest::mouseClick(f.ribbon->tabRow(), Qt::LeftButton, {}, layout.tabs[1].center());
    EXPECT_EQ(f.ribbon->currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
    QTest::mouseClick(f.ribbon->tabRow(), Qt::LeftButton, {}, layout.applicationButton.center());
    EXPECT_EQ(app.count(), 1);
    // Two pixels from the right edge of the tab row is past the last tab, so tabAt answers -1
    // there.
    EXPECT_EQ(f.ribbon->tabAt(QPoint(f.ribbon->tabRow()->width() - 2, 10)), -1);
}

TEST(Ribbon, ContextTabsComeAfterNormalTabsAndGoWithTheirHolder)
{
    Fixture f;
    f.ribbon->addTab(QStringLiteral("主界面"));
    QAction* reload = f.action(QStringLiteral("我的采购单"), Glyph::Order);
    QSignalSpy reloads(reload, &QAction::triggered);
    // The spec nests a tab caption, then a group caption with its list of entries; each entry
    // pairs an action with a bool flag.
    RibbonTabSpec spec{QStringLiteral("单据"), {{QStringLiteral("操作"), {{reload, true}}}}};
    // addContext hands back a raw pointer the test deletes later; the unique_ptr holds a pointer
    // to that pointer, so it frees only the holder and never the context.
    auto ctx = std::make_unique<RibbonContext*>(f.ribbon->addContext(QStringLiteral("配件采购单管理"),
                                                                    QColor(Qt::yellow), {spec}));
    RibbonContext* context = *ctx;
    f.ribbon->addTab(QStringLiteral("交易平台"));  // a later normal tab still goes before the context
    // Normal tabs keep coming before context tabs, so the context's tab ends at index 2 even
    // though it was added before 交易平台.
    EXPECT_EQ(f.ribbon->tabCaptions(),
              (QStringList{QStringLiteral("主界面"), QStringLiteral("交易平台"), QStringLiteral("单据")}));
    EXPECT_EQ(f.ribbon->contextOf(2), context);
    EXPECT_EQ(f.ribbon->contextOf(0), nullptr);
    // The document name stands after the context's tabs.
    const auto& layout = f.ribbon->tabRowLayout();
    ASSERT_EQ(layout.contextCaptions.size(), 1);
    // The context's caption rectangle must start to the right of the context's last tab, which
    // here is tab 2.
    EXPECT_GT(layout.contextCaptions[0].left(), layout.tabs[2].right());

    f.ribbon->activateContext(context);
    EXPECT_EQ(f.ribbon->currentIndex(), 2);
    f.window.show();
    // The button is looked up by object name, which the test expects to equal the action's text.
    auto* button = f.ribbon->currentPage()->findChild<QToolButton*>(QStringLiteral("我的采购单"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(reloads.count(), 1);
    testsupport::saveScreenshot(&f.window, QStringLiteral("ribbon_context"));

    // The context's tab was current, so after it goes the current index must fall back to 0 while
    // the action stays owned by the window.
    delete context;  // the child was deactivated
    EXPECT_EQ(f.ribbon->tabCaptions(), (QStringList{QStringLiteral("主界面"), QStringLiteral("交易平台")}));
    EXPECT_EQ(f.ribbon->currentIndex(), 0);  // the current tab went with the context
    EXPECT_EQ(reload->parent(), &f.window);  // the child's action is untouched
}

// With a normal tab (index 1) current, removing the context must leave that tab current and the
// count back at the two normal tabs.
TEST(Ribbon, RemovingAContextKeepsTheCurrentNormalTab)
{
    Fixture f;
    f.ribbon->addTab(QStringLiteral("主界面"));
    f.ribbon->addTab(QStringLiteral("交易平台"));
    RibbonContext* ctx = f.ribbon->addContext(QStringLiteral("x"), QColor(Qt::yellow),
                                              {RibbonTabSpec{QStringLiteral("a"), {}}});
    f.ribbon->setCurrentIndex(1);
    delete ctx;
    EXPECT_EQ(f.ribbon->currentIndex(), 1);
    EXPECT_EQ(f.ribbon->count(), 2);
}

// The context is made inside the fixture's scope and used after it, so the window, the ribbon and
// the context's pages are all destroyed before the context is.
TEST(Ribbon, ContextOutlivingTheBarIsHarmless)
{
    RibbonContext* ctx = nullptr;
    {
        Fixture f;
        f.ribbon->addTab(QStringLiteral("主界面"));
        ctx = f.ribbon->addContext(QStringLiteral("x"), QColor(Qt::yellow), {RibbonTabSpec{QStringLiteral("a"), {}}});
        // While the bar lives, one spec gives one page; this is the baseline the empty list after
        // the scope is compared with.
        ASSERT_EQ(ctx->pages().size(), 1);
    }
    // The context's pages went with the bar: it hands out none, and deleting it must not touch the destroyed bar
    // (the sanitizer build catches a use after free here).
    EXPECT_TRUE(ctx->pages().isEmpty());
    EXPECT_EQ(ctx->caption(), QStringLiteral("x"));
    delete ctx;
}

// The backstage covers a plain host widget: once opened its geometry must equal the host's
// rectangle, its tab buttons act as a checked pair, commands are ordinary push buttons, and Escape
// closes it with one closed signal.
TEST(Backstage, PagesCommandsAndClosing)
{
    QWidget host;
    host.resize(900, 500);
    Backstage stage(&host);
    stage.addPage(QStringLiteral("用户管理"), new QLabel(QStringLiteral("部门与员工")));
    stage.addPage(QStringLiteral("企业信息"), new QLabel(QStringLiteral("企业编码：")));
    QPushButton* exit = stage.addCommand(QStringLiteral("退出系统"));
    EXPECT_EQ(stage.captions(), (QStringList{QStringLiteral("用户管理"), QStringLiteral("企业信息")}));
    // The first page added is current before anything is clicked.
    EXPECT_EQ(stage.currentIndex(), 0);

    host.show();
    stage.open();
    EXPECT_TRUE(stage.isOpen());
    EXPECT_EQ(stage.geometry(), host.rect());
    QTest::mouseClick(stage.tabButton(1), Qt::LeftButton);
    EXPECT_EQ(stage.currentIndex(), 1);
    EXPECT_TRUE(stage.tabButton(1)->isChecked());
    EXPECT_FALSE(stage.tabButton(0)->isChecked());

    QSignalSpy exitClicks(exit, &QPushButton::clicked);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(exitClicks.count(), 1);
    testsupport::saveScreenshot(&host, QStringLiteral("backstage"));

    QSignalSpy closed(&stage, &Backstage::closed);
    QTest::keyClick(&stage, Qt::Key_Escape);
    EXPECT_FALSE(stage.isOpen());
    EXPECT_EQ(closed.count(), 1);
}

// Walks the glyphs by integer from Exit to Dashboard, so only values inside that range are
// checked.
TEST(GlyphIcons, EveryGlyphPaintsSomething)
{
    for (int g = int(Glyph::Exit); g <= int(Glyph::Dashboard); ++g) {
        const QImage img = glyphImage(Glyph(g), 32);
        int opaque = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                opaque += qAlpha(img.pixel(x, y)) > 0;
        // A 32x32 image has 1024 pixels; more than 60 with any alpha must be painted, so a blank
        // or nearly blank glyph fails.
        EXPECT_GT(opaque, 60) << "glyph " << g;
    }
}

// Fills a ribbon the way the program's main window does: two quick-access actions, a home tab with
// a system group, an add group of three large buttons and a query group of two large and three
// small buttons, then three more tabs.
TEST(Ribbon, ScreenshotOfAFullRibbon)
{
    Fixture f;
    f.ribbon->addQuickAccessAction(f.action(QStringLiteral("企业专属客服"), Glyph::Service));
    f.ribbon->addQuickAccessAction(f.action(QStringLiteral("投诉与建议"), Glyph::Complaint));
    RibbonPage* home = f.ribbon->addTab(QStringLiteral("主界面"));
    home->addGroup(QStringLiteral("系统"))->addLargeButton(f.action(QStringLiteral("退出系统"), Glyph::Exit));
    RibbonGroup* add = home->addGroup(QStringLiteral("快速增加"));
    add->addLargeButton(f.action(QStringLiteral("增加部门"), Glyph::Department));
    add->addLargeButton(f.action(QStringLiteral("增加员工"), Glyph::Staff));
    add->addLargeButton(f.action(QStringLiteral("增加车辆"), Glyph::Car));
    RibbonGroup* query = home->addGroup(QStringLiteral("快速查询"));
    query->addLargeButton(f.action(QStringLiteral("车架号码查询"), Glyph::VinSearch));
    query->addLargeButton(f.action(QStringLiteral("价格管理"), Glyph::Price));
    query->addSmallButton(f.action(QStringLiteral("采购订单"), Glyph::Order));
    query->addSmallButton(f.action(QStringLiteral("收货管理"), Glyph::Delivery));
    query->addSmallButton(f.action(QStringLiteral("我的购物车"), Glyph::Cart));
    f.ribbon->addTab(QStringLiteral("交易平台"));
    f.ribbon->addTab(QStringLiteral("OA平台"));
    f.ribbon->addTab(QStringLiteral("售后平台"));
    f.window.show();
    EXPECT_TRUE(testsupport::saveScreenshot(&f.window, QStringLiteral("ribbon")));
    // The buttons of the first tab and the quick-access row, in order, and the four tabs.
    EXPECT_EQ(testsupport::shownTexts(&f.window),
              (QStringList{QStringLiteral("退出系统"), QStringLiteral("增加部门"), QStringLiteral("增加员工"),
                           QStringLiteral("增加车辆"), QStringLiteral("车架号码查询"), QStringLiteral("价格管理"),
                           QStringLiteral("采购订单"), QStringLiteral("收货管理"), QStringLiteral("我的购物车"),
                           QStringLiteral("企业专属客服"), QStringLiteral("投诉与建议")}));
    EXPECT_EQ(f.ribbon->tabCaptions(), (QStringList{QStringLiteral("主界面"), QStringLiteral("交易平台"),
                                                    QStringLiteral("OA平台"), QStringLiteral("售后平台")}));
}
