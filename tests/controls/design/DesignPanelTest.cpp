// The designer panel: rendering a template, showing and collecting values, and the design mode's selection,
// new controls and layout output.

#include "tests/controls/design/DesignFixture.h"
#include "tests/controls/design/DesignInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace designtest;
using namespace kq;

namespace {

// Performs a rubber-band drag: a press at from, a move only when the points differ, and a release
// with no button held; equal points make a plain click.
void band(QWidget* panel, QPoint from, QPoint to)
{
    mouse(panel, QEvent::MouseButtonPress, from);
    if (from != to)
        mouse(panel, QEvent::MouseMove, to);
    mouse(panel, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Each test gets a 400x300 panel whose part and record ids are kPart and kLine, the ids the
// template and value rows here use.
class PanelTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        panel = std::make_unique<TDesginPanel>(remote.get());
        panel->resize(400, 300);
        panel->PartGUID = kPart;
        panel->RecordGUID = kLine;
    }

    void render(const QList<TplRow>& rows, bool checkEnabled = false)
    {
        MemTable tpl;
        fillTemplate(tpl, rows);
        // LoadCtl returns 0 for a template with rows; the empty-template test shows it returns 1
        // when there are none.
        ASSERT_EQ(panel->LoadCtl(tpl, checkEnabled), 0);
    }

    std::unique_ptr<TDesginPanel> panel;
};

// One row per kind 1 to 5 in that order; each info names the value field the control is bound to,
// and the combo's sValue 2 loads it non-editable.
const QList<TplRow> kEveryKind = {
    {id(1), 10, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")},
    {id(2), 10, 26, 110, 20, 2, {}, QStringLiteral("Red;green"), 2, QStringLiteral("info3")},
    {id(3), 120, 2, 60, 20, 3, QStringLiteral("标签:"), {}, {}, QStringLiteral("info4")},
    {id(4), 10, 50, 150, 60, 4, {}, {}, {}, QStringLiteral("info2")},
    {id(5), 10, 122, 100, 22, 5, QStringLiteral("带报警线"), {}, {}, QStringLiteral("info5")},
};

TEST_F(PanelTest, AnEmptyTemplateLeavesNoChildren)
{
    render(kEveryKind);
    MemTable empty;
    fillTemplate(empty, {});
    // Loading an empty template after a full one returns 1 and removes every child widget, so
    // nothing from the earlier load remains.
    EXPECT_EQ(panel->LoadCtl(empty, false), 1);
    EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty());
}

TEST_F(PanelTest, RendersEveryKnownKindInRowOrder)
{
    QList<TplRow> rows = kEveryKind;
    // A row of kind 6 at index 2 makes no control; the five known kinds keep their row order and
    // take l, t, w and h as their geometry.
    rows.insert(2, TplRow{id(9), 0, 0, 50, 20, 6, QStringLiteral("?"), {}, {}, {}});
    render(rows);
    const QList<TctlList> controls = panel->designControls();
    ASSERT_EQ(controls.size(), 5);
    QList<int> kinds;
    for (const TctlList& c : controls)
        kinds << c.ctlType;
    EXPECT_EQ(kinds, QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(controls[0].ctl->geometry(), QRect(10, 2, 100, 20));
    EXPECT_EQ(controls[3].ctl->geometry(), QRect(10, 50, 150, 60));

    auto* combo = controlAt<TkqDesignComboBox>(*panel, 1);
    // c_values is split on ';' into items, and no item is selected after loading.
    EXPECT_EQ(combo->items(), QStringList({QStringLiteral("Red"), QStringLiteral("green")}));
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(controlAt<TkqDesignLable>(*panel, 2)->text(), QStringLiteral("标签:"));
    EXPECT_EQ(controlAt<TkqDesignCheckBox>(*panel, 4)->text(), QStringLiteral("带报警线"));
    EXPECT_EQ(asDesignControl(controls[0].ctl)->c_Guid, id(1));
}

// name becomes the test name suffix, checkEnabled is passed to LoadCtl, and the two flags are the
// enabled state expected for check boxes and for every other control.
struct EnableCase {
    const char* name;
    bool checkEnabled;
    bool checkBox;
    bool others;
};

class EnableMatrix : public PanelTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableMatrix, EitherTheBoxesOrTheRestCanChange)
{
    render(kEveryKind, GetParam().checkEnabled);
    for (const TctlList& c : panel->designControls())
        EXPECT_EQ(c.ctl->isEnabled(), c.ctlType == dctCheckBox ? GetParam().checkBox : GetParam().others) << c.ctlType;
}

INSTANTIATE_TEST_SUITE_P(Modes, EnableMatrix,
                         ::testing::Values(EnableCase{"filling_in", false, false, true},
                                           EnableCase{"confirming", true, true, false}),
                         [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, UpdateDataShowsTheBoundFields)
{
    QList<TplRow> rows = kEveryKind;
    // A second combo with sValue 1, which loads editable, bound to info6.
    rows << TplRow{id(6), 200, 26, 110, 20, 2, {}, QStringLiteral("a;b"), 1, QStringLiteral("info6")};
    render(rows);
    MemTable values;
    // Each control reads the value whose key matches the number in its info: info1 gets 12000,
    // info2 the two lines, info3 GREEN, info4 the label text, info5 x and info6 a text that is no
    // item.
    fillValues(values, {{kLine, {{1, QStringLiteral("12000")}, {2, QStringLiteral("第一行\r\n第二行")},
                                 {3, QStringLiteral("GREEN")}, {4, QStringLiteral("改写的标签")},
                                 {5, QStringLiteral("x")}, {6, QStringLiteral("not an item")}}}});
    EXPECT_EQ(panel->UpdateData(values), 1);
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 0)->text(), QStringLiteral("12000"));
    // The non-editable combo selects the item matching GREEN ignoring case, so it shows green.
    EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 1)->currentText(), QStringLiteral("green"));
    EXPECT_EQ(controlAt<TkqDesignLable>(*panel, 2)->text(), QStringLiteral("改写的标签"));
    // The memo turns the CRLF line break into a single newline.
    EXPECT_EQ(controlAt<TkqDesignMemo>(*panel, 3)->toPlainText(), QStringLiteral("第一行\n第二行"));
    // The text x gives Check 0.
    EXPECT_EQ(controlAt<TkqDesignCheckBox>(*panel, 4)->Check(), 0);
    // The editable combo keeps a text that matches none of its items.
    EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 5)->currentText(), QStringLiteral("not an item"));

    values.first();
    values.setValue(u"info3", QStringLiteral("blue"));
    values.post();
    panel->UpdateData(values);
    // blue matches no item, so the non-editable combo loses both its selection and its text.
    EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 1)->currentIndex(), -1);
    EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 1)->currentText(), QString());

    MemTable empty;
    CreateRecordValuesTable(empty);
    // A value table without rows changes nothing: the edit keeps 12000.
    panel->UpdateData(empty);
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 0)->text(), QStringLiteral("12000"));
}

