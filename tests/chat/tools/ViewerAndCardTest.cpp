// The picture viewer and the user card offscreen: the viewer's size and zoom for small, large and one-sided
// pictures, its save under the proposed name, one viewer reused and freed on close; the card's captions and plain
// values.

#include "chat/ChatTools.h"
#include "chat/pages/ConversationLogic.h"
#include "chat/tools/kqChat.ShowPic.h"
#include "chat/tools/kqChat.ShowUserInfo.h"
#include "chat/tools/ToolWindowFrame.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using chat::tools::TfrmKqShowPIC;

namespace {

// Builds a picture filled with one colour; only its size matters to the viewer's sizing, zoom and
// saving.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x3A, 0x7B, 0xC8));
    return image;
}

struct ViewerCase {
    const char* name;
    QSize picture;
    QSize window;
    // A positive value must equal the canvas zoom exactly. A negative one only requires the fitted
    // zoom to be below 0.6, because the fitted factor depends on the window's inner size; 4000
    // pixels into about 1534 gives well under 0.6.
    double zoom;  // < 0: fitted, below 1
};

class ViewerSizing : public testing::TestWithParam<ViewerCase> {};

TEST_P(ViewerSizing, WindowAndZoom)
{
    testsupport::FakeUiServices ui;
    auto* viewer = new TfrmKqShowPIC(ui);
    // The work area is fixed so the expected sizes do not depend on the machine's screen. 80 % of
    // 1920x1040 is 1536x832.
    viewer->setWorkArea(QRect(0, 0, 1920, 1040));
    viewer->ShowPic(picture(GetParam().picture.width(), GetParam().picture.height()), {});
    EXPECT_EQ(viewer->size(), GetParam().window);
    if (GetParam().zoom > 0) {
        EXPECT_DOUBLE_EQ(viewer->imgEnhance->zoom(), GetParam().zoom);
    } else {
        EXPECT_LT(viewer->imgEnhance->zoom(), 0.6);
    }
    viewer->close();
}

// Small keeps the minimum window of 500x360. Medium is the picture plus 30 each way plus a 30
// header: 700+30 = 730 and 500+30+30 = 560. LargerBothWays is capped at 80 % of the work area both
// ways and fitted. WiderOnly is capped in width only, gets the minimum height and stays at 100 %.
INSTANTIATE_TEST_SUITE_P(Pictures, ViewerSizing,
                         testing::Values(ViewerCase{"Small", {100, 80}, {500, 360}, 1.0},
                                         ViewerCase{"Medium", {700, 500}, {730, 560}, 1.0},
                                         ViewerCase{"LargerBothWays", {4000, 3000}, {1536, 832}, -1},
                                         ViewerCase{"WiderOnly", {3000, 200}, {1536, 360}, 1.0}),
                         [](const testing::TestParamInfo<ViewerCase>& info) { return std::string(info.param.name); });

TEST(PictureViewer, SavesUnderTheProposedNameAndIsFreedWhenClosed)
{
    testsupport::FakeUiServices ui;
    QWidget owner;
    owner.show();
    // The name carries directory parts; only its last part, the file name, is proposed for saving.
    chat::showPicture(&owner, ui, picture(300, 200), u"../secret/配件.png"_s);
    // showPicture parents the viewer to the owner, so findChild can reach it.
    auto* viewer = owner.findChild<TfrmKqShowPIC*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), u"图片显示");
    EXPECT_EQ(viewer->pnlHeader->captionLabel()->text(), u"  图片预览");
    EXPECT_EQ(viewer->imgEnhance->toolTip(), u"鼠标左键放大，右键缩小");
    EXPECT_EQ(viewer->saveFileName(), u"配件.png");

    QTemporaryDir dir;
    // The fake services answer the save dialog with this path, so the click writes the file there.
    ui.saveFileAnswers << dir.filePath(u"配件.png"_s);
    viewer->btnSave->click();
    EXPECT_EQ(QImage(dir.filePath(u"配件.png"_s)).size(), QSize(300, 200));
    EXPECT_TRUE(ui.messages.isEmpty());
    testsupport::saveScreenshot(viewer, u"chat_picture_viewer"_s);

    // A second picture reuses the open viewer; a history picture without a name proposes a time stamp.
    chat::showPicture(&owner, ui, picture(120, 90));
    // One viewer after the second call: the open one is reused and refilled.
    EXPECT_EQ(owner.findChildren<TfrmKqShowPIC*>().size(), 1);
    EXPECT_TRUE(viewer->saveFileName().endsWith(u".jpg"_s));
    // A time-stamped name is twelve digits plus ".jpg", 16 characters, e.g. 241210225107.jpg.
    EXPECT_EQ(viewer->saveFileName().size(), 16);

    // The QPointer turns null once the widget is deleted, so it shows whether the closed viewer
    // was freed.
    QPointer<TfrmKqShowPIC> gone(viewer);
    viewer->pnlHeader->closeButton()->click();
    // The deletion happens later in the event loop, so the test waits for it instead of checking
    // at once.
    EXPECT_TRUE(testsupport::waitFor([&] { return gone.isNull(); }));
    chat::showPicture(&owner, ui, picture(50, 50));
    // With the old viewer gone, a new one is made, and still only one exists.
    EXPECT_EQ(owner.findChildren<TfrmKqShowPIC*>().size(), 1);
}

