// A subsystem makes its forms known through its registration function alone: a form of the test's own gets a
// ribbon entry (in a tab of its own, or in a group of the main window's) and opens from it as a list form, with
// its right checked first, and no code of the main window names it.

#include "tests/frame/mainwindow/MainWindowFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kWorkshopBoard = u"WorkshopBoard"_s;
const QString kWorkshopRight = u"0B7C4A21-6D3E-4F58-9A10-2B3C4D5E6F70"_s;

// The registration function of an imagined subsystem: one list form and the two entries that open it.
void registerWorkshopForms(forms::FormRegistry& registry, mwtest::Journal& journal)
{
    registry.listForms.add({.id = kWorkshopBoard,
                            .provider = u"workshop"_s,
                            .make = [&journal](AppContext& ctx) -> QWidget* {
                                return new mwtest::FakeListForm(ctx, u"车间看板"_s, u"车间看板"_s, true, journal);
                            }});
    const auto openBoard = [](forms::EntryHost& host) { host.showListForm(kWorkshopBoard); };
    registry.entries.add({.id = u"WorkshopBoard"_s,
                          .provider = u"workshop"_s,
                          .caption = u"车间看板"_s,
                          .glyph = ui::Glyph::Document,
                          .rightId = kWorkshopRight,
                          .ribbon = {{.tab = u"车间"_s, .group = u"生产"_s, .position = 5100}},
                          .run = openBoard});
    registry.entries.add({.id = u"WorkshopBoardSettings"_s,
                          .provider = u"workshop"_s,
                          .caption = u"车间设置"_s,
                          .glyph = ui::Glyph::Rights,
                          .ribbon = {{.tab = u"OA平台"_s, .group = u"系统设置"_s, .position = 3401, .large = false}},
                          .run = openBoard});
}

QStringList groupItems(TFrmMain& main, const QString& tab, const QString& group)
{
    QStringList out;
    for (int i = 0; i < main.ribbon->count(); ++i) {
        if (main.ribbon->page(i)->caption() != tab)
            continue;
        for (ui::RibbonGroup* g : main.ribbon->page(i)->groups())
            if (g->caption() == group)
                for (QToolButton* b : g->buttons())
                    out << b->objectName();
    }
    return out;
}

class RegistrationTest : public mwtest::MainWindowFixture {};

TEST_F(RegistrationTest, RegisteredFormOpensFromItsOwnRibbonTab)
{
    registerAll();
    registerWorkshopForms(registry, journal);
    grant({kWorkshopRight, rights::returnManage});  // the latter shows the rights administration
    TFrmMain& m = makeMain();
    showSized();

    EXPECT_EQ(groupItems(m, u"车间"_s, u"生产"_s), QStringList{u"车间看板"_s});
    EXPECT_EQ(groupItems(m, u"OA平台"_s, u"系统设置"_s), (QStringList{u"权限管理"_s, u"车间设置"_s}))
        << "an entry joins the main window's group of the same caption";
    QToolButton* entry = mwtest::ribbonButton(m, u"车间看板"_s);
    ASSERT_TRUE(entry);
    entry->click();

    QWidget* board = m.findListForm(kWorkshopBoard);
    ASSERT_TRUE(board);
    EXPECT_EQ(m.mdiArea->activeSubWindow()->windowTitle(), u"车间看板"_s);
    mwtest::ribbonButton(m, u"车间设置"_s)->click();
    EXPECT_EQ(m.mdiArea->subWindowList().size(), 1) << "the list form opens once";
}

TEST_F(RegistrationTest, EntryChecksItsRightBeforeItRuns)
{
    registerAll();
    registerWorkshopForms(registry, journal);
    grant({});
    TFrmMain& m = makeMain();
    showSized();
    mwtest::ribbonButton(m, u"车间看板"_s)->click();
    EXPECT_FALSE(m.findListForm(kWorkshopBoard));
    EXPECT_EQ(ui.texts(), QStringList{u"对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。"_s});
}

TEST_F(RegistrationTest, EntryWithoutAnActionIsNotShown)
{
    registerAll();
    registry.entries.add({.id = u"Unbuilt"_s, .caption = u"未完成"_s, .ribbon = {{.tab = u"车间"_s, .group = u"生产"_s}}});
    TFrmMain& m = makeMain();
    EXPECT_FALSE(mwtest::ribbonButton(m, u"未完成"_s));
    EXPECT_FALSE(m.ribbon->tabCaptions().contains(u"车间"_s)) << "a tab without buttons is not made";
}

}  // namespace