TEST_F(PanelTest, CommitUserDataListsTheBoundControls)
{
    // The label has no info and is left out; the combo, with sValue 1, accepts edited text, and
    // the box's check is written as 1.
    render({{id(1), 10, 2, 100, 20, 3, QStringLiteral("颜色:"), {}, {}, {}},
            {id(2), 10, 26, 110, 20, 2, {}, QStringLiteral("red;it's"), 1, QStringLiteral("info3")},
            {id(3), 10, 50, 100, 22, 5, QStringLiteral("确认"), {}, {}, QStringLiteral("info5")}});
    controlAt<TkqDesignComboBox>(*panel, 1)->setEditText(QStringLiteral("red"));
    controlAt<TkqDesignCheckBox>(*panel, 2)->setCheck(1);
    // With false each value is quoted and an apostrophe inside is doubled, so it's becomes
    // 'it''s'; with true the value is written as is.
    EXPECT_EQ(panel->CommitUserData(false), QStringList({QStringLiteral("info3='red'"), QStringLiteral("info5='1'")}));
    controlAt<TkqDesignComboBox>(*panel, 1)->setEditText(QStringLiteral("it's"));
    EXPECT_EQ(panel->CommitUserData(false).first(), QStringLiteral("info3='it''s'"));
    EXPECT_EQ(panel->CommitUserData(true), QStringList({QStringLiteral("info3=it's"), QStringLiteral("info5=1")}));

    render({{id(1), 10, 2, 100, 20, 1, {}, {}, {}, {}}, {id(2), 10, 26, 100, 20, 1, {}, {}, {}, QStringLiteral("info31")}});
    // Neither an edit with no info nor one bound to info31 gives an entry.
    EXPECT_TRUE(panel->CommitUserData(false).isEmpty());
}

// ---- design mode -------------------------------------------------------------------------------------------------

struct NewTopCase {
    const char* name;
    int panelHeight;
    int childTop;  // -1: no child
    int expectedTop;
};

class NewControlTop : public PanelTest, public ::testing::WithParamInterface<NewTopCase> {};