TEST(PictureViewer, ClicksZoomInAndOut)
{
    testsupport::FakeUiServices ui;
    TfrmKqShowPIC viewer(ui);
    viewer.setWorkArea(QRect(0, 0, 1920, 1040));
    viewer.ShowPic(picture(200, 100), {});
    QWidget* canvas = viewer.imgEnhance->viewport();
    // A left click multiplies the zoom by 1.25 from 1.0. Two right clicks then divide twice: 1.25
    // / 1.25 / 1.25 = 0.8.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(viewer.imgEnhance->zoom(), 1.25);
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(viewer.imgEnhance->zoom(), 0.8);
}

TEST(UserCard, CaptionsAndPlainValues)
{
    testsupport::FakeUiServices ui;
    QWidget owner;
    chat::UserCardData card;
    card.DocNum = u"7304815926"_s;
    card.Name = u"澄岚商联网络科技有限公司"_s;
    // The nickname carries markup, so the test can check that it is shown literally and not
    // rendered.
    card.showname = u"<b>小王</b>"_s;
    card.Mobile1 = u"0571-88880000"_s;
    card.Telephone = u"0571-88880001"_s;
    card.Address = u"杭州市滨江区江南大道100号"_s;
    chat::showUserCard(&owner, card);
    auto* form = owner.findChild<chat::tools::TfrmShowUserInfo*>();
    ASSERT_NE(form, nullptr);
    QStringList captions;
    for (QLabel* l : form->findChildren<QLabel*>(u"lblCaptionCell"_s))
        captions << l->text();
    EXPECT_EQ(captions, (QStringList{u"企业账号:"_s, u"企业名称:"_s, u"昵\u3000\u3000称:"_s, u"电\u3000\u3000话:"_s,
                                     u"传\u3000\u3000真:"_s, u"地\u3000\u3000址:"_s, u"个性签名:"_s}));
    // The platform's account shows the platform's name; everything the server sent is plain text.
    EXPECT_EQ(form->dblb1->text(), u"澄岚商联网平台");
    EXPECT_EQ(form->dblb3->text(), u"<b>小王</b>");
    EXPECT_EQ(form->dblb3->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->lblName->text(), u"<b>小王</b>");
    EXPECT_EQ(form->lblName->textFormat(), Qt::PlainText);
    // An account that is not the platform's is shown as it is.
    EXPECT_EQ(chatpages::cardAccountText(u"3100000001"_s), u"3100000001");
    testsupport::saveScreenshot(form, u"chat_user_card"_s);

    // The same card is filled again for the next member.
    card.DocNum = u"3100000002"_s;
    // Showing a card again reuses the open form and refreshes its fields, here the account.
    chat::showUserCard(&owner, card);
    EXPECT_EQ(owner.findChildren<chat::tools::TfrmShowUserInfo*>().size(), 1);
    EXPECT_EQ(form->dblb1->text(), u"3100000002");
}

// The card opens beside the window that asked for it, wholly on the screen, never in the screen's corner.
TEST(UserCard, OpensNearItsOwnerAndOnTheScreen)
{
    testsupport::FakeUiServices ui;
    QWidget owner;
    owner.setGeometry(260, 170, 420, 300);
    owner.show();
    // The cursor is moved off the owner, so the card's place cannot follow the cursor.
    QCursor::setPos(QPoint(5, 5));  // not over the owner
    chat::UserCardData card;
    card.showname = u"小王"_s;
    chat::showUserCard(&owner, card);
    auto* form = owner.findChild<chat::tools::TfrmShowUserInfo*>();
    ASSERT_NE(form, nullptr);
    const QRect ownerRect(owner.mapToGlobal(QPoint()), owner.size());
    // The card's frame corner, in global coordinates, must lie inside the owner's rectangle.
    EXPECT_TRUE(ownerRect.contains(form->frameGeometry().topLeft())) << form->pos().x() << "," << form->pos().y();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(form->frameGeometry()));
}

}  // namespace
