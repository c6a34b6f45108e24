// The property dialog opened by double-clicking an overlay: what it shows per kind, what saving changes, and that
// it survives its control being deleted while it is open.

#include "tests/controls/design/DesignFixture.h"

#include "controls/design/kqDesign.DesignCtrInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace designtest;
using namespace kq;

namespace {

// Each test gets a 400x300 panel loaded with one row per kind 1 to 5, shown and in design mode, so
// every control has the TGlass overlay that double-clicks are sent to.
class InfoDialogTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        panel = std::make_unique<TDesginPanel>(remote.get());
        panel->resize(400, 300);
        MemTable tpl;
        // Rows in order: edit, combo with two items and sValue 1, label with a caption, memo, and
        // check box; the box's info is stored as INFO7 while the tests expect info7 back.
        fillTemplate(tpl, {{id(1), 10, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")},
                           {id(2), 10, 26, 110, 20, 2, {}, QStringLiteral("红;绿"), 1, QStringLiteral("info26")},
                           {id(3), 150, 50, 60, 20, 3, QStringLiteral("标签:"), {}, {}, QStringLiteral("info31")},
                           {id(4), 10, 80, 150, 60, 4, {}, {}, {}, QStringLiteral("info2")},
                           {id(5), 200, 2, 100, 22, 5, QStringLiteral("确认"), {}, {}, QStringLiteral("INFO7")}});
        panel->LoadCtl(tpl, false);
        panel->show();
        panel->BeginDesgin();
    }

    // Dialogs are top-level windows, not children of the panel, so any left open are closed and
    // deleted here; otherwise they would show up in the next test's openDialogs.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmDesignInfo*>(w))
                w->close();
        flushDeletes();
    }

    QWidget* control(int index) { return panel->designControls()[index].ctl; }
    TGlass* glass(int index) { return asDesignControl(control(index))->DPanel(); }

    // Only visible dialogs count, so one closed but not yet deleted is left out.
    static QList<TFrmDesignInfo*> openDialogs()
    {
        QList<TFrmDesignInfo*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFrmDesignInfo*>(w); d && d->isVisible())
                out << d;
        return out;
    }

    // Sends the double-click straight to the centre of the overlay and flushes deletions so a
    // dialog closed on the way is gone. Returns the last visible dialog in top-level order, or
    // nullptr when none is open.
    TFrmDesignInfo* doubleClick(int index)
    {
        TGlass* g = glass(index);
        const QPoint p(g->width() / 2, g->height() / 2);
        QMouseEvent ev(QEvent::MouseButtonDblClick, QPointF(p), QPointF(g->mapToGlobal(p)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g, &ev);
        flushDeletes();
        const auto dialogs = openDialogs();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }

    std::unique_ptr<TDesginPanel> panel;
};

TEST_F(InfoDialogTest, AnEditBoxHasNoDialog)
{
    EXPECT_EQ(doubleClick(0), nullptr);
    // Counting every dialog, hidden or not, shows none exists at all, not just none visible.
    int left = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        left += qobject_cast<TFrmDesignInfo*>(w) ? 1 : 0;
    EXPECT_EQ(left, 0);
}

TEST_F(InfoDialogTest, ComboDialogShowsItemsAndSavesTheStyle)
{
    TFrmDesignInfo* dialog = doubleClick(1);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("属性"));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog->isModal());
    // The size depends on the kind: this combo dialog is 431x233, while the label's is 118 high
    // and the memo's 248.
    EXPECT_EQ(dialog->size(), QSize(431, 233));
    EXPECT_TRUE(dialog->cbb3->isVisible());
    EXPECT_FALSE(dialog->edt1->isVisible());
    // The combo's semicolon-separated items come back one per line.
    EXPECT_EQ(dialog->mmo1->toPlainText(), QStringLiteral("红\n绿"));
    EXPECT_EQ(dialog->cbb3->currentText(), QStringLiteral("是"));
    EXPECT_EQ(dialog->cbbinfo->currentText(), QStringLiteral("info26"));
    EXPECT_EQ(dialog->cbbType->currentText(), QStringLiteral("下拉框"));

    // Three lines with a trailing newline give three items, with no empty fourth one.
    dialog->mmo1->setPlainText(QStringLiteral("前轮\n后轮\n前后轮\n"));
    dialog->cbb3->setCurrentIndex(1);  // 否
    // Button1 saves and closes the dialog; once deletions are flushed no visible dialog is left.
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(openDialogs().isEmpty());

    auto* combo = static_cast<TkqDesignComboBox*>(control(1));
    EXPECT_EQ(combo->items(), QStringList({QStringLiteral("前轮"), QStringLiteral("后轮"), QStringLiteral("前后轮")}));
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->cbbType(), 2);
    EXPECT_EQ(combo->info, QStringLiteral("info26"));

    // Saved again without a choice: the style stays.
    dialog = doubleClick(1);
    ASSERT_TRUE(dialog);
    // Index -1 leaves cbb3 with no choice before saving.
    dialog->cbb3->setCurrentIndex(-1);
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->cbbType(), 0);
}

