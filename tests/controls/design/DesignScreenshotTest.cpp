// Pictures of a custom-information form with every control kind: filled in, in confirmation mode, in design
// mode, and the property dialog, written to build/screenshots for a look.

#include "tests/controls/design/DesignFixture.h"

#include "controls/design/kqDesign.DesignCtrInfo.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace designtest;
using namespace kq;

namespace {

// Every text the user reads in the form: labels, edits, lists and memos.
QStringList shownTexts(const QWidget& form)
{
    // Collects texts grouped by widget kind: all labels first, then line edits, then the current
    // text of each combo (not its list items), then plain-text memos, then rich-text memos.
    // findChildren searches recursively, so the panel's nested controls are included. Callers here
    // only test membership, so the grouping order does not matter to them.
    QStringList out;
    for (const QLabel* l : form.findChildren<QLabel*>())
        out << l->text();
    for (const QLineEdit* e : form.findChildren<QLineEdit*>())
        out << e->text();
    for (const QComboBox* c : form.findChildren<QComboBox*>())
        out << c->currentText();
    for (const QPlainTextEdit* m : form.findChildren<QPlainTextEdit*>())
        out << m->toPlainText();
    for (const QTextEdit* m : form.findChildren<QTextEdit*>())
        out << m->toPlainText();
    return out;
}

// The same family and size are set on the section frame, and a bold copy is set on its title, so
// the Chinese captions render alike in every screenshot.
QFont uiFont()
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSize(9);
    return f;
}

// The front brake pads' form as the demo data keeps it.
const QList<TplRow> kBrakePads = {
    {id(1), 8, 2, 104, 20, 3, QStringLiteral("安装位置:"), {}, {}, {}},
    {id(2), 116, 2, 150, 20, 2, {}, QStringLiteral("前轮;后轮;前后轮"), 2, QStringLiteral("info1")},
    {id(3), 8, 26, 104, 20, 3, QStringLiteral("摩擦材料:"), {}, {}, {}},
    {id(4), 116, 26, 150, 20, 2, {}, QStringLiteral("陶瓷;半金属;低金属;不限"), 1, QStringLiteral("info2")},
    {id(5), 8, 50, 104, 20, 3, QStringLiteral("行驶里程(公里):"), {}, {}, {}},
    {id(6), 116, 50, 150, 20, 1, {}, {}, {}, QStringLiteral("info3")},
    {id(7), 116, 74, 150, 22, 5, QStringLiteral("带报警线"), {}, {}, QStringLiteral("info4")},
    {id(8), 8, 98, 104, 20, 3, QStringLiteral("其他要求:"), {}, {}, {}},
    {id(9), 116, 98, 250, 60, 4, {}, {}, {}, QStringLiteral("info5")},
};

// The section of a configuration dialog that hosts the panel: a title bar and the panel below it.
struct Section {
    // The frame is the widget that gets captured. It is a value member, so it and its Qt-parented
    // children live exactly as long as the Section.
    QWidget frame;
    // Non-owning pointer. The panel is created with the frame as its parent, so the frame's
    // lifetime governs it.
    TDesginPanel* panel = nullptr;

    // Height budget: with no margins, a fixed 24 px title and 6 px spacing, the stretch-1 panel
    // gets 196 − 24 − 6 = 166 px once the layout runs.
    explicit Section(TdmRemoteAccess* remote)
    {
        frame.setFont(uiFont());
        frame.resize(380, 196);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        // The two leading spaces indent the caption in the grey bar. The design-mode test expects
        // them verbatim in the shown texts.
        auto* title = new QLabel(QStringLiteral("  配件自定义信息"), &frame);
        title->setFixedHeight(24);
        // Without autoFillBackground the label paints no Window colour, and the grey bar would not
        // appear.
        title->setAutoFillBackground(true);
        QPalette p = title->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        p.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(p);
        QFont bold = uiFont();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        panel = new TDesginPanel(remote, &frame);
        layout->addWidget(panel, 1);
    }
};

// Builds one values row for kLine, where fields 1 to 5 line up with the info1 to info5 names in
// kBrakePads. The value "1" goes to the check box, and the memo text carries a line break. Each
// test loads the template before calling this, so the values have controls to land in.
void fill(TDesginPanel& panel)
{
    MemTable values;
    fillValues(values, {{kLine, {{1, QStringLiteral("后轮")}, {2, QStringLiteral("陶瓷")}, {3, QStringLiteral("36000")},
                                 {4, QStringLiteral("1")}, {5, QStringLiteral("左后轮有异响，\n需要带安装配件")}}}});
    panel.UpdateData(values);
}

class DesignScreenshots : public RemoteFixture {};