TEST_P(NewControlTop, GoesBelowTheLowestOrBackToTheTop)
{
    panel->resize(400, GetParam().panelHeight);
    if (GetParam().childTop >= 0)
        render({{id(1), 0, GetParam().childTop, 100, 20, 1, {}, {}, {}, {}}});
    const TNewCtlDataList out = panel->NewCtl(dctEdit);
    const QList<TctlList> controls = panel->designControls();
    EXPECT_EQ(controls.last().ctl->y(), GetParam().expectedTop);
    // ValuesList index 3 is the t column, so the returned row carries the same top as the control.
    EXPECT_EQ(out.ValuesList.value(3), QString::number(GetParam().expectedTop));
}

// An empty 40-high panel puts the edit at 2; a child at 200 ending at 220 puts it at 224, four
// below; a child at 260 would put it at 284, and on the 300-high panel it goes back to 2.
INSTANTIATE_TEST_SUITE_P(Panels, NewControlTop,
                         ::testing::Values(NewTopCase{"empty_low_panel", 40, -1, 2},
                                           NewTopCase{"room_below", 300, 200, 224},
                                           NewTopCase{"no_room_below", 300, 260, 2}),
                         [](const ::testing::TestParamInfo<NewTopCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, NewControlsCarryTheirTemplateRow)
{
    const TNewCtlDataList combo = panel->NewCtl(dctComboBox);
    const QString comboId = controlAt<TkqDesignComboBox>(*panel, 0)->c_Guid;
    // The new id is a 36-character upper-case GUID text.
    EXPECT_EQ(comboId.size(), 36);
    EXPECT_EQ(comboId, comboId.toUpper());
    // ParamList has h before w, and ValuesList follows that order: the combo is written as l 0, t
    // 24, h 20, w 110, with an empty caption and c_values ending in ';'.
    EXPECT_EQ(combo.ParamList, QStringList({QStringLiteral("GUID"), QStringLiteral("PartGUID"), QStringLiteral("l"),
                                            QStringLiteral("t"), QStringLiteral("h"), QStringLiteral("w"),
                                            QStringLiteral("c_type"), QStringLiteral("c_caption"),
                                            QStringLiteral("c_values"), QStringLiteral("c_sValue")}));
    EXPECT_EQ(combo.ValuesList,
              QStringList({QLatin1Char('\'') + comboId + QLatin1Char('\''), QLatin1Char('\'') + kPart + QLatin1Char('\''),
                           QStringLiteral("0"), QStringLiteral("24"), QStringLiteral("20"), QStringLiteral("110"),
                           QStringLiteral("2"), QStringLiteral("''"), QStringLiteral("'可配置;'"), QStringLiteral("0")}));
    // A newly created combo reports UsesModel true.
    EXPECT_TRUE(asDesignControl(panel->designControls()[0].ctl)->UsesModel());

    const TNewCtlDataList label = panel->NewCtl(dctLabel);
    // A label's row has 8 columns, without c_values and c_sValue, and lands at t 48, four below
    // the combo's bottom at 44.
    EXPECT_EQ(label.ParamList.size(), 8);
    EXPECT_EQ(label.ValuesList.mid(2), QStringList({QStringLiteral("0"), QStringLiteral("48"), QStringLiteral("20"),
                                                    QStringLiteral("60"), QStringLiteral("3"), QStringLiteral("'标签:'")}));
    panel->NewCtl(dctCheckBox);
    auto* box = controlAt<TkqDesignCheckBox>(*panel, 2);
    // A new check box is disabled and 40x22.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->size(), QSize(40, 22));
    // Kind 7 gives empty lists and adds no control, so the count stays 3.
    EXPECT_TRUE(panel->NewCtl(7).ParamList.isEmpty());
    EXPECT_EQ(panel->controlCount(), 3);
}

TEST_F(PanelTest, RubberBandSelectsWhatItStrictlyOverlaps)
{
    render(kEveryKind);
    panel->show();
    panel->BeginDesgin();
    // Overlays: (8,2,104,20) (8,26,114,20) (118,2,64,20) (8,50,154,60) (8,122,104,22).
    band(panel.get(), QPoint(300, 40), QPoint(113, 5));  // touches the edit's right edge at 112 only: not selected
    // The band spans x 113 to 300 and y 5 to 40: the combo overlay, reaching x 121, and the label
    // overlay overlap it, while the memo starts at y 50 and the box at 122, below it.
    QList<bool> selected;
    for (const TctlList& c : panel->designControls())
        selected << asDesignControl(c.ctl)->DPanel()->IsFocus;
    EXPECT_EQ(selected, QList<bool>({false, true, true, false, false}));
    // After the release no band remains.
    EXPECT_TRUE(panel->rubberBand().isNull());

    // A click on empty space without a drag deselects every control.
    band(panel.get(), QPoint(350, 280), QPoint(350, 280));
    for (const TctlList& c : panel->designControls())
        EXPECT_FALSE(asDesignControl(c.ctl)->DPanel()->IsFocus);
}

TEST_F(PanelTest, SelectAllThenDeleteEmptiesThePanel)
{
    render(kEveryKind);
    panel->show();
    panel->BeginDesgin();
    // Ctrl+A on key release selects every control; Delete then sends one GetData per control in
    // row order and removes them all, the TranPanel included.
    keyUp(panel.get(), Qt::Key_A, Qt::ControlModifier);
    keyUp(panel.get(), Qt::Key_Delete);
    flushDeletes();
    QStringList expected;
    for (int n = 1; n <= 5; ++n)
        expected << QStringLiteral("DataAction=5\r\nCtlID=") + id(n) + QStringLiteral("\r\nResultDataset=0\r\n");
    EXPECT_EQ(net->params(), expected);
    EXPECT_EQ(panel->controlCount(), 0);
    EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(panel->TranPanel(), nullptr);
}

TEST_F(PanelTest, AutolineTakesTheFirstSelectedLeftAndWidth)
{
    render(kEveryKind);
    panel->BeginDesgin();
    const auto controls = panel->designControls();
    // The label's overlay starts at 118, so its control sits at 120 with width 60; the memo is
    // selected after it.
    asDesignControl(controls[2].ctl)->DPanel()->setSelected(true);  // (118, 2, 64, 20)
    asDesignControl(controls[3].ctl)->DPanel()->setSelected(true);
    panel->autoline();
    // The memo takes left 120 and width 60 and keeps its top and height; the unselected edit does
    // not move.
    EXPECT_EQ(controls[3].ctl->geometry(), QRect(120, 50, 60, 60));
    EXPECT_EQ(controls[2].ctl->geometry(), QRect(120, 2, 60, 20));
    EXPECT_EQ(controls[0].ctl->geometry(), QRect(10, 2, 100, 20));
}

TEST_F(PanelTest, CommitDesginGivesTheLayoutAsTemplateText)
{
    // One combo and one label, with apostrophes in the combo's values and in the label's caption.
    render({{id(2), 10, 26, 110, 20, 2, QString(), QStringLiteral("O'Neil;it's"), 2, QStringLiteral("info3")},
            {id(3), 120, 2, 60, 20, 3, QStringLiteral("客户's"), {}, {}, {}}});
    panel->BeginDesgin();
    const TctlData out = panel->CommitDesgin();
    // Control ids come back quoted, one per control in row order.
    EXPECT_EQ(out._ctlGuid, QStringList({QLatin1Char('\'') + id(2) + QLatin1Char('\''), QLatin1Char('\'') + id(3) + QLatin1Char('\'')}));
    // c_values has its apostrophes removed, so O'Neil;it's becomes ONeil;its, while c_caption
    // doubles them; the label's row ends at c_caption.
    EXPECT_EQ(out._ctlData.value(0), QStringLiteral("PartGUID='") + kPart
                                         + QStringLiteral("',l=10,t=26,h=20,w=110,c_type=2,c_caption='',"
                                                          "c_values='ONeil;its',c_sValue=2"));
    EXPECT_EQ(out._ctlData.value(1), QStringLiteral("PartGUID='") + kPart
                                         + QStringLiteral("',l=120,t=2,h=20,w=60,c_type=3,c_caption='客户''s'"));
    // Committing ends design mode: after the deletions no overlay or TranPanel remains.
    flushDeletes();
    EXPECT_TRUE(panel->findChildren<TGlass*>().isEmpty());
    EXPECT_EQ(panel->TranPanel(), nullptr);
}

TEST_F(PanelTest, AbortDesginKeepsTheControlsWhereTheyAre)
{
    render(kEveryKind);
    panel->BeginDesgin();
    // Moving the overlay to (40,74) puts the control at (42,74), two to the right of its overlay.
    asDesignControl(panel->designControls()[0].ctl)->DPanel()->moveWithControl(40, 74);
    panel->AbortDesgin();
    flushDeletes();
    // Aborting keeps the moved position rather than the loaded (10,2), and the overlays are
    // deleted.
    EXPECT_EQ(panel->designControls()[0].ctl->geometry(), QRect(42, 74, 100, 20));
    EXPECT_TRUE(panel->findChildren<TGlass*>().isEmpty());
}

}  // namespace
