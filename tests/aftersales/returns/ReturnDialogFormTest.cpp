// The return dialog driven offscreen: the quantity field takes digits only (anything else beeps), Enter moves on,
// a refused confirmation keeps the dialog with the focus on the field at fault, and the picture upload is opened
// for the application's id in the return pictures' group.

#include "aftersales/returns/uReturnGoodsSet.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/FileGroups.h"
#include "tests/support/ClientFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReturnDialogForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg = std::make_unique<TFrmReturnGoodsSet>(client.context);
        dlg->setMaxNum(3);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QApplication::processEvents();
    }

    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmReturnGoodsSet> dlg;
};

TEST_F(ReturnDialogForm, TheQuantityTakesDigitsOnlyAndEnterMovesOn)
{
    EXPECT_EQ(dlg->edtNum->text(), u"3"_s);
    EXPECT_EQ(dlg->lblMaxNum->text(), u"（可申请退货数量【3】）"_s);
    EXPECT_TRUE(dlg->edtNum->hasFocus());
    dlg->edtNum->clear();
    QTest::keyClicks(dlg->edtNum, u"2a-"_s);
    EXPECT_EQ(dlg->edtNum->text(), u"2"_s);
    EXPECT_EQ(client.ui.beeps, 2);
    QTest::keyClick(dlg->edtNum, Qt::Key_Backspace);
    EXPECT_EQ(dlg->edtNum->text(), QString());
    EXPECT_EQ(client.ui.beeps, 2);
    // A pasted text that is not all digits does not get in.
    dlg->edtNum->insert(u"1x"_s);
    EXPECT_EQ(dlg->edtNum->text(), QString());
    QTest::keyClick(dlg->edtNum, Qt::Key_Return);
    EXPECT_TRUE(dlg->mmoRemark->hasFocus());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(ReturnDialogForm, ARefusedConfirmationKeepsTheDialogOnTheFieldAtFault)
{
    dlg->edtNum->setText(u"4"_s);
    dlg->mmoRemark->setPlainText(u"破损"_s);
    dlg->btnOK->click();
    EXPECT_EQ(client.ui.lastText(), u"退货数量不能大于可退数量！"_s);
    EXPECT_TRUE(dlg->edtNum->hasFocus());
    EXPECT_EQ(dlg->result(), 0);

    dlg->edtNum->setText(u"3"_s);
    dlg->mmoRemark->setPlainText(u" \n "_s);
    dlg->btnOK->click();
    EXPECT_EQ(client.ui.lastText(), u"请输入退货原因！"_s);
    EXPECT_TRUE(dlg->mmoRemark->hasFocus());
    EXPECT_EQ(dlg->result(), 0);

    dlg->mmoRemark->setPlainText(u"破损"_s);
    dlg->btnOK->click();
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
}

TEST_F(ReturnDialogForm, PicturesAreUploadedUnderTheApplicationsId)
{
    EXPECT_FALSE(dlg->btnImg->isEnabled());  // no upload dialog in this program
    std::optional<contracts::PictureUpload::Input> opened;
    client.registry.contracts.provide<contracts::PictureUpload>(
        [&](AppContext&, QWidget*, const contracts::PictureUpload::Input& in)
            -> std::optional<contracts::PictureUpload::Result> {
            opened = in;
            return contracts::PictureUpload::Result{1};
        });
    TFrmReturnGoodsSet withUpload(client.context);
    withUpload.pApplyID = u"5A1E0000-0000-4000-8000-0000000000AA"_s;
    ASSERT_TRUE(withUpload.btnImg->isEnabled());
    withUpload.btnImg->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->caption, u"退货图片上传"_s);
    EXPECT_EQ(opened->LDocID, withUpload.pApplyID);
    EXPECT_EQ(opened->LFilGrpID, filegroups::fgReturnPart);
}

}  // namespace