TEST_F(DesignScreenshots, FilledInForm)
{
    Section s(remote.get());
    MemTable tpl;
    fillTemplate(tpl, kBrakePads);
    // A failed load stops the test here, so no screenshot of an empty panel is written.
    ASSERT_EQ(s.panel->LoadCtl(tpl, false), 0);
    fill(*s.panel);
    EXPECT_TRUE(testsupport::saveScreenshot(&s.frame, QStringLiteral("design_form")));
    const QStringList texts = shownTexts(s.frame);
    EXPECT_TRUE(texts.contains(QStringLiteral("安装位置:")));
    // "后轮" is one entry of control 2's list "前轮;后轮;前后轮", so finding it proves that the combo
    // selected the stored value.
    EXPECT_TRUE(texts.contains(QStringLiteral("后轮"))) << "the stored value shows in its control";
}

TEST_F(DesignScreenshots, ConfirmationForm)
{
    Section s(remote.get());
    MemTable tpl;
    fillTemplate(tpl, kBrakePads);
    // The same template is loaded with the second argument true. Only the stored value's presence
    // is checked, not the layout.
    ASSERT_EQ(s.panel->LoadCtl(tpl, true), 0);
    fill(*s.panel);
    EXPECT_TRUE(testsupport::saveScreenshot(&s.frame, QStringLiteral("design_confirm")));
    EXPECT_TRUE(shownTexts(s.frame).contains(QStringLiteral("后轮")));
}

TEST_F(DesignScreenshots, DesignMode)
{
    Section s(remote.get());
    MemTable tpl;
    fillTemplate(tpl, kBrakePads);
    s.panel->LoadCtl(tpl, false);
    s.frame.show();
    s.panel->BeginDesgin();
    // The count is taken first, so the check below proves NewCtl added exactly one control
    // whatever the template produced.
    const qsizetype before = s.panel->designControls().size();
    s.panel->NewCtl(dctCheckBox);
    const auto controls = s.panel->designControls();
    ASSERT_EQ(controls.size(), before + 1);
    // Two controls are selected so that the screenshot shows selection frames. The indexes are
    // positions in designControls(), which holds the nine loaded controls followed by the new
    // check box.
    asDesignControl(controls[3].ctl)->DPanel()->setSelected(true);
    asDesignControl(controls[5].ctl)->DPanel()->setSelected(true);
    EXPECT_TRUE(testsupport::saveScreenshot(&s.frame, QStringLiteral("design_mode")));
    // In design mode the captions stay and the values the user typed give way to the controls' frames.
    EXPECT_EQ(testsupport::shownTexts(&s.frame),
              (QStringList{QStringLiteral("  配件自定义信息"), QStringLiteral("安装位置:"), QStringLiteral("摩擦材料:"),
                           QStringLiteral("行驶里程(公里):"), QStringLiteral("带报警线"), QStringLiteral("其他要求:")}));
    // The newly created control is at the end of the list, after the nine loaded ones.
    EXPECT_EQ(asDesignControl(controls.last().ctl)->ctlType(), dctCheckBox);
}

TEST_F(DesignScreenshots, PropertyDialog)
{
    Section s(remote.get());
    MemTable tpl;
    fillTemplate(tpl, kBrakePads);
    s.panel->LoadCtl(tpl, false);
    s.frame.show();
    s.panel->BeginDesgin();
    const auto controls = s.panel->designControls();

    auto* combo = new TFrmDesignInfo;
    // controls[1] is the combo with list "前轮;后轮;前后轮". The dialog shows that list with one entry
    // per line, which is why the expected text below uses \n in place of ';'.
    combo->ShowInfo(dctComboBox, controls[1].ctl, asDesignControl(controls[1].ctl)->DPanel());
    EXPECT_TRUE(testsupport::saveScreenshot(combo, QStringLiteral("design_info_combo")));
    EXPECT_EQ(combo->windowTitle(), QStringLiteral("属性"));
    EXPECT_EQ(testsupport::shownTexts(combo), (QStringList{QStringLiteral("下拉框可编辑:"), QStringLiteral("下拉框内容:"),
                                                             QStringLiteral("前轮\n后轮\n前后轮"), QStringLiteral("保存")}));
    combo->close();

    auto* caption = new TFrmDesignInfo;
    // controls[6] is the check box captioned "带报警线". For this kind, the dialog shows only the
    // caption field and the save button.
    caption->ShowInfo(dctCheckBox, controls[6].ctl, asDesignControl(controls[6].ctl)->DPanel());
    EXPECT_TRUE(testsupport::saveScreenshot(caption, QStringLiteral("design_info_caption")));
    EXPECT_EQ(caption->windowTitle(), QStringLiteral("属性"));
    EXPECT_EQ(testsupport::shownTexts(caption),
              (QStringList{QStringLiteral("显示文本:"), QStringLiteral("带报警线"), QStringLiteral("保存")}));
    caption->close();
    // Runs after both dialogs are closed, at the end of the test.
    flushDeletes();
}

}  // namespace