TEST_F(InfoDialogTest, CaptionAndBindingOfALabelAndABox)
{
    TFrmDesignInfo* dialog = doubleClick(2);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->height(), 118);
    EXPECT_TRUE(dialog->edt1->isVisible());
    EXPECT_FALSE(dialog->mmo1->isVisible());
    EXPECT_EQ(dialog->edt1->text(), QStringLiteral("标签:"));
    EXPECT_EQ(dialog->cbbinfo->currentIndex(), -1);  // info31 is no value field
    dialog->edt1->setText(QStringLiteral("颜色:"));
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_EQ(static_cast<TkqDesignLable*>(control(2))->text(), QStringLiteral("颜色:"));
    // cbbinfo had no selection, so saving clears the label's info to empty.
    EXPECT_EQ(asDesignControl(control(2))->info, QString());

    dialog = doubleClick(4);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->cbbinfo->currentText(), QStringLiteral("info7"));
    EXPECT_EQ(dialog->cbbType->currentIndex(), -1);
    dialog->edt1->setText(QStringLiteral("已核对"));
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_EQ(static_cast<TkqDesignCheckBox*>(control(4))->text(), QStringLiteral("已核对"));
    EXPECT_EQ(asDesignControl(control(4))->info, QStringLiteral("info7"));

    dialog = doubleClick(3);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->height(), 248);
    EXPECT_EQ(dialog->cbbType->currentText(), QStringLiteral("文本框"));
}

TEST_F(InfoDialogTest, SavingPutsTheControlBackWhereItWasWhenOpened)
{
    TFrmDesignInfo* dialog = doubleClick(2);
    ASSERT_TRUE(dialog);
    // moveWithControl moves the control along with its overlay, so the save has a real move to
    // undo.
    glass(2)->moveWithControl(250, 170);
    glass(2)->setBounds(250, 170, 90, 20);
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_EQ(control(2)->geometry(), QRect(150, 50, 60, 20));
    // The overlay is two pixels wider than its control on each side: control (150,50,60,20) gives
    // overlay (148,50,64,20).
    EXPECT_EQ(glass(2)->geometry(), QRect(148, 50, 64, 20));
}

TEST_F(InfoDialogTest, SavingAfterTheControlWasDeletedChangesNothing)
{
    // QPointer turns null once the dialog is deleted, which lets the end check prove the dialog
    // was destroyed after saving.
    QPointer<TFrmDesignInfo> dialog = doubleClick(1);
    ASSERT_TRUE(dialog);
    // Selecting the combo's overlay makes it the one DeleteCtl removes, leaving four of the five
    // controls.
    glass(1)->setSelected(true);
    panel->DeleteCtl();
    flushDeletes();
    ASSERT_EQ(panel->controlCount(), 4);
    // The dialog has dropped its deleted control, so the save that follows has nothing to write
    // to.
    EXPECT_EQ(dialog->FOperateCtrl(), nullptr);
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    // The same after the whole template was reloaded.
    dialog = doubleClick(1);
    ASSERT_TRUE(dialog);
    MemTable empty;
    fillTemplate(empty, {});
    // Loading an empty template destroys the combo under the still-open dialog.
    panel->LoadCtl(empty, false);
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());
}

}  // namespace
